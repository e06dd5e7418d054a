// What the main window does around the open catalogue: closing it, opening one by path (the
// command line, a posted command 40002), and the title that names it.
#pragma once

#include <windows.h>

namespace kv {

// Fills the store's file-command hooks with the main window's part.
void InstallCatalogueHooks(HWND mainWindow);
// Closes the open catalogue (flag 1: the file too, writing its header back, and the title
// loses the path). 0, or the file layer's close result.
int CloseCatalogueWindow(int flags);
// Opens the catalogue at the path (without dialog).
void OpenCatalogueFromPath(const char* path);

}  // namespace kv
