// The main window's own children: the title index list frame and the four movie panes, made
// from the `PaneDescriptor` table into their `PaneRecord`s with their procedures (the list
// frame's in title_list.h, the movie panes' in pane_procs.h).
#pragma once

#include <windows.h>

#include <cstdint>

namespace kv {

struct PaneDescriptor {
    uint16_t controlId;
    uint8_t slot;          // the PaneRecord
    const char* className;
    DWORD style;
    WNDPROC procedure;     // replaces the control's own, which the record keeps
};
constexpr int kMainPaneCount = 5;
extern const PaneDescriptor MainPaneDescriptors[kMainPaneCount];

// Creates the five children hidden at (0, T) with the index pane's width and the list's
// height, in table order; the first that cannot be made is reported with message 100 and its
// control id, which ends the program. Returns false then (when the end is not real, in tests).
bool CreateMainPanes(HWND main);

// Passes a message to the control's own procedure, which the pane's record keeps; when the
// window is destroyed the record lets it go.
LRESULT CallPaneProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace kv
