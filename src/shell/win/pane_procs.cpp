// The procedures of the movie panes.
#include "shell/win/pane_procs.h"

#include "base/layout.h"
#include "base/profile.h"
#include "base/win/drawing.h"
#include "base/win/shell_state.h"
#include "browse/movie_display.h"
#include "resources/resource.h"
#include "shell/win/catalogue_window.h"
#include "shell/win/movie_panes.h"
#include "shell/win/panes.h"
#include "shell/win/window_calls.h"
#include "store/status.h"

namespace kv {

namespace {

// Set each time the context menu gets as far as its hit test, and kept after the menu closes,
// because the chosen command reaches OnStaffCommand only afterwards as a WM_COMMAND.
Handle g_menuPerson = kNull;

bool MemoEditing() { return (StatusWord & kStatusMemoEditing) != 0; }

// Escape during memo editing belongs to the memo pane, wherever it was pressed.
bool EscapeToMemo(UINT message, WPARAM wParam) {
    if (message != WM_KEYDOWN || wParam != VK_ESCAPE || !MemoEditing()) return false;
    // This lands in MemoPaneProc, which ends the edit and does not call EscapeToMemo itself, so
    // the key cannot circle between the panes.
    if (HWND memo = Pane(kMemoPane).window) SendMessageA(memo, WM_KEYDOWN, VK_ESCAPE, 1);
    return true;
}

void TakeFocusAsActive(HWND window) {
    if (PaneRecord* pane = PaneOfWindow(window)) Shell.activePane = pane;
}

// The casts keep the sign: a packed 0xFFFF is -1, a point just outside the pane, not 65535.
Handle PersonAtLParam(LPARAM lParam) {
    return StaffPersonAtPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
}

// The staff pane's frame was dragged: its height in lines becomes `StaffPaneLines`.
void OnStaffPaneSized(HWND window) {
    // RelayoutMovie sizes this pane too, and the WM_SIZE from that must stop here, or each layout
    // would start another.
    if (PlacingMoviePanes() || !IsWindowVisible(window) || DisplayedMovie() == kNull) return;
    RECT r;
    GetWindowRect(window, &r);
    int width = r.right - r.left, height = r.bottom - r.top;
    if (width == Layout.displayWidth && height == ShownStaffHeight()) return;
    // Stored before the relayout, which reads the line count from ProfileEnv and writes back the
    // corrected value.
    ProfileEnv.staffPaneLines = StaffLinesFromHeight(height, PaneLineHeight(kPaneStaff));
    RelayoutMovie();
}

void OnStaffContextMenu(HWND window, LPARAM lParam) {
    POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    // A menu opened from the keyboard comes with -1, -1, so the mouse position stands in; if that
    // lies outside the pane, no menu opens and g_menuPerson keeps its earlier value.
    if (at.x == -1 && at.y == -1) GetCursorPos(&at);
    RECT frame;
    GetWindowRect(window, &frame);
    if (!PtInRect(&frame, at) || !Shared.staffMenu) return;
    POINT client = at;
    ScreenToClient(window, &client);
    g_menuPerson = StaffPersonAtPoint(client.x, client.y);
    bool blocked = MemoEditing() || InRecovery();
    DWORD start = 0, end = 0;
    SendMessageA(window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    HMENU menu = Shared.staffMenu;
    // Staff info needs a name under the mouse and no memo edit or recovery under way; the staff
    // memo needs only the latter, and Copy needs a selection.
    EnableMenuItem(menu, IDM_EDIT_STAFF_INFO, MF_BYCOMMAND | (g_menuPerson != kNull && !blocked ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(menu, IDM_EDIT_STAFF_MEMO, MF_BYCOMMAND | (!blocked ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(menu, IDM_COPY, MF_BYCOMMAND | (start != end ? MF_ENABLED : MF_GRAYED));
    // Without TPM_RETURNCMD the choice comes back to this window as a WM_COMMAND, which
    // StaffPaneProc hands to OnStaffCommand.
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, window, nullptr);
}

// True means the command was taken; false lets StaffPaneProc pass it on to the edit control.
bool OnStaffCommand(HWND window, unsigned id) {
    switch (id) {
    case IDM_COPY:
        SendMessageA(window, WM_COPY, 0, 0);
        return true;
    case IDM_SELECT_ALL:
        // The pane lacks ES_NOHIDESEL, so its selection shows only while it has the focus.
        SetFocus(window);
        SendMessageA(window, EM_SETSEL, 0, -1);
        return true;
    case IDM_EDIT_STAFF_MEMO:
        if (Shell.main) SendMessageA(Shell.main, WM_COMMAND, IDM_EDIT_STAFF_MEMO, 0);
        return true;
    case IDM_EDIT_STAFF_INFO:
        if (g_menuPerson != kNull) EditStaffInfoOfPerson(g_menuPerson);
        return true;
    }
    return false;
}

}  // namespace

// Takes client coordinates and makes them relative to the edit control's text rectangle, adding
// the first visible line so that scrolling is accounted for.
Handle StaffPersonAtPoint(int x, int y) {
    HWND staff = Pane(kStaffPane).window;
    if (!staff || DisplayedMovie() == kNull) return kNull;
    RECT text;
    SendMessageA(staff, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
    int first = static_cast<int>(SendMessageA(staff, EM_GETFIRSTVISIBLELINE, 0, 0));
    return StaffPersonAt(x - text.left, y - text.top, first, PaneLineHeight(kPaneStaff));
}

Handle StaffMenuPerson() { return g_menuPerson; }

LRESULT CALLBACK PlainPaneProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETFOCUS) TakeFocusAsActive(window);
    if (EscapeToMemo(message, wParam)) return 0;
    return CallPaneProcedure(window, message, wParam, lParam);
}

LRESULT CALLBACK StaffPaneProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE: {
        // The edit control takes its new size first, since the relayout that may follow sizes the
        // pane again.
        LRESULT r = CallPaneProcedure(window, message, wParam, lParam);
        if (wParam == SIZE_RESTORED) OnStaffPaneSized(window);
        return r;
    }
    case WM_SETFOCUS:
        TakeFocusAsActive(window);
        break;
    case WM_CONTEXTMENU:
        OnStaffContextMenu(window, lParam);
        return 0;
    case WM_COMMAND:
        if (OnStaffCommand(window, LOWORD(wParam))) return 0;
        break;
    case WM_SETCURSOR:
        // Only the client area is tested, so the sizing frame keeps its own cursors; TRUE keeps
        // the edit control from putting its cursor back.
        if (LOWORD(lParam) == HTCLIENT && Shared.handCursor) {
            POINT p;
            GetCursorPos(&p);
            ScreenToClient(window, &p);
            if (StaffPersonAtPoint(p.x, p.y) != kNull) {
                SetCursor(Shared.handCursor);
                return TRUE;
            }
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (Handle person = PersonAtLParam(lParam)) {
            StaffNamePressed(person, message == WM_LBUTTONDBLCLK);
            LRESULT r = CallPaneProcedure(window, message, wParam, lParam);
            // a pop-up opened by the press took the button's release: the capture the edit
            // control takes for the press would hold the mouse until the next click
            if (GetCapture() == window && GetKeyState(VK_LBUTTON) >= 0) ReleaseCapture();
            return r;
        }
        break;
    default:
        if (EscapeToMemo(message, wParam)) return 0;
        break;
    }
    return CallPaneProcedure(window, message, wParam, lParam);
}

// Focus is not handled here as in the other panes: OnMemoPaneNotify makes the memo the active
// pane.
LRESULT CALLBACK MemoPaneProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE && MemoEditing()) {
            ConfirmEndMemoEdit(true);
            return 0;
        }
        break;
    case WM_CHAR:
        // The Escape key also yields a character message, which is swallowed while the edit goes
        // on.
        if (wParam == VK_ESCAPE && MemoEditing()) return 0;
        break;
    case WM_LBUTTONDBLCLK:
        // During an edit the double click stays with the edit control, which selects a word.
        if (!MemoEditing()) {
            if (Shell.main) SendMessageA(Shell.main, WM_COMMAND, IDM_EDIT_MEMO, 0);
            return 0;
        }
        break;
    }
    return CallPaneProcedure(window, message, wParam, lParam);
}

}  // namespace kv
