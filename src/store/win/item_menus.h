// The one-item popup menu of a tree-view or list-view item (the genre tree, the staff lists):
// opened beside the item, tracked with the right button and destroyed afterwards. Nothing opens
// while the catalogue is read-only (loaded by forced reading).
#pragma once

#include <windows.h>
#include <commctrl.h>

namespace kv {

// The menu's command goes to the control's parent. False when nothing was opened.
bool TrackTreeItemMenu(HWND tree, HTREEITEM item, const char* text, UINT command);
bool TrackListItemMenu(HWND list, int item, const char* text, UINT command);

}  // namespace kv
