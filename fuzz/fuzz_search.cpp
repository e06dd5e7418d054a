// The search-word parser and the matchers on any bytes. The first bytes choose the target, the
// sub-item and the options; the rest is the word, a NUL, and the text searched. The parser gives
// 0 or an error 1-4 and a final word of at most 63 bytes; a range is ordered; the text matcher
// agrees with a plain character-by-character reference and a prefix or case-sensitive match is
// also a plain one; the detail-item matcher stays inside the text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "browse/search_engine.h"
#include "browse/search_word.h"
#include "index/dates.h"

namespace {

bool Lead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
unsigned char Fold(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

// The characters of the text: a byte that begins a double-byte character takes the next one.
bool Reference(const unsigned char* t, size_t len, const unsigned char* w, size_t n, uint32_t flags) {
    if (n == 0) return true;
    std::vector<size_t> starts;
    for (size_t p = 0; p < len; p += Lead(t[p]) && p + 1 < len ? 2 : 1) starts.push_back(p);
    for (size_t p : starts) {
        if (p + n > len) break;
        bool same = true;
        if (flags & kv::kSearchCaseSensitive) {
            same = std::memcmp(t + p, w, n) == 0;
        } else {
            size_t i = 0;
            while (same && i < n) {
                bool two = Lead(t[p + i]) && p + i + 1 < len;
                if (two) {
                    same = t[p + i] == w[i] && (i + 1 >= n || t[p + i + 1] == w[i + 1]);
                    i += 2;
                } else {
                    same = Fold(t[p + i]) == Fold(w[i]);
                    i += 1;
                }
            }
        }
        if (same) return true;
        if (flags & kv::kSearchPrefix) break;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3 || size > 4096) return 0;
    int target = data[0] % kv::kSearchTargetCount;
    uint8_t subItem = data[1];
    uint8_t options = data[2];
    const uint8_t* rest = data + 3;
    size_t restSize = size - 3;
    const uint8_t* nul = static_cast<const uint8_t*>(std::memchr(rest, 0, restSize));
    size_t wordSize = nul ? static_cast<size_t>(nul - rest) : restSize;
    std::vector<char> word(rest, rest + wordSize);
    word.push_back(0);
    // the text exactly as long as it is, so that a read past its end is seen
    std::vector<char> text(nul ? reinterpret_cast<const char*>(nul + 1) : nullptr,
                           nul ? reinterpret_cast<const char*>(rest + restSize) : nullptr);

    kv::SearcherList searchers{};
    searchers.count = options & 8 ? 1 : 0;
    kv::SearchRequest r;
    r.targetFlags = kv::TargetFlagsWith(target, subItem);
    r.word = word.data();
    r.options.caseSensitive = options & 1;
    r.options.readings = options & 2;
    r.options.currentGenre = options & 4;
    r.subItem = subItem;
    r.searchers = &searchers;
    kv::SearchQuery q;
    int e = kv::ParseSearchWord(r, &q);
    if (e < 0 || e > 4) __builtin_trap();
    if (e == 0) {
        if (q.wordLength < 0 || q.wordLength > kv::kMaxSearchWord || q.word[q.wordLength] != 0 ||
            std::strlen(q.word) != static_cast<size_t>(q.wordLength))
            __builtin_trap();
        if ((q.flags & 0xFFFF) != r.targetFlags) __builtin_trap();
        if (q.flags & ~(0xFFFFu | kv::kSearchReadings | kv::kSearchPrefix | kv::kSearchNegate |
                        kv::kSearchCaseSensitive | kv::kSearchGenreFilter))
            __builtin_trap();
        if (q.range.low > q.range.high || (q.range.mask & ~kv::kFullDateMask)) __builtin_trap();
        uint32_t key;
        bool item = kv::MatchDetailItems(text.data(), text.size(), q, &key);
        if (item && kv::IsNumericWord(q.flags) && q.wordLength && q.subItem) {
            int32_t v = static_cast<int32_t>(key);
            if (q.flags & kv::kTargetDateWord) v = static_cast<int32_t>(key & q.range.mask);
            if (v < q.range.low || v > q.range.high) __builtin_trap();
        }
    }

    // the text matcher with the raw word and every flag combination
    const unsigned char* t = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* w = reinterpret_cast<const unsigned char*>(word.data());
    bool plain = false;
    const uint32_t flagSets[] = {0, kv::kSearchPrefix, kv::kSearchCaseSensitive, kv::kSearchPrefix | kv::kSearchCaseSensitive};
    for (uint32_t f : flagSets) {
        bool m = kv::MatchText(text.data(), text.size(), word.data(), wordSize, f);
        if (m != Reference(t, text.size(), w, wordSize, f)) __builtin_trap();
        if (f == 0) plain = m;
        else if (m && !plain) __builtin_trap();
    }
    return 0;
}
