// The builders behind the movie display, shared by its files: the pane texts and the
// `StaffHitList`. Internal to browse/; the window uses movie_display.h.
#pragma once

#include "browse/movie_display.h"
#include "browse/text_buffer.h"

namespace kv {

// Everything one layout produces; the display keeps two and swaps them when a layout has
// succeeded, so a failed one leaves the shown one intact.
struct DisplayBuffers {
    TextBuffer title;
    TextBuffer info;
    TextBuffer staff;
    TextBuffer hits;  // StaffHit records
};

// The StaffPane text of the movie and its hit list, for a usable width in pixels. Returns the
// text's line count (0 without staff).
int BuildStaffText(DisplayBuffers* b, MovieNode* movie, const CurrentRecord& record, const char* delimiter,
                   int usableWidth, const PaneFont& font);

// The store removed a movie (the displayed one is then none), or stored a rewritten movie as a
// new node (the displayed one again when it was removed as `previous`).
void DisplayedMovieRemoved(Handle movie);
void DisplayedMovieRewritten(Handle movie, Handle previous);

}  // namespace kv
