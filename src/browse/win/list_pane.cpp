// The procedure the modeless list windows share.
#include "browse/win/list_pane.h"

#include <cstring>

#include "base/messages.h"
#include "resources/resource.h"
#include "store/model.h"
#include "store/status.h"
#include "store/writer.h"

namespace kv {

ListWindowHooks ListWindow;

namespace {

constexpr UINT kFocusListCommand = 1034;  // posted on activation: the list takes the focus

Handle EntryAt(const PaneRecord* pane, int row) {
    if (row < 0 || static_cast<uint32_t>(row) >= pane->count || !pane->items) return kNull;
    const uint8_t* at = static_cast<const uint8_t*>(pane->items) + static_cast<size_t>(row) * pane->stride;
    Handle h;
    std::memcpy(&h, at, sizeof h);
    return h;
}

void OnListNotify(PaneRecord* pane, int code) {
    int row = static_cast<int>(SendMessageA(pane->list, LB_GETCURSEL, 0, 0));
    Handle entry = EntryAt(pane, row);
    if (entry == kNull) return;
    pane->selected = entry;
    if (StatusWord & kStatusMemoChanged) {
        ShowMessage(34);
        return;
    }
    if (code == LBN_SELCHANGE) {
        if (ListWindow.displayMovie) ListWindow.displayMovie(entry, pane->slot);
    } else {
        if (ListWindow.displayMovie) ListWindow.displayMovie(entry, pane->slot);
        if (Shell.main) SendMessageA(Shell.main, WM_COMMAND, IDM_MODIFY_MOVIE, 0);
    }
}

void Close(PaneRecord* pane) {
    HWND window = pane->window;
    int slot = pane->slot;
    if (pane->list && pane->savedProcedure) {
        SetWindowLongPtrA(pane->list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pane->savedProcedure));
    }
    DestroyWindow(window);
    bool hasMovies = Model.movieCount > 0;
    PaneRecord cleared;
    cleared.slot = pane->slot;
    *pane = cleared;
    if (Shell.activePane == pane) Shell.activePane = nullptr;
    if (hasMovies && ListWindow.afterClose) ListWindow.afterClose(slot);
}

}  // namespace

int ListPaneProc(PaneRecord* pane, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOVE:
        if (pane->savedPosition && pane->window) {
            RECT r;
            GetWindowRect(pane->window, &r);
            if (r.left >= 0 && r.top >= 0 && !IsIconic(pane->window)) {
                pane->savedPosition->x = static_cast<int16_t>(r.left);
                pane->savedPosition->y = static_cast<int16_t>(r.top);
            }
        }
        return kReplyNotHandled;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) Shell.activePane = pane;
        return kReplyNotHandled;
    case WM_VKEYTOITEM:
        if (reinterpret_cast<HWND>(lParam) == pane->list) {
            int row = static_cast<int>(HIWORD(wParam));
            switch (LOWORD(wParam)) {
            case VK_DELETE:
                if (pane->selected != kNull && Shell.main) {
                    if (ListWindow.displayMovie) ListWindow.displayMovie(pane->selected, pane->slot);
                    SendMessageA(Shell.main, WM_COMMAND, IDM_DELETE_MOVIE, 0);
                }
                return -2;  // handled
            case VK_UP:
                if (row > 0) StatusWord |= kStatusNoHistory;
                break;
            case VK_DOWN:
                if (static_cast<uint32_t>(row) + 1 < pane->count) StatusWord |= kStatusNoHistory;
                break;
            }
            return -1;  // the list box's own handling
        }
        return kReplyNotHandled;
    case WM_NCLBUTTONDOWN:
        if (wParam == HTMENU && ModalDepth > 0) return kReplyTrue;
        return kReplyNotHandled;
    case WM_COMMAND: {
        int id = LOWORD(wParam);
        if (id == IDOK) {
            if (GetFocus() == pane->list) OnListNotify(pane, LBN_DBLCLK);
            return kReplyHandled;
        }
        if (id == IDCANCEL) {
            Close(pane);
            return kReplyHandled;
        }
        if (id == kFocusListCommand) {
            if (pane->list) SetFocus(pane->list);
            return kReplyHandled;
        }
        if (id == pane->listControl) {
            int code = HIWORD(wParam);
            if (code == LBN_SELCHANGE || code == LBN_DBLCLK) {
                OnListNotify(pane, code);
                return kReplyHandled;
            }
            if (code == LBN_SETFOCUS) Shell.activePane = pane;
        }
        return kReplyNotHandled;
    }
    case WM_CTLCOLORLISTBOX:
        if (reinterpret_cast<HWND>(lParam) == pane->list) return kReplyListColours;
        return kReplyNotHandled;
    }
    return kReplyNotHandled;
}

}  // namespace kv
