// The main window: its class "Movie", its creation at the saved place, and its window
// procedure, which stays thin: every message that needs work calls one small routine, and
// commands go through the command tables.
#pragma once

#include <windows.h>

namespace kv {

extern const char kMainWindowClass[];  // "Movie"

// Registers the class with the program's icon, menu and background; false on failure.
bool RegisterMainWindowClass(HINSTANCE instance);

// Creates the (hidden) main window titled with the product name at the saved place and size,
// or where the system places it when none is saved; null on failure. While it exists it owns
// every message box and modal dialog.
HWND CreateMainWindow(HINSTANCE instance);

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The list keys of the title index list (WM_VKEYTOITEM): -2 when handled, -1 for the list
// box's own handling.
LRESULT ApplyListKey(unsigned virtualKey, int caretRow);

// The id of the image viewer's command that makes it follow the main window.
constexpr unsigned kImageViewerFollow = 1034;

}  // namespace kv
