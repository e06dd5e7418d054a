// The search window FIND (pane 7): a modeless dialog with the menu FINDMENU, the search word,
// the option buttons, 検索 and 再検索, the hit count and the result list, and for 共演共作 the
// searcher list with its name completion in the widened window. Its rules are in
// browse/search_window.h; this is the Win32 part. What it does in windows it does not own (the
// movie display, the staff movie list, personal information, the name completion popup) goes
// through `SearchWindowCalls`, which the shell fills in.
#pragma once

#include <windows.h>

#include <cstdint>

#include "store/arena.h"

namespace kv {

// Command 40032: opens the window (when a movie is displayed); nothing when it is open.
void OnSearch(HWND window, WPARAM wParam, LPARAM lParam);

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

struct SearchWindowHooks {
    // The person's personal information shown (a selection with Shift held).
    void (*showPersonalInfo)(Handle person) = nullptr;
    // The staff movie list for the person with the staff-type filter: refilled when it is
    // open, and with `open` also opened when it is not.
    void (*staffMovies)(Handle person, int filter, bool open) = nullptr;
    SearchCompletionCalls completion;
};
extern SearchWindowHooks SearchWindowCalls;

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
