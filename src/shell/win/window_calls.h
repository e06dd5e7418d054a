// The calls the main window and its tool windows make across each other (the person index,
// the staff movie list, personal information, the search window, the stored movie shown, a
// new movie's memo), declared in one place so that each caller knows them from here; each is
// defined beside the window that owns it. The main window's own routines that other windows
// call (the display of a movie a list selected, the slot selections) are in movie_panes.h and
// index_window.h, which this header includes for the callers that know them from here.
#pragma once

#include <windows.h>

#include <cstdint>

#include "edit/win/genre_tree_window.h"  // ResetGenreTreeFilter, OfferToGenreTreeDrag
#include "image/win/viewer_window.h"
#include "shell/win/index_window.h"
#include "shell/win/movie_panes.h"
#include "store/arena.h"

namespace kv {
struct StoredMovie;
}

namespace kv {

// --- the person index and the staff movie list ---
// Return in the person index, or a double click on a person there: the selected person's staff
// movie list with all staff types.
void OpenStaffMoviesOfSelectedPerson();
// The person index's selection changed (a click, the list keys, a slot chosen): with Shift held
// the person's personal information is shown, otherwise an open staff movie list follows.
void FollowSelectedPerson(Handle person);
// A press (or double click) on a person's name in the staff pane: the personal information view
// first (Shift held), else a press refreshes an open staff movie list for the person and a
// double click opens it, both with all staff types.
void StaffNamePressed(Handle person, bool doubleClick);
// The staff pane's menu command 40026: the staff information of the person under the mouse.
void EditStaffInfoOfPerson(Handle person);
// The title index's selected movie shown again (a list window no longer supplies the
// display); nothing while the index shows persons.
void ShowMainSelectionAgain();
// A movie was deleted: an open staff movie list and calendar show what is left.
void ToolWindowsAfterDelete();
// A person's personal information shown (with Shift on a name, and the staff movie list's
// command 40038).
void ShowPersonalInfoOf(Handle person);

// --- the modeless list windows ---
// Memo editing ended and the movie came from a modeless list window (pane 6 to 10): the window
// looks for the movie among its entries and selects it; true when it is selected there now.
bool SelectMovieInToolWindow(int pane, Handle movie);
// The search window's current target flags (0 while it is closed), and its search run again.
uint32_t SearchTargetFlags();
void SearchAgain();

// --- EditWindow (edit/win/edit_window_hooks.h) ---
// A registered, changed or restored movie selected in the title index and shown (title_list.cpp):
// a genre filter that would hide it is cleared first, and a shown person index keeps its
// selection among the persons the movie may have added.
void ShowStoredMovieInIndex(const StoredMovie& plan);
// Memo editing of a movie just registered, with the placeholder first (memo_window.cpp).
void StartNewMovieMemo(bool placeholder);

}  // namespace kv
