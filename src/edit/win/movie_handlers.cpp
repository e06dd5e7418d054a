// The movie commands 40015 to 40018 of the main window.
#include "edit/win/movie_handlers.h"

#include "browse/movie_display.h"
#include "edit/win/movie_dialog.h"
#include "platform/platform.h"
#include "store/file.h"

namespace kv {

EditWindowHooks EditWindow;

void CarryOutStoredMovie(const StoredMovie& plan) {
    if (plan.movie != kNull) {
        if (EditWindow.showStoredMovie) EditWindow.showStoredMovie(plan);
        if (plan.startMemoEdit && EditWindow.startMemoEdit) EditWindow.startMemoEdit(plan.memoPlaceholder);
    }
    // a change whose write failed: the program ends (the store has said why)
    if (plan.endProgram) Sys().FatalExit(1);
}

namespace {
// Without an open catalogue there is nothing to store into (the menu is greyed then, and the
// accelerators follow it; this guards the command itself).
bool CatalogueOpen() { return Catalogue.handle != kNoFile; }
}  // namespace

void OnRegisterMovie(HWND, WPARAM, LPARAM) {
    if (!CatalogueOpen() || !MovieCommandsAllowed()) return;
    uint32_t length = RunMovieDialog(kNull);
    CarryOutStoredMovie(StoreRegisteredMovie(length));
}

void OnModifyMovie(HWND, WPARAM, LPARAM) {
    if (!MovieCommandsAllowed()) return;
    Handle movie = DisplayedMovie();
    if (movie == kNull) return;
    uint32_t length = RunMovieDialog(movie);
    CarryOutStoredMovie(StoreChangedMovie(movie, length));
}

void OnDeleteMovie(HWND, WPARAM, LPARAM) { DeleteMovieCommand(DisplayedMovie()); }

void OnUndoDelete(HWND, WPARAM, LPARAM) {
    if (CatalogueOpen()) CarryOutStoredMovie(UndoDeleteCommand());
}

}  // namespace kv
