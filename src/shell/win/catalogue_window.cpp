// The main window's side of opening and closing a catalogue.
#include "shell/win/catalogue_window.h"

#include <cstdio>
#include <cstring>

#include "base/layout.h"
#include "base/messages.h"
#include "base/profile.h"
#include "base/win/shell_state.h"
#include "browse/index_grid.h"
#include "browse/movie_display.h"
#include "edit/memo.h"
#include "resources/resource.h"
#include "shell/command_line.h"
#include "shell/win/command_handlers.h"
#include "shell/win/index_window.h"
#include "shell/win/memo_window.h"
#include "shell/win/menu_update.h"
#include "shell/win/window_calls.h"
#include "shell/win/toolbar.h"
#include "store/commands.h"
#include "store/file.h"
#include "store/model.h"
#include "store/status.h"

namespace kv {

namespace {

// Moves the main window between its empty state and an open catalogue. A path, whether called in
// directly or arriving as a command, goes through OpenCatalogueFromPath to the store.
// RefreshCatalogueWindow brings title, menus and layout up to date, ShowOpenedCatalogue brings up
// the title list and the tool windows, and CloseCatalogue takes all of it down again. They work on
// the shared Shell, StatusWord and Layout, so the order of steps within each matters.
void SetTitle(char mark) {
    char title[300];
    WindowTitle(title, sizeof title, mark, CurrentPath);
    if (Shell.main) SetWindowTextA(Shell.main, title);
}

// Where the optimiser's progress text is drawn, in client coordinates.
constexpr int kProgressTextX = 8;
constexpr int kProgressTextY = 8;

// The image viewer's state bits that end with the catalogue.
constexpr uint32_t kStatusImageWindow = 0x00000200;
constexpr uint32_t kStatusImageFollows = 0x00000800;

void FillBelowToolbar() {
    if (!Shell.main) return;
    RECT r;
    GetClientRect(Shell.main, &r);
    r.top = Layout.toolbarHeight;
    HDC dc = GetDC(Shell.main);
    if (!dc) return;
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    ReleaseDC(Shell.main, dc);
}

}  // namespace

// Bit 1 of flags closes the file as well; without it only the display is taken down and the result
// is 0. Bit 2 leaves the Edit and View menus enabled. With no file open nothing happens at all.
int CloseCatalogue(int flags) {
    if (Catalogue.handle == kNoFile) return 0;
    int result = 0;
    if (flags & 1) {
        result = CloseFile(&Catalogue);
        SetTitle(0);
    }
    Shell.catalogueLoaded = false;
    ClearMovieDisplay();
    ResetIndexGrid();
    ForgetGridHighlight();
    FillBelowToolbar();
    if (Shell.toolbar) InvalidateRect(Shell.toolbar, nullptr, TRUE);  // its date goes blank
    StatusWord &= ~(kStatusTypedIndex | kStatusAlphabetGrid);
    SetGridButton(false);
    // The person index bit is still needed for this test, so it is cleared only in the mask near
    // the end.
    if (StatusWord & kStatusPersonIndex) SetPersonIndexButton(false);
    ReleaseToolbarButton(IDM_SEARCH);
    ShowImageButton(false);
    UpdateHistoryButtons();

    // This bit stays set until that mask, so it covers both the emptying of the list and whatever
    // the tool windows do while they close.
    StatusWord |= kStatusFilling;
    if (HWND list = Pane(kTitleListPane).window) SendMessageA(list, LB_RESETCONTENT, 0, 0);
    // Each window gets IDCANCEL by SendMessage and has dealt with it before the next one is looked
    // up. The handle is read anew each round and tested, since a window may already be gone.
    for (int slot = kImageViewerPane; slot >= kPersonListPane; --slot) {
        HWND window = Shell.panes[slot].window;
        if (window && IsWindow(window)) SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
    }
    for (int slot = kTitleListPane; slot >= kTitlePane; --slot) {
        HWND window = Shell.panes[slot].window;
        if (window) ShowWindow(window, SW_HIDE);
    }

    StatusWord &= ~(kStatusPersonIndex | kStatusPanesVisible | kStatusImageButton | kStatusImageWindow |
                    kStatusImageFollows | kStatusFilling);
    Shell.activePane = &Pane(kTitleListPane);
    UpdateMenuStates(kMenuSetBar | ((flags & 2) ? kMenuBarEnabled : 0));
    return result;
}

int OpenCatalogueFromPath(const char* path) {
    if (!path || !*path) return 1;
    // a path that does not fit is refused as it stands: cut, it would name another file
    if (std::strlen(path) >= sizeof CurrentPath) {
        // The body is empty because the box is the whole loop: Retry only shows it again, and any
        // other answer refuses the path.
        while (ShowMessage(61, path) == ReplyRetry) {
        }
        return 1;
    }
    // the path may live in a buffer the open replaces (the recent files)
    char copy[sizeof CurrentPath];
    // The length test above guarantees room for the NUL too.
    std::memcpy(copy, path, std::strlen(path) + 1);
    return OpenCatalogueAt(copy);
}

void OnOpenPath(HWND, WPARAM, LPARAM lParam) { OpenCatalogueFromPath(reinterpret_cast<const char*>(lParam)); }

// Returns 1 when the caller must not go on because the memo edit continues, and 0 otherwise, also
// when no edit was ended; the follow-up work runs only if one was.
int ConfirmEndMemoEdit(bool redisplay) {
    bool ended = false;
    if (ConfirmLeaveMemoEdit(&ended)) return 1;
    if (ended) AfterMemoEditLeft(redisplay);
    return 0;
}

void OnEndMemoEdit(HWND, WPARAM, LPARAM) { ConfirmEndMemoEdit(true); }

void RefreshCatalogueWindow() {
    Shell.catalogueLoaded = true;
    SetTitle(' ');
    UpdateIndexCaption();
    UpdateMenuStates(kMenuSetBar | kMenuBarEnabled);
    // This precedes the WM_SIZE below, which takes the list's height from Layout.
    UpdateDisplayArea(&Layout, ProfileEnv.indexPaneWidth);
    if (HWND list = Pane(kTitleListPane).window)
        SendMessageA(list, WM_SIZE, SIZE_RESTORED, MAKELPARAM(ProfileEnv.indexPaneWidth, Layout.listHeight));
}

// A catalogue without movies returns at once, leaving the list hidden and the tool windows closed.
void ShowOpenedCatalogue() {
    if (Model.movieCount == 0) return;
    PaneRecord& list = Pane(kTitleListPane);
    Shell.activePane = &list;
    ShowLastMovieSlot();
    if (list.window) ShowWindow(list.window, SW_SHOW);
    // the tool windows open at the last exit, in this order
    const struct {
        uint16_t flag;
        unsigned command;
    } reopen[] = {
        {kProfileStaffListOpen, IDM_STAFF_MOVIES},
        {kProfileGenreTreeOpen, IDM_GENRE_TREE},
        {kProfileCalendarOpen, IDM_CALENDAR},
    };
    for (const auto& r : reopen) {
        // Sent rather than posted, so each command has been handled before the focus is finally
        // put on the title list.
        if ((ProfileEnv.flags & r.flag) && Shell.main) SendMessageA(Shell.main, WM_COMMAND, r.command, 0);
    }
    if (list.window) SetFocus(list.window);
}

void GreyEditMenu() {
    HMENU menu = Shell.main ? GetMenu(Shell.main) : nullptr;
    if (!menu) return;
    // Positions count from 0, so this is the second menu of the bar; Windows shows a change to the
    // bar only after DrawMenuBar.
    EnableMenuItem(menu, 1, MF_BYPOSITION | MF_GRAYED);
    DrawMenuBar(Shell.main);
}

// Draws straight onto the window, so the text appears without a WM_PAINT being handled. A null
// text removes it: the whole client area is invalidated and repainted at once by UpdateWindow.
void DrawProgressText(const char* text) {
    if (!Shell.main) return;
    if (!text) {
        InvalidateRect(Shell.main, nullptr, TRUE);
        UpdateWindow(Shell.main);
        return;
    }
    HDC dc = GetDC(Shell.main);
    if (!dc) return;
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(192, 192, 192));
    SetBkMode(dc, OPAQUE);
    TextOutA(dc, kProgressTextX, kProgressTextY, text, static_cast<int>(std::strlen(text)));
    ReleaseDC(Shell.main, dc);
}

// The message carries only a pointer, so the text sits in a static buffer that outlives this call.
// There is just one, and a second call before the command is handled replaces the path.
void ReopenCatalogue(const char* path) {
    // the command comes back after the optimise command has returned and freed its buffers
    static char posted[260];
    std::snprintf(posted, sizeof posted, "%s", path);
    if (Shell.main) PostMessageA(Shell.main, WM_COMMAND, IDM_OPEN_PATH, reinterpret_cast<LPARAM>(posted));
}

void StartFirstRegistration() {
    if (Shell.main) SendMessageA(Shell.main, WM_COMMAND, IDM_REGISTER_MOVIE, 0);
}

}  // namespace kv
