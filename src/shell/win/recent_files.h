// The recent files at the end of the File menu: read from "SOFTWARE\Qorvat\Kinovar\RecentFiles"
// (values "1" to "5", the newest first), shown as items 41100 up in a column of their own, and
// written anew whenever a catalogue has been opened.
#pragma once

#include <windows.h>

namespace kv {

// Builds the list and its items at the end of the menu.
void SetUpRecentFiles(HMENU fileMenu);
// A catalogue was opened: it becomes the first entry (FileHooks.addRecentFile).
void AddRecentFile(const char* path);
// The path of an entry, or null when the list has no such entry.
const char* RecentFilePath(int index);
// The entries now; -1 when the list is unavailable.
int RecentFileCount();
// Gives the list's memory back (when the main window closes).
void ReleaseRecentFiles();

}  // namespace kv
