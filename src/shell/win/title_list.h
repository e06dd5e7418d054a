// The title index list on the main window (control 6, pane record 4): its frame's procedure
// (the non-client press, the swallowed caption, the width rules of a resize with the layout of
// the whole window, the context menu, the genre tree's drag offer), its notifications to the
// main window (selection change, double click, focus) with the memo-editing guard, the index
// context menu (the Edit popup), and what it does when the store deletes or restores a movie
// (the StoreNotify entries).
#pragma once

#include <windows.h>

#include "store/arena.h"

namespace kv {

// The procedure of the list frame.
LRESULT CALLBACK ListFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Notification of the title list (control 6): LBN_SELCHANGE and LBN_DBLCLK choose the row's
// entry (titles: display it, or open it for modification; persons: follow or open the staff
// movie list); LBN_SETFOCUS and LBN_KILLFOCUS draw the frame's caption active or inactive.
void OnTitleListNotify(HWND window, WPARAM wParam, LPARAM lParam);

// The context menu of the index list at a screen point (x = y = -1: from the keyboard).
void ShowIndexContextMenu(HWND list, int x, int y);

// While memo editing is on, before an index click or key acts: an unchanged edit ends, a
// changed one asks (message 35). True when the user keeps editing (the click does nothing).
bool MemoEditKeptBeforeIndexChange();

// --- StoreNotify ---
// The catalogue holds its first movie: the title list is shown and focused (leaving the person
// index) and the menus are enabled.
void ShowFirstMovie();
// Before a deletion: when the title index shows the movie's slot, the movie to select after it
// (the selected row's, or the next when that is the movie itself; kNull past the end).
Handle SelectionAfterDelete(Handle movie, bool* shown);
// After a deletion: the title index and the person index refilled (the remembered movie
// selected), the display following; without movies the window's empty display.
void RefreshAfterDelete(bool empty, bool slotShown, Handle select);
// After an undone deletion: the restored movie selected in the title index and shown.
void ShowRestoredMovie(Handle movie);

}  // namespace kv
