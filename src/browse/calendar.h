// The viewing-date calendar's core: the ViewingDateIndex it keeps while it is open (built here,
// kept up to date by the store on every register, change and delete), the year and month it
// shows, stepping between months that have movies, the month grid's weekday and marked days,
// and the list of the chosen day's movies. The window draws and forwards clicks; all of its
// decisions are made here.
#pragma once

#include <cstdint>

#include "store/arena.h"

namespace kv {

// Enters every movie in the ViewingDateIndex and marks it built, so that the store keeps it up
// to date. 1 when memory ran out: the index is freed again and stays unbuilt.
int BuildViewingDateIndex();
// Frees the whole index and marks it unbuilt.
void FreeViewingDateIndex();

// Weekday of the 1st of the month, 0 = Sunday (Gregorian calendar, plain arithmetic).
int FirstWeekday(int year, int month);

constexpr int kCalendarDayListSize = 16;  // movies the day list holds
constexpr int kCalendarColumns = 7;
constexpr int kCalendarCells = 49;        // row 0 the weekday headings, rows 1-6 the weeks
constexpr int kCalendarCellSize = 23;     // pixels of one grid cell

struct CalendarState {
    Handle year;                 // the YearNode shown, kNull when the index is empty
    Handle month;                // the MonthNode shown
    uint16_t chosenYear;         // the settings keep these two
    uint16_t chosenMonth;
    uint16_t chosenDay;          // 1-31, 0 for none
    int firstWeekday;            // of the shown month's 1st, 0 = Sunday
    int days;                    // days of the shown month
    uint8_t marks[kCalendarCells];  // the cell's day has at least one movie
    bool canStepNewer;           // "▲"
    bool canStepOlder;           // "▼"
    int dayCount;                // the chosen day's movies, in the month's order
    Handle dayMovies[kCalendarDayListSize];
};

// As the calendar opens (the index built): the year equal to the chosen one, or the newest;
// in it the chosen month, or the newest; no day chosen; the month computed.
void OpenCalendar(CalendarState* c, uint16_t chosenYear, uint16_t chosenMonth);

// The combos' entries, newest first ("%d" each), and the index selected in each (-1 when none).
int CalendarYears(uint16_t* out, int max);
int CalendarMonths(const CalendarState& c, uint16_t* out, int max);
int CalendarYearIndex(const CalendarState& c);
int CalendarMonthIndex(const CalendarState& c);

// A selection in the year combo (the month combo is refilled: the chosen month when that year
// has it, else its newest) or in the month combo. No day is chosen afterwards and the month is
// computed with an empty day list. False when the index names no entry.
bool CalendarSelectYear(CalendarState* c, int index);
bool CalendarSelectMonth(CalendarState* c, int index);
// "▼" (+1, older) or "▲" (-1, newer): the next month with movies, across years; false (nothing
// changes) when there is none that way.
bool CalendarStep(CalendarState* c, int direction);

// After the store changed the index: the chosen year and month are kept where they still
// exist (else the newest), the chosen day is dropped when the year or month changed, and the
// month with its day list is computed again.
void RefreshCalendar(CalendarState* c);

// Computes the shown month: the step buttons, the first weekday, the days and the marks; with
// `dayList` the chosen day's movies too.
void ComputeCalendarMonth(CalendarState* c, bool dayList);

// The grid: 5 week rows when the month fits in them, else 6; its height in pixels.
int CalendarWeekRows(const CalendarState& c);
int CalendarGridHeight(const CalendarState& c);
// The cell (0-48) at a point relative to the grid's top-left corner, or -1 outside the grid.
int CalendarCellAt(const CalendarState& c, int x, int y);
// The day of a cell (1..days), or 0 for a heading or a cell outside the month.
int CalendarDayOfCell(const CalendarState& c, int cell);
// The cell of a day of the shown month.
inline int CalendarCellOfDay(const CalendarState& c, int day) { return kCalendarColumns + c.firstWeekday + day - 1; }
// Whether the day has movies (the pointer turns into a hand over it, and a click chooses it).
bool CalendarDayMarked(const CalendarState& c, int day);

// A click on a cell: a day with movies becomes the chosen day and its list is rebuilt; returns
// the day chosen before (0 for none), or -1 when the click is ignored.
int CalendarClickCell(CalendarState* c, int cell);
// The list entry to select after the day list was rebuilt: the previously selected movie when
// it is listed, else the first entry when a day was clicked, else -1 (none).
int CalendarDaySelection(const CalendarState& c, Handle previous, bool clicked);

}  // namespace kv
