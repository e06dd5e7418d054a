// Memo editing on the memo pane.
#include "shell/win/memo_window.h"

#include <cstring>
#include <new>

#include "base/messages.h"
#include "base/win/shell_state.h"
#include "browse/movie_display.h"
#include "browse/title_index.h"
#include "edit/memo.h"
#include "resources/resource.h"
#include "shell/win/index_window.h"
#include "shell/win/movie_panes.h"
#include "shell/win/window_calls.h"
#include "shell/win/toolbar.h"
#include "store/status.h"
#include "store/writer.h"

namespace kv {

namespace {

HWND MemoPane() { return Pane(kMemoPane).window; }

// The pane's text in a buffer of its own (null when there is no memory: message 85).
char* PaneText(HWND memo) {
    int length = GetWindowTextLengthA(memo);
    char* text = new (std::nothrow) char[static_cast<size_t>(length) + 1];
    if (!text) {
        ShowMessage(85);
        return nullptr;
    }
    text[GetWindowTextA(memo, text, length + 1)] = 0;
    return text;
}

const char* StoredMemo() {
    return CurrentRecordArea.infoLength < sizeof CurrentRecordArea.text ? CurrentRecordArea.text + CurrentRecordArea.infoLength
                                                                         : "";
}

// Read-only or writable; the edit field's colours come with the writable state, so the pane is
// painted again.
void SetWritable(bool writable) {
    HWND memo = MemoPane();
    if (!memo) return;
    SendMessageA(memo, EM_SETREADONLY, !writable, 0);
    InvalidateRect(memo, nullptr, TRUE);
}

void UpdateMenuText() {
    HMENU menu = Shell.main ? GetMenu(Shell.main) : nullptr;
    if (!menu) return;
    char text[64];
    MemoMenuText((StatusWord & kStatusMemoEditing) != 0, text, sizeof text);
    ModifyMenuA(menu, IDM_EDIT_MEMO, MF_BYCOMMAND | MF_STRING, IDM_EDIT_MEMO, text);
}

// The pane shows what the record holds (the stored memo), unless it does already.
void ShowStoredMemo() {
    HWND memo = MemoPane();
    if (!memo || DisplayedMovie() == kNull) return;
    char* text = PaneText(memo);
    if (text && std::strcmp(text, StoredMemo()) != 0) SetWindowTextA(memo, StoredMemo());
    delete[] text;
}

// Whether the pane that supplied the displayed movie still has it selected: the title index's
// record, or a tool window that looks among its entries (and selects it there when it can).
bool SourceStillSelects(Handle movie) {
    int source = DisplayedSourcePane();
    if (source == kTitleListPane) return TitleRecord.selected == movie;
    if (source >= kFirstModelessPane && source < kPaneCount) return SelectMovieInToolWindow(source, movie);
    return true;
}

// What every end of an edit does after the pane became read-only.
void FollowEditEnd(Handle movie) {
    if (movie != kNull) {
        int source = DisplayedSourcePane();
        MemoEditEndPlan plan = PlanMemoEditEnd(movie, SourceStillSelects(movie), SearchTargetFlags(),
                                               PassesGenreFilter(At<MovieNode>(movie)));
        if (plan.searchAgain) SearchAgain();
        if (plan.resetGenreFilter) ResetGenreTreeFilter();
        if (plan.selectInTitleIndex) {
            SelectTitleSlotInList(plan.slot, movie);
            source = kTitleListPane;
        }
        HWND focus = source >= 0 && source < kPaneCount ? Shell.panes[source].window : nullptr;
        if (!focus || !IsWindowVisible(focus)) focus = Pane(kTitleListPane).window;
        if (focus && IsWindowVisible(focus)) SetFocus(focus);
    }
    UpdateHistoryButtons();
    UpdateMenuText();
}

}  // namespace

void OnEditMemo(HWND, WPARAM, LPARAM lParam) {
    // a posted end of an unchanged edit that has ended meanwhile
    if (lParam == kMemoFocusLost && !(StatusWord & kStatusMemoEditing)) return;
    HWND memo = MemoPane();
    if (!memo) return;
    Handle movie = DisplayedMovie();
    char* text = nullptr;
    if ((StatusWord & kStatusMemoEditing) && (StatusWord & kStatusMemoChanged)) {
        text = PaneText(memo);
        if (!text) return;  // the edit goes on
    }
    MemoToggleResult r = ToggleMemoEdit(true, movie, text);
    delete[] text;
    switch (r.outcome) {
    case kMemoToggleIgnored:
        return;
    case kMemoEditKept:  // too long: message 24 was shown, the pane stays writable
        SetFocus(memo);
        return;
    case kMemoEditBegun:
        SetWritable(true);
        SetFocus(memo);
        UpdateHistoryButtons();
        UpdateMenuText();
        return;
    case kMemoEditEnded:
        SetWritable(false);
        // a saved memo is shown in its stored form; after a failure, what the file still holds
        if (r.save == kMemoSaved || r.save == kMemoUnchanged || r.save == kMemoFailed) {
            RelayoutMovie();
        } else {
            ShowStoredMemo();
        }
        FollowEditEnd(movie);
        return;
    }
}

void OnMemoPaneNotify(HWND window, WPARAM wParam, LPARAM) {
    switch (HIWORD(wParam)) {
    case EN_SETFOCUS:
        Shell.activePane = &Pane(kMemoPane);
        break;
    case EN_KILLFOCUS:
        if (MemoEndsOnFocusLoss()) PostMessageA(window, WM_COMMAND, IDM_EDIT_MEMO, kMemoFocusLost);
        break;
    case EN_CHANGE:
        NoteMemoChanged();
        break;
    }
}

void AfterMemoEditLeft(bool redisplay) {
    SetWritable(false);
    if (redisplay) {
        RedisplayMovie();
    } else {
        ShowStoredMemo();
    }
    FollowEditEnd(DisplayedMovie());
}

void BeginNewMovieMemo(bool placeholder) {
    HWND memo = MemoPane();
    if (!memo || (StatusWord & kStatusMemoEditing)) return;
    if (placeholder) {
        // set before editing begins, so that it is no change of the user's
        SetWindowTextA(memo, kMemoPlaceholder);
        SendMessageA(memo, EM_SETSEL, 0, -1);
    }
    if (Shell.main) OnEditMemo(Shell.main, IDM_EDIT_MEMO, 0);
}

void StartNewMovieMemo(bool placeholder) { BeginNewMovieMemo(placeholder); }

}  // namespace kv
