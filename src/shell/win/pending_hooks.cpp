// Store hooks whose windows are not built yet. Each does nothing (or answers that nothing is
// shown) until the code that owns it replaces its routine here with the real one.
#include "shell/win/pending_hooks.h"

#include "browse/title_index.h"
#include "edit/movie_commands.h"

namespace kv {

// --- display settings and recent files ---
void ApplyDisplaySettings() {}
void AddRecentFile(const char*) {}

// --- title index and movie display ---
void ShowOpenedCatalogue() {}
void ShowFirstMovie() {}
Handle SelectionAfterDelete(Handle, bool* shown) {
    *shown = false;  // no title list shows a slot yet
    return kNull;
}
void RefreshAfterDelete(bool, bool, Handle) {}
void ShowRestoredMovie(Handle) {}

// --- the stored movie and its memo ---
// The title index's record follows the movie, without a list to fill yet.
void ShowStoredMovieInIndex(const StoredMovie& plan) {
    SelectTitleSlot(plan.slot, plan.movie, IndexListEnv());
}
void StartNewMovieMemo(bool) {}

}  // namespace kv
