// The reading engine: the cheapest path through the lattice of dictionary words over the text
// (word costs plus connection costs), with kana, Latin letters, digits and symbols as words of
// their own. A name is read with the dictionary's names preferred, a title as a phrase; a known
// work or person that spans the whole text wins outright.
#include "index/reading_engine.h"

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "index/reading.h"
#include "index/reading_table.h"
#include "platform/platform.h"

namespace kv {

const char kReadingTableName[] = "kvreading.tbl";

namespace {

struct Table {
    bool tried = false;
    bool ok = false;
    std::string path;  // empty: beside the program
    std::string error;
    std::unique_ptr<unsigned char[]> data;  // the table read, when it could not be mapped
    const void* view = nullptr;             // the table mapped
    uint32_t viewSize = 0;
    uint32_t contexts = 0, surfaces = 0, candidates = 0, poolSize = 0;
    uint32_t idNoun = 0, idProper = 0, triples = 0;
    const unsigned char* matrix = nullptr;
    const unsigned char* ctx = nullptr;
    const unsigned char* surf = nullptr;
    const unsigned char* cand = nullptr;
    const unsigned char* pool = nullptr;
};

Table& TheTable() {
    static Table t;
    return t;
}

uint32_t Get32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t Get16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

std::string DefaultPath() {
    char program[1024] = {};
    Sys().ProgramPath(program, sizeof program);
    std::string p = program;
    size_t cut = p.find_last_of("\\/");
    p = cut == std::string::npos ? std::string() : p.substr(0, cut + 1);
    return p + kReadingTableName;
}

void Release(Table& t) {
    if (t.view) Sys().UnmapFile(t.view, t.viewSize);
    t.view = nullptr;
    t.data.reset();
}

bool Fail(Table& t, const char* why) {
    t.error = "reading table " + t.path + ": " + why;
    Release(t);
    t.ok = false;
    return false;
}

// Reads the table and checks its layout; the offsets of words and readings are checked as
// lookups meet them, which keeps the load to the read itself.
bool Load(Table& t) {
    if (t.path.empty()) t.path = DefaultPath();
    // mapped, only the pages the lookups touch are read; else the whole file is read
    uint32_t size = 0;
    const unsigned char* d = nullptr;
    t.view = Sys().MapFile(t.path.c_str(), &t.viewSize);
    if (t.view) {
        size = t.viewSize;
        d = static_cast<const unsigned char*>(t.view);
    } else {
        OsFile f = kNoFile;
        if (!Sys().OpenFile(t.path.c_str(), kAccessRead, kOpenExisting, kAttrNormal, &f))
            return Fail(t, "missing (install the reading dictionary with scripts/install-deps and build again)");
        size = Sys().FileSize(f);
        bool read = size != 0xFFFFFFFF;
        if (read && size > 0) {
            t.data.reset(new unsigned char[size]);
            uint32_t done = 0;
            read = Sys().ReadFile(f, t.data.get(), size, &done) && done == size;
        }
        Sys().CloseFile(f);
        if (!read) return Fail(t, "cannot be read");
        d = t.data.get();
    }
    if (size < kReadingHeaderSize) return Fail(t, "damaged (too short)");
    if (std::memcmp(d, kReadingTableMagic, 4) != 0 || Get32(d + 4) != kReadingTableVersion)
        return Fail(t, "not a reading table of this version");
    t.contexts = Get32(d + 8);
    t.surfaces = Get32(d + 12);
    t.candidates = Get32(d + 16);
    t.poolSize = Get32(d + 20);
    t.idNoun = Get32(d + 24);
    t.idProper = Get32(d + 28);
    t.triples = Get32(d + 32);
    uint64_t need = uint64_t(kReadingHeaderSize) + uint64_t(t.contexts) * t.contexts * 2 +
                    uint64_t(t.triples) * kReadingContextSize +
                    uint64_t(t.surfaces) * kReadingSurfaceSize +
                    uint64_t(t.candidates) * kReadingCandidateSize + t.poolSize;
    if (need != size || t.contexts == 0 || t.idNoun >= t.contexts || t.idProper >= t.contexts)
        return Fail(t, "damaged (wrong size)");
    t.matrix = d + kReadingHeaderSize;
    t.ctx = t.matrix + size_t(t.contexts) * t.contexts * 2;
    t.surf = t.ctx + size_t(t.triples) * kReadingContextSize;
    t.cand = t.surf + size_t(t.surfaces) * kReadingSurfaceSize;
    t.pool = t.cand + size_t(t.candidates) * kReadingCandidateSize;
    for (uint32_t i = 0; i < t.triples; ++i) {
        const unsigned char* c = t.ctx + size_t(i) * kReadingContextSize;
        if (Get16(c) >= t.contexts || Get16(c + 2) >= t.contexts) return Fail(t, "damaged (bad context)");
    }
    t.ok = true;
    t.error.clear();
    return true;
}

// --- characters ---

bool IsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

enum CharClass { kAscii, kAlnum, kHalfKana, kHiragana, kKatakana, kKanji, kBlank, kSymbol };

CharClass ClassOf(const unsigned char* p, int len) {
    if (len == 1) {
        if (p[0] == ' ') return kBlank;
        if ((p[0] >= '0' && p[0] <= '9') || (p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'))
            return kAscii;
        if (p[0] >= 0xA6 && p[0] <= 0xDF) return kHalfKana;
        return kSymbol;
    }
    unsigned v = p[0] << 8 | p[1];
    if (v == 0x8140) return kBlank;
    if (v >= 0x829F && v <= 0x82F1) return kHiragana;
    if ((v >= 0x8340 && v <= 0x8394) || v == 0x815B || v == 0x8152 || v == 0x8153) return kKatakana;
    if (v >= 0x824F && v <= 0x829A) return kAlnum;
    if (p[0] >= 0x88 || v == 0x8158 || v == 0x8164 || v == 0x8395 || v == 0x8396 || v == 0x815A)
        return kKanji;
    return kSymbol;
}

// The double-byte character as the key rules would take it: kept when the conversion table
// knows it, else dropped from the reading.
bool KeyKnows(const unsigned char* p) {
    for (const char* e = ReadingTable; *e; e += 3) {
        if (static_cast<unsigned char>(e[0]) == p[0] && static_cast<unsigned char>(e[1]) == p[1])
            return true;
    }
    return false;
}

void AppendKatakana(std::string& out, const unsigned char* p, int len) {
    unsigned v = p[0] << 8 | p[1];
    if (len == 2 && v >= 0x829F && v <= 0x82F1) {
        unsigned idx = v - 0x829F;
        out += char(0x83);
        out += char(idx < 0x3F ? 0x40 + idx : 0x41 + idx);
    } else {
        out.append(reinterpret_cast<const char*>(p), len);
    }
}

// --- the lattice ---

struct Node {
    int start, end;  // byte positions
    int lid, rid;
    int cost;
    const unsigned char* reading;  // in the table, or null for text of its own
    int readingLen;
    bool own;        // the reading is the surface itself (kana to katakana, the rest as it is)
    bool unreadable;
    bool known;      // a known person or work that spans the whole text
    long long best;
    int prev;
};

constexpr int kUnknownKanaCost = 14000;
constexpr int kUnknownKatakanaRunCost = 9500;
constexpr int kLatinCost = 10000;
constexpr int kUnreadableCost = 60000;
constexpr int kWholeKnownBonus = 30000;
constexpr int kNameWordPenalty = 4000;
constexpr int kNamePartPenalty = 3000;
constexpr int kUsageStep = 600;  // a name's reading, the more common among real people's
constexpr int kNameAcrossPenalty = 20000;  // a word across the blank that parts a name  // a name read from words that are not names
constexpr int kNameOnlyTitlePenalty = 2500;  // a title read through a given or family name

int Connection(const Table& t, int rid, int lid) {
    return int16_t(Get16(t.matrix + (size_t(rid) * t.contexts + lid) * 2));
}

void Lookup(const Table& t, bool knownWin, const unsigned char* text, int len, int start,
            const std::vector<int>& charEnd, ReadingKind kind, int first, int last, int blank,
            std::vector<Node>& nodes) {
    uint32_t lo = 0, hi = t.surfaces;
    int k = 0;  // bytes of the prefix that [lo, hi) shares
    for (int end = charEnd[start]; end <= len && end > start; end = end < len ? charEnd[end] : len + 1) {
        int k2 = end - start;
        const unsigned char* key = text + start + k;
        int keyLen = k2 - k;
        // compare the surface's bytes [k, k2) with key; a surface that ends first is less
        auto cmp = [&](uint32_t i) {
            const unsigned char* s = t.surf + size_t(i) * kReadingSurfaceSize;
            uint32_t text = Get32(s);
            if ((text >> 8) + (text & 0xFF) > t.poolSize) return 1;  // damaged: never matches
            int sl = int(text & 0xFF) - k;
            const unsigned char* sp = t.pool + (text >> 8) + k;
            int n = sl < keyLen ? sl : keyLen;
            if (n < 0) n = 0;
            int c = std::memcmp(sp, key, n);
            if (c != 0) return c;
            return sl < keyLen ? -1 : 0;
        };
        uint32_t a = lo, b = hi;
        while (a < b) {
            uint32_t m = a + (b - a) / 2;
            if (cmp(m) < 0) a = m + 1; else b = m;
        }
        uint32_t nlo = a;
        b = hi;
        while (a < b) {
            uint32_t m = a + (b - a) / 2;
            if (cmp(m) <= 0) a = m + 1; else b = m;
        }
        lo = nlo;
        hi = a;
        k = k2;
        if (lo >= hi) break;
        const unsigned char* s = t.surf + size_t(lo) * kReadingSurfaceSize;
        if ((Get32(s) & 0xFF) == uint32_t(k2)) {
            uint32_t cands = Get32(s + 4);
            for (uint32_t j = 0; j < (cands & 0xFF); ++j) {
                if ((cands >> 8) + j >= t.candidates) break;
                const unsigned char* c = t.cand + size_t((cands >> 8) + j) * kReadingCandidateSize;
                uint32_t text = Get32(c);
                if ((text >> 8) + (text & 0xFF) > t.poolSize || Get16(c + 6) >= t.triples) continue;
                const unsigned char* x = t.ctx + size_t(Get16(c + 6)) * kReadingContextSize;
                unsigned source = Get16(x + 4);
                Node n{};
                n.start = start;
                n.end = end;
                n.lid = Get16(x);
                n.rid = Get16(x + 2);
                n.cost = int16_t(Get16(c + 4));
                n.reading = t.pool + (Get32(c) >> 8);
                n.readingLen = Get32(c) & 0xFF;
                bool whole = start == first && end == last;
                bool nameWord = source & (kSourceFullName | kSourceFamily | kSourceGiven);
                if (kind == ReadingKind::Name) {
                    n.known = whole && (source & kSourceFullName) && (source & kSourceListed);
                    n.cost -= kUsageStep * int((source & kUsageMask) >> kUsageShift);
                    if (!nameWord) n.cost += kNameWordPenalty;
                    // parted by a blank: the family name first, the given name last
                    if (blank >= 0 && end <= blank && !(source & kSourceFamily)) n.cost += kNamePartPenalty;
                    if (blank >= 0 && start >= blank && !(source & kSourceGiven)) n.cost += kNamePartPenalty;
                    if (blank >= 0 && start < blank && end > blank && !(whole && (source & kSourceListed)))
                        n.cost += kNameAcrossPenalty;
                } else {
                    n.known = whole && (source & kSourceWork) && (source & kSourceListed);
                    if (!(source & (kSourceWord | kSourceWork))) n.cost += kNameOnlyTitlePenalty;
                }
                if (n.known && knownWin) n.cost -= kWholeKnownBonus;
                nodes.push_back(n);
            }
        }
    }
}

}  // namespace

bool TextHoldsKanji(const std::string& text) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t i = 0; i < text.size();) {
        int n = IsLead(p[i]) && i + 1 < text.size() ? 2 : 1;
        if (ClassOf(p + i, n) == kKanji) return true;
        i += n;
    }
    return false;
}

void SetReadingTablePath(const std::string& path) {
    Table& t = TheTable();
    Release(t);
    t = Table();
    t.path = path;
}

bool LoadReadingTable() {
    Table& t = TheTable();
    if (!t.tried) {
        t.tried = true;
        Load(t);
    }
    return t.ok;
}

const std::string& ReadingTableError() { return TheTable().error; }

namespace {

// A name written in kanji with a blank between family and given name is read without the blank
// (which would join like the start of a text), the blank's place kept as the parting.
std::string NameWithoutBlank(const std::string& text, int& parting) {
    parting = -1;
    std::string out;
    bool kanji = false;
    for (size_t i = 0; i < text.size();) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data()) + i;
        int n = IsLead(p[0]) && i + 1 < text.size() ? 2 : 1;
        CharClass c = ClassOf(p, n);
        kanji = kanji || c == kKanji;
        if (c == kBlank) {
            if (parting < 0 && !out.empty()) parting = int(out.size());
        } else {
            out.append(text, i, n);
        }
        i += n;
    }
    if (!kanji || parting >= int(out.size())) {
        parting = -1;
        return text;
    }
    return out;
}


std::string Unpacked(const Node& n) {
    std::string out;
    for (int i = 0; i < n.readingLen; ++i) {
        char kana[2];
        UnpackKana(n.reading[i], kana);
        out.append(kana, 2);
    }
    return out;
}

// The reading along the cheapest path. With knownWin a known person or work that spans the
// whole text wins outright; the readings of every such one are then left in *known when the
// path took one of them.
int Derive(const Table& t, const std::string& text, ReadingKind kind, int parting, bool knownWin,
           std::string& reading, std::vector<std::string>* known) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    int len = static_cast<int>(text.size());
    // the end of the character at each character start
    std::vector<int> charEnd(len + 1, len);
    std::vector<CharClass> cls(len + 1, kSymbol);
    for (int i = 0; i < len;) {
        int n = IsLead(p[i]) && i + 1 < len ? 2 : 1;
        charEnd[i] = i + n;
        cls[i] = ClassOf(p + i, n);
        i += n;
    }
    // the text without surrounding blanks, for the whole-text words
    int first = 0, last = len;
    while (first < len && cls[first] == kBlank) first = charEnd[first];
    {
        int lastEnd = first;
        for (int i = first; i < len; i = charEnd[i])
            if (cls[i] != kBlank) lastEnd = charEnd[i];
        last = lastEnd;
    }
    const int blank = parting;

    std::vector<Node> nodes;
    std::vector<std::vector<int>> endingAt(len + 1);
    std::vector<std::vector<int>> startingAt(len + 1);
    bool anyReading = false;
    CharClass prevClass = kBlank;
    for (int i = 0; i < len; prevClass = cls[i], i = charEnd[i]) {
        size_t before = nodes.size();
        CharClass c = cls[i];
        if (c == kHiragana || c == kKatakana || c == kKanji)
            Lookup(t, knownWin, p, len, i, charEnd, kind, first, last, blank, nodes);
        bool matched = nodes.size() > before;
        Node own{};
        own.start = i;
        own.own = true;
        own.lid = own.rid = t.idNoun;
        if (c == kAscii || c == kAlnum || c == kHalfKana) {
            // a run of Latin letters and digits (or half-width kana) as one word, as typed
            if (i == 0 || prevClass != c) {
                int e = i;
                while (e < len && cls[e] == c) e = charEnd[e];
                own.end = e;
                own.cost = kLatinCost;
                own.lid = own.rid = t.idProper;
                nodes.push_back(own);
            }
        } else if (c == kHiragana || c == kKatakana) {
            own.end = charEnd[i];
            own.cost = kUnknownKanaCost;
            nodes.push_back(own);
            if (c == kKatakana) {
                int e = i;
                while (e < len && cls[e] == kKatakana) e = charEnd[e];
                if (e > charEnd[i]) {
                    own.end = e;
                    own.cost = kUnknownKatakanaRunCost;
                    nodes.push_back(own);
                }
            }
        } else if (c == kKanji) {
            if (!matched) {
                own.end = charEnd[i];
                own.cost = kUnreadableCost;
                own.unreadable = true;
                nodes.push_back(own);
            }
        } else {
            // blanks and symbols end a phrase: they join like the start and end of a text
            own.end = charEnd[i];
            own.cost = 0;
            own.lid = own.rid = 0;
            nodes.push_back(own);
        }
        for (size_t j = before; j < nodes.size(); ++j) startingAt[i].push_back(int(j));
    }
    for (size_t j = 0; j < nodes.size(); ++j) endingAt[nodes[j].end].push_back(int(j));

    const long long kNone = std::numeric_limits<long long>::max();
    for (Node& n : nodes) n.best = kNone;
    for (int i = 0; i <= len; i = i < len ? charEnd[i] : len + 1) {
        for (int j : startingAt[i]) {
            Node& n = nodes[j];
            long long best = kNone;
            int prev = -1;
            if (i == 0) {
                best = Connection(t, 0, n.lid);
            } else {
                for (int q : endingAt[i]) {
                    if (nodes[q].best == kNone) continue;
                    long long v = nodes[q].best + Connection(t, nodes[q].rid, n.lid);
                    if (v < best) {
                        best = v;
                        prev = q;
                    }
                }
            }
            if (best == kNone) continue;
            n.best = best + n.cost;
            n.prev = prev;
        }
        if (i == len) break;
    }
    long long best = kNone;
    int at = -1;
    for (int q : endingAt[len]) {
        if (nodes[q].best == kNone) continue;
        long long v = nodes[q].best + Connection(t, nodes[q].rid, 0);
        if (v < best) {
            best = v;
            at = q;
        }
    }
    std::vector<int> path;
    for (; at >= 0; at = nodes[at].prev) path.push_back(at);
    std::string out;
    for (size_t k = path.size(); k-- > 0;) {
        const Node& n = nodes[path[k]];
        if (n.unreadable) return kReadingNothing;
        if (n.known && known) {
            for (const Node& other : nodes)
                if (other.known) known->push_back(Unpacked(other));
        }
        if (!n.own) {
            out += Unpacked(n);
            anyReading = true;
            continue;
        }
        for (int i = n.start; i < n.end; i = charEnd[i]) {
            int w = charEnd[i] - i;
            CharClass c = cls[i];
            if (c == kHiragana || c == kKatakana) {
                AppendKatakana(out, p + i, w);
                anyReading = true;
            } else if (c == kAscii || c == kHalfKana || c == kAlnum) {
                out.append(text, i, w);
                anyReading = true;
            } else if (c == kBlank) {
                // a blank between Latin words stays; elsewhere a reading has none
                if (w == 1 && i > 0 && cls[i - 1] == kAscii && charEnd[i] < len && cls[charEnd[i]] == kAscii)
                    out += ' ';
            } else if (w == 2 && KeyKnows(p + i)) {
                out.append(text, i, w);
            } else if (w == 1 && p[i] >= 0x21 && p[i] < 0x7F) {
                out += char(p[i]);
            }
        }
    }
    if (!anyReading) return kReadingNothing;
    reading = out;
    return kReadingOk;
}

}  // namespace

int ReadingOf(const std::string& given, ReadingKind kind, std::string& reading) {
    reading.clear();
    if (!LoadReadingTable()) return kReadingNoDictionary;
    const Table& t = TheTable();
    int parting = -1;
    const std::string text = kind == ReadingKind::Name ? NameWithoutBlank(given, parting) : given;
    std::vector<std::string> known;
    int r = Derive(t, text, kind, parting, true, reading, &known);
    if (r == kReadingOk && known.size() > 1) {
        // a known person or work listed with several readings, which the name dictionary does
        // not rank: the one the words themselves give, if any
        std::string plain;
        if (Derive(t, text, kind, parting, false, plain, nullptr) == kReadingOk) {
            for (const std::string& k : known)
                if (k == plain) reading = plain;
        }
    }
    return r;
}

}  // namespace kv
