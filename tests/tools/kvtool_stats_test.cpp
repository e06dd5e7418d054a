// kvtool stats and kvtool calendar on the sample catalogue, as a user runs them: every figure is
// worked out again here from the sample's own table (films, staff, alias group, dates), so the
// file information, the ranking, the per-year lines and the calendar days are checked against
// numbers that do not come from the program.
#include <gtest/gtest.h>

#include "tools/kvtool_fixture.h"

#include "support/scratch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "index/reading.h"
#include "kvtool/sample_data.h"

namespace {

using kvtest::Slurp;

namespace fs = std::filesystem;
using namespace kvtool;

// The staff array ends at the first entry without a type, or at kMaxSampleStaff when it is full.
// The bound is tested first, so a full array is not read past its end.
int StaffCount(const SampleFilm& f) {
    int n = 0;
    while (n < kMaxSampleStaff && f.staff[n].type) ++n;
    return n;
}

int ThisYear() {
    std::time_t now = std::time(nullptr);
    return std::localtime(&now)->tm_year + 1900;
}

// The person index order of the sample's persons: slot, then reading NUL name NUL as bytes;
// equal keys (homonyms) in the order they were written.
std::map<std::string, int> IndexOrder() {
    // One person's sort key with the sample's own key beside it. The NUL after the reading makes a
    // reading that is the beginning of a longer one sort before it, whatever the names are.
    struct Entry {
        int slot;
        std::string names;
        int written;
        std::string key;
    };
    std::vector<Entry> entries;
    for (int i = 0; i < kSamplePersonCount; ++i) {
        char key[256];
        kv::NormalizeReading(key, kSamplePersons[i].reading, sizeof key, 4);
        // The slot comes from the first byte of the normalized reading, cast to unsigned because
        // kana bytes above 127 would be negative where char is signed. The NULs are added as
        // characters, since appending the literal "\0" would add nothing.
        entries.push_back({kv::SlotOfKey(static_cast<unsigned char>(key[0])),
                           std::string(key) + '\0' + kSamplePersons[i].name + '\0', i, kSamplePersons[i].key});
    }
    // The sort has to be stable: homonyms compare equal, and only the order in which they were
    // pushed keeps them apart.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.slot != b.slot ? a.slot < b.slot : a.names < b.names;
    });
    std::map<std::string, int> order;
    for (size_t i = 0; i < entries.size(); ++i) order[entries[i].key] = static_cast<int>(i);
    return order;
}

// Looks up a person by the sample's key. An unknown key fails the test but still has to return a
// reference, so it gets a static empty entry that outlives the call.
const SamplePerson& Person(const std::string& key) {
    for (int i = 0; i < kSamplePersonCount; ++i) {
        if (key == kSamplePersons[i].key) return kSamplePersons[i];
    }
    static SamplePerson none{};
    ADD_FAILURE() << "no person " << key;
    return none;
}

// The ranking lines for a staff type: the best 40 by count (then index order), the first 30
// lines and the lines tied with the line above them.
std::vector<std::string> ExpectedRanking(const char* type) {
    // Credits of this type per person key; someone credited twice with the same type in one film
    // counts twice.
    std::map<std::string, int> count;
    for (int i = 0; i < kSampleFilmCount; ++i) {
        const SampleFilm& f = kSampleFilms[i];
        for (int s = 0; s < StaffCount(f); ++s) {
            if (!std::strcmp(f.staff[s].type, type)) ++count[f.staff[s].person];
        }
    }
    // With 3 credits for the first name and 2 for another, the first ends with 5 and the other is
    // gone. Indexing the map creates missing names with 0, so a group without credits of this type
    // leaves a zero entry, which the filter below drops.
    for (int i = 1; i < kSampleAliasCount; ++i) {  // the other names count for the representative
        count[kSampleAlias[0]] += count[kSampleAlias[i]];
        count.erase(kSampleAlias[i]);
    }
    std::map<std::string, int> order = IndexOrder();
    std::vector<std::pair<int, std::string>> ranked;
    for (auto& c : count) {
        if (c.second) ranked.push_back({c.second, c.first});
    }
    // Each person has a position of their own in the index order, so no two entries compare equal
    // and a plain sort gives one definite result.
    std::sort(ranked.begin(), ranked.end(), [&](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : order[a.second] < order[b.second];
    });
    // Cutting to 40 before the lines are counted also bounds the ties: if places 30 to 45 had
    // equal counts, only 40 lines would come out.
    if (ranked.size() > 40) ranked.resize(40);
    // If places 30 and 31 both have 2 and place 32 has 1, this stops at 31 lines. The test for
    // fewer than 30 comes first, so the line above is not looked up for the very first entry.
    size_t lines = 0;
    while (lines < ranked.size() && (lines < 30 || ranked[lines].first == ranked[lines - 1].first)) ++lines;
    // The first entry has the largest count, so its digits set the column: beside a 12, a 3 is
    // printed as "( 3)".
    int width = static_cast<int>(std::to_string(ranked.empty() ? 0 : ranked[0].first).size());
    std::vector<std::string> out;
    for (size_t i = 0; i < lines; ++i) {
        char line[600];
        // A tied line has blanks in place of its rank, and the next rank is the line's position:
        // counts 5, 5, 3 give the ranks 1, blank, 3.
        bool tied = i > 0 && ranked[i].first == ranked[i - 1].first;
        if (tied)
            std::snprintf(line, sizeof line, "  (%*d)%s", width, ranked[i].first, Person(ranked[i].second).name);
        else
            std::snprintf(line, sizeof line, "%2d(%*d)%s", static_cast<int>(i) + 1, width, ranked[i].first,
                          Person(ranked[i].second).name);
        out.push_back(line);
    }
    return out;
}

// The per-year lines, newest year first, from the production years or the viewing dates. Films
// without a usable year are gathered in one last line, which is left out when there are none.
std::vector<std::string> ExpectedYears(bool production) {
    int next = ThisYear() + 1;
    std::map<int, int, std::greater<int>> years;
    int unknown = 0;
    for (int i = 0; i < kSampleFilmCount; ++i) {
        const char* text = production ? kSampleFilms[i].yearCountry : kSampleFilms[i].viewed;
        // atoi stops at the first character that is not a digit, so a text beginning "2003.5"
        // gives 2003; a missing text, or one that does not begin with a number, gives 0.
        int year = text ? std::atoi(text) : 0;
        // Next year is still accepted. In 2024, next is 2025 and the years 428 to 2025 are
        // counted, while anything outside goes to the unknown films.
        if (year == 0 || year > next || year < next - 1597) {
            ++unknown;
        } else {
            ++years[year];
        }
    }
    // The unknown films share the number column, so their count helps to set its width.
    int largest = unknown;
    for (auto& y : years) largest = std::max(largest, y.second);
    int width = static_cast<int>(std::to_string(largest).size());
    std::vector<std::string> out;
    char line[64];
    for (auto& y : years) {
        std::snprintf(line, sizeof line, "%d年：%*d本", y.first, width, y.second);
        out.push_back(line);
    }
    if (unknown) {
        std::snprintf(line, sizeof line, "不  明：%*d本", width, unknown);
        out.push_back(line);
    }
    return out;
}

// A final newline adds no empty line, but blank lines inside the text are kept: "a\n\nb" gives
// "a", "" and "b".
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1) lines.push_back(text.substr(at, nl - at));
    if (at < text.size()) lines.push_back(text.substr(at));
    return lines;
}

// The lines under one heading, up to the next heading.
std::vector<std::string> Section(const std::vector<std::string>& lines, const std::string& heading) {
    std::vector<std::string> out;
    auto it = std::find(lines.begin(), lines.end(), heading);
    // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded here
    // and the next line returns early.
    EXPECT_NE(it, lines.end()) << "no heading " << heading;
    if (it == lines.end()) return out;
    // Reading the first character of an empty string gives NUL, so a blank line does not end the
    // section and is kept in it.
    for (++it; it != lines.end() && (*it)[0] != '['; ++it) out.push_back(*it);
    return out;
}

class KvtoolStatsTest : public kvtest::KvtoolFixture {
};

TEST_F(KvtoolStatsTest, TheStatisticsOfTheSample) {
    std::string before = Slurp(sample);
    ASSERT_EQ(Run("stats " + sample), 0) << err;
    std::vector<std::string> lines = SplitLines(out);

    // A set, so that a person counts once however many films they are in. Alias names are not
    // merged here, unlike in the ranking.
    std::set<std::string> persons;
    for (int i = 0; i < kSampleFilmCount; ++i) {
        for (int s = 0; s < StaffCount(kSampleFilms[i]); ++s) persons.insert(kSampleFilms[i].staff[s].person);
    }
    std::string size = std::to_string(fs::file_size(sample));
    // Pads a number on the left to the width of the file size: 120 beside 54321 becomes "  120".
    // The number must not have more digits than the file size, or the subtraction would wrap
    // around.
    auto field = [&](size_t n) {
        std::string s = std::to_string(n);
        return std::string(size.size() - s.size(), ' ') + s;
    };
    std::vector<std::string> info = {" 登録映画本数　：" + field(static_cast<size_t>(kSampleFilmCount)),
                                     " 登録人名数　　：" + field(persons.size()), " ファイルサイズ：" + size,
                                     " 削除領域サイズ：" + field(0)};
    EXPECT_EQ(Section(lines, "[ファイル情報]"), info);
    std::vector<std::string> directors = ExpectedRanking("監督");
    // Makes sure the sample really has such a tie; without one, the rule for lines after the 30th
    // would go untested.
    EXPECT_GT(directors.size(), 30u);  // ties go on past the 30th line
    EXPECT_EQ(Section(lines, "[作品数ランキング (TOP30)：監督]"), directors);  // the first type
    EXPECT_EQ(Section(lines, "[年別登録映画本数：鑑賞年]"), ExpectedYears(false));
    EXPECT_EQ(Slurp(sample), before);

    // another type, named in CP932 or in UTF-8; production years; UTF-8 output
    ASSERT_EQ(Run("stats " + sample + " --type 出演 --by production"), 0) << err;
    lines = SplitLines(out);
    EXPECT_EQ(Section(lines, "[作品数ランキング (TOP30)：出演]"), ExpectedRanking("出演"));
    EXPECT_EQ(Section(lines, "[年別登録映画本数：製作年]"), ExpectedYears(true));
    // Kept because the next Run overwrites out.
    std::string cp932 = out;
    ASSERT_EQ(Run("stats " + sample + " --by production --utf8 --type " + u8"出演"), 0) << err;
    EXPECT_NE(out.find(u8"[作品数ランキング (TOP30)：出演]"), std::string::npos) << out;
    EXPECT_EQ(out.size() > cp932.size(), true);  // the same text, longer in UTF-8
    EXPECT_EQ(SplitLines(out).size(), SplitLines(cp932).size());
}

TEST_F(KvtoolStatsTest, TheAliasGroupRanksUnderItsFirstName) {
    ASSERT_EQ(Run("stats " + sample + " --type 出演"), 0) << err;
    std::string first = Person(kSampleAlias[0]).name, other = Person(kSampleAlias[1]).name;
    bool listed = false;
    for (const std::string& l : Section(SplitLines(out), "[作品数ランキング (TOP30)：出演]")) {
        // The name is the last thing on a ranking line, so the line's tail is compared; the length
        // test keeps the subtraction from wrapping on a short line.
        listed |= l.size() >= first.size() && l.compare(l.size() - first.size(), first.size(), first) == 0;
        EXPECT_EQ(l.find(other), std::string::npos) << l;
    }
    EXPECT_TRUE(listed);
}

TEST_F(KvtoolStatsTest, TheCalendarOfAMonth) {
    // the month with the most films watched, and the films without a viewing date (year 0)
    std::map<std::pair<int, int>, std::map<int, std::vector<int>>> months;  // (year, month) -> day -> films
    for (int i = 0; i < kSampleFilmCount; ++i) {
        const char* v = kSampleFilms[i].viewed;
        // A film without a viewing date stays at year 0, month 1, day 1. Missing parts of a date
        // count as 1, so "2003.5" is entered under day 1 of May 2003.
        int y = 0, m = 1, d = 1;
        if (v) {
            int n = std::sscanf(v, "%d.%d.%d", &y, &m, &d);
            if (n < 3) d = 1;
            if (n < 2) m = 1;
        }
        months[{y, m}][d].push_back(i);
    }
    std::pair<int, int> busiest{};
    size_t most = 0;
    for (auto& m : months) {
        size_t n = 0;
        for (auto& d : m.second) n += d.second.size();
        // Undated films cannot win, however many there are. Among equally busy months the earliest
        // is kept, as the map runs in ascending order and only a larger count replaces it.
        if (m.first.first && n > most) {
            most = n;
            busiest = m.first;
        }
    }
    ASSERT_GE(most, 3u);
    // a day lists its films in the reverse of the title index order (each is entered in front)
    auto title_key = [](int film) {
        char key[256];
        kv::NormalizeReading(key, kSampleFilms[film].reading, sizeof key, 0);
        return std::make_pair(kv::SlotOfKey(static_cast<unsigned char>(key[0])),
                              std::string(key) + '\0' + kSampleFilms[film].title + '\0');
    };
    for (std::pair<int, int> month : {busiest, std::make_pair(0, 1)}) {
        SCOPED_TRACE(std::to_string(month.first) + "." + std::to_string(month.second));
        std::string expected;
        for (auto& d : months[month]) {
            std::vector<int> films = d.second;
            // Comparing with > gives the reverse order that the calendar is expected to print.
            std::sort(films.begin(), films.end(), [&](int a, int b) { return title_key(a) > title_key(b); });
            char date[32];
            // Months and days are padded with blanks, not zeros: "2003. 5. 1", and "   0. 1. 1"
            // for the undated films.
            std::snprintf(date, sizeof date, "%4d.%2d.%2d\n", month.first, month.second, d.first);
            expected += date;
            for (int f : films) expected += std::string("  ") + kSampleFilms[f].title + "\n";
        }
        ASSERT_EQ(Run("calendar " + sample + " " + std::to_string(month.first) + " " + std::to_string(month.second)), 0)
            << err;
        EXPECT_EQ(out, expected);
    }
    // A month without films is no error: the status is 0, nothing goes to the output and the
    // notice goes to the error stream.
    ASSERT_EQ(Run("calendar " + sample + " 1901 1"), 0);
    EXPECT_EQ(out, "");
    EXPECT_NE(err.find("no movie"), std::string::npos);
}

// Status 2 is expected for a command line that is incomplete or has an impossible value, and
// status 1 for a well-formed one that cannot be carried out, such as a staff type not found or a
// file that does not exist.
TEST_F(KvtoolStatsTest, BadArguments) {
    EXPECT_EQ(Run("stats"), 2);
    EXPECT_EQ(Run("stats " + sample + " --by year"), 2);
    EXPECT_EQ(Run("stats " + sample + " --type"), 2);
    EXPECT_EQ(Run("stats " + sample + " --type 美術"), 1);
    EXPECT_NE(err.find("no staff type"), std::string::npos) << err;
    EXPECT_EQ(Run("calendar " + sample + " 2016"), 2);
    EXPECT_EQ(Run("calendar " + sample + " 2016 13"), 2);
    EXPECT_EQ(Run("calendar " + sample + " x 1"), 2);
    EXPECT_EQ(Run("calendar " + (dir / "missing.dat").string() + " 2016 1"), 1);
    // rfind with position 0 can match only at the very start, so the message has to begin with
    // this text.
    EXPECT_EQ(err.rfind("kvtool: cannot open", 0), 0u) << err;
}

}  // namespace
