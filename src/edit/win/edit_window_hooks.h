// What the editing windows (the movie commands and the genre tree) ask of the windows above
// them: one record, function pointers only (the shell's test checks that none is left empty),
// set by the shell's InstallProgramHooks.
#pragma once

#include "store/arena.h"

namespace kv {

struct StoredMovie;

struct EditWindowHooks {
    // --- the movie commands ---
    // The stored movie shown: the header's last movie is already set (ShowStoredMovie);
    // the title index selects `plan.slot` with the movie (SelectTitleSlot with the movie as
    // its identifier), the panes show it, and the genre tree, the calendar (when
    // plan.refreshCalendar), the person index, the staff movie list and the search window
    // follow when they are open.
    void (*showStoredMovie)(const StoredMovie& plan) = nullptr;
    // After a registration: memo editing of the movie just shown begins, with the memo pane's
    // placeholder (fully selected) first when `placeholder`.
    void (*startMemoEdit)(bool placeholder) = nullptr;
    // --- the genre tree ---
    // The title index refills its current slot with the filter in force (`SelectTitleSlot`
    // with hint 1), its selected movie displayed unless kStatusSkipRefresh is set.
    void (*refillTitleIndex)() = nullptr;
    // The filter in force was set or cleared (or a movie's genres changed): the list frame's
    // caption (`IndexCaption`) and the search window's genre option follow.
    void (*updateIndexCaption)() = nullptr;
    // The displayed movie laid out again from the memo pane's record (its genre names changed).
    void (*layOutMovie)() = nullptr;
    // The movie shown again from the list that supplied it (after its genres changed).
    void (*showMovie)(Handle movie) = nullptr;
    // The tree closed: the focus goes back to the main window's panes.
    void (*focusPanes)() = nullptr;
};
extern EditWindowHooks EditWindow;

}  // namespace kv
