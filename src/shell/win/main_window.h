// The main window: its class "Movie", its creation and its window procedure.
#pragma once

#include <windows.h>

namespace kv {

extern const char kMainWindowClass[];  // "Movie"

// Registers the class with the program's icon, menu and background; false on failure.
bool RegisterMainWindowClass(HINSTANCE instance);

// Creates the (hidden) main window titled with the product name; null on failure. While it
// exists it owns every message box and modal dialog.
HWND CreateMainWindow(HINSTANCE instance);

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace kv
