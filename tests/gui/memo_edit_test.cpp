// Memo editing in the real memo pane: entered and left without typing (by the command, by the
// focus leaving, by Escape) the file stays byte for byte; a changed memo is saved in its
// stored form, found again after a reload; abandoning puts the stored memo back; an index click
// during an edit ends or asks; a memo too long for its record keeps the edit going; a failed
// write leaves the old memo in the file.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "browse/movie_display.h"
#include "browse/title_index.h"
#include "shell/win/index_window.h"
#include "gui/browse_fixture.h"
#include "store/status.h"

namespace kvtest {
namespace {

const char kStoredMemo[] = "野武士から村を守る七人の侍。\r\n二行目のメモ。";

class MemoEditTest : public SmallCatalogueTest {
protected:
    void SetUp() override {
        SmallCatalogueTest::SetUp();
        ShowTitle("し", "七人の侍");
        before = FileBytes(path);
    }
    HWND Memo() { return PaneWindow(IDC_MEMO_PANE); }
    std::string MenuText() {
        char text[64] = {};
        GetMenuStringA(GetMenu(main), IDM_EDIT_MEMO, text, sizeof text, MF_BYCOMMAND);
        return text;
    }
    void Escape() {
        SendMessageA(Memo(), WM_KEYDOWN, VK_ESCAPE, 1);
        DrainMessages();
    }
    std::string before;
};

TEST_F(MemoEditTest, EnteringAndLeavingWithoutTypingWritesNothing) {
    EXPECT_EQ(MenuText(), "メモの編集(&E)\tCtrl+E");
    Command(IDM_EDIT_MEMO);
    ASSERT_TRUE(Editing());
    EXPECT_FALSE(ReadOnly(IDC_MEMO_PANE));
    EXPECT_EQ(GetFocus(), Memo());
    EXPECT_EQ(MenuText(), "メモの編集終了(&E)\tCtrl+E");
    Command(IDM_EDIT_MEMO);
    EXPECT_FALSE(Editing());
    EXPECT_TRUE(ReadOnly(IDC_MEMO_PANE));
    EXPECT_EQ(MenuText(), "メモの編集(&E)\tCtrl+E");
    EXPECT_EQ(GetFocus(), List());

    // an untouched edit ends by itself when the focus goes elsewhere
    Command(IDM_EDIT_MEMO);
    ASSERT_TRUE(Editing());
    SetFocus(List());
    DrainMessages();
    EXPECT_FALSE(Editing());
    EXPECT_TRUE(ReadOnly(IDC_MEMO_PANE));

    // and Escape ends it without a question
    ModalScript none;
    SendMessageA(Memo(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));  // a double click begins it
    DrainMessages();
    ASSERT_TRUE(Editing());
    Escape();
    EXPECT_FALSE(Editing());
    EXPECT_EQ(none.unexpected(), 0);
    EXPECT_EQ(PaneText(IDC_MEMO_PANE), kStoredMemo);
    EXPECT_EQ(FileBytes(path), before);
}

TEST_F(MemoEditTest, AChangedMemoIsStoredInItsStoredFormAndShownAfterAReload) {
    Command(IDM_EDIT_MEMO);
    TypeMemo("新しいメモ\r\n\t字下げ\x01制御\r\n\r\n\r\n");
    EXPECT_TRUE(kv::StatusWord & kv::kStatusMemoChanged);
    Command(IDM_EDIT_MEMO);
    EXPECT_FALSE(Editing());
    std::string shown = PaneText(IDC_MEMO_PANE);
    EXPECT_EQ(shown.substr(0, 10), "新しいメモ");
    EXPECT_EQ(shown.substr(shown.size() - 4), "制御");  // the empty lines at the end are cut
    EXPECT_NE(FileBytes(path), before);
    // reopened, the catalogue shows the changed movie first, with the memo as it was stored
    SendMessageA(main, WM_COMMAND, IDM_OPEN_PATH, reinterpret_cast<LPARAM>(path.c_str()));
    DrainMessages();
    EXPECT_EQ(PaneText(IDC_TITLE_PANE), "七人の侍");
    EXPECT_EQ(PaneText(IDC_MEMO_PANE), "新しいメモ\r\n\t字下げ 制御");
    EXPECT_EQ(PaneText(IDC_STAFF_PANE), "監督･脚本:黒澤明\r\n出演:三船敏郎(菊千代)･志村喬(勘兵衛)");
}

TEST_F(MemoEditTest, AbandoningAChangedMemoAsksAndRestoresTheStoredOne) {
    Command(IDM_EDIT_MEMO);
    TypeMemo("捨てるメモ");
    {
        ModalScript script;
        script.Click(IDNO);  // keep editing
        Escape();
        ASSERT_EQ(script.seen().size(), 1u);
        EXPECT_NE(script.seen()[0].text.find("メモの編集を中止しますか"), std::string::npos);
        EXPECT_TRUE(Editing());
        EXPECT_EQ(PaneText(IDC_MEMO_PANE), "捨てるメモ");
    }
    {
        ModalScript script;
        script.Click(IDYES);
        Escape();
        EXPECT_TRUE(script.finished());
    }
    EXPECT_FALSE(Editing());
    EXPECT_TRUE(ReadOnly(IDC_MEMO_PANE));
    EXPECT_EQ(PaneText(IDC_MEMO_PANE), kStoredMemo);
    EXPECT_EQ(FileBytes(path), before);
}

TEST_F(MemoEditTest, AnIndexClickEndsAnUntouchedEditAndAsksAboutAChangedOne) {
    int shi = SlotOf("し"), i = SlotOf("い");
    Command(IDM_EDIT_MEMO);
    ClickCell(kv::CellOfSlot(i));
    EXPECT_FALSE(Editing());
    EXPECT_EQ(kv::TitleRecord.slot, i);
    EXPECT_EQ(PaneText(IDC_TITLE_PANE), "生きものの記録");

    ShowTitle("し", "七人の侍");
    Command(IDM_EDIT_MEMO);
    TypeMemo("書きかけ");
    {
        ModalScript script;
        script.Click(IDNO);
        ClickCell(kv::CellOfSlot(i));
        ASSERT_EQ(script.seen().size(), 1u);
        EXPECT_NE(script.seen()[0].text.find("メモの編集を中止しますか"), std::string::npos);
    }
    EXPECT_TRUE(Editing());
    EXPECT_EQ(kv::TitleRecord.slot, shi);
    EXPECT_EQ(PaneText(IDC_MEMO_PANE), "書きかけ");
    {
        ModalScript script;
        script.Click(IDYES);
        ClickCell(kv::CellOfSlot(i));
        EXPECT_TRUE(script.finished());
    }
    EXPECT_FALSE(Editing());
    EXPECT_EQ(kv::TitleRecord.slot, i);
    EXPECT_EQ(PaneText(IDC_TITLE_PANE), "生きものの記録");
    EXPECT_EQ(FileBytes(path), before);
}

TEST_F(MemoEditTest, EndingAnEditWhoseMovieTheFilterHidMeanwhileShowsItAgain) {
    kv::Handle movie = kv::DisplayedMovie();
    Command(IDM_EDIT_MEMO);
    // the genre tree chooses ドラマ during the edit: the list loses the movie, the panes keep it
    kv::GenreFilter = 0x0020;
    kv::SelectTitleSlotInList(SlotOf("し"), kv::kHintKeep);
    ASSERT_EQ(Rows(), (std::vector<std::string>{"静かなる決闘"}));
    EXPECT_EQ(PaneText(IDC_TITLE_PANE), "七人の侍");
    Command(IDM_EDIT_MEMO);
    EXPECT_FALSE(Editing());
    EXPECT_EQ(kv::GenreFilter, 0);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"静かなる決闘", "七人の侍"}));
    EXPECT_EQ(kv::TitleRecord.selected, movie);
    EXPECT_EQ(Rows()[static_cast<size_t>(Row())], "七人の侍");
    EXPECT_EQ(GetFocus(), List());
}

TEST_F(MemoEditTest, AMemoTooLongForItsRecordKeepsTheEditGoing) {
    Command(IDM_EDIT_MEMO);
    std::string huge;
    while (huge.size() < 30000) huge += "長いメモの行。\r\n";
    TypeMemo(huge);
    {
        ModalScript script;
        script.PressEnter();
        Command(IDM_EDIT_MEMO);
        ASSERT_EQ(script.seen().size(), 1u);
        EXPECT_NE(script.seen()[0].text.find("映画データが長すぎます"), std::string::npos);
    }
    EXPECT_TRUE(Editing());
    EXPECT_FALSE(ReadOnly(IDC_MEMO_PANE));
    EXPECT_TRUE(PaneText(IDC_MEMO_PANE) == huge);  // (not printed: 30,000 bytes)
    // abandoned, nothing was written
    {
        ModalScript script;
        script.Click(IDYES);
        Escape();
    }
    EXPECT_FALSE(Editing());
    EXPECT_EQ(FileBytes(path), before);
}

TEST_F(MemoEditTest, AFailedWriteIsReportedAndTheFileKeepsTheOldMemo) {
    Command(IDM_EDIT_MEMO);
    TypeMemo("書けないメモ");
    {
        FailingDisk disk;
        disk.failWrites = true;
        ModalScript script;
        script.PressEnter();
        Command(IDM_EDIT_MEMO);
        ASSERT_GE(script.seen().size(), 1u);
        EXPECT_NE(script.seen()[0].text.find("WRITE"), std::string::npos);
        EXPECT_EQ(disk.exitStatus, 1);  // the program ends after the command
    }
    EXPECT_FALSE(Editing());
    EXPECT_EQ(FileBytes(path), before);
    kv::StatusWord &= ~kv::kStatusFatalIo;
    SendMessageA(main, WM_COMMAND, IDM_OPEN_PATH, reinterpret_cast<LPARAM>(path.c_str()));
    DrainMessages();
    ShowTitle("し", "七人の侍");
    EXPECT_EQ(PaneText(IDC_MEMO_PANE), kStoredMemo);
}

}  // namespace
}  // namespace kvtest
