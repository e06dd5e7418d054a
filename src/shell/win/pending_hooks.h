// The routines the core and the main window call whose windows are not built yet (the title
// index, the movie display, the index grid, the staff pane). Each is called now from where it
// belongs, so that nothing is left to wire later; each does what exists today (nothing, or the
// neutral answer) until the code that owns it replaces it.
#pragma once

#include <windows.h>

#include "store/arena.h"

namespace kv {

// --- StoreNotify ---
void ShowFirstMovie();                      // the title list shown and focused
Handle SelectionAfterDelete(Handle movie, bool* shown);  // the title list's next selection
void RefreshAfterDelete(bool empty, bool slotShown, Handle select);
void ShowRestoredMovie(Handle movie);       // the restored movie selected and shown

// --- the title index and the movie display ---
// After an open: the header's last movie slot in the title index, that movie selected and
// displayed (`SelectTitleSlot`).
void ShowLastMovieSlot();
// The frame caption of the index list (`IndexCaption`).
void UpdateIndexCaption();
// The catalogue is closed: no displayed movie, an empty `StaffHitList`, no staff pane height,
// `IndexLetters` empty, the KanaGrid back, the toolbar's date blank.
void ForgetShownCatalogue();
// The displayed movie shown again from its record (memo editing ended without saving).
void RedisplayMovie();
// Whether the staff pane shows names (the `StaffHitList` is not empty).
bool StaffPaneShowsNames();
// A list key that moves across slots (kListKeyLeft ... kListKeyDown) at the caret row:
// -2 when it was handled, -1 for the list box's own handling.
int MoveListAcrossSlots(int action, int caretRow);
// Return in the person index: the selected person's staff movie list with all staff types.
void OpenStaffMoviesOfSelectedPerson();

// --- the index grid, drawn and clicked on behalf of the main window ---
void PaintIndexGrid(HDC dc);
// WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP and WM_RBUTTONDOWN at a client point.
void IndexGridMouse(UINT message, int x, int y);

}  // namespace kv
