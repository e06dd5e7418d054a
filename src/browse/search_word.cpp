// The search-word parser and the text matcher.
#include "browse/search_word.h"

#include <cstring>

#include "base/text.h"
#include "index/dates.h"
#include "index/reading.h"

namespace kv {

namespace {

// Folded letters and lead bytes, looked up once per byte of every text searched.
struct ByteTables {
    unsigned char fold[256];
    bool lead[256];
};
constexpr ByteTables MakeByteTables() {
    ByteTables t{};
    for (int i = 0; i < 256; ++i) {
        t.fold[i] = static_cast<unsigned char>(i >= 'A' && i <= 'Z' ? i + ('a' - 'A') : i);
        // These are the Shift-JIS lead byte ranges. A second byte can equal an ASCII letter, as in
        // 0x83 0x41, so the matcher must know pairs before it folds or steps.
        t.lead[i] = (i >= 0x81 && i <= 0x9F) || (i >= 0xE0 && i <= 0xFC);
    }
    return t;
}
constexpr ByteTables kBytes = MakeByteTables();

constexpr int32_t kHighestNumber = 2147483647;

// A run of decimal digits and nothing after it; false when empty, followed by anything, or
// beyond the 32-bit range.
bool ParseNumber(const char* text, int32_t* value) {
    // A sign or blank in front is refused here as well, as is the empty string.
    if (!(*text >= '0' && *text <= '9')) return false;
    int64_t v = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        v = v * 10 + (*text - '0');
        // Checked after each digit, so the 64-bit sum cannot overflow however long the run is:
        // 2147483647 passes, 2147483648 fails.
        if (v > kHighestNumber) return false;
    }
    if (*text) return false;
    *value = static_cast<int32_t>(v);
    return true;
}

// One bound: a number, or a date with the parts given in *mask.
bool ParseBound(const char* text, bool date, int32_t* value, uint32_t* mask) {
    if (!date) {
        *mask = 0;
        return ParseNumber(text, value);
    }
    int32_t d = ParseDate(text, mask);
    if (d < 0) return false;
    *value = d;
    return true;
}

// Numeric targets: a value, or a range split at the first "<" or ">".
int ParseRange(const char* word, uint32_t flags, ValueRange* range) {
    bool date = (flags & kTargetDateWord) != 0;
    const char* sep = nullptr;
    for (const char* p = word; *p; p += CharLength(p)) {
        if (*p == '<' || *p == '>') {
            sep = p;
            break;
        }
    }
    // The left bound is copied out because the parsers need it to end in a zero, and the word
    // itself is const.
    char left[kMaxSearchWord + 1];
    size_t leftLength = sep ? static_cast<size_t>(sep - word) : std::strlen(word);
    if (leftLength > kMaxSearchWord) return kWordBadValue;
    std::memcpy(left, word, leftLength);
    left[leftLength] = 0;
    int32_t low, high;
    uint32_t mask;
    // The left bound is required for numbers: "<2000" leaves it empty and fails.
    if (!ParseBound(left, date, &low, &mask)) return kWordBadValue;
    high = low;
    // With both bounds given the sign makes no difference: "1990<2000" and "2000>1990" yield the
    // same range.
    if (sep && sep[1]) {
        uint32_t mask2;
        if (!ParseBound(sep + 1, date, &high, &mask2)) return kWordBadValue;
        // Dates with different parts, such as a year against a year and month, cannot be compared
        // under one mask.
        if (date && mask2 != mask) return kWordPartsDiffer;
    } else if (sep && *sep == '<') {
        // For a date the mask itself serves as the upper bound: with every bit of the given parts
        // set, no date reduced to those parts is larger.
        high = date ? static_cast<int32_t>(mask) : kHighestNumber;  // no upper bound
    } else if (sep) {
        // The bounds are now reversed and the swap below corrects them: "2003>" gives low 2003 and
        // high 0, then 0 to 2003.
        high = 0;  // ">": from 0
    }
    if (high < low) {
        int32_t t = low;
        low = high;
        high = t;
    }
    // Done after the swap, while both bounds are still packed dates. A plain year has no date
    // parts, so the mask goes to 0.
    if (TargetIndexOf(flags) == kTargetYear) {
        if (!(mask & kYearMask)) return kWordBadValue;
        low = DateYear(static_cast<PackedDate>(low));
        high = DateYear(static_cast<PackedDate>(high));
        mask = 0;
    }
    range->low = low;
    range->high = high;
    range->mask = mask;
    return 0;
}

bool OnlySingleBytes(const char* s) {
    for (; *s; ++s) {
        // The test is for ASCII: half-width katakana, one byte each in Shift-JIS, also make this
        // false.
        if (static_cast<unsigned char>(*s) >= 0x80) return false;
    }
    return true;
}

void SetWord(SearchQuery* out, const char* word) {
    // The cut falls between characters, so a double-byte character is not split; wordLength counts
    // the bytes after the cut.
    size_t n = WholeCharPrefix(word, kMaxSearchWord);
    std::memcpy(out->word, word, n);
    out->word[n] = 0;
    out->wordLength = static_cast<int>(n);
}

// The n bytes of the word against the text at t (rem bytes left, rem >= n), letters folded.
bool EqualFolded(const unsigned char* t, size_t rem, const unsigned char* w, size_t n) {
    size_t i = 0;
    while (i < n) {
        unsigned char c = t[i];
        // A pair must match byte for byte, since folding its second byte could turn it into
        // another character. A lead byte that ends the text has no partner and is compared as a
        // single byte.
        if (kBytes.lead[c] && i + 1 < rem) {
            if (c != w[i] || (i + 1 < n && t[i + 1] != w[i + 1])) return false;
            i += 2;
        } else {
            if (kBytes.fold[c] != kBytes.fold[w[i]]) return false;
            ++i;
        }
    }
    return true;
}

}  // namespace

// The steps depend on their order: negation is stripped first, then the empty word is judged,
// numeric words leave, readings are normalized, and the prefix mark is read last. out->flags is
// set only on the paths that return 0.
int ParseSearchWord(const SearchRequest& request, SearchQuery* out) {
    *out = SearchQuery();
    uint32_t flags = request.targetFlags;
    out->subItem = request.subItem;
    out->searchers = request.searchers;
    if (request.options.currentGenre) flags |= kSearchGenreFilter;
    int target = TargetIndexOf(flags);
    if (target == kTargetCoStaff) {
        // This target searches by the list of persons, so the typed word is not looked at and may
        // be empty.
        if (!request.searchers || request.searchers->count <= 0) return kWordEmpty;
        out->flags = flags;
        return 0;
    }
    bool numeric = IsNumericWord(flags);
    const char* w = request.word ? request.word : "";
    if (w[0] == '!') {
        // "!ab" negates "ab", "!!ab" looks for "!ab", and "!!!ab" negates "!ab".
        if (w[1] != '!') {
            flags |= kSearchNegate;
            w += 1;
        } else if (w[2] == '!' && !numeric) {
            flags |= kSearchNegate;  // negation of a word that begins with "!"
            w += 2;
        } else {
            w += 1;  // a literal "!"
        }
    }
    if (request.options.caseSensitive) flags |= kSearchCaseSensitive;
    // Tested after the negation mark is gone, so "!" alone counts as empty too.
    if (!*w) {
        // every entry that has such text matches
        bool allowed = target == kTargetStaffMemo || ((flags & kTargetDetailItems) && request.subItem != kSubItemWhole);
        if (!allowed) return kWordEmpty;
        out->flags = flags;
        return 0;
    }
    if (numeric) {
        // Numeric words leave here, so "~" has no special meaning in them and the readings option
        // is not applied.
        int e = ParseRange(w, flags, &out->range);
        if (e) return e;
        out->flags = flags;
        SetWord(out, w);
        return 0;
    }
    char key[kMaxSearchWord + 1];
    if ((flags & kTargetReadings) && request.options.readings) {
        bool movies = (flags & kTargetMovies) != 0;
        // A person search with a plain ASCII word keeps the word as typed, but still compares
        // readings because the flag is set below.
        if (movies || !OnlySingleBytes(w)) {
            int n = NormalizeReading(key, w, sizeof key, movies ? 0u : kKeepLatinNames | kKeepAsciiBlanks);
            if (n <= 0) return kWordNoReading;
            // From here on w points into the local key, which is why SetWord copies the word into
            // the query.
            w = key;
        }
        flags |= kSearchReadings;
    }
    if (w[0] == '~') {
        // "~ab" is a prefix search for "ab", "~~ab" looks for "~ab" anywhere, and "~~~ab" is a
        // prefix search for "~ab". Following a negation mark, as in "!~ab", both modifiers apply.
        if (w[1] != '~') {
            if (!w[1]) return kWordEmpty;
            flags |= kSearchPrefix;
            w += 1;
        } else if (w[2] == '~') {
            flags |= kSearchPrefix;  // a prefix that begins with "~"
            w += 2;
        } else {
            w += 1;  // a literal "~"
        }
    }
    out->flags = flags;
    SetWord(out, w);
    return 0;
}

bool MatchText(const char* text, size_t length, const char* word, size_t n, uint32_t flags) {
    if (n == 0) return true;
    // Also keeps the unsigned subtraction below from wrapping round.
    if (length < n) return false;
    const unsigned char* t = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* w = reinterpret_cast<const unsigned char*>(word);
    bool prefix = (flags & kSearchPrefix) != 0;
    // With 5 bytes of text and a word of 3 this is 2, so comparing n bytes from there stays inside
    // the text.
    size_t last = length - n;  // the last position where the word still fits
    if (flags & kSearchCaseSensitive) {
        for (size_t p = 0;;) {
            if (t[p] == w[0] && std::memcmp(t + p, w, n) == 0) return true;
            if (prefix) return false;
            // Stepping over both bytes of a pair keeps the word from matching at the second half
            // of a character. A lead byte at the very end counts as one.
            p += kBytes.lead[t[p]] && p + 1 < length ? 2 : 1;
            if (p > last) return false;
        }
    }
    unsigned char first = kBytes.fold[w[0]];
    for (size_t p = 0;;) {
        unsigned char c = t[p];
        // The first byte is compared before the call, which spares most positions the full
        // comparison. The remaining length is passed so that EqualFolded can tell a lead byte at
        // the end of the text.
        if (kBytes.fold[c] == first && EqualFolded(t + p, length - p, w, n)) return true;
        if (prefix) return false;
        p += kBytes.lead[c] && p + 1 < length ? 2 : 1;
        if (p > last) return false;
    }
}

}  // namespace kv
