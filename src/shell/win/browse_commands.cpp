// The main window's browsing aids: the display history walked back and forward (40039, 40040),
// window switching (40036), the multi-level index (40059) and personal information of the
// person index's selection (40038); and the personal information that the person index,
// the staff pane and the staff movie list ask for (ShowPersonalInfoOf).
#include "shell/win/browse_commands.h"

#include <windows.h>
#include <commctrl.h>

#include <iterator>

#include "base/win/shell_state.h"
#include "browse/history.h"
#include "base/win/saved_windows.h"
#include "browse/index_grid.h"
#include "browse/staff_movie_list.h"
#include "browse/title_index.h"
#include "browse/win/browse_windows.h"
#include "browse/win/staff_movies_window.h"
#include "resources/resource.h"
#include "shell/win/index_window.h"
#include "shell/win/window_calls.h"
#include "shell/win/toolbar.h"
#include "store/status.h"

namespace kv {

namespace {

// The list windows a history step looks in, in this order.
constexpr PaneSlot kHistoryLists[] = {kStaffMoviesPane, kSearchPane, kCalendarPane};
// The panes whose list's selection is displayed when window switching reaches them.
constexpr PaneSlot kListPanes[] = {kTitleListPane, kStaffMoviesPane, kSearchPane, kCalendarPane};

bool IsListPane(int slot) {
    for (PaneSlot s : kListPanes) {
        if (s == slot) return true;
    }
    return false;
}

void RedrawIndexGrid() {
    if (Shell.main) InvalidateRect(Shell.main, nullptr, FALSE);
}

void SetMultiLevelItem(bool checked) {
    if (HMENU menu = Shell.main ? GetMenu(Shell.main) : nullptr) {
        CheckMenuItem(menu, IDM_MULTI_LEVEL_INDEX, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
        DrawMenuBar(Shell.main);
    }
}

// The list's selection-change notification, as the list sends it to its window (the title
// index's goes to the main window).
void SendListSelection(const PaneRecord& pane) {
    HWND list = pane.list ? pane.list : pane.window;
    HWND target = pane.slot == kTitleListPane ? Shell.main : pane.window;
    int control = pane.slot == kTitleListPane ? IDC_TITLE_LIST : pane.listControl;
    if (target) SendMessageA(target, WM_COMMAND, MAKEWPARAM(control, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

void WalkHistoryTo(int direction, unsigned command) {
    ReleaseToolbarButton(command);
    ListedMovies lists[std::size(kHistoryLists)];
    for (size_t i = 0; i < std::size(kHistoryLists); ++i) {
        const PaneRecord& pane = Pane(kHistoryLists[i]);
        bool open = pane.window != nullptr && pane.items != nullptr;
        lists[i] = {open ? pane.items : nullptr, open ? pane.count : 0u,
                    static_cast<uint32_t>(pane.stride > 0 ? pane.stride : 4)};
    }
    HistoryStep step = WalkHistory(direction, lists, static_cast<int>(std::size(lists)));
    if (step.movie == kNull) return;
    if (step.list >= 0) {
        const PaneRecord& pane = Pane(kHistoryLists[step.list]);
        SendMessageA(pane.list, LB_SETCURSEL, step.entry, 0);
        SendListSelection(pane);
    } else {
        if (!step.passesGenreFilter && Pane(kGenreTreePane).window) ResetGenreTreeFilter();
        if (StatusWord & kStatusTypedIndex) EndMultiLevelIndex();
        SelectTitleSlotInList(step.slot, step.movie);
    }
    UpdateHistoryButtons();
}

// Whether window switching stops at the pane.
bool AcceptsSwitch(const PaneRecord& pane) {
    if (!pane.window || !IsWindow(pane.window)) return false;
    switch (pane.slot) {
    case kImageViewerPane:
    case kStaffPane:
        return IsWindowVisible(pane.window) != FALSE;
    case kInfoPane:
        return GetWindowTextLengthA(pane.window) > 0;
    default:
        return true;
    }
}

// The statistics dialog's requests to the staff movie list: its include-aliases choice set
// (with the menu's radio items), then a refill for the person and type; nothing while closed.
}  // namespace

void EndMultiLevelIndex() {
    StatusWord &= ~kStatusTypedIndex;
    CutToSlotLetter();
    SetMultiLevelItem(false);
    SetTypedGridCells(false);
    RedrawIndexGrid();
}

void OnMultiLevelIndex(HWND, WPARAM, LPARAM) {
    if ((StatusWord & kStatusTypedIndex) || IndexLetters[0] == 0) {
        EndMultiLevelIndex();
        return;
    }
    StatusWord |= kStatusTypedIndex;
    SetMultiLevelItem(true);
    if (Shell.toolbar) SendMessageA(Shell.toolbar, TB_ENABLEBUTTON, IDM_ALPHABET_GRID, TRUE);
    SetTypedGridCells(true);
    RedrawIndexGrid();
    DrawTypedLetters(false);
}

void OnHistoryBack(HWND, WPARAM, LPARAM) { WalkHistoryTo(-1, IDM_HISTORY_BACK); }
void OnHistoryForward(HWND, WPARAM, LPARAM) { WalkHistoryTo(+1, IDM_HISTORY_FORWARD); }

void OnSwitchWindow(HWND, WPARAM, LPARAM) {
    PaneRecord* active = Shell.activePane;
    if (!active) return;
    PaneRecord* chosen = active;
    for (int i = 1; i < kPaneCount; ++i) {
        PaneRecord& pane = Shell.panes[(active->slot + i) % kPaneCount];
        if (AcceptsSwitch(pane)) {
            chosen = &pane;
            break;
        }
    }
    HWND focus = chosen->list ? chosen->list : chosen->window;
    if (!focus) return;
    Shell.activePane = chosen;
    SetFocus(focus);
    if (IsListPane(chosen->slot) && !(StatusWord & kStatusMemoChanged)) {
        StatusWord |= kStatusNoHistory;
        SendListSelection(*chosen);
        StatusWord &= ~kStatusNoHistory;  // also when nothing was displayed
    }
}

void OnPersonalInfo(HWND, WPARAM, LPARAM) {
    if (!(StatusWord & kStatusPersonIndex) || PersonRecord.selected == kNull) return;
    ShowPersonalInfo(PersonRecord.selected, false);
}

void ShowPersonalInfoOf(Handle person) { ShowPersonalInfo(person, false); }

}  // namespace kv
