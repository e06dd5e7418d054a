// Staff memos: the rows and texts of the dialog, the label check (message 27), and the commit
// that rewrites the movie's staff memo block (unchanged blocks are not written, an emptied one
// is dropped with its bit, one that no longer fits is refused), loaded back afterwards.
#include "edit/staff_memo.h"

#include <gtest/gtest.h>

#include "edit/person_fixture.h"

namespace kv {
namespace {

// Every test starts from one film with three staff rows. Person p appears twice, with a different
// memo each time, and q has none, so a memo has to be matched to its row and not to the person.
class StaffMemoTest : public PersonTest {
public:
    void SetUp() override {
        PersonTest::SetUp();
        AddStaffType("監督", 0);
        AddStaffType("出演", 2);
        p = AddPerson("ｸﾛｻﾜ", "黒澤明");
        q = AddPerson("ﾐﾌﾈ", "三船敏郎");
        movie = AddFilm("ｼﾁﾆﾝﾉｻﾑﾗｲ", "七人の侍", {{0, p, "監督"}, {2, q}, {2, p, "役"}}, 1954, 0, "名作の\r\nメモ");
    }
    // The tests call this before OpenStaffMemos, so that CurrentRecordArea holds the record of the
    // movie whose form is opened.
    void Display(Handle m) { ASSERT_EQ(ReadMovieInfo(&CurrentRecordArea, m, 0), 0); }
    // Empty memos keep their separators: three rows with only the middle one empty give "a||b".
    std::string Memos(const StaffMemoForm& f) {
        std::string s;
        for (int i = 0; i < f.rows; ++i) s += std::string(i ? "|" : "") + f.row[i].memo;
        return s;
    }
    // Reads into a local record, which leaves CurrentRecordArea as the test set it. The memo
    // starts infoLength bytes into the text.
    std::string MovieMemo(Handle m) {
        CurrentRecord r;
        EXPECT_EQ(ReadMovieInfo(&r, m, 0), 0);
        return r.text + r.infoLength;
    }
    Handle p = kNull, q = kNull, movie = kNull;
};

TEST_F(StaffMemoTest, RowsFollowTheStaffWithTheirMemosTypesAndNames) {
    StaffMemoForm f;
    // Neither a null handle nor a movie without staff opens a form.
    EXPECT_FALSE(OpenStaffMemos(&f, kNull));
    Handle bare = AddFilm("ﾊﾀﾞｶ", "裸", {});
    Display(bare);
    EXPECT_FALSE(OpenStaffMemos(&f, bare));
    Display(movie);
    ASSERT_TRUE(OpenStaffMemos(&f, movie));
    ASSERT_EQ(f.rows, 3);
    EXPECT_EQ(Memos(f), "監督||役");
    EXPECT_STREQ(StaffMemoTypeName(f, 1), "出演");
    EXPECT_STREQ(StaffMemoPersonName(f, 2), "黒澤明");
    char caption[128];
    StaffMemoCaption(f, caption, sizeof caption);
    EXPECT_STREQ(caption, "スタッフメモの編集 : 七人の侍");
    EXPECT_STREQ(kStaffMemoColumns[0].text, "注  釈");
    EXPECT_EQ(kStaffMemoColumns[2].width, 170);
}

TEST_F(StaffMemoTest, ALabelOfMoreThan31BytesIsRefused) {
    Display(movie);
    StaffMemoForm f;
    OpenStaffMemos(&f, movie);
    // The limit counts bytes: 31 are accepted, while 40 leave the row and the changed flag
    // untouched.
    std::string pasted(40, 'x'), fits(31, 'y');
    CheckResult r = AcceptStaffMemoLabel(&f, 1, pasted.c_str());
    EXPECT_EQ(r.message, 27);
    EXPECT_FALSE(f.changed);
    EXPECT_STREQ(f.row[1].memo, "");
    EXPECT_EQ(AcceptStaffMemoLabel(&f, 1, fits.c_str()).message, 0);
    EXPECT_EQ(std::string(f.row[1].memo), fits);
    EXPECT_TRUE(f.changed);
    // The label check only returns its message number; it puts up no box itself, unlike the
    // refused commit further down.
    EXPECT_TRUE(sys.boxes.empty());
}

TEST_F(StaffMemoTest, UnchangedMemosWriteNothing) {
    Display(movie);
    StaffMemoForm f;
    OpenStaffMemos(&f, movie);
    std::string file = FileBytes();
    EXPECT_EQ(CommitStaffMemos(&f), kStaffMemoUnchanged);
    // a label accepted with its own text: the block is the same, nothing is written
    AcceptStaffMemoLabel(&f, 0, "監督");
    EXPECT_EQ(CommitStaffMemos(&f), kStaffMemoUnchanged);
    EXPECT_EQ(FileBytes(), file);
    EXPECT_TRUE(ConfirmCancelStaffMemos(StaffMemoForm()));
    // Accepting a label marks the form as changed even when its text is the same, so cancelling
    // still asks, and No makes the call return false.
    sys.QueueAnswer(kIdNo);
    EXPECT_FALSE(ConfirmCancelStaffMemos(f));
}

TEST_F(StaffMemoTest, ChangedMemosRewriteTheBlockAndKeepTheMemo) {
    Display(movie);
    StaffMemoForm f;
    OpenStaffMemos(&f, movie);
    AcceptStaffMemoLabel(&f, 1, "菊千代");
    AcceptStaffMemoLabel(&f, 2, "");
    uint32_t before = At<MovieNode>(movie)->recordLength;
    ASSERT_EQ(CommitStaffMemos(&f), kStaffMemoStored);
    // Only the label bytes count, two for each of these characters: 6 come in and 2 go out, so the
    // record grows by 4.
    EXPECT_EQ(+At<MovieNode>(movie)->recordLength, before + 6 - 2);  // "菊千代" in, "役" out
    EXPECT_EQ(MovieMemo(movie), "名作の\r\nメモ");
    ExpectReloadMatches();
    // Looked up by title again, so that nothing below rests on the handle from before the reload
    // check.
    Handle m = FindMovie("七人の侍");
    Display(m);
    StaffMemoForm again;
    OpenStaffMemos(&again, m);
    EXPECT_EQ(Memos(again), "監督|菊千代|");
}

TEST_F(StaffMemoTest, ClearingEveryMemoDropsTheBlockAndItsBit) {
    Display(movie);
    StaffMemoForm f;
    OpenStaffMemos(&f, movie);
    AcceptStaffMemoLabel(&f, 0, "");
    AcceptStaffMemoLabel(&f, 2, "");
    ASSERT_EQ(CommitStaffMemos(&f), kStaffMemoStored);
    EXPECT_EQ(+At<MovieNode>(movie)->summary & kSummaryStaffMemo, 0u);
    // The bit is kept twice, in the node's summary and in the record's flag word on disk, so the
    // file is read as well.
    uint8_t head[4];
    ASSERT_EQ(ReadAt(head, 4, At<MovieNode>(movie)->fileOffset), 0);
    EXPECT_EQ(ReadU16(head + kMovieWordAt) & kMovieHasStaffMemo, 0);
    EXPECT_EQ(MovieMemo(movie), "名作の\r\nメモ");
    ExpectReloadMatches();
    // and memos on a movie that had none bring the block back
    Handle m = FindMovie("七人の侍");
    Display(m);
    StaffMemoForm g;
    OpenStaffMemos(&g, m);
    AcceptStaffMemoLabel(&g, 1, "再");
    ASSERT_EQ(CommitStaffMemos(&g), kStaffMemoStored);
    EXPECT_NE(+At<MovieNode>(m)->summary & kSummaryStaffMemo, 0u);
    ExpectReloadMatches();
}

TEST_F(StaffMemoTest, ABlockThatNoLongerFitsTheRecordIsRefused) {
    // a record of 6640 bytes leaves room for a block of 12 bytes at most
    Handle big = AddFilm("ｵｵｷｲ", "大きい", {{0, p}, {2, q}}, 2000, 0, "");
    // The film is first added without a memo to measure its other parts, then deleted and added
    // again with filler. With a base of 40, for example, 6600 bytes of memo would make exactly
    // 6640.
    uint32_t base = At<MovieNode>(big)->recordLength;
    sys.QueueAnswer(kIdYes);
    DeleteMovie(big);
    big = AddFilm("ｵｵｷｲ", "大きい", {{0, p}, {2, q}}, 2000, 0, std::string(6640 - base, 'm'));
    ASSERT_EQ(+At<MovieNode>(big)->recordLength, 6640u);
    Display(big);
    StaffMemoForm f;
    OpenStaffMemos(&f, big);
    AcceptStaffMemoLabel(&f, 0, "abcdef");
    AcceptStaffMemoLabel(&f, 1, "gh");
    // Taken before the commit, to show that a refusal leaves the file as it was.
    std::string file = FileBytes();
    EXPECT_EQ(CommitStaffMemos(&f), kStaffMemoRefused);
    ASSERT_EQ(sys.boxes.size(), 2u);  // the deletion's question, then 27
    EXPECT_NE(sys.boxes.back().text.find("027 "), std::string::npos);
    EXPECT_EQ(FileBytes(), file);
    // The form stays usable after a refusal: shortening one label is enough for the next commit to
    // succeed.
    AcceptStaffMemoLabel(&f, 1, "");
    ASSERT_EQ(CommitStaffMemos(&f), kStaffMemoStored);  // 2 + 8 bytes fit
    // 6640 + 2 + 8 = 6650, where the 8 are the six letters of "abcdef" and two bytes more.
    EXPECT_EQ(+At<MovieNode>(big)->recordLength, 6650u);
    ExpectReloadMatches();
}

}  // namespace
}  // namespace kv
