// The statistics figures: the ranking's ties, the 30/40 rule and alias groups; movies per year
// with unknown, next and out-of-range years; the file information of a catalogue with deleted
// records; and what the dialog's selections do.
#include "browse/statistics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browse/browse_fixture.h"
#include "index/dates.h"

namespace kv {
namespace {

constexpr uint8_t kDirector = 0;
constexpr uint8_t kCast = 5;

class StatisticsTest : public BrowseTest {
public:
    // Persons 0..n-1 in index order; person i appears `counts[i]` times as director (movie k
    // names every person whose count is above k) and once as cast, which must not count.
    std::vector<Handle> RankedPersons(const std::vector<int>& counts) {
        std::vector<Handle> persons;
        for (size_t i = 0; i < counts.size(); ++i) persons.push_back(NumberedPerson(static_cast<int>(i)));
        int most = 0;
        for (int c : counts) most = std::max(most, c);
        for (int k = 0; k < std::max(most, 1); ++k) {
            std::vector<std::pair<uint8_t, Handle>> staff;
            for (size_t i = 0; i < counts.size(); ++i) {
                if (counts[i] > k) staff.push_back({kDirector, persons[i]});
                if (k == 0) staff.push_back({kCast, persons[i]});
            }
            AddMovieOn(NumberedReading(k), "m" + std::to_string(k), 0, staff);
        }
        return persons;
    }
    static std::vector<std::string> Lines(const Ranking& r) {
        std::vector<std::string> lines;
        char line[kStatisticsLineSize];
        for (int i = 0; i < r.lines; ++i) {
            EXPECT_GT(FormatRankingLine(r, i, line, sizeof line), 0);
            lines.push_back(line);
        }
        EXPECT_EQ(FormatRankingLine(r, r.lines, line, sizeof line), 0);  // past the last line
        return lines;
    }
    static std::vector<std::string> Lines(const YearCounts& y) {
        std::vector<std::string> lines;
        char line[kStatisticsLineSize];
        for (int i = 0; i < y.lines; ++i) {
            EXPECT_GT(FormatYearLine(y, i, line, sizeof line), 0);
            lines.push_back(line);
        }
        return lines;
    }
};

std::string Name(int n) {
    char name[8];
    std::snprintf(name, sizeof name, "P%02d", n);
    return name;
}

// "%2d(%*d)%s" with the position blanked, for the expected lines.
std::string Line(int position, int count, int width, int person) {
    char buf[64];
    if (position)
        std::snprintf(buf, sizeof buf, "%2d(%*d)%s", position, width, count, Name(person).c_str());
    else
        std::snprintf(buf, sizeof buf, "  (%*d)%s", width, count, Name(person).c_str());
    return buf;
}

struct RankingCase {
    const char* what;
    std::vector<int> counts;  // director appearances of persons 0.. in index order
    // expected lines: {position (0 = blank), count, person}
    std::vector<std::vector<int>> lines;
    int width;
};

// n persons with counts from `first` down by one, then `tied` persons more with `last`.
std::vector<int> Descending(int n, int first) {
    std::vector<int> c;
    for (int i = 0; i < n; ++i) c.push_back(first - i);
    return c;
}

std::vector<std::vector<int>> DescendingLines(int n, int first) {
    std::vector<std::vector<int>> l;
    for (int i = 0; i < n; ++i) l.push_back({i + 1, first - i, i});
    return l;
}

TEST_F(StatisticsTest, RankingTiesAndTheThirtyFortyRule) {
    std::vector<RankingCase> cases;
    cases.push_back({"5, 5, 3 share the first position", {5, 5, 3}, {{1, 5, 0}, {0, 5, 1}, {3, 3, 2}}, 1});
    cases.push_back({"equal counts in index order, zero counts left out", {3, 0, 7, 3}, {{1, 7, 2}, {2, 3, 0}, {0, 3, 3}}, 1});
    cases.push_back({"counts right-aligned to the largest", {12, 3}, {{1, 12, 0}, {2, 3, 1}}, 2});
    {
        // 32 persons, the 30th to 32nd tied: all 32 listed
        RankingCase c{"ties after the 30th line go on", Descending(29, 33), DescendingLines(29, 33), 2};
        for (int i = 29; i < 32; ++i) c.counts.push_back(4);
        c.lines.push_back({30, 4, 29});
        c.lines.push_back({0, 4, 30});
        c.lines.push_back({0, 4, 31});
        cases.push_back(c);
    }
    {
        // 32 distinct counts: the list stops after 30 lines
        RankingCase c{"thirty lines without ties", Descending(32, 32), DescendingLines(30, 32), 2};
        cases.push_back(c);
    }
    {
        // the 31st ties with the 30th, the 32nd does not
        RankingCase c{"one tie after the 30th", Descending(30, 31), DescendingLines(30, 31), 2};
        c.counts.push_back(2);
        c.counts.push_back(1);
        c.lines.push_back({0, 2, 30});
        cases.push_back(c);
    }
    {
        // 41 persons with one movie each: 40 kept, the last of the index dropped
        RankingCase c{"forty kept", std::vector<int>(41, 1), {{1, 1, 0}}, 1};
        for (int i = 1; i < 40; ++i) c.lines.push_back({0, 1, i});
        cases.push_back(c);
    }
    {
        // a full table: a larger count pushes out the smallest kept (the last of the index)
        RankingCase c{"a full table takes a larger count", std::vector<int>(40, 1), {{1, 2, 40}, {2, 1, 0}}, 1};
        c.counts.push_back(2);
        for (int i = 1; i < 39; ++i) c.lines.push_back({0, 1, i});
        cases.push_back(c);
    }
    for (const RankingCase& c : cases) {
        SCOPED_TRACE(c.what);
        CreateCatalogue();
        std::vector<Handle> persons = RankedPersons(c.counts);
        std::vector<std::string> expected;
        for (const std::vector<int>& l : c.lines) expected.push_back(Line(l[0], l[1], c.width, l[2]));
        for (bool memory : {true, false}) {
            SCOPED_TRACE(memory ? "counted from the movies" : "counted along the appearance links");
            if (!memory) sys.FailAlways(FileOp::Alloc);
            Ranking r;
            BuildRanking(&r, kDirector);
            sys.ClearFaults();
            EXPECT_EQ(Lines(r), expected);
            ASSERT_EQ(r.lines, static_cast<int>(c.lines.size()));
            for (int i = 0; i < r.lines; ++i) EXPECT_EQ(RankingLine(r, i)->person, persons[static_cast<size_t>(c.lines[i][2])]);
            EXPECT_EQ(r.personsWithAppearances, c.counts.size());  // each has a cast appearance
        }
    }
}

TEST_F(StatisticsTest, AMovieWithTheTypeTwiceCountsTwice) {
    Handle a = NumberedPerson(0), b = NumberedPerson(1);
    AddMovieOn("ｱ", "a", 0, {{kDirector, a}, {kDirector, a}, {kDirector, b}});
    AddMovieOn("ｲ", "b", 0, {{kDirector, b}});
    Ranking r;
    BuildRanking(&r, kDirector);
    EXPECT_EQ(Lines(r), (std::vector<std::string>{" 1(2)P00", "  (2)P01"}));
    BuildRanking(&r, kCast);  // nobody holds it
    EXPECT_EQ(r.lines, 0);
    EXPECT_EQ(r.kept, 0);
}

TEST_F(StatisticsTest, AnAliasGroupIsRankedOnceUnderItsRepresentative) {
    // index order: members P00 and P01, then the loner P02, then the representative P03
    Handle m0 = NumberedPerson(0), m1 = NumberedPerson(1), loner = NumberedPerson(2), rep = NumberedPerson(3);
    MakeAliasGroup({rep, m0, m1});
    // the representative's own name has no movie; its group's names have 2 + 4
    std::vector<std::pair<uint8_t, Handle>> staff;
    for (int k = 0; k < 5; ++k) {
        staff.clear();
        if (k < 2) staff.push_back({kDirector, m0});
        if (k < 4) staff.push_back({kDirector, m1});
        staff.push_back({kDirector, loner});
        AddMovieOn(NumberedReading(k), "m", 0, staff);
    }
    for (bool memory : {true, false}) {
        SCOPED_TRACE(memory ? "counted from the movies" : "counted along the appearance links");
        if (!memory) sys.FailAlways(FileOp::Alloc);
        Ranking r;
        BuildRanking(&r, kDirector);
        EXPECT_EQ(Lines(r), (std::vector<std::string>{" 1(6)P03", " 2(5)P02"}));
        EXPECT_EQ(RankingLine(r, 0)->person, rep);
        EXPECT_EQ(r.personsWithAppearances, 3u);  // every name with a movie counts as a person
        // a flag without a group behind it counts the person alone
        At<PersonNode>(loner)->aliasFlags = kAliasMember | kAliasFirst;
        BuildRanking(&r, kDirector);
        EXPECT_EQ(Lines(r), (std::vector<std::string>{" 1(6)P03", " 2(5)P02"}));
        At<PersonNode>(loner)->aliasFlags = 0;
        sys.ClearFaults();
    }
}

TEST_F(StatisticsTest, MoviesPerYear) {
    struct Movie {
        uint32_t date;
        const char* yearCountry;
    };
    // this year 2024: counters run from 2025 (next year) down to 428; 427 and 2026 are unknown
    std::vector<Movie> movies = {
        {PackDate(2024, 3, 1), "2025/米"},  {PackDate(2024, 11, 30), "2024/日本"}, {0, "1960"},
        {PackDate(2001, 1, 1), "S40"},       {PackDate(2026, 1, 1), "ロシア"},       {PackDate(428, 5, 5), "1999"},
        {PackDate(427, 5, 5), "1999/英"},    {PackDate(2020, 0, 0), "1880"},
    };
    for (size_t i = 0; i < movies.size(); ++i)
        AddMovieOn(NumberedReading(static_cast<int>(i)), "m", movies[i].date, {}, movies[i].yearCountry);
    YearCounts y;
    CountMoviesPerYear(&y, false, 2024);
    EXPECT_EQ(Lines(y), (std::vector<std::string>{"2024年：2本", "2020年：1本", "2001年：1本", "428年：1本", "不  明：3本"}));
    CountMoviesPerYear(&y, true, 2024);
    EXPECT_EQ(Lines(y), (std::vector<std::string>{"2025年：1本", "2024年：1本", "1999年：2本", "1965年：1本", "1960年：1本",
                                                  "1880年：1本", "不  明：1本"}));
    // widths follow the largest count, the unknown counter included
    for (int i = 0; i < 9; ++i) AddMovieOn(NumberedReading(20 + i), "u", 0);
    CountMoviesPerYear(&y, false, 2024);
    EXPECT_EQ(Lines(y), (std::vector<std::string>{"2024年： 2本", "2020年： 1本", "2001年： 1本", "428年： 1本", "不  明：12本"}));
    // a clock before the counters' span still counts a movie without a year as unknown
    CountMoviesPerYear(&y, false, 1000);
    EXPECT_EQ(y.counters[kUnknownYearCounter], 15u);
    EXPECT_EQ(y.counters[1001 - 428], 1u);
    EXPECT_EQ(y.counters[1001 - 427], 1u);
}

TEST_F(StatisticsTest, FileInformationOfACatalogueWithDeletedRecords) {
    Handle a = NumberedPerson(0), b = NumberedPerson(1), c = NumberedPerson(2);
    NumberedPerson(3);  // in no movie
    AddMovieOn("ｱ", "a", 0, {{kDirector, a}}, "1999/日本");
    Handle gone = AddMovieOn("ｲ", "b", 0, {{kDirector, b}, {kCast, c}}, "2001/米");
    AddMovieOn("ｳ", "c", 0, {{kDirector, a}, {kCast, b}});
    Delete(gone);  // c appears nowhere now; the record becomes free space in the middle
    uint32_t freeBytes = 0;
    for (const FileRecord& r : Records()) {
        if (RecordKindOf(r.word) == kKindFree) freeBytes += RecordLengthOf(r.word);
    }
    ASSERT_GT(freeBytes, 0u);
    std::string size = std::to_string(FileBytes().size());
    auto field = [&](uint32_t n) {
        std::string s = std::to_string(n);
        return std::string(size.size() - s.size(), ' ') + s;
    };
    std::string expected = " 登録映画本数　：" + field(2) + "\n 登録人名数　　：" + field(2) + "\n ファイルサイズ：" + size +
                           "\n 削除領域サイズ：" + field(freeBytes) + "\n";
    char text[kFileInfoSize];
    FormatFileInfo(text, sizeof text);
    EXPECT_EQ(text, expected);
}

TEST_F(StatisticsTest, TheDialogsSelections) {
    DefineStaffType("監督", kDirector);
    DefineStaffType("出演", kCast);
    Handle a = NumberedPerson(0), b = NumberedPerson(1);
    AddMovieOn("ｱ", "a", PackDate(2023, 4, 1), {{kDirector, a}, {kCast, b}}, "2020/日本");
    AddMovieOn("ｲ", "b", 0, {{kCast, b}, {kCast, a}}, "2021/日本");

    StatisticsView v;
    OpenStatisticsForYear(&v, 7, false, 2024);  // a remembered index past the types: the first
    ASSERT_EQ(v.typeCount, 2);
    EXPECT_STREQ(At<DefinitionNode>(v.types[0])->name, "監督");
    EXPECT_EQ(v.typeIndex, 0);
    EXPECT_EQ(Lines(v.ranking), (std::vector<std::string>{" 1(1)P00"}));
    EXPECT_EQ(Lines(v.years), (std::vector<std::string>{"2023年：1本", "不  明：1本"}));
    char info[kFileInfoSize];
    FormatFileInfo(info, sizeof info);
    EXPECT_STREQ(v.fileInfo, info);

    StatisticsReply r = StatisticsSelection(&v, kStatsStaffTypeId, 1, false, 2024);
    EXPECT_TRUE(r.refillRanking && r.storeSettings);
    EXPECT_FALSE(r.refillYears || r.refillStaffList);
    EXPECT_EQ(v.typeIndex, 1);
    EXPECT_EQ(Lines(v.ranking), (std::vector<std::string>{" 1(2)P01", " 2(1)P00"}));

    r = StatisticsSelection(&v, kStatsRankingId, 1, false, 2024);  // the staff movie list is closed
    EXPECT_FALSE(r.refillStaffList || r.refillRanking || r.refillYears);
    r = StatisticsSelection(&v, kStatsRankingId, 2, true, 2024);  // no such line
    EXPECT_FALSE(r.refillStaffList);
    r = StatisticsSelection(&v, kStatsRankingId, 1, true, 2024);
    ASSERT_TRUE(r.refillStaffList);
    EXPECT_EQ(r.request.person, a);
    EXPECT_EQ(r.request.staffType, kCast);
    EXPECT_TRUE(r.request.includeAliases);

    r = StatisticsSelection(&v, kStatsByProductionId, 0, false, 2024);
    EXPECT_TRUE(r.refillYears && r.storeSettings);
    EXPECT_TRUE(v.years.byProduction);
    EXPECT_EQ(Lines(v.years), (std::vector<std::string>{"2021年：1本", "2020年：1本"}));
    r = StatisticsSelection(&v, kStatsByViewingId, 0, false, 2024);
    EXPECT_FALSE(v.years.byProduction);
    EXPECT_EQ(v.years.lines, 2);

    r = StatisticsSelection(&v, kStatsStaffTypeId, 2, false, 2024);  // no such type: nothing
    EXPECT_FALSE(r.refillRanking || r.storeSettings);
    EXPECT_EQ(v.typeIndex, 1);
    r = StatisticsSelection(&v, kStatsFileInfoId, 0, true, 2024);
    EXPECT_FALSE(r.refillRanking || r.refillYears || r.refillStaffList || r.storeSettings);
}

TEST_F(StatisticsTest, WithoutStaffTypesTheRankingIsEmpty) {
    AddMovieOn("ｱ", "a", 0, {{kDirector, NumberedPerson(0)}});
    StatisticsView v;
    OpenStatisticsForYear(&v, 0, false, 2024);
    EXPECT_EQ(v.typeCount, 0);
    EXPECT_EQ(v.typeIndex, -1);
    EXPECT_EQ(v.ranking.lines, 0);
    EXPECT_EQ(v.years.lines, 1);
    EXPECT_FALSE(StatisticsSelection(&v, kStatsRankingId, 0, true, 2024).refillStaffList);
}

TEST_F(StatisticsTest, LongNamesAreCutByWholeCharacters) {
    std::string name;
    while (name.size() < 700) name += "長";
    // longer than a person record the fixture writes; the ranking needs only the node
    std::string names = std::string("ｱ") + '\0' + name + '\0';
    Handle p = NewNamedNode(names.c_str(), kPersonKind, 0, 0);
    LinkNamed(&Model.personLists[SlotOfNames(names.c_str())], p, kPersonKind);
    AddMovieOn("ｱ", "a", 0, {{kDirector, p}});
    Ranking r;
    BuildRanking(&r, kDirector);
    char line[kStatisticsLineSize];
    int n = FormatRankingLine(r, 0, line, sizeof line);
    EXPECT_EQ(n, static_cast<int>(std::strlen(line)));
    EXPECT_LT(n, kStatisticsLineSize);
    EXPECT_EQ(std::string(line, 5), " 1(1)");
    EXPECT_EQ((n - 5) % 2, 0);  // whole double-byte characters
    EXPECT_EQ(std::string(line + 5), name.substr(0, static_cast<size_t>(n - 5)));
}

}  // namespace
}  // namespace kv
