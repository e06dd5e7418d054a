// The person index switch, command 40031 and the staff movie list's links to the main window.
#include "shell/win/person_index.h"

#include "base/win/saved_windows.h"
#include "base/win/shell_state.h"
#include "browse/index_grid.h"
#include "browse/movie_display.h"
#include "browse/staff_movie_list.h"
#include "browse/title_index.h"
#include "browse/win/search_window.h"
#include "browse/win/staff_movies_window.h"
#include "edit/win/staff_info_dialog.h"
#include "platform/platform.h"
#include "resources/resource.h"
#include "edit/memo.h"
#include "shell/win/command_handlers.h"
#include "shell/win/memo_window.h"
#include "shell/win/menu_update.h"
#include "shell/win/movie_panes.h"
#include "shell/win/pane_procs.h"
#include "shell/win/window_calls.h"
#include "shell/win/toolbar.h"
#include "store/model.h"
#include "store/status.h"

namespace kv {

namespace {

// Switches the main index between titles and persons, and carries a person or movie picked in one
// window over to the others. The mode is one bit of StatusWord, while each index keeps its slot
// and selection in its own record, TitleRecord or PersonRecord, so a handler reads the bit first
// and then the record that goes with it. An edited person passes through the dialog into a refresh
// of the index, the staff movie list, the search and the displayed movie. Shift, read from the
// high bit of the key state, turns the pick of a person into a request for personal information.
bool ShiftHeld() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }

// Switching the index ends the multi-level index: typed-index mode off, the typed letters cut
// back to the slot letter, the KanaGrid without its extra cells, the menu item unchecked.
void EndTypedIndex() {
    if (!(StatusWord & kStatusTypedIndex)) return;
    StatusWord &= ~kStatusTypedIndex;
    CutToSlotLetter();
    SetTypedGridCells(false);
    if (StatusWord & kStatusAlphabetGrid) {
        SwitchGrid();
        SetGridButton(false);
    }
    if (Shell.main) {
        if (HMENU menu = GetMenu(Shell.main)) CheckMenuItem(menu, IDM_MULTI_LEVEL_INDEX, MF_BYCOMMAND | MF_UNCHECKED);
        DrawMenuBar(Shell.main);
        InvalidateRect(Shell.main, nullptr, FALSE);
    }
}

// After a person's staff information was stored: the person index keeps its place (on the
// person that now stands for the edited one, when that was selected), the staff movie list
// shows what its person has now, the search runs again and the displayed movie is read again.
void RefreshAfterPersonEdit(const StaffInfoResult& r) {
    if (r.outcome != kStaffInfoStored) return;
    // Person and filter are read before any window is refreshed, so the list is rebuilt below with
    // what it had when the dialog ended.
    Handle shown = StaffMovieListPerson();
    int filter = StaffMovieListFilter();
    int slot = PersonRecord.slot;
    uint32_t hint = kHintKeep;
    // If the edited person was selected and a person now stands for it, the slot comes from that
    // person's names, since a changed name may belong under another letter. In every other case
    // the old slot goes in with kHintKeep.
    if (PersonRecord.selected == r.edited && r.person != kNull) {
        slot = SlotOfNames(At<PersonNode>(r.person)->names);
        hint = r.person;
    }
    SelectPersonSlotInList(slot, hint);
    RefreshStaffMovieList(shown, filter);
    SearchAgain();
    if (Handle movie = DisplayedMovie()) {
        int source = DisplayedSourcePane();
        // A negative source means that no pane is recorded as the supplier, and the title list
        // stands in for it.
        DisplaySelectedMovie(movie, source >= 0 ? source : kTitleListPane);
    }
}

}  // namespace

void OnEditStaffInfo(HWND, WPARAM, LPARAM) {
    bool persons = (StatusWord & kStatusPersonIndex) != 0;
    EditStaffInfoOfPerson(persons ? PersonRecord.selected : StaffMenuPerson());
}

void EditStaffInfoOfPerson(Handle person) {
    if (person == kNull || InRecovery()) return;
    RefreshAfterPersonEdit(RunStaffInfoDialog(person));
    // Tested only after the dialog and the refresh have returned; a fatal I/O status then ends the
    // program with code 1.
    if (StatusWord & kStatusFatalIo) Sys().FatalExit(1);
}

void OnPersonIndex(HWND, WPARAM, LPARAM) {
    // Comes before the test for an empty catalogue, so the button is released on that path too.
    ReleaseToolbarButton(IDM_PERSON_INDEX);
    if (Model.movieCount == 0) return;
    // The bit is flipped before the lists are filled, so `persons` below is the new mode: coming
    // from titles it is true, and the person slot is selected.
    StatusWord ^= kStatusPersonIndex;
    bool persons = (StatusWord & kStatusPersonIndex) != 0;
    if (persons) {
        SelectPersonSlotInList(PersonRecord.slot, kHintKeep);
        UpdateIndexCaption();
    } else {
        SelectTitleSlotInList(TitleRecord.slot, kHintKeep);
        UpdateIndexCaption();
    }
    EndTypedIndex();
    SetPersonIndexButton(persons);
    // Both indexes use the title list pane, so it becomes the active pane whichever mode was
    // chosen.
    PaneRecord& list = Pane(kTitleListPane);
    Shell.activePane = &list;
    if (list.window) SetFocus(list.window);
}

void OnStaffMovies(HWND, WPARAM, LPARAM) {
    if (StaffMovieListOpen()) {
        // An open list is only brought forward; its person and filter stay as they are.
        BringToolWindowToFront(Pane(kStaffMoviesPane).window, false);
        return;
    }
    bool persons = (StatusWord & kStatusPersonIndex) != 0;
    Handle person = StaffListPersonFor(persons, PersonRecord.selected, DisplayedMovie());
    OpenStaffMovieList(person, kAllTypes);
}

void OpenStaffMoviesOfSelectedPerson() { OpenStaffMovieList(PersonRecord.selected, kAllTypes); }

// Moving through the index only refreshes the staff movie list; opening it is left to
// OpenStaffMoviesOfSelectedPerson and the command.
void FollowSelectedPerson(Handle person) {
    if (ShiftHeld()) {
        ShowPersonalInfoOf(person);
        return;
    }
    RefreshStaffMovieList(person, kAllTypes);
}

void StaffNamePressed(Handle person, bool doubleClick) {
    if (ShiftHeld()) {
        ShowPersonalInfoOf(person);
        return;
    }
    if (doubleClick) {
        OpenStaffMovieList(person, kAllTypes);
    } else {
        RefreshStaffMovieList(person, kAllTypes);
    }
}

// Passes the list its own person and filter again, so it is refilled without changing what it is
// about.
void ToolWindowsAfterDelete() { RefreshStaffMovieList(StaffMovieListPerson(), StaffMovieListFilter()); }

// A pane other than these three answers false, and nothing is selected.
bool SelectMovieInToolWindow(int pane, Handle movie) {
    if (pane == kSearchPane) return SelectSearchResult(movie);
    if (pane == kCalendarPane) return SelectMovieInCalendar(movie);
    return pane == kStaffMoviesPane && SelectMovieInStaffList(movie);
}

void ShowListWindowMenu(HWND owner, int x, int y) {
    if (!Shell.main) return;
    // an unchanged edit ends as it would by a click elsewhere
    if (MemoEndsOnFocusLoss()) OnEditMemo(Shell.main, IDM_EDIT_MEMO, kMemoFocusLost);
    // The item states are set before the popup is tracked, because it is the main menu's own popup
    // that is shown, at position 1 counted from zero.
    UpdateMenuStates(kMenuEditPopupOnly);
    HMENU edit = GetSubMenu(GetMenu(Shell.main), 1);
    if (edit) TrackPopupMenu(edit, TPM_RIGHTBUTTON, x, y, 0, owner, nullptr);
}

void PanesFollowReplacedMovie(Handle old, Handle now) {
    for (PaneRecord& pane : Shell.panes) {
        if (pane.selected == old) pane.selected = now;
    }
    StaffMoviesMovieReplaced(old, now);
}

void ShowMainSelectionAgain() {
    if (!(StatusWord & kStatusPersonIndex) && TitleRecord.selected != kNull)
        DisplaySelectedMovie(TitleRecord.selected, kTitleListPane);
}

void ListWindowClosed(int pane) {
    // Unsaved memo text goes before everything else: the display is left alone even when the
    // closed window had supplied the movie.
    if (StatusWord & kStatusMemoChanged) {
        if (HWND memo = Pane(kMemoPane).window) SetFocus(memo);
        return;
    }
    int source = DisplayedSourcePane();
    PaneRecord& list = Pane(kTitleListPane);
    // The range tests stand before the array access, so a source of -1 ends here without indexing
    // Shell.panes.
    if (source == pane || source < 0 || source >= kPaneCount || !Shell.panes[source].window) {
        if (source == pane) ShowMainSelectionAgain();
        Shell.activePane = &list;
        if (list.window) SetFocus(list.window);
        return;
    }
    Shell.activePane = &Shell.panes[source];
    // The list control inside the pane gets the focus where there is one, else the pane's window.
    SetFocus(Shell.panes[source].list ? Shell.panes[source].list : Shell.panes[source].window);
}

}  // namespace kv
