// What the main window does around the open catalogue: closing it, opening one by path (the
// command line, a posted command 40002), the title that names it, and the routines the store's
// file commands call back (FileHooks, installed by InstallProgramHooks).
#pragma once

#include <windows.h>

namespace kv {

// `CloseCatalogue`: closes the open catalogue (flag 1: the file too, writing its header back,
// and the title loses the path). 0, or the file layer's close result.
int CloseCatalogueWindow(int flags);
// Opens the catalogue at the path (without dialog).
void OpenCatalogueFromPath(const char* path);

// --- the file commands' hooks ---
// The title names the catalogue just applied.
void RefreshCatalogueWindow();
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
