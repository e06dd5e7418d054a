// The shared sort of movie lists.
#include "browse/movie_order.h"

#include <algorithm>

namespace kv {

namespace {

bool StartsWithKana(const char* s) {
    unsigned char c = static_cast<unsigned char>(s[0]);
    // The unsigned cast matters: as a signed char these bytes would be negative and fail the test.
    // In CP932 no two-byte character starts in this range, and an empty reading gives false.
    return c >= 0xB1 && c <= 0xDC;
}

int Sign(int64_t v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// Compared rather than subtracted, as the difference of two unsigned keys can wrap around.
int CompareKeys(uint32_t a, uint32_t b) { return a < b ? -1 : a > b ? 1 : 0; }

// Shared by both RowToSelect overloads; `node` gets the handle out of an entry.
template <class Entry, class NodeOf>
int SelectedRow(const Entry* entries, int count, Handle previous, int oldRow, bool keep, NodeOf node) {
    if (count <= 0) return -1;
    if (!keep) return 0;
    for (int i = 0; i < count && previous != kNull; ++i) {
        if (node(entries[i]) == previous) return i;
    }
    if (oldRow < 0) return 0;
    // Row 7 of a list that now has 5 entries becomes row 4.
    return oldRow < count ? oldRow : count - 1;
}

}  // namespace

int CompareListReadings(const char* a, const char* b) {
    bool ka = StartsWithKana(a), kb = StartsWithKana(b);
    if (ka != kb) return ka ? -1 : 1;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* q = reinterpret_cast<const unsigned char*>(b);
    while (*p && *p == *q) {
        ++p;
        ++q;
    }
    // The loop stops at the first difference or at the end of a; the terminating 0 is below any
    // other byte, which puts a prefix first.
    return Sign(static_cast<int>(*p) - static_cast<int>(*q));
}

int CompareMovies(Handle a, uint32_t keyA, Handle b, uint32_t keyB, MovieOrder order, int direction) {
    const MovieNode* ma = At<MovieNode>(a);
    const MovieNode* mb = At<MovieNode>(b);
    switch (order) {
    case kOrderProductionYear:
        // Only the sign of the result means anything; the size of the difference varies, and
        // direction just flips the sign.
        return (static_cast<int>(ma->productionYear) - static_cast<int>(mb->productionYear)) * direction;
    case kOrderViewingDate:
        return (static_cast<int>(MovieDate(ma)) - static_cast<int>(MovieDate(mb))) * direction;
    case kOrderValue:
        return CompareKeys(keyA, keyB) * direction;
    case kOrderName:
    default:
        return CompareListReadings(MovieReading(ma), MovieReading(mb)) * direction;
    }
}

void SortMovieHandles(Handle* movies, int count, MovieOrder order, bool reverse) {
    if (count < 2) return;
    int d = reverse ? -1 : 1;
    // Bare handles carry no key, so value order would find all movies equal; it falls back to the
    // reading.
    if (order == kOrderValue) order = kOrderName;
    // Reversing turns the comparison, not the finished list, so equal movies keep their incoming
    // order in both directions.
    std::stable_sort(movies, movies + count,
                     [order, d](Handle a, Handle b) { return CompareMovies(a, 0, b, 0, order, d) < 0; });
}

void SortResultItems(ResultItem* items, int count, MovieOrder order, bool reverse, bool persons) {
    if (count < 2) return;
    int d = reverse ? -1 : 1;
    if (persons) {
        // Year and viewing date don't apply to persons, so every order but value sorts them by
        // reading.
        bool byValue = order == kOrderValue;
        std::stable_sort(items, items + count, [byValue, d](const ResultItem& a, const ResultItem& b) {
            if (byValue) return CompareKeys(a.key, b.key) * d < 0;
            return CompareListReadings(PersonReading(At<PersonNode>(a.node)), PersonReading(At<PersonNode>(b.node))) * d < 0;
        });
        return;
    }
    std::stable_sort(items, items + count, [order, d](const ResultItem& a, const ResultItem& b) {
        return CompareMovies(a.node, a.key, b.node, b.key, order, d) < 0;
    });
}

int RowToSelect(const Handle* entries, int count, Handle previous, int oldRow, bool keep) {
    return SelectedRow(entries, count, previous, oldRow, keep, [](Handle h) { return h; });
}

int RowToSelect(const ResultItem* entries, int count, Handle previous, int oldRow, bool keep) {
    return SelectedRow(entries, count, previous, oldRow, keep, [](const ResultItem& i) { return i.node; });
}

}  // namespace kv
