// The main window's command table.
#include "shell/win/command_table.h"

#include <iterator>

#include "resources/resource.h"

namespace kv {

// Pairs command ids of the main window with the functions that carry them out, so a command is run
// by finding its row and calling through it. FindCommand takes the table and its length as
// arguments and so works on other CommandRow tables as well. A row added or removed here needs
// kMainCommandCount changed with it.
const CommandRow MainCommandTable[] = {
    {IDM_NEW, OnNewCatalogue},
    {IDM_OPEN, OnOpenCatalogue},
    {IDM_OPEN_PATH, OnOpenPath},
    {IDM_EXPORT_TEXT, OnExportText},
    {IDM_EXPORT_HTML, OnExportHtmlCommand},
    {IDM_IMPORT, OnImport},
    {IDM_OPTIMISE, OnOptimise},
    {IDM_RESTORE_BACKUP, OnRestoreBackup},
    {IDM_PRINT, OnPrint},
    {IDC_TITLE_LIST, OnTitleListNotify},
    {IDC_MEMO_PANE, OnMemoPaneNotify},
    {IDM_REGISTER_MOVIE, OnRegisterMovie},
    {IDM_MODIFY_MOVIE, OnModifyMovie},
    {IDM_DELETE_MOVIE, OnDeleteMovie},
    {IDM_UNDO_DELETE, OnUndoDelete},
    {IDM_EDIT_MEMO, OnEditMemo},
    {IDM_END_MEMO_EDIT, OnEndMemoEdit},
    {IDM_EDIT_STAFF_INFO, OnEditStaffInfo},
    {IDM_EDIT_STAFF_MEMO, OnEditStaffMemo},
    {IDM_SET_ALIASES, OnSetAliases},
    {IDM_DELETE_ALIAS, OnDeleteAlias},
    {IDM_RENAME_GENRE, OnRenameGenre},
    {IDM_EDIT_ITEM_NAMES, OnEditItemNames},
    {IDM_TYPED_INDEX, OnTypedIndex},
    {IDM_PERSON_INDEX, OnPersonIndex},
    {IDM_STAFF_MOVIES, OnStaffMovies},
    {IDM_SEARCH, OnSearch},
    {IDM_CALENDAR, OnCalendar},
    {IDM_GENRE_TREE, OnGenreTree},
    {IDM_PERSONAL_INFO, OnPersonalInfo},
    {IDM_ATTACHED_IMAGE, OnAttachedImage},
    {IDM_STATISTICS, OnStatistics},
    {IDM_MULTI_LEVEL_INDEX, OnMultiLevelIndex},
    {IDM_HISTORY_BACK, OnHistoryBack},
    {IDM_HISTORY_FORWARD, OnHistoryForward},
    {IDM_OPTIONS, OnOptions},
    {IDM_SWITCH_WINDOW, OnSwitchWindow},
    {IDM_HELP_CONTENTS, OnHelpContents},
    {IDM_VERSION, OnVersion},
    {IDM_EXIT, OnExit},
};
// std::size works only here, where the rows complete the array's type; code that sees just the
// header's declaration has to pass kMainCommandCount.
static_assert(std::size(MainCommandTable) == kMainCommandCount, "every command is in the table");

// A linear search: with a duplicate id the earlier row wins, and a count of 0 gives null. The
// result points into the caller's table.
const CommandRow* FindCommand(const CommandRow* table, int count, unsigned id) {
    for (int i = 0; i < count; ++i) {
        if (table[i].id == id) return &table[i];
    }
    return nullptr;
}

}  // namespace kv
