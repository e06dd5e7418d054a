// Connects the core to the program's windows.
#include "shell/win/program_hooks.h"

#include "base/win/shell_state.h"
#include "browse/history.h"
#include "browse/movie_display.h"
#include "browse/title_index.h"
#include "browse/win/list_pane.h"
#include "browse/win/search_window.h"
#include "browse/win/staff_movies_window.h"
#include "edit/person_records.h"
#include "edit/win/movie_handlers.h"
#include "edit/win/genre_tree_window.h"
#include "edit/win/import_dialog.h"
#include "index/reading_engine.h"
#include "platform/platform.h"
#include "shell/win/area_display.h"
#include "shell/win/browse_commands.h"
#include "shell/win/catalogue_window.h"
#include "shell/win/index_window.h"
#include "shell/win/window_calls.h"
#include "shell/win/person_index.h"
#include "shell/win/program_user.h"
#include "shell/win/recent_files.h"
#include "shell/win/search_calls.h"
#include "shell/win/title_list.h"
#include "store/commands.h"
#include "store/status.h"
#include "store/writer.h"

namespace kv {

namespace {

// What the genre tree asks of the title index and the panes.
void RefillTitleIndex() { SelectTitleSlotInList(TitleRecord.slot, kHintKeep); }
void ShowMovieAgain(Handle movie) {
    int source = DisplayedSourcePane();
    DisplaySelectedMovie(movie, source >= 0 ? source : kTitleListPane);
}
// The genre filter was set or cleared: the index caption and the search window's genre option
// follow.
void GenreFilterChanged() {
    UpdateIndexCaption();
    SearchWindowGenreFilterChanged();
}
// A closed tool window gives the focus back to the memo while it is being edited, else to the
// title index.
void FocusMainPanes() {
    PaneSlot slot = (StatusWord & kStatusMemoEditing) ? kMemoPane : kTitleListPane;
    HWND window = Pane(slot).window;
    if (window && IsWindowVisible(window)) {
        Shell.activePane = &Pane(slot);
        SetFocus(window);
    } else if (Shell.main) {
        SetFocus(Shell.main);
    }
}

}  // namespace

namespace {

// The import's readings of titles and names its file does not give: the reading dictionary's.
int DictionaryReading(const std::string& text, bool isName, std::string& reading) {
    return ReadingOf(text, isName ? ReadingKind::Name : ReadingKind::Title, reading);
}

}  // namespace

void InstallProgramHooks() {
    SetUser(ProgramUserSide());
    ImportReadings = DictionaryReading;

    FileHooks.closeCatalogue = CloseCatalogue;
    FileHooks.applyDisplay = ApplyDisplaySettings;
    FileHooks.addRecentFile = AddRecentFile;
    FileHooks.refreshWindow = RefreshCatalogueWindow;
    FileHooks.afterOpen = ShowOpenedCatalogue;
    FileHooks.greyEditMenu = GreyEditMenu;
    FileHooks.progressText = DrawProgressText;
    FileHooks.reopen = ReopenCatalogue;
    FileHooks.startRegistration = StartFirstRegistration;

    StoreNotify.firstMovie = ShowFirstMovie;
    StoreNotify.selectionAfterDelete = SelectionAfterDelete;
    StoreNotify.afterDelete = RefreshAfterDelete;
    StoreNotify.showMovie = ShowRestoredMovie;

    EditWindow.showStoredMovie = ShowStoredMovieInIndex;
    EditWindow.startMemoEdit = StartNewMovieMemo;
    EditWindow.refillTitleIndex = RefillTitleIndex;
    EditWindow.updateIndexCaption = GenreFilterChanged;
    EditWindow.layOutMovie = RelayoutMovie;
    EditWindow.showMovie = ShowMovieAgain;
    EditWindow.focusPanes = FocusMainPanes;

    ListWindow.displayMovie = DisplaySelectedMovie;
    ListWindow.showMainSelection = ShowMainSelectionAgain;
    ListWindow.completion = SearchCompletion();
    ListWindow.afterClose = ListWindowClosed;
    ListWindow.editMenu = ShowListWindowMenu;
    ListWindow.offerDrag = OfferToGenreTreeDrag;

    PersonEditNotify.personReplaced = StaffMoviesPersonReplaced;
    PersonEditNotify.movieReplaced = PanesFollowReplacedMovie;
    PersonEditNotify.aliasGroupChanged = StaffMoviesAliasGroupChanged;

    // the windows that hold movies hear of the store's changes (store/changes.h)
    ListenToStore();
    ListenIndexesToStore();
}

void RemoveProgramHooks() {
    SetUser(nullptr);
    ImportReadings = nullptr;
    FileHooks = FileCommandHooks();
    StoreNotify = StoreNotifications();
    EditWindow = EditWindowHooks();
    ListWindow = ListWindowHooks();
    PersonEditNotify = PersonEditNotifications();
}

}  // namespace kv
