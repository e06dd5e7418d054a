// The program's start-up, its message loop and the release of what start-up made.
#pragma once

#include <windows.h>

namespace kv {

// Everything before the message loop: the common controls, the hooks of the core
// (InstallProgramHooks), the main window's class, the main window itself (shown with `show`)
// and the accelerators, all entered in Shell. Returns the main window; a main window that
// cannot be made ends the program through message 100.
HWND StartProgram(HINSTANCE instance, int show);

// Starts Kinovar, opens the catalogue the command line names and runs the message loop.
// Returns the exit code of the loop.
int RunProgram(HINSTANCE instance, const char* commandLine, int show);

// Runs the message loop until WM_QUIT and returns its code: the accelerators first (against
// the main window), then the modeless panes (6 to 10, in slot order) through IsDialogMessage,
// then translation and dispatch.
int RunMessageLoop(HWND mainWindow, HACCEL accelerators);

// Releases the objects start-up made for the whole run (at the end, and before a fatal exit).
void ReleaseSharedObjects();

}  // namespace kv
