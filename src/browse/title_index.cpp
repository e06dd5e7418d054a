// The title index and the person index.
#include "browse/title_index.h"

namespace kv {

uint16_t GenreFilter = 0;

bool PassesGenreFilter(const MovieNode* movie, const TitleFilter& filter) {
    uint16_t f = filter.word;
    if (f == 0) return true;
    uint8_t want = static_cast<uint8_t>(f & 0xFF);
    uint8_t have = MovieGenre(movie);
    if (have == want) return true;
    uint8_t d = have ^ want;
    if (want & 0x0F) {
        if (d & 0x0F) return false;
        if (filter.genre2FollowsGenre1 && (d & 0xF0)) return false;
        return true;
    }
    return (f & kFilterAnyGenre2) && (d & 0xF0) == 0;
}

Handle NthVisibleMovie(Handle list, int n, const TitleFilter& filter) {
    for (Handle h = list; h != kNull; h = At<MovieNode>(h)->next) {
        if (PassesGenreFilter(At<MovieNode>(h), filter) && n-- == 0) return h;
    }
    return kNull;
}

int FirstVisibleMovieSlot(const TitleFilter& filter) {
    for (int s = 0; s < kSlotCount; ++s) {
        if (NthVisibleMovie(Model.movieLists[s], 0, filter) != kNull) return s;
    }
    return -1;
}

Handle NthVisiblePerson(Handle list, int n) {
    for (Handle h = list; h != kNull; h = At<PersonNode>(h)->next) {
        if (At<PersonNode>(h)->appearances != kNull && n-- == 0) return h;
    }
    return kNull;
}

int FirstVisiblePersonSlot() {
    for (int s = 0; s < kSlotCount; ++s) {
        if (NthVisiblePerson(Model.personLists[s], 0) != kNull) return s;
    }
    return -1;
}

}  // namespace kv
