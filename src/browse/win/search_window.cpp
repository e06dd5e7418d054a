// The search window FIND: its creation from command 40032, the option buttons and menus, the
// two widths, the searches and the result list, the selection of a result, the searcher list of
// 共演共作 with its name completion, and its end.
#include "browse/win/search_window.h"

#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "base/messages.h"
#include "base/profile.h"
#include "base/win/dialogs.h"
#include "base/win/drawing.h"
#include "base/win/menus.h"
#include "base/win/saved_windows.h"
#include "base/win/shell_state.h"
#include "browse/movie_display.h"
#include "browse/resource_ids.h"
#include "browse/search_window.h"
#include "browse/staff_movie_list.h"
#include "browse/title_index.h"
#include "browse/win/browse_windows.h"
#include "browse/win/list_pane.h"
#include "browse/win/staff_movies_window.h"
#include "resources/resource.h"
#include "store/changes.h"
#include "store/model.h"
#include "store/status.h"

namespace kv {

namespace {

// Posted to the window when the store changed what it may list: the list is shown again.
constexpr UINT kRefreshMessage = WM_APP + 71;
// 対象2 is built as a column of this many items before a new column starts.
constexpr int kSubItemColumnLength = 18;
// The positions of the menu bar's popups.
enum { kTargetMenu = 0, kSubItemMenu = 1, kOrderMenu = 2, kOptionMenu = 3 };
// The searcher controls, shown only for 共演共作.
const int kSearcherControls[] = {IDC_FIND_READING, IDC_FIND_ADD_SEARCHER, IDC_FIND_SEARCHERS_LABEL,
                                 IDC_FIND_SEARCHERS, IDC_FIND_REMOVE_SEARCHER};

// Allocated by OnSearch and handed to the dialog at WM_INITDIALOG, which keeps it as its dialog
// state; from then on the dialog owns it and WM_NCDESTROY deletes it. The control handles are
// looked up once in OnInitDialog and stay valid for the window's life.
struct FindWindow {
    SearchWindowState state;
    HWND dialog = nullptr;
    HWND toolbar = nullptr;
    HWND word = nullptr;
    HWND results = nullptr;
    HWND searchers = nullptr;
    // Both widths are measured once, in OnInitDialog, while the dialog still has the size of its
    // template; Layout then switches between them.
    int fullWidth = 0;
    int narrowWidth = 0;
    void* completion = nullptr;   // the name completion popup while 共演共作 is the target
    bool settingWord = false;     // the window itself is putting a text into the word box
};

FindWindow* Window(HWND dialog) { return DialogState<FindWindow>(dialog); }
// Null while the search window is closed. The functions called from outside start here, so they do
// nothing, or report nothing, without the window.
FindWindow* OpenWindow() {
    HWND d = Pane(kSearchPane).window;
    return d ? Window(d) : nullptr;
}

// The high bit of GetKeyState means the key is down, which makes the SHORT negative.
bool ShiftHeld() { return GetKeyState(VK_SHIFT) < 0; }

HMENU SubMenu(FindWindow* w, int position) { return GetSubMenu(GetMenu(w->dialog), position); }

// SetWindowTextA makes the edit send EN_CHANGE before it returns. The flag is up for just that
// time, so OnCommand doesn't take the text for the user's typing and forget the chosen person.
void SetWordText(FindWindow* w, const char* text) {
    w->settingWord = true;
    SetWindowTextA(w->word, text);
    w->settingWord = false;
}

// --- options, orders, menus -------------------------------------------------------------------

bool* OptionOf(FindWindow* w, int command) {
    // Callers pass a command from IDM_FIND_CASE to IDM_FIND_GENRE; anything other than the first
    // two ends at the genre option, so a new option needs its own case here.
    switch (command) {
    case IDM_FIND_CASE: return &w->state.options.caseSensitive;
    case IDM_FIND_READINGS: return &w->state.options.readings;
    default: return &w->state.options.currentGenre;
    }
}

// The order commands have no button on the option toolbar, so they pass onToolbar as false and
// change in the menu alone.
void EnableCommand(FindWindow* w, int command, bool enabled, bool onToolbar) {
    EnableMenuItem(GetMenu(w->dialog), static_cast<UINT>(command), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    if (onToolbar) SendMessageA(w->toolbar, TB_ENABLEBUTTON, static_cast<WPARAM>(command), MAKELONG(enabled, 0));
}

void ShowOptionChecks(FindWindow* w) {
    // The loop needs the option commands to have consecutive ids, as does the range test in
    // OnCommand.
    for (int command = IDM_FIND_CASE; command <= IDM_FIND_GENRE; ++command) {
        bool on = *OptionOf(w, command);
        CheckMenuItem(GetMenu(w->dialog), static_cast<UINT>(command), MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
        SendMessageA(w->toolbar, TB_CHECKBUTTON, static_cast<WPARAM>(command), MAKELONG(on, 0));
    }
}

void ShowOrderChecks(FindWindow* w) {
    HMENU orders = SubMenu(w, kOrderMenu);
    // The order's value is the offset from IDM_FIND_BY_YEAR: order 0 marks that command itself,
    // order 1 the one after it. OnCommand reverses the same sum, so the command ids and MovieOrder
    // must keep the same sequence.
    CheckMenuRadioItem(orders, IDM_FIND_BY_YEAR, IDM_FIND_BY_VALUE, IDM_FIND_BY_YEAR + w->state.order, MF_BYCOMMAND);
    CheckMenuItem(orders, IDM_FIND_REVERSE, MF_BYCOMMAND | (w->state.reverse ? MF_CHECKED : MF_UNCHECKED));
}

void ShowCaption(FindWindow* w) {
    char caption[128];
    SearchWindowCaption(w->state, caption, sizeof caption);
    SetWindowTextA(w->dialog, caption);
}

// 対象1 from the target table, in target order.
void BuildTargetMenu(FindWindow* w) {
    HMENU targets = SubMenu(w, kTargetMenu);
    while (GetMenuItemCount(targets) > 0) DeleteMenu(targets, 0, MF_BYPOSITION);
    // ShowState marks IDM_FIND_TARGET_FIRST plus the target, and OnCommand subtracts it again, so
    // the commands in the table must run on from there in target order.
    for (const SearchTarget& t : SearchTargets) AppendMenuA(targets, MF_STRING, t.command, t.menuText);
}

void BuildSubItemMenu(FindWindow* w) {
    HMENU sub = SubMenu(w, kSubItemMenu);
    while (GetMenuItemCount(sub) > 0) DeleteMenu(sub, 0, MF_BYPOSITION);
    for (int i = 0; i < w->state.subCount; ++i) AppendNumberedItem(sub, w->state.subItems[i].name, i, kSubItemColumnLength);
    // With no items the radio range would end before its first command, so the mark is left out.
    if (w->state.subCount > 0)
        CheckMenuRadioItem(sub, IDM_FIND_SUBITEM_FIRST, IDM_FIND_SUBITEM_FIRST + w->state.subCount - 1,
                           IDM_FIND_SUBITEM_FIRST + w->state.subIndex, MF_BYCOMMAND);
}

// Everything the state enables, checks and names.
void ShowState(FindWindow* w) {
    // Called after a change of target or sub item. It derives the enabled commands from the state,
    // then rebuilds the sub item menu, since another target may bring other items.
    SearchWindowView v = ViewOfSearchWindow(w->state, GenreFilter != 0);
    HMENU menu = GetMenu(w->dialog);
    // A popup on the menu bar has no command id, so it is addressed by position. Its greying isn't
    // painted until DrawMenuBar below.
    EnableMenuItem(menu, kSubItemMenu, MF_BYPOSITION | (v.subMenu ? MF_ENABLED : MF_GRAYED));
    CheckMenuRadioItem(SubMenu(w, kTargetMenu), IDM_FIND_TARGET_FIRST, IDM_FIND_TARGET_LAST,
                       IDM_FIND_TARGET_FIRST + w->state.target, MF_BYCOMMAND);
    EnableCommand(w, IDM_FIND_CASE, v.caseEnabled, true);
    EnableCommand(w, IDM_FIND_READINGS, v.readingsEnabled, true);
    EnableCommand(w, IDM_FIND_GENRE, v.genreEnabled, true);
    EnableCommand(w, IDM_FIND_BY_YEAR, v.yearOrderEnabled, false);
    EnableCommand(w, IDM_FIND_BY_DATE, v.yearOrderEnabled, false);
    EnableCommand(w, IDM_FIND_BY_VALUE, v.valueOrderEnabled, false);
    BuildSubItemMenu(w);
    ShowOrderChecks(w);
    ShowOptionChecks(w);
    ShowCaption(w);
    DrawMenuBar(w->dialog);
}

// --- the result list ---------------------------------------------------------------------------

// The list box filled from the results in their order, the previous selection kept where it
// is still listed; the pane record and the hit count follow.
void ShowResults(FindWindow* w) {
    // Run after each search and each store change, even when nothing was found, because the pane
    // record must not keep pointing at an earlier result array. Whether the rows are movies or
    // persons is read from the results' own flags, not from the target now chosen, which may
    // already differ.
    PaneRecord& pane = Pane(kSearchPane);
    int count = SearchResults.items ? SearchResults.count : 0;
    bool movies = ResultsAreMovies(SearchResults.flags);
    // Read before LB_RESETCONTENT, which drops the selection; RowToSelect gets it along with the
    // entry that was selected.
    int oldRow = static_cast<int>(SendMessageA(w->results, LB_GETCURSEL, 0, 0));
    SendMessageA(w->results, WM_SETREDRAW, FALSE, 0);
    SendMessageA(w->results, LB_RESETCONTENT, 0, 0);
    HDC dc = GetDC(w->results);
    // A fresh DC holds the system font, so the list's own font is selected before the texts are
    // measured. The old one goes back before the DC is released.
    HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(w->results, WM_GETFONT, 0, 0)));
    int widest = 0;
    for (int i = 0; i < count; ++i) {
        Handle h = SearchResults.items[i].node;
        const char* text = movies ? MovieTitle(At<MovieNode>(h)) : PersonName(At<PersonNode>(h));
        SendMessageA(w->results, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        SIZE size;
        if (GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size) && size.cx > widest)
            widest = size.cx;
    }
    SelectObject(dc, oldFont);
    ReleaseDC(w->results, dc);
    // The list scrolls sideways up to this extent: a widest text of 240 pixels gives 242, an empty
    // list 2.
    SendMessageA(w->results, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + 2), 0);
    int row = RowToSelect(SearchResults.items, count, pane.selected, oldRow, true);
    // A row of -1 clears the selection. LB_SETCURSEL sends no LBN_SELCHANGE, so nothing is
    // displayed by this; Search calls FollowSelection for that.
    SendMessageA(w->results, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    SendMessageA(w->results, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(w->results, nullptr, TRUE);
    // The record borrows the array and doesn't copy it. EntryAt in list_pane.cpp steps through it
    // by the stride given to RegisterToolWindow and reads a Handle at the start of the entry, so
    // node has to stay the first member of ResultItem.
    pane.items = SearchResults.items;
    pane.count = static_cast<uint32_t>(count);
    pane.selected = row >= 0 ? SearchResults.items[row].node : kNull;
    SetDlgItemInt(w->dialog, IDC_FIND_COUNT, static_cast<UINT>(count), FALSE);
}

// The staff type a person's staff movie list is filtered by: the chosen one for 人名, all
// types for 全人名 and for 個人情報.
int StaffFilter(const FindWindow* w) {
    uint8_t code = ChosenSubItem(w->state);
    if (w->state.target != kTargetPersonName && w->state.target != kTargetCoStaff) return kAllTypes;
    // The code for all types, and a code outside the range of staff types, both become kAllTypes.
    // The searcher list of 共演共作 is filtered by the chosen item just as 人名 is.
    return code == kSubItemAllTypes || code >= kAllTypes ? kAllTypes : code;
}

// A plain selection refreshes the staff movie list, a double click opens it, and a selection with
// Shift held shows the personal information instead. Shift has no effect on a double click.
void PersonSelected(FindWindow* w, Handle person, bool doubleClick) {
    if (person == kNull) return;
    if (!doubleClick && ShiftHeld()) {
        // False because Shift has been tested here already; with true ShowPersonalInfo would test
        // it again.
        ShowPersonalInfo(person, false);
    } else if (doubleClick) {
        OpenStaffMovieList(person, StaffFilter(w));
    } else {
        RefreshStaffMovieList(person, StaffFilter(w));
    }
}

void DisplayMovie(Handle movie) {
    if (movie != kNull && ListWindow.displayMovie) ListWindow.displayMovie(movie, kSearchPane);
}

// After a search: the selected entry shown (a movie) or followed (a person), the focus on the
// list; without one the main list supplies the display again if this window did.
void FollowSelection(FindWindow* w) {
    // ShowResults has just set this entry, without a notification from the list box, so the
    // display has to be brought up to date here.
    Handle selected = Pane(kSearchPane).selected;
    if (selected != kNull) {
        if (ResultsAreMovies(SearchResults.flags)) {
            DisplayMovie(selected);
        } else {
            PersonSelected(w, selected, false);
        }
        // The focus moves when there is something to select; after an empty result it stays where
        // it was, such as in the word box for another try.
        SetFocus(w->results);
    } else if (DisplayedSourcePane() == kSearchPane && ListWindow.showMainSelection) {
        ListWindow.showMainSelection();
    }
}

// The word is read from the box again, so the search uses what is shown there whatever
// notifications came before. The list is refilled even if the search didn't run, but the selection
// is followed, and the focus moved, only if it did.
void Search(FindWindow* w, SearchRunKind kind) {
    char text[kMaxSearchWord + 1];
    GetWindowTextA(w->word, text, sizeof text);
    SearchWordTyped(&w->state, text);
    SearchRunOutcome o = RunWindowSearch(&w->state, kind);
    if (o.message) ShowMessage(o.message, o.number);
    ShowResults(w);
    if (o.ran) FollowSelection(w);
}

// A person of the results selected or double-clicked (ListPaneProc leaves them to the window;
// the movies are a list window's like any other).
void PersonPicked(FindWindow* w, bool doubleClick) {
    // OnListNotify has stored the picked entry in the pane record before it replies
    // kReplySearchSelection, so the record is read here rather than the list box.
    PersonSelected(w, Pane(kSearchPane).selected, doubleClick);
}

// --- 共演共作: the layout, the completion and the searcher list --------------------------------

void OnPersonChosen(HWND dialog, Handle person) {
    // The name goes in through SetWordText, so its EN_CHANGE doesn't clear the choice. The button
    // is enabled before it gets the focus, as a disabled window can't take it; Enter then adds the
    // person through OnOk.
    FindWindow* w = Window(dialog);
    if (!w || person == kNull) return;
    SetWordText(w, PersonName(At<PersonNode>(person)));
    w->state.chosen = person;
    HWND add = GetDlgItem(dialog, IDC_FIND_ADD_SEARCHER);
    EnableWindow(add, TRUE);
    SetFocus(add);
}

// May be called repeatedly with the same value: it attaches only without a popup and detaches only
// with one. Layout and OnDestroy rely on this. If attach returned null, the next Layout for 共演共作
// tries again.
void AttachCompletion(FindWindow* w, bool attach) {
    const SearchCompletionCalls& c = ListWindow.completion;
    if (attach && !w->completion && c.attach) w->completion = c.attach(w->dialog, OnPersonChosen);
    if (!attach && w->completion) {
        if (c.detach) c.detach(w->completion);
        w->completion = nullptr;
    }
}

void Layout(FindWindow* w, bool coStaff) {
    RECT r;
    GetWindowRect(w->dialog, &r);
    // SWP_NOMOVE makes the two zeros meaningless: only the width changes, and the height is passed
    // back as measured.
    SetWindowPos(w->dialog, nullptr, 0, 0, coStaff ? w->fullWidth : w->narrowWidth, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (int id : kSearcherControls) ShowWindow(GetDlgItem(w->dialog, id), coStaff ? SW_SHOW : SW_HIDE);
    // Both buttons start disabled after a change of target. Choosing a person in the completion
    // enables the first, selecting a searcher the second.
    EnableWindow(GetDlgItem(w->dialog, IDC_FIND_ADD_SEARCHER), FALSE);
    EnableWindow(GetDlgItem(w->dialog, IDC_FIND_REMOVE_SEARCHER), FALSE);
    AttachCompletion(w, coStaff);
}

void AddSearcherFromWord(FindWindow* w) {
    char text[kMaxSearchWord + 1];
    GetWindowTextA(w->word, text, sizeof text);
    // Copied before the call, which works on the state holding it, so that the name added to the
    // list box is the chosen person's.
    Handle person = w->state.chosen;
    // A row is added only when AddChosenSearcher accepted the person, which keeps list rows and
    // state.searchers.entries in step. Removing and picking a searcher use the row directly as the
    // index.
    if (text[0] && AddChosenSearcher(&w->state))
        SendMessageA(w->searchers, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(PersonName(At<PersonNode>(person))));
    w->state.chosen = kNull;
    SetWordText(w, "");
    // SetWordText has kept the EN_CHANGE from OnCommand, so the popup must be told here that the
    // word is now empty.
    if (w->completion && ListWindow.completion.textChanged) ListWindow.completion.textChanged(w->completion, "");
    EnableWindow(GetDlgItem(w->dialog, IDC_FIND_ADD_SEARCHER), FALSE);
    // The button just disabled may be the one with the focus, where further keys would be lost;
    // the word box takes it, ready for the next name.
    SetFocus(w->word);
}

void RemoveSelectedSearcher(FindWindow* w) {
    int row = static_cast<int>(SendMessageA(w->searchers, LB_GETCURSEL, 0, 0));
    // LB_GETCURSEL gives -1 without a selection. With three searchers, rows 0 to 2 pass and the
    // entry is removed from the state and the list box alike.
    if (row < 0 || row >= w->state.searchers.count) return;
    RemoveSearcher(&w->state.searchers, row);
    SendMessageA(w->searchers, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
    if (w->state.searchers.count == 0) EnableWindow(GetDlgItem(w->dialog, IDC_FIND_REMOVE_SEARCHER), FALSE);
}

void SearcherPicked(FindWindow* w) {
    int row = static_cast<int>(SendMessageA(w->searchers, LB_GETCURSEL, 0, 0));
    if (row < 0 || row >= w->state.searchers.count) return;
    EnableWindow(GetDlgItem(w->dialog, IDC_FIND_REMOVE_SEARCHER), TRUE);
    RefreshStaffMovieList(w->state.searchers.entries[row].person, StaffFilter(w));
}

// --- commands ------------------------------------------------------------------------------------

void ChooseTarget(FindWindow* w, int target) {
    // Taken before ChooseSearchTarget replaces the target; afterwards the old kind of list could
    // no longer be told.
    bool wasMovies = ResultsAreMovies(SearchTargets[w->state.target].flags);
    if (ChooseSearchTarget(&w->state, target)) ShowResults(w);
    // person results cannot supply the display: the main list does again
    if (wasMovies && !ResultsAreMovies(SearchTargets[target].flags) && DisplayedSourcePane() == kSearchPane &&
        ListWindow.showMainSelection)
        ListWindow.showMainSelection();
    Layout(w, target == kTargetCoStaff);
    ShowState(w);
}

// Enter arrives here unless the result list has the focus, in which case ListPaneProc turns it
// into a double click. For 共演共作, a person still waiting in the word box is added to the searchers
// first, and a later Enter runs the search.
void OnOk(FindWindow* w) {
    HWND focus = GetFocus();
    if (w->state.target == kTargetCoStaff &&
        (focus == GetDlgItem(w->dialog, IDC_FIND_ADD_SEARCHER) || w->state.chosen != kNull)) {
        AddSearcherFromWord(w);
        return;
    }
    // Shift narrows the present results: with 12 hits it searches within those 12, with none it is
    // a full search like Enter alone.
    Search(w, ShiftHeld() && SearchResults.count > 0 ? kRunWithin : kRunAll);
}

// Menu items, toolbar buttons, controls and the window's own posted commands all come through
// here. The consecutive ranges are tested first and turned into an index by subtracting their
// first id.
void OnCommand(FindWindow* w, int id, int notify) {
    if (id >= IDM_FIND_TARGET_FIRST && id <= IDM_FIND_TARGET_LAST) {
        ChooseTarget(w, id - IDM_FIND_TARGET_FIRST);
    } else if (id >= IDM_FIND_SUBITEM_FIRST && id < IDM_FIND_SUBITEM_FIRST + kMaxSubItems) {
        ChooseSearchSubItem(&w->state, id - static_cast<int>(IDM_FIND_SUBITEM_FIRST));
        ShowState(w);
    } else if (id >= IDM_FIND_BY_YEAR && id <= IDM_FIND_BY_VALUE) {
        ChooseSearchOrder(&w->state, static_cast<MovieOrder>(id - IDM_FIND_BY_YEAR));
        ShowOrderChecks(w);
        Search(w, kRunResort);
    } else if (id == IDM_FIND_REVERSE) {
        w->state.reverse = !w->state.reverse;
        // The profile bit is flipped along with the state, as OnInitDialog passes that bit to
        // ResetSearchWindow when the window next opens.
        ProfileEnv.flags ^= kProfileSearchReverse;
        ShowOrderChecks(w);
        Search(w, kRunResort);
    } else if (id >= IDM_FIND_CASE && id <= IDM_FIND_GENRE) {
        // Changing an option runs no search; it counts from the next one. ShowOptionChecks then
        // sets menu and button to the same value, whichever of the two was used.
        bool* option = OptionOf(w, id);
        *option = !*option;
        ShowOptionChecks(w);
    } else {
        switch (id) {
        case IDOK:
            OnOk(w);
            break;
        case IDC_FIND_RESEARCH:
            if (w->state.target == kTargetCoStaff && w->state.chosen != kNull) {
                AddSearcherFromWord(w);
            } else {
                Search(w, kRunWithin);
            }
            break;
        case IDC_FIND_ADD_SEARCHER:
            if (notify == BN_CLICKED) AddSearcherFromWord(w);
            break;
        case IDC_FIND_REMOVE_SEARCHER:
            if (notify == BN_CLICKED) RemoveSelectedSearcher(w);
            break;
        case IDC_FIND_SEARCHERS:
            if (notify == LBN_SELCHANGE) SearcherPicked(w);
            break;
        case IDC_FIND_WORD:
            // Passes on the user's typing alone: texts the window sets itself are flagged, and
            // changes while the focus is elsewhere are ignored.
            if (notify == EN_CHANGE && !w->settingWord && GetFocus() == w->word) {
                char text[kMaxSearchWord + 16];
                GetWindowTextA(w->word, text, sizeof text);
                if (w->state.target == kTargetCoStaff) {
                    // Once the name is edited it no longer stands for the person chosen from the
                    // completion, so the choice is dropped and can't be added under a different
                    // text.
                    if (w->state.chosen != kNull) {
                        w->state.chosen = kNull;
                        EnableWindow(GetDlgItem(w->dialog, IDC_FIND_ADD_SEARCHER), FALSE);
                    }
                    if (w->completion && ListWindow.completion.textChanged)
                        ListWindow.completion.textChanged(w->completion, text);
                }
                if (SearchWordTyped(&w->state, text))
                    PostMessageA(w->dialog, WM_COMMAND, IDM_FIND_TARGET_FIRST + kTargetViewingDate, 0);
            }
            break;
        default:
            break;
        }
    }
}

// --- the window ------------------------------------------------------------------------------------

void HearStoreChange(StoreChange, Handle, Handle) {
    // Posted, so the refill runs from the message loop and not in the middle of the store's
    // change. The window is looked up at that moment, so a change after it has closed is ignored.
    HWND d = Pane(kSearchPane).window;
    if (d) PostMessageA(d, kRefreshMessage, 0, 0);
}

void CreateOptionButtons(FindWindow* w) {
    // Three buttons with a separator between neighbours: option 0 lands at index 0, separators at
    // 1 and 3, options 1 and 2 at indexes 2 and 4.
    TBBUTTON buttons[5] = {};
    const int commands[3] = {IDM_FIND_CASE, IDM_FIND_READINGS, IDM_FIND_GENRE};
    for (int i = 0, b = 0; i < 3; ++i) {
        if (i > 0) buttons[b++].fsStyle = BTNS_SEP;
        buttons[b].iBitmap = i;
        buttons[b].idCommand = commands[i];
        buttons[b].fsState = TBSTATE_ENABLED;
        buttons[b].fsStyle = BTNS_CHECK;
        ++b;
    }
    w->toolbar = CreateToolbarEx(w->dialog, WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS | TBSTYLE_FLAT | CCS_NODIVIDER,
                                 IDC_FIND_TOOLBAR, 3, Shell.instance, IDB_FIND_OPTIONS, buttons, 5, 14, 13, 14, 13,
                                 sizeof(TBBUTTON));
}

const char* OptionTip(UINT_PTR command) {
    switch (command) {
    case IDM_FIND_CASE: return "大文字と小文字を区別";
    case IDM_FIND_READINGS: return "フリガナを検索";
    case IDM_FIND_GENRE: return "現在のジャンルで検索";
    default: return nullptr;
    }
}

// The narrow width: up to the result list with the margin it has on its left, and no less
// than the menu bar needs on one line.
int NarrowWidth(FindWindow* w) {
    // Example: window left at 100, list from 110 to 300. The list needs 200 and the left margin of
    // 10 is repeated, giving 210. If the last menu item ends at 330, the menu needs 230 plus the
    // frame and 4, and that wins. The result never exceeds the full width.
    RECT window, list;
    GetWindowRect(w->dialog, &window);
    GetWindowRect(w->results, &list);
    int width = (list.right - window.left) + (list.left - window.left);
    HMENU menu = GetMenu(w->dialog);
    RECT item;
    int last = GetMenuItemCount(menu) - 1;
    if (last >= 0 && GetMenuItemRect(w->dialog, menu, static_cast<UINT>(last), &item) && item.right > item.left) {
        int menuWidth = (item.right - window.left) + GetSystemMetrics(SM_CXDLGFRAME) + 4;
        if (menuWidth > width) width = menuWidth;
    }
    return width < w->fullWidth ? width : w->fullWidth;
}

BOOL OnInitDialog(HWND dialog, FindWindow* w) {
    // Comes first because Window() finds the FindWindow through it, and until then FindProc
    // ignores what the dialog receives.
    SetDialogState(dialog, w);
    w->dialog = dialog;
    w->word = GetDlgItem(dialog, IDC_FIND_WORD);
    w->results = GetDlgItem(dialog, IDC_FIND_RESULTS);
    w->searchers = GetDlgItem(dialog, IDC_FIND_SEARCHERS);
    SendMessageA(w->word, EM_LIMITTEXT, kMaxSearchWord, 0);
    // Must precede the ListPaneProc call below, which finds the list box through the window and
    // control id entered in this record.
    PaneRecord& pane = RegisterToolWindow(dialog, kSearchPane, IDC_FIND_RESULTS, kPaneDialog | kPaneNoInputWhileMemo,
                                          static_cast<int32_t>(sizeof(ResultItem)), &ProfileEnv.searchWindow);
    CreateOptionButtons(w);
    BuildTargetMenu(w);
    RECT r;
    GetWindowRect(dialog, &r);
    w->fullWidth = r.right - r.left;
    w->narrowWidth = NarrowWidth(w);
    // FindProc keeps WM_INITDIALOG to itself, so the shared procedure gets it by hand; this
    // subclasses the result list for the drag.
    ListPaneProc(&pane, WM_INITDIALOG, 0, 0);
    POINT first;
    PlaceAtSavedRect(dialog, ProfileEnv.searchWindow, FirstToolWindowPlace(dialog, false, &first) ? &first : nullptr);
    SearchWindowStart start = ResetSearchWindow(&w->state, (ProfileEnv.flags & kProfileSearchReverse) != 0);
    SetWordText(w, w->state.word);
    // Posted so that ChooseTarget, with its layout and completion, runs once the dialog has been
    // created. Until then ShowState and ShowResults below give it a consistent first look.
    PostMessageA(dialog, WM_COMMAND, IDM_FIND_TARGET_FIRST + start.target, 0);
    // The command toggles the option, so it is posted only when the start value asks for it to be
    // on.
    if (start.caseSensitive) PostMessageA(dialog, WM_COMMAND, IDM_FIND_CASE, 0);
    ListenSearchResultsToStore();
    SubscribeStoreChanges(HearStoreChange);
    ShowState(w);
    ShowResults(w);
    return TRUE;
}

// The window's end (Cancel through ListPaneProc, which then moves the focus on, or its owner's
// end): the completion's procedures back, the results and the toolbar button released.
void OnDestroy(FindWindow* w) {
    // At WM_DESTROY the child controls still exist, so the word box can be given its own procedure
    // back.
    AttachCompletion(w, false);
    PaneRecord& pane = Pane(kSearchPane);
    if (Shell.activePane == &pane) Shell.activePane = nullptr;
    // The record lets go of the result array before ClearSearchResults runs, so it never points at
    // released entries. The slot is put back because the default record doesn't carry it.
    pane = PaneRecord();
    pane.slot = kSearchPane;
    ClearSearchResults();
    if (Shell.toolbar) SendMessageA(Shell.toolbar, TB_CHECKBUTTON, IDM_SEARCH, FALSE);
}

INT_PTR CALLBACK FindProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return OnInitDialog(dialog, reinterpret_cast<FindWindow*>(lParam));
    FindWindow* w = Window(dialog);
    // Messages sent before WM_INITDIALOG or after WM_NCDESTROY find no state and get the default
    // handling.
    if (!w) return FALSE;
    // Esc while the name completion list is shown closes only the list
    if (message == WM_COMMAND && w->completion && ListWindow.completion.command &&
        ListWindow.completion.command(w->completion, LOWORD(wParam), HIWORD(wParam)))
        return TRUE;
    PaneRecord* pane = &Pane(kSearchPane);
    // The comparison fails before the window is registered and after OnDestroy has reset the
    // record, so the shared procedure never works on a record that isn't this window's.
    int reply = pane->window == dialog ? ListPaneProc(pane, message, wParam, lParam) : kReplyNotHandled;
    if (reply < kReplySearchSelection) return reply;
    switch (reply) {
    case kReplySearchSelection:
        PersonPicked(w, HIWORD(wParam) == LBN_DBLCLK);
        return TRUE;
    case kReplyListColours:
        return reinterpret_cast<INT_PTR>(PaintInAreaColours(reinterpret_cast<HDC>(wParam), 0));
    // After Cancel, DestroyWindow has already run WM_NCDESTROY inside ListPaneProc and the
    // FindWindow is deleted. Return at once and don't touch it on this path.
    case kReplyHandled:
        return TRUE;
    }
    switch (message) {
    case WM_COMMAND:
        OnCommand(w, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_NOTIFY: {
        NMHDR* h = reinterpret_cast<NMHDR*>(lParam);
        if (h->code == TTN_GETDISPINFOA) {
            NMTTDISPINFOA* tip = reinterpret_cast<NMTTDISPINFOA*>(lParam);
            const char* text = OptionTip(h->idFrom);
            // The tooltip keeps the pointer, which is fine for string literals; a text built in a
            // local buffer would be gone when it is drawn.
            if (text) tip->lpszText = const_cast<char*>(text);
        }
        return FALSE;
    }
    case WM_INITMENUPOPUP:
        // Renamed items are picked up just before the popup opens. Marking them stale and choosing
        // the current index again refreshes the names without moving the choice, and then the menu
        // is rebuilt from them.
        if (reinterpret_cast<HMENU>(wParam) == SubMenu(w, kSubItemMenu) && (StatusWord & kStatusItemNamesChanged)) {
            StatusWord &= ~kStatusItemNamesChanged;
            w->state.subItemsStale = true;
            ChooseSearchSubItem(&w->state, w->state.subIndex);
            BuildSubItemMenu(w);
        }
        return FALSE;
    case kRefreshMessage:
        ShowResults(w);
        return TRUE;
    case WM_DESTROY:
        OnDestroy(w);
        return FALSE;
    case WM_NCDESTROY:
        SetDialogState(dialog, nullptr);
        // WM_NCDESTROY is the last message a window gets, so the state is freed here and not at
        // WM_DESTROY, which the messages of the closing children still follow.
        delete w;
        return FALSE;
    default:
        return FALSE;
    }
}

}  // namespace

void OnSearch(HWND, WPARAM, LPARAM) {
    bool displayed = DisplayedMovie() != kNull;
    // There is at most one search window, and it opens only while a movie is displayed. If it is
    // already open it is brought to the front instead.
    if (!Pane(kSearchPane).window && displayed) {
        ClearSearchResults();
        FindWindow* w = new (std::nothrow) FindWindow;
        if (!w) {
            ShowMessage(85);
            return;
        }
        HWND d = CreateDialogParamA(Shell.instance, "FIND", Shell.main, FindProc, reinterpret_cast<LPARAM>(w));
        if (!d) {
            delete w;
            ShowMessage(100, IDC_FIND_RESULTS);
            return;
        }
        ShowWindow(d, SW_SHOW);
    } else if (Pane(kSearchPane).window) {
        BringToolWindowToFront(Pane(kSearchPane).window, true);
    }
    // The button follows whether a movie is displayed, so it comes out unchecked when the command
    // could open nothing.
    if (Shell.toolbar) SendMessageA(Shell.toolbar, TB_CHECKBUTTON, IDM_SEARCH, MAKELONG(displayed, 0));
}

// The low 16 bits of the result flags; 0 while the window is closed.
uint32_t SearchWindowTargetFlags() { return OpenWindow() ? (SearchResults.flags & 0xFFFF) : 0; }

// Repeats the search from the stored state without reading the word box. Unlike Search it doesn't
// follow the selection, so the displayed movie and the focus stay as they are.
void SearchWindowAgain() {
    FindWindow* w = OpenWindow();
    if (!w) return;
    SearchRunOutcome o = RunWindowSearch(&w->state, kRunAll);
    if (o.message) ShowMessage(o.message, o.number);
    ShowResults(w);
}

bool SelectSearchResult(Handle movie) {
    FindWindow* w = OpenWindow();
    if (!w || movie == kNull || !ResultsAreMovies(SearchResults.flags)) return false;
    for (int i = 0; i < SearchResults.count; ++i) {
        if (SearchResults.items[i].node != movie) continue;
        // Sets the row and the record by hand: LB_SETCURSEL sends no notification, so the movie
        // isn't displayed a second time. If the movie isn't listed, the selection is left alone
        // and the result is false.
        SendMessageA(w->results, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
        Pane(kSearchPane).selected = movie;
        return true;
    }
    return false;
}

void SearchWindowGenreFilterChanged() {
    FindWindow* w = OpenWindow();
    if (!w) return;
    // The genre option is the one command updated here; the results on show stay until the next
    // search.
    EnableCommand(w, IDM_FIND_GENRE, ViewOfSearchWindow(w->state, GenreFilter != 0).genreEnabled, true);
    DrawMenuBar(w->dialog);
}

}  // namespace kv
