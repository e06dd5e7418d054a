// The commands of the movie dialog and around it: register a movie (40015), change the
// displayed movie (40016), delete it (40017) and undo the deletion (40018), each showing the
// stored movie afterwards. The main window's command table calls them; the windows that show
// the stored movie (the title index, the panes, the tool windows) and memo editing belong to
// the shell, which plugs them in through `EditWindow` (edit/win/edit_window_hooks.h).
#pragma once

#include <windows.h>

#include "edit/movie_commands.h"
#include "edit/win/edit_window_hooks.h"

namespace kv {

void OnRegisterMovie(HWND window, WPARAM wParam, LPARAM lParam);
void OnModifyMovie(HWND window, WPARAM wParam, LPARAM lParam);
void OnDeleteMovie(HWND window, WPARAM wParam, LPARAM lParam);
void OnUndoDelete(HWND window, WPARAM wParam, LPARAM lParam);


// Carries out the plan of a stored movie: nothing for no movie; the windows show it, memo
// editing begins after a registration, and the program ends after a failed change.
void CarryOutStoredMovie(const StoredMovie& plan);

}  // namespace kv
