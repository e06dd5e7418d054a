// The menu-state table and its update.
#include "shell/menu_state.h"

#include <iterator>

#include "resources/resource.h"

namespace kv {

const MenuStateRow MenuStateTable[] = {
    {IDM_OPEN, 0x08},
    {IDM_NEW, 0x08},
    {IDM_EXPORT_TEXT, 0x18},
    {IDM_OPTIMISE, 0x08},
    {IDM_PRINT, 0x18},
    {IDM_REGISTER_MOVIE, 0x0C},
    {IDM_MODIFY_MOVIE, 0x3C},
    {IDM_DELETE_MOVIE, 0x3C},
    {IDM_UNDO_DELETE, 0x0E},
    {IDM_EDIT_MEMO, 0x14},
    {IDM_END_MEMO_EDIT, 0x16},
    {IDM_EDIT_STAFF_INFO, 0x1E},
    {IDM_EDIT_STAFF_MEMO, 0x1C},
    {IDM_SET_ALIASES, 0x1C},
    {IDM_DELETE_ALIAS, 0x1E},
    {IDM_RENAME_GENRE, 0x1E},
    {IDM_EDIT_ITEM_NAMES, 0x1C},
    {IDM_PERSON_INDEX, 0x10},
    {IDM_STAFF_MOVIES, 0x10},
    {IDM_SEARCH, 0x10},
    {IDM_SWITCH_WINDOW, 0x10},
    {IDM_ATTACHED_IMAGE, 0x1A},
    {IDM_GENRE_TREE, 0x12},
    {IDM_PERSONAL_INFO, 0x12},
    {IDM_HISTORY_BACK, 0x1A},
    {IDM_HISTORY_FORWARD, 0x1A},
    {IDM_MULTI_LEVEL_INDEX, 0x10},
    {IDM_CALENDAR, 0x10},
    {IDM_EXPORT_HTML, 0x18},  // added after the others: their places are kept
    // added to the table's rows: greyed without a catalogue and while the memo is edited
    {IDM_RESTORE_BACKUP, 0x18},
    // added after the table of the original commands, whose positions stay
    {IDM_IMPORT, 0x18},
};
static_assert(std::size(MenuStateTable) == kMenuStateRows, "every row is in the table");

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
        return (options & kMenuForPerson) ||
               (in.personIndex && in.personSelected && !(options & kMenuEditPopupOnly));
    case IDM_ATTACHED_IMAGE: return in.displayedHasImage;
    case IDM_GENRE_TREE: return in.genresExist;
    case IDM_HISTORY_BACK: return in.historyBack;
    case IDM_HISTORY_FORWARD: return in.historyForward;
    case IDM_PERSONAL_INFO: return in.personIndex;
    case IDM_EDIT_STAFF_MEMO: return in.staffNamesShown;
    }
    return !byDefault;
}

}  // namespace

void ComputeMenuStates(const MenuStateInputs& in, int options, bool greyed[kMenuStateRows]) {
    for (int i = 0; i < kMenuStateRows; ++i) {
        const MenuStateRow& row = MenuStateTable[i];
        bool byDefault = (row.flags & kMenuGreyedByDefault) != 0;
        bool grey = !EnabledByState(row.id, in, options, byDefault);
        if (i >= 2 && !in.fileOpen) grey = true;
        if ((row.flags & kMenuNotWhileMemo) && in.memoEditing) grey = true;
        if ((row.flags & kMenuNeedsCatalogue) && !in.catalogueLoaded) grey = true;
        if ((row.flags & kMenuNotForPerson) && (options & kMenuForPerson)) grey = true;
        greyed[i] = grey;
    }
}

}  // namespace kv
