// The commands of the movie dialog and around it: register a movie (40015), change the
// displayed movie (40016), delete it (40017) and undo the deletion (40018), each showing the
// stored movie afterwards. The main window's command table calls them; the windows that show
// the stored movie (the title index, the panes, the tool windows) and memo editing belong to
// the shell, which plugs them in through `MovieWindow`.
#pragma once

#include <windows.h>

#include "edit/movie_commands.h"

namespace kv {

void OnRegisterMovie(HWND window, WPARAM wParam, LPARAM lParam);
void OnModifyMovie(HWND window, WPARAM wParam, LPARAM lParam);
void OnDeleteMovie(HWND window, WPARAM wParam, LPARAM lParam);
void OnUndoDelete(HWND window, WPARAM wParam, LPARAM lParam);

// What the movie commands ask of the windows they do not own. Function pointers only (the
// shell's test checks that none is left empty); set by InstallProgramHooks.
struct MovieWindowHooks {
    // The stored movie shown: the header's last movie is already set (ShowStoredMovie);
    // the title index selects `plan.slot` with the movie (SelectTitleSlot with the movie as
    // its identifier), the panes show it, and the genre tree, the calendar (when
    // plan.refreshCalendar), the person index, the staff movie list and the search window
    // follow when they are open.
    void (*showStoredMovie)(const StoredMovie& plan) = nullptr;
    // After a registration: memo editing of the movie just shown begins, with the memo pane's
    // placeholder (fully selected) first when `placeholder`.
    void (*startMemoEdit)(bool placeholder) = nullptr;
};
extern MovieWindowHooks MovieWindow;

// Carries out the plan of a stored movie: nothing for no movie; the windows show it, memo
// editing begins after a registration, and the program ends after a failed change.
void CarryOutStoredMovie(const StoredMovie& plan);

}  // namespace kv
