// The genre tree's core: its items and counts, the filter words they give the title index,
// the collapse mask, renaming, reordering and dropping movies, each read back from the file by
// a fresh load; and a stop of the machine after every change of a rename, a reorder and a drop.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "browse/title_index.h"
#include "edit/genre_tree_fixture.h"

namespace kv {
namespace {

// One expected tree item, field for field with what the tree holds. In the value, the upper half
// is the position in the display order and the low byte is the GenreCode, genre 1 in the high
// nibble. 0x00028043 is thus position 2, genre 1 number 4, genre 2 number 3. The bits between them
// tell the kinds of item apart.
struct ExpectedItem {
    int level;
    uint32_t value;
    const char* text;
    bool expand;
};

// A differing count leaves the helper at once, because the loop indexes the expected list by the
// tree's own count and would run past its end. The item's text goes into the trace, so a failure
// names the item.
void ExpectItems(const GenreTree& t, const std::vector<ExpectedItem>& want) {
    ASSERT_EQ(t.count, static_cast<int>(want.size()));
    for (int i = 0; i < t.count; ++i) {
        SCOPED_TRACE(want[i].text);
        EXPECT_EQ(t.items[i].level, want[i].level) << i;
        EXPECT_EQ(t.items[i].value, want[i].value) << std::hex << t.items[i].value;
        EXPECT_STREQ(t.items[i].text, want[i].text);
        EXPECT_EQ(t.items[i].expand, want[i].expand) << i;
    }
}

// The root's 10 is the sum of the level 1 counts, 2 + 4 + 2 + 2. SF's 4 is in turn the sum of its
// children's pair counts and "---", 2 + 1 + 1. The positions step from 1 for SF to 3 for 時代劇
// because the unlisted 西部劇 holds 2.
TEST_F(GenreTreeTest, ItemsAndCounts) {
    Populate();
    // 西部劇 has no movie and is not listed, but counts in the positions; ドラマ has no genre 2
    // movies, so neither children nor "---"; 時代劇 has only pairs, so no "---"; 宇宙 shows its
    // total over every genre 1 under both.
    ExpectItems(Tree(), {
                            {0, 0x00000000, "▽ (10)", true},
                            {1, 0x0000A020, "ドラマ (2)", false},
                            {1, 0x0001A010, "SF (4)", true},
                            {2, 0x00008011, "宇宙 (2/3)", false},
                            {2, 0x00018012, "怪獣 (1/1)", false},
                            {2, 0x0003C010, "--- (1)", false},
                            {1, 0x0003A040, "時代劇 (2)", true},
                            {2, 0x00008041, "宇宙 (1/3)", false},
                            {2, 0x00028043, "侍 (1/1)", false},
                            {1, 0x0004E000, "ジャンル未定義 (2)", false},
                        });
    // The kind has to come out of the value alone, since that is what callers pass on to rename,
    // move and drop. Index i here follows the item order checked above.
    for (int i = 0; i < 10; ++i) {
        GenreItemKind kinds[] = {kGenreRootItem, kGenre1Item, kGenre1Item, kGenre2Item, kGenre2Item,
                                 kNoGenre2Item, kGenre1Item, kGenre2Item, kGenre2Item, kUndefinedGenreItem};
        EXPECT_EQ(GenreItemKindOf(Tree().items[i].value), kinds[i]) << i;
    }
}

// Builds one catalogue up step by step, so each expectation includes what the earlier steps added.
// The undefined item takes the position after the last genre 1: 0 while no genre 1 is defined, 1
// once 戦争 exists.
TEST_F(GenreTreeTest, EmptyAndSparseCatalogues) {
    // no genres, no movies: the root alone
    ExpectItems(Tree(), {{0, 0, "▽ (0)", true}});
    EXPECT_FALSE(GenreTreeAvailable());
    // genre 2 names alone do not open the tree; movies without genre give the undefined item
    DefineGenre(1, 5, "宇宙");
    AddFilm("A", "a", 0x00);
    EXPECT_FALSE(GenreTreeAvailable());
    ExpectItems(Tree(), {{0, 0, "▽ (1)", true}, {1, 0x0000E000, "ジャンル未定義 (1)", false}});
    // a genre 1 name with a movie, whose genre 2 number names no genre: no children, no "---"
    DefineGenre(0, 7, "戦争");
    // Code 0x73 is genre 1 number 7 with genre 2 number 3, and no genre 2 number 3 is defined
    // here. The movie still counts under 戦争, which therefore shows 1.
    AddFilm("B", "b", 0x73);
    EXPECT_TRUE(GenreTreeAvailable());
    ExpectItems(Tree(), {{0, 0, "▽ (2)", true},
                         {1, 0x0000A070, "戦争 (1)", false},
                         {1, 0x0001E000, "ジャンル未定義 (1)", false}});
    // a name of 27 bytes is shown whole
    std::string longName(27, 'N');
    DefineGenre(0, 8, longName.c_str());
    AddFilm("C", "c", 0x80);
    // Item 2 is the new genre: the root and 戦争 come before it, and the undefined item moves down
    // behind it.
    EXPECT_STREQ(Tree().items[2].text, (longName + " (1)").c_str());
}

// A set bit means closed, and the bit's number is the genre 1 number, not its position in the
// display order. 時代劇 has number 4 and position 3, so it is bit 4, 0x0010, that closes it.
TEST_F(GenreTreeTest, CollapseMask) {
    Populate();
    // bit 1 keeps SF (genre 1 number 1) closed; 時代劇 stays open
    GenreTree t = Tree(0, 0x0002);
    EXPECT_FALSE(t.items[ItemNamed(t, "SF")].expand);
    EXPECT_TRUE(t.items[ItemNamed(t, "時代劇")].expand);
    EXPECT_TRUE(t.items[0].expand);

    // Each row gives a mask, the item opened or closed, and the mask expected afterwards. Closing
    // 時代劇 ors in its bit, 0x0002 | 0x0010 = 0x0012; opening SF clears bit 1 and keeps the others,
    // 0x0012 to 0x0010. ドラマ gets its bit 2 even though it has no children in this tree.
    const struct {
        uint16_t mask;
        const char* item;
        bool expanded;
        uint16_t after;
    } cases[] = {
        {0x0000, "SF", false, 0x0002},
        {0x0012, "SF", true, 0x0010},
        {0x0002, "時代劇", false, 0x0012},
        {0x0002, "ドラマ", false, 0x0006},
        {0x0002, "▽", false, 0x0002},              // the root is no genre
        {0x0002, "---", false, 0x0002},            // nor is "---"
        {0x0002, "ジャンル未定義", false, 0x0002},
        {0x0002, "宇宙", false, 0x0002},           // genre 2 items have no children
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CollapseMaskAfter(c.mask, ValueOf(Tree(), c.item), c.expanded), c.after) << c.item;
    }
}

// The movies of the catalogue that the title index shows with a filter.
int VisibleMovies(uint16_t filter, bool genre2FollowsGenre1) {
    // The filter and its mode are globals that PassesGenreFilter reads without taking them as
    // arguments. They are saved here and put back before returning, so that counting leaves no
    // filter behind for the rest of the test.
    uint16_t savedFilter = GenreFilter;
    bool savedFollows = GenreFilterFollowsGenre1;
    GenreFilter = filter;
    GenreFilterFollowsGenre1 = genre2FollowsGenre1;
    int n = 0;
    for (int s = 0; s < kSlotCount; ++s)
        for (Handle h = Model.movieLists[s]; h != kNull; h = At<MovieNode>(h)->next) n += PassesGenreFilter(At<MovieNode>(h));
    GenreFilter = savedFilter;
    GenreFilterFollowsGenre1 = savedFollows;
    return n;
}

// Ties the two sides together: the numbers in an item's text come from the tree's counts, while
// VisibleMovies asks the title index's filter movie by movie. If either side read a GenreCode
// differently, the numbers would part.
TEST_F(GenreTreeTest, EachItemsFilterShowsTheMoviesItCounts) {
    Populate();
    GenreTree t = Tree();
    for (int i = 0; i < t.count; ++i) {
        const GenreTreeItem& item = t.items[i];
        SCOPED_TRACE(item.text);
        int pair = -1, total = -1;
        // The last parenthesis is searched for, so one inside a genre name could not be mistaken
        // for the counts.
        const char* counts = std::strrchr(item.text, '(');
        ASSERT_NE(counts, nullptr);
        // The number of fields read tells the two forms apart. "(2/3)" gives 2 fields; "(4)" gives
        // 1, because the slash in the format does not match the closing parenthesis, and then
        // total stays -1.
        int fields = std::sscanf(counts, "(%d/%d)", &pair, &total);
        uint16_t filter = GenreItemFilter(item.value);
        if (fields == 2) {
            // a genre 2 item: its total while a genre 2 counts under any genre 1, its pair count
            // when it follows its genre 1
            EXPECT_EQ(VisibleMovies(filter, false), total);
            EXPECT_EQ(VisibleMovies(filter, true), pair);
        } else {
            ASSERT_EQ(fields, 1);
            EXPECT_EQ(VisibleMovies(filter, false), pair);
            // Items with a single count must show the same movies in both modes, as the mode
            // matters just for filters that name a genre 2.
            EXPECT_EQ(VisibleMovies(filter, true), pair);
        }
    }
}

// A filter taken from one tree is handed to the next build, which finds the item it belongs to
// again. The single movie with code 0x12 is then moved to 時代劇, which leaves the pair SF/怪獣 with a
// count of 0 and so without an item.
TEST_F(GenreTreeTest, TheFilterSurvivesARebuildWhileItsItemExists) {
    Populate();
    uint16_t kaiju = GenreItemFilter(ValueOf(Tree(), "怪獣", "SF"));
    GenreTree t = Tree(kaiju);
    EXPECT_EQ(t.selected, ItemNamed(t, "怪獣", "SF"));
    EXPECT_EQ(t.filter, kaiju);
    EXPECT_FALSE(t.filterCleared);
    // its only movie leaves the pair: the item is gone, the root is selected, the filter is 0
    ASSERT_EQ(DropMovieOnGenre(MovieTitled("怪獣1"), ValueOf(Tree(), "時代劇")), kDropChanged);
    t = Tree(kaiju);
    EXPECT_EQ(t.selected, 0);
    EXPECT_EQ(t.filter, 0);
    EXPECT_TRUE(t.filterCleared);
    // no filter selects the root and clears nothing
    t = Tree(0);
    EXPECT_EQ(t.selected, 0);
    EXPECT_FALSE(t.filterCleared);
}

// ---------------------------------------------------------------------------------------------
// Renaming
// ---------------------------------------------------------------------------------------------

TEST_F(GenreTreeTest, WhichItemsCanBeRenamed) {
    Populate();
    GenreTree t = Tree();
    const struct {
        const char* item;
        const char* parent;
        bool can;
        const char* name;
    } cases[] = {
        {"▽", nullptr, false, ""},
        {"ドラマ", nullptr, true, "ドラマ"},
        {"宇宙", "時代劇", true, "宇宙"},
        {"---", nullptr, false, ""},
        {"ジャンル未定義", nullptr, false, ""},
    };
    // One column serves for both renaming and dragging, because the same items allow both: those
    // that stand for a defined genre. The others also have an empty name, so there is nothing to
    // put into an edit field.
    for (const auto& c : cases) {
        uint32_t v = ValueOf(t, c.item, c.parent);
        EXPECT_EQ(CanRenameGenreItem(v), c.can) << c.item;
        EXPECT_EQ(CanDragGenreItem(v), c.can) << c.item;
        EXPECT_STREQ(GenreItemName(v), c.name) << c.item;
    }
    // The values in t were taken before the flag is set. The refusal thus comes from the recovery
    // state and not from a changed tree, and RenameGenre has to make the check itself instead of
    // relying on its caller to ask first.
    StatusWord |= kStatusRecovery;
    EXPECT_FALSE(CanRenameGenreItem(ValueOf(t, "ドラマ")));
    EXPECT_FALSE(CanDragGenreItem(ValueOf(t, "ドラマ")));
    EXPECT_EQ(RenameGenre(ValueOf(t, "ドラマ"), "劇"), kRenameCancelled);
}

// Names may have up to 27 bytes and must be unique within their level but not across levels, so SF
// may become 宇宙 while 怪獣 may not become 侍. A wrong length or a TAB gives message 008, a taken name
// 036. Cancelled and unchanged results show no box.
TEST_F(GenreTreeTest, RenameRefusalsAndSuccessThenReload) {
    const std::string tooLong(28, 'x'), longest(27, 'y');
    const struct {
        const char* what;
        const char* item;
        const char* parent;
        std::string text;
        RenameResult result;
        const char* message;  // the box's code, or null for none
        int level, number;    // the genre whose name is checked after a reload
        std::string after;
    } cases[] = {
        {"no text", "SF", nullptr, "", kRenameCancelled, nullptr, 0, 1, "SF"},
        {"its own name", "SF", nullptr, "SF", kRenameUnchanged, nullptr, 0, 1, "SF"},
        {"28 bytes", "SF", nullptr, tooLong, kRenameRefused, "008", 0, 1, "SF"},
        {"a name of its level", "SF", nullptr, "ドラマ", kRenameRefused, "036", 0, 1, "SF"},
        {"a name with a TAB", "SF", nullptr, "S\tF", kRenameRefused, "008", 0, 1, "SF"},
        {"a genre 2 name taken", "怪獣", "SF", "侍", kRenameRefused, "036", 1, 2, "怪獣"},
        {"the root", "▽", nullptr, "X", kRenameCancelled, nullptr, 0, 1, "SF"},
        {"---", "---", nullptr, "X", kRenameCancelled, nullptr, 0, 1, "SF"},
        {"27 bytes", "SF", nullptr, longest, kRenameDone, nullptr, 0, 1, longest},
        {"a name of the other level", "SF", nullptr, "宇宙", kRenameDone, nullptr, 0, 1, "宇宙"},
        {"a genre 2 name", "宇宙", "時代劇", "宇宙船", kRenameDone, nullptr, 1, 1, "宇宙船"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CreateCatalogue();
        Populate();
        Reload();  // 西部劇, which no movie uses, is gone from here on
        // Boxes from the setup are thrown away, so that the checks below see just those of the
        // rename.
        sys.boxes.clear();
        std::string before = FileBytes();
        // A rename changes a definition and no movie, so the count of each of the 256 possible
        // GenreCodes is noted here and compared again after the reload.
        std::map<int, uint16_t> counts;
        for (int code = 0; code < 256; ++code) counts[code] = Model.genreCodeCounts[code];
        // The position is noted before the rename, because the new name has to appear at the same
        // place in the display order, both in memory and after the reload.
        int order = At<DefinitionNode>(Model.genres[c.level].byNumber[c.number])->order;

        EXPECT_EQ(RenameGenre(ValueOf(Tree(), c.item, c.parent), c.text.c_str()), c.result);
        if (c.message) {
            ASSERT_EQ(sys.boxes.size(), 1u);
            EXPECT_EQ(sys.boxes[0].text.substr(0, 3), c.message);
        } else {
            // gtest evaluates the streamed text just when the check fails, which here means that a
            // box exists, so indexing the first text is valid.
            EXPECT_TRUE(sys.boxes.empty()) << sys.Texts()[0];
        }
        // Whatever the reason for not renaming, the file must stay the same byte for byte. A
        // finished rename may lay out its records differently, so for it the names are checked
        // after a reload instead.
        if (c.result != kRenameDone) {
            EXPECT_EQ(FileBytes(), before);
        }
        ExpectConsistent();
        EXPECT_EQ(GenreName(Model.genres[c.level].byNumber, c.number), c.after);
        // The name is looked up by order as well as by number, because both tables must lead to
        // the renamed definition. An entry left on the old one would show the old name in the
        // tree.
        EXPECT_EQ(At<DefinitionNode>(Model.genres[c.level].byOrder[order])->name, c.after);

        size_t boxes = sys.boxes.size();
        Reload();
        EXPECT_EQ(sys.boxes.size(), boxes) << sys.Texts().back();
        EXPECT_EQ(GenreName(Model.genres[c.level].byNumber, c.number), c.after);
        const DefinitionNode* d = At<DefinitionNode>(Model.genres[c.level].byNumber[c.number]);
        EXPECT_EQ(d->order, order);
        // Compares handles, not contents: both tables must refer to the very same definition, not
        // to two with equal names.
        EXPECT_EQ(Model.genres[c.level].byOrder[order], Model.genres[c.level].byNumber[c.number]);
        for (int code = 0; code < 256; ++code) EXPECT_EQ(Model.genreCodeCounts[code], counts[code]) << code;
        // 3 and not 4 genre 1 names, since 西部劇 was lost in the reload before the rename. A higher
        // count would mean that the file holds both the old and the new definition of a genre.
        EXPECT_EQ(Model.genres[0].count, 3);
        EXPECT_EQ(Model.genres[1].count, 3);
    }
}

// The first write to the catalogue after the fault is set fails. Memory must not run ahead of the
// file: the old name stays in both, the main window is asked to close, and the fatal flag is set.
TEST_F(GenreTreeTest, AFailedWriteOfTheNewNameKeepsTheOldOne) {
    Populate();
    std::string before = FileBytes();
    sys.FailNth(FileOp::Write, 1, kErrDiskFull, "cat.dat");
    EXPECT_EQ(RenameGenre(ValueOf(Tree(), "SF"), "空想科学"), kRenameFailed);
    EXPECT_EQ(sys.closeRequests, 1);
    EXPECT_STREQ(GenreName(Model.genres[0].byNumber, 1), "SF");
    EXPECT_EQ(FileBytes(), before);
    EXPECT_TRUE(StatusWord & kStatusFatalIo);
}

// ---------------------------------------------------------------------------------------------
// Reordering
// ---------------------------------------------------------------------------------------------

using Names = std::vector<std::string>;

// The moved genre takes the target's position and those between shift by one. Moving down
// therefore lands it behind the target and moving up in front of it: ドラマ from 0 to 3 gives SF,
// 西部劇, 時代劇, ドラマ. The item that closes a level, the undefined one or "---", stands for the end of
// that level's order.
TEST_F(GenreTreeTest, ReorderThenReload) {
    const Names level1 = {"ドラマ", "SF", "西部劇", "時代劇"}, level2 = {"宇宙", "怪獣", "侍"};
    const struct {
        const char* what;
        const char* source;
        const char* sourceParent;
        const char* target;
        const char* targetParent;
        MoveResult result;
        Names order1, order2;
    } cases[] = {
        {"genre 1 down", "ドラマ", nullptr, "時代劇", nullptr, kMoveDone, {"SF", "西部劇", "時代劇", "ドラマ"}, level2},
        {"genre 1 up", "時代劇", nullptr, "ドラマ", nullptr, kMoveDone, {"時代劇", "ドラマ", "SF", "西部劇"}, level2},
        {"genre 1 onto the undefined item", "SF", nullptr, "ジャンル未定義", nullptr, kMoveDone,
         {"ドラマ", "西部劇", "時代劇", "SF"}, level2},
        {"the last genre 1 onto the undefined item", "時代劇", nullptr, "ジャンル未定義", nullptr, kMoveNothing, level1, level2},
        {"genre 2 up, across genre 1 names", "侍", "時代劇", "宇宙", "SF", kMoveDone, level1, {"侍", "宇宙", "怪獣"}},
        {"genre 2 onto ---", "宇宙", "SF", "---", nullptr, kMoveDone, level1, {"怪獣", "侍", "宇宙"}},
        {"onto itself", "SF", nullptr, "SF", nullptr, kMoveNothing, level1, level2},
        {"genre 1 onto genre 2", "SF", nullptr, "宇宙", "SF", kMoveNothing, level1, level2},
        {"genre 2 onto genre 1", "宇宙", "SF", "ドラマ", nullptr, kMoveNothing, level1, level2},
        {"onto the root", "SF", nullptr, "▽", nullptr, kMoveNothing, level1, level2},
        {"genre 1 onto ---", "ドラマ", nullptr, "---", nullptr, kMoveNothing, level1, level2},
        {"genre 2 onto the undefined item", "侍", "時代劇", "ジャンル未定義", nullptr, kMoveNothing, level1, level2},
        {"--- dragged", "---", nullptr, "ドラマ", nullptr, kMoveNothing, level1, level2},
        {"the undefined item dragged", "ジャンル未定義", nullptr, "ドラマ", nullptr, kMoveNothing, level1, level2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CreateCatalogue();
        // With true, 西部劇 outlives a reload, as the orders expected below show. All four genre 1
        // positions can thus be checked before and after loading.
        Populate(true);
        ASSERT_EQ(Order(0), level1);
        std::string before = FileBytes();
        GenreTree t = Tree();
        uint32_t source = ValueOf(t, c.source, c.sourceParent);
        // A marker value: a move that does nothing must leave the caller's filter alone, and a
        // finished one must replace it with the moved item's filter.
        uint16_t filter = 0x1234;
        EXPECT_EQ(MoveGenre(source, ValueOf(t, c.target, c.targetParent), &filter), c.result);
        EXPECT_TRUE(sys.boxes.empty());
        if (c.result == kMoveDone) {
            // The source value still carries the old position, yet its filter selects the right
            // item after the move. The filter therefore has to depend on the genre and not on
            // where it stands.
            EXPECT_EQ(filter, GenreItemFilter(source));
            // the moved item stays selected in the rebuilt tree
            GenreTree after = Tree(filter);
            EXPECT_STREQ(GenreItemName(after.items[after.selected].value), c.source);
        } else {
            EXPECT_EQ(filter, 0x1234);
            EXPECT_EQ(FileBytes(), before);
        }
        EXPECT_EQ(Order(0), c.order1);
        EXPECT_EQ(Order(1), c.order2);
        ExpectConsistent();
        Reload();
        EXPECT_TRUE(sys.boxes.empty()) << sys.Texts()[0];
        EXPECT_EQ(Order(0), c.order1);
        EXPECT_EQ(Order(1), c.order2);
        // After loading, the order bytes run from 0 without gaps or repeats, so each equals its
        // index in the display order.
        for (int level = 0; level < 2; ++level)
            for (int i = 0; i < Model.genres[level].count; ++i)
                EXPECT_EQ(At<DefinitionNode>(Model.genres[level].byOrder[i])->order, i);
    }
}

// The target is an index into the tree's items, or -1 where there is no genre to swap with.
// Siblings are found by level and parent, not by taking the next line: down from SF skips its
// children. The closing items "---" and the undefined one are not targets here, although a drag
// may end on them.
TEST_F(GenreTreeTest, ShiftUpAndDownMoveOntoTheSibling) {
    Populate(true);
    GenreTree t = Tree();
    const struct {
        const char* item;
        const char* parent;
        int direction;
        const char* target;  // null: nothing
        const char* targetParent;
    } cases[] = {
        {"SF", nullptr, -1, "ドラマ", nullptr},
        {"SF", nullptr, +1, "西部劇", nullptr},      // past SF's own children
        {"ドラマ", nullptr, -1, nullptr, nullptr},   // the first
        {"時代劇", nullptr, +1, nullptr, nullptr},   // only the undefined item follows
        {"宇宙", "SF", -1, nullptr, nullptr},        // the first child
        {"宇宙", "SF", +1, "怪獣", "SF"},
        {"怪獣", "SF", +1, nullptr, nullptr},        // only "---" follows
        {"侍", "時代劇", -1, "宇宙", "時代劇"},
        {"侍", "時代劇", +1, nullptr, nullptr},      // the last child
        {"▽", nullptr, +1, nullptr, nullptr},
        {"---", nullptr, -1, nullptr, nullptr},
        {"ジャンル未定義", nullptr, -1, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + (c.direction < 0 ? " up" : " down"));
        int target = GenreSiblingTarget(t, ItemNamed(t, c.item, c.parent), c.direction);
        EXPECT_EQ(target, c.target ? ItemNamed(t, c.target, c.targetParent) : -1);
    }
    // Shift+Up on SF puts it before ドラマ
    uint16_t filter = 0;
    int sf = ItemNamed(t, "SF");
    // Both values come from the same tree, which no change has made stale, so their positions
    // still fit the order list. The test after this one shows what happens when they do not.
    EXPECT_EQ(MoveGenre(t.items[sf].value, t.items[GenreSiblingTarget(t, sf, -1)].value, &filter), kMoveDone);
    EXPECT_EQ(Order(0), (Names{"SF", "ドラマ", "西部劇", "時代劇"}));
}

// A value carries both a genre and its position, and MoveGenre must find them in agreement for the
// source as well as for the target. A disagreement ends the program, which the fixture turns into
// an exception, and the order must be untouched by then.
TEST_F(GenreTreeTest, AnImpossiblePositionIsAProgramError) {
    Populate(true);
    GenreTree t = Tree();
    uint32_t sf = ValueOf(t, "SF"), drama = ValueOf(t, "ドラマ");
    uint16_t filter = 0;
    // a position past the order list, and one that names another genre
    uint32_t stale[] = {(sf & 0xFFFF) | 9u << kGenreItemPositionShift, (sf & 0xFFFF) | 3u << kGenreItemPositionShift};
    for (uint32_t v : stale) {
        sys.boxes.clear();
        EXPECT_THROW(MoveGenre(v, drama, &filter), FatalExitCalled);
        ASSERT_EQ(sys.boxes.size(), 1u);
        EXPECT_NE(sys.boxes[0].text.find("Program error(13)"), std::string::npos);
        sys.boxes.clear();
        EXPECT_THROW(MoveGenre(drama, v, &filter), FatalExitCalled);
    }
    EXPECT_EQ(Order(0), (Names{"ドラマ", "SF", "西部劇", "時代劇"}));
}

TEST_F(GenreTreeTest, NothingMovesInRecoveryMode) {
    Populate(true);
    // The tree is built before recovery mode is switched on, so both calls get valid values and
    // the flag alone makes them do nothing.
    GenreTree t = Tree();
    StatusWord |= kStatusRecovery;
    uint16_t filter = 0;
    EXPECT_EQ(MoveGenre(ValueOf(t, "ドラマ"), ValueOf(t, "時代劇"), &filter), kMoveNothing);
    EXPECT_EQ(DropMovieOnGenre(space1, ValueOf(t, "時代劇")), kDropNothing);
    EXPECT_EQ(Order(0), (Names{"ドラマ", "SF", "西部劇", "時代劇"}));
    EXPECT_EQ(MovieGenre(At<MovieNode>(space1)), 0x11);
}

TEST_F(GenreTreeTest, AFailedRewriteAsksTheMainWindowToClose) {
    Populate(true);
    GenreTree t = Tree();
    // The values are taken from t, built before the fault is set, so the first write that fails
    // belongs to the move.
    sys.FailNth(FileOp::Write, 1, kErrWriteFault, "cat.dat");
    uint16_t filter = 0;
    EXPECT_EQ(MoveGenre(ValueOf(t, "ドラマ"), ValueOf(t, "時代劇"), &filter), kMoveFailed);
    EXPECT_EQ(sys.closeRequests, 1);
    EXPECT_TRUE(StatusWord & kStatusFatalIo);
}

// ---------------------------------------------------------------------------------------------
// Dropping movies
// ---------------------------------------------------------------------------------------------

TEST_F(GenreTreeTest, DropAMovieOnAGenreThenReload) {
    const struct {
        const char* item;
        const char* parent;
        DropResult result;
        uint8_t code;
    } cases[] = {
        {"宇宙", "SF", kDropNothing, 0x11},  // its own item: nothing is written
        {"宇宙", "時代劇", kDropChanged, 0x41},
        {"侍", "時代劇", kDropChanged, 0x43},
        {"SF", nullptr, kDropChanged, 0x10},
        {"---", nullptr, kDropChanged, 0x10},
        {"時代劇", nullptr, kDropChanged, 0x40},
        {"▽", nullptr, kDropChanged, 0x00},
        {"ジャンル未定義", nullptr, kDropChanged, 0x00},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + (c.parent ? std::string(" under ") + c.parent : ""));
        CreateCatalogue();
        Populate();
        std::string before = FileBytes();
        // Both counters are read before the drop, as they are compared as differences: how many
        // movies a code already has depends on the catalogue.
        uint16_t oldCount = Model.genreCodeCounts[0x11], newCount = Model.genreCodeCounts[c.code];
        uint32_t offset = At<MovieNode>(space1)->fileOffset;
        EXPECT_EQ(DropMovieOnGenre(space1, ValueOf(Tree(), c.item, c.parent)), c.result);
        EXPECT_TRUE(sys.boxes.empty());
        EXPECT_EQ(MovieGenre(At<MovieNode>(space1)), c.code);
        std::string after = FileBytes();
        ASSERT_EQ(after.size(), before.size());
        // the one byte of the record's GenreCode, and nothing else
        before[offset + kMovieGenreAt] = static_cast<char>(c.code);
        EXPECT_EQ(after, before);
        // Skipped for the movie's own item, where both codes are 0x11 and one counter would have
        // to go down and up at once.
        if (c.result == kDropChanged) {
            EXPECT_EQ(Model.genreCodeCounts[0x11], oldCount - 1);
            EXPECT_EQ(Model.genreCodeCounts[c.code], newCount + 1);
        }
        ExpectConsistent();
        uint16_t counts[256];
        // The counts kept up to date by the drop are set against those a load builds from the
        // file. A difference would mean that the running counts have drifted from the records.
        std::memcpy(counts, Model.genreCodeCounts, sizeof counts);
        Reload();
        // The movie is looked up by title, because the load builds the model afresh and space1 was
        // obtained before it.
        EXPECT_EQ(MovieGenre(At<MovieNode>(MovieTitled("宇宙1"))), c.code);
        EXPECT_EQ(std::memcmp(counts, Model.genreCodeCounts, sizeof counts), 0);
    }
}

// The target's value is taken once and used throughout, which works because none of these attempts
// changes the tree. The close requests add up, 1 and then 2, while the boxes are cleared between
// the two failures.
TEST_F(GenreTreeTest, DropRefusalsAndFailures) {
    Populate();
    uint32_t target = ValueOf(Tree(), "時代劇");
    std::string before = FileBytes();

    StatusWord |= kStatusMemoEditing;
    EXPECT_EQ(DropMovieOnGenre(space1, target), kDropNothing);
    StatusWord &= ~kStatusMemoEditing;
    EXPECT_EQ(DropMovieOnGenre(kNull, target), kDropNothing);
    EXPECT_EQ(FileBytes(), before);

    // the record on disk is not what memory believes: message 46, nothing changes
    At<MovieNode>(space1)->summary ^= 0x00000020;  // a month the record does not have
    EXPECT_EQ(DropMovieOnGenre(space1, target), kDropFailed);
    ASSERT_EQ(sys.boxes.size(), 1u);
    EXPECT_EQ(sys.boxes[0].text.substr(0, 3), "046");
    EXPECT_EQ(sys.closeRequests, 1);
    // A second xor with the same bit restores the value. Without it the next attempt would fail on
    // the comparison with the record again and not reach the write that is meant to fail.
    At<MovieNode>(space1)->summary ^= 0x00000020;
    EXPECT_EQ(MovieGenre(At<MovieNode>(space1)), 0x11);
    EXPECT_EQ(FileBytes(), before);

    // the byte cannot be written: message 62, memory keeps the old genres
    sys.boxes.clear();
    sys.FailNth(FileOp::Write, 1, kErrWriteFault, "cat.dat");
    uint16_t counts = Model.genreCodeCounts[0x11];
    EXPECT_EQ(DropMovieOnGenre(space1, target), kDropFailed);
    ASSERT_EQ(sys.boxes.size(), 1u);
    EXPECT_EQ(sys.boxes[0].text.substr(0, 3), "062");
    EXPECT_EQ(sys.closeRequests, 2);
    EXPECT_EQ(MovieGenre(At<MovieNode>(space1)), 0x11);
    EXPECT_EQ(Model.genreCodeCounts[0x11], counts);
    EXPECT_EQ(FileBytes(), before);
}

// ---------------------------------------------------------------------------------------------
// A stop after every change
// ---------------------------------------------------------------------------------------------

class GenreTreeSafetyTest : public GenreTreeTest {
public:
    // What a stop may not damage, in a form that can be compared across reloads. Movies are keyed
    // by title instead of by handle, so titles must be unique. A genre number fits into a nibble,
    // so level * 16 + number is unique too: 侍, level 1 number 3, has key 19.
    struct State {
        std::map<int, std::string> names;   // level * 16 + number → name
        std::map<int, int> orders;          // level * 16 + number → order byte
        std::map<std::string, int> genres;  // title → GenreCode
    };
    static State Take() {
        State s;
        for (int level = 0; level < 2; ++level)
            for (int g = 1; g <= kMaxGenres; ++g)
                if (Model.genres[level].byNumber[g] != kNull) {
                    const DefinitionNode* d = At<DefinitionNode>(Model.genres[level].byNumber[g]);
                    s.names[level * 16 + g] = d->name;
                    s.orders[level * 16 + g] = d->order;
                }
        for (int slot = 0; slot < kSlotCount; ++slot)
            for (Handle h = Model.movieLists[slot]; h != kNull; h = At<MovieNode>(h)->next)
                s.genres[MovieTitle(At<MovieNode>(h))] = MovieGenre(At<MovieNode>(h));
        return s;
    }
    // A fresh catalogue as loaded; with `freeSpace` a deleted movie has left free space that a
    // new definition record fits in.
    void Prepare(bool freeSpace) {
        CreateCatalogue();
        Populate(true);
        if (freeSpace) {
            // The answer has to be queued before the call, since DeleteMovie asks for confirmation
            // while it runs.
            sys.QueueAnswer(kIdYes);
            DeleteMovie(MovieTitled("なし2"));
        }
        // Each run starts from a loaded catalogue, so handles and items from before are out of
        // date and the ops look theirs up anew.
        Reload();
    }
    // Parts of a write of `size` bytes to land when it is torn.
    static std::vector<int> TearsOf(uint32_t size) {
        // Signed 64-bit numbers let size - 2 go below zero for tiny sizes instead of wrapping to a
        // huge value, and the range test then drops it. The set merges repeats: size 10 gives 1,
        // 2, 3, 5, 8, 9; size 3 gives 1, 2; sizes 0 and 1 give nothing.
        std::set<int> t;
        for (int64_t keep : {int64_t{1}, int64_t{2}, int64_t{3}, int64_t{size / 2}, int64_t{size} - 2, int64_t{size} - 1})
            if (keep >= 1 && keep < size) t.insert(static_cast<int>(keep));
        return std::vector<int>(t.begin(), t.end());
    }
    // The file after a stop loads, and every genre name, order byte and movie genre is in its
    // old or its new form. A torn write that extended the file left a part of a record at its
    // end, which only forced reading steps over: the file is checked without that part.
    void Check(const State& before, const State& after, uint32_t tornTail) {
        // The simulated faults and status flags go first, as after a restart, or the load would
        // run under the conditions of the stop. The catalogue is closed before its file is cut.
        // tornTail is the size to cut the file to, with 0 for leaving it alone.
        sys.ClearFaults();
        StatusWord = 0;
        CloseFile(&Catalogue);
        if (tornTail) {
            ASSERT_GT(FileBytes().size(), tornTail);
            std::filesystem::resize_file(path, tornTail);
        }
        Reload();
        State now = Take();
        std::set<int> keys;
        for (auto& e : before.names) keys.insert(e.first);
        for (auto& e : after.names) keys.insert(e.first);
        for (int k : keys) {
            // The key is asserted before it is read, because operator[] would insert an empty
            // entry for a missing genre and so hide the loss from the size comparison below.
            ASSERT_TRUE(now.names.count(k)) << "genre " << k << " lost";
            // Each name and order byte is judged by itself, so a mixture passes: a reorder stopped
            // halfway leaves some bytes old and others new. A genre must be known both before and
            // after, or at() throws.
            EXPECT_TRUE(now.names[k] == before.names.at(k) || now.names[k] == after.names.at(k)) << now.names[k];
            EXPECT_TRUE(now.orders[k] == before.orders.at(k) || now.orders[k] == after.orders.at(k)) << k;
        }
        EXPECT_EQ(now.names.size(), before.names.size());
        for (auto& e : before.genres) {
            ASSERT_TRUE(now.genres.count(e.first)) << e.first << " lost";
            EXPECT_TRUE(now.genres[e.first] == e.second || now.genres[e.first] == after.genres.at(e.first)) << e.first;
        }
        EXPECT_EQ(now.genres.size(), before.genres.size());
        // the display order follows the order bytes
        for (int level = 0; level < 2; ++level)
            for (int i = 1; i < Model.genres[level].count; ++i)
                EXPECT_LE(At<DefinitionNode>(Model.genres[level].byOrder[i - 1])->order,
                          At<DefinitionNode>(Model.genres[level].byOrder[i])->order);
    }

    // Runs op on a fresh catalogue with the machine stopping after 0, 1, 2 ... changes, and
    // again with the write it stops torn at several points, until the op runs whole.
    void Exercise(const char* what, bool freeSpace, const std::function<void()>& op) {
        SCOPED_TRACE(std::string(what) + (freeSpace ? ", into free space" : ""));
        Prepare(freeSpace);
        // One complete run gives the two states that the stopped runs are measured against. The op
        // must have changed something, or old and new would be the same and the checks would say
        // little about the change.
        State before = Take();
        op();
        ASSERT_FALSE(StatusWord & kStatusFatalIo);
        Reload();
        State after = Take();
        ASSERT_TRUE(before.names != after.names || before.orders != after.orders || before.genres != after.genres);
        for (int n = 0;; ++n) {
            SCOPED_TRACE("stopped after " + std::to_string(n) + " changes");
            Prepare(freeSpace);
            // Read after Prepare, so that the changes made in setting up the catalogue are not
            // counted as the op's.
            int changes = sys.changes;
            sys.CrashAfterChanges(n);
            op();
            // More than n counted changes means that one came after the stop. For an op of 3
            // changes, n = 0, 1 and 2 are stops; at n = 3 it runs whole, is checked once more, and
            // the loop ends.
            bool crashed = sys.changes - changes > n;
            uint32_t stopped = sys.stoppedWriteSize;
            Check(before, after, 0);
            // The same start and the same n stop the same write again, this time with its first
            // bytes on disk. Writes of 1 or 2 bytes are passed as size 0 and so not torn.
            for (int keep : TearsOf(stopped > 2 ? stopped : 0)) {
                SCOPED_TRACE("torn after " + std::to_string(keep) + " of " + std::to_string(stopped) + " bytes");
                Prepare(freeSpace);
                sys.CrashAfterChanges(n, keep);
                op();
                // Makes sure that the tear happened at the intended length; otherwise the check
                // would quietly repeat the untorn case.
                ASSERT_EQ(sys.tornBytes, static_cast<uint32_t>(keep));
                uint32_t sizeAtTear = sys.stoppedWriteFileSize;
                // A file now longer than it was at the tear was being extended, so Check cuts it
                // back to that size. After a torn write inside the file the size is the same, 0 is
                // passed, and the half-written bytes stay in for the load to cope with.
                Check(before, after, FileBytes().size() > sizeAtTear ? sizeAtTear : 0);
                ++tornWrites;
            }
            if (!crashed) break;
            // Keeps an op whose number of changes never ends from looping forever.
            ASSERT_LT(n, 40);
        }
    }
    int tornWrites = 0;
};

// Four ops run with and without free space for a new record. Each lambda resolves its items and
// movies when called, as it runs on a new catalogue each time. It also runs during stops, so a
// stopped change must not be reported to the op as a failure.
TEST_F(GenreTreeSafetyTest, RenameReorderAndDropSurviveAStopAnywhere) {
    for (bool freeSpace : {false, true}) {
        Exercise("rename", freeSpace, [this] { EXPECT_NE(RenameGenre(ValueOf(Tree(), "SF"), "空想科学"), kRenameFailed); });
        Exercise("rename to a longer name", freeSpace, [this] {
            // In UTF-8 the new name takes 27 bytes, the longest allowed, against 3 for 侍.
            EXPECT_NE(RenameGenre(ValueOf(Tree(), "侍", "時代劇"), "侍・浪人・剣豪もの"), kRenameFailed);
        });
        Exercise("reorder", freeSpace, [this] {
            uint16_t filter;
            GenreTree t = Tree();
            EXPECT_NE(MoveGenre(ValueOf(t, "ドラマ"), ValueOf(t, "時代劇"), &filter), kMoveFailed);
        });
        Exercise("drop", freeSpace,
                 [this] { EXPECT_NE(DropMovieOnGenre(MovieTitled("宇宙1"), ValueOf(Tree(), "侍", "時代劇")), kDropFailed); });
    }
    // Counted over all the runs above; without this the test could pass although hardly any write
    // was torn.
    EXPECT_GT(tornWrites, 8);
}

}  // namespace
}  // namespace kv
