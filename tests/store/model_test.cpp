// The catalogue model: the arena, sorted slot lists, appearances, definition tables, text
// items, the viewing-date index, the item array and the display history.
#include "store/model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browse/history.h"
#include "store/status.h"
#include "support/platform_fixture.h"

namespace kv {
namespace {

// Exercises the global model and its neighbours through their own functions. The fixture empties
// the model and the status word around each of its tests, so handles can be predicted and compared
// by plain arithmetic. Movie files a node under the slot its names select, and Titles reads a slot
// back in list order. Failures are provoked through the platform double: allocation faults are
// armed beforehand, answers to message boxes are queued before the call that shows them, and a
// fatal error surfaces as FatalExitCalled. The last two tests use no fixture, since byte moves and
// the history work on plain numbers.
class ModelTest : public PlatformTest {
protected:
    void SetUp() override {
        // The platform comes up first because the arena gets its blocks through it, and ResetModel
        // already needs memory for the built-in font's node.
        PlatformTest::SetUp();
        StatusWord = 0;
        ResetModel();
    }
    void TearDown() override {
        ResetModel();
        PlatformTest::TearDown();
    }
    // Builds the pair as the store expects it: reading, NUL, name, NUL. Both NULs are appended as
    // characters, so they count in the string's size and c_str() hands over the whole pair.
    static std::string Names(const char* reading, const char* name) {
        return std::string(reading) + '\0' + name + '\0';
    }
    // The slot comes from the names and not from the caller, so a test must look where SlotOfNames
    // puts them: readings starting with "A" land in slot 44. The file offset is 0, as no record
    // backs the node.
    Handle Movie(const char* reading, const char* title, uint8_t genre = 0) {
        std::string n = Names(reading, title);
        Handle h = InsertNamed(&Model.movieLists[SlotOfNames(n.c_str())], n.c_str(), kMovieKind, 0, 0);
        At<MovieNode>(h)->summary = static_cast<uint32_t>(genre) << kSummaryGenreShift;
        return h;
    }
    std::vector<std::string> Titles(int slot) {
        std::vector<std::string> t;
        for (Handle h = Model.movieLists[slot]; h != kNull; h = At<MovieNode>(h)->next)
            t.push_back(MovieTitle(At<MovieNode>(h)));
        return t;
    }
};

TEST_F(ModelTest, ArenaReusesExactFitsThenTheLastChunkLargeEnough) {
    // b and d stay allocated between the chunks freed below, so a, c and e cannot merge with one
    // another.
    Handle a = ArenaAlloc(10), b = ArenaAlloc(7), c = ArenaAlloc(30), d = ArenaAlloc(20), e = ArenaAlloc(40);
    ASSERT_NE(e, kNull);
    EXPECT_EQ(b - a, 10u);
    EXPECT_EQ(c - b, 8u);  // sizes are rounded up to even
    ArenaFree(a, 10);
    ArenaFree(c, 30);
    ArenaFree(e, 40);
    EXPECT_EQ(ArenaAlloc(30), c);      // the exact fit, though e is larger and later
    // The 10 bytes at a would also do, but e is the last chunk that is large enough. Taking 8 from
    // the end of its 40 leaves 32 in front, hence e + 32.
    EXPECT_EQ(ArenaAlloc(8), e + 32);  // no exact fit: carved off the end of the last large chunk
    EXPECT_NE(d, kNull);
}

TEST_F(ModelTest, ArenaCarvesFromTheEndAndDropsChunksBelowSixBytes) {
    Handle a = ArenaAlloc(12);
    ArenaAlloc(2);  // keeps a from touching the untouched rest
    ArenaFree(a, 12);
    Handle x = ArenaAlloc(8);
    EXPECT_EQ(x, a + 4);  // the end of the chunk
    EXPECT_EQ(GetArenaStats().freeChunks, 0u);  // the 4 bytes left cannot be a chunk
    Handle y = ArenaAlloc(4);
    EXPECT_NE(y, a);  // they are not used again
}

TEST_F(ModelTest, ArenaMergesNeighboursBelowTheLimit) {
    Handle a = ArenaAlloc(100), b = ArenaAlloc(100), c = ArenaAlloc(100);
    ArenaAlloc(2);
    ArenaFree(a, 100);
    ArenaFree(c, 100);
    EXPECT_EQ(GetArenaStats().freeChunks, 2u);
    // Freed last, b touches a free chunk on both sides, so a single call has to join 100 + 100 +
    // 100 into one chunk starting at a.
    ArenaFree(b, 100);  // between the two: all three merge
    Handle hs[4];
    uint16_t sizes[4];
    ASSERT_EQ(ArenaFreeChunks(hs, sizes, 4), 1);
    EXPECT_EQ(hs[0], a);
    EXPECT_EQ(sizes[0], 300);

    // 20000 + 20000 merge; adding the following 30000 would reach 65536, so it stays apart
    ResetModel();
    // Chunk sizes are held in 16 bits, as the sizes array shows, and 20000 + 20000 + 30000 = 70000
    // would not fit. Freeing q last puts both neighbours up for merging at once, so the limit
    // decides which one is joined.
    Handle p = ArenaAlloc(20000), q = ArenaAlloc(20000), r = ArenaAlloc(30000);
    ArenaAlloc(2);
    ArenaFree(p, 20000);
    ArenaFree(r, 30000);
    ArenaFree(q, 20000);
    ASSERT_EQ(ArenaFreeChunks(hs, sizes, 4), 2);
    EXPECT_EQ(hs[0], p);
    EXPECT_EQ(sizes[0], 40000);
    EXPECT_EQ(hs[1], r);
    EXPECT_EQ(sizes[1], 30000);
}

TEST_F(ModelTest, FreeingOverlappingMemoryIsProgramError6) {
    Handle a = ArenaAlloc(20);
    ArenaAlloc(2);
    ArenaFree(a, 20);
    // The error shows a message box before the exit, so its answer must be queued before the call.
    // The range freed next is the upper half of a chunk that is already free.
    sys.QueueAnswer(kIdOk);
    EXPECT_THROW(ArenaFree(a + 10, 10), FatalExitCalled);
    EXPECT_EQ(sys.Texts().back(), "200 Program error(6)");
}

// Without a free chunk, memory comes from the first block with room for it, so the room left
// at the end of a block serves later small requests.
TEST_F(ModelTest, ArenaAllocatesFromTheFirstBlockWithRoom) {
    const uint32_t used = GetArenaStats().usedBytes;  // the built-in font's node
    // The font's node already takes up the start of block 0, so it is subtracted here; otherwise
    // the request would not leave exactly 100 bytes.
    Handle a = ArenaAlloc(kArenaBlockUsable - used - 100);  // block 0, 100 bytes left
    Handle b = ArenaAlloc(200);                      // too large for them: block 1
    ASSERT_NE(b, kNull);
    // A handle carries the block number above kHandleOffsetBits and the position inside the block
    // below it, which is why handles of one block can be subtracted and added to.
    EXPECT_EQ(a >> kHandleOffsetBits, 0u);
    EXPECT_EQ(b >> kHandleOffsetBits, 1u);
    Handle c = ArenaAlloc(60);
    EXPECT_EQ(c, a + kArenaBlockUsable - used - 100);  // the rest of block 0
    Handle d = ArenaAlloc(60);                  // 40 bytes left there: block 1 again
    EXPECT_EQ(d, b + 200);
    Handle e = ArenaAlloc(40);
    EXPECT_EQ(e, c + 60);  // block 0 is full now
    EXPECT_EQ(ArenaAlloc(2), d + 60);
    // Block 0 is full, and block 1 holds 200 + 60 + 2 = 262 bytes.
    EXPECT_EQ(GetArenaStats().usedBytes, kArenaBlockUsable + 262);
}

TEST_F(ModelTest, ArenaExhaustionShowsThePlainMessageAndAsksTheWindowToClose) {
    sys.SetProgramPath("C:\\Kinovar\\Kinovar.exe");
    sys.FailAlways(FileOp::Alloc);  // no new block
    // With allocation failing, the arena can hand out no more than the blocks it already holds, so
    // the loop ends. How many it holds depends on earlier tests, so the count below is an upper
    // limit and not an exact number.
    int allocated = 0;
    while (ArenaAlloc(60000) != kNull) ++allocated;
    EXPECT_LE(allocated, 2 * static_cast<int>(GetArenaStats().blocks));  // blocks are kept
    // The loop stops at the first null, so just one request failed: one box and one request to
    // close.
    ASSERT_EQ(sys.boxes.size(), 1u);
    EXPECT_EQ(sys.boxes[0].text, "空きメモリがありません");
    EXPECT_EQ(sys.boxes[0].caption, "Kinovar");
    EXPECT_EQ(sys.closeRequests, 1);
}

TEST_F(ModelTest, ResetWipesEverything) {
    Handle h = ArenaAlloc(50);
    std::memset(ArenaPtr(h), 0xAB, 50);
    Model.movieCount = 3;
    ResetModel();
    Handle again = ArenaAlloc(50);
    // The same handle must come back, or the zero check below would look at memory that was never
    // filled with 0xAB.
    EXPECT_EQ(again, h);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(ArenaPtr(again)[i], 0);
    EXPECT_EQ(Model.movieCount, 0u);
    // only the built-in font is left
    ASSERT_NE(Model.fonts, kNull);
    // The unary + turns the field into a plain value, or an array into a pointer. The macros take
    // their arguments by reference and would otherwise bind to the node's field itself.
    EXPECT_EQ(+At<FontNode>(Model.fonts)->next, kNull);
    EXPECT_STREQ(+At<FontNode>(Model.fonts)->face, "ＭＳ 明朝");
}

TEST_F(ModelTest, InsertNamedKeepsByteOrderWithPrefixesFirstAndEqualMoviesAfterTheirEquals) {
    Movie("AB", "x");
    Movie("A", "z");
    Movie("A", "y");
    Movie("AB", "x");  // equal to the first
    Movie("A", "yy");
    // all in slot 44: "A" < "AB"; by title within a reading; equals in insertion order
    std::vector<std::string> t = Titles(44);
    EXPECT_EQ(t, (std::vector<std::string>{"y", "yy", "z", "x", "x"}));
    Handle first = Model.movieLists[44];
    // Three steps reach the first of the two equal "x" movies. The one behind it was linked in at
    // the tail, and its prev must lead back here.
    for (int i = 0; i < 3; ++i) first = At<MovieNode>(first)->next;
    EXPECT_EQ(+At<MovieNode>(At<MovieNode>(first)->next)->prev, first);
}

TEST_F(ModelTest, InsertingAnEqualPersonReturnsTheExistingNode) {
    std::string n = Names("ﾀﾅｶ", "田中");
    Handle* list = &Model.personLists[SlotOfNames(n.c_str())];
    Handle a = InsertNamed(list, n.c_str(), kPersonKind, 100, 0);
    Handle b = InsertNamed(list, n.c_str(), kPersonKind, 200, 0);
    // Unlike movies, persons with equal names share one node. The second call's offset 200 is
    // dropped and the first one's 100 stays.
    EXPECT_EQ(a, b);
    EXPECT_EQ(+At<PersonNode>(a)->fileOffset, 100u);
    EXPECT_STREQ(PersonName(At<PersonNode>(a)), "田中");
    EXPECT_EQ(SlotOfNames(n.c_str()), 15);  // ﾀ row
}

TEST_F(ModelTest, UnlinkingANodeThatIsNotTheHeadOfItsListIsProgramError1) {
    Handle a = Movie("A", "a");
    Handle* other = &Model.movieLists[0];
    sys.QueueAnswer(kIdOk);
    EXPECT_THROW(UnlinkNode(other, a, 0), FatalExitCalled);
    // The refused call left the node linked, so the right list can still give it up.
    UnlinkNode(&Model.movieLists[44], a, MovieNodeSize(At<MovieNode>(a)));
    EXPECT_EQ(Model.movieLists[44], kNull);
}

TEST_F(ModelTest, AppearancesAreRemovedPerMovie) {
    Handle movie = Movie("ｱ", "1");
    std::string a = Names("ｻ", "a");
    Handle pa = InsertNamed(&Model.personLists[10], a.c_str(), kPersonKind, 70, 0);
    ASSERT_TRUE(AddAppearance(pa, 2, movie));
    ASSERT_TRUE(AddAppearance(pa, 3, movie));
    // The person has two links to this movie, with staff types 2 and 3, and one call takes out
    // both.
    RemoveAppearances(pa, movie);
    EXPECT_EQ(+At<PersonNode>(pa)->appearances, kNull);
}

TEST_F(ModelTest, AppearancesRunFromTheNewestLink) {
    std::string n = Names("ｻ", "a");
    Handle p = InsertNamed(&Model.personLists[10], n.c_str(), kPersonKind, 70, 0);
    Handle m1 = Movie("A", "1"), m2 = Movie("B", "2");
    AddAppearance(p, 1, m1);
    AddAppearance(p, 2, m2);
    Handle l = At<PersonNode>(p)->appearances;
    // New links go in at the head, so m2, added last, comes first and its next leads to m1.
    EXPECT_EQ(+At<AppearanceLink>(l)->movie, m2);
    EXPECT_EQ(+At<AppearanceLink>(At<AppearanceLink>(l)->next)->movie, m1);
}

TEST_F(ModelTest, DefinitionTablesGiveTheirResults) {
    // r tells how an insert went: 0 for a new node, 1 when the name is already there and its node
    // is returned, -1 when the code is taken, -2 when the seven items are used up, -3 when memory
    // runs out.
    int r;
    DefinitionTable* items = &Model.movieItems;
    for (int slot = 1; slot <= 7; ++slot) {
        InsertDefinition(items, ("item" + std::to_string(slot)).c_str(), static_cast<uint16_t>(0x80 | slot), &r);
        ASSERT_EQ(r, 0);
        // The test sets the usage bits itself; the refusals of an eighth item and of a second code
        // 2 are checked with these bits in place.
        Model.usage[slot] |= kUsageItemDefined;
    }
    InsertDefinition(items, "item8", 0x83, &r);
    EXPECT_EQ(r, -2);  // an eighth item
    // All seven items are taken, yet the result is 1 and not -2: a known name is found before the
    // room for a new item matters. The different code 0x85 makes no difference.
    Handle existing = InsertDefinition(items, "item3", 0x85, &r);
    EXPECT_EQ(r, 1);
    EXPECT_STREQ(+At<DefinitionNode>(existing)->name, "item3");

    DefinitionTable* staff = &Model.staffTypes;
    InsertDefinition(staff, "監督", 0x0002, &r);
    EXPECT_EQ(r, 0);
    Model.usage[2] |= kUsageStaffDefined;
    InsertDefinition(staff, "脚本", 0x0002, &r);
    EXPECT_EQ(r, -1);  // code 2 is defined
    InsertDefinition(staff, "x", 0x0040, &r);  // code 64 never counts as defined
    EXPECT_EQ(r, 0);
    InsertDefinition(staff, "y", 0x0040, &r);
    EXPECT_EQ(r, 0);
    sys.FailAlways(FileOp::Alloc);
    // Falling sizes use up the gaps that larger requests leave, down to 2 bytes. Stopping at 10000
    // could leave room for a definition node, and -3 would not appear.
    for (uint32_t size : {10000u, 1000u, 100u, 10u, 2u}) {
        while (ArenaAlloc(size) != kNull) {}
    }
    InsertDefinition(staff, "z", 0x0005, &r);
    EXPECT_EQ(r, -3);
}

TEST_F(ModelTest, DefinitionOrderFollowsTheWantedPosition) {
    int r;
    DefinitionTable* t = &Model.staffTypes;
    // The high byte is the wanted position and the low byte the code, so 0x0502 asks for position
    // 5 with code 2.
    InsertDefinition(t, "b", 0x0001, &r);          // order 0 wanted: head, order 0
    InsertDefinition(t, "c", 0x0502, &r);          // after the last node with order <= 5
    InsertDefinition(t, "a", 0x0003, &r);          // after b (order 0 <= 0): order 1
    std::vector<std::string> names;
    std::vector<int> orders;
    for (Handle h = t->head; h != kNull; h = At<DefinitionNode>(h)->next) {
        names.push_back(At<DefinitionNode>(h)->name);
        orders.push_back(At<DefinitionNode>(h)->order);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"b", "a", "c"}));
    // A node's order is one more than its predecessor's, whatever was asked for. c wanted 5 but
    // follows b, which has 0, and gets 1. a is then put behind b and gets 1 too, while c keeps its
    // 1, so orders can repeat.
    EXPECT_EQ(orders, (std::vector<int>{0, 1, 1}));
    EXPECT_STREQ(DefinitionName(t, 3), "a");
    EXPECT_STREQ(DefinitionName(t, 9), "?");
    // With 256 added to the code, a miss comes back as null in place of "?", so a caller can tell
    // it from a name.
    EXPECT_EQ(DefinitionName(t, 9 + 256), nullptr);
}

TEST_F(ModelTest, GenreNamesAndLookups) {
    // Sixteen entries for the numbers 0 to 15; 0 means no genre and gives an empty name even
    // though its entry is null.
    Handle byNumber[16] = {};
    EXPECT_STREQ(GenreName(byNumber, 0), "");
    EXPECT_STREQ(GenreName(byNumber, 3), "?");
    byNumber[1] = NewDefinitionNode("SF");
    byNumber[2] = NewDefinitionNode("ドラマ");
    EXPECT_STREQ(GenreName(byNumber, 2), "ドラマ");
    EXPECT_EQ(FindGenreByName(byNumber, "ドラマ"), 2);
    // An unknown name gives 16 plus the lowest free number: 1 and 2 are taken, so 19. Once all
    // fifteen are taken the result is 32, which offers no number.
    EXPECT_EQ(FindGenreByName(byNumber, "コメディ"), 16 + 3);
    for (int g = 3; g <= 15; ++g) byNumber[g] = NewDefinitionNode(("g" + std::to_string(g)).c_str());
    EXPECT_EQ(FindGenreByName(byNumber, "new"), 32);
}

TEST_F(ModelTest, TextItemsAreLabelledOnceWhenRepeated) {
    int r;
    InsertDefinition(&Model.movieItems, "上映時間", 0x83, &r);
    ASSERT_EQ(r, 0);
    InsertDefinition(&Model.personItems, "生年", 0xC9, &r);
    ASSERT_EQ(r, 0);
    char out[256];
    // The literals are split after the marker because a hex escape runs on as long as hex digits
    // follow; "\x13120" would be read as one character. \x13 finds the definition with code 0x83.
    // Its repeat gets ten spaces, the width of the label with its colon, and items without a name
    // get the colon alone.
    FormatTextItemList(out, "\x13" "120分\x13" "再上映95分\x10" "メモ\x15" "x", sizeof out, nullptr, 0);
    EXPECT_EQ(std::string(out), "上映時間：120分\r\n          再上映95分\r\n：メモ\r\n：x");
    // With this bit set, an unnamed item loses its lone colon: the same \x10 item gave "：メモ" above
    // and gives "メモ" here.
    StatusWord |= kStatusUnnamedItems;
    FormatTextItemList(out, "先頭\x10" "メモ", sizeof out, nullptr, 0);
    EXPECT_EQ(std::string(out), "先頭\r\nメモ");
    StatusWord = 0;
    FormatTextItemList(out, "\x19" "1960", sizeof out, nullptr, 0);
    EXPECT_EQ(std::string(out), "生年：1960");
}

TEST_F(ModelTest, EditUseAddsTemplateLinesForMissingItems) {
    int r;
    InsertDefinition(&Model.movieItems, "上映時間", 0x83, &r);
    InsertDefinition(&Model.movieItems, "公開日", 0x0165, &r);
    char out[256];
    // The last argument 1 asks for the edit form: a repeated item gets its label in full instead
    // of spaces, and a defined item that the text lacks is added as an empty line. With 0 no lines
    // are added, and an empty text stays empty even with 1.
    FormatTextItemList(out, "\x13" "120分\x13" "90分", sizeof out, &Model.movieItems, 1);
    EXPECT_EQ(std::string(out), "上映時間：120分\r\n上映時間：90分\r\n公開日：");
    FormatTextItemList(out, "\x13" "120分", sizeof out, &Model.movieItems, 0);
    EXPECT_EQ(std::string(out), "上映時間：120分");
    FormatTextItemList(out, "", sizeof out, &Model.movieItems, 1);
    EXPECT_EQ(std::string(out), "");
}

TEST_F(ModelTest, FormatTextItemCutsToTheRoom) {
    int r;
    InsertDefinition(&Model.movieItems, "上映時間", 0x83, &r);
    char out[32];
    int label, length;
    // a room of 15 holds 14 bytes and the NUL: the label's 10 and two characters
    const char* next = FormatTextItem(out, "\x13" "あいうえお\x14" "z", 15, &label, &length);
    EXPECT_EQ(std::string(out), "上映時間：あい");
    EXPECT_EQ(label, 10);
    EXPECT_EQ(length, 14);
    // The return value points at the next item's marker although the text was cut, so a caller can
    // go on with the following item.
    EXPECT_EQ(*next, '\x14');
    FormatTextItem(out, "\x13" "あいうえお", 14, &label, &length);  // 3 bytes of room: い does not fit after あ
    EXPECT_EQ(std::string(out), "上映時間：あ");
    // A room of 10 holds 9 bytes and the NUL, one short of the label's 10, so nothing is written
    // rather than part of a label.
    FormatTextItem(out, "\x13" "x", 10, &label, &length);  // the label alone does not fit
    EXPECT_EQ(std::string(out), "");
    FormatTextItem(out, "\x13", 20, &label, &length);  // no text
    EXPECT_EQ(length, 0);
}

TEST_F(ModelTest, ViewingDateIndexFilesYearsAndMonthsDescending) {
    auto movieOn = [&](int y, int mo, int d) {
        Handle h = Movie("A", "t");
        // The summary packs the date as day + month * 32 + year * 512. For 2001-05-01 that is 1 +
        // 160 + 1024512 = 1024673.
        At<MovieNode>(h)->summary = static_cast<uint32_t>(d + mo * 32 + y * 512);
        EXPECT_EQ(ViewingDateIndexAdd(h), 0);
        return h;
    };
    Handle a = movieOn(2001, 5, 1);
    Handle b = movieOn(2003, 0, 0);  // month 0 is filed as 1
    Handle c = movieOn(2001, 7, 2);
    Handle d = movieOn(2001, 5, 9);
    Handle y = Model.viewingDates;
    EXPECT_EQ(+At<YearNode>(y)->year, 2003);
    EXPECT_EQ(+At<MonthNode>(At<YearNode>(y)->months)->month, 1);
    Handle y2 = At<YearNode>(y)->next;
    Handle m7 = At<YearNode>(y2)->months;
    EXPECT_EQ(+At<MonthNode>(m7)->month, 7);
    Handle m5 = At<MonthNode>(m7)->next;
    EXPECT_EQ(+At<MovieLink>(At<MonthNode>(m5)->movies)->movie, d);  // newest link first
    // b is the one movie of 2003, so its month and year go with it and the list head moves on to
    // 2001. A second removal finds nothing and returns false.
    EXPECT_TRUE(ViewingDateIndexRemove(b));
    EXPECT_EQ(Model.viewingDates, y2);  // the empty year went
    EXPECT_FALSE(ViewingDateIndexRemove(b));
    EXPECT_TRUE(ViewingDateIndexRemove(a));
    EXPECT_TRUE(ViewingDateIndexRemove(c));
    EXPECT_TRUE(ViewingDateIndexRemove(d));
    EXPECT_EQ(Model.viewingDates, kNull);
}

TEST_F(ModelTest, ItemArrayDoublesToItsLimitAndReportsWhenEvenTheSmallestFails) {
    ASSERT_NE(AllocItemArray(10), nullptr);
    EXPECT_EQ(ItemArrayCapacity(), 512);
    // The capacity doubles from 512 until it covers the request: 512, 1024, 2048, 4096. At 4096 it
    // stops, even for a request of 100000.
    AllocItemArray(3000);
    EXPECT_EQ(ItemArrayCapacity(), 4096);
    AllocItemArray(10);
    EXPECT_EQ(ItemArrayCapacity(), 4096);  // never shrinks
    AllocItemArray(100000);
    EXPECT_EQ(ItemArrayCapacity(), 4096);
    // A request for 10 allocates again even though 4096 items are in place, so this fault hits the
    // first try and the smaller retry at 512 succeeds.
    sys.FailNth(FileOp::Alloc, 1);
    ASSERT_NE(AllocItemArray(10), nullptr);
    EXPECT_EQ(ItemArrayCapacity(), 512);  // the fallback
    // Two faults are needed to fail both the first try and the retry; after that the message
    // appears and null is returned.
    sys.FailNth(FileOp::Alloc, 1);
    sys.FailNth(FileOp::Alloc, 1);
    sys.QueueAnswer(kIdOk);
    EXPECT_EQ(AllocItemArray(10), nullptr);
    EXPECT_EQ(sys.Texts().back(), "085 メモリー不足です");
    ASSERT_NE(AllocItemArray(600), nullptr);
    EXPECT_EQ(ItemArrayCapacity(), 1024);  // starts again from 512
    FreeItemArray();
}

TEST(MoveByteWithin, TakesOutAndInserts) {
    uint8_t a[] = {1, 2, 3, 4, 5};
    // The arguments are the index taken from, the index it ends up at, and the length. The 2 at
    // index 1 leaves, 3 and 4 close up, and it goes in at index 3.
    MoveByteWithin(a, 1, 3, 5);
    EXPECT_EQ(std::vector<uint8_t>(a, a + 5), (std::vector<uint8_t>{1, 3, 4, 2, 5}));
    MoveByteWithin(a, 4, 0, 5);
    EXPECT_EQ(std::vector<uint8_t>(a, a + 5), (std::vector<uint8_t>{5, 1, 3, 4, 2}));
    // A target of -1 takes the byte out without putting it back. The last place then has no
    // defined value here, so four bytes are compared.
    MoveByteWithin(a, 0, -1, 5);
    EXPECT_EQ(std::vector<uint8_t>(a, a + 4), (std::vector<uint8_t>{1, 3, 4, 2}));
}

TEST(DisplayHistory, KeepsTheLastSixteenAndForgetsDeletedMovies) {
    ClearHistory();
    for (Handle m = 1; m <= 17; ++m) RecordInHistory(m * 2);
    int back = 0;
    while (StepHistory(-1) != kNull) ++back;
    // the entry after the newest is always cleared, so the ring holds 15 movies: 14 steps back
    EXPECT_EQ(back, 14);
    // The handles run from 2 to 34. Fourteen steps of 2 back from 34 end at 6; 2 and 4 have been
    // overwritten or cleared.
    EXPECT_EQ(DisplayHistory.entries[DisplayHistory.current], 6u);

    ClearHistory();
    RecordInHistory(10);
    RecordInHistory(20);
    RecordInHistory(30);
    RecordInHistory(30);  // the current entry: nothing changes
    StepHistory(-1);
    StepHistory(-1);
    // Recording from an old position does not drop the entries ahead of it: the ring reads 10, 20,
    // 30, 40 and the current position jumps to 40.
    RecordInHistory(40);  // goes after the newest
    EXPECT_EQ(DisplayHistory.entries[DisplayHistory.current], 40u);
    EXPECT_EQ(HistoryNeighbour(+1), kNull);
    EXPECT_EQ(HistoryNeighbour(-1), 30u);

    ClearHistory();
    for (Handle m : {5u, 7u, 5u, 9u, 5u}) RecordInHistory(m);
    // All three 5s go and the rest close up to 7, 9. The current entry was one of those removed,
    // so the position falls back to the newest one left.
    ForgetInHistory(5);
    EXPECT_EQ(DisplayHistory.entries[0], 7u);
    EXPECT_EQ(DisplayHistory.entries[1], 9u);
    EXPECT_EQ(DisplayHistory.entries[2], kNull);
    EXPECT_EQ(DisplayHistory.newest, 1);
    EXPECT_EQ(DisplayHistory.current, 1);
    ForgetInHistory(7);
    ForgetInHistory(9);
    // With nothing left, newest steps back from 0 and wraps to 15, the place before 0 in the ring
    // of sixteen.
    EXPECT_EQ(DisplayHistory.newest, 15);
}

}  // namespace
}  // namespace kv
