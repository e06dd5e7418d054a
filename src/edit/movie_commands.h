// The commands around the movie dialog, without their windows: registering a movie (40015)
// and changing one (40016) once the dialog has left its record image in the store's movie
// record buffer, deleting the displayed movie (40017) and undoing the deletion (40018), and
// the step that shows a stored movie afterwards, as a plan the main window carries out.
#pragma once

#include <cstdint>

#include "store/arena.h"

namespace kv {

// What the main window does to show a movie the store has just stored (registered, changed or
// restored). Nothing when `movie` is kNull (the store failed and has said so).
struct StoredMovie {
    Handle movie;
    int slot;                  // `SelectTitleSlot` (slot, recordOffset): select it in the index
    uint32_t recordOffset;
    // Then, each when the window it names is open: the genre tree's filter is cleared and the
    // tree rebuilt (so the movie is visible), the calendar is refreshed (only when
    // refreshCalendar: its viewing-date index exists), the person index refills its slot
    // keeping its selection (`SelectPersonSlot` hint 1), the staff movie list of its person is
    // refreshed, and the search window runs its search again.
    bool refreshCalendar;
    // After a registration: the memo pane gets the placeholder (fully selected) when the
    // catalogue now holds exactly one movie, then memo editing starts.
    bool memoPlaceholder;
    bool startMemoEdit;
    // After a change: the `fatal I/O flag` is set and the program ends.
    bool endProgram;
};

// Whether the movie commands may run: not in recovery mode, not while the memo is edited, not
// after a write failed (they then do nothing).
bool MovieCommandsAllowed();

// Command 40015 after the dialog ended with a record of `length` bytes (0: nothing to do):
// `CommitMovie` (0, 0), then the movie is shown and its memo editing begins.
StoredMovie StoreRegisteredMovie(uint32_t length);
// Command 40016 after the dialog ended with a record for `movie`: `RewriteMovie`, then the
// movie is shown (the node is a new one).
StoredMovie StoreChangedMovie(Handle movie, uint32_t length);
// Command 40017 for the movie the active pane shows: asks message 33 with its title; the store
// then frees its record, keeps it for an undo and has the windows refreshed. True when the
// movie was deleted.
bool DeleteMovieCommand(Handle movie);
// Command 40018: the movie deleted last comes back as a new movie and is shown.
StoredMovie UndoDeleteCommand();

// Shows a stored movie: the header's last movie becomes it (slot and record offset), and the
// plan for the windows. Nothing for kNull.
StoredMovie ShowStoredMovie(Handle movie);

}  // namespace kv
