// The procedure the modeless list windows share.
#include "browse/win/list_pane.h"

#include <commctrl.h>

#include <cstring>

#include "base/messages.h"
#include "base/win/saved_windows.h"
#include "browse/search_engine.h"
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

// The search window while it lists persons: its selections are its own, and its rows are no
// movies to delete or drag.
bool ListsPersons(const PaneRecord* pane) {
    return pane->slot == kSearchPane && !ResultsAreMovies(SearchResults.flags);
}

// A drag onto the genre tree holds the mouse on the list until it ends.
bool Dragging(const PaneRecord* pane) { return pane->list && GetCapture() == pane->list; }

// The list box's procedure while it is subclassed: its mouse goes to the genre tree's drag first.
LRESULT CALLBACK DragListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    PaneRecord* pane = PaneOfWindow(list);
    WNDPROC own = pane && pane->list == list ? pane->savedProcedure : nullptr;
    if (!own) return DefWindowProcA(list, message, wParam, lParam);
    LRESULT result = 0;
    if (!ListsPersons(pane) && ListWindow.offerDrag && ListWindow.offerDrag(list, message, wParam, lParam, &result))
        return result;
    return CallWindowProcA(own, list, message, wParam, lParam);
}

void AttachList(PaneRecord* pane) {
    if (!pane->list) pane->list = GetDlgItem(pane->window, pane->listControl);
    if (!pane->list || pane->savedProcedure) return;
    pane->savedProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(pane->list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DragListProc)));
}

void DeleteSelected(PaneRecord* pane) {
    if (pane->selected == kNull || !Shell.main) return;
    if (ListWindow.displayMovie) ListWindow.displayMovie(pane->selected, pane->slot);
    SendMessageA(Shell.main, WM_COMMAND, IDM_DELETE_MOVIE, 0);
}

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

int OnListNotify(PaneRecord* pane, int code) {
    int row = static_cast<int>(SendMessageA(pane->list, LB_GETCURSEL, 0, 0));
    Handle entry = EntryAt(pane, row);
    if (entry == kNull) return kReplyHandled;
    pane->selected = entry;
    if (ListsPersons(pane)) return kReplySearchSelection;
    if (StatusWord & kStatusMemoChanged) {
        ShowMessage(34);
        return kReplyHandled;
    }
    if (ListWindow.displayMovie) ListWindow.displayMovie(entry, pane->slot);
    if (code == LBN_DBLCLK && Shell.main) SendMessageA(Shell.main, WM_COMMAND, IDM_MODIFY_MOVIE, 0);
    return kReplyHandled;
}

// Enter, or 40016 of the context menu: a double click on the list, which the window's own
// procedure sees too (the search window's persons are its own).
void ActAsDoubleClick(PaneRecord* pane) {
    SendMessageA(pane->window, WM_COMMAND, MAKEWPARAM(pane->listControl, LBN_DBLCLK), reinterpret_cast<LPARAM>(pane->list));
}

void Close(PaneRecord* pane) {
    HWND window = pane->window;
    int slot = pane->slot;
    if (pane->list && pane->savedProcedure) {
        SetWindowLongPtrA(pane->list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pane->savedProcedure));
        pane->savedProcedure = nullptr;
    }
    DestroyWindow(window);
    bool hasMovies = Model.movieCount > 0;
    PaneRecord cleared;
    cleared.slot = static_cast<uint8_t>(slot);  // the window's own end may have cleared the record
    *pane = cleared;
    if (Shell.activePane == pane) Shell.activePane = nullptr;
    if (hasMovies && ListWindow.afterClose) ListWindow.afterClose(slot);
}

// The context menu over the list: a right click on an entry selects and displays it first;
// from the keyboard (the point outside the window) the menu opens at the window's top-left.
void OnContextMenu(PaneRecord* pane, LPARAM lParam) {
    if (InRecovery() || Dragging(pane) || pane->selected == kNull || !ListWindow.editMenu) return;
    POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    RECT frame;
    GetWindowRect(pane->window, &frame);
    if (!PtInRect(&frame, at)) {
        at = POINT{frame.left, frame.top};
    } else {
        int row = LBItemFromPt(pane->list, at, FALSE);
        if (row >= 0 && row != static_cast<int>(SendMessageA(pane->list, LB_GETCURSEL, 0, 0))) {
            SendMessageA(pane->list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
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
        ActAsDoubleClick(pane);
        return true;
    case IDM_DELETE_MOVIE:
        if (!ListsPersons(pane)) DeleteSelected(pane);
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
        if (Shell.main) PostMessageA(Shell.main, WM_COMMAND, static_cast<WPARAM>(id), 0);
        return true;
    }
    return false;
}

}  // namespace

int ListPaneProc(PaneRecord* pane, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        AttachList(pane);
        return kReplyNotHandled;
    case WM_MOVE:
        if (pane->savedPosition && pane->window) KeepSavedPlace(pane->window, pane->savedPosition);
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
            if (ListsPersons(pane)) return -1;
            int row = static_cast<int>(HIWORD(wParam));
            switch (LOWORD(wParam)) {
            case VK_DELETE:
                DeleteSelected(pane);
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
    case WM_CONTEXTMENU:
        if (reinterpret_cast<HWND>(wParam) != pane->list) return kReplyNotHandled;
        OnContextMenu(pane, lParam);
        return kReplyHandled;
    case WM_NCLBUTTONDOWN:
        if (wParam == HTMENU && ModalDepth > 0) return kReplyTrue;
        return kReplyNotHandled;
    case WM_COMMAND: {
        int id = LOWORD(wParam);
        if (id == IDOK) {
            if (Dragging(pane)) return kReplyHandled;
            if (GetFocus() != pane->list) return kReplyNotHandled;
            ActAsDoubleClick(pane);
            return kReplyHandled;
        }
        if (id == IDCANCEL) {
            // Esc during a drag ends the drag (the tree hears the capture go), not the window
            if (Dragging(pane)) {
                ReleaseCapture();
            } else {
                Close(pane);
            }
            return kReplyHandled;
        }
        if (lParam == 0 && HIWORD(wParam) == 0 && OnMenuCommand(pane, id)) return kReplyHandled;
        if (id == kFocusListCommand) {
            if (pane->list) SetFocus(pane->list);
            return kReplyHandled;
        }
        if (id == pane->listControl) {
            int code = HIWORD(wParam);
            if (code == LBN_SELCHANGE || code == LBN_DBLCLK) return OnListNotify(pane, code);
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
