// DisplayHistory: the last 16 movies displayed, walked back and forward. It follows the store's
// changes (store/changes.h): a movie removed from the model leaves the ring, and a wiped model
// empties it. It subscribes itself when it first records a movie.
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

}  // namespace kv
