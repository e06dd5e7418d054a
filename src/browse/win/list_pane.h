// `ListPaneProc`, the part of the modeless list windows' procedures that they share (the staff
// movie list, the search window and the calendar): the saved place, the active pane, the
// list's keys and notifications with the memo guard, Enter as a double click, the context
// menu, the list's drag onto the genre tree, the close with the focus moving on, and the
// list's colours. A window's own procedure offers every message here first and acts on the
// reply.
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

// The name completion of the search word while 共演共作 is the target, as an opaque popup.
using SearchPersonChosen = void (*)(HWND dialog, Handle person);
struct SearchCompletionCalls {
    // Subclasses the word box and the completion list of the dialog; null when it cannot.
    void* (*attach)(HWND dialog, SearchPersonChosen chosen) = nullptr;
    // Gives them their procedures back and frees the popup.
    void (*detach)(void* popup) = nullptr;
    // The dialog's commands go here first: true when the popup consumed the command.
    bool (*command)(void* popup, int command, int notify) = nullptr;
    // The user changed the word box's text.
    void (*textChanged)(void* popup, const char* text) = nullptr;
};

// What the browsing tools' windows ask of the windows above them: one record, filled by the
// shell's InstallProgramHooks.
struct ListWindowHooks {
    // The movie a list window selected is displayed (`DisplayMovie`, with the pane as its
    // source); nothing while the memo is being edited.
    void (*displayMovie)(Handle movie, int sourcePane) = nullptr;
    // The main list's selected movie shown again: the list window that supplied the display
    // no longer does (the calendar's month changed, the search results went or hold persons).
    void (*showMainSelection)() = nullptr;
    // A list window has closed: the focus moves on (the memo, the pane whose entry is
    // displayed, or the main list with its movie displayed again).
    void (*afterClose)(int pane) = nullptr;
    // The main menu's "編集(&E)" popup at a screen point over a list window, its items set for a
    // movie list (an unchanged memo edit is ended first); its commands go to `owner`.
    void (*editMenu)(HWND owner, int x, int y) = nullptr;
    // Every message of a list that lists movies is offered to the genre tree's drag first
    // (`OfferToGenreTreeDrag`); true when it took the message, whose result is then *result.
    bool (*offerDrag)(HWND list, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) = nullptr;
    // The search window's name completion for 共演共作.
    SearchCompletionCalls completion;
};
extern ListWindowHooks ListWindow;

// The shared procedure. At WM_INITDIALOG the caller has entered the window, the list control
// id, the slot and the saved place in `pane`; the procedure looks up the list box and
// subclasses it for the drag onto the genre tree.
int ListPaneProc(PaneRecord* pane, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace kv
