// The menu-state update of the main window.
#include "shell/win/menu_update.h"

#include <windows.h>

#include "base/win/shell_state.h"
#include "browse/history.h"
#include "browse/title_index.h"
#include "shell/win/window_calls.h"
#include "store/file.h"
#include "store/model.h"
#include "store/status.h"

namespace kv {

// Enables and greys the main menu's items from a snapshot of the program's state. UpdateMenuStates
// takes the snapshot, ComputeMenuStates turns it and the options into one greyed flag per table
// row, and only the rows that MenuRowUpdated accepts are written to the menu. The facts taken from
// Model count only while a file is open, so fileOpen has to be filled in before them.
MenuStateInputs CurrentMenuInputs() {
    MenuStateInputs in;
    in.fileOpen = Catalogue.handle != kNoFile;
    in.catalogueLoaded = Shell.catalogueLoaded;
    in.memoEditing = (StatusWord & kStatusMemoEditing) != 0;
    in.canUndoDelete = in.fileOpen && Model.undoOffset != 0;
    in.aliasesExist = in.fileOpen && Model.aliasGroups != kNull;
    in.filterNamesOneGenre = FilterNamesOneGenre(GenreFilter);
    in.displayedHasImage = (StatusWord & kStatusImageButton) != 0;
    in.genresExist = in.fileOpen && Model.genres[0].count > 0;
    in.historyBack = CanStepHistory(-1);
    in.historyForward = CanStepHistory(+1);
    in.personIndex = (StatusWord & kStatusPersonIndex) != 0;
    in.personSelected = PersonRecord.selected != kNull;
    in.staffNamesShown = StaffPaneShowsNames();
    return in;
}

void UpdateMenuStates(int options) {
    HMENU menu = Shell.main ? GetMenu(Shell.main) : nullptr;
    if (!menu) return;
    bool greyed[kMenuStateRows];
    ComputeMenuStates(CurrentMenuInputs(), options, greyed);
    for (int i = 0; i < kMenuStateRows; ++i) {
        if (!MenuRowUpdated(MenuStateTable[i], options)) continue;
        EnableMenuItem(menu, MenuStateTable[i].id, MF_BYCOMMAND | (greyed[i] ? MF_GRAYED : MF_ENABLED));
    }
    if (options & kMenuSetBar) {
        // Positions count from 0, so 1 and 2 are the second and third entries of the bar. Changing
        // their state does not repaint the bar; DrawMenuBar does.
        UINT state = MF_BYPOSITION | ((options & kMenuBarEnabled) ? MF_ENABLED : MF_GRAYED);
        EnableMenuItem(menu, 1, state);
        EnableMenuItem(menu, 2, state);
        DrawMenuBar(Shell.main);
    }
}

}  // namespace kv
