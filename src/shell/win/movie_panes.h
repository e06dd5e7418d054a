// The movie panes on the main window: `DisplayMovie` carried out with the browse core's texts
// and places (browse/movie_display.h) — the four panes' texts, positions, scroll bars and first
// show, the memo text and its read-only state, the toolbar's viewing date, image button and
// history buttons, and the image viewer told — and the staff pane's names, the memo's tab stops.
#pragma once

#include <windows.h>

#include "store/arena.h"

namespace kv {

// `DisplayMovie` for the movie a list selected (`sourcePane`: the pane record that supplied it,
// kTitleListPane for the title index, 6 to 10 for the tool windows). Nothing while the memo is
// being edited; a record that cannot be read is reported and leaves everything as it was.
void DisplaySelectedMovie(Handle movie, int sourcePane);
// `DisplayMovie` with the memo pane's record: the displayed movie laid out again without
// reading (after a size or option change, or a saved memo). The memo text is put back unless
// the memo is being edited.
void RelayoutMovie();
// The displayed movie shown again from its record as the display read it (memo editing left
// without saving: the stored memo comes back into the pane).
void RedisplayMovie();
// Whether the staff pane shows names (its `StaffHitList` is not empty).
bool StaffPaneShowsNames();
// The staff pane's height as the last layout placed it (0 when it is hidden).
int ShownStaffHeight();
// Whether the display is placing the panes now: their size changes are its own, not the user's.
bool PlacingMoviePanes();

// Command 40001: the displayed movie's viewing date drawn in the toolbar's free area (blank
// without a movie). Posted after every paint of the toolbar, and drawn at each display.
void DrawToolbarDate();
// The memo pane's tab stops from the open catalogue's `MemoTabWidth4`.
void SetMemoTabStops();

// The height of one line of a movie pane (0 to 3) in its area's font.
int PaneLineHeight(int pane);

}  // namespace kv
