// The menu states: the table and the update for no catalogue, a loaded one, memo editing, the
// person index and the Edit popup.
#include "shell/menu_state.h"

#include <gtest/gtest.h>

#include <set>

#include "resources/resource.h"

namespace kv {
namespace {

// The ids greyed by an update.
std::set<unsigned> Greyed(const MenuStateInputs& in, int options = 0) {
    // The flags run parallel to the table: greyed[i] belongs to MenuStateTable[i], so the array
    // needs kMenuStateRows entries and the loop below can turn row numbers into ids.
    bool greyed[kMenuStateRows];
    ComputeMenuStates(in, options, greyed);
    std::set<unsigned> ids;
    for (int i = 0; i < kMenuStateRows; ++i) {
        if (greyed[i]) ids.insert(MenuStateTable[i].id);
    }
    return ids;
}

// Serves both as the check for repeated ids and as the full set from which a test erases what
// should stay enabled.
std::set<unsigned> AllIds() {
    std::set<unsigned> ids;
    for (const MenuStateRow& row : MenuStateTable) ids.insert(row.id);
    return ids;
}

// The common starting point of the tests below: a file open, its catalogue loaded and staff names
// shown. Everything else keeps its default, so a test switches on only the inputs it is about.
MenuStateInputs Loaded() {
    MenuStateInputs in;
    in.fileOpen = true;
    in.catalogueLoaded = true;
    in.staffNamesShown = true;
    return in;
}

TEST(MenuStateTable, HoldsEachIdOnce) {
    // A set drops repeats, so its size reaches the row count only if no two rows share an id.
    EXPECT_EQ(AllIds().size(), static_cast<size_t>(kMenuStateRows));
    EXPECT_EQ(MenuStateTable[0].id, IDM_OPEN);
    EXPECT_EQ(MenuStateTable[6].flags, 0x3C);
    EXPECT_EQ(MenuStateTable[27].id, IDM_CALENDAR);
}

TEST(MenuStates, WithoutACatalogueOnlyNewAndOpenStay) {
    std::set<unsigned> expected = AllIds();
    expected.erase(IDM_OPEN);
    expected.erase(IDM_NEW);
    EXPECT_EQ(Greyed(MenuStateInputs()), expected);
}

TEST(MenuStates, ALoadedCatalogueEnablesAllButWhatItsStateGreys) {
    // The whole set is compared, so a command greyed in addition fails the test just as one that
    // is missing does.
    std::set<unsigned> expected = {IDM_UNDO_DELETE, IDM_END_MEMO_EDIT, IDM_EDIT_STAFF_INFO, IDM_DELETE_ALIAS,
                                   IDM_RENAME_GENRE, IDM_ATTACHED_IMAGE, IDM_GENRE_TREE, IDM_PERSONAL_INFO,
                                   IDM_HISTORY_BACK, IDM_HISTORY_FORWARD};
    EXPECT_EQ(Greyed(Loaded()), expected);

    MenuStateInputs in = Loaded();
    // Seven inputs are switched on here and in the next line, and they release seven of the ten
    // ids above; the three left depend on memo editing or on the person index.
    in.canUndoDelete = in.aliasesExist = in.filterNamesOneGenre = in.displayedHasImage = true;
    in.genresExist = in.historyBack = in.historyForward = true;
    EXPECT_EQ(Greyed(in), (std::set<unsigned>{IDM_END_MEMO_EDIT, IDM_EDIT_STAFF_INFO, IDM_PERSONAL_INFO}));

    in = Loaded();
    in.staffNamesShown = false;
    EXPECT_TRUE(Greyed(in).count(IDM_EDIT_STAFF_MEMO));
}

TEST(MenuStates, AFileOpenButNotLoadedGreysWhatNeedsTheCatalogue) {
    // during the optimiser's run the display is cleared but the file stays open
    MenuStateInputs in = Loaded();
    // Only this input differs from Loaded(), which separates the rows that need an open file from
    // those that need its catalogue: IDM_OPTIMISE stays enabled, IDM_SEARCH does not.
    in.catalogueLoaded = false;
    std::set<unsigned> greyed = Greyed(in);
    EXPECT_FALSE(greyed.count(IDM_OPEN));
    EXPECT_FALSE(greyed.count(IDM_OPTIMISE));
    EXPECT_FALSE(greyed.count(IDM_REGISTER_MOVIE));  // 0x0C: not a catalogue row
    EXPECT_TRUE(greyed.count(IDM_EXPORT_TEXT));
    EXPECT_TRUE(greyed.count(IDM_EXPORT_HTML));
    EXPECT_TRUE(greyed.count(IDM_SEARCH));
}

TEST(MenuStates, MemoEditingGreysMostCommandsAndEnablesItsEnd) {
    MenuStateInputs in = Loaded();
    in.memoEditing = true;
    // Without genres IDM_GENRE_TREE would be greyed anyway, and the last check of this test would
    // fail for a reason unrelated to memo editing.
    in.genresExist = true;
    std::set<unsigned> greyed = Greyed(in);
    for (unsigned id : {IDM_OPEN, IDM_NEW, IDM_EXPORT_TEXT, IDM_OPTIMISE, IDM_PRINT, IDM_REGISTER_MOVIE,
                        IDM_MODIFY_MOVIE, IDM_DELETE_MOVIE, IDM_UNDO_DELETE}) {
        EXPECT_TRUE(greyed.count(id)) << id;
    }
    EXPECT_FALSE(greyed.count(IDM_END_MEMO_EDIT));
    EXPECT_FALSE(greyed.count(IDM_EDIT_MEMO));  // 0x14: the command ends the edit
    EXPECT_FALSE(greyed.count(IDM_SEARCH));
    EXPECT_FALSE(greyed.count(IDM_GENRE_TREE));
}

TEST(MenuStates, ThePersonIndexAndThePersonPopup) {
    MenuStateInputs in = Loaded();
    in.personIndex = true;
    std::set<unsigned> greyed = Greyed(in);
    EXPECT_FALSE(greyed.count(IDM_PERSONAL_INFO));
    EXPECT_TRUE(greyed.count(IDM_EDIT_STAFF_INFO));  // no person selected
    // IDM_EDIT_STAFF_INFO needs the selection as well as the person index; the index alone
    // released only IDM_PERSONAL_INFO.
    in.personSelected = true;
    EXPECT_FALSE(Greyed(in).count(IDM_EDIT_STAFF_INFO));
    // the Edit popup alone does not enable it for the selection ...
    EXPECT_TRUE(Greyed(in, kMenuEditPopupOnly).count(IDM_EDIT_STAFF_INFO));
    // ... but a popup for a person does, and greys what does not apply to persons
    greyed = Greyed(in, kMenuEditPopupOnly | kMenuForPerson);
    EXPECT_FALSE(greyed.count(IDM_EDIT_STAFF_INFO));
    EXPECT_TRUE(greyed.count(IDM_MODIFY_MOVIE));
    EXPECT_TRUE(greyed.count(IDM_DELETE_MOVIE));
}

TEST(MenuStates, TheEditPopupUpdatesOnlyItsRows) {
    std::set<unsigned> updated;
    for (const MenuStateRow& row : MenuStateTable) {
        // With the popup option twelve rows qualify, while options of 0 must select every row, as
        // the next line checks.
        if (MenuRowUpdated(row, kMenuEditPopupOnly)) updated.insert(row.id);
        EXPECT_TRUE(MenuRowUpdated(row, 0));
    }
    EXPECT_EQ(updated, (std::set<unsigned>{IDM_REGISTER_MOVIE, IDM_MODIFY_MOVIE, IDM_DELETE_MOVIE, IDM_UNDO_DELETE,
                                           IDM_EDIT_MEMO, IDM_END_MEMO_EDIT, IDM_EDIT_STAFF_INFO, IDM_EDIT_STAFF_MEMO,
                                           IDM_SET_ALIASES, IDM_DELETE_ALIAS, IDM_RENAME_GENRE, IDM_EDIT_ITEM_NAMES}));
}

}  // namespace
}  // namespace kv
