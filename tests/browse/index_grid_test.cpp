// The index grid: the letter tables, cells and slots, geometry, the hit test, the highlight, the
// click, and IndexLetters with the typed-index narrowing.
#include "browse/index_grid.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "browse/index_fixture.h"
#include "index/reading.h"
#include "support/platform_fixture.h"

namespace kv {
namespace {

// Drives the grid code without a window, on a small model of movies and persons filed by reading:
// a cell number becomes a client point, the hit test or click takes the point, and a cell, slot,
// row or action comes back. A slot has to be selected before a cell can be hit, because its letter
// starts IndexLetters and typed letters are appended to it. The shown grid, the letters and
// StatusWord are global, so the steps within a test often build on each other. The fixtures reset
// that state before and after each test; the typed-index one adds four movies of one slot and
// turns the mode on.
constexpr int kW = 17, kH = 16;  // cells at 96 dpi

class IndexGridTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        ResetBrowsing();
    }
    void TearDown() override {
        ResetBrowsing();
        PlatformTest::TearDown();
    }
    // A cell is two bytes in the CP932 table, either one double-byte letter or a mark with a
    // space, so the string is built with an explicit length and not up to a NUL.
    static std::string Cell(const char* grid, int n) { return std::string(GridCell(grid, n), 2); }
    // The centre of a cell in client coordinates.
    static GridPoint Centre(int cell) {
        // For cell 46, in column 6 and row 4, this gives x = 3 + 6 * 17 + 8 = 113 and y = 3 + 4 *
        // 16 + 8 = 75.
        return {kGridOrigin + CellColumn(cell) * kW + kW / 2, kGridOrigin + CellRow(cell) * kH + kH / 2};
    }
    int Hit(int cell, const TitleFilter& f = {}) {
        GridPoint p = Centre(cell);
        return HitTestGrid(p.x, p.y, kW, kH, f);
    }
    GridClick Click(int cell, const TitleFilter& f = {}) {
        GridPoint p = Centre(cell);
        return ClickGrid(p.x, p.y, kW, kH, f);
    }
    // Selects a slot of the title index as a grid click would.
    void Select(int slot) {
        // The default environment has no list box attached by the test; only the selected slot and
        // IndexLetters matter here.
        IndexListEnv env;
        SelectTitleSlot(slot, kHintFirst, env);
    }
};

TEST_F(IndexGridTest, KanaCellsMapToTheSlotsOfTheirReadings) {
    // Slot numbers run without gaps while the grid has holes: the blanks at 36 and 38 shift よ from
    // cell 39 to slot 37 and everything from ら on by two, so cell 46 is slot 44.
    struct {
        int cell, slot;
        const char* letter;
    } cases[] = {
        {0, 0, "あ"}, {24, 24, "の"}, {25, 25, "は"}, {35, 35, "や"}, {37, 36, "ゆ"},
        {39, 37, "よ"}, {40, 38, "ら"}, {44, 42, "ろ"}, {45, 43, "わ"}, {46, 44, "他"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(SlotOfCell(c.cell), c.slot) << c.cell;
        EXPECT_EQ(CellOfSlot(c.slot), c.cell) << c.slot;
        EXPECT_EQ(Cell(KanaGrid, c.cell), c.letter) << c.cell;
    }
    // every slot's letter files under that slot (他 is no reading)
    for (int slot = 0; slot < kOtherSlot; ++slot) {
        int cell = CellOfSlot(slot);
        EXPECT_EQ(SlotOfCell(cell), slot);
        std::string letter = Cell(KanaGrid, cell);
        char key[8];
        ASSERT_EQ(NormalizeReading(key, letter.c_str(), sizeof key, 0), 1) << slot;
        // The key byte is made unsigned first, since a byte above 0x7F would turn negative where
        // char is signed.
        EXPECT_EQ(SlotOfKey(static_cast<unsigned char>(key[0])), slot) << slot;
    }
    for (int cell : {36, 38, 47, 48, 49}) EXPECT_TRUE(IsBlankCell(GridCell(KanaGrid, cell))) << cell;
    // Counting over the whole grid shows that the five cells listed above are the only blanks.
    int blanks = 0;
    for (int cell = 0; cell < kGridCells; ++cell) blanks += IsBlankCell(GridCell(KanaGrid, cell));
    EXPECT_EQ(blanks, 5);
}

TEST_F(IndexGridTest, TheAlphabetGridHoldsLettersDigitsAndMarks) {
    // The letters read across both halves: A to E in the left half's first row, F onwards in the
    // right half's, then K back in the left. With 26 letters, 10 digits and 3 marks, 50 - 39 = 11
    // cells stay blank.
    struct {
        int cell;
        const char* text;
    } cases[] = {
        {0, "Ａ"}, {4, "Ｅ"}, {5, "Ｋ"}, {14, "Ｙ"}, {15, "１"}, {20, "- "}, {21, ". "}, {22, "= "},
        {25, "Ｆ"}, {34, "Ｔ"}, {35, "Ｚ"}, {40, "６"}, {44, "０"},
    };
    for (auto& c : cases) EXPECT_EQ(Cell(AlphabetGrid, c.cell), c.text) << c.cell;
    int blanks = 0;
    for (int cell = 0; cell < kGridCells; ++cell) blanks += IsBlankCell(GridCell(AlphabetGrid, cell));
    EXPECT_EQ(blanks, 11);
    EXPECT_EQ(ShownGrid(), KanaGrid);
    // The result tells whether the alphabet grid is now the shown one, so the second switch
    // returns false.
    EXPECT_TRUE(SwitchGrid());
    EXPECT_EQ(ShownGrid(), AlphabetGrid);
    EXPECT_FALSE(SwitchGrid());
    EXPECT_EQ(ShownGrid(), KanaGrid);
}

TEST_F(IndexGridTest, CellsLieInTwoHalvesOfFiveColumns) {
    // Cells are numbered through the left half first, then the right. Cell 46 is number 21 of the
    // right half, 21 = 4 * 5 + 1, hence row 4 and column 5 + 1 = 6.
    struct {
        int cell, column, row, textX, textY;
    } cases[] = {
        {0, 0, 0, 5, 5},
        {4, 4, 0, 4 * kW + 5, 5},
        {5, 0, 1, 5, kH + 5},
        {24, 4, 4, 4 * kW + 5, 4 * kH + 5},
        {25, 5, 0, 5 * kW + 5, 5},
        {46, 6, 4, 6 * kW + 5, 4 * kH + 5},
        {49, 9, 4, 9 * kW + 5, 4 * kH + 5},
    };
    for (auto& c : cases) {
        EXPECT_EQ(CellColumn(c.cell), c.column) << c.cell;
        EXPECT_EQ(CellRow(c.cell), c.row) << c.cell;
        GridPoint p = CellTextOrigin(c.cell, kW, kH);
        EXPECT_EQ(p.x, c.textX) << c.cell;
        EXPECT_EQ(p.y, c.textY) << c.cell;
        GridRect r = CellRect(c.cell, kW, kH);
        // The left and top edges lie one pixel inside the cell: cell 0 spans 4 to 20 and cell 1
        // begins at 21. The hit test has no such margin and already gives pixel 3 to cell 0.
        EXPECT_EQ(r.left, kGridOrigin + c.column * kW + 1);
        EXPECT_EQ(r.right, kGridOrigin + (c.column + 1) * kW);
        EXPECT_EQ(r.top, kGridOrigin + c.row * kH + 1);
        EXPECT_EQ(r.bottom, kGridOrigin + (c.row + 1) * kH);
    }
    GridDivider d = HalvesDivider(kW, kH);
    EXPECT_EQ(d.x, 5 * kW + 3);
    EXPECT_EQ(d.top, 4);
    EXPECT_EQ(d.bottom, 5 * kH + 3);
    GridPoint t = TypedLettersOrigin(176, 4, 19);
    EXPECT_EQ(t.x, 299);
    EXPECT_EQ(t.y, 27);
}

TEST_F(IndexGridTest, HitTestFindsClickableCells) {
    ModelMovie("あ", "阿", 0x10);
    ModelMovie("や", "矢", 0x20);
    ModelMovie("ABC", "ABC");
    // nothing is clickable before a slot is selected
    EXPECT_EQ(Hit(0), kHitNotClickable);
    Select(0);
    ASSERT_STREQ(IndexLetters, "あ");
    struct {
        int x, y, result;
    } points[] = {
        {2, 10, kHitOutside},                     // left of the grid
        {10, 2, kHitOutside},                     // above it
        {3 + 10 * kW, 10, kHitOutside},           // just right of it
        {10, 3 + 5 * kH, kHitOutside},            // just below it
        {-100, -100, kHitOutside},
        {3, 3, 0},                                // the first pixel of cell 0
        {3 + 10 * kW - 1, 3 + 5 * kH - 1, kHitNotClickable},  // cell 49: blank
        {3 + 5 * kW, 3 + 2 * kH, 35},             // や
        {3 + 6 * kW, 3 + 2 * kH, kHitNotClickable},  // the blank after や
        {3 + kW, 3, kHitNotClickable},            // い: an empty slot
        {3 + 6 * kW, 3 + 4 * kH, 46},             // 他
    };
    for (auto& p : points) EXPECT_EQ(HitTestGrid(p.x, p.y, kW, kH, {}), p.result) << p.x << "," << p.y;
    // the filter decides which slots show entries
    EXPECT_EQ(Hit(0, {0x20, false}), kHitNotClickable);
    // Only 矢 carries genre code 0x20; 阿 has 0x10, so its slot counts as empty under the same
    // filter.
    EXPECT_EQ(Hit(35, {0x20, false}), 35);
    // the person index shows only persons with movies
    StatusWord |= kStatusPersonIndex;
    // There is a movie in slot あ but no person, and the person index looks only at persons. The
    // person added next gets an appearance in that movie, which makes cell 1 clickable.
    EXPECT_EQ(Hit(0), kHitNotClickable);
    ModelPerson("い", "伊", Model.movieLists[0]);
    EXPECT_EQ(Hit(1), 1);
    StatusWord &= ~kStatusPersonIndex;
    // in typed-index mode every letter is, but 他 and the blanks
    StatusWord |= kStatusTypedIndex;
    // Cell 1 has no movie in its slot and was refused above; in typed-index mode a letter is input
    // for the narrowing, not a slot to open.
    EXPECT_EQ(Hit(1), 1);
    EXPECT_EQ(Hit(46), kHitNotClickable);
    EXPECT_EQ(Hit(36), kHitNotClickable);
    SwitchGrid();
    EXPECT_EQ(Hit(20), 20);   // "- "
    EXPECT_EQ(Hit(23), kHitNotClickable);
}

TEST_F(IndexGridTest, TheHighlightFollowsTheMouse) {
    // MoveHighlight keeps the highlighted cell and reports two cells to draw: the one to restore
    // and the one to highlight, -1 for none. Staying on cell 3 restores nothing, and leaving the
    // grid restores cell 7 once and then nothing more.
    GridHighlight h;
    HighlightChange c = MoveHighlight(&h, 3);
    EXPECT_EQ(c.normal, -1);
    EXPECT_EQ(c.highlight, 3);
    c = MoveHighlight(&h, 3);
    EXPECT_EQ(c.normal, -1);
    EXPECT_EQ(c.highlight, 3);
    c = MoveHighlight(&h, 7);
    EXPECT_EQ(c.normal, 3);
    EXPECT_EQ(c.highlight, 7);
    c = MoveHighlight(&h, kHitNotClickable);
    EXPECT_EQ(c.normal, 7);
    EXPECT_EQ(c.highlight, -1);
    c = MoveHighlight(&h, kHitOutside);
    EXPECT_EQ(c.normal, -1);
    EXPECT_EQ(h.cell, -1);
}

TEST_F(IndexGridTest, AClickSelectsTheSlotOrNothing) {
    ModelMovie("や", "矢");
    ModelMovie("ろ", "炉");
    Select(35);
    GridClick c = Click(44);
    EXPECT_EQ(c.action, GridClick::kSelectSlot);
    // Cell 44 is not slot 44: the two blanks before it make it slot 42, the one ろ is filed in.
    EXPECT_EQ(c.slot, 42);
    EXPECT_EQ(Click(0).action, GridClick::kNotClickable);  // an empty slot does nothing
    EXPECT_EQ(ClickGrid(1, 1, kW, kH, {}).action, GridClick::kOutside);
}

class TypedIndexTest : public IndexGridTest {
protected:
    void SetUp() override {
        IndexGridTest::SetUp();
        ModelMovie("かい", "貝");
        kaki1 = ModelMovie("かきくけこ", "柿1", 0x10);
        kaki2 = ModelMovie("かきの", "柿2");
        ModelMovie("かさ", "傘");
        // Selecting slot 5 puts か into IndexLetters. The rows are 貝, 柿1, 柿2 and 傘, numbered from
        // 0, which the expected row numbers below rely on.
        Select(5);
        StatusWord |= kStatusTypedIndex;
    }
    Handle kaki1 = kNull, kaki2 = kNull;
};

TEST_F(TypedIndexTest, TypedLettersNarrowTheSlotToTheFirstMatchingRow) {
    GridClick c = Click(6);  // き
    EXPECT_EQ(c.action, GridClick::kNarrowed);
    EXPECT_EQ(c.row, 1);
    EXPECT_EQ(c.entry, kaki1);
    EXPECT_STREQ(IndexLetters, "かき");
    c = Click(24);  // の
    EXPECT_EQ(c.action, GridClick::kNarrowed);
    EXPECT_EQ(c.row, 2);
    EXPECT_EQ(c.entry, kaki2);
    EXPECT_STREQ(IndexLetters, "かきの");
    // a letter that matches nothing is not kept
    c = Click(0);  // あ
    EXPECT_EQ(c.action, GridClick::kNotMatched);
    EXPECT_STREQ(IndexLetters, "かきの");
    // only the entries the index shows are counted
    EXPECT_EQ(DeleteLastLetter(), kLetterDeleted);
    TitleFilter withoutGenre{0x8000, false};  // hides 柿1
    EXPECT_EQ(TypeIndexLetter(7, withoutGenre), -1);  // かきく: only 柿1 begins so
    EXPECT_STREQ(IndexLetters, "かき");
    Handle e;
    // With 柿1 hidden, 貝 is row 0 and 柿2 moves up from row 2 to row 1.
    EXPECT_EQ(TypeIndexLetter(24, withoutGenre, &e), 1);  // かきの: row 1 once 柿1 is hidden
    EXPECT_EQ(e, kaki2);
    // 他 is refused
    EXPECT_EQ(Click(46).action, GridClick::kNotClickable);
    EXPECT_EQ(TypeIndexLetter(46, {}), -1);
}

// The slot letter is never deleted. kLastLetterDeleted reports that the last typed letter went and
// only the slot letter is left; one more call changes nothing.
TEST_F(TypedIndexTest, DeletingLettersStopsAtTheSlotLetter) {
    ASSERT_EQ(Click(6).action, GridClick::kNarrowed);
    ASSERT_EQ(Click(7).action, GridClick::kNarrowed);
    EXPECT_STREQ(IndexLetters, "かきく");
    EXPECT_EQ(DeleteLastLetter(), kLetterDeleted);
    EXPECT_EQ(DeleteLastLetter(), kLastLetterDeleted);
    EXPECT_STREQ(IndexLetters, "か");
    EXPECT_EQ(DeleteLastLetter(), kNothingDeleted);
    EXPECT_STREQ(IndexLetters, "か");
    // the slot letter comes back whole after the mode ends
    ASSERT_EQ(Click(6).action, GridClick::kNarrowed);
    CutToSlotLetter();
    EXPECT_STREQ(IndexLetters, "か");
}

TEST_F(TypedIndexTest, TheSixteenthLetterIsIgnored) {
    // a reading of 16 letters: the slot letter and 15 typed ones fill 32 bytes
    const char* reading = "かかかかかかかかかかかかかかかかか";
    ModelMovie(reading, "長");
    Select(5);
    // The slot letter and 14 typed ones make 15 letters of two bytes, 30 in all. The next one
    // reaches 32, and from then on the click reports kIgnored instead of kNotMatched.
    for (int i = 0; i < 14; ++i) ASSERT_EQ(Click(5).action, GridClick::kNarrowed) << i;
    EXPECT_EQ(std::strlen(IndexLetters), 30u);
    ASSERT_EQ(Click(5).action, GridClick::kNarrowed);
    EXPECT_EQ(std::strlen(IndexLetters), 32u);
    EXPECT_EQ(Click(5).action, GridClick::kIgnored);
    EXPECT_EQ(TypeIndexLetter(5, {}), -1);
    EXPECT_EQ(std::strlen(IndexLetters), 32u);
}

// 他 stands for the slot and is no part of a reading, so the search uses only what follows it: 他ＡＤ
// looks for AD. The rows are ABC, AD and B-1.
TEST_F(TypedIndexTest, InTheOtherSlotOnlyTheTypedLettersAreNormalised) {
    ModelMovie("ABC", "ABC");
    Handle ad = ModelMovie("AD", "AD");
    ModelMovie("B-1", "B-1");
    Select(kOtherSlot);
    ASSERT_STREQ(IndexLetters, "他");
    SwitchGrid();
    GridClick c = Click(0);  // Ａ
    EXPECT_EQ(c.action, GridClick::kNarrowed);
    EXPECT_EQ(c.row, 0);
    c = Click(3);  // Ｄ
    EXPECT_EQ(c.action, GridClick::kNarrowed);
    EXPECT_EQ(c.entry, ad);
    EXPECT_STREQ(IndexLetters, "他ＡＤ");
    DeleteLastLetter();
    DeleteLastLetter();
    ASSERT_EQ(Click(1).action, GridClick::kNarrowed);  // Ｂ
    // The cell's trailing space is kept in IndexLetters but does not spoil the match with B-1,
    // where a digit follows the hyphen.
    c = Click(20);  // "- "
    EXPECT_EQ(c.action, GridClick::kNarrowed);
    EXPECT_EQ(c.row, 2);
    EXPECT_STREQ(IndexLetters, "他Ｂ- ");
}

TEST_F(TypedIndexTest, TheMultiLevelIndexAddsThreeKanaCells) {
    // This writes into KanaGrid itself, so the cells stay filled until the call with false or
    // ResetIndexGrid blanks them again. They belong to no slot and serve typing only.
    SetTypedGridCells(true);
    EXPECT_EQ(Cell(KanaGrid, 47), "を");
    EXPECT_EQ(Cell(KanaGrid, 48), "ん");
    EXPECT_EQ(Cell(KanaGrid, 49), "ー");
    ModelMovie("わん", "椀");
    Select(43);
    Handle wan = FirstVisibleEntry(kTitleIndex, 43, {});
    GridClick c = Click(48);  // ん
    EXPECT_EQ(c.action, GridClick::kNarrowed);
    EXPECT_EQ(c.entry, wan);
    SetTypedGridCells(false);
    EXPECT_TRUE(IsBlankCell(GridCell(KanaGrid, 48)));
    SetTypedGridCells(true);
    ResetIndexGrid();
    EXPECT_TRUE(IsBlankCell(GridCell(KanaGrid, 47)));
    EXPECT_STREQ(IndexLetters, "");
}

}  // namespace
}  // namespace kv
