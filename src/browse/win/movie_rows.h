// The last step of a list window's fill, shared by the staff movie list and the search window:
// sorted entries shown in a list box. The box is emptied with its redrawing off, one text per
// entry is added in order, the horizontal extent becomes the widest text plus 2 pixels in the
// box's own font, and a row is selected.
#pragma once

#include <windows.h>

#include "store/arena.h"

namespace kv {

// The text of entry `row` of `entries` (a movie's title, a person's name).
using ListRowText = const char* (*)(const void* entries, int row);

// Shows `count` entries and selects `selectRow` (-1: none).
void ShowListRows(HWND list, const void* entries, int count, ListRowText text, int selectRow);
// Movies by their titles.
void ShowMovieRows(HWND list, const Handle* movies, int count, int selectRow);

}  // namespace kv
