// The search engine: runs a parsed search (browse/search_word.h) over the open catalogue and
// collects the hits, movies or persons, as `ResultItem`s in the order they were found: movies
// slot by slot in title index order, persons in person index order, or the current results'
// order when searching within them. Texts that only the records hold (memos, year/country, image
// file names, staff memos, supplementary and personal information) are read through the store's
// readers, the records in the order they lie in the file so that the reads stream through the
// file layer's read window; the hits still come in candidate order. A read error stops the
// search and keeps what was found.
//
// The search window's results live in the model's item array, which starts at 512 entries:
// a search that finds more enlarges it (doubling, at most 4096) and runs once more; what still
// does not fit is dropped after message 29.
#pragma once

#include <cstddef>
#include <cstdint>

#include "browse/search_word.h"
#include "store/model.h"

namespace kv {

// The results of the search in force.
struct SearchResultList {
    ResultItem* items = nullptr;  // the model's item array (null before the first search)
    int count = 0;
    uint32_t flags = 0;           // `SearchFlags` of the search that made them; 0 when none
    int passes = 0;               // runs of the last search: 2 when the array had to grow
};
extern SearchResultList SearchResults;

// Runs the search into SearchResults. With kSearchWithin (and current results) only the current
// results are candidates and keep their sort keys; without current results everything is
// searched. Returns the number of results, or -1 when no item array could be had (message 85
// has been shown; the results are then empty).
int RunSearch(const SearchQuery& query);
// Forgets the results (the item array is kept for the next search). Every new or opened
// catalogue must start without them: their nodes belong to the model that was wiped.
void ClearSearchResults();
// A movie (or person) whose node left the model: its entry names the node that replaces it (a
// rewritten movie), or leaves the results, the others keeping their order (replacement kNull).
void ReplaceInSearchResults(Handle node, Handle replacement);
// Whether results of these flags are movies (else persons).
inline bool ResultsAreMovies(uint32_t flags) { return (flags & kTargetMovies) != 0; }

// The engine without the item array (kvtool, and RunSearch itself): collects the hits into
// items, storing at most `capacity` but counting every one. With kSearchWithin the first
// `candidates` entries of items are the candidates (overwritten in place by the hits).
struct SearchOutcome {
    int found;       // hits, stored or not
    bool stopped;    // a read error (or no memory) ended the search early
};
SearchOutcome CollectHits(const SearchQuery& query, ResultItem* items, int capacity, int candidates);

// Examines a `TextItemList` as the detail-item searches do, with the query's sub-item: 全体
// (code 0) searches the whole text (with a prefix search every value segment as a prefix); an
// item examines each of its entries: a number or date item matches when the word is empty or its
// value lies in the range, a text item when the word is empty or occurs in the value. True on a
// match; *key receives the sort key (the value of the matching entry, else of the first one).
bool MatchDetailItems(const char* text, size_t length, const SearchQuery& query, uint32_t* key);

// Searches that read records test their candidates in the order of the records in the file (0,
// the default); -1 tests them in their own order (for comparison in the benchmarks and tests).
extern int SearchInFileOrder;

}  // namespace kv
