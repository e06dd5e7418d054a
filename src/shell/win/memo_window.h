// Memo editing on the memo pane: command 40019 (the switch, which saves a changed memo through
// the editing core, edit/memo.h), what the window does when editing begins and ends (read-only
// state, the edit field's colours, the menu item's text, the selection of the movie again where
// the genre filter or a tool window lost it, the focus), the memo pane's notifications and the
// start of a new movie's memo.
#pragma once

#include <windows.h>

namespace kv {

// The parameter of a command 40019 that the memo pane posts when it loses the focus during an
// edit without changes: that command only ends an edit, it never begins one.
constexpr LPARAM kMemoFocusLost = 0x4D454D4F;

// Command 40019 (also a double click into the memo pane): begins editing the displayed movie's
// memo, or ends it, saving a changed memo first (message 24 keeps the editing going).
void OnEditMemo(HWND window, WPARAM wParam, LPARAM lParam);
// Notification of the memo pane (control 5): focus gained (the active pane), focus lost while
// an unchanged memo is edited (a posted 40019 ends the edit), text changed (unsaved changes).
void OnMemoPaneNotify(HWND window, WPARAM wParam, LPARAM lParam);

// After editing ended without a save (`ConfirmEndMemoEdit`): the pane is read-only again and
// shows the stored memo, the movie is laid out again with `redisplay`, and the window follows
// as after every end of an edit.
void AfterMemoEditLeft(bool redisplay);

// After a movie was registered: memo editing of the displayed movie begins, the pane first
// holding the placeholder fully selected when `placeholder`.
void BeginNewMovieMemo(bool placeholder);

}  // namespace kv
