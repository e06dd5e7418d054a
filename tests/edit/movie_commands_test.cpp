// The commands around the movie dialog: registering into an empty catalogue, changing a movie
// so that it moves to another slot, deleting with the question and undoing, each followed by
// a reload; the plan that shows the stored movie; and the states in which the commands do
// nothing.
#include "edit/movie_commands.h"

#include <gtest/gtest.h>

#include "edit/movie_fixture.h"
#include "store/catalogue_picture.h"
#include "store/status.h"

namespace kv {
namespace {

// Adds the staff types to the dialog fixture, so that the rows typed here as 監督 and 出演 name types
// the catalogue already has.
class MovieCommandsTest : public MovieDialogTest {
public:
    void SetUp() override {
        MovieDialogTest::SetUp();
        // Comes after the base SetUp, because the definitions go into the catalogue that it opens.
        DefineStaffTypes();
    }
    // The slot follows from the first byte of the key. Half-width kana lie above 0x7F, so without
    // the cast a signed char would turn them into negative numbers.
    int SlotOf(const char* reading) { return SlotOfKey(static_cast<unsigned char>(Key(reading)[0])); }
};

// Stands outside the test because the handler is a lambda without captures, which can reach a
// global but no local variable.
int firstMovies = 0;

TEST_F(MovieCommandsTest, ARegisteredMovieIsShownAndItsMemoEditingBegins) {
    // Reset here because the counter outlives a single run of the test.
    firstMovies = 0;
    StoreNotify.firstMovie = [] { ++firstMovies; };
    Open();
    Type(IDC_ADDITEM_TITLE, "羅生門");
    Type(IDC_ADDITEM_READING, "ラショウモン");
    AddStaff("監督", "クロサワ", "黒澤");
    // OK builds the record in MovieRecordBuffer and hands back its length. The store command takes
    // just that length, so nothing may rebuild the buffer between the two calls.
    MovieOkResult r = Ok();
    ASSERT_EQ(r.outcome, kOkStored);
    StoredMovie s = StoreRegisteredMovie(r.length);
    ASSERT_NE(s.movie, kNull);
    EXPECT_EQ(s.slot, SlotOf("ラ"));
    // The unary plus passes a plain value to the macro instead of a reference to the field.
    EXPECT_EQ(s.recordOffset, +At<MovieNode>(s.movie)->fileOffset);
    EXPECT_TRUE(s.memoPlaceholder);  // the catalogue's first movie
    EXPECT_TRUE(s.startMemoEdit);
    EXPECT_FALSE(s.endProgram);
    EXPECT_FALSE(s.refreshCalendar);
    EXPECT_EQ(firstMovies, 1);
    EXPECT_EQ(+CurrentHeader.lastMovieSlot, s.slot);
    EXPECT_EQ(+CurrentHeader.lastMovieOffset, s.recordOffset);
    ExpectConsistent();

    // the second movie gets no placeholder; the calendar is refreshed once it has its index
    Model.viewingDatesBuilt = true;
    Open();
    Type(IDC_ADDITEM_TITLE, "生きる");
    Type(IDC_ADDITEM_READING, "イキル");
    r = Ok();
    s = StoreRegisteredMovie(r.length);
    ASSERT_NE(s.movie, kNull);
    EXPECT_FALSE(s.memoPlaceholder);
    EXPECT_TRUE(s.refreshCalendar);
    // The flag was raised by hand above, so it is lowered by hand before the catalogue is loaded
    // again.
    Model.viewingDatesBuilt = false;
    EXPECT_EQ(firstMovies, 1);
    EXPECT_EQ(StoreRegisteredMovie(0).movie, kNull);  // the dialog ended without a record

    ASSERT_EQ(Reload(), 0);
    // Two movies, so the call with length 0 added none.
    EXPECT_EQ(Model.movieCount, 2u);
    Handle h = FindMovie("羅生門");
    ASSERT_NE(h, kNull);
    EXPECT_STREQ(PersonName(At<PersonNode>(StaffPerson(At<MovieNode>(h), 0))), "黒澤");
}

TEST_F(MovieCommandsTest, AChangedTitleMovesTheMovieToItsNewSlot) {
    // Both movies have the same director, so the change has to relink a person whom another movie
    // still uses.
    Handle h = Register("七人の侍", "シチニンノサムライ", {{"監督", "クロサワ", "黒澤"}});
    Handle other = Register("生きる", "イキル", {{"監督", "クロサワ", "黒澤"}});
    ASSERT_NE(h, kNull);
    ASSERT_NE(other, kNull);
    std::string otherRecord = Record(other);
    Open(h);
    Type(IDC_ADDITEM_TITLE, "Seven Samurai");
    // With no reading the title supplies the key: "Seven Samurai" becomes SEVENSAMURAI, in
    // capitals and without the blank, as checked after the reload.
    Type(IDC_ADDITEM_READING, "");
    MovieOkResult r = Ok();
    ASSERT_EQ(r.outcome, kOkStored);
    StoredMovie s = StoreChangedMovie(h, r.length);
    ASSERT_NE(s.movie, kNull);
    EXPECT_EQ(s.slot, kOtherSlot);  // a reading of letters files under 他
    EXPECT_FALSE(s.startMemoEdit);
    EXPECT_FALSE(s.endProgram);
    // The movie was the sole one filed under シ, so that list must now be empty.
    EXPECT_EQ(Model.movieLists[SlotOf("シ")], kNull);
    EXPECT_EQ(Model.movieLists[kOtherSlot], s.movie);
    EXPECT_EQ(+CurrentHeader.lastMovieSlot, kOtherSlot);
    EXPECT_EQ(Record(other), otherRecord);
    ExpectConsistent();
    ASSERT_EQ(Reload(), 0);
    EXPECT_EQ(FindMovie("七人の侍"), kNull);
    Handle moved = FindMovie("Seven Samurai");
    ASSERT_NE(moved, kNull);
    EXPECT_STREQ(MovieReading(At<MovieNode>(moved)), "SEVENSAMURAI");
    EXPECT_EQ(Model.movieCount, 2u);
    EXPECT_EQ(At<PersonNode>(StaffPerson(At<MovieNode>(moved), 0))->appearances != kNull, true);
}

// The first write of an OK fails (a new staff type's record): the type goes from memory again
// and nothing more is written, neither the person nor the movie.
TEST_F(MovieCommandsTest, AFailedStaffTypeWriteEndsTheOk) {
    ASSERT_NE(Register("題", "ダイ", {{"監督", "クロサワ", "黒澤"}}), kNull);
    Open();
    Type(IDC_ADDITEM_TITLE, "乱");
    Type(IDC_ADDITEM_READING, "ラン");
    ASSERT_EQ(AddStaff("撮影", "ミヤガワ", "宮川").verdict.message, 0);
    std::string file = FileBytes();
    int writes = sys.calls[FileOp::Write];
    sys.FailNth(FileOp::Write, 1, kErrWriteFault, "cat.dat");
    sys.QueueAnswer(kIdOk);
    MovieOkResult r = Ok();
    EXPECT_EQ(r.outcome, kOkFailed);
    EXPECT_EQ(sys.calls[FileOp::Write] - writes, 1);
    EXPECT_EQ(FindName(Model.staffTypes, "撮影"), kNull);
    EXPECT_EQ(FindPerson("宮川"), kNull);
    EXPECT_EQ(FileBytes(), file);
    EXPECT_TRUE(StatusWord & kStatusFatalIo);
}

// Whatever the dialogs accept comes back from forced reading as a normal load gives it: colons
// where they are no separator, marks, Latin letters, half-width kana, full-width text.
TEST_F(MovieCommandsTest, ForcedReadingKeepsWhatTheDialogsStore) {
    Open();
    Type(IDC_ADDITEM_TITLE, "Star Wars: エピソード４／新たなる希望 (1977)");
    Type(IDC_ADDITEM_READING, "スターウォーズ・エピソードヨン");
    Type(IDC_ADDITEM_GENRE1, "SF:宇宙");
    Type(IDC_ADDITEM_YEAR, "1977");
    Type(IDC_ADDITEM_COUNTRY, "ｱﾒﾘｶ");
    Type(IDC_ADDITEM_SUPPLEMENT, "原題：Star Wars: A New Hope\r\n：メモ: 字幕版");
    // the person item is asked about when the row is applied, the movie item at OK
    sys.QueueItemAttribute(kDetailItemBit | kAttributeNumber);
    sys.QueueItemAttribute(kDetailItemBit | kAttributeText);
    ASSERT_EQ(AddStaff("監督:脚本", "ルーカス", "George Lucas (ジョージ・ルーカス)", "生年：1944").verdict.message, 0);
    ASSERT_EQ(AddStaff("出演", "ハミル", "マーク・ハミル", "", "ルーク: 主役").verdict.message, 0);
    ASSERT_NE(OkAndStore(), kNull);
    ASSERT_EQ(Reload(), 0);
    CataloguePicture normal = PictureCatalogue();
    int stored = 0;
    for (auto& e : normal) {
        stored += e.first.find("|Star Wars: ") != std::string::npos || e.first.find("George Lucas") != std::string::npos ||
                  e.second == "SF:宇宙";
    }
    ASSERT_EQ(stored, 3);
    CloseFile(&Catalogue);
    StatusWord = kStatusRecovery;
    ResetModel();
    ClearHistory();
    ASSERT_EQ(OpenFile(&Catalogue, path.c_str(), kOpenExisting, kFlagWriteThrough), 0);
    ASSERT_EQ(LoadCatalogue(), 0);
    CataloguePicture forced = PictureCatalogue();
    for (auto& e : normal) {
        if (e.first == "header") continue;  // forced reading takes the settings as they are
        EXPECT_EQ(forced[e.first], e.second) << e.first;
    }
    StatusWord = 0;
}

TEST_F(MovieCommandsTest, AChangeThatMetAnIoErrorEndsTheProgram) {
    Handle h = Register("題", "ダイ");
    Open(h);
    Type(IDC_ADDITEM_TITLE, "題二");
    MovieOkResult r = Ok();
    ASSERT_EQ(r.outcome, kOkStored);
    // Fails the next write to the catalogue. It is set after OK, so the failure falls into the
    // store command and not into the dialog.
    sys.FailNth(FileOp::Write, 1, kErrWriteFault, "cat.dat");
    // Queued beforehand, because the message box opens and waits for its answer inside the store
    // call.
    sys.QueueAnswer(kIdOk);
    StoredMovie s = StoreChangedMovie(h, r.length);
    EXPECT_EQ(s.movie, kNull);
    EXPECT_TRUE(s.endProgram);
    ASSERT_EQ(sys.Texts().size(), 1u);
    EXPECT_EQ(sys.Texts()[0].substr(0, 4), "062 ");
    // the file still holds the movie as it was
    ASSERT_EQ(Reload(), 0);
    EXPECT_NE(FindMovie("題"), kNull);
}

TEST_F(MovieCommandsTest, DeleteAsksWithTheTitleAndUndoBringsTheMovieBack) {
    // The empty fourth text holds the place of the personal information, so that 桑畑三十郎 lands in
    // the staff memo.
    Handle h = Register("用心棒", "ヨウジンボウ", {{"監督", "クロサワ", "黒澤"}, {"出演", "ミフネ", "三船", "", "桑畑三十郎"}});
    ASSERT_NE(Register("乱", "ラン", {{"監督", "クロサワ", "黒澤"}}), kNull);
    // The bytes are kept so that the undo can be measured against them: it must restore the same
    // record, not merely one with the same title.
    std::string record = Record(h);
    sys.boxes.clear();
    sys.QueueAnswer(kIdNo);
    EXPECT_FALSE(DeleteMovieCommand(h));
    ASSERT_EQ(sys.boxes.size(), 1u);
    EXPECT_EQ(sys.boxes[0].text, "033 用心棒\n     を削除してよいですか");
    EXPECT_TRUE(sys.boxes[0].style & kMbDefButton2);
    EXPECT_EQ(Model.movieCount, 2u);

    sys.QueueAnswer(kIdYes);
    EXPECT_TRUE(DeleteMovieCommand(h));
    EXPECT_EQ(Model.movieCount, 1u);
    EXPECT_EQ(FindMovie("用心棒"), kNull);
    ExpectConsistent();

    StoredMovie s = UndoDeleteCommand();
    ASSERT_NE(s.movie, kNull);
    EXPECT_EQ(s.slot, SlotOf("ヨ"));
    EXPECT_EQ(s.recordOffset, +At<MovieNode>(s.movie)->fileOffset);
    EXPECT_FALSE(s.startMemoEdit);
    EXPECT_EQ(+CurrentHeader.lastMovieOffset, s.recordOffset);
    EXPECT_EQ(Record(s.movie), record);
    ExpectConsistent();
    // only the last deletion, and only once
    EXPECT_EQ(UndoDeleteCommand().movie, kNull);

    ASSERT_EQ(Reload(), 0);
    // The two delete questions are still in the list of boxes and are skipped by their number 033.
    // A text with another number would be a complaint from the undo or the load.
    for (auto& t : sys.Texts()) {
        if (t.substr(0, 3) != "033") ADD_FAILURE() << t;
    }
    h = FindMovie("用心棒");
    ASSERT_NE(h, kNull);
    Open(h);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"黒澤|ｸﾛｻﾜ|監督||", "三船|ﾐﾌﾈ|出演||桑畑三十郎"}));

    // a registration in between takes the undo away
    sys.QueueAnswer(kIdYes);
    ASSERT_TRUE(DeleteMovieCommand(FindMovie("乱")));
    ASSERT_NE(Register("天国と地獄", "テンゴクトジゴク"), kNull);
    EXPECT_EQ(UndoDeleteCommand().movie, kNull);
    EXPECT_EQ(FindMovie("乱"), kNull);
}

TEST_F(MovieCommandsTest, NothingHappensInRecoveryModeWhileTheMemoIsEditedOrAfterAFailedWrite) {
    Handle h = Register("題", "ダイ");
    ASSERT_NE(h, kNull);
    Open(h);
    Type(IDC_ADDITEM_TITLE, "題二");
    // The record is finished before a status bit is set. The store calls below thus get a usable
    // length and can refuse for no reason but the state.
    MovieOkResult r = Ok();
    ASSERT_EQ(r.outcome, kOkStored);
    std::string file = FileBytes();
    // One bit at a time, cleared again at the end of the round, so that each state is shown to
    // block the commands by itself.
    for (uint32_t state : {kStatusRecovery, kStatusMemoEditing, kStatusFatalIo}) {
        StatusWord |= state;
        EXPECT_FALSE(MovieCommandsAllowed());
        EXPECT_EQ(StoreRegisteredMovie(r.length).movie, kNull);
        EXPECT_EQ(StoreChangedMovie(h, r.length).movie, kNull);
        EXPECT_FALSE(DeleteMovieCommand(h));
        EXPECT_EQ(UndoDeleteCommand().movie, kNull);
        StatusWord &= ~state;
    }
    // No answer was queued: the delete command has to turn back before it asks its question.
    EXPECT_TRUE(sys.boxes.empty());
    EXPECT_EQ(FileBytes(), file);
    EXPECT_EQ(FindMovie("題"), h);
    EXPECT_TRUE(MovieCommandsAllowed());
    EXPECT_EQ(ShowStoredMovie(kNull).movie, kNull);
    // nor does the dialog's OK write after a write failed
    StatusWord |= kStatusFatalIo;
    // Here the dialog is still open with its changed title, so OK would have a record to build.
    // The failed outcome comes from the status bit.
    EXPECT_EQ(Ok().outcome, kOkFailed);
    StatusWord &= ~kStatusFatalIo;
    EXPECT_EQ(FileBytes(), file);
}

}  // namespace
}  // namespace kv
