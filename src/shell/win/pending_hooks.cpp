// Routines whose windows are not built yet. Each does nothing (or answers that nothing is
// shown) until the code that owns it replaces its routine here with the real one.
#include "shell/win/pending_hooks.h"

#include "base/win/shell_state.h"
#include "browse/title_index.h"
#include "browse/win/browse_windows.h"
#include "shell/win/index_window.h"

namespace kv {

// --- the person index and the staff movie list ---
void OpenStaffMoviesOfSelectedPerson() {}
// With Shift held the personal information is shown; the staff movie list that otherwise
// follows the person is not built yet.
void FollowSelectedPerson(Handle person) { ShowPersonalInfo(person, true); }
void StaffNamePressed(Handle person, bool) { ShowPersonalInfo(person, true); }
void EditStaffInfoOfPerson(Handle) {}
// The calendar follows the store's changes by itself; it is shown again once the main window
// has settled.
void ToolWindowsAfterDelete() { RefreshCalendarWindow(); }

// --- the staff movie list (statistics) ---
void RefillStaffMovies(Handle, int, bool) {}
bool StaffMoviesShown(Handle*, int*) { return false; }

// --- the modeless list windows ---
// Of the tool windows only the calendar lists movies yet.
bool SelectMovieInToolWindow(int pane, Handle movie) { return pane == kCalendarPane && SelectMovieInCalendar(movie); }
uint32_t SearchTargetFlags() { return 0; }
void SearchAgain() {}

// --- the genre tree ---
// Without the tree the filter word is the title index's alone.
void ResetGenreTreeFilter() {
    GenreFilter = 0;
    UpdateIndexCaption();
}
bool OfferToGenreTreeDrag(HWND, UINT, WPARAM, LPARAM, LRESULT*) { return false; }

// --- the image viewer ---
void ImageViewerFollowsDisplay(bool) {}

}  // namespace kv
