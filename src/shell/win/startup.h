// The program's start-up, its message loop and its two ends: the normal shutdown, which writes
// the settings, and the release before a fatal exit, which does not.
#pragma once

#include <windows.h>

namespace kv {

// Everything before the message loop, in its order: the common controls; the cursors and the
// shared popup menus; the screen's sizes and the shared fonts, brushes and pens; the settings
// from the registry; the hooks of the core (InstallProgramHooks) and the message-filter hook;
// the class "Movie"; the main window at its saved place; the accelerators; the recent files
// in the File menu; the toolbar; the main window shown (maximised when it was); the five
// children; and the catalogue the command line names (command 40002), if any. Returns the
// main window; a window that cannot be made ends the program through message 100.
HWND StartProgram(HINSTANCE instance, const char* commandLine, int show);

// Starts Kinovar, runs the message loop and shuts down. Returns the exit code of the loop.
int RunProgram(HINSTANCE instance, const char* commandLine, int show);

// Runs the message loop until WM_QUIT and returns its code: the accelerators first (against
// the main window), then the modeless panes (6 to 10, in slot order) through IsDialogMessage,
// then translation and dispatch.
int RunMessageLoop(HWND mainWindow, HACCEL accelerators);
// One message of that loop, taken with GetMessageW or PeekMessageW.
void ServeMessage(HWND mainWindow, HACCEL accelerators, MSG* msg);

// The normal end after the loop: the releases of ReleaseSharedObjects, then the settings are
// written, the display areas' brushes and fonts deleted and the catalogue's memory freed.
void ShutDownProgram();
// The process-wide state of a run put back as a fresh process has it: no hooks, no windows or
// panes in `Shell`, the status and modal counts at 0, an empty display history, no index
// selection or genre filter, the search window's remembered word and target forgotten. ShutDownProgram ends with it, so that a test can start the program anew.
void ResetProgramState();

// What is released before any end, also before a fatal exit (the user side's ReleaseForExit):
// the message-filter hook, the shared popup menus, the shared fonts, brushes and pens and the
// accelerators. The settings are not written.
void ReleaseSharedObjects();

}  // namespace kv
