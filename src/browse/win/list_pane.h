// `ListPaneProc`, the part of the modeless list windows' procedures that they share (the staff
// movie list now; the search window and the calendar use it too): the saved place, the active
// pane, the list's keys and notifications with the memo guard, Enter as a double click, the
// close with the focus moving on, and the list's colours. A window's own procedure offers
// every message here first and acts on the reply.
//
// What these windows ask of the main window, whose code is above them, goes through
// `ListWindow`, which the shell fills in.
#pragma once

#include <windows.h>

#include "base/win/shell_state.h"
#include "store/arena.h"

namespace kv {

// `PaneReply`: below 10 (-1 and -2 of WM_VKEYTOITEM too) the caller's dialog procedure returns
// the value as it stands.
enum PaneReply : int {
    kReplyFalse = 0,
    kReplyTrue = 1,
    kReplySearchSelection = 10,  // a selection in the search window's person list: its own
    kReplyListColours = 11,      // the list box asks for its colours: return PaintInAreaColours
                                 // of the index list area (0)
    kReplyHandled = 12,          // handled, or the window was closed
    kReplyNotHandled = 13,       // the caller handles the message
};

struct ListWindowHooks {
    // The movie a list window selected is displayed (`DisplayMovie`, with the pane as its
    // source); nothing while the memo is being edited.
    void (*displayMovie)(Handle movie, int sourcePane) = nullptr;
    // A person's personal information is shown.
    void (*showPersonalInfo)(Handle person) = nullptr;
    // A list window has closed: the focus moves on (the memo, the pane whose entry is
    // displayed, or the main list with its movie displayed again).
    void (*afterClose)(int pane) = nullptr;
    // The main menu's "編集(&E)" popup at a screen point over a list window, its items set for a
    // movie list (an unchanged memo edit is ended first); its commands go to `owner`.
    void (*editMenu)(HWND owner, int x, int y) = nullptr;
};
extern ListWindowHooks ListWindow;

// The shared procedure. `pane` is the window's record (its window and list already entered
// at WM_INITDIALOG by the caller).
int ListPaneProc(PaneRecord* pane, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace kv
