// Walking all 45 slot lists of movies or persons at once. The nodes of a list lie anywhere in
// the arena, so each step along one list waits for memory; stepping the lists in turn keeps
// up to 45 of those reads under way together. The nodes come in no useful order overall,
// but each list's own nodes still come in index order, with their place in it.
#pragma once

#include <cstdint>

#include "store/model.h"

namespace kv {

// visit(node, slot, place in the slot's list from 0) for every node of the lists. The first
// `span` bytes of each node are fetched a round ahead of its visit (movie nodes keep their
// staff entries after the names, a line or two past the head).
template <class Node, int span = 64, class Visit>
void WalkSlotsInStep(const Handle* lists, Visit visit) {
    Handle at[kSlotCount];
    uint32_t place[kSlotCount];
    int active[kSlotCount];
    int n = 0;
    for (int s = 0; s < kSlotCount; ++s) {
        if (lists[s] == kNull) continue;
        at[s] = lists[s];
        place[s] = 0;
        active[n++] = s;
    }
    while (n > 0) {
        for (int i = 0; i < n;) {
            int s = active[i];
            Handle h = at[s];
            visit(h, s, place[s]++);
            Handle next = At<Node>(h)->next;
            if (next != kNull) {
                const uint8_t* p = ArenaPtr(next);
                for (int b = 0; b < span; b += 64) __builtin_prefetch(p + b);
                at[s] = next;
                ++i;
            } else {
                active[i] = active[--n];
            }
        }
    }
}

}  // namespace kv
