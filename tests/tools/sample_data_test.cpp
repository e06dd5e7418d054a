// The sample catalogue's table holds together: persons and their keys, readings that make index
// keys, staff lists, genre names and levels, detail items, dates, year/country texts, memos,
// the alias group and the homonyms, all within the limits the catalogue puts on them.
#include "kvtool/sample_data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "index/dates.h"
#include "index/production_year.h"
#include "index/reading.h"
#include "support/platform_fixture.h"

namespace kvtool {
namespace {

using kv::ParseDate;
using kv::PackDate;

// The count stops at the first entry without a type. The bound is tested first, so a list that
// fills all kMaxSampleStaff places needs no end mark.
int StaffCount(const SampleFilm& f) {
    int n = 0;
    while (n < kMaxSampleStaff && f.staff[n].type) ++n;
    return n;
}

// Compares the key's text, not its address, and returns a pointer into the table itself, or
// nullptr for an unknown key. The table's keys must not be null.
const SamplePerson* FindPerson(const std::string& key) {
    for (int i = 0; i < kSamplePersonCount; ++i) {
        if (key == kSamplePersons[i].key) return &kSamplePersons[i];
    }
    return nullptr;
}

// Films whose staff list names the person.
int FilmsOf(const std::string& key) {
    int n = 0;
    for (int i = 0; i < kSampleFilmCount; ++i) {
        const SampleFilm& f = kSampleFilms[i];
        for (int s = 0; s < StaffCount(f); ++s) {
            if (key == f.staff[s].person) {
                // Each film counts once, however many entries name the person: a director who also
                // wrote the script adds 1, not 2.
                ++n;
                break;
            }
        }
    }
    return n;
}

// Whether the text is all digits, and not empty.
bool IsNumber(const char* s) {
    // Null is refused like the empty text, so callers may pass an optional field. Signs and blanks
    // fail too, which atoi would let through.
    if (!s || !*s) return false;
    for (; *s; ++s) {
        if (*s < '0' || *s > '9') return false;
    }
    return true;
}

// The reading gives a key of at least one byte, and holds no ASCII blank (typed readings use
// the full-width one).
void ExpectReadingConverts(const char* reading, unsigned options, const std::string& what) {
    // A failed ASSERT here leaves only this helper; the calling test goes on with its next check.
    ASSERT_NE(reading, nullptr) << what;
    char key[256];
    int length = kv::NormalizeReading(key, reading, sizeof key, options);
    EXPECT_GT(length, 0) << what;
    // A bytewise search is enough in CP932: the second byte of a double-byte character is 0x40 or
    // higher, so 0x20 is always a real blank.
    EXPECT_EQ(std::strchr(reading, ' '), nullptr) << what;
}

// The latest day that a viewing or release date in the table may have. SampleYears sets its today
// to the same day, so the two should move together.
const kv::PackedDate kLastDate = PackDate(2026, 12, 18);

TEST(SampleData, FilmCountAndTitles) {
    EXPECT_GE(kSampleFilmCount, 55);
    EXPECT_LE(kSampleFilmCount, 65);
    std::set<std::string> titles;
    for (int i = 0; i < kSampleFilmCount; ++i) {
        const SampleFilm& f = kSampleFilms[i];
        ASSERT_NE(f.title, nullptr) << i;
        // insert gives false in second for a title already in the set. Titles must be unique
        // because a lookup by title alone, such as FindFilm in the image tests, stops at the first
        // match.
        EXPECT_TRUE(titles.insert(f.title).second) << "title twice: film " << i;
        ExpectReadingConverts(f.reading, 0, "film " + std::to_string(i));
    }
}

TEST(SampleData, PersonsHaveUniqueKeysAndReadings) {
    std::set<std::string> keys;
    for (int i = 0; i < kSamplePersonCount; ++i) {
        const SamplePerson& p = kSamplePersons[i];
        ASSERT_NE(p.key, nullptr) << i;
        ASSERT_NE(p.name, nullptr) << i;
        EXPECT_TRUE(keys.insert(p.key).second) << "key twice: person " << i;
        // Persons' readings are converted with kKeepLatinNames, while film readings above use no
        // options.
        ExpectReadingConverts(p.reading, kv::kKeepLatinNames, "person " + std::to_string(i));
        // The birth year may be absent, but when given it must be plain digits from 1800 to 2026,
        // both included.
        if (p.born) {
            EXPECT_TRUE(IsNumber(p.born)) << "person " << i;
            int year = std::atoi(p.born);
            EXPECT_GE(year, 1800) << "person " << i;
            EXPECT_LE(year, 2026) << "person " << i;
        }
        // An unknown origin is a null pointer, not an empty text.
        if (p.origin) {
            EXPECT_NE(*p.origin, 0) << "person " << i;
        }
        // a person nobody's staff list names would only clutter the person index
        EXPECT_GT(FilmsOf(p.key), 0) << "person " << i << " is in no film";
    }
}

TEST(SampleData, StaffListsNameKnownPersonsAndTypes) {
    // Both these literals and the table's are plain ones in the same execution character set, so
    // comparing bytes is enough.
    const std::set<std::string> types = {"監督", "脚本", "撮影", "音楽", "出演", "原作"};
    for (int i = 0; i < kSampleFilmCount; ++i) {
        const SampleFilm& f = kSampleFilms[i];
        int n = StaffCount(f);
        EXPECT_GE(n, 3) << "film " << i;
        EXPECT_LE(n, 10) << "film " << i;
        // The pair is the key: one person may direct and write the same film, but may not stand
        // twice under the same type.
        std::set<std::pair<std::string, std::string>> seen;
        for (int s = 0; s < n; ++s) {
            const SampleStaff& e = f.staff[s];
            EXPECT_TRUE(types.count(e.type)) << "film " << i << " entry " << s;
            ASSERT_NE(e.person, nullptr) << "film " << i << " entry " << s;
            EXPECT_NE(FindPerson(e.person), nullptr) << "film " << i << " entry " << s;
            EXPECT_TRUE(seen.insert({e.type, e.person}).second)
                << "film " << i << " entry " << s << " twice";
            if (e.memo) {
                size_t bytes = std::strlen(e.memo);
                EXPECT_GT(bytes, 0u) << "film " << i << " entry " << s;
                // The limit is in bytes, not characters: 15 double-byte characters take 30 bytes
                // and fit, 16 take 32 and do not.
                EXPECT_LE(bytes, 31u) << "film " << i << " entry " << s;
                for (const char* c = e.memo; *c; ++c) {
                    // The cast matters where char is signed: a lead byte such as 0x8E would be
                    // negative and fail the comparison with 0x20.
                    EXPECT_GE(static_cast<unsigned char>(*c), 0x20) << "film " << i << " entry " << s;
                }
            }
        }
        // every film names its director
        EXPECT_STREQ(f.staff[0].type, "監督") << "film " << i;
    }
}

TEST(SampleData, GenresStayWithinTheirLevels) {
    std::set<std::string> level1, level2;
    for (int i = 0; i < kSampleFilmCount; ++i) {
        const SampleFilm& f = kSampleFilms[i];
        if (f.genre1) {
            EXPECT_GT(std::strlen(f.genre1), 0u) << "film " << i;
            // Again bytes: 13 double-byte characters make 26 and fit, 14 make 28 and do not.
            EXPECT_LE(std::strlen(f.genre1), 27u) << "film " << i;
            level1.insert(f.genre1);
        }
        if (f.genre2) {
            // The second level hangs on the first, so a film may have no genre, the first alone,
            // or both.
            EXPECT_NE(f.genre1, nullptr) << "film " << i << " has genre 2 without genre 1";
            EXPECT_GT(std::strlen(f.genre2), 0u) << "film " << i;
            EXPECT_LE(std::strlen(f.genre2), 27u) << "film " << i;
            level2.insert(f.genre2);
        }
    }
    // The sets hold each name once, so these limits are on distinct genre names per level, not on
    // films.
    EXPECT_LE(level1.size(), 15u);
    EXPECT_LE(level2.size(), 15u);
    EXPECT_GE(level2.size(), 2u);
}

TEST(SampleData, DatesAndDetailItems) {
    for (int i = 0; i < kSampleFilmCount; ++i) {
        const SampleFilm& f = kSampleFilms[i];
        // atoi stops at the slash, so a text that begins "1954/" gives 1954. This is the
        // production year that both dates below are held against.
        int year = std::atoi(f.yearCountry);
        if (f.viewed) {
            int32_t d = ParseDate(f.viewed);
            // -1 is ParseDate's answer to a text it cannot read.
            EXPECT_NE(d, -1) << "film " << i << " viewed " << f.viewed;
            EXPECT_LE(static_cast<kv::PackedDate>(d), kLastDate) << "film " << i;
            // Only the years are compared, so a viewing date in the production year passes
            // whatever its month.
            EXPECT_GE(kv::DateYear(d), year) << "film " << i << " watched before it was made";
        }
        if (f.released) {
            int32_t d = ParseDate(f.released);
            ASSERT_NE(d, -1) << "film " << i << " released " << f.released;
            EXPECT_LE(static_cast<kv::PackedDate>(d), kLastDate) << "film " << i;
            // A day of 0 means the date names no day. Release dates must be complete; viewing
            // dates are not held to this.
            EXPECT_NE(kv::DateDay(d), 0) << "film " << i << " released is no full date";
            // released in its production year or soon after
            EXPECT_GE(kv::DateYear(d), year) << "film " << i;
            // A film of 1954 may have been released in 1954 or 1955, no earlier and no later.
            EXPECT_LE(kv::DateYear(d), year + 1) << "film " << i;
        }
        if (f.runtime) {
            // atoi would read "95min" as 95, so the digits are checked separately before the
            // range.
            EXPECT_TRUE(IsNumber(f.runtime)) << "film " << i;
            int minutes = std::atoi(f.runtime);
            EXPECT_GE(minutes, 60) << "film " << i;
            EXPECT_LE(minutes, 300) << "film " << i;
        }
        if (f.original) {
            EXPECT_NE(*f.original, 0) << "film " << i;
        }
    }
}

TEST(SampleData, MemosUseCrLfLines) {
    int withMemo = 0;
    for (int i = 0; i < kSampleFilmCount; ++i) {
        const char* m = kSampleFilms[i].memo;
        if (!m) continue;
        ++withMemo;
        size_t n = std::strlen(m);
        ASSERT_GT(n, 0u) << "film " << i;
        for (size_t k = 0; k < n; ++k) {
            unsigned char c = static_cast<unsigned char>(m[k]);
            if (c == '\r') {
                // For the last byte, k + 1 is the terminating zero, so a memo that ends in a lone
                // CR fails here without a read past the text.
                EXPECT_EQ(m[k + 1], '\n') << "film " << i;
            } else if (c == '\n') {
                EXPECT_TRUE(k > 0 && m[k - 1] == '\r') << "film " << i;
            } else {
                // CR and LF are dealt with above, so every other control character, a tab
                // included, is refused. Double-byte characters pass, as none of their bytes is
                // below 0x20.
                EXPECT_GE(c, 0x20) << "film " << i << " byte " << k;
            }
        }
        EXPECT_NE(m[n - 1], '\n') << "film " << i << " ends in a line break";
    }
    // The sample must show both kinds: some films with a memo and some without.
    EXPECT_GT(withMemo, 0);
    EXPECT_LT(withMemo, kSampleFilmCount);
}

class SampleYears : public kv::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // The day is set after the base class has prepared sys, and fixed so that the year checks
        // do not depend on the clock of the machine that runs them.
        sys.SetToday({2026, 12, 18});  // next year is 2027
    }
};

TEST_F(SampleYears, YearCountryTextsGiveTheirYear) {
    for (int i = 0; i < kSampleFilmCount; ++i) {
        const char* text = kSampleFilms[i].yearCountry;
        ASSERT_NE(text, nullptr) << "film " << i;
        // For a text that begins "1954/", the call with true must give 4, which is also the index
        // of the slash checked below, and the call with false must give 1954.
        EXPECT_EQ(kv::ParseProductionYear(text, true), 4) << "film " << i << ": " << text;
        EXPECT_EQ(kv::ParseProductionYear(text, false), std::atoi(text)) << "film " << i;
        // a country follows the year
        EXPECT_EQ(text[4], '/') << "film " << i;
        // The slash alone is not enough; at least one byte has to follow it.
        EXPECT_NE(text[5], 0) << "film " << i;
    }
}

TEST(SampleData, AliasGroupNamesPersonsInFilms) {
    // An alias group needs at least two names, all different, each of a person who is in some
    // film.
    ASSERT_GE(kSampleAliasCount, 2);
    std::set<std::string> keys;
    for (int i = 0; i < kSampleAliasCount; ++i) {
        EXPECT_TRUE(keys.insert(kSampleAlias[i]).second) << kSampleAlias[i];
        EXPECT_NE(FindPerson(kSampleAlias[i]), nullptr) << i;
        EXPECT_GT(FilmsOf(kSampleAlias[i]), 0) << i;
    }
}

TEST(SampleData, HomonymsShareNameAndReading) {
    // "name#2" and so on mark a second person of the same name
    int pairs = 0;
    for (int i = 0; i < kSamplePersonCount; ++i) {
        const SamplePerson& p = kSamplePersons[i];
        const char* mark = std::strchr(p.key, '#');
        if (!mark) {
            // Without a mark the key is the name itself, so a key and name that differ by accident
            // are caught here.
            EXPECT_STREQ(p.key, p.name) << "person " << i;
            continue;
        }
        ++pairs;
        EXPECT_TRUE(IsNumber(mark + 1)) << "person " << i;
        // Takes the characters before the mark: "name#2" looks up "name". The unmarked person must
        // therefore exist for every marked one.
        const SamplePerson* first = FindPerson(std::string(p.key, mark));
        ASSERT_NE(first, nullptr) << "person " << i;
        EXPECT_STREQ(first->name, p.name) << "person " << i;
        EXPECT_STREQ(first->reading, p.reading) << "person " << i;
        EXPECT_GT(FilmsOf(first->key), 0) << "person " << i;
        EXPECT_GT(FilmsOf(p.key), 0) << "person " << i;
        // two persons, so their details tell them apart
        ASSERT_TRUE(first->born && p.born) << "person " << i;
        EXPECT_STRNE(first->born, p.born) << "person " << i;
    }
    // Guards against a table without homonyms, for which the loop would check nothing.
    EXPECT_GE(pairs, 1);
}

}  // namespace
}  // namespace kvtool
