// The menu-state table and its update.
#include "shell/menu_state.h"

#include <iterator>

#include "resources/resource.h"

namespace kv {

// Decides, for each menu command in the table, whether it is greyed, without touching a window. A
// row pairs a command id with flags; the update first asks the program's state about the commands
// that have a condition of their own, then lets the flags grey the row further. Results are
// matched to rows by position alone, so table order is part of the contract: the first two rows
// are exempt from the open-file rule, and new rows belong at the end.
const MenuStateRow MenuStateTable[] = {
    {IDM_OPEN, kMenuNotWhileMemo},
    {IDM_NEW, kMenuNotWhileMemo},
    {IDM_EXPORT_TEXT, kMenuNeedsCatalogue | kMenuNotWhileMemo},
    {IDM_OPTIMISE, kMenuNotWhileMemo},
    {IDM_PRINT, kMenuNeedsCatalogue | kMenuNotWhileMemo},
    {IDM_REGISTER_MOVIE, kMenuNotWhileMemo | kMenuInEditPopup},
    {IDM_MODIFY_MOVIE, kMenuNotForPerson | kMenuNeedsCatalogue | kMenuNotWhileMemo | kMenuInEditPopup},
    {IDM_DELETE_MOVIE, kMenuNotForPerson | kMenuNeedsCatalogue | kMenuNotWhileMemo | kMenuInEditPopup},
    {IDM_UNDO_DELETE, kMenuNotWhileMemo | kMenuInEditPopup | kMenuGreyedByDefault},
    {IDM_EDIT_MEMO, kMenuNeedsCatalogue | kMenuInEditPopup},
    {IDM_END_MEMO_EDIT, kMenuNeedsCatalogue | kMenuInEditPopup | kMenuGreyedByDefault},
    {IDM_EDIT_STAFF_INFO, kMenuNeedsCatalogue | kMenuNotWhileMemo | kMenuInEditPopup | kMenuGreyedByDefault},
    {IDM_EDIT_STAFF_MEMO, kMenuNeedsCatalogue | kMenuNotWhileMemo | kMenuInEditPopup},
    {IDM_SET_ALIASES, kMenuNeedsCatalogue | kMenuNotWhileMemo | kMenuInEditPopup},
    {IDM_DELETE_ALIAS, kMenuNeedsCatalogue | kMenuNotWhileMemo | kMenuInEditPopup | kMenuGreyedByDefault},
    {IDM_RENAME_GENRE, kMenuNeedsCatalogue | kMenuNotWhileMemo | kMenuInEditPopup | kMenuGreyedByDefault},
    {IDM_EDIT_ITEM_NAMES, kMenuNeedsCatalogue | kMenuNotWhileMemo | kMenuInEditPopup},
    {IDM_PERSON_INDEX, kMenuNeedsCatalogue},
    {IDM_STAFF_MOVIES, kMenuNeedsCatalogue},
    {IDM_SEARCH, kMenuNeedsCatalogue},
    {IDM_SWITCH_WINDOW, kMenuNeedsCatalogue},
    {IDM_ATTACHED_IMAGE, kMenuNeedsCatalogue | kMenuNotWhileMemo | kMenuGreyedByDefault},
    {IDM_GENRE_TREE, kMenuNeedsCatalogue | kMenuGreyedByDefault},
    {IDM_PERSONAL_INFO, kMenuNeedsCatalogue | kMenuGreyedByDefault},
    {IDM_HISTORY_BACK, kMenuNeedsCatalogue | kMenuNotWhileMemo | kMenuGreyedByDefault},
    {IDM_HISTORY_FORWARD, kMenuNeedsCatalogue | kMenuNotWhileMemo | kMenuGreyedByDefault},
    {IDM_MULTI_LEVEL_INDEX, kMenuNeedsCatalogue},
    {IDM_CALENDAR, kMenuNeedsCatalogue},
    // added after the rows of the original commands, whose positions stay
    {IDM_EXPORT_HTML, kMenuNeedsCatalogue | kMenuNotWhileMemo},
    {IDM_RESTORE_BACKUP, kMenuNeedsCatalogue | kMenuNotWhileMemo},
    {IDM_IMPORT, kMenuNeedsCatalogue | kMenuNotWhileMemo},
};
// The update loop and the caller's result array both run to kMenuStateRows, so a row added here
// needs that constant raised with it.
static_assert(std::size(MenuStateTable) == kMenuStateRows, "every row is in the table");
// the flags of the rows as the program has always written them
static_assert((kMenuNotWhileMemo) == 0x08, "the row flags keep their values");
static_assert((kMenuNotWhileMemo | kMenuInEditPopup) == 0x0C, "the row flags keep their values");
static_assert((kMenuNotWhileMemo | kMenuInEditPopup | kMenuGreyedByDefault) == 0x0E, "the row flags keep their values");
static_assert((kMenuNeedsCatalogue) == 0x10, "the row flags keep their values");
static_assert((kMenuNeedsCatalogue | kMenuGreyedByDefault) == 0x12, "the row flags keep their values");
static_assert((kMenuNeedsCatalogue | kMenuInEditPopup) == 0x14, "the row flags keep their values");
static_assert((kMenuNeedsCatalogue | kMenuInEditPopup | kMenuGreyedByDefault) == 0x16, "the row flags keep their values");
static_assert((kMenuNeedsCatalogue | kMenuNotWhileMemo) == 0x18, "the row flags keep their values");
// Worked sum: 0x10 + 0x08 + 0x02 = 0x1A, the flags of the two history rows and the attached image.
// Giving a flag another bit in the header stops the build here.
static_assert((kMenuNeedsCatalogue | kMenuNotWhileMemo | kMenuGreyedByDefault) == 0x1A, "the row flags keep their values");
static_assert((kMenuNeedsCatalogue | kMenuNotWhileMemo | kMenuInEditPopup) == 0x1C, "the row flags keep their values");
static_assert((kMenuNeedsCatalogue | kMenuNotWhileMemo | kMenuInEditPopup | kMenuGreyedByDefault) == 0x1E, "the row flags keep their values");
static_assert((kMenuNotForPerson | kMenuNeedsCatalogue | kMenuNotWhileMemo | kMenuInEditPopup) == 0x3C, "the row flags keep their values");

namespace {

// Whether the program's state enables a row that is greyed by default (or, for the staff
// memo, greys one that is not).
bool EnabledByState(uint16_t id, const MenuStateInputs& in, int options, bool byDefault) {
    switch (id) {
    case IDM_UNDO_DELETE: return in.canUndoDelete;
    case IDM_DELETE_ALIAS: return in.aliasesExist;
    case IDM_END_MEMO_EDIT: return in.memoEditing;
    case IDM_RENAME_GENRE: return in.filterNamesOneGenre;
    case IDM_EDIT_STAFF_INFO:
        // A popup shown for a person already names its target. Otherwise the person index must be
        // on with a selection, and an update of the Edit popup alone leaves the item greyed.
        return (options & kMenuForPerson) ||
               (in.personIndex && in.personSelected && !(options & kMenuEditPopupOnly));
    case IDM_ATTACHED_IMAGE: return in.displayedHasImage;
    case IDM_GENRE_TREE: return in.genresExist;
    case IDM_HISTORY_BACK: return in.historyBack;
    case IDM_HISTORY_FORWARD: return in.historyForward;
    case IDM_PERSONAL_INFO: return in.personIndex;
    // This row lacks kMenuGreyedByDefault, yet its state decides it all the same, because a case
    // returns before byDefault is looked at.
    case IDM_EDIT_STAFF_MEMO: return in.staffNamesShown;
    }
    // Reached only by commands without a case. Each row now flagged kMenuGreyedByDefault has one,
    // so a new row with that flag and no case would stay greyed in every state.
    return !byDefault;
}

}  // namespace

// Each test after the first can only set grey, never clear it, so their order does not matter and
// one failed condition is enough. While a memo is edited in a loaded catalogue, IDM_EXPORT_TEXT
// (0x18) is greyed, but IDM_END_MEMO_EDIT (0x16) is enabled because it lacks kMenuNotWhileMemo.
void ComputeMenuStates(const MenuStateInputs& in, int options, bool greyed[kMenuStateRows]) {
    for (int i = 0; i < kMenuStateRows; ++i) {
        const MenuStateRow& row = MenuStateTable[i];
        bool byDefault = (row.flags & kMenuGreyedByDefault) != 0;
        bool grey = !EnabledByState(row.id, in, options, byDefault);
        // Rows 0 and 1 are Open and New, which must work with no file open. Optimise (row 3) and
        // Register (row 5) do not carry kMenuNeedsCatalogue, so this test is what greys them then;
        // with a file open but no catalogue loaded they stay available.
        if (i >= 2 && !in.fileOpen) grey = true;
        if ((row.flags & kMenuNotWhileMemo) && in.memoEditing) grey = true;
        if ((row.flags & kMenuNeedsCatalogue) && !in.catalogueLoaded) grey = true;
        if ((row.flags & kMenuNotForPerson) && (options & kMenuForPerson)) grey = true;
        // Written for every row, even under kMenuEditPopupOnly; MenuRowUpdated tells which results
        // such an update applies.
        greyed[i] = grey;
    }
}

}  // namespace kv
