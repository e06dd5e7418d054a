// The title index and the person index: the genre filter, slot selection with every hint, the
// fill of the list, rows, list-key moves across slots, the caption.
#include "browse/title_index.h"

#include <gtest/gtest.h>

#include <cstring>

#include <string>
#include <vector>

#include "browse/index_fixture.h"
#include "store/commands.h"
#include "support/platform_fixture.h"

namespace kv {
namespace {

// Checks how an index list is filled, filtered, navigated and captioned, by running the index code
// over small models and reading back what reached a recording view. A typical test puts movies or
// persons into kana slots, selects a slot with a hint, then compares the rows in `view`, the
// returned selection and globals such as TitleRecord, PersonRecord and IndexLetters. Those globals
// outlive a single call, so later steps of a test build on the slot, selection and filter left by
// earlier ones. The fixture resets the browsing state before and after each test and points `env`
// at the view.
class TitleIndexTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        ResetBrowsing();
        // Pixels per byte of row text; the expected horizontal extents are the widest row's bytes
        // times this value, plus 2.
        env.listCharWidth = 6;
        env.view = &view;
    }
    void TearDown() override {
        ResetBrowsing();
        PlatformTest::TearDown();
    }
    RecordingView view;
    IndexListEnv env;
};

// The low byte of the filter word holds genre 1 in its high four bits and genre 2 in its low four,
// like the movie's genre byte. With 0x0035 and the follow option off, genre 1 is ignored and 0x45
// passes because its genre 2 is 5; with the option on, 3 against 4 rejects it. Word 0 lets a movie
// through whatever its genre, while a zero low byte with 0x8000 set passes genre 0x00 and rejects
// 0x10 and 0x01.
TEST_F(TitleIndexTest, GenreFilter) {
    struct {
        uint16_t filter;
        uint8_t genre;
        bool follows;
        bool passes;
    } cases[] = {
        {0x0000, 0x35, false, true},
        {0x0035, 0x35, false, true},
        {0x0030, 0x35, false, false},   // genre 1 alone named, no "any genre 2" bit
        {0x0030, 0x30, false, true},
        {0x2030, 0x35, false, true},    // genre 1 with any genre 2
        {0x2030, 0x30, false, true},
        {0x2030, 0x45, false, false},
        {0x4030, 0x30, false, true},    // genre 1 with no genre 2
        {0x4030, 0x35, false, false},
        {0x0005, 0x45, false, true},    // a genre 2 of any genre 1
        {0x0005, 0x45, true, false},    // ... unless it must follow genre 1
        {0x0005, 0x05, true, true},
        {0x0035, 0x36, false, false},
        {0x0035, 0x45, true, false},
        {0x0035, 0x45, false, true},
        {0x8000, 0x00, false, true},    // low byte 0: exactly the movies without genre
        {0x8000, 0x10, false, false},
        {0x2000, 0x10, false, false},
        {0x8000, 0x01, false, false},
    };
    for (auto& c : cases) {
        // A zeroed node on the stack is enough, since the filter's answer depends here on the
        // genre bits of `summary` alone.
        MovieNode m{};
        m.summary = static_cast<uint32_t>(c.genre) << kSummaryGenreShift;
        EXPECT_EQ(PassesGenreFilter(&m, {c.filter, c.follows}), c.passes)
            << std::hex << c.filter << " " << int(c.genre) << " " << c.follows;
    }
}

// Bit 0x8000 has to be set and 0x4000 clear. Bit 0x2000 makes no difference, so 0xA030 is accepted
// like 0x8030, while 0xC030 is refused for its 0x4000.
TEST_F(TitleIndexTest, OnlyAChosenGenreNodeCanBeRenamed) {
    EXPECT_TRUE(FilterNamesOneGenre(0x8030));
    EXPECT_TRUE(FilterNamesOneGenre(0xA030));
    EXPECT_FALSE(FilterNamesOneGenre(0xC030));
    EXPECT_FALSE(FilterNamesOneGenre(0x0030));
}

TEST_F(TitleIndexTest, VisibleEntriesSkipTheFilteredAndPersonsWithoutMovies) {
    ModelMovie("あ", "1", 0x10);
    Handle second = ModelMovie("ああ", "2", 0x20);
    ModelMovie("か", "3", 0x20);
    TitleFilter f{0x20, false};
    // Positions count visible entries, not list entries: the first movie has genre 0x10 and is
    // skipped, so position 0 is the second movie and position 1 is already past the end.
    EXPECT_EQ(NthVisibleMovie(Model.movieLists[0], 0, f), second);
    EXPECT_EQ(NthVisibleMovie(Model.movieLists[0], 1, f), kNull);
    EXPECT_EQ(FirstVisibleMovieSlot(f), 0);
    EXPECT_EQ(FirstVisibleEntry(kTitleIndex, 0, f), second);
    EXPECT_EQ(NextVisibleEntry(kTitleIndex, second, f), kNull);
    EXPECT_EQ(FirstVisibleEntry(kTitleIndex, 45, f), kNull);
    // No movie has genre 1 equal to 3, so the search over the slots reports -1 instead of a slot.
    f.word = 0x30;
    EXPECT_EQ(FirstVisibleMovieSlot(f), -1);
    EXPECT_EQ(FirstVisibleSlot(kTitleIndex, f), -1);

    ModelPerson("さ", "a");
    Handle pb = ModelPerson("ささ", "b");
    EXPECT_EQ(FirstVisiblePersonSlot(), -1);
    // The appearance is what makes a person visible; until it is added, both persons in slot 10
    // are passed over.
    ASSERT_TRUE(AddAppearance(pb, 1, second));
    EXPECT_EQ(NthVisiblePerson(Model.personLists[10], 0), pb);
    EXPECT_EQ(FirstVisiblePersonSlot(), 10);
    // `f` still holds 0x30, which hides all the movies, yet slot 10 is found: the genre filter
    // does not apply to persons.
    EXPECT_EQ(FirstVisibleSlot(kPersonIndex, f), 10);
}

// The three slot 5 movies are added in reverse reading order, so the expected rows prove that the
// order comes from the reading. The fourth belongs to slot 6 and must stay out of the list.
TEST_F(TitleIndexTest, ASlotIsListedInReadingOrderWithTheFirstRowSelected) {
    ModelMovie("かめ", "亀");
    ModelMovie("かさ", "傘");
    Handle first = ModelMovie("かい", "貝");
    ModelMovie("き", "木");
    SlotSelection s = SelectTitleSlot(5, kHintFirst, env);
    EXPECT_EQ(s.slot, 5);
    EXPECT_EQ(view.rows, (std::vector<std::string>{"貝", "傘", "亀"}));
    EXPECT_EQ(view.begins, 1);
    EXPECT_EQ(view.ends, 1);
    EXPECT_EQ(view.selectedRow, 0);
    // Each title is one double-byte character, so the widest row is 2 bytes: 2 * 6 + 2 = 14
    // pixels.
    EXPECT_EQ(view.horizontalExtent, 2 * 6 + 2);
    // The view notes the flag while rows arrive; afterwards it has to be off again, so both halves
    // of the flag's life are checked.
    EXPECT_TRUE(view.fillingFlagSeen);
    EXPECT_FALSE(StatusWord & kStatusFilling);
    EXPECT_EQ(s.fill.rows, 3);
    EXPECT_EQ(s.display, first);
    EXPECT_EQ(TitleRecord.slot, 5);
    EXPECT_EQ(TitleRecord.selected, first);
    EXPECT_EQ(TitleRecord.rows, 3);
    EXPECT_TRUE(s.letterChanged);
    EXPECT_STREQ(IndexLetters, "か");
}

TEST_F(TitleIndexTest, HintsChooseTheRow) {
    Handle a = ModelMovie("かい", "貝", 0x10);
    Handle b = ModelMovie("かさ", "傘", 0x20);
    Handle c = ModelMovie("かめ", "亀", 0x10);
    Handle elsewhere = ModelMovie("き", "木");

    EXPECT_EQ(SelectTitleSlot(5, kHintLast, env).display, c);
    EXPECT_EQ(view.selectedRow, 2);
    EXPECT_EQ(SelectTitleSlot(5, b, env).display, b);
    EXPECT_EQ(view.selectedRow, 1);
    // an identifier that is not in the slot selects the last row
    EXPECT_EQ(SelectTitleSlot(5, elsewhere, env).display, c);
    EXPECT_EQ(view.selectedRow, 2);

    // hint 1 keeps a selection that is still shown
    SelectTitleSlot(5, b, env);
    EXPECT_EQ(SelectTitleSlot(5, kHintKeep, env).display, b);
    // hidden by the filter: the next shown entry after it
    GenreFilter = 0x10;
    // Filter 0x10 hides the selected 傘 (0x20). The search goes on in list order from there and
    // reaches 亀, which is row 1 of the shortened list.
    EXPECT_EQ(SelectTitleSlot(5, kHintKeep, env).display, c);
    EXPECT_EQ(view.rows, (std::vector<std::string>{"貝", "亀"}));
    EXPECT_EQ(view.selectedRow, 1);
    // ... and the first one when none follows it
    GenreFilter = 0;
    SelectTitleSlot(5, c, env);
    GenreFilter = 0x20;
    // Filter 0x20 hides the selected 亀 and leaves 傘, which stands before it. Nothing visible
    // follows, so the choice falls back to the first row.
    EXPECT_EQ(SelectTitleSlot(5, kHintKeep, env).display, b);
    // hint 1 in another slot than the current one: the first row
    GenreFilter = 0;
    // Slot 6 becomes the current slot, so the request for slot 5 below is a change of slot. The
    // hint then gives the first row, 貝, although the handle put into the record does belong to
    // slot 5.
    SelectTitleSlot(6, kHintFirst, env);
    TitleRecord.selected = c;  // not in slot 6's record any more, as after a mode switch
    EXPECT_EQ(SelectTitleSlot(5, kHintKeep, env).display, a);
}

// Both movies share genre 2 but differ in genre 1 (0 and 1). Filter 0x0002 names genre 1 as 0, so
// turning the option on drops 0x12 and keeps 0x02.
TEST_F(TitleIndexTest, TheFillObeysTheGenre2Option) {
    ModelMovie("かい", "貝", 0x02);
    ModelMovie("かさ", "傘", 0x12);
    GenreFilter = 0x0002;
    SelectTitleSlot(5, kHintFirst, env);
    EXPECT_EQ(view.rows, (std::vector<std::string>{"貝", "傘"}));
    GenreFilterFollowsGenre1 = true;
    SelectTitleSlot(5, kHintFirst, env);
    EXPECT_EQ(view.rows, (std::vector<std::string>{"貝"}));
    // Called without a filter argument, NthVisibleMovie goes by the current global settings: the
    // same call gives a null handle or a movie depending on the option.
    EXPECT_EQ(NthVisibleMovie(Model.movieLists[5], 1), kNull);
    GenreFilterFollowsGenre1 = false;
    EXPECT_NE(NthVisibleMovie(Model.movieLists[5], 1), kNull);
}

TEST_F(TitleIndexTest, HintKeepDoesNotFollowASelectionThatLeftTheSlot) {
    Handle a = ModelMovie("かい", "貝");
    Handle b = ModelMovie("かさ", "傘");
    SelectTitleSlot(5, b, env);
    // The record still holds the handle of the unlinked movie. Keeping the selection has to look
    // for it in the slot's list, where it no longer is, and so ends on the first row.
    UnlinkNode(&Model.movieLists[5], b, MovieNodeSize(At<MovieNode>(b)));
    EXPECT_EQ(SelectTitleSlot(5, kHintKeep, env).display, a);
    EXPECT_EQ(view.rows, (std::vector<std::string>{"貝"}));
}

// Slot 0 does hold a movie, but its genre 0x10 fails filter 0x20. It counts as empty, and the
// returned slot is 7 rather than the 0 asked for, so callers must use the slot in the result.
TEST_F(TitleIndexTest, AnEmptyOrFilteredSlotGivesTheFirstSlotWithAVisibleTitle) {
    ModelMovie("あ", "阿", 0x10);
    Handle k = ModelMovie("く", "区", 0x20);
    GenreFilter = 0x20;
    SlotSelection s = SelectTitleSlot(0, kHintFirst, env);
    EXPECT_EQ(s.slot, 7);
    EXPECT_EQ(s.display, k);
    EXPECT_STREQ(IndexLetters, "く");
    EXPECT_FALSE(s.filterCleared);
}

TEST_F(TitleIndexTest, NothingPassingTheFilterClearsItWhileTheGenreTreeIsOpen) {
    Handle a = ModelMovie("さ", "差", 0x10);
    GenreFilter = 0x30;
    // With the genre tree closed, an unmatched filter is left in force: the result is slot -1 with
    // no display, and the list is emptied.
    SlotSelection closed = SelectTitleSlot(0, kHintFirst, env);
    EXPECT_EQ(closed.slot, -1);
    EXPECT_EQ(closed.display, kNull);
    EXPECT_TRUE(view.rows.empty());
    EXPECT_EQ(view.ends, 1);  // the emptied list is redrawn
    EXPECT_EQ(view.selectedRow, -1);
    EXPECT_STREQ(IndexLetters, "");
    EXPECT_EQ(GenreFilter, 0x30);

    // The same request with the tree open drops the filter and searches again, which now finds the
    // movie in slot 10 and reports the change through filterCleared.
    env.genreTreeOpen = true;
    SlotSelection open = SelectTitleSlot(0, kHintFirst, env);
    EXPECT_TRUE(open.filterCleared);
    EXPECT_EQ(GenreFilter, 0);
    EXPECT_EQ(open.slot, 10);
    EXPECT_EQ(open.display, a);
}

TEST_F(TitleIndexTest, TheTitleFillIsSilentInThePersonIndexAndTheSkipFlagSkipsOneDisplay) {
    Handle a = ModelMovie("た", "田");
    StatusWord |= kStatusPersonIndex;
    // A letter from another slot is planted so that an unwanted update would show; た would have
    // replaced it.
    strcpy(IndexLetters, "あ");
    SlotSelection s = SelectTitleSlot(15, kHintFirst, env);
    EXPECT_EQ(view.begins, 0);
    EXPECT_EQ(view.ends, 0);
    EXPECT_FALSE(s.letterChanged);
    EXPECT_STREQ(IndexLetters, "あ");
    // Silent means that the view and the letters are untouched. The record is still brought up to
    // date, so the title index has its selection and row count while the person index is on show.
    EXPECT_EQ(TitleRecord.selected, a);
    EXPECT_EQ(TitleRecord.rows, 1);
    EXPECT_EQ(s.display, a);

    // Plain assignment also takes off the person index flag. The skip flag is used up by one
    // selection: the next call returns no display and clears it, and the call after that displays
    // the movie again.
    StatusWord = kStatusSkipRefresh;
    EXPECT_EQ(SelectTitleSlot(15, kHintFirst, env).display, kNull);
    EXPECT_FALSE(StatusWord & kStatusSkipRefresh);
    EXPECT_EQ(SelectTitleSlot(15, kHintFirst, env).display, a);
}

TEST_F(TitleIndexTest, ThePersonIndexListsOnlyPersonsWithMovies) {
    Handle movie = ModelMovie("あ", "阿");
    ModelPerson("はな", "花");
    Handle p = ModelPerson("はと", "鳩", movie);
    Handle q = ModelPerson("ひ", "日", movie);
    StatusWord |= kStatusPersonIndex;
    SlotSelection s = SelectPersonSlot(25, kHintFirst, env);
    EXPECT_EQ(s.slot, 25);
    EXPECT_EQ(view.rows, (std::vector<std::string>{"鳩"}));
    EXPECT_EQ(PersonRecord.selected, p);
    // A person is selected in PersonRecord, but the selection names no title to display.
    EXPECT_EQ(s.display, kNull);
    EXPECT_STREQ(IndexLetters, "は");
    // a slot without such persons: the first slot that has one
    s = SelectPersonSlot(0, kHintFirst, env);
    EXPECT_EQ(s.slot, 25);
    // silent while the title index is shown
    StatusWord &= ~kStatusPersonIndex;
    // Assigning a fresh view wipes the recorded calls while keeping the object's address, so
    // `env.view` stays valid.
    view = RecordingView();
    s = SelectPersonSlot(26, kHintFirst, env);
    EXPECT_EQ(s.slot, 26);
    EXPECT_EQ(PersonRecord.selected, q);
    EXPECT_EQ(view.begins, 0);
    // Slot 26 belongs to ひ; the letters stay at は because the person index is not the one shown.
    EXPECT_STREQ(IndexLetters, "は");
}

// Slot 25 has a person but no appearance, and no other slot can stand in for it. The result is
// slot -1, and the old selection, rows and letters must all go, with the emptied list still
// redrawn.
TEST_F(TitleIndexTest, NoPersonWithMoviesEmptiesTheList) {
    ModelPerson("はな", "花");
    StatusWord |= kStatusPersonIndex;
    strcpy(IndexLetters, "あ");
    SlotSelection s = SelectPersonSlot(25, kHintFirst, env);
    EXPECT_EQ(s.slot, -1);
    EXPECT_EQ(s.fill.rows, 0);
    EXPECT_EQ(PersonRecord.selected, kNull);
    EXPECT_EQ(view.ends, 1);
    EXPECT_STREQ(IndexLetters, "");
}

TEST_F(TitleIndexTest, TheWidestRowSetsTheHorizontalExtent) {
    ModelMovie("な", "ab");
    ModelMovie("なな", "長い題名");
    ModelMovie("ななな", "c");
    env.listCharWidth = 7;
    SelectTitleSlot(20, kHintFirst, env);
    // The four double-byte characters of the middle title make 8 bytes, so the extent is 8 * 7 + 2
    // = 58. The widest row is neither first nor last, so the maximum has to be carried through the
    // whole fill.
    EXPECT_EQ(view.horizontalExtent, 8 * 7 + 2);
}

TEST_F(TitleIndexTest, ARowOfTheListIsTheRowthVisibleEntry) {
    ModelMovie("かい", "貝", 0x10);
    ModelMovie("かさ", "傘", 0x20);
    Handle c = ModelMovie("かめ", "亀", 0x10);
    TitleFilter f{0x10, false};
    // The filter used for the fill has to equal the one given to TakeListRow, or row numbers on
    // the screen would point at other movies.
    GenreFilter = 0x10;
    SelectTitleSlot(5, kHintFirst, env);
    EXPECT_EQ(TakeListRow(1, f), c);
    EXPECT_EQ(TitleRecord.selected, c);
    // Only 貝 and 亀 are listed, so row 2 is past the end. A row out of range, negative ones
    // included, returns a null handle and leaves the earlier selection in place.
    EXPECT_EQ(TakeListRow(2, f), kNull);
    EXPECT_EQ(TakeListRow(-1, f), kNull);
    EXPECT_EQ(TitleRecord.selected, c);
}

TEST_F(TitleIndexTest, ListKeysMoveToTheNeighbouringSlotsWithEntries) {
    ModelMovie("あ", "阿");
    ModelMovie("かい", "貝");
    ModelMovie("かさ", "傘");
    ModelMovie("さ", "差", 0x10);
    ModelMovie("た", "田");
    TitleFilter none;
    TitleFilter filtered{0x20, false};
    // ListKeyTarget is given no slot; it moves from the current one, so slot 5 has to be selected
    // first. Its neighbours with movies are slots 0 and 10.
    SelectTitleSlot(5, kHintFirst, env);
    // Right and left change slot from any row, up and down only from the first or last row;
    // otherwise the key keeps its default action. Up enters the previous slot at its last row, so
    // movement is continuous. With filter 0x20 no slot has a visible movie, and the key does
    // nothing.
    struct {
        int action, row, rows;
        TitleFilter filter;
        ListKeyMove::Kind kind;
        int slot;
        uint32_t hint;
    } cases[] = {
        {kListKeyRight, 0, 2, none, ListKeyMove::kSelect, 10, kHintFirst},
        {kListKeyLeft, 1, 2, none, ListKeyMove::kSelect, 0, kHintFirst},
        {kListKeyUp, 0, 2, none, ListKeyMove::kSelect, 0, kHintLast},
        {kListKeyUp, 1, 2, none, ListKeyMove::kDefault, -1, kHintFirst},
        {kListKeyDown, 1, 2, none, ListKeyMove::kSelect, 10, kHintFirst},
        {kListKeyDown, 0, 2, none, ListKeyMove::kDefault, -1, kHintFirst},
        {kListKeyDown, 0, 1, none, ListKeyMove::kSelect, 10, kHintFirst},  // a one-row list
        {kListKeyUp, 0, 0, none, ListKeyMove::kDefault, -1, kHintFirst},   // an empty list
        {kListKeyRight, 0, 2, filtered, ListKeyMove::kNothing, -1, kHintFirst},
        {0x40, 0, 2, none, ListKeyMove::kDefault, -1, kHintFirst},
    };
    for (auto& c : cases) {
        ListKeyMove m = ListKeyTarget(c.action, c.row, c.rows, c.filter);
        EXPECT_EQ(m.kind, c.kind) << std::hex << c.action << " row " << c.row;
        // Slot and hint carry meaning only for a move to another slot, so they are not compared
        // for the other kinds.
        if (c.kind == ListKeyMove::kSelect) {
            EXPECT_EQ(m.slot, c.slot) << std::hex << c.action;
            EXPECT_EQ(m.hint, c.hint) << std::hex << c.action;
        }
    }
    // the skipped slot with the filtered title is passed over
    SelectTitleSlot(15, kHintFirst, env);
    EXPECT_EQ(NeighbourSlot(kTitleIndex, 15, -1, filtered), -1);
    // Filter 0x10 matches the movie in slot 10, the nearest on the left; the two calls below show
    // that the search stops at either end without wrapping round.
    EXPECT_EQ(NeighbourSlot(kTitleIndex, 15, -1, {0x10, false}), 10);
    EXPECT_EQ(NeighbourSlot(kTitleIndex, 15, 1, none), -1);
    EXPECT_EQ(NeighbourSlot(kTitleIndex, 0, -1, none), -1);
}

TEST_F(TitleIndexTest, CaptionNamesTheFilterOrCentresTheHeading) {
    DefineGenre(0, 3, "SF");
    DefineGenre(1, 5, "宇宙");
    CaptionMetrics m{136, 8, 4, 176};
    // With the follow option off, 0x0035 does not test genre 1, so the caption shows asterisks in
    // its place. Bit 0x4000 asks for no genre 2 and shows dashes, whereas the any-genre-2 bit adds
    // nothing to the name.
    struct {
        bool person;
        TitleFilter filter;
        const char* caption;
    } cases[] = {
        {false, {0x0035, true}, "SF / 宇宙"},
        {false, {0x0035, false}, "*** / 宇宙"},
        {false, {0x0030, false}, "SF"},
        {false, {0x2030, false}, "SF"},
        {false, {0x4030, false}, "SF / ---"},
        {false, {0x8000, false}, "ジャンル未定義"},
        {false, {0x2000, false}, "ジャンル未定義"},
        {false, {0x0000, false}, "  題   名   索   引"},  // (176 - 8 - 136) / 2 / 8 = 2
        {true, {0x0035, false}, "  人   名   索   引"},   // the person index is never filtered
    };
    char out[128];
    for (auto& c : cases) {
        int n = IndexCaption(out, sizeof out, c.person, c.filter, m);
        EXPECT_STREQ(out, c.caption) << std::hex << c.filter.word;
        EXPECT_EQ(n, static_cast<int>(std::strlen(c.caption)));
    }
    // a narrow pane still has one leading blank
    IndexCaption(out, sizeof out, false, {}, {136, 8, 4, 100});
    EXPECT_STREQ(out, " 題   名   索   引");
    // unmeasured widths fall back to 136 and 8 pixels
    IndexCaption(out, sizeof out, false, {}, {0, 0, 4, 240});
    EXPECT_STREQ(out, "      題   名   索   引");  // (240 - 8 - 136) / 2 / 8 = 6
    // a very wide pane is cut to the buffer by whole characters
    char small[24];
    // The formula would give (4000 - 8 - 136) / 2 / 8 = 241 leading blanks, far more than the
    // 24-byte buffer holds.
    int n = IndexCaption(small, sizeof small, false, {}, {136, 8, 4, 4000});
    EXPECT_LT(n, static_cast<int>(sizeof small));
    EXPECT_TRUE(WholeCharsOnly(small));
    // The last character of the heading must survive, so it is the blanks that give way, not the
    // text.
    EXPECT_NE(std::string(small).find("引"), std::string::npos);
}

TEST_F(TitleIndexTest, TheStoreResetMakesTheIndexesForgetTheModel) {
    Handle a = ModelMovie("か", "蚊");
    SelectTitleSlot(5, kHintFirst, env);
    ASSERT_EQ(TitleRecord.selected, a);
    ASSERT_STREQ(IndexLetters, "か");
    // These values differ from the reset state, so each check after ResetStore shows that the
    // listener really cleared something.
    GenreFilter = 0x10;
    PersonRecord.slot = 7;
    SetTypedGridCells(true);
    // Registration has to come before ResetStore, as the indexes learn of the reset through this
    // listener.
    ASSERT_TRUE(ListenIndexesToStore());
    ResetStore();
    EXPECT_EQ(GenreFilter, 0);
    EXPECT_EQ(TitleRecord.selected, kNull);
    EXPECT_EQ(TitleRecord.slot, 0);
    EXPECT_EQ(PersonRecord.slot, 0);
    EXPECT_STREQ(IndexLetters, "");
    EXPECT_TRUE(IsBlankCell(GridCell(KanaGrid, 47)));
}

}  // namespace
}  // namespace kv
