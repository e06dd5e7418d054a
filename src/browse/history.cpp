// The display history ring.
#include "browse/history.h"

#include <cstring>

#include "browse/title_index.h"
#include "store/changes.h"
#include "store/model.h"

namespace kv {

// Keeps the recently displayed movies in a 16-entry ring and finds where a step through them
// should be shown. RecordInHistory appends after the newest entry and clears the one beyond it;
// that gap stops walks in both directions. Removals reported by the store repack the ring, so no
// entry keeps a handle to a removed movie.
DisplayHistoryRing DisplayHistory;

namespace {

// The store's changes that concern the history: a movie that leaves the model is forgotten,
// a wiped model empties the ring.
void HearStoreChange(StoreChange change, Handle movie, Handle) {
    if (change == kMovieRemoved) ForgetInHistory(movie);
    if (change == kCatalogueReset) ClearHistory();
}

}  // namespace

// Zeroing the bytes relies on kNull being zero. Both positions become 0, so the next movie
// recorded goes to entry 1.
void ClearHistory() { std::memset(&DisplayHistory, 0, sizeof DisplayHistory); }

bool ListenToStore() { return SubscribeStoreChanges(HearStoreChange); }

void RecordInHistory(Handle movie) {
    // the ring holds movies only from here on, so this is where it starts listening
    ListenToStore();
    DisplayHistoryRing& h = DisplayHistory;
    if (h.entries[h.current] == movie) return;
    // The mask wraps the position: after 15 comes 16 & 15 = 0.
    uint8_t at = (h.newest + 1) & 15;
    h.entries[at] = movie;
    h.newest = h.current = at;
    // Once the ring is full, this drops the oldest movie.
    h.entries[(at + 1) & 15] = kNull;
}

void ForgetInHistory(Handle movie) {
    DisplayHistoryRing& h = DisplayHistory;
    Handle kept[16];
    int n = 0;
    // Starts at the gap after the newest entry and ends on the newest itself, so the survivors are
    // collected oldest first.
    for (int i = 1; i <= 16; ++i) {
        Handle e = h.entries[(h.newest + i) & 15];
        if (e != kNull && e != movie) kept[n++] = e;
    }
    std::memset(h.entries, 0, sizeof h.entries);
    for (int i = 0; i < n; ++i) h.entries[i] = kept[i];
    // Three survivors give position 2; none gives 15, so that the next record lands at 0.
    h.newest = h.current = static_cast<uint8_t>((n + 15) & 15);
}

Handle HistoryNeighbour(int direction) {
    // The mask also wraps backwards: from entry 0, -1 & 15 is 15.
    return DisplayHistory.entries[(DisplayHistory.current + direction) & 15];
}

Handle StepHistory(int direction) {
    uint8_t at = (DisplayHistory.current + direction) & 15;
    if (DisplayHistory.entries[at] == kNull) return kNull;
    DisplayHistory.current = at;
    return DisplayHistory.entries[at];
}

HistoryStep WalkHistory(int direction, const ListedMovies* lists, int listCount) {
    HistoryStep step{};
    step.list = -1;
    step.movie = StepHistory(direction);
    if (step.movie == kNull) return step;
    for (int i = 0; i < listCount; ++i) {
        const uint8_t* items = static_cast<const uint8_t*>(lists[i].items);
        if (!items) continue;
        for (uint32_t e = 0; e < lists[i].count; ++e) {
            Handle h;
            // Copied bytewise, so the caller's stride need not keep the handles aligned.
            std::memcpy(&h, items + e * lists[i].stride, sizeof h);
            if (h == step.movie) {
                step.list = i;
                step.entry = e;
                return step;
            }
        }
    }
    const MovieNode* m = At<MovieNode>(step.movie);
    // Slot and filter result are filled in only when no list shows the movie; otherwise they keep
    // their zero values.
    step.slot = SlotOfNames(m->names);
    step.passesGenreFilter = PassesGenreFilter(m);
    return step;
}

}  // namespace kv
