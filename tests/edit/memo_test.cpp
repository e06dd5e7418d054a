// Memo editing: the stored form of a memo, the save through the store (the record's other parts
// kept byte for byte, nothing written for an unchanged memo, message 24 at the length limit),
// the editing switch over the status word, the question on leaving, and what the window does
// when editing ends.
#include "edit/memo.h"

#include <gtest/gtest.h>

#include "edit/edit_fixture.h"
#include "index/dates.h"
#include "store/status.h"
#include "support/reading_key.h"

namespace kv {
namespace {

TEST(MemoStoredForm, CutsTrailingLineBreaksAndBlanksControlCharacters) {
    struct Case {
        std::string pane, stored;
    } cases[] = {
        {"", ""},
        {"memo", "memo"},
        {"memo\r\n", "memo"},
        {"memo\r\n\r\n\r\n", "memo"},
        {"\r\n\r\n", ""},
        {"a\r\n\r\nb\r\n", "a\r\n\r\nb"},
        {"a\r\n \r\n", "a\r\n "},           // a line holding a blank is no empty line
        {"a\tb\r\nc", "a\tb\r\nc"},        // tabs and line breaks stay
        {"a\x01" "b\x1F" "c\x7F", "a b c\x7F"},
        {"a\rb\nc", "a b c"},               // a CR or LF alone is no line break
        {"a\r\r\n", "a "},
        {"a\n\r\n", "a "},
        {"メモ\x02欄", "メモ 欄"},
    };
    for (const Case& c : cases) {
        std::string t = c.pane;
        uint32_t n = MemoStoredForm(&t[0], static_cast<uint32_t>(t.size()));
        EXPECT_EQ(t.substr(0, n), c.stored) << c.pane;
    }
}

class MemoTest : public EditTest {
public:
    void SetUp() override {
        EditTest::SetUp();
        DefineStaffTypes();
        // genre 1 of level 1 and genre 2 of level 2, for the movie of genre code 0x12
        uint8_t rec[32];
        WriteRecordAt(rec, BuildDefinitionRecord(rec, kBitsGenre, 0x10, 0, "時代劇"), kPlaceChoose);
        WriteRecordAt(rec, BuildDefinitionRecord(rec, kBitsGenre, 0x02, 0, "活劇"), kPlaceChoose);
        director = AddPerson(Key("クロサワ").c_str(), "黒澤");
        actor = AddPerson(Key("ミフネ").c_str(), "三船");
        first = AddMovie(Key("ヨウジンボウ").c_str(), "用心棒", {{1, director}, {2, actor}}, "old memo");
        // a movie with every part before its memo: staff memos, supplement, image name
        MovieStaffSpec staff[] = {{1, director, "監督"}, {2, actor, nullptr}};
        MovieSpec m;
        std::string reading = Key("ツバキサンジュウロウ");
        m.reading = reading.c_str();
        m.title = "椿三十郎";
        m.date = PackDate(2004, 5, 1);
        m.genreCode = 0x12;
        m.staff = staff;
        m.staffCount = 2;
        m.yearCountry = "1962/日本";
        m.supplement = "\x11" "96分";
        m.imageName = "tsubaki.jpg";
        m.memo = "second\r\nmemo";
        ASSERT_GT(BuildMovieRecord(MovieRecordBuffer, sizeof MovieRecordBuffer, m), 0u);
        full = CommitMovie(0, 0);
        ASSERT_NE(full, kNull);
        AddMovie(Key("ラン").c_str(), "乱", {{1, director}}, "third");
        StatusWord &= ~(kStatusMemoEditing | kStatusMemoChanged);
    }
    // The record of a movie as the file holds it.
    std::string Record(Handle movie) {
        return FileBytes().substr(At<MovieNode>(movie)->fileOffset, At<MovieNode>(movie)->recordLength);
    }
    // The part of the record before the memo, with the RecordWord left out.
    std::string Head(Handle movie) {
        Display(movie);
        uint32_t b = kMovieHeadSize + At<MovieNode>(movie)->fixedLength + CurrentRecordArea.infoLength;
        return Record(movie).substr(2, b - 2);
    }
    Handle director = kNull, actor = kNull, first = kNull, full = kNull;
};

TEST_F(MemoTest, ASavedMemoReplacesOnlyTheMemoOfTheRecord) {
    std::string head = Head(full);
    Display(full);
    uint32_t others = At<MovieNode>(first)->fileOffset;
    std::string firstRecord = Record(first);
    EXPECT_EQ(SaveMemo(full, "new\tmemo\r\nline\x01two\r\n\r\n"), kMemoSaved);
    // the displayed texts hold the stored memo at once (before anything reads the record again)
    EXPECT_EQ(std::string(CurrentRecordArea.text + CurrentRecordArea.infoLength), "new\tmemo\r\nline two");
    EXPECT_EQ(StoredMemo(full), "new\tmemo\r\nline two");
    EXPECT_EQ(Head(full), head);
    EXPECT_EQ(+CurrentHeader.lastMovieOffset, +At<MovieNode>(full)->fileOffset);
    EXPECT_EQ(+CurrentHeader.lastMovieSlot, SlotOfKey(static_cast<unsigned char>(Key("ツ")[0])));
    EXPECT_EQ(Record(first), firstRecord);
    EXPECT_EQ(+At<MovieNode>(first)->fileOffset, others);
    ExpectConsistent();

    // the same node still names the movie, and the file loads with the new memo
    EXPECT_EQ(FindMovie("椿三十郎"), full);
    ASSERT_EQ(Reload(), 0);
    Handle again = FindMovie("椿三十郎");
    ASSERT_NE(again, kNull);
    EXPECT_EQ(StoredMemo(again), "new\tmemo\r\nline two");
    EXPECT_EQ(Head(again), head);
    EXPECT_EQ(StoredMemo(FindMovie("用心棒")), "old memo");
    for (auto& t : sys.Texts()) ADD_FAILURE() << t;
}

// The new record stands and the old one cannot be freed for want of memory for its free node:
// the old copy must still go from the file (a load would find the movie twice), and nothing more
// may be written, since the free list no longer holds all of the file's free space.
TEST_F(MemoTest, NoMemoryToFreeTheOldRecordLeavesNoSecondCopy) {
    Display(first);
    // fill the arena's blocks, so that the next node needs a new block, which is refused
    sys.FailAlways(FileOp::Alloc);
    while (ArenaAlloc(sizeof(FreeNode)) != kNull) {
    }
    sys.boxes.clear();
    EXPECT_EQ(SaveMemo(first, "a memo longer than the old one"), kMemoFailed);
    sys.ClearFaults();
    EXPECT_TRUE(StatusWord & kStatusFatalIo);
    ASSERT_EQ(Reload(), 0);
    int copies = 0;
    for (int s = 0; s < kSlotCount; ++s)
        for (Handle h = Model.movieLists[s]; h != kNull; h = At<MovieNode>(h)->next)
            copies += !std::strcmp(MovieTitle(At<MovieNode>(h)), "用心棒");
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(StoredMemo(FindMovie("用心棒")), "a memo longer than the old one");
    ExpectConsistent();
}

TEST_F(MemoTest, AMemoThatDoesNotChangeIsNotWritten) {
    const char* panes[] = {"second\r\nmemo", "second\r\nmemo\r\n\r\n"};
    for (const char* pane : panes) {
        Display(full);
        std::string file = FileBytes();
        int writes = sys.calls[FileOp::Write];
        EXPECT_EQ(SaveMemo(full, pane), kMemoUnchanged) << pane;
        EXPECT_EQ(sys.calls[FileOp::Write], writes);
        EXPECT_EQ(FileBytes(), file);
    }
    // an emptied memo is a change
    Display(first);
    EXPECT_EQ(SaveMemo(first, ""), kMemoSaved);
    EXPECT_EQ(StoredMemo(first), "");
    ExpectConsistent();
}

TEST_F(MemoTest, TheRecordMayNotExceed6652Bytes) {
    Display(full);
    uint32_t b = kMovieHeadSize + At<MovieNode>(full)->fixedLength + CurrentRecordArea.infoLength;
    std::string file = FileBytes();
    std::string tooLong(kMaxRecordLength - b + 1, 'x');
    EXPECT_EQ(SaveMemo(full, tooLong.c_str()), kMemoTooLong);
    EXPECT_EQ(sys.Texts(), std::vector<std::string>{"024 映画データが長すぎます"});
    EXPECT_EQ(FileBytes(), file);
    // the pane's text counts, trailing line breaks too
    std::string withBreaks(kMaxRecordLength - b - 1, 'x');
    withBreaks += "\r\n";
    EXPECT_EQ(SaveMemo(full, withBreaks.c_str()), kMemoTooLong);
    std::string longest(kMaxRecordLength - b, 'x');
    EXPECT_EQ(SaveMemo(full, longest.c_str()), kMemoSaved);
    EXPECT_EQ(static_cast<uint32_t>(At<MovieNode>(full)->recordLength), kMaxRecordLength);
    EXPECT_EQ(StoredMemo(full), longest);
    ExpectConsistent();
    ASSERT_EQ(Reload(), 0);
    EXPECT_EQ(StoredMemo(FindMovie("椿三十郎")), longest);
}

TEST_F(MemoTest, TheSwitchSavesOnlyAChangedMemo) {
    Display(first);
    std::string file = FileBytes();
    MemoToggleResult r = ToggleMemoEdit(true, first, nullptr);
    EXPECT_EQ(r.outcome, kMemoEditBegun);
    EXPECT_TRUE(StatusWord & kStatusMemoEditing);
    EXPECT_TRUE(MemoEndsOnFocusLoss());  // untouched: it ends by itself
    // entering and leaving without typing writes nothing
    r = ToggleMemoEdit(true, first, "old memo edited but not marked");
    EXPECT_EQ(r.outcome, kMemoEditEnded);
    EXPECT_EQ(r.save, kMemoNoSave);
    EXPECT_EQ(FileBytes(), file);
    EXPECT_FALSE(StatusWord & kStatusMemoEditing);

    ToggleMemoEdit(true, first, nullptr);
    NoteMemoChanged();
    EXPECT_TRUE(StatusWord & kStatusMemoChanged);
    EXPECT_FALSE(MemoEndsOnFocusLoss());
    r = ToggleMemoEdit(true, first, "edited\r\n");
    EXPECT_EQ(r.outcome, kMemoEditEnded);
    EXPECT_EQ(r.save, kMemoSaved);
    EXPECT_EQ(StatusWord & (kStatusMemoEditing | kStatusMemoChanged), 0u);
    EXPECT_EQ(StoredMemo(first), "edited");
    NoteMemoChanged();  // outside an edit a change means nothing
    EXPECT_FALSE(StatusWord & kStatusMemoChanged);
}

TEST_F(MemoTest, AMemoTooLongKeepsTheEditGoing) {
    Display(first);
    ToggleMemoEdit(true, first, nullptr);
    NoteMemoChanged();
    std::string tooLong(kMaxRecordLength, 'x');
    MemoToggleResult r = ToggleMemoEdit(true, first, tooLong.c_str());
    EXPECT_EQ(r.outcome, kMemoEditKept);
    EXPECT_EQ(r.save, kMemoTooLong);
    EXPECT_EQ(StatusWord & (kStatusMemoEditing | kStatusMemoChanged), kStatusMemoEditing | kStatusMemoChanged);
    EXPECT_EQ(sys.boxes.size(), 1u);
}

TEST_F(MemoTest, LeavingAsksAboutUnsavedChangesAndWritesNothing) {
    Display(first);
    std::string file = FileBytes();
    bool ended = true;
    EXPECT_EQ(ConfirmLeaveMemoEdit(&ended), 0);  // not editing: nothing to do
    EXPECT_FALSE(ended);
    EXPECT_EQ(ToggleMemoEdit(false, first, nullptr).outcome, kMemoToggleIgnored);

    ToggleMemoEdit(true, first, nullptr);
    EXPECT_EQ(ConfirmLeaveMemoEdit(&ended), 0);  // unchanged: no question
    EXPECT_TRUE(ended);
    EXPECT_EQ(sys.boxes.size(), 0u);
    EXPECT_FALSE(StatusWord & kStatusMemoEditing);

    ToggleMemoEdit(true, first, nullptr);
    NoteMemoChanged();
    sys.QueueAnswer(kIdNo);
    EXPECT_EQ(ConfirmLeaveMemoEdit(&ended), 1);
    EXPECT_FALSE(ended);
    EXPECT_EQ(sys.Texts(), std::vector<std::string>{"035 メモの編集を中止しますか"});
    EXPECT_TRUE(StatusWord & kStatusMemoEditing);
    sys.QueueAnswer(kIdYes);
    EXPECT_EQ(ConfirmLeaveMemoEdit(&ended), 0);
    EXPECT_TRUE(ended);
    EXPECT_EQ(StatusWord & (kStatusMemoEditing | kStatusMemoChanged), 0u);
    EXPECT_EQ(FileBytes(), file);
    EXPECT_EQ(StoredMemo(first), "old memo");  // what the redisplay puts back
}

TEST_F(MemoTest, NothingIsEditedInRecoveryModeOrWithoutAMovie) {
    StatusWord |= kStatusRecovery;
    EXPECT_EQ(ToggleMemoEdit(true, first, nullptr).outcome, kMemoToggleIgnored);
    EXPECT_FALSE(StatusWord & kStatusMemoEditing);
    StatusWord &= ~kStatusRecovery;
    EXPECT_EQ(ToggleMemoEdit(true, kNull, nullptr).outcome, kMemoToggleIgnored);
    EXPECT_FALSE(RefuseWhileMemoEditing());
    ToggleMemoEdit(true, first, nullptr);
    EXPECT_TRUE(RefuseWhileMemoEditing());
    EXPECT_EQ(sys.Texts(), std::vector<std::string>{"034 メモの編集中です"});
}

TEST_F(MemoTest, TheMenuItemAndThePlaceholder) {
    char text[64];
    MemoMenuText(false, text, sizeof text);
    EXPECT_EQ(std::string(text), "メモの編集(&E)\tCtrl+E");
    MemoMenuText(true, text, sizeof text);
    EXPECT_EQ(std::string(text), "メモの編集終了(&E)\tCtrl+E");
    EXPECT_EQ(std::string(kMemoPlaceholder), "この欄にメモを入力してください");
    EXPECT_FALSE(WantsMemoPlaceholder());  // three movies
    CreateCatalogue();
    AddMovie("A", "a", {});
    EXPECT_TRUE(WantsMemoPlaceholder());
}

TEST_F(MemoTest, EndingAnEditSelectsTheMovieWhereItCanBeSeen) {
    Handle m = full;  // genre code 0x12
    MemoEditEndPlan p = PlanMemoEditEnd(m, true, 0, true);
    EXPECT_FALSE(p.selectInTitleIndex);
    EXPECT_FALSE(p.resetGenreFilter);
    EXPECT_FALSE(p.searchAgain);
    EXPECT_TRUE(PlanMemoEditEnd(m, true, kMemoSearchTarget, true).searchAgain);
    EXPECT_FALSE(PlanMemoEditEnd(m, true, 0x0851, true).searchAgain);
    EXPECT_FALSE(PlanMemoEditEnd(m, true, 0, false).resetGenreFilter);  // still selected there

    p = PlanMemoEditEnd(m, false, 0, true);
    EXPECT_TRUE(p.selectInTitleIndex);
    EXPECT_FALSE(p.resetGenreFilter);
    EXPECT_EQ(p.slot, SlotOfNames(At<MovieNode>(m)->names));
    EXPECT_EQ(p.recordOffset, +At<MovieNode>(m)->fileOffset);
    p = PlanMemoEditEnd(m, false, 0, false);  // the genre filter hides it
    EXPECT_TRUE(p.resetGenreFilter);
    EXPECT_TRUE(p.selectInTitleIndex);
}

}  // namespace
}  // namespace kv
