// The genre tree window (TREE, pane record 9): a modeless tool window with one tree view of the
// catalogue's genres and their movie counts. Selecting an item sets the title index's
// `GenreFilter`; a genre name is renamed in place, genres are reordered by dragging them or
// with Shift+Up and Shift+Down, and a movie dragged from the title index onto an item takes
// that item's genres. The rules are the editing core's (edit/genre_tree.h); here they meet the
// tree view, the mouse and the windows of the shell, which plugs in through `EditWindow`.
#pragma once

#include <windows.h>

#include <cstdint>

#include "edit/win/edit_window_hooks.h"
#include "store/arena.h"

namespace kv {

// Command 40033: opens the window when it is not open, a catalogue is loaded and at least one
// genre 1 name exists; the focus goes back to where it was.
void OnGenreTree(HWND window, WPARAM wParam, LPARAM lParam);
// Command 40023 of the Edit menu: renaming the selected genre in the tree begins.
void OnRenameGenre(HWND window, WPARAM wParam, LPARAM lParam);

// The title index's filter is cleared: the open tree selects its root without acting on the
// selection, and the index caption follows.
void ResetGenreTreeFilter();

// Every message to a movie list (the title index, and the lists of the tool windows that list
// movies) is first offered here. While the tree is open (outside recovery mode and memo
// editing) a press on a row selects it as a click does (the list's owner is told) and starts
// dragging its movie; the moves and the release belong to the drag until it ends. True when
// the message was taken; its result is then *result.
bool OfferToGenreTreeDrag(HWND list, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);


}  // namespace kv
