// The main window procedure.
#include "shell/win/main_window.h"

#include "base/layout.h"
#include "base/messages.h"
#include "base/profile.h"
#include "base/win/shell_state.h"
#include "platform/platform.h"
#include "resources/resource.h"
#include "shell/main_tables.h"
#include "shell/win/area_display.h"
#include "shell/win/catalogue_window.h"
#include "shell/win/command_table.h"
#include "shell/win/help.h"
#include "shell/win/index_window.h"
#include "shell/win/menu_update.h"
#include "shell/win/window_calls.h"
#include "shell/win/recent_files.h"
#include "store/status.h"

namespace kv {

// Routes the main window's messages to small routines that share the state in Shell, Layout,
// ProfileEnv and StatusWord. Commands are looked up in a table first, then among the recent files,
// and go to the default procedure when neither fits. Sizes and moves update the layout and the
// settings from which CreateMainWindow places the window. The class must be registered before the
// window is created, and WM_NCCREATE then stores the handle in Shell.main, the target of the
// commands that the list keys send.
const char kMainWindowClass[] = "Movie";

namespace {

bool MemoEditing() { return (StatusWord & kStatusMemoEditing) != 0; }

// The key is sent, not posted, so the memo pane has dealt with Escape by the time this returns.
// Without a memo pane nothing happens.
void EscapeToMemoPane() {
    if (HWND memo = Pane(kMemoPane).window) SendMessageA(memo, WM_KEYDOWN, VK_ESCAPE, 1);
}

void OnCommand(HWND window, WPARAM wParam, LPARAM lParam) {
    unsigned id = LOWORD(wParam);
    const CommandRow* row = FindCommand(MainCommandTable, kMainCommandCount, id);
    if (row) {
        row->handler(window, wParam, lParam);
    } else if (id >= IDM_RECENT_FIRST && id <= IDM_RECENT_LAST) {
        int index = static_cast<int>(id - IDM_RECENT_FIRST);
        // The id's distance from IDM_RECENT_FIRST is the list position, so the first id plus 2
        // gives index 2. An id in the range may have no entry behind it, hence the count check.
        // The memo edit must have ended (result 0) before another catalogue is opened.
        if (index < RecentFileCount() && ConfirmEndMemoEdit(false) == 0)
            OpenCatalogueFromPath(RecentFilePath(index));
    } else {
        DefWindowProcA(window, WM_COMMAND, wParam, lParam);
        return;
    }
    // an I/O error met by the command ends the program, the settings unsaved
    if (StatusWord & kStatusFatalIo) Sys().FatalExit(1);
}

void OnSize(HWND window, WPARAM kind, int width, int height) {
    // Returning here keeps the last layout and the saved size, which a minimised window's size
    // must not replace.
    if (kind == SIZE_MINIMIZED) return;
    RECT frame;
    GetWindowRect(window, &frame);
    int frameWidth = frame.right - frame.left, frameHeight = frame.bottom - frame.top;
    if (kind == SIZE_RESTORED && (frameWidth < kMinMainWidth || frameHeight < kMinMainHeight)) {
        // Only the dimension that is too small is raised. The change of size sends WM_SIZE again
        // from inside this call, and that nested pass does the layout, so this one stops with its
        // outdated width and height.
        SetWindowPos(window, nullptr, 0, 0, frameWidth < kMinMainWidth ? kMinMainWidth : frameWidth,
                     frameHeight < kMinMainHeight ? kMinMainHeight : frameHeight,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    Layout.clientWidth = width;
    Layout.clientHeight = height;
    // The index pane takes the left edge and the toolbar the rest: a client width of 800 with a
    // pane of 200 puts the holder at x 200, 600 wide.
    int paneWidth = ProfileEnv.indexPaneWidth;
    UpdateDisplayArea(&Layout, paneWidth);
    if (Shell.toolbarHolder)
        MoveWindow(Shell.toolbarHolder, paneWidth, 0, width - paneWidth, Layout.toolbarHeight, TRUE);
    if (HWND list = Pane(kTitleListPane).window)
        SendMessageA(list, WM_SIZE, SIZE_RESTORED, MAKELPARAM(paneWidth, Layout.listHeight));
    // the staff movie list keeps to the bottom-right corner when the window changed both ways
    static int lastWidth = 0, lastHeight = 0;
    HWND staffList = Pane(kStaffMoviesPane).window;
    // The remembered sizes start at 0, so the first pass to get here counts as changed both ways.
    // Dragging one edge changes a single dimension and leaves the list where it is.
    if (staffList && IsWindow(staffList) && frameWidth != lastWidth && frameHeight != lastHeight &&
        ProfileEnv.staffList.width > 0) {
        SetWindowPos(staffList, nullptr, frame.right - ProfileEnv.staffList.width,
                     frame.bottom - ProfileEnv.staffList.height, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    lastWidth = frameWidth;
    lastHeight = frameHeight;
    if (kind == SIZE_RESTORED) {
        ProfileEnv.flags &= static_cast<uint16_t>(~kProfileMaximized);
        ProfileEnv.mainWindow.width = static_cast<int16_t>(frameWidth);
        ProfileEnv.mainWindow.height = static_cast<int16_t>(frameHeight);
    } else if (kind == SIZE_MAXIMIZED) {
        // ProfileEnv.mainWindow is left alone here, so the saved size stays that of the restored
        // window while the flag records the maximised state.
        ProfileEnv.flags |= kProfileMaximized;
        Layout.maximised[0] = frame.left;
        Layout.maximised[1] = frame.top;
        Layout.maximised[2] = frame.right;
        Layout.maximised[3] = frame.bottom;
    }
}

void OnMove(HWND window) {
    // the restored place only: a maximised or minimised window is somewhere else for a while
    if (!IsZoomed(window) && !IsIconic(window)) {
        RECT frame;
        GetWindowRect(window, &frame);
        RememberMainPosition(&ProfileEnv, frame.left, frame.top);
    }
    // This stands outside the test above, so the viewer is told of moves in the maximised and
    // minimised states too.
    if (HWND viewer = Pane(kImageViewerPane).window) SendMessageA(viewer, WM_COMMAND, kImageViewerFollow, 0);
}

void OnSetFocus() {
    HWND list = Pane(kTitleListPane).window;
    PaneRecord* active = Shell.activePane;
    // The focus is passed on only if the title list has a current row and the active pane is
    // visible with a slot up to kPersonListPane; otherwise the main window keeps it.
    if (list && SendMessageA(list, LB_GETCURSEL, 0, 0) != LB_ERR && active && active->slot <= kPersonListPane &&
        active->window && IsWindowVisible(active->window))
        SetFocus(active->window);
    // Posted, so that the command runs after the focus change has been completed.
    if (StatusWord & kStatusTypedIndex) PostMessageA(Shell.main, WM_COMMAND, IDM_TYPED_INDEX, 0);
}

void OnPaint(HWND window) {
    PAINTSTRUCT ps;
    // BeginPaint also validates the update region; without it and its EndPaint, WM_PAINT would
    // keep coming back.
    HDC dc = BeginPaint(window, &ps);
    PaintIndexGrid(dc);
    PaintPaneGaps(dc);
    EndPaint(window, &ps);
}

void OnClose(HWND window) {
    if (ConfirmEndMemoEdit(false)) return;  // the user keeps editing
    // The catalogue and the recent files are dealt with while the window still exists.
    // DestroyWindow comes last because its WM_DESTROY posts the quit message that ends the message
    // loop.
    CloseCatalogue(3);
    ReleaseRecentFiles();
    DestroyWindow(window);
}

void OnExitMenuLoop(bool popup) {
    // The flag is true for a shortcut menu, after which the focus is left as it is.
    if (popup) return;
    PaneRecord* active = Shell.activePane;
    if (!active || !active->window || !IsWindow(active->window)) return;
    if (active->slot >= kTitleListPane) SetFocus(active->window);
}

}  // namespace

// A result of 0 or more, possible only from MoveListAcrossSlots, is by the rules of WM_VKEYTOITEM
// a row on which the list box then performs its default action.
LRESULT ApplyListKey(unsigned virtualKey, int caretRow) {
    int action = ListKeyAction(virtualKey);
    if (action < 0) return -1;
    bool personIndex = (StatusWord & kStatusPersonIndex) != 0;
    switch (action) {
    case kListKeyDelete:
        // In the person index Delete does nothing, yet the key still counts as handled.
        if (!personIndex) SendMessageA(Shell.main, WM_COMMAND, IDM_DELETE_MOVIE, 0);
        return -2;
    case kListKeyEscape:
        if (!MemoEditing()) return -1;
        EscapeToMemoPane();
        return -2;
    case kListKeyReturn:
        if (personIndex) {
            OpenStaffMoviesOfSelectedPerson();
        } else {
            SendMessageA(Shell.main, WM_COMMAND, IDM_MODIFY_MOVIE, 0);
        }
        return -2;
    default:
        return MoveListAcrossSlots(action, caretRow);
    }
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE:
        // boxes shown while the window is being created already have their owner
        Shell.main = window;
        // The message must still reach DefWindowProcA: returning 0 for WM_NCCREATE would make
        // CreateWindowExA fail.
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY:
        // The comparison keeps a window that is going away from clearing the handle of another one
        // created since.
        if (Shell.main == window) Shell.main = nullptr;
        break;
    case WM_MOVE:
        OnMove(window);
        return 0;
    case WM_SIZE:
        OnSize(window, wParam, LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_SETFOCUS:
        OnSetFocus();
        return 0;
    case WM_PAINT:
        OnPaint(window);
        return 0;
    case WM_CLOSE:
        OnClose(window);
        return 0;
    case WM_VKEYTOITEM:
        if (reinterpret_cast<HWND>(lParam) != Pane(kTitleListPane).window) return -1;
        return ApplyListKey(LOWORD(wParam), HIWORD(wParam));
    case WM_HELP:
        OpenHelp(window);
        return TRUE;
    case WM_NCPAINT:
        if (StatusWord & kStatusTypedIndex) PostMessageA(window, WM_COMMAND, IDM_TYPED_INDEX, 0);
        break;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE && MemoEditing()) {
            EscapeToMemoPane();
            return 0;
        }
        break;
    case WM_COMMAND:
        OnCommand(window, wParam, lParam);
        return 0;
    case WM_INITMENU:
        // Another menu's handle means the bar is not being opened, so its states are not
        // recomputed.
        if (reinterpret_cast<HMENU>(wParam) != GetMenu(window)) break;
        UpdateMenuStates(0);
        return 1;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
        if (HBRUSH brush = PaneColours(message, reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam)))
            return reinterpret_cast<LRESULT>(brush);
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
        // The casts to short keep the sign: with the mouse captured, a position left of the client
        // area arrives as 0xFFFB, which must read as -5 and not 65531.
        IndexGridMouse(message, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return 0;
    case WM_EXITMENULOOP:
        OnExitMenuLoop(wParam != FALSE);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool RegisterMainWindowClass(HINSTANCE instance) {
    WNDCLASSA wc{};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = MainWindowProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_MOVIE));
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    wc.lpszMenuName = "MOVIE_MENU";
    wc.lpszClassName = kMainWindowClass;
    // a second start-up in the same process (the tests) finds the class registered
    return RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND CreateMainWindow(HINSTANCE instance) {
    const SavedRect& r = ProfileEnv.mainWindow;
    // The width tells whether a place was saved, since 0 is a valid x or y. Without one, all four
    // values fall back to the system's choice together.
    bool saved = r.width > 0;
    return CreateWindowExA(0, kMainWindowClass, kProductName, WS_OVERLAPPEDWINDOW, saved ? r.x : CW_USEDEFAULT,
                           saved ? r.y : CW_USEDEFAULT, saved ? r.width : CW_USEDEFAULT,
                           saved ? r.height : CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
}

}  // namespace kv
