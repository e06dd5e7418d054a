// The saved places of the modeless windows.
#include "base/win/saved_windows.h"

#include "base/win/shell_state.h"

namespace kv {

namespace {

// Gives the window's outer rectangle in screen coordinates, with the edges turned into the 16-bit
// x, y, width and height of the settings record.
SavedRect RectOf(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return SavedRect{static_cast<int16_t>(r.left), static_cast<int16_t>(r.top),
                     static_cast<int16_t>(r.right - r.left), static_cast<int16_t>(r.bottom - r.top)};
}

}  // namespace

// The saved rectangle supplies only the corner. SWP_NOSIZE makes the zero width and height
// ignored, so the window keeps its current size.
void PlaceAtSavedRect(HWND window, const SavedRect& saved, const POINT* fallback) {
    if (saved.width != 0 && ValidSavedRect(saved, Layout)) {
        SetWindowPos(window, nullptr, saved.x, saved.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    if (!fallback) return;
    SavedRect now = RectOf(window);
    // The fallback is a bottom-left corner while SetWindowPos takes the top-left one, so the
    // height is subtracted: fallback y 700 and height 300 put the top at 400.
    SetWindowPos(window, nullptr, fallback->x, fallback->y - now.height, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void KeepSavedPlace(HWND window, SavedRect* saved) {
    // A minimised window's rectangle is not its normal place, so the stored one is left alone.
    if (IsIconic(window)) return;
    SavedRect now = RectOf(window);
    if (now.x >= 0 && now.y >= 0) *saved = now;
}

bool FirstToolWindowPlace(HWND window, bool right, POINT* corner) {
    if (!Shell.main) return false;
    RECT client;
    GetClientRect(Shell.main, &client);
    SavedRect own = RectOf(window);
    int x = right ? client.right - own.width : ProfileEnv.indexPaneWidth;
    // The index pane's width is the lower limit: a client area 500 wide and a window 300 wide give
    // x 200, which an index pane of 250 raises to 250.
    if (x < ProfileEnv.indexPaneWidth) x = ProfileEnv.indexPaneWidth;
    *corner = POINT{x, client.bottom};
    // PlaceAtSavedRect works in screen coordinates, so the client point is converted before it is
    // handed back.
    ClientToScreen(Shell.main, corner);
    return true;
}

void AdoptSavedSize(HWND window, SavedRect* saved) { AdoptSavedSize(window, saved, nullptr); }

void AdoptSavedSize(HWND window, SavedRect* saved, const POINT* fallback) {
    SavedRect created = RectOf(window);
    // Both saved dimensions must reach the created ones; a rectangle too small in just one of them
    // is refused as a whole.
    if (saved->width >= created.width && saved->height >= created.height && saved->width != 0 &&
        ValidSavedRect(*saved, Layout)) {
        SetWindowPos(window, nullptr, saved->x, saved->y, saved->width, saved->height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        RECT client;
        GetClientRect(window, &client);
        // Posted, not sent, so the layout runs from the message loop after the current code has
        // returned.
        PostMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
        return;
    }
    // Only an empty or invalid rectangle leads to the fallback. A valid one that is merely too
    // small leaves the window where it was created.
    if (fallback && !(saved->width != 0 && ValidSavedRect(*saved, Layout))) {
        SetWindowPos(window, nullptr, fallback->x, fallback->y - created.height, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Read again after the move, so that the rectangle stored below has the new corner.
        created = RectOf(window);
    }
    *saved = created;
}

void KeepSavedSize(HWND window, SavedRect* saved, int minWidth, int minHeight) {
    SavedRect now = RectOf(window);
    // Decided before the two raises below, which would hide the shortfall. With a minimum of 300
    // by 200, a window of 250 by 400 is stored as 300 by 400 and then resized to that.
    bool grow = now.width < minWidth || now.height < minHeight;
    if (now.width < minWidth) now.width = static_cast<int16_t>(minWidth);
    if (now.height < minHeight) now.height = static_cast<int16_t>(minHeight);
    *saved = now;
    if (grow) SetWindowPos(window, nullptr, 0, 0, now.width, now.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A null menu is allowed: then only the flag in ProfileEnv changes.
void SetIncludeAliases(HMENU menu, bool include) {
    if (menu) {
        CheckMenuRadioItem(menu, kIncludeAliasesItem, kExcludeAliasesItem,
                           include ? kIncludeAliasesItem : kExcludeAliasesItem, MF_BYCOMMAND);
    }
    if (include) {
        ProfileEnv.flags |= kProfileIncludeAliases;
    } else {
        ProfileEnv.flags &= static_cast<uint16_t>(~kProfileIncludeAliases);
    }
}

void BringToolWindowToFront(HWND window, bool activate) {
    if (!window || !IsWindow(window)) return;
    // SW_SHOWNOACTIVATE and SW_SHOWNA are the counterparts that leave the active window as it is.
    if (IsIconic(window)) ShowWindow(window, activate ? SW_RESTORE : SW_SHOWNOACTIVATE);
    else if (!IsWindowVisible(window)) ShowWindow(window, activate ? SW_SHOW : SW_SHOWNA);
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | (activate ? 0 : SWP_NOACTIVATE));
    if (activate) SetActiveWindow(window);
}

}  // namespace kv
