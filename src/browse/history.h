// DisplayHistory: the movies displayed last, walked back and forward. The ring has 16 entries
// and the entry after the newest is always empty (it marks where the walk back ends), so it
// holds the last 15 movies displayed. It follows the store's changes (store/changes.h): a
// movie removed from the model leaves the ring, and a wiped model empties it. It subscribes
// itself when it first records a movie.
#pragma once

#include <cstdint>

#include "store/arena.h"

namespace kv {

struct DisplayHistoryRing {
    Handle entries[16];  // movie nodes, kNull = empty
    uint8_t newest;      // index of the newest entry
    uint8_t current;     // index of the entry shown now
};

extern DisplayHistoryRing DisplayHistory;

void ClearHistory();
// Subscribes the history to the store's changes (RecordInHistory does it too); false only when
// the store's table of observers is full.
bool ListenToStore();
// Records a displayed movie: nothing when it is the current entry; otherwise it goes after the
// newest entry (even when the current one was moved back), becomes newest and current, and the
// entry after it is cleared.
void RecordInHistory(Handle movie);
// Removes every entry of the movie; the others are packed from position 0 in order from the
// oldest, and newest and current become the last position written (15 when none is left).
void ForgetInHistory(Handle movie);
// The entry before (-1) or after (+1) the current one, kNull when empty.
Handle HistoryNeighbour(int direction);
// Moves the current entry one step; returns the movie there, or kNull (nothing moves) when
// that entry is empty.
Handle StepHistory(int direction);
// Whether back (-1) or forward (+1) has an entry to go to (the menu and toolbar state).
inline bool CanStepHistory(int direction) { return HistoryNeighbour(direction) != kNull; }

// The entries an open list window shows: movie handles `stride` bytes apart (a ResultItem's
// node comes first, so the search window's items read the same way); null items or a zero
// count for a closed window.
struct ListedMovies {
    const void* items;
    uint32_t count;
    uint32_t stride;
};

// Where one history step shows its movie.
struct HistoryStep {
    Handle movie;        // kNull: the entry that way is empty and nothing happened
    int list;            // the first of the lists given that shows the movie, or -1: none does
    uint32_t entry;      // the movie's entry in that list
    // with no list: the title index shows the movie's slot with the movie selected; when it
    // does not pass the genre filter, an open genre tree clears the filter first
    int slot;
    bool passesGenreFilter;
};
// Steps back (-1) or forward (+1) and says where the movie is to be shown: in the first list
// (in the order given: staff movie list, search window, calendar) that lists it, selected
// there so that the list displays it; else in the title index. The step is already the
// current entry, so showing it records nothing new.
HistoryStep WalkHistory(int direction, const ListedMovies* lists, int listCount);

}  // namespace kv
