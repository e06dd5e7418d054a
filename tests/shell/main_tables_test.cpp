// The main window's data tables: the list keys, the toolbar entries and the texts that change
// with the index mode.
#include "shell/main_tables.h"

#include <gtest/gtest.h>

#include <set>

#include "resources/resource.h"

namespace kv {
namespace {

TEST(ListKeyTable, EachKeyHasItsAction) {
    struct {
        unsigned key;
        int action;
    } cases[] = {
        {0x2E, 0x80}, {0x1B, 0x81}, {0x0D, 0x40}, {0x25, 0x20}, {0x27, 0x21}, {0x26, 0x10}, {0x28, 0x11},
        {0x41, -1},   {0x24, -1},   // A and Home: the list box's own
    };
    for (auto& c : cases) EXPECT_EQ(ListKeyAction(c.key), c.action) << c.key;
    // bit 0: towards the end
    EXPECT_EQ(kListKeyRight & 1, 1);
    EXPECT_EQ(kListKeyLeft & 1, 0);
}

TEST(Toolbar, ThirteenEntriesWithTheirImages) {
    std::set<unsigned> commands;
    int separators = 0;
    for (const ToolbarEntry& e : ToolbarEntries) {
        if (e.image < 0) {
            ++separators;
            EXPECT_EQ(e.command, 0);
        } else {
            commands.insert(e.command);
            EXPECT_LT(e.image, 9);  // the strip holds nine images
        }
    }
    EXPECT_EQ(separators, 6);
    EXPECT_EQ(commands, (std::set<unsigned>{IDM_DELETE_LAST_LETTER, IDM_ALPHABET_GRID, IDM_PERSON_INDEX, IDM_SEARCH,
                                            IDM_HISTORY_BACK, IDM_HISTORY_FORWARD, IDM_ATTACHED_IMAGE}));
    EXPECT_EQ(ToolbarEntries[1].image, 0);
    EXPECT_EQ(ToolbarEntries[12].image, 8);
    EXPECT_EQ(ToolbarEntries[12].command, IDM_ATTACHED_IMAGE);
}

TEST(Toolbar, TooltipsFollowTheIndexMode) {
    EXPECT_EQ(TooltipStringId(IDM_PERSON_INDEX, false, false), IDM_PERSON_INDEX);
    EXPECT_EQ(TooltipStringId(IDM_PERSON_INDEX, true, false), IDS_TIP_TITLE_INDEX);
    EXPECT_EQ(TooltipStringId(IDM_ALPHABET_GRID, false, false), IDM_ALPHABET_GRID);
    EXPECT_EQ(TooltipStringId(IDM_ALPHABET_GRID, false, true), IDS_TIP_KANA_GRID);
    EXPECT_EQ(TooltipStringId(IDM_SEARCH, true, true), IDM_SEARCH);
    EXPECT_STREQ(PersonIndexMenuText(true), "題名索引(&X)\tCtrl+I");
    EXPECT_STREQ(PersonIndexMenuText(false), "人名索引(&X)\tCtrl+I");
}

}  // namespace
}  // namespace kv
