// readgen: makes the reading table of the reading engine from the installed dictionaries.
//   readgen IPADIC_DIR ENAMDICT EDICT OUT
// IPADIC_DIR holds the IPA dictionary's sources (EUC-JP word lists with costs and readings, the
// connection matrix); ENAMDICT is the proper-name dictionary and EDICT the general word list
// with readings (both EUC-JP). Both are converted to
// CP932. The table layout is described in src/index/reading_table.h; this program is built for
// the build machine only and shares no code with the programs.
#include <dirent.h>
#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "index/reading_table.h"

namespace {

using kv::ReadingSource;

struct Cand {
    std::string reading;  // CP932 katakana
    int cost;
    int lid, rid;
    unsigned source;
    int usage = 0;  // how common the reading is among real people's names, 0 to 7
};

std::map<std::string, std::vector<Cand>> g_words;
std::vector<std::pair<std::string, std::string>> g_people;  // listed persons: name, reading

// Word costs of the proper names, which the name dictionary does not rank: about those of the
// general dictionary's own names.
constexpr int kFullNameCost = 7000;
constexpr int kWorkCost = 6000;
constexpr int kNameCost = 9000;
constexpr int kConfirmBonus = 300;
constexpr int kComposedBonus = 500;
constexpr unsigned kConfirmed = 0x100;  // only while the table is made
constexpr unsigned kListed = 0x200;     // the same
constexpr int kCommonBonus = 800;
constexpr int kListedBonus = 200;
constexpr int kCommonCost = 7000;
constexpr int kListedCost = 6500;
const bool kAllListed = true;

std::string ToCp932(iconv_t cd, const std::string& in, bool* ok) {
    std::string src = in;
    std::string out(src.size() * 2 + 8, '\0');
    char* ip = &src[0];
    size_t il = src.size();
    char* op = &out[0];
    size_t ol = out.size();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    size_t r = iconv(cd, &ip, &il, &op, &ol);
    *ok = r != static_cast<size_t>(-1) && il == 0;
    out.resize(out.size() - ol);
    return out;
}

bool IsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

bool IsKanjiChar(const unsigned char* p) {
    if (!IsLead(p[0])) return false;
    unsigned v = p[0] << 8 | p[1];
    return p[0] >= 0x88 || v == 0x8158 || v == 0x8164 || v == 0x8396 || v == 0x8395 ||
           v == 0x815A;
}

bool HasKanji(const std::string& s) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
    for (size_t i = 0; i < s.size();) {
        if (IsLead(p[i]) && i + 1 < s.size()) {
            if (IsKanjiChar(p + i)) return true;
            i += 2;
        } else {
            ++i;
        }
    }
    return false;
}

// Hiragana to katakana; false when the text holds anything but kana and the long mark.
bool Katakana(const std::string& in, std::string& out) {
    out.clear();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(in.data());
    for (size_t i = 0; i < in.size(); i += 2) {
        if (i + 1 >= in.size()) return false;
        unsigned v = p[i] << 8 | p[i + 1];
        if (v >= 0x829F && v <= 0x82F1) {
            unsigned idx = v - 0x829F;
            unsigned t = idx < 0x3F ? 0x40 + idx : 0x41 + idx;
            out += char(0x83);
            out += char(t);
        } else if ((v >= 0x8340 && v <= 0x8396 && v != 0x837F) || v == 0x815B) {
            out += char(p[i]);
            out += char(p[i + 1]);
        } else {
            return false;
        }
    }
    return !out.empty();
}

void Add(const std::string& surface, const Cand& c) {
    std::vector<Cand>& v = g_words[surface];
    for (Cand& e : v) {
        if (e.reading == c.reading && e.lid == c.lid && e.rid == c.rid) {
            e.cost = std::min(e.cost, c.cost);
            e.source |= c.source;
            return;
        }
    }
    v.push_back(c);
}

std::vector<std::string> Split(const std::string& line, char sep) {
    std::vector<std::string> f;
    std::string cur;
    for (char ch : line) {
        if (ch == sep) {
            f.push_back(cur);
            cur.clear();
        } else if (ch != '\r' && ch != '\n') {
            cur += ch;
        }
    }
    f.push_back(cur);
    return f;
}

int g_idPerson = -1, g_idFamily = -1, g_idGiven = -1;

int ReadIpadic(const std::string& dir, iconv_t cd) {
    DIR* d = opendir(dir.c_str());
    if (!d) return -1;
    std::vector<std::string> files;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n.size() > 4 && n.compare(n.size() - 4, 4, ".csv") == 0) files.push_back(n);
    }
    closedir(d);
    std::sort(files.begin(), files.end());
    int count = 0;
    for (const std::string& n : files) {
        std::ifstream in(dir + "/" + n, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            bool ok = false;
            std::string text = ToCp932(cd, line, &ok);
            if (!ok) continue;
            std::vector<std::string> f = Split(text, ',');
            if (f.size() < 12 || f[0].empty()) continue;
            std::string reading;
            if (!Katakana(f[11], reading) && !Katakana(f[0], reading)) continue;
            if (static_cast<unsigned char>(f[0][0]) < 0x81) continue;
            // kana words matter only for how kana joins kanji words (particles, endings)
            if (!HasKanji(f[0]) && f[0].size() > 6) continue;
            Cand c{reading, std::atoi(f[3].c_str()), std::atoi(f[1].c_str()), std::atoi(f[2].c_str()),
                   kv::kSourceWord};
            if (c.lid == g_idPerson) c.source |= kv::kSourceFullName;
            if (c.lid == g_idFamily) c.source |= kv::kSourceFamily;
            if (c.lid == g_idGiven) c.source |= kv::kSourceGiven;
            Add(f[0], c);
            ++count;
        }
    }
    return count;
}

// Context ids of the proper nouns the names take, from the id list.
int FindId(const std::string& dir, iconv_t cd, const char* features) {
    std::ifstream in(dir + "/left-id.def", std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        bool ok = false;
        std::string text = ToCp932(cd, line, &ok);
        size_t sp = text.find(' ');
        if (!ok || sp == std::string::npos) continue;
        if (text.compare(sp + 1, std::string::npos, features) == 0) return std::atoi(text.c_str());
    }
    return -1;
}

// The general dictionary's readings of each single character, for telling a name's reading
// made of its characters' own readings from a rarer one.
bool Composed(const std::string& surface, const std::string& reading) {
    size_t n = surface.size();
    std::vector<std::vector<bool>> can(n + 1, std::vector<bool>(reading.size() + 1, false));
    can[0][0] = true;
    for (size_t i = 0; i < n; i += 2) {
        if (i + 2 > n) return false;
        auto it = g_words.find(surface.substr(i, 2));
        for (size_t r = 0; r <= reading.size(); r += 2) {
            if (!can[i][r] || it == g_words.end()) continue;
            for (const Cand& c : it->second) {
                if (!(c.source & kv::kSourceWord)) continue;
                if (reading.compare(r, c.reading.size(), c.reading) == 0) can[i + 2][r + c.reading.size()] = true;
            }
        }
    }
    return can[n][reading.size()];
}

// A name from the name dictionary: a reading the general dictionary already has for the word is
// confirmed (a little cheaper, so that it wins a tie, and marked as a name); another reading of
// a family or given name the general dictionary knows is left out (the name dictionary does not
// rank its readings, and its rarer ones would win as often as not); a person or a work is added.
void AddName(const std::string& surface, const std::string& reading, unsigned source, int cost,
             int id) {
    auto it = g_words.find(surface);
    if (it != g_words.end()) {
        bool known = !(source & kv::kSourceListed);
        for (Cand& c : it->second) {
            if ((c.source & kv::kSourceWord) && c.reading == reading) {
                if (!(c.source & kConfirmed)) c.cost -= kConfirmBonus;
                c.source |= source | kConfirmed;
                return;
            }
        }
        if (known) return;
    }
    // family and given names of four characters or more that only this dictionary has are rare,
    // and they would make the table much larger
    if (!(source & kv::kSourceListed) && surface.size() > 6) return;
    if (Composed(surface, reading)) cost -= kComposedBonus;
    Add(surface, Cand{reading, cost, id, id, source});
}

// How often real people's names use each reading of a family or given name: every listed
// person whose name parts into a family name and a given name with readings that make the
// whole reading counts once for both. The name dictionary does not rank its readings; this
// does, a little: the count's binary magnitude is kept with the reading, and names read with
// the more common readings.
void RankNameReadings() {
    std::map<std::pair<std::string, std::string>, int> family, given;
    for (const auto& person : g_people) {
        const std::string& s = person.first;
        const std::string& r = person.second;
        for (size_t cut = 2; cut + 2 <= s.size(); cut += 2) {
            auto f = g_words.find(s.substr(0, cut));
            auto g = g_words.find(s.substr(cut));
            if (f == g_words.end() || g == g_words.end()) continue;
            for (const Cand& a : f->second) {
                if (!(a.source & kv::kSourceFamily) || r.compare(0, a.reading.size(), a.reading) != 0) continue;
                for (const Cand& b : g->second) {
                    if (!(b.source & kv::kSourceGiven) || a.reading.size() + b.reading.size() != r.size() ||
                        r.compare(a.reading.size(), std::string::npos, b.reading) != 0)
                        continue;
                    ++family[{f->first, a.reading}];
                    ++given[{g->first, b.reading}];
                }
            }
        }
    }
    for (auto& w : g_words) {
        for (Cand& c : w.second) {
            int n = 0;
            if (c.source & kv::kSourceFamily) {
                auto it = family.find({w.first, c.reading});
                if (it != family.end()) n += it->second;
            }
            if (c.source & kv::kSourceGiven) {
                auto it = given.find({w.first, c.reading});
                if (it != given.end()) n += it->second;
            }
            int steps = 0;
            while (n > 0) {
                ++steps;
                n >>= 1;
            }
            c.usage = std::min(steps, int(kv::kUsageMask >> kv::kUsageShift));
        }
    }
}

int ReadEnamdict(const std::string& path, iconv_t cd, int idPerson, int idFamily, int idGiven,
                 int idProper) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return -1;
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        // only the word and its reading are converted: the glosses hold letters CP932 lacks
        size_t close = line.find("] /");
        if (close == std::string::npos) continue;
        bool ok = false;
        std::string head = ToCp932(cd, line.substr(0, close), &ok);
        size_t sp = head.find(" [");
        if (!ok || sp == std::string::npos) continue;
        std::string surface = head.substr(0, sp);
        std::string reading;
        if (!HasKanji(surface) || !Katakana(head.substr(sp + 2), reading)) continue;
        // the kinds: every "(a,b)" that opens a gloss
        std::vector<std::string> tags;
        for (size_t g = line.find("/(", close); g != std::string::npos; g = line.find("/(", g + 2)) {
            size_t e = line.find(')', g);
            if (e == std::string::npos) break;
            for (const std::string& t : Split(line.substr(g + 2, e - g - 2), ',')) tags.push_back(t);
        }
        for (const std::string& t : tags) {
            unsigned source = 0;
            int cost = kNameCost, id = idProper;
            if (t == "h") {
                source = kv::kSourceFullName | kv::kSourceListed;
                cost = kFullNameCost;
                id = idPerson;
                g_people.emplace_back(surface, reading);
            } else if (t == "wk") {
                source = kv::kSourceWork | kv::kSourceListed;
                cost = kWorkCost;
            } else if (t == "s") {
                source = kv::kSourceFamily;
                id = idFamily;
            } else if (t == "g" || t == "f" || t == "m") {
                source = kv::kSourceGiven;
                id = idGiven;
            } else {
                continue;
            }
            AddName(surface, reading, source, cost, id);
            ++count;
        }
    }
    return count;
}

// The general word list with readings: a reading it has for a word of the general dictionary
// is confirmed, the more so when the list marks the word as common; a word only it has is
// added as a common noun.
int ReadEdict(const std::string& path, iconv_t cd, int idNoun) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return -1;
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        size_t close = line.find("] /");
        if (close == std::string::npos) continue;
        bool ok = false;
        std::string head = ToCp932(cd, line.substr(0, close), &ok);
        size_t sp = head.find(" [");
        if (!ok || sp == std::string::npos) continue;
        std::string surface = head.substr(0, sp);
        std::string reading;
        if (!HasKanji(surface) || !Katakana(head.substr(sp + 2), reading)) continue;
        bool common = line.find("/(P)/") != std::string::npos;
        auto it = g_words.find(surface);
        bool found = false;
        if (it != g_words.end()) {
            for (Cand& c : it->second) {
                if (!(c.source & kv::kSourceWord) || c.reading != reading || (c.source & kListed)) continue;
                c.cost -= common ? kCommonBonus : kListedBonus;
                c.source |= kListed;
                found = true;
            }
        }
        // the rarer words only the list has would make the table much larger for little
        if (!found && it == g_words.end() && (common || kAllListed)) {
            Add(surface, Cand{reading, common ? kCommonCost : kListedCost, idNoun, idNoun,
                              kv::kSourceWord | kListed});
        }
        ++count;
    }
    return count;
}

void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char(v >> (8 * i) & 0xFF);
}
void Put16(std::string& out, uint32_t v) {
    out += char(v & 0xFF);
    out += char(v >> 8 & 0xFF);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: readgen IPADIC_DIR ENAMDICT EDICT OUT\n");
        return 2;
    }
    std::string dir = argv[1];
    iconv_t cd = iconv_open("CP932", "EUC-JP");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::fprintf(stderr, "readgen: no EUC-JP to CP932 converter\n");
        return 1;
    }
    int idPerson = FindId(dir, cd, "\x96\xbc\x8e\x8c,\x8c\xc5\x97\x4c\x96\xbc\x8e\x8c,\x90\x6c\x96\xbc,\x88\xea\x94\xca,*,*,*");
    int idFamily = FindId(dir, cd, "\x96\xbc\x8e\x8c,\x8c\xc5\x97\x4c\x96\xbc\x8e\x8c,\x90\x6c\x96\xbc,\x90\xa9,*,*,*");
    int idGiven = FindId(dir, cd, "\x96\xbc\x8e\x8c,\x8c\xc5\x97\x4c\x96\xbc\x8e\x8c,\x90\x6c\x96\xbc,\x96\xbc,*,*,*");
    int idProper = FindId(dir, cd, "\x96\xbc\x8e\x8c,\x8c\xc5\x97\x4c\x96\xbc\x8e\x8c,\x88\xea\x94\xca,*,*,*,*");
    int idNoun = FindId(dir, cd, "\x96\xbc\x8e\x8c,\x88\xea\x94\xca,*,*,*,*,*");
    if (idPerson < 0 || idFamily < 0 || idGiven < 0 || idProper < 0 || idNoun < 0) {
        std::fprintf(stderr, "readgen: the proper-noun context ids are missing from %s\n", argv[1]);
        return 1;
    }
    g_idPerson = idPerson;
    g_idFamily = idFamily;
    g_idGiven = idGiven;
    int words = ReadIpadic(dir, cd);
    if (words <= 0) {
        std::fprintf(stderr, "readgen: no dictionary words in %s (is mecab-ipadic installed?)\n",
                     argv[1]);
        return 1;
    }
    int common = ReadEdict(argv[3], cd, idNoun);
    if (common < 0) {
        std::fprintf(stderr, "readgen: cannot read %s (is edict installed?)\n", argv[3]);
        return 1;
    }
    int names = ReadEnamdict(argv[2], cd, idPerson, idFamily, idGiven, idProper);
    if (names < 0) {
        std::fprintf(stderr, "readgen: cannot read %s (is enamdict installed?)\n", argv[2]);
        return 1;
    }
    RankNameReadings();

    // the connection matrix: cost of a word with right id r followed by one with left id l
    std::ifstream mx(dir + "/matrix.def");
    int nl = 0, nr = 0;
    mx >> nr >> nl;
    if (nl <= 0 || nl != nr || nl > 0xFFFF) {
        std::fprintf(stderr, "readgen: bad matrix.def in %s\n", argv[1]);
        return 1;
    }
    std::vector<int16_t> matrix(size_t(nl) * nl, 0);
    int r, l, c;
    while (mx >> r >> l >> c) {
        if (r >= 0 && r < nr && l >= 0 && l < nl) matrix[size_t(r) * nl + l] = int16_t(c);
    }

    // texts shared through one pool: surfaces as CP932, readings one byte a kana
    std::string pool;
    std::unordered_map<std::string, uint32_t> pooled;
    auto intern = [&](const std::string& s) {
        auto it = pooled.find(s);
        if (it != pooled.end()) return it->second;
        uint32_t off = pool.size();
        pool += s;
        pooled.emplace(s, off);
        return off;
    };
    auto packReading = [](const std::string& r) {
        std::string b;
        for (size_t i = 0; i + 1 < r.size(); i += 2) b += char(kv::PackKana(uint8_t(r[i]), uint8_t(r[i + 1])));
        return b;
    };
    std::map<uint64_t, uint32_t> contextIndex;  // (lid, rid, source) -> index
    std::string contextsOut;
    std::string surfaces, cands;
    uint32_t nSurf = 0, nCand = 0;
    for (auto& w : g_words) {
        if (w.first.size() > 255) continue;
        std::vector<Cand>& v = w.second;
        std::stable_sort(v.begin(), v.end(), [](const Cand& a, const Cand& b) { return a.cost < b.cost; });
        std::vector<const Cand*> kept;
        for (const Cand& e : v)
            if (e.reading.size() / 2 <= 255 && kept.size() < 255) kept.push_back(&e);
        Put32(surfaces, intern(w.first) << 8 | uint32_t(w.first.size()));
        Put32(surfaces, nCand << 8 | uint32_t(kept.size()));
        for (const Cand* e : kept) {
            unsigned bits = (e->source & 0xFF) | unsigned(e->usage) << kv::kUsageShift;
            uint64_t ctx = uint64_t(e->lid) << 32 | uint64_t(e->rid) << 16 | bits;
            auto it = contextIndex.find(ctx);
            if (it == contextIndex.end()) {
                it = contextIndex.emplace(ctx, uint32_t(contextIndex.size())).first;
                Put16(contextsOut, e->lid);
                Put16(contextsOut, e->rid);
                Put16(contextsOut, bits);
            }
            std::string packed = packReading(e->reading);
            Put32(cands, intern(packed) << 8 | uint32_t(packed.size()));
            Put16(cands, uint16_t(int16_t(std::max(-32768, std::min(32767, e->cost)))));
            Put16(cands, it->second);
            ++nCand;
        }
        ++nSurf;
    }
    if (pool.size() >= (1u << 24) || nCand >= (1u << 24) || contextIndex.size() > 0xFFFF) {
        std::fprintf(stderr, "readgen: the table outgrows its layout\n");
        return 1;
    }
    std::string out;
    out.append(kv::kReadingTableMagic, 4);
    Put32(out, kv::kReadingTableVersion);
    Put32(out, nl);
    Put32(out, nSurf);
    Put32(out, nCand);
    Put32(out, pool.size());
    Put32(out, idNoun);
    Put32(out, idProper);
    Put32(out, contextIndex.size());
    for (int16_t m : matrix) Put16(out, uint16_t(m));
    out += contextsOut;
    out += surfaces;
    out += cands;
    out += pool;
    std::FILE* f = std::fopen(argv[4], "wb");
    if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "readgen: cannot write %s\n", argv[4]);
        return 1;
    }
    std::printf("readgen: %d words, %d common words, %d names, %u surfaces, %u readings, %zu bytes\n", words, common, names,
                nSurf, nCand, out.size());
    return 0;
}
