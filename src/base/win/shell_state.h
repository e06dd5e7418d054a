// The program's windows in one record: the main window and its toolbar, the eleven pane
// records with the active pane, and the modeless windows that are not panes. Every window of
// every subsystem reads it, which is why it lives here, below them all; the shell creates the
// main window and its children and fills it in, each window enters its own handle when it is
// created and clears it when it is destroyed.
#pragma once

#include <windows.h>

#include <cstdint>

#include "base/profile.h"

namespace kv {

// The pane records, in their fixed order. 0 to 5 are children of the main window; 6 to 10
// are the modeless tool windows, which the message loop serves through IsDialogMessage.
enum PaneSlot : uint8_t {
    kTitlePane = 0,
    kInfoPane = 1,
    kStaffPane = 2,
    kMemoPane = 3,
    kTitleListPane = 4,     // the title index list
    kPersonListPane = 5,    // the person list of the person index
    kStaffMoviesPane = 6,   // the staff movie list
    kSearchPane = 7,
    kCalendarPane = 8,
    kGenreTreePane = 9,
    kImageViewerPane = 10,
    kPaneCount = 11,
    kFirstModelessPane = kStaffMoviesPane,
};

// Creation flags of a pane: the high byte of its descriptor word.
enum : uint8_t {
    kPaneDialog = 0x01,             // created as a modeless dialog
    kPaneListOfMovies = 0x02,       // a list pane whose selection displays a movie
    kPaneNoInputWhileMemo = 0x04,   // clicks and keys refused with message 34 while the memo is edited
};

// One list-bearing window. Its list control id, slot and flags, in this order, are its
// descriptor word (control id in bits 0-15, slot in 16-23, flags in 24-31).
struct PaneRecord {
    HWND window = nullptr;              // the pane window, null while it does not exist
    HWND list = nullptr;                // the list control inside it (the pane itself for 0 to 5)
    WNDPROC savedProcedure = nullptr;   // the control's own procedure while it is subclassed
    void* items = nullptr;              // the entries shown, in display order
    uint32_t selected = 0;              // model handle of the selected movie or person, 0: none
    uint32_t count = 0;                 // entries in items
    int32_t stride = 0;                 // bytes of one entry of items (4, or 8 for results)
    SavedRect* savedPosition = nullptr; // the window's place in ProfileEnv, null: none
    uint16_t listControl = 0;           // id of the list control
    uint8_t slot = 0;                   // this record's PaneSlot
    uint8_t flags = 0;                  // kPaneDialog, kPaneNoInputWhileMemo
};

struct ShellState {
    ShellState();

    HINSTANCE instance = nullptr;     // the program's module, which holds the resources
    HWND main = nullptr;              // the main window ("Movie"): owner of boxes and dialogs
    HWND toolbarHolder = nullptr;     // the "STATIC" child (id 10) that holds the toolbar
    HWND toolbar = nullptr;
    HACCEL accelerators = nullptr;    // MOVIEACC
    PaneRecord panes[kPaneCount];
    // `ActivePane`: the pane that last had the focus; null stands for the main window.
    PaneRecord* activePane = nullptr;
    // Modeless windows that are not panes; null while they do not exist.
    HWND loadProgress = nullptr;      // ERR_RECOV during a load
    // `catalogue loaded`: a catalogue is open and applied; cleared when it is closed.
    bool catalogueLoaded = false;
};

extern ShellState Shell;

// The record of a slot.
inline PaneRecord& Pane(PaneSlot slot) { return Shell.panes[slot]; }

// The pane whose window is `window` or holds it (a control inside a modeless window); null
// when the window belongs to none.
PaneRecord* PaneOfWindow(HWND window);

// How each modeless tool window (panes 6 to 10) enters itself in its record when it is made:
// the window, its list control (the control with that id, or the window itself when it has
// none), the slot, the creation flags, the size of one entry of its items and its saved place
// in ProfileEnv; everything else of the record starts cleared.
PaneRecord& RegisterToolWindow(HWND window, PaneSlot slot, uint16_t listControl, uint8_t flags, int32_t stride,
                               SavedRect* place);

// Keyboard focus after the outermost message box or modal dialog has closed: the window of
// `ActivePane`, or the main window when there is no active pane (or its window is gone or
// hidden).
void FocusActivePane();

}  // namespace kv
