// The editing commands whose dialogs leave the display to refresh: the item names (40024; a
// rename shows in the panes at once) and the staff memos of the displayed movie (40025).
#include <windows.h>

#include "base/win/shell_state.h"
#include "browse/movie_display.h"
#include "edit/win/item_names_dialog.h"
#include "edit/win/staff_memo_dialog.h"
#include "shell/win/command_handlers.h"
#include "shell/win/movie_panes.h"
#include "shell/win/window_calls.h"
#include "store/file.h"
#include "store/status.h"

namespace kv {

namespace {

bool CanEdit() { return Catalogue.handle != kNoFile && !InRecovery() && !(StatusWord & kStatusMemoEditing); }

// The displayed movie read and shown again from the pane that supplied it.
void DisplayAgain() {
    Handle movie = DisplayedMovie();
    if (movie == kNull) return;
    int source = DisplayedSourcePane();
    DisplaySelectedMovie(movie, source >= 0 ? source : kTitleListPane);
}

}  // namespace

void OnEditItemNames(HWND, WPARAM, LPARAM) {
    if (!CanEdit()) return;
    if (RunItemNamesDialog().nameWritten) DisplayAgain();
}

void OnEditStaffMemo(HWND, WPARAM, LPARAM) {
    if (!CanEdit() || DisplayedMovie() == kNull) return;
    if (RunStaffMemoDialog(DisplayedMovie()) != kStaffMemoStored) return;
    if (SearchTargetFlags() == kStaffMemoSearchTarget) SearchAgain();
    DisplayAgain();
}

}  // namespace kv
