// One-item popup menus at tree-view and list-view items.
#include "store/win/item_menus.h"

#include <cstring>

#include "store/status.h"

namespace kv {

namespace {

// The menu opens at (left + height, top + height / 2) of the item's rectangle.
bool TrackAt(HWND control, RECT item, const char* text, UINT command) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return false;
    AppendMenuA(menu, MF_STRING, command, text);
    int height = item.bottom - item.top;
    POINT at = {item.left + height, item.top + height / 2};
    ClientToScreen(control, &at);
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, GetParent(control), nullptr);
    DestroyMenu(menu);
    return true;
}

}  // namespace

bool TrackTreeItemMenu(HWND tree, HTREEITEM item, const char* text, UINT command) {
    if (InRecovery() || !item) return false;
    // the rectangle of the item's text only; the message takes the item in the rectangle's place
    RECT r{};
    std::memcpy(&r, &item, sizeof item);
    if (!SendMessageA(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r))) return false;
    return TrackAt(tree, r, text, command);
}

bool TrackListItemMenu(HWND list, int item, const char* text, UINT command) {
    if (InRecovery() || item < 0) return false;
    RECT r;
    r.left = LVIR_BOUNDS;
    if (!SendMessageA(list, LVM_GETITEMRECT, item, reinterpret_cast<LPARAM>(&r))) return false;
    return TrackAt(list, r, text, command);
}

}  // namespace kv
