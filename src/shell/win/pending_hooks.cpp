// Routines whose windows are not built yet. Each does nothing (or answers that nothing is
// shown) until the code that owns it replaces its routine here with the real one.
#include "shell/win/pending_hooks.h"

#include "edit/movie_commands.h"
#include "shell/win/index_window.h"

namespace kv {

// --- StoreNotify ---
void ShowFirstMovie() {}
Handle SelectionAfterDelete(Handle, bool* shown) {
    *shown = false;  // no title list shows a slot yet
    return kNull;
}
void RefreshAfterDelete(bool, bool, Handle) {}
void ShowRestoredMovie(Handle) {}

// --- the movie display and the title index ---
void DisplaySelectedMovie(Handle, int) {}
void RedisplayMovie() {}
bool StaffPaneShowsNames() { return false; }
void OpenStaffMoviesOfSelectedPerson() {}

// --- the stored movie and its memo ---
// The title index selects the movie (and has it displayed); the tool windows that follow it
// (genre tree, calendar, person index, staff movie list, search) are not built yet.
void ShowStoredMovieInIndex(const StoredMovie& plan) { SelectTitleSlotInList(plan.slot, plan.movie); }
void StartNewMovieMemo(bool) {}

}  // namespace kv
