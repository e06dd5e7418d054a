// The benchmark catalogue generator.
#include "gen/catalogue_gen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>

#include "index/reading.h"
#include "store/format.h"

namespace kvbench {

using namespace kv;

namespace {

// Half-width katakana ｱ to ﾜ, the key bytes of readings.
std::string Reading(std::mt19937& rng, int minLen, int maxLen) {
    // The remainder covers both ends of the range: for 3 to 9 it is 0 to 6, so both lengths can
    // occur.
    int n = minLen + static_cast<int>(rng() % static_cast<unsigned>(maxLen - minLen + 1));
    std::string s;
    // 44 values from 0xB1 reach 0xDC, which leaves out ﾝ and the two voicing marks that follow it.
    for (int i = 0; i < n; ++i) s += static_cast<char>(0xB1 + rng() % 44);
    return s;
}

// Kanji and kana text (CP932 pairs).
std::string Text(std::mt19937& rng, int minChars, int maxChars) {
    static const char* pieces[] = {"山", "田", "中", "川", "本", "木", "村", "林", "森", "野", "花", "子", "郎",
                                   "夫", "美", "恵", "愛", "夏", "秋", "冬", "の", "に", "は", "を", "ア", "イ",
                                   "カ", "サ", "タ", "ナ", "映", "画", "夜", "海", "空", "星"};
    // The limits count characters, not bytes; in CP932 the text is twice as long.
    int n = minChars + static_cast<int>(rng() % static_cast<unsigned>(maxChars - minChars + 1));
    std::string s;
    for (int i = 0; i < n; ++i) s += pieces[rng() % (sizeof pieces / sizeof *pieces)];
    return s;
}

// maxLen is a target in bytes and not a hard limit. A length n from 0 to maxLen is drawn and whole
// phrases are added while the text is shorter, so the last one can run past n. A draw of 0 gives
// an empty memo.
std::string Memo(std::mt19937& rng, int maxLen) {
    std::string s;
    int n = static_cast<int>(rng() % static_cast<unsigned>(maxLen + 1));
    while (static_cast<int>(s.size()) < n) {
        s += Text(rng, 4, 20);
        s += rng() % 4 == 0 ? "\r\n" : "、";
    }
    return s;
}

// A movie's record with the given person offsets (zero to learn only its length).
uint32_t MovieRecord(const GenMovie& m, const std::vector<uint32_t>* personOffset, uint8_t* buf, uint32_t room) {
    // spec and ms hold pointers into the strings of m and into each other, so they are valid only
    // while m is unchanged and this call lasts.
    std::vector<MovieStaffSpec> spec;
    for (const GenStaff& s : m.staff)
        spec.push_back({s.type, personOffset ? (*personOffset)[static_cast<size_t>(s.person)] : 0, s.memo.c_str()});
    MovieSpec ms;
    ms.reading = m.reading.c_str();
    ms.title = m.title.c_str();
    ms.date = m.date;
    ms.genreCode = m.genre;
    ms.staff = spec.data();
    ms.staffCount = static_cast<int>(spec.size());
    ms.yearCountry = m.yearCountry.c_str();
    ms.supplement = m.supplement.c_str();
    ms.memo = m.memo.c_str();
    return BuildMovieRecord(buf, room, ms);
}

// One record to be placed in the file. A movie keeps bytes empty, because its bytes contain person
// offsets that are known only once every record has its place; index then leads back to the movie
// or person in the catalogue.
struct Record {
    std::string bytes;
    std::string key;  // names, for the optimised order
    int slot;
    int kind;         // 0 person, 1 definition, 2 movie, 3 free
    int index;
};

}  // namespace

// Everything is drawn from one seeded generator in a fixed sequence, so adding or removing a
// single draw changes all the contents after it.
GenCatalogue GenerateContents(const GenOptions& o) {
    std::mt19937 rng(o.seed);
    GenCatalogue c;
    c.persons.resize(static_cast<size_t>(o.persons));
    for (GenPerson& p : c.persons) {
        p.reading = Reading(rng, 3, 9);
        p.name = Text(rng, 2, 5);
        // One person in ten gets two texts, each introduced by a control byte. The byte strings
        // stand apart from the text that follows, because a hex escape would otherwise take in
        // following hex digits.
        if (rng() % 10 == 0) p.info = "\x19" + std::to_string(1900 + rng() % 100) + "\x1A" + Text(rng, 2, 10);
    }
    c.movies.resize(static_cast<size_t>(o.movies));
    static const char* countries[] = {"/日本", "/米", "/英", "/仏", "/伊", "/香港", "/韓国"};
    // every person appears at least once (a load would otherwise delete the others)
    std::vector<int> cast(static_cast<size_t>(o.persons));
    for (int i = 0; i < o.persons; ++i) cast[static_cast<size_t>(i)] = i;
    // A shuffled list of all persons, dealt out one by one below. Each movie has at least three
    // staff entries, so everyone is certain to be placed as long as there are no more than three
    // persons per movie.
    std::shuffle(cast.begin(), cast.end(), rng);
    size_t nextCast = 0;
    for (GenMovie& m : c.movies) {
        m.reading = Reading(rng, 3, 14);
        m.title = Text(rng, 2, 12);
        m.yearCountry = std::to_string(1930 + rng() % 90) + countries[rng() % 7];
        if (rng() % 3 == 0) m.supplement = "\x11" + std::to_string(80 + rng() % 100) + "分\x12" + Text(rng, 2, 6);
        m.memo = rng() % 2 ? Memo(rng, 700) : std::string();
        // Packed as day + month * 32 + year * 512: 15 March 2000 is 15 + 96 + 1024000 = 1024111.
        // Days stop at 28 so that every month has them. One movie in five has no date, stored as
        // 0.
        m.date = rng() % 5 ? (1 + rng() % 28) + (1 + rng() % 12) * 32 + (1990 + rng() % 30) * 512 : 0;
        // The genre, 1 to 10, is in the high four bits; about a third of the movies also have a
        // sub-genre, 1 to 5, in the low four. 0x32 is genre 3 with sub-genre 2. WriteCatalogue
        // defines the same codes.
        m.genre = static_cast<uint8_t>(((1 + rng() % 10) << 4) | (rng() % 3 ? 0 : 1 + rng() % 5));
        int staff = 3 + static_cast<int>(rng() % 12);
        for (int i = 0; i < staff; ++i) {
            GenStaff s;
            s.type = static_cast<uint8_t>(i == 0 ? 0 : 1 + rng() % 4);
            // The dealt list comes first; random persons are drawn only when it is used up.
            s.person = nextCast < cast.size() ? cast[nextCast++] : static_cast<int>(rng() % static_cast<unsigned>(o.persons));
            if (rng() % 8 == 0) s.memo = Text(rng, 1, 8);
            m.staff.push_back(s);
        }
    }
    // Persons 0 and 1 get long lists of movies that overlap. With prolific at 100, person 0 is
    // added to movies 0 to 99 and person 1 to movies 50 to 149, as type 0 or 2 by turns, so 50 to
    // 99 have both.
    for (int i = 0; i < o.prolific && i < o.movies; ++i) c.movies[static_cast<size_t>(i)].staff.push_back({0, 0, "監督"});
    for (int i = o.prolific / 2; i < o.prolific / 2 + o.prolific && i < o.movies; ++i)
        c.movies[static_cast<size_t>(i)].staff.push_back({static_cast<uint8_t>(i % 2 ? 2 : 0), 1, ""});
    return c;
}

uint64_t WriteCatalogue(const GenCatalogue& c, const GenOptions& o, const std::string& path) {
    // A generator of its own, so the record order does not depend on how many draws the contents
    // took.
    std::mt19937 rng(o.seed * 7 + 3);
    std::vector<Record> recs;
    uint8_t buf[kMaxRecordLength + 16];
    for (size_t i = 0; i < c.persons.size(); ++i) {
        const GenPerson& p = c.persons[i];
        uint32_t n = BuildPersonRecord(buf, p.reading.c_str(), p.name.c_str(), p.info.data(),
                                       static_cast<uint32_t>(p.info.size()));
        // The zero byte after the reading makes it compare before the name: a reading that is the
        // start of a longer one sorts ahead of it, whatever names follow.
        recs.push_back({std::string(reinterpret_cast<char*>(buf), n), p.reading + '\0' + p.name + '\0',
                        SlotOfKey(static_cast<unsigned char>(p.reading[0])), 0, static_cast<int>(i)});
    }
    static const char* staffTypes[] = {"監督", "出演", "脚本", "撮影", "音楽"};
    for (int i = 0; i < 5; ++i) {
        uint32_t n = BuildDefinitionRecord(buf, kBitsStaffOrItem, static_cast<uint8_t>(i), static_cast<uint8_t>(i), staffTypes[i]);
        recs.push_back({std::string(reinterpret_cast<char*>(buf), n), "", 0, 1, 0});
    }
    for (int g = 1; g <= 10; ++g) {
        uint32_t n = BuildDefinitionRecord(buf, kBitsGenre, static_cast<uint8_t>(g << 4), static_cast<uint8_t>(g - 1),
                                           ("ジャンル" + std::to_string(g)).c_str());
        recs.push_back({std::string(reinterpret_cast<char*>(buf), n), "", 0, 1, 0});
    }
    for (int g = 1; g <= 5; ++g) {
        uint32_t n = BuildDefinitionRecord(buf, kBitsGenre, static_cast<uint8_t>(g), static_cast<uint8_t>(g - 1),
                                           ("サブ" + std::to_string(g)).c_str());
        recs.push_back({std::string(reinterpret_cast<char*>(buf), n), "", 0, 1, 0});
    }
    // The low four bits of these codes, 1, 2, 9 and A, match those of the control bytes 0x11,
    // 0x12, 0x19 and 0x1A that GenerateContents puts before the texts.
    const char* items[][2] = {{"\x81", "上映時間"}, {"\x82", "原題"}, {"\x89", "生年"}, {"\x8A", "出身"}};
    for (int i = 0; i < 4; ++i) {
        uint32_t n = BuildDefinitionRecord(buf, kBitsStaffOrItem, static_cast<uint8_t>(items[i][0][0]),
                                           static_cast<uint8_t>(i % 2), items[i][1]);
        recs.push_back({std::string(reinterpret_cast<char*>(buf), n), "", 0, 1, 0});
    }
    for (size_t i = 0; i < c.movies.size(); ++i) {
        const GenMovie& m = c.movies[i];
        recs.push_back({"", m.reading + '\0' + m.title + '\0', SlotOfKey(static_cast<unsigned char>(m.reading[0])), 2,
                        static_cast<int>(i)});
    }
    for (int i = 0; i < o.freeRecords; ++i) {
        // 10 to 2009 bytes of filler, whose first two bytes are then overwritten with the word
        // that marks a free record of this length.
        uint32_t n = 10 + rng() % 2000;
        std::string bytes(n, 'f');
        WriteU16(&bytes[0], FreeRecordWord(n));
        recs.push_back({bytes, "", 0, 3, 0});
    }
    if (o.optimisedOrder) {
        // persons by slot, each slot descending; then definitions; then movies likewise
        std::stable_sort(recs.begin(), recs.end(), [](const Record& a, const Record& b) {
            int ka = a.kind == 2 ? 2 : a.kind, kb = b.kind == 2 ? 2 : b.kind;
            if (ka != kb) return ka < kb;
            if (a.slot != b.slot) return a.slot < b.slot;
            return a.key > b.key;
        });
    } else {
        std::shuffle(recs.begin(), recs.end(), rng);
    }
    // person offsets first (movie lengths do not depend on them)
    std::vector<uint32_t> personOffset(c.persons.size());
    std::vector<uint32_t> movieLength(c.movies.size());
    for (size_t i = 0; i < c.movies.size(); ++i) {
        movieLength[i] = MovieRecord(c.movies[i], nullptr, buf, sizeof buf);
        // A length of 0 means the record could not be built. Returning here leaves an existing
        // file untouched, as nothing has been opened yet.
        if (!movieLength[i]) return 0;
    }
    // Each record starts where the one before it ends, the first directly after the header. The
    // order of recs must not change between this loop and the writing loop, or movies would point
    // at the wrong persons.
    uint64_t at = kHeaderSize;
    for (const Record& r : recs) {
        if (r.kind == 0) personOffset[static_cast<size_t>(r.index)] = static_cast<uint32_t>(at);
        at += r.kind == 2 ? movieLength[static_cast<size_t>(r.index)] : r.bytes.size();
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    // The stream uses this block as its buffer until fclose, so it has to outlive the stream, and
    // setvbuf has to come before the first write.
    std::vector<char> out(1 << 20);
    std::setvbuf(f, out.data(), _IOFBF, out.size());
    FileHeader h;
    MakeNewHeader(&h, 96);
    std::fwrite(&h, 1, sizeof h, f);
    for (const Record& r : recs) {
        if (r.kind != 2) {
            std::fwrite(r.bytes.data(), 1, r.bytes.size(), f);
            continue;
        }
        // Now built with the real offsets. Its length has to equal the one measured before, since
        // every later position was computed from that.
        uint32_t n = MovieRecord(c.movies[static_cast<size_t>(r.index)], &personOffset, buf, sizeof buf);
        std::fwrite(buf, 1, n, f);
    }
    // fclose writes out what is still buffered, so an error in that last write shows up here. On
    // success the result is the computed end position, which is the file's size.
    bool ok = std::fclose(f) == 0;
    return ok ? at : 0;
}

}  // namespace kvbench
