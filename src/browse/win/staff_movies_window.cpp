// The staff movie list window.
#include "browse/win/staff_movies_window.h"

#include <new>

#include "base/display_areas.h"
#include "base/messages.h"
#include "base/profile.h"
#include "base/win/dialogs.h"
#include "base/win/drawing.h"
#include "base/win/saved_windows.h"
#include "base/win/shell_state.h"
#include "browse/staff_movie_list.h"
#include "browse/win/browse_windows.h"
#include "browse/win/list_pane.h"
#include "browse/win/movie_rows.h"
#include "store/format.h"
#include "store/model.h"

namespace kv {

namespace {

// Posted to the window: fill again for the shown person once the change under way is over (a
// merge rewrites many movies; the list is filled once afterwards).
constexpr UINT kRefillCommand = 2500;
// Counted from 0, so this is the second menu of the bar; ShowList empties and refills it for the
// person shown.
constexpr int kTypeMenuPosition = 1;  // "ｽﾀｯﾌ種別(&T)" in the menu bar

// The window's record, from its creation to its end.
struct StaffMoviesWindow {
    StaffMovieList list;        // the person, filter and movies shown
    bool refillPosted = false;  // a kRefillCommand is on its way
    SIZE createdSize = {0, 0};  // the template's size: the smallest the window is sized to
};

PaneRecord& ListPane() { return Pane(kStaffMoviesPane); }
// The open window's record; only called while the window exists.
StaffMoviesWindow& Record() { return *DialogState<StaffMoviesWindow>(ListPane().window); }
StaffMovieList& Shown() { return Record().list; }

// The checks are worked out from the profile and not from the menu's own state, so a changed
// setting must be stored before this is called.
void SetMenuChecks(HWND window) {
    HMENU bar = GetMenu(window);
    if (!bar) return;
    StaffListChecks c = StaffListMenuChecks(StaffListSettingsFromProfile());
    // Checking one item of the range clears the others in it, so the alias pair and the order pair
    // each keep exactly one mark.
    CheckMenuRadioItem(bar, IDM_MOVLIST_INCLUDE_ALIASES, IDM_MOVLIST_EXCLUDE_ALIASES, c.aliasItem, MF_BYCOMMAND);
    CheckMenuRadioItem(bar, IDM_MOVLIST_BY_YEAR, IDM_MOVLIST_BY_TITLE, c.orderItem, MF_BYCOMMAND);
    CheckMenuItem(bar, IDM_MOVLIST_REVERSE, MF_BYCOMMAND | (c.reverse ? MF_CHECKED : MF_UNCHECKED));
}

// The core's list into the window's controls.
void ShowList() {
    PaneRecord& pane = ListPane();
    HWND window = pane.window;
    if (!window) return;
    // The pane points at the record's own movie array but keeps its own count and selection.
    // Whatever changes those in the record must change them here too, as DropMovie and
    // SelectMovieInStaffList do.
    pane.items = Shown().movies;
    pane.count = static_cast<uint32_t>(Shown().count);
    pane.selected = Shown().selected;
    if (HMENU bar = GetMenu(window)) {
        if (HMENU types = GetSubMenu(bar, kTypeMenuPosition)) {
            while (GetMenuItemCount(types) > 0) DeleteMenu(types, 0, MF_BYPOSITION);
            for (int i = 0; i < Shown().menuCount; ++i)
                AppendMenuA(types, MF_STRING, Shown().menu[i].id, Shown().menu[i].text);
        }
        EnableMenuItem(bar, IDM_MOVLIST_INCLUDE_ALIASES, MF_BYCOMMAND | (Shown().aliasesEnabled ? MF_ENABLED : MF_GRAYED));
        // A change to the menu of a window is not painted on the bar until this is called.
        DrawMenuBar(window);
    }
    SetWindowTextA(window, StaffListCaption(Shown()));
    SetDlgItemTextA(window, IDC_MOVLIST_TYPE, Shown().typeText);
    SetDlgItemTextA(window, IDC_MOVLIST_COUNT, Shown().countText);
    ShowMovieRows(pane.list, Shown().movies, Shown().count, Shown().selectedIndex);
}

// Needs an open window, since Shown() reaches the record through it. The settings are read from
// the profile on each call, so a fill follows the latest stored choice.
void Fill(Handle person, int filter) {
    FillStaffMovieList(&Shown(), person, filter, StaffListSettingsFromProfile());
    ShowList();
}

// Several changes in a row lead to one refill: while a command is on its way, further calls return
// at once.
void PostRefill() {
    HWND window = ListPane().window;
    if (!window || Record().refillPosted) return;
    // The flag is set only if the post succeeded; after a failed post the next change can try
    // again.
    Record().refillPosted = PostMessageA(window, WM_COMMAND, kRefillCommand, 0) != 0;
}

// Drops a movie that is leaving the model from the list and its row.
void DropMovie(Handle movie) {
    // Compacts the array in place: `out` is where the next kept movie goes. Dropping B from {A, B,
    // C} deletes row 1 when i is 1 and out is 1, then C moves to index 1 and the count becomes 2.
    int out = 0;
    for (int i = 0; i < Shown().count; ++i) {
        if (Shown().movies[i] == movie) {
            // The row is `out` and not `i`, because rows deleted earlier in this loop have already
            // moved the later ones up.
            if (HWND list = ListPane().list) SendMessageA(list, LB_DELETESTRING, static_cast<WPARAM>(out), 0);
            continue;
        }
        Shown().movies[out++] = Shown().movies[i];
    }
    // The movie was not listed, so the count and selection stand as they are.
    if (out == Shown().count) return;
    Shown().count = out;
    if (Shown().selected == movie) {
        Shown().selected = kNull;
        Shown().selectedIndex = -1;
    }
    ListPane().count = static_cast<uint32_t>(out);
    if (ListPane().selected == movie) ListPane().selected = kNull;
}

// The statics stay at the top, the list takes the rest of the client area.
void LayOut(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    HWND list = GetDlgItem(window, IDC_MOVLIST_LIST);
    HWND type = GetDlgItem(window, IDC_MOVLIST_TYPE);
    HWND count = GetDlgItem(window, IDC_MOVLIST_COUNT);
    if (!list || !type || !count) return;
    RECT t, l;
    GetWindowRect(type, &t);
    GetWindowRect(list, &l);
    // GetWindowRect gives screen coordinates, while the sizes and places below are counted in the
    // client area.
    POINT top = {l.left, l.top};
    ScreenToClient(window, &top);
    POINT typeAt = {t.left, t.top};
    ScreenToClient(window, &typeAt);
    // The left margin of the type text also serves as the gap and the right margin. With a client
    // width of 300 and a margin of 6, the count gets (300 - 12) / 3 = 96 and starts at 198; the
    // type text gets 300 - 18 - 96 = 186 and ends at 192, 6 before it.
    int countWidth = (client.right - typeAt.x * 2) / 3;
    SetWindowPos(type, nullptr, 0, 0, client.right - typeAt.x * 3 - countWidth, t.bottom - t.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(count, nullptr, client.right - typeAt.x - countWidth, typeAt.y, countWidth, t.bottom - t.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // The list's left margin is repeated at its right and bottom edges.
    SetWindowPos(list, nullptr, 0, 0, client.right - top.x * 2, client.bottom - top.y - top.x,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void OnInit(HWND window, StaffMoviesWindow* record) {
    // The order matters: Shown() finds the record through the pane's window, so the state must be
    // attached and the window registered before the first use of it below.
    SetDialogState(window, record);
    PaneRecord& pane = RegisterToolWindow(window, kStaffMoviesPane, IDC_MOVLIST_LIST, kPaneDialog, sizeof(Handle),
                                          &ProfileEnv.staffList);
    pane.items = Shown().movies;
    ProfileEnv.flags |= kProfileStaffListOpen;
    if (pane.list && AreaColours[kAreaIndexList].font)
        SendMessageA(pane.list, WM_SETFONT, static_cast<WPARAM>(AreaColours[kAreaIndexList].font), FALSE);
    RECT r;
    GetWindowRect(window, &r);
    // Measured before AdoptSavedSize, which may give the window another size.
    Record().createdSize = SIZE{r.right - r.left, r.bottom - r.top};
    POINT first;
    AdoptSavedSize(window, &ProfileEnv.staffList, FirstToolWindowPlace(window, true, &first) ? &first : nullptr);
    SetMenuChecks(window);
}

void OnCommand(HWND window, int id) {
    if (id == kRefillCommand) {
        // Cleared before the fill, so that a change arriving from now on can post a refill of its
        // own.
        Record().refillPosted = false;
        Fill(Shown().person, Shown().filter);
        return;
    }
    StaffListSettings settings = StaffListSettingsFromProfile();
    // The command works on a local copy of the settings, which reaches the profile only in the
    // refill case.
    switch (StaffListCommand(&Shown(), id, &settings)) {
    case kStaffListRefill:
        // Stored first, because both SetMenuChecks and Fill read the settings back from the
        // profile.
        StoreStaffListSettings(settings);
        SetMenuChecks(window);
        Fill(Shown().person, Shown().filter);
        break;
    case kStaffListPersonalInfo:
        if (Shown().person != kNull) ShowPersonalInfo(Shown().person, false);
        break;
    case kStaffListNothing:
        break;
    }
}

}  // namespace

void OpenStaffMovieList(Handle person, int filter) {
    if (person == kNull) return;
    PaneRecord& pane = ListPane();
    if (!pane.window) {
        SubscribeStoreChanges(StaffMoviesHearStore);
        // nothing of an earlier opening is kept: each window has a record of its own
        StaffMoviesWindow* record = new (std::nothrow) StaffMoviesWindow;
        // Creating and showing the window can move the active pane and the focus, so both are
        // noted here and put back at the end.
        PaneRecord* before = Shell.activePane;
        HWND focus = GetFocus();
        HWND window = record ? CreateDialogParamA(Shell.instance, "MOVLIST", Shell.main, StaffMovieListProc,
                                                  reinterpret_cast<LPARAM>(record))
                             : nullptr;
        if (!window) {  // (a record the window took is freed with it)
            ShowMessage(100, IDC_MOVLIST_LIST);  // ends the program
            return;
        }
        // filled before it is shown, so that it is painted once
        Fill(person, filter);
        ShowWindow(window, SW_SHOWNOACTIVATE);
        Shell.activePane = before;
        // The window that had the focus may have been destroyed in the meantime.
        if (focus && IsWindow(focus)) SetFocus(focus);
        return;
    }
    Fill(person, filter);
}

void RefreshStaffMovieList(Handle person, int filter) {
    if (!ListPane().window) return;
    Fill(person, filter);
}

void RefillStaffMovieListWith(Handle person, int filter, bool includeAliases) {
    HWND window = ListPane().window;
    if (!window) return;
    // Set before the fill, which takes its settings from the profile.
    SetIncludeAliases(GetMenu(window), includeAliases);
    Fill(person, filter);
}

// On false the two outputs are left untouched.
bool StaffMovieListShown(Handle* person, int* filter) {
    if (!ListPane().window || Shown().person == kNull) return false;
    *person = Shown().person;
    *filter = Shown().filter;
    return true;
}

int StaffMovieListFilter() { return ListPane().window ? Shown().filter : kAllTypes; }

bool SelectMovieInStaffList(Handle movie) {
    if (!ListPane().window) return false;
    StaffMovieList& list = Shown();
    for (int row = 0; row < list.count; ++row) {
        if (list.movies[row] != movie) continue;
        // LB_SETCURSEL sends no LBN_SELCHANGE, so the record and the pane are told of the
        // selection here.
        SelectStaffListRow(&list, row);
        ListPane().selected = movie;
        if (HWND box = ListPane().list) SendMessageA(box, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
        return true;
    }
    return false;
}

bool StaffMovieListOpen() { return ListPane().window != nullptr; }

Handle StaffMovieListPerson() { return ListPane().window ? Shown().person : kNull; }

void StaffMoviesPersonReplaced(Handle old, Handle now) {
    if (ListPane().window && StaffListPersonReplaced(&Shown(), old, now)) PostRefill();
}

void StaffMoviesAliasGroupChanged(const Handle* members, int count) {
    if (ListPane().window && StaffListShowsOneOf(Shown(), members, count)) PostRefill();
}

void StaffMoviesMovieReplaced(Handle old, Handle now) {
    // The old handle is exchanged at once in the list and in the pane's own selection, without
    // waiting for a refill.
    if (!ListPane().window) return;
    StaffListMovieReplaced(&Shown(), old, now);
    if (ListPane().selected == old) ListPane().selected = now;
}

void StaffMoviesHearStore(StoreChange change, Handle movie, Handle previous) {
    // Changes can be heard while the window is closed, when there is no record to reach.
    if (!ListPane().window) return;
    switch (change) {
    case kMovieRemoved:
        // Done at once and not by a posted refill, so that the list does not hold the handle of a
        // removed movie until the message arrives.
        DropMovie(movie);
        break;
    case kMovieChanged:
        // The handle is exchanged first, so the list stays usable until the posted refill brings
        // its rows and order up to date.
        StaffMoviesMovieReplaced(previous, movie);
        PostRefill();
        break;
    case kMovieAdded:
        PostRefill();
        break;
    case kCatalogueReset:
        Shown() = StaffMovieList();
        ListPane().count = 0;
        ListPane().selected = kNull;
        if (HWND list = ListPane().list) SendMessageA(list, LB_RESETCONTENT, 0, 0);
        break;
    }
}

INT_PTR CALLBACK StaffMovieListProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    PaneRecord* pane = &ListPane();
    // Handled before the test of pane->window below, because the window is registered only in
    // OnInit.
    if (message == WM_INITDIALOG) {
        OnInit(dialog, reinterpret_cast<StaffMoviesWindow*>(lParam));
        ListPaneProc(pane, message, wParam, lParam);
        return FALSE;  // the focus stays where it was
    }
    // Frees the record even if the pane no longer names this window. Nothing after this point in
    // the message may use Record() or Shown().
    if (message == WM_NCDESTROY) {
        delete DialogState<StaffMoviesWindow>(dialog);
        SetDialogState(dialog, nullptr);
    }
    // A dialog gets messages before WM_INITDIALOG, such as WM_SETFONT; with no record attached yet
    // they are left to the default handling.
    if (pane->window != dialog) return FALSE;
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL) {
            // closed by the user; a catalogue that closes (the program's end too) keeps the flag,
            // so that the list opens again with the next catalogue
            if (Shell.catalogueLoaded && Model.movieCount > 0)
                ProfileEnv.flags &= static_cast<uint16_t>(~kProfileStaffListOpen);
            Record().refillPosted = false;
            Shown() = StaffMovieList();
        } else if (LOWORD(wParam) == IDC_MOVLIST_LIST &&
                   (HIWORD(wParam) == LBN_SELCHANGE || HIWORD(wParam) == LBN_DBLCLK)) {
            // Brings the record's selection up to date before ListPaneProc sees the same
            // notification. With no row selected LB_GETCURSEL gives -1, which is passed on as it
            // is.
            SelectStaffListRow(&Shown(), static_cast<int>(SendMessageA(pane->list, LB_GETCURSEL, 0, 0)));
        }
        break;
    case WM_NCDESTROY:
        // destroyed without Cancel (its owner went first): the record names no window
        if (pane->window == dialog) {
            PaneRecord cleared;
            cleared.slot = kStaffMoviesPane;
            *pane = cleared;
            // Otherwise the shell would go on naming a pane that has no window.
            if (Shell.activePane == pane) Shell.activePane = nullptr;
        }
        return FALSE;
    case WM_INITMENUPOPUP:
        // the menu bar's check of 逆順 follows the setting (the context menu is not this menu)
        if (!HIWORD(lParam)) SetMenuChecks(dialog);
        break;
    }
    // The shared list procedure sees the message first. Replies below kReplySearchSelection are
    // final results; the others are marks that are translated here or leave the message to the
    // switch below.
    int reply = ListPaneProc(pane, message, wParam, lParam);
    if (reply < kReplySearchSelection) return reply;
    // For the colour messages a dialog procedure returns the brush itself as its result.
    if (reply == kReplyListColours) return reinterpret_cast<INT_PTR>(PaintInAreaColours(reinterpret_cast<HDC>(wParam), kAreaIndexList));
    if (reply == kReplyHandled) return TRUE;
    switch (message) {
    case WM_SIZE:
        // Minimising reports another wParam, so the size of a minimised window is neither kept nor
        // laid out.
        if (wParam == SIZE_RESTORED) {
            KeepSavedSize(dialog, &ProfileEnv.staffList, Record().createdSize.cx / 2, Record().createdSize.cy / 2);
            LayOut(dialog);
        }
        return TRUE;
    case WM_COMMAND:
        OnCommand(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

}  // namespace kv
