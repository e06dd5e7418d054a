// The routines the core and the main window call whose windows are not built yet (the title
// index's list and notifications, the movie display and its panes, the staff pane). Each is called now from where it
// belongs, so that nothing is left to wire later; each does what exists today (nothing, or the
// neutral answer) until the code that owns it replaces it.
#pragma once

#include <windows.h>

#include "store/arena.h"

namespace kv {
struct StoredMovie;
}

namespace kv {

// --- StoreNotify ---
void ShowFirstMovie();                      // the title list shown and focused
Handle SelectionAfterDelete(Handle movie, bool* shown);  // the title list's next selection
void RefreshAfterDelete(bool empty, bool slotShown, Handle select);
void ShowRestoredMovie(Handle movie);       // the restored movie selected and shown

// --- the movie display and the title index ---
// `DisplayMovie`: the movie a list selected shown in the four panes (the pane record that
// supplied it).
void DisplaySelectedMovie(Handle movie, int sourcePane);
// The displayed movie shown again from its record (memo editing ended without saving).
void RedisplayMovie();
// Whether the staff pane shows names (the `StaffHitList` is not empty).
bool StaffPaneShowsNames();
// Return in the person index: the selected person's staff movie list with all staff types.
void OpenStaffMoviesOfSelectedPerson();

// --- MovieWindow (edit/win/movie_handlers.h) ---
// A registered, changed or restored movie selected in the title index and shown.
void ShowStoredMovieInIndex(const StoredMovie& plan);
// Memo editing of a movie just registered, with the placeholder first.
void StartNewMovieMemo(bool placeholder);

}  // namespace kv
