// The routines the store calls back whose windows are not built yet (the title index, the
// movie display, the recent files, the display settings). Each is installed now by
// InstallProgramHooks so that no hook of the real program is empty; each does what exists
// today (nothing, or the neutral answer) until the code that owns it replaces it.
#pragma once

#include "store/arena.h"

namespace kv {
struct StoredMovie;
}

namespace kv {

// --- FileHooks ---
void ApplyDisplaySettings();                // colours, fonts and tab stops of the display areas
void AddRecentFile(const char* path);       // the recent-files list of the File menu
void ShowOpenedCatalogue();                 // the last movie's slot, the tool windows reopened

// --- StoreNotify ---
void ShowFirstMovie();                      // the title list shown and focused
Handle SelectionAfterDelete(Handle movie, bool* shown);  // the title list's next selection
void RefreshAfterDelete(bool empty, bool slotShown, Handle select);
void ShowRestoredMovie(Handle movie);       // the restored movie selected and shown

// --- MovieWindow (edit/win/movie_handlers.h) ---
// A registered, changed or restored movie selected in the title index and shown.
void ShowStoredMovieInIndex(const StoredMovie& plan);
// Memo editing of a movie just registered, with the placeholder first.
void StartNewMovieMemo(bool placeholder);

}  // namespace kv
