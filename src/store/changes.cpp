// The table of observers of the store's changes.
#include "store/changes.h"

namespace kv {

namespace {
StoreObserver g_observers[kMaxStoreObservers];
int g_count = 0;
}  // namespace

bool SubscribeStoreChanges(StoreObserver observer) {
    for (int i = 0; i < g_count; ++i) {
        if (g_observers[i] == observer) return true;
    }
    if (g_count == kMaxStoreObservers) return false;
    g_observers[g_count++] = observer;
    return true;
}

void UnsubscribeStoreChanges(StoreObserver observer) {
    for (int i = 0; i < g_count; ++i) {
        if (g_observers[i] != observer) continue;
        for (int j = i + 1; j < g_count; ++j) g_observers[j - 1] = g_observers[j];
        --g_count;
        return;
    }
}

void AnnounceStoreChange(StoreChange change, Handle movie, Handle previous) {
    // an observer that unsubscribes while it is called shifts the table under this walk; the
    // count is read again at every step, so the walk stays inside it
    for (int i = 0; i < g_count; ++i) g_observers[i](change, movie, previous);
}

}  // namespace kv
