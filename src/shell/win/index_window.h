// The index on the main window: the `IndexGrid` drawn, hovered and clicked on the main
// window's behalf (with the narrowing by typed letters of `typed-index mode`, the deletion of
// the last letter and the switch of the grids), the index list filled by a slot selection of
// the title or the person index, the typed letters in the window's frame, and the list frame's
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
// open), WM_LBUTTONDOWN (a click: the list gets the focus, a clickable cell selects its slot in
// the index shown, or in `typed-index mode` its letter narrows the selection) and
// WM_RBUTTONDOWN inside the grid (the multi-level index, command 40059). A click during memo
// editing first ends an unchanged edit or asks about a changed one.
void IndexGridMouse(UINT message, int x, int y);

// The catalogue is closed: no cell stays highlighted.
void ForgetGridHighlight();
// A list key that moves across slots (kListKeyLeft ... kListKeyDown) at the caret row, in the
// index shown: -2 when it was handled, -1 for the list box's own handling.
int MoveListAcrossSlots(int action, int caretRow);

// `SelectTitleSlot` with the title index list as its view: the slot made current, the list
// filled and the row selected, the caption and button 40041 updated, and the selected movie
// displayed (unless the caller set kStatusSkipRefresh).
void SelectTitleSlotInList(int slot, uint32_t hint);
// `SelectPersonSlot` likewise, for the person index (its list filled only while it is shown);
// an open staff movie list follows the selected person.
void SelectPersonSlotInList(int slot, uint32_t hint);
// After an open: the header's last movie slot, with the header's last movie selected.
void ShowLastMovieSlot();
// The list frame's caption (`IndexCaption`), measured in the system's caption font.
void UpdateIndexCaption();

// Command 40003 (and the same with `clearAfter` when a letter was deleted): `IndexLetters`
// drawn into the main window's frame on the menu bar line, only in `typed-index mode`.
void DrawTypedLetters(bool clearAfter);
// The commands 40041 (delete the last typed letter), 40042 (switch the KanaGrid and the
// AlphabetGrid) and 40003 are handled here too (declared in command_handlers.h).

}  // namespace kv
