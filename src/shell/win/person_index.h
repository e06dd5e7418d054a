// The person side of the main window's index and the staff movie list as the main window
// reaches it: command 40030 (the index switched between titles and persons, the selection of
// each kept), command 40031 (the staff movie list for the person at hand), what the person
// index and the staff pane's names do with the list, the list windows' hooks into the main
// window (a movie displayed, the focus after a close), and the list's part in the display of
// a movie whose memo editing ended; and the staff information (40026, and the staff pane's
// STEDMENU) with the windows refreshed after it. The commands are declared in command_handlers.h, the
// routines the index and the panes call in window_calls.h.
#pragma once

#include <windows.h>

#include "store/arena.h"

namespace kv {

// A list window closed (ListWindow.afterClose): the memo keeps the focus while it has unsaved
// changes; a window that supplied the displayed movie hands the display back to the main
// list; otherwise the pane whose entry is displayed gets the focus.
void ListWindowClosed(int pane);

// The context menu of a list window (ListWindow.editMenu): the main menu's Edit popup with its
// items set for a movie list, its commands sent to `owner`.
void ShowListWindowMenu(HWND owner, int x, int y);

// A movie got a new node under a person edit (PersonEditNotify.movieReplaced): every pane whose
// selected entry was the old node selects the new one.
void PanesFollowReplacedMovie(Handle old, Handle now);

}  // namespace kv
