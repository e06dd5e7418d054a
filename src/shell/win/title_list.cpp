// The title index list on the main window.
#include "shell/win/title_list.h"

#include <commctrl.h>

#include "base/layout.h"
#include "base/messages.h"
#include "base/profile.h"
#include "base/win/shell_state.h"
#include "browse/index_grid.h"
#include "browse/movie_display.h"
#include "browse/title_index.h"
#include "edit/memo.h"
#include "edit/movie_commands.h"
#include "resources/resource.h"
#include "shell/main_layout.h"
#include "shell/win/catalogue_window.h"
#include "shell/win/index_window.h"
#include "shell/win/main_window.h"
#include "shell/win/memo_window.h"
#include "shell/win/menu_update.h"
#include "shell/win/movie_panes.h"
#include "shell/win/panes.h"
#include "shell/win/window_calls.h"
#include "shell/win/toolbar.h"
#include "store/file.h"
#include "store/model.h"
#include "store/status.h"

namespace kv {

namespace {

// The frame is being moved by its own layout: the size change that follows is ours.
bool g_layingOut = false;

// One list window serves both indexes, and this status bit decides whether its rows stand for
// persons or for movies. Code that turns a row into a handle has to test it first.
bool PersonIndexShown() { return (StatusWord & kStatusPersonIndex) != 0; }

HWND TitleList() { return Pane(kTitleListPane).window; }

// The frame was resized (or the main window was): the index pane takes the frame's width within
// its limits, and everything right of it follows.
void LayOutAfterResize(HWND list) {
    // Without a client width there is nothing to limit against, so the stored pane width stays as
    // it was.
    if (Layout.clientWidth <= 0) return;
    RECT frame;
    GetWindowRect(list, &frame);
    int width = LimitIndexPaneWidth(frame.right - frame.left, Layout.clientWidth, Layout.buttonsEnd,
                                    Layout.minPaneWidth);
    // The limited width is remembered, not the one the user dragged to, so the remembered value
    // keeps to the limits too.
    ProfileEnv.indexPaneWidth = width;
    UpdateDisplayArea(&Layout, width);
    g_layingOut = true;
    // Only the width of a drag survives: left edge, top and height are put back from the layout.
    // SetWindowPos sends WM_SIZE to ListFrameProc before it returns, and without g_layingOut that
    // message would start this layout again.
    SetWindowPos(list, nullptr, 0, Layout.topHeight, width, Layout.listHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    if (Shell.toolbarHolder)
        SetWindowPos(Shell.toolbarHolder, nullptr, width, 0, Layout.clientWidth - width, Layout.toolbarHeight,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    g_layingOut = false;
    UpdateIndexCaption();
    RelayoutMovie();
    if (Shell.main) RedrawWindow(Shell.main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    if (HWND viewer = Pane(kImageViewerPane).window) SendMessageA(viewer, WM_COMMAND, kImageViewerFollow, 0);
}

// The row of an entry in the list (the entries the index shows of its current slot), or -1.
int RowOf(Handle entry) {
    // Counts only entries that pass the filter, since hidden ones have no row. With A, B, C in the
    // slot and B filtered out, C is row 1.
    const IndexAccessors& index = ShownIndex();
    TitleFilter filter = CurrentTitleFilter();
    int row = 0;
    for (Handle h = FirstVisibleEntry(index, index.record->slot, filter); h != kNull;
         h = NextVisibleEntry(index, h, filter), ++row) {
        if (h == entry) return row;
    }
    return -1;
}

// The list box has already moved its selection when this runs, so a refused choice must be undone
// here, not merely ignored.
void ChooseRow(HWND list, bool doubleClick) {
    int row = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
    // Persons are handled before the memo guard, so choosing one never asks about a memo being
    // edited.
    if (PersonIndexShown()) {
        Handle person = TakeListRow(row, CurrentTitleFilter());
        if (person == kNull) return;
        Pane(kPersonListPane).selected = person;
        if (doubleClick) {
            OpenStaffMoviesOfSelectedPerson();
        } else {
            FollowSelectedPerson(person);
        }
        return;
    }
    if (MemoEditKeptBeforeIndexChange()) {
        // the displayed movie stays the list's selection while its memo is edited
        int kept = RowOf(TitleRecord.selected);
        // LB_SETCURSEL sends no LBN_SELCHANGE, so putting the row back does not come round to
        // ChooseRow again. A kept row of -1, when the movie is not among the visible entries,
        // clears the selection.
        SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(kept), 0);
        if (HWND memo = Pane(kMemoPane).window) SetFocus(memo);
        return;
    }
    Handle movie = TakeListRow(row, CurrentTitleFilter());
    if (movie == kNull) return;
    Pane(kTitleListPane).selected = movie;
    if (doubleClick) {
        // The first click of the pair has already arrived as LBN_SELCHANGE, so the movie went
        // through DisplaySelectedMovie before this command is sent.
        if (Shell.main) SendMessageA(Shell.main, WM_COMMAND, IDM_MODIFY_MOVIE, 0);
    } else {
        DisplaySelectedMovie(movie, kTitleListPane);
    }
}

}  // namespace

bool MemoEditKeptBeforeIndexChange() {
    if (!(StatusWord & kStatusMemoEditing)) return false;
    return ConfirmEndMemoEdit(false) != 0;
}

LRESULT CALLBACK ListFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
        // For these messages wParam is a hit-test code. The focus is taken for a press on any
        // non-client part, but only the caption press is kept from the pane's procedure.
        SetFocus(window);
        // the frame is not moved by its caption; its borders still size it
        if (wParam == HTCAPTION) return 0;
        break;
    case WM_SIZE: {
        LRESULT r = CallPaneProcedure(window, message, wParam, lParam);
        // Only a plain resize leads to a layout: minimising, the moves made by LayOutAfterResize
        // itself and size changes while the list is being filled are left out.
        if (wParam == SIZE_RESTORED && !g_layingOut && !(StatusWord & kStatusFilling)) LayOutAfterResize(window);
        return r;
    }
    case WM_SETFOCUS: {
        LRESULT r = CallPaneProcedure(window, message, wParam, lParam);
        // the caption shows where the keyboard is: a reopen hides the frame while it has the
        // focus, and its caption would otherwise stay drawn inactive
        SendMessageA(window, WM_NCACTIVATE, TRUE, 0);
        return r;
    }
    case WM_CONTEXTMENU:
        if (!(StatusWord & kStatusMemoEditing)) SetFocus(window);
        // The casts keep the sign: a keyboard request carries 0xFFFF in both words, which must
        // arrive as -1, and screen points left of or above the primary monitor are negative.
        ShowIndexContextMenu(window, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return 0;
    default:
        if (!PersonIndexShown()) {
            LRESULT result = 0;
            // A message the drag has taken ends here with the drag's own result; the pane's
            // procedure does not see it.
            if (OfferToGenreTreeDrag(window, message, wParam, lParam, &result)) return result;
        }
        break;
    }
    return CallPaneProcedure(window, message, wParam, lParam);
}

void OnTitleListNotify(HWND, WPARAM wParam, LPARAM) {
    HWND list = TitleList();
    if (!list || !Shell.catalogueLoaded || Catalogue.handle == kNoFile) return;
    switch (HIWORD(wParam)) {
    case LBN_SELCHANGE:
        ChooseRow(list, false);
        break;
    case LBN_DBLCLK:
        ChooseRow(list, true);
        break;
    case LBN_SETFOCUS:
        Shell.activePane = &Pane(kTitleListPane);
        FlashWindow(list, TRUE);
        break;
    case LBN_KILLFOCUS:
        FlashWindow(list, FALSE);
        break;
    }
}

void ShowIndexContextMenu(HWND list, int x, int y) {
    if (InRecovery() || !Shell.main) return;
    bool forPerson = PersonIndexShown();
    if (ShownIndex().record->selected == kNull) return;
    // an unchanged edit ends as it would by a click elsewhere
    if (MemoEndsOnFocusLoss()) OnEditMemo(Shell.main, IDM_EDIT_MEMO, kMemoFocusLost);
    POINT at = {x, y};
    if (x == -1 && y == -1) GetCursorPos(&at);
    // LBItemFromPt takes a screen point and gives -1 when no item lies under it; FALSE keeps the
    // list from scrolling.
    int row = LBItemFromPt(list, at, FALSE);
    if (row < 0) {
        RECT frame;
        GetWindowRect(list, &frame);
        // With the mouse outside the frame, as a keyboard request may find it, the menu opens at
        // the frame's top left corner.
        if (!PtInRect(&frame, at)) at = POINT{frame.left, frame.top};
        if (!forPerson) DisplaySelectedMovie(TitleRecord.selected, kTitleListPane);
    } else if (forPerson || !(StatusWord & kStatusMemoEditing)) {
        // LB_SETCURSEL does not notify the parent, so the notification is sent by hand and the row
        // takes the same path as a click. It is finished before the menu states are computed,
        // which therefore see the new selection. In the title index during memo editing neither
        // branch runs and the selection stays.
        SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
        SendMessageA(Shell.main, WM_COMMAND, MAKEWPARAM(IDC_TITLE_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    }
    UpdateMenuStates(kMenuEditPopupOnly | (forPerson ? kMenuForPerson : 0));
    HMENU edit = GetSubMenu(GetMenu(Shell.main), 1);
    if (edit) TrackPopupMenu(edit, TPM_RIGHTBUTTON, at.x, at.y, 0, Shell.main, nullptr);
}

// --- StoreNotify ---

void ShowFirstMovie() {
    if (PersonIndexShown()) {
        StatusWord &= ~kStatusPersonIndex;
        SetPersonIndexButton(false);
    }
    UpdateMenuStates(kMenuSetBar | kMenuBarEnabled);
    HWND list = TitleList();
    if (!list) return;
    Shell.activePane = &Pane(kTitleListPane);
    ShowWindow(list, SW_SHOW);
    UpdateIndexCaption();
    SetFocus(list);
}

Handle SelectionAfterDelete(Handle movie, bool* shown) {
    *shown = false;
    HWND list = TitleList();
    if (!list || PersonIndexShown() || movie == kNull) return kNull;
    // A movie of another slot is not in the list, so `shown` stays false and RefreshAfterDelete
    // keeps the present selection.
    if (SlotOfNames(At<MovieNode>(movie)->names) != TitleRecord.slot) return kNull;
    *shown = true;
    int row = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
    TitleFilter filter = CurrentTitleFilter();
    Handle h = row >= 0 ? NthVisibleMovie(Model.movieLists[TitleRecord.slot], row, filter) : kNull;
    // Must run before the deletion, while the movie still links to its successor. With rows A, B,
    // C and B selected, deleting B gives C; deleting a selected C gives kNull, which
    // RefreshAfterDelete turns into kHintLast.
    if (h == movie) h = NextVisibleEntry(kTitleIndex, h, filter);
    return h;
}

void RefreshAfterDelete(bool empty, bool slotShown, Handle select) {
    HWND list = TitleList();
    if (empty) {
        // the empty catalogue's display: no list, no panes, nothing to click in the grid
        StatusWord |= kStatusFilling;
        if (list) SendMessageA(list, LB_RESETCONTENT, 0, 0);
        for (int slot = kTitleListPane; slot >= kTitlePane; --slot) {
            if (HWND w = Shell.panes[slot].window) ShowWindow(w, SW_HIDE);
        }
        StatusWord &= ~(kStatusFilling | kStatusPanesVisible);
        // A fresh record drops the slot and the selected handle, which would otherwise still name
        // a deleted movie.
        TitleRecord = IndexRecord();
        Pane(kTitleListPane).selected = kNull;
        SetSlotLetter(-1);
        ClearMovieDisplay();
        ShowImageButton(false);
        UpdateHistoryButtons();
        if (Shell.main) InvalidateRect(Shell.main, nullptr, TRUE);
        DrawToolbarDate();
        return;
    }
    // persons left without movies leave the person index
    SelectPersonSlotInList(PersonRecord.slot, kHintKeep);
    // Three cases: the movie remembered by SelectionAfterDelete, the last entry when there was
    // none after it, or the selection left alone when the deleted movie's slot was not shown.
    SelectTitleSlotInList(TitleRecord.slot, slotShown ? (select != kNull ? select : kHintLast) : kHintKeep);
    ToolWindowsAfterDelete();
}

void ShowRestoredMovie(Handle movie) {
    if (movie == kNull) return;
    SelectTitleSlotInList(SlotOfNames(At<MovieNode>(movie)->names), movie);
}

void ShowStoredMovieInIndex(const StoredMovie& plan) {
    if (plan.movie == kNull) return;
    // the user has to see what was stored, whatever the genre tree had chosen
    if (!PassesGenreFilter(At<MovieNode>(plan.movie))) ResetGenreTreeFilter();
    if (PersonIndexShown()) SelectPersonSlotInList(PersonRecord.slot, kHintKeep);
    // The title slot is selected after the person index is refilled, so the stored movie is the
    // last selection made.
    SelectTitleSlotInList(plan.slot, plan.movie);
}

}  // namespace kv
