// The movie dialog ADD_ITEM: the movie's fields, the staff area with its report-style list and
// the name completion popup under the staff reading. Its rules are the movie form's and the
// staff list's (edit/movie_form.h, edit/staff_list.h); this is the window that moves texts
// between its controls and them.
#pragma once

#include <cstdint>

#include "store/arena.h"

namespace kv {

// Opens the dialog to register a movie (kNull) or to change `movie`, whose texts the
// `CurrentRecordArea` holds (the display filled it). Returns the length of the `MovieRecord`
// image the dialog left in the movie record buffer, or 0 when nothing is to be stored
// (cancelled, nothing changed, a staff entry that could not be shown, no memory).
uint32_t RunMovieDialog(Handle movie);

}  // namespace kv
