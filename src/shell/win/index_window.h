// The index on the main window: the `IndexGrid` drawn, hovered and clicked on the main
// window's behalf, the title index list filled by a slot selection, and the list frame's
// caption. The rules are the browse core's (browse/index_grid.h, browse/title_index.h); here
// they meet the main window's device context, list box and frame.
#pragma once

#include <windows.h>

#include <cstdint>

#include "store/arena.h"

namespace kv {

// Draws the grid: its light grey field, the lines, the divider of the halves and the letters
// of the grid shown, the highlighted cell in cyan.
void PaintIndexGrid(HDC dc);
// WM_MOUSEMOVE (the hand cursor and the highlight over a clickable cell, while a catalogue is
// open), WM_LBUTTONDOWN (a click: the title list gets the focus, a clickable cell selects its
// slot) and WM_RBUTTONDOWN inside the grid (the multi-level index, command 40059).
void IndexGridMouse(UINT message, int x, int y);

// The catalogue is closed: no cell stays highlighted.
void ForgetGridHighlight();
// A list key that moves across slots (kListKeyLeft ... kListKeyDown) at the caret row, in the
// title index: -2 when it was handled, -1 for the list box's own handling.
int MoveListAcrossSlots(int action, int caretRow);

// `SelectTitleSlot` with the title index list as its view: the slot made current, the list
// filled and the row selected, the caption and button 40041 updated, and the selected movie
// displayed (unless the caller set kStatusSkipRefresh).
void SelectTitleSlotInList(int slot, uint32_t hint);
// After an open: the header's last movie slot, with the header's last movie selected.
void ShowLastMovieSlot();
// The list frame's caption (`IndexCaption`), measured in the system's caption font.
void UpdateIndexCaption();

}  // namespace kv
