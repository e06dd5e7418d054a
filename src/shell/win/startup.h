// The program's start-up and its message loop.
#pragma once

#include <windows.h>

namespace kv {

// Starts Kinovar: registers the main window's class, creates and shows the main window, loads
// the accelerators and runs the message loop. Returns the exit code of the loop. A main window
// that cannot be made ends the program through message 100.
int RunProgram(HINSTANCE instance, const char* commandLine, int show);

// Runs the message loop until WM_QUIT and returns its code: accelerators first (against the
// main window), then translation and dispatch.
int RunMessageLoop(HWND mainWindow, HACCEL accelerators);

// Keyboard focus after the outermost message box or modal dialog has closed.
void FocusActivePane();

}  // namespace kv
