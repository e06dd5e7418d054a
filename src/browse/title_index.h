// The title index and the person index: which entries of a slot list an index shows (the
// `GenreFilter` for titles, persons with at least one movie), the accessors of each index, and
// the walks that choose a slot, fill the list and find a row.
#pragma once

#include <cstdint>

#include "store/model.h"

namespace kv {

// The title index's genre filter (0 = none), composed by the genre tree:
//   bits 0-3  genre 2 number (0 = none)      bits 4-7  genre 1 number (0 = none)
//   0x2000    genre 1 with any genre 2       0x4000    genre 1 with no genre 2
//   0x8000    a genre node is selected
extern uint16_t GenreFilter;
enum : uint16_t {
    kFilterAnyGenre2 = 0x2000,
    kFilterNoGenre2 = 0x4000,
    kFilterGenreNode = 0x8000,
};

// The filter as the visible-title test reads it: the filter word and the setting that makes a
// genre 2 count only under its own genre 1 (the options' "ジャンル１に従属").
struct TitleFilter {
    uint16_t word = 0;
    bool genre2FollowsGenre1 = false;
};
// The filter in force: GenreFilter with the caller's setting.
inline TitleFilter CurrentTitleFilter(bool genre2FollowsGenre1) { return {GenreFilter, genre2FollowsGenre1}; }

// Whether the title index shows the movie under the filter.
bool PassesGenreFilter(const MovieNode* movie, const TitleFilter& filter);
// The n-th movie (from 0) of a slot list that passes the filter, or kNull.
Handle NthVisibleMovie(Handle list, int n, const TitleFilter& filter);
// The first slot with a visible movie, or -1.
int FirstVisibleMovieSlot(const TitleFilter& filter);
// The n-th person (from 0) of a slot list that has appearances, or kNull.
Handle NthVisiblePerson(Handle list, int n);
int FirstVisiblePersonSlot();

}  // namespace kv
