// The main window's data tables.
#include "shell/main_tables.h"

#include <iterator>

#include "resources/resource.h"

namespace kv {

// Holds the fixed data behind the title list's keys and the toolbar, and picks the tooltip and
// menu texts that follow the index mode.
const ListKeyRow ListKeyTable[] = {
    {0x2E, kListKeyDelete},  // VK_DELETE
    {0x1B, kListKeyEscape},  // VK_ESCAPE
    {0x0D, kListKeyReturn},  // VK_RETURN
    {0x25, kListKeyLeft},    // VK_LEFT
    {0x27, kListKeyRight},   // VK_RIGHT
    {0x26, kListKeyUp},      // VK_UP
    {0x28, kListKeyDown},    // VK_DOWN
};
static_assert(std::size(ListKeyTable) == kListKeyRows, "every key is in the table");

int ListKeyAction(unsigned virtualKey) {
    for (const ListKeyRow& row : ListKeyTable) {
        // The codes are unsigned bytes widened to int, so 0x80 comes back as 128 and cannot
        // collide with the -1 for an unlisted key.
        if (row.virtualKey == virtualKey) return row.action;
    }
    return -1;
}

// The two mode buttons start with the images for the KanaGrid shown and the person index off, so
// both modes must be off when these entries are used unchanged.
const ToolbarEntry ToolbarEntries[] = {
    {-1, 0},
    {0, IDM_DELETE_LAST_LETTER},
    {-1, 0},
    {kImageAlphabetGrid, IDM_ALPHABET_GRID},
    {-1, 0},
    {kImagePersonIndex, IDM_PERSON_INDEX},
    {-1, 0},
    {5, IDM_SEARCH},
    {-1, 0},
    {6, IDM_HISTORY_BACK},
    {7, IDM_HISTORY_FORWARD},
    {-1, 0},
    {8, IDM_ATTACHED_IMAGE},
};
static_assert(std::size(ToolbarEntries) == kToolbarEntries, "thirteen entries");

unsigned TooltipStringId(unsigned command, bool personIndex, bool alphabetGrid) {
    if (command == IDM_PERSON_INDEX && personIndex) return IDS_TIP_TITLE_INDEX;
    if (command == IDM_ALPHABET_GRID && alphabetGrid) return IDS_TIP_KANA_GRID;
    return command;
}

const char* PersonIndexMenuText(bool personIndexOn) {
    return personIndexOn ? "題名索引(&X)\tCtrl+I" : "人名索引(&X)\tCtrl+I";
}

}  // namespace kv
