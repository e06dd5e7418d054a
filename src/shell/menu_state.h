// Which menu items are greyed: the constant `MenuStateTable` (31 rows of a command id and its
// flags) and the update of the menu states from a plain record of the program's state. The
// window applies the result with EnableMenuItem (shell/win/menu_update.h).
#pragma once

#include <cstdint>

namespace kv {

// Flags of a row.
enum : uint8_t {
    kMenuGreyedNow = 0x01,        // the row's current state (set by the update)
    kMenuGreyedByDefault = 0x02,
    kMenuInEditPopup = 0x04,      // also updated when only the Edit popup is shown
    kMenuNotWhileMemo = 0x08,     // greyed while the memo is being edited
    kMenuNeedsCatalogue = 0x10,   // greyed while no catalogue is loaded
    kMenuNotForPerson = 0x20,     // greyed when the popup is shown for a person
};

// Options of an update.
enum : int {
    kMenuForPerson = 0x01,        // the popup is shown for a person
    kMenuBarEnabled = 0x02,       // with kMenuSetBar: the Edit and View menus are enabled
    kMenuSetBar = 0x04,           // also enable or grey the Edit and View menus
    kMenuEditPopupOnly = 0x08,    // only the rows of the Edit popup
};

struct MenuStateRow {
    uint16_t id;
    uint8_t flags;
};
constexpr int kMenuStateRows = 31;
extern const MenuStateRow MenuStateTable[kMenuStateRows];

// What the update looks at.
struct MenuStateInputs {
    bool fileOpen = false;            // a catalogue file is open
    bool catalogueLoaded = false;     // `catalogue loaded`
    bool memoEditing = false;
    bool canUndoDelete = false;       // a deleted movie can be restored
    bool aliasesExist = false;
    bool filterNamesOneGenre = false; // the title index is filtered by one genre
    bool displayedHasImage = false;
    bool genresExist = false;
    bool historyBack = false;         // the display history has an entry before the current one
    bool historyForward = false;
    bool personIndex = false;
    bool personSelected = false;      // the person index has a selected person
    bool staffNamesShown = false;     // the staff pane shows names
};

// The state of every row, in table order (true: greyed).
void ComputeMenuStates(const MenuStateInputs& in, int options, bool greyed[kMenuStateRows]);
// Whether an update with these options sets the row (with kMenuEditPopupOnly only the rows
// of the Edit popup).
inline bool MenuRowUpdated(const MenuStateRow& row, int options) {
    return !(options & kMenuEditPopupOnly) || (row.flags & kMenuInEditPopup);
}

}  // namespace kv
