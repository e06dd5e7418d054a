// The search window FIND (pane 7): a modeless dialog with the menu FINDMENU, the search word,
// the option buttons, 検索 and 再検索, the hit count and the result list, and for 共演共作 the
// searcher list with its name completion in the widened window. Its rules are in
// browse/search_window.h; this is the Win32 part. What it does in windows it does not own (the
// movie display, the name completion popup) goes through `ListWindow` (list_pane.h), which the
// shell fills in.
#pragma once

#include <windows.h>

#include <cstdint>

#include "store/arena.h"

namespace kv {

// Command 40032: opens the window (when a movie is displayed); nothing when it is open.
void OnSearch(HWND window, WPARAM wParam, LPARAM lParam);



// For the windows around it: the target flags of the search in force (0 while the window is
// closed or lists nothing found), the search run again with the same word and options (memo
// editing ended), and a movie selected among the results (true when it is listed and
// selected now).
uint32_t SearchWindowTargetFlags();
void SearchWindowAgain();
bool SelectSearchResult(Handle movie);
// The title index's genre filter was set or cleared: 現在のジャンルで検索 is offered only
// while one is in force.
void SearchWindowGenreFilterChanged();

}  // namespace kv
