// Texts and columns of the items built into menus.
#include "base/menu_items.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

// Numbers 0 to 25 give the keys A to Z and 26 to 35 the digits 0 to 9; from 36 on the name stands
// without tab or key. Long names lose whole two-byte characters: 34 bytes become 32, since 33
// would split one.
TEST(NumberedItems, NameThenItsAccessKey) {
    struct {
        const char* name;
        int number;
        const char* text;
    } cases[] = {
        {"監督", 0, "監督\t&A"},
        {"脚本", 25, "脚本\t&Z"},
        {"撮影", 26, "撮影\t&0"},
        {"音楽", 35, "音楽\t&9"},
        {"美術", 36, "美術"},
        {"０１２３４５６７８９０１２３４５６", 1, "０１２３４５６７８９０１２３４５\t&B"},  // cut to 32 of 34 bytes
        {"a０１２３４５６７８９０１２３４５６", 1, "a０１２３４５６７８９０１２３４５\t&B"},  // 33 of 35 bytes
    };
    for (auto& c : cases) {
        char out[48];
        NumberedItemText(c.name, c.number, out, sizeof out);
        EXPECT_STREQ(out, c.text) << c.number;
    }
}

TEST(NumberedItems, ColumnsStartAtMultiplesOfTheColumnLength) {
    // Item 0 is a multiple too, but starts no new column.
    EXPECT_FALSE(StartsMenuColumn(0, 10));
    EXPECT_FALSE(StartsMenuColumn(9, 10));
    EXPECT_TRUE(StartsMenuColumn(10, 10));
    EXPECT_TRUE(StartsMenuColumn(20, 10));
    // A column length of 0 means no column breaks.
    EXPECT_FALSE(StartsMenuColumn(5, 0));
}

}  // namespace
}  // namespace kv
