// `MovieOrder` and the sort that the staff movie list and the search window share: movies by
// production year, viewing date or reading, entries of the search window also by the value of a
// detail item (their sort key), persons by reading. Descending order is the same comparison
// with its sign turned. Entries that compare equal keep the order they came in.
#pragma once

#include <cstdint>

#include "store/arena.h"
#include "store/model.h"

namespace kv {

enum MovieOrder : uint8_t {
    kOrderProductionYear = 0,
    kOrderViewingDate = 1,
    kOrderName = 2,     // the reading
    kOrderValue = 3,    // the detail-item value (the search window's sort key)
};
constexpr int kMovieOrderCount = 4;

// The order a stored order byte stands for; anything above name order is name order (the staff
// movie list has no value order).
inline MovieOrder StaffListOrder(uint8_t stored) { return stored > kOrderName ? kOrderName : static_cast<MovieOrder>(stored); }

// Readings as the lists order them: one that begins with a half-width katakana letter from ｱ to
// ﾜ (0xB1-0xDC) comes before one that does not; otherwise unsigned bytes, a prefix first.
// -1, 0 or +1.
int CompareListReadings(const char* a, const char* b);

// Two movies in an order (value order compares the keys); direction +1 ascending, -1
// descending. A negative, zero or positive result.
int CompareMovies(Handle a, uint32_t keyA, Handle b, uint32_t keyB, MovieOrder order, int direction);

// The staff movie list (movie handles).
void SortMovieHandles(Handle* movies, int count, MovieOrder order, bool reverse);
// The search window's entries: movies in any order; persons by reading, or by their keys in
// value order.
void SortResultItems(ResultItem* items, int count, MovieOrder order, bool reverse, bool persons);

// The row to select once a sorted list is shown again: -1 for an empty list; 0 when the previous
// selection may not be kept; otherwise the row of the previously selected entry when it is still
// listed, else the old row, clamped to the last one.
int RowToSelect(const Handle* entries, int count, Handle previous, int oldRow, bool keep);
int RowToSelect(const ResultItem* entries, int count, Handle previous, int oldRow, bool keep);

}  // namespace kv
