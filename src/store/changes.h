// What the store announces when the catalogue's movies change. Everything above the store that
// keeps movie handles between commands (the display history, and the genre tree, search
// results, calendar and staff movie list windows) subscribes here instead of being called by
// the store, so that the store knows nothing of them.
//
// The changes, and when each is announced:
//   kMovieAdded      a new movie stands in the model and in the file (a registration, an undone
//                    deletion). `movie` is its node; `previous` is kNull.
//   kMovieRemoved    a movie is leaving the model: a deletion, or the first half of a rewrite
//                    (the old node goes, a new one follows). `movie` is the node, still linked
//                    and readable during the call and freed right after; `previous` is kNull.
//   kMovieChanged    a rewrite has stored the movie's new form. `movie` is the new node;
//                    `previous` is the old node's handle, already announced as removed and
//                    freed, to be compared only. A rewrite that fails after the removal
//                    announces nothing more: the movie is gone from the model.
//   kCatalogueReset  the model was wiped (before a new or opened catalogue, and after the
//                    optimiser closed the catalogue): every handle is gone. Both are kNull.
// Observers are called in the order they subscribed, on the one user-interface thread, after
// the model has changed (before the node is freed, for a removal). They must not change the
// model themselves.
#pragma once

#include <cstdint>

#include "store/arena.h"

namespace kv {

enum StoreChange : uint8_t {
    kMovieAdded,
    kMovieRemoved,
    kMovieChanged,
    kCatalogueReset,
};

using StoreObserver = void (*)(StoreChange change, Handle movie, Handle previous);

// Room for this many observers (a fixed table: subscribing never allocates).
constexpr int kMaxStoreObservers = 16;

// Adds an observer; subscribing one that is already there changes nothing. False only when
// the table is full.
bool SubscribeStoreChanges(StoreObserver observer);
void UnsubscribeStoreChanges(StoreObserver observer);
// Calls every observer (the store's writers and the model's reset do).
void AnnounceStoreChange(StoreChange change, Handle movie = kNull, Handle previous = kNull);

}  // namespace kv
