// The file commands without their dialogs: creating a catalogue, opening one (with forced
// reading on request), compacting one into a fresh file with the ".bak" swap, and the helpers
// they share. The main window calls them from its menus with the path its dialog chose;
// kvtool calls them directly.
#pragma once

#include <cstdint>

#include "store/file.h"

namespace kv {

// The full path of the open catalogue (at most 259 bytes).
extern char CurrentPath[260];
// The screen's vertical dots per inch, for the default character height of a new catalogue.
extern int DisplayDpi;

// What the windows do around the file commands. Empty entries do nothing (kvtool and tests).
struct FileCommandHooks {
    // The shell's CloseCatalogue (flags 1: close the file; 2: leave the menus enabled).
    // Without a hook the catalogue file is closed. 0 on success.
    int (*closeCatalogue)(int flags) = nullptr;
    // Colours, fonts and tab stops of the display areas from the applied header.
    void (*applyDisplay)() = nullptr;
    void (*addRecentFile)(const char* path) = nullptr;
    // Window title, index caption, menus and layout after a file was applied.
    void (*refreshWindow)() = nullptr;
    // After an open: show the last movie's slot and reopen the tool windows.
    void (*afterOpen)() = nullptr;
    // A file read by force: grey the Edit menu.
    void (*greyEditMenu)() = nullptr;
    // The optimiser's progress text in the main window; null clears it.
    void (*progressText)(const char* text) = nullptr;
    // After an optimisation: open the catalogue again (command 40002): the compacted file
    // after a success, the old one after a failure that left it as the catalogue.
    void (*reopen)(const char* path) = nullptr;
    // After a new catalogue was made: start registering its first movie.
    void (*startRegistration)() = nullptr;
};
extern FileCommandHooks FileHooks;

// The output name for ".bak" (from the current path) or ".txt" (from the display name alone).
// 0, or 1 after message 51 (the name has that extension already) or 52 (too long).
int MakeOutputName(char* buffer, const char* extension);
// Wipes the model and the store's state for the next catalogue.
void ResetStore();
// Takes the header of the file just loaded or created into use: the copy for the close-time
// comparison, the version word, the genre-2 flag, the repairs; then the display and the title.
void ApplyOpenedFile();
// The new-catalogue command after its dialog: 0, or 1 when it ended early.
int NewCatalogueAt(const char* path);
// The open command for a path (the dialog's choice, a recent file, the command line): 0, or 1
// when nothing was opened.
int OpenCatalogueAt(const char* path);
// Writes the compacted copy of the open catalogue to `outPath` and closes both files (steps
// that the optimise command and kvtool share). 0 on success; 1 after message 53. Once it has
// begun (the output file could be opened), the catalogue is closed and its model wiped
// (kCatalogueReset is announced) whatever the outcome: the model then holds the new file's
// offsets, which no window may show.
int WriteCompactedCopy(const char* outPath);
// The optimise command: the ".bak" output name, the question (message 50), the compacted copy,
// and, unless the file was read by force, the swap that makes the copy the catalogue and the
// old file the ".bak" file. 0 when it succeeded. When it failed with the old file still the
// catalogue (messages 53 and 54), FileHooks.reopen opens it again.
int OptimiseCatalogue();

}  // namespace kv
