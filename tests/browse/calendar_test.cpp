// The viewing-date calendar's core: weekdays and month lengths, the grid, the index built and
// freed, stepping over months and years without movies, the day list, and the index kept up
// to date by the store while the calendar is open.
#include "browse/calendar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browse/browse_fixture.h"
#include "index/dates.h"

namespace kv {
namespace {

// Days from 1970-01-01 in the proleptic Gregorian calendar, an independent reckoning.
long DaysFromCivil(long y, unsigned m, unsigned d) {
    y -= m <= 2;
    long era = (y >= 0 ? y : y - 399) / 400;
    unsigned yoe = static_cast<unsigned>(y - era * 400);
    unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long>(doe) - 719468;
}

TEST(CalendarDates, FirstWeekdays) {
    struct Case {
        int year, month, weekday;
    } cases[] = {
        {2004, 1, 4},   // a Thursday: the 1st is cell 11
        {2000, 2, 2}, {1900, 1, 1}, {1900, 3, 4}, {2023, 7, 6}, {2024, 3, 5}, {1999, 12, 3}, {2100, 3, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(FirstWeekday(c.year, c.month), c.weekday) << c.year << "." << c.month;
    for (int year = 1800; year <= 2400; ++year) {
        for (unsigned month = 1; month <= 12; ++month) {
            long days = DaysFromCivil(year, month, 1);  // 1970-01-01 was a Thursday
            int expected = static_cast<int>(((days + 4) % 7 + 7) % 7);
            ASSERT_EQ(FirstWeekday(year, static_cast<int>(month)), expected) << year << "." << month;
        }
    }
}

class CalendarTest : public BrowseTest {
public:
    void TearDown() override {
        if (Model.viewingDatesBuilt) FreeViewingDateIndex();
        BrowseTest::TearDown();
    }
    Handle Movie(uint32_t date) {
        int n = next++;
        return AddMovieOn(NumberedReading(n), "t" + std::to_string(n), date);
    }
    static std::vector<uint16_t> Years() {
        uint16_t y[64];
        int n = CalendarYears(y, 64);
        return std::vector<uint16_t>(y, y + n);
    }
    static std::vector<uint16_t> Months(const CalendarState& c) {
        uint16_t m[16];
        int n = CalendarMonths(c, m, 16);
        return std::vector<uint16_t>(m, m + n);
    }
    static std::vector<int> MarkedDays(const CalendarState& c) {
        std::vector<int> d;
        for (int day = 1; day <= c.days; ++day) {
            if (CalendarDayMarked(c, day)) d.push_back(day);
        }
        return d;
    }
    static std::string Shown(const CalendarState& c) {
        return std::to_string(c.chosenYear) + "." + std::to_string(c.chosenMonth);
    }
    int next = 0;
};

TEST_F(CalendarTest, MonthLengthsAndGridRows) {
    struct Case {
        int year, month, days, rows, height;
    } cases[] = {
        {2000, 2, 29, 5, 138},  {1900, 2, 28, 5, 138}, {2004, 2, 29, 5, 138},
        {2023, 7, 31, 6, 161},  // the 1st a Saturday, 31 days
        {2015, 2, 28, 5, 138},  // the 1st a Sunday: four full weeks still draw five rows
        {2024, 6, 30, 6, 161},  // the 1st a Saturday, 30 days
        {2021, 5, 31, 6, 161},  // the 1st a Saturday
        {2024, 9, 30, 5, 138},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.year) + "." + std::to_string(k.month));
        CreateCatalogue();
        Movie(PackDate(k.year, k.month, 1));
        ASSERT_EQ(BuildViewingDateIndex(), 0);
        CalendarState c;
        OpenCalendar(&c, static_cast<uint16_t>(k.year), static_cast<uint16_t>(k.month));
        EXPECT_EQ(c.days, k.days);
        EXPECT_EQ(CalendarWeekRows(c), k.rows);
        EXPECT_EQ(CalendarGridHeight(c), k.height);
        EXPECT_EQ(CalendarCellOfDay(c, 1), 7 + FirstWeekday(k.year, k.month));
        EXPECT_EQ(CalendarDayOfCell(c, CalendarCellOfDay(c, k.days)), k.days);
        EXPECT_EQ(CalendarDayOfCell(c, CalendarCellOfDay(c, k.days) + 1), 0);
        FreeViewingDateIndex();
    }
}

TEST_F(CalendarTest, GridCellsUnderThePointer) {
    Movie(PackDate(2004, 1, 15));  // 1 January 2004 is a Thursday
    ASSERT_EQ(BuildViewingDateIndex(), 0);
    CalendarState c;
    OpenCalendar(&c, 2004, 1);
    ASSERT_EQ(c.firstWeekday, 4);
    EXPECT_EQ(CalendarCellAt(c, 0, 0), 0);              // the Sunday heading
    EXPECT_EQ(CalendarDayOfCell(c, 6), 0);
    EXPECT_EQ(CalendarCellAt(c, 4 * 23 + 22, 23), 11);   // the 1st
    EXPECT_EQ(CalendarDayOfCell(c, 11), 1);
    EXPECT_EQ(CalendarDayOfCell(c, 10), 0);              // the Wednesday before it
    EXPECT_EQ(CalendarDayOfCell(c, CalendarCellAt(c, 23 * 4 + 1, 23 * 3 + 1)), 15);
    EXPECT_EQ(CalendarCellAt(c, 161, 30), -1);           // right of the grid
    EXPECT_EQ(CalendarCellAt(c, -1, 30), -1);
    EXPECT_EQ(CalendarCellAt(c, 10, 138), -1);           // five week rows: no sixth
    EXPECT_EQ(CalendarCellAt(c, 10, 137), 35);
}

TEST_F(CalendarTest, StepsOverMonthsAndYearsWithoutMovies) {
    Movie(PackDate(2024, 3, 9));
    Movie(PackDate(2024, 1, 2));
    Movie(PackDate(2020, 12, 31));
    Movie(PackDate(2020, 7, 4));
    Movie(PackDate(2015, 5, 5));
    Movie(0);                        // no viewing date: year 0, month 1, day 1
    Movie(PackDate(2020, 0, 0));     // a year alone: January, the 1st
    ASSERT_EQ(BuildViewingDateIndex(), 0);
    EXPECT_EQ(Years(), (std::vector<uint16_t>{2024, 2020, 2015, 0}));

    CalendarState c;
    OpenCalendar(&c, 1990, 6);  // a year without movies: the newest year and month
    EXPECT_EQ(Shown(c), "2024.3");
    // nothing chosen yet (fresh settings): the newest month too, not the undated movies
    OpenCalendar(&c, 0, 0);
    EXPECT_EQ(Shown(c), "2024.3");
    OpenCalendar(&c, 0, 1);  // the undated movies, once chosen, are kept
    EXPECT_EQ(Shown(c), "0.1");
    OpenCalendar(&c, 1990, 6);
    EXPECT_EQ(Months(c), (std::vector<uint16_t>{3, 1}));
    EXPECT_FALSE(c.canStepNewer);
    EXPECT_TRUE(c.canStepOlder);
    EXPECT_FALSE(CalendarStep(&c, -1));

    const char* older[] = {"2024.1", "2020.12", "2020.7", "2020.1", "2015.5", "0.1"};
    for (const char* month : older) {
        ASSERT_TRUE(CalendarStep(&c, +1)) << month;
        EXPECT_EQ(Shown(c), month);
        EXPECT_TRUE(c.canStepNewer);
        EXPECT_EQ(c.chosenDay, 0);
        EXPECT_EQ(c.dayCount, 0);
    }
    EXPECT_FALSE(c.canStepOlder);  // "▼" at the oldest month of the oldest year
    EXPECT_FALSE(CalendarStep(&c, +1));
    EXPECT_EQ(Shown(c), "0.1");
    EXPECT_EQ(MarkedDays(c), std::vector<int>{1});
    EXPECT_EQ(CalendarYearIndex(c), 3);

    const char* newer[] = {"2015.5", "2020.1", "2020.7", "2020.12", "2024.1", "2024.3"};
    for (const char* month : newer) {
        ASSERT_TRUE(CalendarStep(&c, -1)) << month;
        EXPECT_EQ(Shown(c), month);
        EXPECT_TRUE(c.canStepOlder);
    }
    EXPECT_FALSE(c.canStepNewer);

    // the combos: another year keeps the chosen month when it has it, else its newest
    ASSERT_TRUE(CalendarSelectYear(&c, 1));
    EXPECT_EQ(Shown(c), "2020.12");
    ASSERT_TRUE(CalendarSelectMonth(&c, 2));
    EXPECT_EQ(Shown(c), "2020.1");
    EXPECT_EQ(MarkedDays(c), std::vector<int>{1});
    EXPECT_EQ(CalendarMonthIndex(c), 2);
    ASSERT_TRUE(CalendarSelectYear(&c, 0));
    EXPECT_EQ(Shown(c), "2024.1");
    EXPECT_FALSE(CalendarSelectYear(&c, 4));
    EXPECT_FALSE(CalendarSelectMonth(&c, 2));
    EXPECT_EQ(Shown(c), "2024.1");
}

TEST_F(CalendarTest, TheChosenDaysList) {
    // 20 movies on one day: the list holds 16, newest entry in the index first
    std::vector<Handle> same;
    for (int i = 0; i < 20; ++i) same.push_back(Movie(PackDate(2010, 10, 10)));
    Movie(PackDate(2010, 10, 0));  // a month without its day: on the 1st
    Movie(PackDate(2010, 10, 31));
    ASSERT_EQ(BuildViewingDateIndex(), 0);
    CalendarState c;
    OpenCalendar(&c, 2010, 10);
    EXPECT_EQ(MarkedDays(c), (std::vector<int>{1, 10, 31}));
    EXPECT_EQ(c.dayCount, 0);

    EXPECT_EQ(CalendarClickCell(&c, CalendarCellOfDay(c, 11)), -1);  // no movies: ignored
    EXPECT_EQ(CalendarClickCell(&c, 3), -1);                         // a heading
    EXPECT_EQ(c.chosenDay, 0);
    EXPECT_EQ(CalendarClickCell(&c, CalendarCellOfDay(c, 10)), 0);
    EXPECT_EQ(c.chosenDay, 10);
    ASSERT_EQ(c.dayCount, kCalendarDayListSize);
    // the index was built in title order, each entry put in front of the month's list
    for (int i = 0; i < kCalendarDayListSize; ++i) EXPECT_EQ(c.dayMovies[i], same[static_cast<size_t>(19 - i)]);
    EXPECT_EQ(CalendarDaySelection(c, same[10], true), 9);
    EXPECT_EQ(CalendarDaySelection(c, same[1], true), 0);   // not listed: the first
    EXPECT_EQ(CalendarDaySelection(c, same[1], false), -1);

    EXPECT_EQ(CalendarClickCell(&c, CalendarCellOfDay(c, 1)), 10);
    ASSERT_EQ(c.dayCount, 1);
    EXPECT_EQ(DateDay(MovieDate(At<MovieNode>(c.dayMovies[0]))), 0);
}

TEST_F(CalendarTest, TheStoreKeepsTheIndexWhileTheCalendarIsOpen) {
    Handle a = Movie(PackDate(2022, 5, 3));
    Movie(PackDate(2021, 8, 8));
    ASSERT_EQ(BuildViewingDateIndex(), 0);
    CalendarState c;
    OpenCalendar(&c, 2022, 5);
    ASSERT_EQ(CalendarClickCell(&c, CalendarCellOfDay(c, 3)), 0);
    ASSERT_EQ(c.dayCount, 1);

    // a movie registered on a day of the shown month: its day is marked, the chosen day kept
    Handle b = Movie(PackDate(2022, 5, 20));
    Handle same = Movie(PackDate(2022, 5, 3));
    RefreshCalendar(&c);
    EXPECT_EQ(Shown(c), "2022.5");
    EXPECT_EQ(MarkedDays(c), (std::vector<int>{3, 20}));
    EXPECT_EQ(c.chosenDay, 3);
    ASSERT_EQ(c.dayCount, 2);
    EXPECT_EQ(c.dayMovies[0], same);  // the newest entry first

    // a new year appears in the combo
    Movie(PackDate(2030, 1, 1));
    RefreshCalendar(&c);
    EXPECT_EQ(Years(), (std::vector<uint16_t>{2030, 2022, 2021}));
    EXPECT_EQ(Shown(c), "2022.5");
    EXPECT_TRUE(c.canStepNewer);

    // a rewritten movie moves with its new date (the store takes it out and puts it in again)
    ASSERT_GT(BuildMovie(MovieReading(At<MovieNode>(b)), MovieTitle(At<MovieNode>(b)), {}, "", PackDate(2021, 8, 9)), 0u);
    Handle moved = RewriteMovie(b);
    ASSERT_NE(moved, kNull);
    RefreshCalendar(&c);
    EXPECT_EQ(MarkedDays(c), std::vector<int>{3});

    // deleting the shown month's movies: the calendar goes to the newest month, no day chosen
    Delete(a);
    Delete(same);
    RefreshCalendar(&c);
    EXPECT_EQ(Shown(c), "2030.1");
    EXPECT_EQ(c.chosenDay, 0);
    EXPECT_EQ(c.dayCount, 0);
    EXPECT_EQ(Years(), (std::vector<uint16_t>{2030, 2021}));
    ASSERT_TRUE(CalendarStep(&c, +1));
    EXPECT_EQ(Shown(c), "2021.8");
    EXPECT_EQ(MarkedDays(c), (std::vector<int>{8, 9}));
    for (const std::string& t : sys.Texts()) EXPECT_NE(t.substr(0, 3), "200") << t;  // no entry was missing

    // every movie deleted: an empty calendar
    for (int s = 0; s < kSlotCount; ++s) {
        while (Model.movieLists[s] != kNull) Delete(Model.movieLists[s]);
    }
    RefreshCalendar(&c);
    EXPECT_EQ(c.year, kNull);
    EXPECT_EQ(c.days, 0);
    EXPECT_FALSE(c.canStepNewer || c.canStepOlder);
    EXPECT_FALSE(CalendarStep(&c, +1));
    EXPECT_TRUE(Years().empty());
    EXPECT_TRUE(Months(c).empty());
}

TEST_F(CalendarTest, ClosingGivesTheMemoryBackAndReopeningReusesIt) {
    for (int i = 0; i < 300; ++i) Movie(PackDate(1990 + i % 30, 1 + i % 12, 1 + i % 28));
    ASSERT_EQ(BuildViewingDateIndex(), 0);
    EXPECT_TRUE(Model.viewingDatesBuilt);
    EXPECT_EQ(BuildViewingDateIndex(), 0);  // already built: nothing is added twice
    CalendarState c;
    OpenCalendar(&c, 1990, 1);
    EXPECT_EQ(MarkedDays(c), (std::vector<int>{1, 5, 9, 13, 17}));  // i = 0, 60, 120, 180, 240
    uint32_t used = GetArenaStats().usedBytes;
    FreeViewingDateIndex();
    EXPECT_EQ(Model.viewingDates, kNull);
    EXPECT_FALSE(Model.viewingDatesBuilt);
    ArenaStats freed = GetArenaStats();
    EXPECT_LE(freed.freeChunks, 4u);  // given back from the top down, the pieces merged
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(BuildViewingDateIndex(), 0);
        FreeViewingDateIndex();
        EXPECT_EQ(GetArenaStats().usedBytes, used);
    }
}

TEST_F(CalendarTest, RunningOutOfMemoryLeavesNoIndex) {
    for (int i = 0; i < 50; ++i) Movie(PackDate(2000 + i, 1, 1));
    // fill the arena, then refuse every new block
    sys.FailAlways(FileOp::Alloc);
    Handle last = kNull;
    for (uint32_t size = 65536; size >= 2; size /= 2) {
        for (Handle h; (h = ArenaAlloc(size)) != kNull;) {
            if (size >= 64) last = h;  // its first 64 bytes are given back below
        }
    }
    ASSERT_NE(last, kNull);
    ArenaFree(last, 64);  // room for the first two movies' nodes only
    size_t boxes = sys.boxes.size();
    EXPECT_EQ(BuildViewingDateIndex(), 1);
    EXPECT_EQ(Model.viewingDates, kNull);
    EXPECT_FALSE(Model.viewingDatesBuilt);
    EXPECT_GT(sys.boxes.size(), boxes);  // the arena's own "no memory" box; the calendar adds none
    EXPECT_EQ(GetArenaStats().freeBytes, 64u);  // the part built was given back
    sys.ClearFaults();
}

}  // namespace
}  // namespace kv
