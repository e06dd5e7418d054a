// The viewing-date calendar's index, month and day list.
#include "browse/calendar.h"

#include <algorithm>

#include "index/dates.h"
#include "platform/platform.h"
#include "store/model.h"

namespace kv {

namespace {

// One index node to be given back. The size is kept beside the handle because years, months and
// links differ in size and ArenaFree needs it.
struct Piece {
    Handle handle;
    uint32_t size;
};

// Walks every node of the index: years, their months, the months' links.
template <class Visit>
void ForEachIndexNode(Visit visit) {
    for (Handle y = Model.viewingDates; y != kNull;) {
        // Each next handle is read before the node is visited, and children are visited before
        // their parent, because the visitor may free the node it is given.
        Handle nextYear = At<YearNode>(y)->next;
        for (Handle m = At<YearNode>(y)->months; m != kNull;) {
            Handle nextMonth = At<MonthNode>(m)->next;
            for (Handle l = At<MonthNode>(m)->movies; l != kNull;) {
                Handle nextLink = At<MovieLink>(l)->next;
                visit(l, static_cast<uint32_t>(sizeof(MovieLink)));
                l = nextLink;
            }
            visit(m, static_cast<uint32_t>(sizeof(MonthNode)));
            m = nextMonth;
        }
        visit(y, static_cast<uint32_t>(sizeof(YearNode)));
        y = nextYear;
    }
}

int MonthDay(Handle movie) {
    int day = DateDay(MovieDate(At<MovieNode>(movie)));
    return day == 0 ? 1 : day;  // a date without its day is shown on the 1st
}

Handle FindYear(uint16_t year) {
    for (Handle y = Model.viewingDates; y != kNull; y = At<YearNode>(y)->next) {
        if (At<YearNode>(y)->year == year) return y;
    }
    return kNull;
}

Handle FindMonth(Handle year, uint16_t month) {
    for (Handle m = At<YearNode>(year)->months; m != kNull; m = At<MonthNode>(m)->next) {
        if (At<MonthNode>(m)->month == month) return m;
    }
    return kNull;
}

// The node before `node` in a list starting at `head`, kNull when it is the first.
template <class Node>
Handle Before(Handle head, Handle node) {
    // The lists are linked one way only, so the predecessor is found by walking from the head.
    Handle prev = kNull;
    for (Handle h = head; h != kNull && h != node; h = At<Node>(h)->next) prev = h;
    return prev;
}

// The last node of a list, or kNull for an empty one.
template <class Node>
Handle Last(Handle head) {
    Handle last = head;
    while (last != kNull && At<Node>(last)->next != kNull) last = At<Node>(last)->next;
    return last;
}

// Switches to a month that must exist in the index. The chosen day is cleared before the
// computation, so the day list comes out empty until a day is clicked.
void ShowMonth(CalendarState* c, Handle year, Handle month) {
    c->year = year;
    c->month = month;
    c->chosenYear = At<YearNode>(year)->year;
    c->chosenMonth = At<MonthNode>(month)->month;
    c->chosenDay = 0;
    ComputeCalendarMonth(c, true);
}

void RebuildDayList(CalendarState* c) {
    c->dayCount = 0;
    if (c->month == kNull || c->chosenDay == 0) return;
    // Movies keep the order of the month's links, and those beyond kCalendarDayListSize are left
    // out.
    for (Handle l = At<MonthNode>(c->month)->movies; l != kNull && c->dayCount < kCalendarDayListSize;
         l = At<MovieLink>(l)->next) {
        Handle movie = At<MovieLink>(l)->movie;
        if (MonthDay(movie) == c->chosenDay) c->dayMovies[c->dayCount++] = movie;
    }
}

// Places the calendar on the chosen year and month where the index has them, else on the
// newest year and, in it, the newest month; says whether the year or month shown changed.
// Month 0 is no choice yet (fresh settings): the newest month, not the undated movies' year 0.
bool PlaceOnChosen(CalendarState* c) {
    uint16_t year = c->chosenYear, month = c->chosenMonth;
    c->year = month == 0 ? kNull : FindYear(year);
    // The list head is the newest year. The chosen month is still looked for in it: with 2003/5
    // chosen and no 2003 in the index, May of the newest year is taken if it is there, and only
    // otherwise that year's newest month.
    if (c->year == kNull) c->year = Model.viewingDates;
    if (c->year == kNull) {
        c->month = kNull;
        // An empty index reports no change and keeps the chosen year and month; RefreshCalendar
        // therefore tests the null year itself.
        return false;
    }
    c->month = FindMonth(c->year, month);
    if (c->month == kNull) c->month = At<YearNode>(c->year)->months;
    // The choice is overwritten with what is really shown, while the local copies keep the old
    // values for the comparison below.
    c->chosenYear = At<YearNode>(c->year)->year;
    c->chosenMonth = At<MonthNode>(c->month)->month;
    return c->chosenYear != year || c->chosenMonth != month;
}

}  // namespace

int BuildViewingDateIndex() {
    if (Model.viewingDatesBuilt) return 0;
    for (int s = 0; s < kSlotCount; ++s) {
        for (Handle h = Model.movieLists[s]; h != kNull; h = At<MovieNode>(h)->next) {
            if (ViewingDateIndexAdd(h)) {
                // A failed addition leaves a partial index. It is freed as a whole, so a later
                // call starts again from an empty one.
                FreeViewingDateIndex();
                return 1;
            }
        }
    }
    Model.viewingDatesBuilt = true;
    return 0;
}

void FreeViewingDateIndex() {
    uint32_t count = 0;
    // A first walk only counts, to size the array that the second walk fills; the index does not
    // change in between.
    ForEachIndexNode([&](Handle, uint32_t) { ++count; });
    // The arena's free list is kept in address order and searched from its start: given back
    // from the highest address down, every piece goes in near the front and merges with the
    // piece given back before it.
    Piece* pieces = count ? static_cast<Piece*>(Sys().AllocMemory(count * static_cast<uint32_t>(sizeof(Piece)))) : nullptr;
    if (pieces) {
        uint32_t n = 0;
        ForEachIndexNode([&](Handle h, uint32_t size) { pieces[n++] = {h, size}; });
        std::sort(pieces, pieces + n, [](const Piece& a, const Piece& b) { return a.handle > b.handle; });
        for (uint32_t i = 0; i < n; ++i) ArenaFree(pieces[i].handle, pieces[i].size);
        Sys().FreeMemory(pieces);
    } else {
        // Without memory for the array the nodes are freed during the walk itself, which works
        // because the walk has already read the next handle.
        ForEachIndexNode([](Handle h, uint32_t size) { ArenaFree(h, size); });  // slower, same result
    }
    Model.viewingDates = kNull;
    Model.viewingDatesBuilt = false;
}

// Weekday of the 1st, 0 for Sunday, by a Zeller-style sum in the Gregorian calendar. January and
// February count as months 13 and 14 of the year before, hence the 156 (12 times 13). For March
// 2024: 506 + 2024 + 9 + 5 - 20 + 1 = 2525, remainder 5, a Friday.
int FirstWeekday(int year, int month) {
    bool early = month <= 2;
    int y = early ? year - 1 : year;
    int k = (early ? 156 : 0) + 13 * month + 8;
    int w = (y / 4 + y + k / 5 + y / 400 - y / 100 + 1) % 7;
    return w < 0 ? w + 7 : w;
}

void OpenCalendar(CalendarState* c, uint16_t chosenYear, uint16_t chosenMonth) {
    *c = CalendarState{};
    c->chosenYear = chosenYear;
    c->chosenMonth = chosenMonth;
    PlaceOnChosen(c);
    // No day is chosen after the reset, so there is no day list to build.
    ComputeCalendarMonth(c, false);
}

void RefreshCalendar(CalendarState* c) {
    // PlaceOnChosen must run first, as it sets the year tested after it. The chosen day survives
    // only while the same year and month are still shown.
    if (PlaceOnChosen(c) || c->year == kNull) c->chosenDay = 0;
    ComputeCalendarMonth(c, true);
}

int CalendarYears(uint16_t* out, int max) {
    int n = 0;
    for (Handle y = Model.viewingDates; y != kNull && n < max; y = At<YearNode>(y)->next) out[n++] = At<YearNode>(y)->year;
    return n;
}

int CalendarMonths(const CalendarState& c, uint16_t* out, int max) {
    int n = 0;
    if (c.year == kNull) return 0;
    for (Handle m = At<YearNode>(c.year)->months; m != kNull && n < max; m = At<MonthNode>(m)->next) {
        out[n++] = At<MonthNode>(m)->month;
    }
    return n;
}

int CalendarYearIndex(const CalendarState& c) {
    int i = 0;
    for (Handle y = Model.viewingDates; y != kNull; y = At<YearNode>(y)->next, ++i) {
        if (y == c.year) return i;
    }
    return -1;
}

int CalendarMonthIndex(const CalendarState& c) {
    if (c.year == kNull) return -1;
    int i = 0;
    for (Handle m = At<YearNode>(c.year)->months; m != kNull; m = At<MonthNode>(m)->next, ++i) {
        if (m == c.month) return i;
    }
    return -1;
}

bool CalendarSelectYear(CalendarState* c, int index) {
    Handle y = Model.viewingDates;
    for (int i = 0; y != kNull && i < index; ++i) y = At<YearNode>(y)->next;
    // The loop does not run for a negative index and would leave the newest year selected, so the
    // sign is tested here too.
    if (index < 0 || y == kNull) return false;
    Handle m = FindMonth(y, c->chosenMonth);
    // The month stays the same across years where it can: going from May to a year that has a May
    // shows May, otherwise that year's newest month.
    ShowMonth(c, y, m != kNull ? m : At<YearNode>(y)->months);
    return true;
}

bool CalendarSelectMonth(CalendarState* c, int index) {
    if (c->year == kNull || index < 0) return false;
    Handle m = At<YearNode>(c->year)->months;
    for (int i = 0; m != kNull && i < index; ++i) m = At<MonthNode>(m)->next;
    if (m == kNull) return false;
    ShowMonth(c, c->year, m);
    return true;
}

// Years and months are listed newest first, so a positive direction follows the next links to
// older months and any other value goes to newer ones. Months without movies are not in the index
// and are stepped over. False means there is nothing further that way.
bool CalendarStep(CalendarState* c, int direction) {
    if (c->year == kNull) return false;
    if (direction > 0) {
        if (At<MonthNode>(c->month)->next != kNull) {
            ShowMonth(c, c->year, At<MonthNode>(c->month)->next);
        } else if (At<YearNode>(c->year)->next != kNull) {
            Handle y = At<YearNode>(c->year)->next;
            ShowMonth(c, y, At<YearNode>(y)->months);  // the older year's newest month
        } else {
            return false;
        }
        return true;
    }
    Handle m = Before<MonthNode>(At<YearNode>(c->year)->months, c->month);
    if (m != kNull) {
        ShowMonth(c, c->year, m);
        return true;
    }
    Handle y = Before<YearNode>(Model.viewingDates, c->year);
    if (y == kNull) return false;
    ShowMonth(c, y, Last<MonthNode>(At<YearNode>(y)->months));  // the newer year's oldest month
    return true;
}

// Derives the marks, step flags and month shape from the year and month already set. With
// `dayList` false the day list is left empty.
void ComputeCalendarMonth(CalendarState* c, bool dayList) {
    std::fill(c->marks, c->marks + kCalendarCells, uint8_t{0});
    c->dayCount = 0;
    if (c->year == kNull) {
        c->canStepNewer = c->canStepOlder = false;
        c->firstWeekday = c->days = 0;
        return;
    }
    // Only the first month of the first year has nothing newer.
    c->canStepNewer = c->year != Model.viewingDates || c->month != At<YearNode>(c->year)->months;
    c->canStepOlder = At<MonthNode>(c->month)->next != kNull || At<YearNode>(c->year)->next != kNull;
    int year = At<YearNode>(c->year)->year, month = At<MonthNode>(c->month)->month;
    c->firstWeekday = FirstWeekday(year, month);
    c->days = DaysInMonth(year, month);
    for (Handle l = At<MonthNode>(c->month)->movies; l != kNull; l = At<MovieLink>(l)->next) {
        int cell = CalendarCellOfDay(*c, MonthDay(At<MovieLink>(l)->movie));
        // Several movies on one day set the same mark.
        if (cell < kCalendarCells) c->marks[cell] = 1;
    }
    if (dayList) RebuildDayList(c);
}

// 31 days starting at weekday 4 fill 35 cells and fit five rows; starting at weekday 5 they need
// 36 and so a sixth. Shorter months still get five.
int CalendarWeekRows(const CalendarState& c) { return c.days + c.firstWeekday <= 35 ? 5 : 6; }

// The extra row is the one above the days, which holds no day cells.
int CalendarGridHeight(const CalendarState& c) { return kCalendarCellSize * (CalendarWeekRows(c) + 1); }

int CalendarCellAt(const CalendarState& c, int x, int y) {
    // Tested before dividing, because integer division rounds towards zero and would put a point
    // just left of or above the grid into column or row 0.
    if (x < 0 || y < 0) return -1;
    int column = x / kCalendarCellSize, row = y / kCalendarCellSize;
    // Row 0 lies above the weeks, so a row equal to the number of weeks is still inside.
    if (column >= kCalendarColumns || row > CalendarWeekRows(c)) return -1;
    return row * kCalendarColumns + column;
}

int CalendarDayOfCell(const CalendarState& c, int cell) {
    // With first weekday 5, the first cell below the top row gives -4 and so no day, and the cell
    // five further on gives day 1.
    int day = cell - kCalendarColumns - c.firstWeekday + 1;
    return cell >= kCalendarColumns && day >= 1 && day <= c.days ? day : 0;
}

bool CalendarDayMarked(const CalendarState& c, int day) {
    // Day 0, the answer for a cell without a day, is turned away here, which CalendarClickCell
    // relies on.
    if (day < 1 || day > c.days) return false;
    return c.marks[CalendarCellOfDay(c, day)] != 0;
}

// Only a day with movies can be chosen. Returns the day chosen before, where 0 means there was
// none, or -1 when the click changes nothing.
int CalendarClickCell(CalendarState* c, int cell) {
    int day = cell >= 0 && cell < kCalendarCells ? CalendarDayOfCell(*c, cell) : 0;
    if (!CalendarDayMarked(*c, day)) return -1;
    int before = c->chosenDay;
    c->chosenDay = static_cast<uint16_t>(day);
    RebuildDayList(c);
    return before;
}

// The movie selected before stays selected if the new list still has it. Otherwise a click selects
// the first entry, and a mere refresh selects nothing (-1).
int CalendarDaySelection(const CalendarState& c, Handle previous, bool clicked) {
    for (int i = 0; i < c.dayCount; ++i) {
        if (previous != kNull && c.dayMovies[i] == previous) return i;
    }
    return clicked && c.dayCount > 0 ? 0 : -1;
}

}  // namespace kv
