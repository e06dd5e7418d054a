// What the main window does around the open catalogue: `CloseCatalogue`, opening one by path
// (the command line, a recent file, a posted command 40002), the title that names it, the end
// of memo editing (`ConfirmEndMemoEdit`), and the routines the store's file commands call back
// (FileHooks, installed by InstallProgramHooks).
#pragma once

#include <windows.h>

namespace kv {

// `CloseCatalogue`, only while a file is open. Flag 1: the file is closed too (the file layer
// writes its header back) and the title loses the path; flag 2: the Edit and View menus are
// left enabled. The display is cleared, the index list emptied, the tool windows closed, the
// panes and the list hidden, the state flags of a shown catalogue cleared, the title list made
// the active pane and the menus updated. Returns the file layer's close result (0).
int CloseCatalogue(int flags);
// Opens the catalogue at the path (without dialog). A path of 260 bytes or more cannot be a
// catalogue's: message 61 says it cannot be opened, and the open catalogue stays. 0, or 1 when
// nothing was opened.
int OpenCatalogueFromPath(const char* path);

// `ConfirmEndMemoEdit`: nothing unless the memo is being edited; with unsaved changes message
// 35 asks first. Returns 1 when the user keeps editing; otherwise editing ends without saving
// (the memo pane becomes read-only) and, with `redisplay`, the movie is shown again; 0.
int ConfirmEndMemoEdit(bool redisplay);

// --- the file commands' hooks ---
// The catalogue just applied: the title names it, the index caption and menus follow.
void RefreshCatalogueWindow();
// After an open: the title list shows the last movie's slot, and the tool windows that were
// open at the last exit open again.
void ShowOpenedCatalogue();
// A file read by force: the Edit menu (position 1) is greyed.
void GreyEditMenu();
// The optimiser's progress text drawn into the main window; null clears it.
void DrawProgressText(const char* text);
// After a successful optimise: the compacted catalogue is opened once the command has returned
// (a posted command 40002).
void ReopenCatalogue(const char* path);
// After a new catalogue was made: the register-movie command (40015) runs at once.
void StartFirstRegistration();

}  // namespace kv
