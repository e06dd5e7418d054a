// The browsing tools' windows: the statistics dialog FILEINFO, the viewing-date calendar CALEN
// and the personal information pop-up PERSONAL, with the command handlers that open them. The
// shell calls the handlers through its command table; what these windows need of the main
// window comes back through `ListWindow` (list_pane.h), which the shell fills in, because this
// folder cannot reach the shell's own code.
#pragma once

#include <windows.h>

#include <cstdint>

#include "store/arena.h"

namespace kv {

// The statistics' ranking names "all staff types" so.
constexpr int kAllStaffTypes = -1;

// --- commands ---
void OnStatistics(HWND window, WPARAM wParam, LPARAM lParam);    // 40034
void OnCalendar(HWND window, WPARAM wParam, LPARAM lParam);      // 40082

// --- statistics ---
// Runs FILEINFO modally; the staff movie list's include-aliases choice is kept across it, and
// the list is refilled for the person it shows afterwards.
void RunStatisticsDialog();

// --- the calendar (pane 8) ---
// Opens the calendar unless it is open; false when it could not be opened (no memory for the
// index, or the window could not be made).
bool OpenCalendarWindow();
// The calendar's listed movies select `movie` and display it from there; false when it does
// not list it (or is closed).
bool SelectMovieInCalendar(Handle movie);
// A movie was deleted: the calendar shows what is left (it follows the store's changes by
// itself; this repaints it after the main window has settled).
void RefreshCalendarWindow();
// What the open calendar shows and where its grid is (client coordinates); null and (0, 0)
// while it is closed. For the window's tests and pictures.
struct CalendarState;
const CalendarState* ShownCalendar();
POINT CalendarGridOrigin();

// --- personal information ---
// `fromSelection`: asked by a selection or a click on a person, which shows the window only with
// the Shift key held. Returns whether the request was handled (the window shown).
bool ShowPersonalInfo(Handle person, bool fromSelection);

}  // namespace kv
