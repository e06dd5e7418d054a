// Record writing: placement and reuse of free space, merging, truncation, rewrites in place and
// elsewhere, deletion and undo, the small record writers, and the errors they report.
#include "store/writer.h"

#include <gtest/gtest.h>

#include "browse/history.h"
#include "store/changes.h"
#include "store/store_fixture.h"

namespace kv {
namespace {

using WriterTest = StoreTest;

// kinds and lengths of the file's records, in order
std::vector<std::pair<int, uint32_t>> Layout(const std::vector<FileRecord>& recs) {
    std::vector<std::pair<int, uint32_t>> l;
    for (const FileRecord& r : recs) l.push_back({RecordKindOf(r.word), RecordLengthOf(r.word)});
    return l;
}

TEST_F(WriterTest, NewRecordsAreAppendedAndTheModelAgrees) {
    Handle p = AddPerson("ﾔﾏﾀﾞ", "山田");
    Handle q = AddPerson("ｽｽﾞｷ", "鈴木", "\x19" "1950");
    Handle m = AddMovie("ｶﾂｺｳ", "学校", {{1, p}, {2, q}}, "memo");
    ASSERT_NE(m, kNull);
    EXPECT_EQ(+At<PersonNode>(p)->fileOffset, 64u);
    EXPECT_EQ(Model.movieCount, 1u);
    EXPECT_EQ(+At<AppearanceLink>(At<PersonNode>(q)->appearances)->movie, m);
    ExpectConsistent();
}

// A rewrite never goes over its old record (a write cut off part way there would leave the
// movie in neither form): shorter, longer or of the same length, it goes into other free space
// or after the end of the file, and only then does the old place become free space.
TEST_F(WriterTest, ARewriteNeverGoesOverItsOldRecord) {
    using Layout_ = std::vector<std::pair<int, uint32_t>>;
    Handle a = AddMovie("A", "a", {}, std::string(100, 'x'));
    Handle b = AddMovie("B", "b", {}, "tail");
    const uint32_t aOffset = At<MovieNode>(a)->fileOffset, aLength = At<MovieNode>(a)->recordLength;
    const uint32_t bLength = At<MovieNode>(b)->recordLength;
    const uint32_t size = CatalogueSize;

    Handle a1 = RewriteWithMemo(a, 98);  // 2 bytes shorter, nothing else free: appended
    ASSERT_NE(a1, kNull);
    EXPECT_EQ(+At<MovieNode>(a1)->fileOffset, size);
    EXPECT_EQ(Layout(Records()), (Layout_{{5, aLength}, {0, bLength}, {0, aLength - 2}}));
    ExpectConsistent();

    Handle a2 = RewriteWithMemo(a1, 100);  // the first place fits exactly
    ASSERT_NE(a2, kNull);
    EXPECT_EQ(+At<MovieNode>(a2)->fileOffset, aOffset);
    EXPECT_EQ(Layout(Records()), (Layout_{{0, aLength}, {0, bLength}, {5, aLength - 2}}));
    ExpectConsistent();

    // the free end is cut off for the next record; a movie that ends the file is rewritten
    // after itself, and its old place joins the free space before it
    Handle c = AddMovie("C", "c", {}, std::string(50, 'z'));
    const uint32_t cOffset = At<MovieNode>(c)->fileOffset, cLength = At<MovieNode>(c)->recordLength;
    EXPECT_EQ(cOffset, size);
    Handle c1 = RewriteWithMemo(c, 40);
    ASSERT_NE(c1, kNull);
    EXPECT_EQ(+At<MovieNode>(c1)->fileOffset, cOffset + cLength);
    EXPECT_EQ(Layout(Records()), (Layout_{{0, aLength}, {0, bLength}, {5, cLength}, {0, cLength - 10}}));
    // the same length again: not over itself, but into the place it left, with room to spare
    Handle c2 = RewriteWithMemo(c1, 40);
    ASSERT_NE(c2, kNull);
    EXPECT_EQ(+At<MovieNode>(c2)->fileOffset, cOffset);
    EXPECT_EQ(Layout(Records()), (Layout_{{0, aLength}, {0, bLength}, {0, cLength - 10}, {5, cLength}}));
    ExpectConsistent();
}

TEST_F(WriterTest, FreeSpaceIsReusedByExactFitOrTheSmallestLeftover) {
    Handle a = AddMovie("A", "a", {}, std::string(200, 'x'));
    AddMovie("B", "b", {}, "1");
    Handle c = AddMovie("C", "c", {}, std::string(100, 'x'));
    AddMovie("D", "d", {}, "2");
    uint32_t aOffset = At<MovieNode>(a)->fileOffset, cOffset = At<MovieNode>(c)->fileOffset;
    uint32_t cLength = At<MovieNode>(c)->recordLength;
    sys.QueueAnswer(kIdYes);
    DeleteMovie(a);
    sys.QueueAnswer(kIdYes);
    DeleteMovie(c);
    // a record 50 bytes shorter than c's space goes there (leftover 50 < a's leftover 150)
    Handle e = AddMovie("E", "e", {}, std::string(50, 'x'));
    EXPECT_EQ(+At<MovieNode>(e)->fileOffset, cOffset);
    EXPECT_EQ(+At<MovieNode>(e)->recordLength, cLength - 50);
    // the exact length of a's space
    Handle f = AddMovie("F", "f", {}, std::string(200, 'x'));
    EXPECT_EQ(+At<MovieNode>(f)->fileOffset, aOffset);
    ExpectConsistent();
}

TEST_F(WriterTest, FreeSpaceAtTheEndIsCutOffBeforeAppending) {
    AddMovie("A", "a", {}, "x");
    Handle b = AddMovie("B", "b", {}, std::string(300, 'y'));
    uint32_t bOffset = At<MovieNode>(b)->fileOffset;
    sys.QueueAnswer(kIdYes);
    DeleteMovie(b);
    std::vector<FileRecord> recs = Records();
    EXPECT_EQ(recs.back().offset, bOffset);
    EXPECT_EQ(RecordKindOf(recs.back().word), kKindFree);
    Handle c = AddMovie("C", "c", {}, std::string(400, 'z'));  // too long for the free space
    EXPECT_EQ(+At<MovieNode>(c)->fileOffset, bOffset);
    EXPECT_EQ(CatalogueSize, bOffset + At<MovieNode>(c)->recordLength);
    ExpectConsistent();
}

TEST_F(WriterTest, NeighbouringDeletionsMergeUpToTheLimit) {
    const uint32_t base = BuildMovie("B", "b", {});  // the length without a memo
    // 6000 and 6652 bytes fit in one free record; 6653 and 7000 would not
    for (uint32_t second : {3000u, 3652u, 3653u, 4000u}) {
        SCOPED_TRACE(second);
        CreateCatalogue();
        Handle a = AddMovie("A", "a", {}, "x");
        Handle b = AddMovie("B", "b", {}, std::string(3000 - base, 'y'));
        Handle c = AddMovie("C", "c", {}, std::string(second - base, 'y'));
        AddMovie("D", "d", {}, "z");
        ASSERT_EQ(+At<MovieNode>(b)->recordLength, 3000);
        ASSERT_EQ(+At<MovieNode>(c)->recordLength, second);
        uint32_t small = At<MovieNode>(a)->recordLength;
        sys.QueueAnswer(kIdYes);
        DeleteMovie(b);
        sys.QueueAnswer(kIdYes);
        DeleteMovie(c);
        if (3000 + second <= kMaxRecordLength) {
            EXPECT_EQ(Layout(Records()),
                      (std::vector<std::pair<int, uint32_t>>{{0, small}, {5, 3000 + second}, {0, small}}));
        } else {
            EXPECT_EQ(Layout(Records()),
                      (std::vector<std::pair<int, uint32_t>>{{0, small}, {5, 3000}, {5, second}, {0, small}}));
        }
        ExpectConsistent();
    }
}

// MergeFreeRecords, after a rewrite has freed a movie's old place behind a free record: the
// two become one when they hold at most 6652 bytes together.
TEST_F(WriterTest, MergingAfterARewriteStopsAtTheLimit) {
    const uint32_t base = BuildMovie("B", "b", {});
    for (uint32_t second : {3652u, 3653u}) {
        SCOPED_TRACE(second);
        CreateCatalogue();
        Handle a = AddMovie("A", "a", {}, "x");
        Handle b = AddMovie("B", "b", {}, std::string(3000 - base, 'y'));
        Handle c = AddMovie("C", "c", {}, std::string(second - base, 'y'));
        AddMovie("D", "d", {}, "z");
        uint32_t small = At<MovieNode>(a)->recordLength;
        sys.QueueAnswer(kIdYes);
        DeleteMovie(b);  // nothing free beside it yet: 3000 bytes alone
        ASSERT_NE(RewriteWithMemo(c, second + 10 - base), kNull);  // longer: moves to the end
        std::vector<std::pair<int, uint32_t>> expected = {{0, small}};
        if (3000 + second <= kMaxRecordLength) {
            expected.push_back({5, 3000 + second});
        } else {
            expected.push_back({5, 3000});
            expected.push_back({5, second});
        }
        expected.push_back({0, small});
        expected.push_back({0, second + 10});
        EXPECT_EQ(Layout(Records()), expected);
        ExpectConsistent();
    }
}

TEST_F(WriterTest, UndoRestoresTheLastDeletionWithItsStaffUntilSomethingElseIsPlaced) {
    Handle p = AddPerson("ｱ", "甲");
    Handle q = AddPerson("ｲ", "乙");
    Handle m = AddMovie("M", "映画", {{1, p}, {3, q}}, "memo");
    AddMovie("N", "next", {}, "n");
    std::string original = Records()[2].bytes;
    sys.QueueAnswer(kIdYes);
    EXPECT_EQ(DeleteMovie(m), 0);
    EXPECT_EQ(Model.movieCount, 1u);
    EXPECT_EQ(+At<PersonNode>(p)->appearances, kNull);
    UndoDelete();
    EXPECT_EQ(Model.movieCount, 2u);
    Handle back = Model.movieLists[44];
    ASSERT_NE(back, kNull);
    EXPECT_STREQ(MovieTitle(At<MovieNode>(back)), "映画");
    EXPECT_EQ(StaffPerson(At<MovieNode>(back), 0), p);
    EXPECT_EQ(StaffType(At<MovieNode>(back), 1), 3);
    EXPECT_EQ(+At<AppearanceLink>(At<PersonNode>(q)->appearances)->movie, back);
    // the record is as it was, staff offsets included
    bool found = false;
    for (const FileRecord& r : Records()) found |= r.bytes == original;
    EXPECT_TRUE(found);
    ExpectConsistent();

    // a registration in between ends the chance to undo
    sys.QueueAnswer(kIdYes);
    DeleteMovie(back);
    AddMovie("O", "other", {}, "");
    UndoDelete();
    EXPECT_EQ(Model.movieCount, 2u);
    ExpectConsistent();
}

// Without memory for the free record's node the record cannot become free space: the movie
// stays in the model and in the file, and the undo slot keeps the deletion before.
TEST_F(WriterTest, ADeletionThatCannotFreeItsRecordLeavesTheMovie) {
    Handle p = AddPerson("ｱ", "甲");
    Handle earlier = AddMovie("ｲ", "前", {});
    AddMovie("ｲ", "間", {});  // so the record freed cannot merge with that of `earlier`
    Handle m = AddMovie("ｳ", "残る", {{1, p}}, "memo");
    AddMovie("ｴ", "後", {});
    sys.QueueAnswer(kIdYes);
    DeleteMovie(earlier);
    const uint32_t undoOffset = Model.undoOffset, undoLength = Model.undoLength;
    ASSERT_NE(undoOffset, 0u);
    const std::string file = FileBytes();
    sys.FailAlways(FileOp::Alloc);
    for (uint32_t size : {10000u, 1000u, 100u, 10u, 2u}) {
        while (ArenaAlloc(size) != kNull) {}
    }
    sys.QueueAnswer(kIdYes);
    sys.QueueAnswer(kIdOk);
    EXPECT_EQ(DeleteMovie(m), 1);
    sys.ClearFaults();
    EXPECT_EQ(sys.Texts().back(), "空きメモリがありません");
    EXPECT_EQ(Model.movieCount, 3u);
    EXPECT_EQ(Model.movieLists[SlotOfNames(At<MovieNode>(m)->names)], m);
    EXPECT_NE(+At<PersonNode>(p)->appearances, kNull);
    EXPECT_EQ(Model.undoOffset, undoOffset);
    EXPECT_EQ(Model.undoLength, undoLength);
    EXPECT_EQ(FileBytes(), file);
    ExpectConsistent();
}

struct HeardChange {
    StoreChange change;
    Handle movie, previous;
    bool operator==(const HeardChange& o) const {
        return change == o.change && movie == o.movie && previous == o.previous;
    }
};
std::vector<HeardChange> g_heard;
void Hear(StoreChange c, Handle movie, Handle previous) { g_heard.push_back({c, movie, previous}); }

// Each change to the movies is announced to the observers, and the display history, which
// listens once it holds a movie, forgets removed movies through it.
TEST_F(WriterTest, ChangesToTheMoviesAreAnnounced) {
    g_heard.clear();
    ASSERT_TRUE(SubscribeStoreChanges(Hear));
    ASSERT_TRUE(SubscribeStoreChanges(Hear));  // once is enough
    Handle m = AddMovie("ｱ", "甲", {});
    Handle n = AddMovie("ｲ", "乙", {});
    RecordInHistory(m);
    RecordInHistory(n);
    Handle m2 = RewriteWithMemo(m, 40);
    ASSERT_NE(m2, kNull);
    sys.QueueAnswer(kIdYes);
    ASSERT_EQ(DeleteMovie(n), 0);
    UndoDelete();
    Handle n2 = Model.movieLists[SlotOfNames(At<MovieNode>(n)->names)];
    EXPECT_EQ(DisplayHistory.entries[0], kNull);  // both left the history
    EXPECT_EQ(DisplayHistory.entries[1], kNull);
    RecordInHistory(n2);
    ResetModel();
    UnsubscribeStoreChanges(Hear);
    AddMovie("ｳ", "丙", {});
    EXPECT_EQ(g_heard, (std::vector<HeardChange>{{kMovieAdded, m, kNull},
                                                  {kMovieAdded, n, kNull},
                                                  {kMovieRemoved, m, kNull},
                                                  {kMovieChanged, m2, m},
                                                  {kMovieRemoved, n, kNull},
                                                  {kMovieAdded, n2, kNull},
                                                  {kCatalogueReset, kNull, kNull}}));
    for (Handle e : DisplayHistory.entries) EXPECT_EQ(e, kNull);  // the reset emptied it
}

TEST_F(WriterTest, DeletionAsksFirstAndDoesNothingWithoutYesOrInRecoveryMode) {
    Handle m = AddMovie("M", "題名", {}, "");
    sys.QueueAnswer(kIdNo);
    EXPECT_EQ(DeleteMovie(m), 1);
    EXPECT_EQ(sys.Texts().back(), "033 題名\n     を削除してよいですか");
    EXPECT_EQ(sys.boxes.back().style, kMbYesNo | kMbDefButton2);
    EXPECT_EQ(Model.movieCount, 1u);
    StatusWord |= kStatusRecovery;
    EXPECT_EQ(DeleteMovie(m), 1);
    StatusWord &= ~kStatusRecovery;
    StatusWord |= kStatusMemoEditing;
    EXPECT_EQ(DeleteMovie(m), 1);
    StatusWord &= ~kStatusMemoEditing;
    EXPECT_EQ(sys.boxes.size(), 1u);
    EXPECT_EQ(Model.movieCount, 1u);
}

TEST_F(WriterTest, RecoveryModeWritesNothingAndChecksNothing) {
    Handle m = AddMovie("A", "a", {}, "x");
    std::string before = FileBytes();
    StatusWord |= kStatusRecovery;
    EXPECT_EQ(VerifyRecordWord(70, 0x1234), 0);
    EXPECT_NE(RewriteWithMemo(m, 50), kNull);
    AddMovie("B", "b", {}, "y");
    EXPECT_EQ(FileBytes(), before);
}

TEST_F(WriterTest, AWrongRecordWordOnDiskIsIllegalRewrite) {
    Handle m = AddMovie("A", "a", {}, "x");
    At<MovieNode>(m)->recordLength += 2;  // memory no longer matches the disk
    sys.QueueAnswer(kIdOk);
    EXPECT_THROW(RewriteWithMemo(m, 5), FatalExitCalled);
    EXPECT_EQ(sys.Texts().back(), "254 Illegal REWRITE operation(00000040)");
}

TEST_F(WriterTest, RawWritesRefuseWhatCannotBeAFileRecord) {
    uint8_t rec[8] = {8, 0xA0};
    struct {
        uint32_t length, where;
        const char* message;
    } cases[] = {
        {0, kPlaceEnd, "200 Program error(9)"},
        {6657, kPlaceEnd, "200 Program error(9)"},
        {8, 60, "200 Program error(3)"},
        {8, 64, "200 Program error(3)"},  // past the end of a header-only file
    };
    for (auto& c : cases) {
        sys.QueueAnswer(kIdOk);
        EXPECT_THROW(WriteRecordAt(rec, c.length, c.where), FatalExitCalled);
        EXPECT_EQ(sys.Texts().back(), c.message);
    }
    EXPECT_EQ(WriteRecordAt(rec, 8, kPlaceFail), kWriteFailed);
    EXPECT_TRUE(StatusWord & kStatusFatalIo);
    StatusWord &= ~kStatusFatalIo;
    CatalogueSize = kMaxFileSize - 4;
    sys.QueueAnswer(kIdOk);
    EXPECT_EQ(WriteRecordAt(rec, 8, kPlaceEnd), kWriteFailed);
    EXPECT_EQ(sys.Texts().back(), "069 ファイルの大きさが許容量を超えました");
    EXPECT_TRUE(StatusWord & kStatusFatalIo);
    CatalogueSize = kHeaderSize;
}

TEST_F(WriterTest, FreeingARangeThatOverlapsFreeSpaceIsProgramError2) {
    Handle m = AddMovie("A", "a", {}, std::string(50, 'x'));
    AddMovie("B", "b", {}, "y");
    uint32_t at = At<MovieNode>(m)->fileOffset, length = At<MovieNode>(m)->recordLength;
    ASSERT_EQ(FreeRecordAt(at, length, kBitsMovie), 0);
    sys.QueueAnswer(kIdOk);
    EXPECT_THROW(FreeRecordAt(at + 10, 4, kFreeMemoryOnly), FatalExitCalled);
    EXPECT_EQ(sys.Texts().back(), "200 Program error(2)");
}

TEST_F(WriterTest, FixedPartMustAgreeWithTheNode) {
    Handle p = AddPerson("ｱ", "甲");
    Handle m = AddMovie("M", "題", {{1, p}}, "");
    uint8_t buf[64];
    EXPECT_EQ(ReadMovieFixedPart(buf, m, kNull), 5);
    At<MovieNode>(m)->summary ^= 1u << kSummaryGenreShift;
    sys.QueueAnswer(kIdOk);
    EXPECT_EQ(ReadMovieFixedPart(buf, m, p), -2);
    EXPECT_EQ(sys.Texts().back(), "046 データ更新エラー - 名前情報\n    名前:甲\n    題名:題");
    sys.QueueAnswer(kIdOk);
    EXPECT_EQ(ReadMovieFixedPart(buf, m, kNull), -2);
    EXPECT_EQ(sys.Texts().back(), "046 データ更新エラー - ジャンル変更\n    題名:題");
}

TEST_F(WriterTest, ReadMovieInfoSplitsTheInformationPart) {
    MovieStaffSpec staff[] = {{1, 0, "主役"}};
    Handle p = AddPerson("ｱ", "甲", "\x19" "1970");
    staff[0].ref = p;
    MovieSpec s;
    s.reading = "A";
    s.title = "t";
    s.staff = staff;
    s.staffCount = 1;
    s.yearCountry = "1999/米";
    s.supplement = "\x11" "120分";
    s.imageName = "a.jpg";
    s.memo = "メモ";
    ASSERT_GT(BuildMovieRecord(MovieRecordBuffer, sizeof MovieRecordBuffer, s), 0u);
    Handle m = CommitMovie(0, 0);
    ASSERT_NE(m, kNull);
    CurrentRecord& r = CurrentRecordArea;
    ASSERT_EQ(ReadMovieInfo(&r, m, 0), 0);
    EXPECT_STREQ(r.text, "1999/米");
    EXPECT_TRUE(r.flags & kHasSupplement);
    EXPECT_STREQ(r.text + r.supplementAt, "\x11" "120分");
    EXPECT_TRUE(r.flags & kHasImageName);
    EXPECT_EQ(r.imageNameAt, 0);  // no image folder is set
    EXPECT_EQ(r.staffMemoLength, 8);  // head, position, length, 4 bytes of text
    EXPECT_STREQ(r.text + r.infoLength, "メモ");
    uint32_t k;
    const uint8_t* memo = FindStaffMemo(reinterpret_cast<uint8_t*>(r.text + r.infoLength - r.staffMemoLength),
                                        r.staffMemoLength, 1, &k);
    ASSERT_TRUE(memo);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(memo), k), "主役");
    ASSERT_EQ(ReadMovieInfo(&r, m, 2), 0);  // the information part and the block's head
    EXPECT_EQ(r.infoLength, 2 * At<MovieNode>(m)->infoHalf + 1 + 8);
    char info[64];
    EXPECT_EQ(ReadPersonInfo(p, info), 5);
    EXPECT_STREQ(info, "\x19" "1970");
}

TEST_F(WriterTest, PersonsAndDefinitionsAreWrittenFreedAndRecoded) {
    Handle p = AddPerson("ｱ", "甲", "info");
    AddPerson("ｲ", "乙");  // so that the freed record does not end the file
    ASSERT_EQ(DeletePerson(p), 0);
    EXPECT_EQ(Model.personLists[0], kNull);
    EXPECT_NE(Model.personLists[1], kNull);
    EXPECT_EQ(Records()[0].word, FreeRecordWord(11));

    int r;
    Handle d = InsertDefinition(&Model.staffTypes, "監督", 0x0002, &r);
    uint32_t at = WriteDefinition(&Catalogue, d, kBitsStaffOrItem);
    EXPECT_EQ(at, 64u);  // in the freed person's 11 bytes, leaving a free record of 3
    EXPECT_EQ(+At<DefinitionNode>(d)->fileOffset, at);
    At<DefinitionNode>(d)->order = 4;
    ASSERT_EQ(RewriteDefinitionCode(d, kBitsStaffOrItem), 0);
    std::vector<FileRecord> recs = Records();
    EXPECT_EQ(recs[0].bytes, std::string("\x28\x60\x02\x04" "監督", 8));
    EXPECT_EQ(recs[1].word, FreeRecordWord(3));
    Model.staffTypes.head = kNull;
    DeleteDefinition(d, kBitsStaffOrItem);
    ExpectConsistent();
}

TEST_F(WriterTest, AnAliasGroupOfFiftyOneIsWrittenWithItsFirstFifty) {
    Handle first = AddPerson("A", "a");
    Handle group = ArenaAlloc(AliasGroupSize(51));
    AliasGroup* g = At<AliasGroup>(group);
    g->memberCount = 51;
    SetAliasMember(g, 0, first);
    for (int i = 1; i < 51; ++i) SetAliasMember(g, i, AddPerson(("B" + std::to_string(i)).c_str(), "b"));
    g = At<AliasGroup>(group);
    uint32_t length = BuildAliasRecord(group, false);
    EXPECT_EQ(length, 252u);
    EXPECT_EQ(ReadU16(SmallRecordBuffer), kBitsAlias + 252);
    EXPECT_EQ(ReadU32(SmallRecordBuffer + 3), +At<PersonNode>(first)->fileOffset);
    EXPECT_EQ(ReadU32(SmallRecordBuffer + 3 + 5 * 49), +At<PersonNode>(AliasMember(g, 49))->fileOffset);
    uint32_t at = WriteRecordAt(SmallRecordBuffer, length, kPlaceChoose);
    ASSERT_NE(at, kWriteFailed);
    g->fileOffset = at;
    g->memberCount = 50;
    DeleteAliasGroup(group);
    EXPECT_EQ(Records().back().word, FreeRecordWord(252));
    ExpectConsistent();
}

TEST_F(WriterTest, AliasRecordsOfMembersWithAppearances) {
    Handle a = AddPerson("A", "a"), b = AddPerson("B", "b"), c = AddPerson("C", "c");
    AddMovie("M", "m", {{1, a}, {1, c}});
    Handle group = ArenaAlloc(AliasGroupSize(3));
    AliasGroup* g = At<AliasGroup>(group);
    g->memberCount = 3;
    SetAliasMember(g, 0, a);
    SetAliasMember(g, 1, b);
    SetAliasMember(g, 2, c);
    EXPECT_EQ(BuildAliasRecord(group, true), 12u);  // b is skipped
    EXPECT_EQ(ReadU32(SmallRecordBuffer + 8), +At<PersonNode>(c)->fileOffset);
    SetAliasMember(g, 0, b);  // a representative without appearances ends the record
    EXPECT_EQ(BuildAliasRecord(group, true), 2u);
}

TEST_F(WriterTest, AliasGroupsAreKeptInReadingOrder) {
    Handle b = AddPerson("B", "b"), a = AddPerson("A", "a"), c = AddPerson("C", "c");
    uint32_t size;
    Handle gb = InsertAliasGroup(b, kNull, &size);
    EXPECT_EQ(size, 0u);
    Handle ga = InsertAliasGroup(a, kNull, &size);
    Handle gc = InsertAliasGroup(c, kNull, &size);
    EXPECT_EQ(Model.aliasGroups, ga);
    EXPECT_EQ(+At<AliasGroup>(ga)->next, gb);
    EXPECT_EQ(+At<AliasGroup>(gb)->next, gc);
    EXPECT_EQ(+At<PersonNode>(a)->aliasFlags, kAliasMember | kAliasFirst);
    // a person that already leads a group: the group before it and that group's size
    EXPECT_EQ(InsertAliasGroup(b, kNull, &size), ga);
    EXPECT_EQ(size, AliasGroupSize(2));
    EXPECT_EQ(AliasGroupOf(a), ga);
}

}  // namespace
}  // namespace kv
