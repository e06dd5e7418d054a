// The procedure the modeless list windows share.
#include "browse/win/list_pane.h"

#include <commctrl.h>

#include <cstring>

#include "base/messages.h"
#include "resources/resource.h"
#include "store/model.h"
#include "store/status.h"
#include "store/writer.h"

namespace kv {

// Gives several modeless list windows the same behaviour: selecting, opening and deleting entries,
// the context menu, keyboard focus and remembered position. A window's own procedure passes its
// messages to ListPaneProc with its PaneRecord, and the reply code says whether and how they were
// handled. List rows become handles through EntryAt; OnListNotify then records the entry and
// displays it through the ListWindow hooks, while editing and deleting go on to the main window as
// commands. Where a command concerns an entry, the entry is displayed before the command is sent.
ListWindowHooks ListWindow;

namespace {

constexpr UINT kFocusListCommand = 1034;  // posted on activation: the list takes the focus

// Items may be larger records as long as each starts with its handle: with a stride of 12, row 3
// is read at byte 36. A row out of range, including the list box's -1 for no selection, gives
// kNull.
Handle EntryAt(const PaneRecord* pane, int row) {
    if (row < 0 || static_cast<uint32_t>(row) >= pane->count || !pane->items) return kNull;
    const uint8_t* at = static_cast<const uint8_t*>(pane->items) + static_cast<size_t>(row) * pane->stride;
    Handle h;
    // Copied bytewise because the stride need not keep the handle aligned.
    std::memcpy(&h, at, sizeof h);
    return h;
}

void OnListNotify(PaneRecord* pane, int code) {
    int row = static_cast<int>(SendMessageA(pane->list, LB_GETCURSEL, 0, 0));
    Handle entry = EntryAt(pane, row);
    if (entry == kNull) return;
    pane->selected = entry;
    // While a memo has unsaved changes the entry is remembered as selected, but the main window
    // keeps showing the movie the memo belongs to.
    if (StatusWord & kStatusMemoChanged) {
        ShowMessage(34);
        return;
    }
    if (code == LBN_SELCHANGE) {
        if (ListWindow.displayMovie) ListWindow.displayMovie(entry, pane->slot);
    } else {
        if (ListWindow.displayMovie) ListWindow.displayMovie(entry, pane->slot);
        // Sent after the display call, so that the modify command finds the double-clicked movie
        // already shown.
        if (Shell.main) SendMessageA(Shell.main, WM_COMMAND, IDM_MODIFY_MOVIE, 0);
    }
}

void Close(PaneRecord* pane) {
    HWND window = pane->window;
    int slot = pane->slot;
    if (pane->list && pane->savedProcedure) {
        // The list gets its original window procedure back before it is destroyed, so its last
        // messages no longer pass through the replacement.
        SetWindowLongPtrA(pane->list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pane->savedProcedure));
    }
    DestroyWindow(window);
    bool hasMovies = Model.movieCount > 0;
    PaneRecord cleared;
    // Only the slot survives the reset; the window, list, items and selection all return to their
    // defaults, which marks the pane as closed.
    cleared.slot = pane->slot;
    *pane = cleared;
    if (Shell.activePane == pane) Shell.activePane = nullptr;
    // The hook runs last, when the record is already cleared, and is skipped when the catalogue
    // holds no movies.
    if (hasMovies && ListWindow.afterClose) ListWindow.afterClose(slot);
}

// The context menu over the list: a right click on an entry selects and displays it first;
// from the keyboard (the point outside the window) the menu opens at the window's top-left.
void OnContextMenu(PaneRecord* pane, LPARAM lParam) {
    if (InRecovery() || pane->selected == kNull || !ListWindow.editMenu) return;
    // Screen coordinates can be negative on a monitor left of or above the main one, so the signs
    // are kept.
    POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    RECT frame;
    GetWindowRect(pane->window, &frame);
    if (!PtInRect(&frame, at)) {
        at = POINT{frame.left, frame.top};
    } else {
        int row = LBItemFromPt(pane->list, at, FALSE);
        if (row >= 0 && row != static_cast<int>(SendMessageA(pane->list, LB_GETCURSEL, 0, 0))) {
            SendMessageA(pane->list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
            // Sent so that the entry is selected and displayed before the menu opens, since the
            // menu's commands act on pane->selected.
            SendMessageA(pane->window, WM_COMMAND, MAKEWPARAM(pane->listControl, LBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(pane->list));
        }
    }
    ListWindow.editMenu(pane->window, at.x, at.y);
}

// A command of the context menu: the movie commands act on the selected entry, the others
// are the main window's.
bool OnMenuCommand(PaneRecord* pane, int id) {
    switch (id) {
    case IDM_MODIFY_MOVIE:
        OnListNotify(pane, LBN_DBLCLK);
        return true;
    case IDM_DELETE_MOVIE:
        if (pane->selected != kNull && Shell.main) {
            if (ListWindow.displayMovie) ListWindow.displayMovie(pane->selected, pane->slot);
            SendMessageA(Shell.main, WM_COMMAND, IDM_DELETE_MOVIE, 0);
        }
        return true;
    case IDM_REGISTER_MOVIE:
    case IDM_UNDO_DELETE:
    case IDM_EDIT_MEMO:
    case IDM_END_MEMO_EDIT:
    case IDM_SET_ALIASES:
    case IDM_DELETE_ALIAS:
    case IDM_RENAME_GENRE:
    case IDM_EDIT_ITEM_NAMES:
    case IDM_EDIT_STAFF_MEMO:
        // Posted, so the main window acts only after this window has finished with its menu
        // command.
        if (Shell.main) PostMessageA(Shell.main, WM_COMMAND, static_cast<WPARAM>(id), 0);
        return true;
    }
    return false;
}

}  // namespace

// kReplyNotHandled leaves the message to the calling window procedure. Several cases do their work
// and still return it, so that the usual handling follows.
int ListPaneProc(PaneRecord* pane, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOVE:
        if (pane->savedPosition && pane->window) {
            RECT r;
            GetWindowRect(pane->window, &r);
            // A minimised window or one past the left or top edge is not remembered, so the window
            // does not reopen out of reach. Only the position is stored; the saved size is left
            // alone.
            if (r.left >= 0 && r.top >= 0 && !IsIconic(pane->window)) {
                pane->savedPosition->x = static_cast<int16_t>(r.left);
                pane->savedPosition->y = static_cast<int16_t>(r.top);
            }
        }
        return kReplyNotHandled;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) return kReplyNotHandled;
        Shell.activePane = pane;
        // the search window and the calendar, reached by the keyboard, put the focus on their
        // list when it has a selected entry
        if (LOWORD(wParam) == WA_ACTIVE && pane->selected != kNull &&
            (pane->slot == kSearchPane || pane->slot == kCalendarPane))
            PostMessageA(pane->window, WM_COMMAND, kFocusListCommand, 0);
        return kReplyNotHandled;
    case WM_VKEYTOITEM:
        if (reinterpret_cast<HWND>(lParam) == pane->list) {
            // The high word is the caret's row before the key takes effect.
            int row = static_cast<int>(HIWORD(wParam));
            switch (LOWORD(wParam)) {
            case VK_DELETE:
                if (pane->selected != kNull && Shell.main) {
                    if (ListWindow.displayMovie) ListWindow.displayMovie(pane->selected, pane->slot);
                    SendMessageA(Shell.main, WM_COMMAND, IDM_DELETE_MOVIE, 0);
                }
                return -2;  // handled
            case VK_UP:
                // The bit is set only when the key can really move the selection: not for Up on
                // row 0, nor for Down on row 4 of 5, since 4 + 1 is not below 5.
                if (row > 0) StatusWord |= kStatusNoHistory;
                break;
            case VK_DOWN:
                if (static_cast<uint32_t>(row) + 1 < pane->count) StatusWord |= kStatusNoHistory;
                break;
            }
            return -1;  // the list box's own handling
        }
        return kReplyNotHandled;
    case WM_CONTEXTMENU:
        if (reinterpret_cast<HWND>(wParam) != pane->list) return kReplyNotHandled;
        OnContextMenu(pane, lParam);
        return kReplyHandled;
    case WM_NCLBUTTONDOWN:
        // Swallows clicks on the window's menu bar while a modal dialog is open, so no command can
        // be started behind it.
        if (wParam == HTMENU && ModalDepth > 0) return kReplyTrue;
        return kReplyNotHandled;
    case WM_COMMAND: {
        int id = LOWORD(wParam);
        if (id == IDOK) {
            // Enter works like a double click, but only with the focus on the list; elsewhere it
            // is consumed without effect.
            if (GetFocus() == pane->list) OnListNotify(pane, LBN_DBLCLK);
            return kReplyHandled;
        }
        if (id == IDCANCEL) {
            Close(pane);
            return kReplyHandled;
        }
        // A menu command has neither a control handle nor a notification code. The test keeps a
        // control whose number matches a menu command from triggering it.
        if (lParam == 0 && HIWORD(wParam) == 0 && OnMenuCommand(pane, id)) return kReplyHandled;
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
            // Taking the focus makes the pane active, but the notification still goes on to the
            // caller as not handled.
            if (code == LBN_SETFOCUS) Shell.activePane = pane;
        }
        return kReplyNotHandled;
    }
    case WM_CTLCOLORLISTBOX:
        // The caller does the colouring; this only tells it that the list is the pane's own.
        if (reinterpret_cast<HWND>(lParam) == pane->list) return kReplyListColours;
        return kReplyNotHandled;
    }
    return kReplyNotHandled;
}

}  // namespace kv
