// The shared sort of movie lists: readings with kana first, production years, viewing dates
// (no date first), detail-item values, persons, descending order, and ties in their order.
#include "browse/movie_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/platform_fixture.h"

namespace kv {
namespace {

struct ReadingCase {
    const char* a;
    const char* b;
    // Exactly -1, 0 or 1: the check is on the value and not on its sign, so a comparison that
    // returned a byte difference would fail here.
    int result;
};

TEST(CompareListReadingsTest, KanaFirstThenBytesWithAPrefixFirst) {
    const ReadingCase cases[] = {
        {"ｱ", "ｲ", -1}, {"ｲ", "ｱ", 1},   {"ｱ", "ｱ", 0},     {"ﾜ", "ｱ", 1},
        {"A", "ｱ", 1},  {"ｱ", "A", -1},  {"9", "ｱ", 1},     {"\xDE", "ｱ", 1},  // ｦ re-coded
        {"\xDF", "A", 1}, {"A", "B", -1}, {"-1", "A", -1}, {"AB", "A", 1},
        {"ｱｲ", "ｱ", 1}, {"", "A", -1},   {"", "", 0},
    };
    for (const ReadingCase& c : cases) EXPECT_EQ(CompareListReadings(c.a, c.b), c.result) << c.a << " / " << c.b;
}

class MovieOrderTest : public PlatformTest {
public:
    void SetUp() override {
        PlatformTest::SetUp();
        ResetModel();
    }
    void TearDown() override {
        ResetModel();
        PlatformTest::TearDown();
    }
    // The date is packed as year << 9 | month << 5 | day, so plain integer order is date order:
    // May 2004 without a day is 2004 * 512 + 5 * 32 = 1026208. 0 stands for no date and so sorts
    // before the real ones.
    Handle Movie(const char* reading, const char* title, int year, uint32_t date) {
        // One buffer carries both strings, each closed by its NUL, with the reading first. The
        // '\0' is added as a char because a literal "\0" would append nothing.
        std::string names = std::string(reading) + '\0' + title + '\0';
        Handle h = NewNamedNode(names.c_str(), kMovieKind, 0, 0);
        At<MovieNode>(h)->productionYear = static_cast<uint16_t>(year);
        At<MovieNode>(h)->summary = date;
        return h;
    }
    Handle Person(const char* reading, const char* name) {
        std::string names = std::string(reading) + '\0' + name + '\0';
        return NewNamedNode(names.c_str(), kPersonKind, 0, 0);
    }
    static std::vector<std::string> TitlesOf(const std::vector<ResultItem>& items, bool persons) {
        std::vector<std::string> t;
        for (const ResultItem& i : items)
            t.push_back(persons ? PersonName(At<PersonNode>(i.node)) : MovieTitle(At<MovieNode>(i.node)));
        return t;
    }
};

// Descending is not the ascending list read backwards. a and d share 1950, and b and e share both
// the date 0 and the reading; each pair stands in its found order whichever way the rest is
// turned. a and e do the same with the value 88.
TEST_F(MovieOrderTest, EachOrderAscendingAndDescendingWithTiesInTheirOrder) {
    // found order: a, b, c, d, e
    std::vector<ResultItem> found = {
        {Movie("ﾗｼﾖｳﾓﾝ", "a", 1950, (2004u << 9) | (5u << 5)), 88},
        {Movie("ｲｷﾙ", "b", 1952, 0), 143},
        {Movie("STAR", "c", 1977, (2005u << 9) | (12u << 5) | 1), 121},
        {Movie("ｱｶﾋｹﾞ", "d", 1950, (1999u << 9) | (12u << 5) | 31), 185},
        {Movie("ｲｷﾙ", "e", 1965, 0), 88},
    };
    struct Case {
        MovieOrder order;
        bool reverse;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {kOrderProductionYear, false, {"a", "d", "b", "e", "c"}},
        {kOrderProductionYear, true, {"c", "e", "b", "a", "d"}},
        {kOrderViewingDate, false, {"b", "e", "d", "a", "c"}},  // no date first
        {kOrderViewingDate, true, {"c", "a", "d", "b", "e"}},
        {kOrderName, false, {"d", "b", "e", "a", "c"}},         // kana before letters
        {kOrderName, true, {"c", "a", "b", "e", "d"}},
        {kOrderValue, false, {"a", "e", "c", "b", "d"}},
        {kOrderValue, true, {"d", "b", "c", "a", "e"}},
    };
    for (const Case& c : cases) {
        // The sort works in place, so each case starts from a fresh copy; sorting the last case's
        // result would judge ties against the wrong order.
        std::vector<ResultItem> items = found;
        SortResultItems(items.data(), static_cast<int>(items.size()), c.order, c.reverse, false);
        EXPECT_EQ(TitlesOf(items, false), c.titles) << int(c.order) << " " << c.reverse;
    }
    // the staff movie list: handles alone, value order taken as name order
    std::vector<Handle> handles;
    for (const ResultItem& i : found) handles.push_back(i.node);
    SortMovieHandles(handles.data(), static_cast<int>(handles.size()), kOrderValue, false);
    std::vector<std::string> titles;
    for (Handle h : handles) titles.push_back(MovieTitle(At<MovieNode>(h)));
    EXPECT_EQ(titles, (std::vector<std::string>{"d", "b", "e", "a", "c"}));
    EXPECT_EQ(StaffListOrder(7), kOrderName);
    EXPECT_EQ(StaffListOrder(1), kOrderViewingDate);
}

TEST_F(MovieOrderTest, PersonsSortByReadingOrByTheirKeys) {
    std::vector<ResultItem> found = {
        {Person("SMITH John", "p"), 1920}, {Person("ﾐﾌﾈ", "q"), 1910}, {Person("ｸﾛｻﾜ", "r"), 1930}};
    // A person is given neither a production year nor a viewing date, so these orders come out as
    // reading order: ｸ, ﾐ, then the Latin letters.
    for (MovieOrder o : {kOrderProductionYear, kOrderViewingDate, kOrderName}) {
        std::vector<ResultItem> items = found;
        SortResultItems(items.data(), 3, o, false, true);
        EXPECT_EQ(TitlesOf(items, true), (std::vector<std::string>{"r", "q", "p"}));
    }
    std::vector<ResultItem> items = found;
    // The keys 1930, 1920, 1910 give r, p, q, which differs from the reading order r, q, p, so a
    // sort that ignored the keys would show.
    SortResultItems(items.data(), 3, kOrderValue, true, true);
    EXPECT_EQ(TitlesOf(items, true), (std::vector<std::string>{"r", "p", "q"}));
}

TEST(RowToSelectTest, ThePreviousEntryElseTheOldRowClampedElseTheFirst) {
    const Handle list[] = {10, 20, 30};
    const ResultItem items[] = {{10, 0}, {20, 0}, {30, 0}};
    struct Case {
        // Rules over the length of the arrays: with 2 the handle 30 is outside the list, and the
        // old row 5 comes down to 1, the last row. With 0 there is no row to give and the answer
        // is -1.
        int count;
        Handle previous;
        int oldRow;
        bool keep;
        int row;
    } cases[] = {
        {3, 30, 0, true, 2},   // the entry moved with the sort
        {3, 30, 0, false, 0},  // another person's list
        {3, 99, 1, true, 1},   // gone: the old row
        {2, 99, 5, true, 1},   // clamped to the last
        {3, kNull, 2, true, 2},
        {0, 10, 0, true, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RowToSelect(list, c.count, c.previous, c.oldRow, c.keep), c.row);
        EXPECT_EQ(RowToSelect(items, c.count, c.previous, c.oldRow, c.keep), c.row);
    }
}

}  // namespace
}  // namespace kv
