// The load's windows in the real program: the question $ERR_FILE as the load asks it through
// User().AskLoadError, the progress window ERR_RECOV through User().Progress*, and both on the
// way of a real open of a damaged catalogue in the main window.
#include "store/win/load_dialogs.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>

#include "gui/harness.h"
#include "gui/main_window_fixture.h"
#include "platform/platform.h"
#include "shell/win/catalogue_window.h"
#include "store/commands.h"
#include "index/reading.h"
#include "store/resource_ids.h"

namespace kvtest {
namespace {

// What a test saw of the question while it was open.
struct SeenQuestion {
    HWND owner = nullptr;
    std::string caption, text, force, abandon;
    int defaultButton = 0;
    // Starts at a depth the test never expects, so a question that was never looked at cannot pass
    // for one seen at depth 1.
    int depth = -1;
};

// Must run from a script step while the dialog is still open: its texts and the raised ModalDepth
// can no longer be read once the question is answered.
SeenQuestion Look(HWND dialog) {
    SeenQuestion q;
    q.owner = GetWindow(dialog, GW_OWNER);
    q.caption = WindowText(dialog);
    q.text = ControlText(dialog, IDC_ERRFILE_TEXT);
    q.force = ControlText(dialog, IDC_ERRFILE_FORCE);
    q.abandon = ControlText(dialog, IDC_ERRFILE_ABANDON);
    // DM_GETDEFID returns the button's id in the low word and the flag DC_HASDEFID in the high
    // word, so the id has to be cut out before it is compared.
    q.defaultButton = LOWORD(SendMessageA(dialog, DM_GETDEFID, 0, 0));
    q.depth = kv::ModalDepth;
    return q;
}

// Posts the key instead of sending it, so that it passes through a message loop, where dialog
// handling turns Escape into cancel and Return into the default button. It goes to the focused
// control if that lies inside the dialog, otherwise to the dialog itself.
void PressKey(HWND dialog, WPARAM key) {
    HWND focus = GetFocus();
    HWND target = focus && IsChild(dialog, focus) ? focus : dialog;
    PostMessageA(target, WM_KEYDOWN, key, 1);
    // The lParam of a key release: repeat count 1, with bit 30 (key was down) and bit 31 (key
    // going up) set.
    PostMessageA(target, WM_KEYUP, key, 0xC0000001);
}

using LoadErrorDialogTest = MainWindowTest;

TEST_F(LoadErrorDialogTest, AsksWithTheErrorAndAnswersByTheButton) {
    struct Case {
        const char* how;
        int answer;
    };
    const Case cases[] = {
        {"force", kv::kLoadForce},
        {"abandon", kv::kLoadAbandon},
        {"escape", kv::kLoadAbandon},
        {"enter", kv::kLoadForce},  // the default button
    };
    HWND edit = MakeChildEdit();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Puts the focus on a known child of the main window in each round, so the last check can
        // tell that the question gave it back.
        SetFocus(edit);
        SeenQuestion seen;
        ModalScript script;
        // The step has to be in place before AskLoadError, which does not return until the
        // question is answered.
        script.Then([&](HWND dialog) {
            seen = Look(dialog);
            std::string how = c.how;
            if (how == "force") PressButton(dialog, IDC_ERRFILE_FORCE);
            if (how == "abandon") PressButton(dialog, IDC_ERRFILE_ABANDON);
            if (how == "escape") PressKey(dialog, VK_ESCAPE);
            if (how == "enter") PressKey(dialog, VK_RETURN);
        });
        EXPECT_EQ(kv::User().AskLoadError("041 データ・エラー[重傷] (0x1F40)", "Kinovar - 映画.dat"), c.answer);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(seen.caption, "Kinovar - 映画.dat");
        EXPECT_EQ(seen.text, "041 データ・エラー[重傷] (0x1F40)");
        EXPECT_EQ(seen.force, "強制的に読み込む");
        EXPECT_EQ(seen.abandon, "中止");
        EXPECT_EQ(seen.defaultButton, IDC_ERRFILE_FORCE);
        EXPECT_EQ(seen.owner, main);
        EXPECT_EQ(seen.depth, 1);
        // The depth seen inside was 1; back at 0 shows that each question undoes its own count,
        // whichever way it was answered.
        EXPECT_EQ(kv::ModalDepth, 0);
        EXPECT_TRUE(IsWindowEnabled(main));
        EXPECT_EQ(GetFocus(), edit);
    }
}

class LoadProgressTest : public MainWindowTest {
protected:
    // Read afresh from the shell state at each call, so it turns null as soon as the program drops
    // the window.
    HWND Window() const { return kv::Shell.loadProgress; }
    int Position() const {
        return static_cast<int>(SendDlgItemMessageA(Window(), IDC_ERRRECOV_BAR, PBM_GETPOS, 0, 0));
    }
};

TEST_F(LoadProgressTest, ShowsCaptionTextAndAFillingBar) {
    kv::User().ProgressOpen("Kinovar - 映画.dat", "ファイルを読み込んでいます");
    HWND window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(GetWindow(window, GW_OWNER), main);
    EXPECT_EQ(WindowText(window), "Kinovar - 映画.dat");
    EXPECT_EQ(ControlText(window, IDC_ERRRECOV_TEXT), "ファイルを読み込んでいます");
    PBRANGE range{};
    SendDlgItemMessageA(window, IDC_ERRRECOV_BAR, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    EXPECT_EQ(range.iLow, 0);
    EXPECT_EQ(range.iHigh, 100);
    EXPECT_EQ(Position(), 0);
    // steps in quick succession move the bar once per interval; the last one is shown when
    // the interval has passed, by the window's timer
    for (int i = 0; i < 3; ++i) kv::User().ProgressStep();
    EXPECT_LE(Position(), 3);
    DWORD start = GetTickCount();
    while (Position() != 3 && GetTickCount() - start < 2000) {
        Sleep(10);
        DrainMessages();
    }
    EXPECT_EQ(Position(), 3);
    // more steps than the bar has room for leave it full
    for (int i = 0; i < 250; ++i) kv::User().ProgressStep();
    EXPECT_EQ(Position(), 100);
    kv::User().ProgressClose();
    EXPECT_EQ(Window(), nullptr);
    EXPECT_FALSE(IsWindow(window));
    kv::User().ProgressClose();  // nothing left to close
}

TEST_F(LoadProgressTest, EscapeOnlyClosesTheWindowAndTheLoadGoesOn) {
    kv::User().ProgressOpen("Kinovar - 映画.dat", "有効なレコードを検索しています");
    HWND window = Window();
    ASSERT_NE(window, nullptr);
    kv::User().ProgressStep();
    // the key waits in the queue until the load's next step lets the window answer
    PressKey(window, VK_ESCAPE);
    EXPECT_TRUE(IsWindow(window));
    kv::User().ProgressStep();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(Window(), nullptr);
    // The load does not know that its window has gone, so further steps and the final close must
    // do nothing and must not bring it back.
    for (int i = 0; i < 5; ++i) kv::User().ProgressStep();
    kv::User().ProgressClose();
    EXPECT_EQ(Window(), nullptr);
}

TEST_F(LoadProgressTest, OpeningAgainReplacesTheOldWindow) {
    kv::User().ProgressOpen("Kinovar - a.dat", "ファイルを読み込んでいます");
    HWND first = Window();
    kv::User().ProgressOpen("Kinovar - b.dat", "ファイルを読み込んでいます");
    // The first window has to be destroyed, not just forgotten: the shell state holds a single
    // handle, and ProgressClose could no longer reach the old one.
    EXPECT_FALSE(IsWindow(first));
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(WindowText(Window()), "Kinovar - b.dat");
    kv::User().ProgressClose();
}

// A real open of a damaged copy of the sample through command 40002.
class DamagedCatalogueTest : public CatalogueWindowTest {
protected:
    // The order matters. The healthy copy is opened first because the offset comes from the loaded
    // model, and the catalogue is closed before the write because CreateFileA with share mode 0
    // fails while another handle to the file is open.
    void SetUp() override {
        CatalogueWindowTest::SetUp();
        // a record word in the middle of the file that no record can have (kind 7)
        damagedAt = FirstMovieOffset();
        kv::CloseCatalogue(1);
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        SetFilePointer(file, static_cast<LONG>(damagedAt), nullptr, FILE_BEGIN);
        const unsigned char word[2] = {0xFF, 0xFF};
        DWORD written = 0;
        WriteFile(file, word, 2, &written, nullptr);
        CloseHandle(file);
        ASSERT_EQ(written, 2u);
        char expected[64];
        // The offset is printed in upper-case hex without padding: 8000 gives "(0x1F40)".
        std::snprintf(expected, sizeof expected, "041 データ・エラー[重傷] (0x%X)", damagedAt);
        severeText = expected;
    }
    // Takes the head of the first list that is not empty. The result is 0 when there is no movie,
    // which the forced-reading test rejects by requiring more than 64.
    static uint32_t FirstMovieOffset() {
        for (int slot = 0; slot < kv::kSlotCount; ++slot) {
            if (kv::Model.movieLists[slot] != kv::kNull) return kv::At<kv::MovieNode>(kv::Model.movieLists[slot])->fileOffset;
        }
        return 0;
    }
    // Keeps what follows the last backslash: "C:\t\a.dat" gives "Kinovar - a.dat".
    std::string Caption() const { return "Kinovar - " + path.substr(path.find_last_of('\\') + 1); }

    uint32_t damagedAt = 0;
    std::string severeText;
};

TEST_F(DamagedCatalogueTest, ReadingByForceShowsTheProgressAndOpensReadOnly) {
    ASSERT_GT(damagedAt, 64u);
    SeenQuestion question;
    DialogRecorder recorder;
    ModalScript script;
    // The steps answer the dialogs in the order they appear: first the question, then the message
    // box that follows the forced reading.
    script
        .Then([&](HWND dialog) {
            question = Look(dialog);
            PressButton(dialog, IDC_ERRFILE_FORCE);
        })
        .Click(IDOK);  // message 45: optimise to make a healthy file
    // Open sends the command, so it returns after both dialogs have been answered and the load has
    // ended; the script and the recorder must therefore exist before it.
    Open(path);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(question.caption, Caption());
    EXPECT_EQ(question.text, severeText);
    // Two steps ran, but one entry is expected here, the message box; what the question showed was
    // kept by Look.
    ASSERT_EQ(script.seen().size(), 1u);
    EXPECT_EQ(script.seen()[0].text.substr(0, 4), "045 ");

    // the forced reading showed its progress window over the main window
    const SeenDialog* progress = nullptr;
    for (const SeenDialog& d : recorder.seen()) {
        if (d.controls.count(IDC_ERRRECOV_BAR)) progress = &d;
    }
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->caption, Caption());
    EXPECT_EQ(progress->owner, main);
    EXPECT_EQ(progress->controls.at(IDC_ERRRECOV_TEXT), "有効なレコードを検索しています");
    // The recorder holds the bar's position as text. Above 90 means that the search moved the bar
    // nearly to its end.
    EXPECT_GT(std::stoi(progress->controls.at(IDC_ERRRECOV_BAR)), 90);
    EXPECT_EQ(kv::Shell.loadProgress, nullptr);

    // open read-only, the Edit menu greyed, the path in the title
    EXPECT_TRUE(kv::StatusWord & kv::kStatusRecovery);
    EXPECT_GT(kv::Model.movieCount, 0u);
    // The sample has 62 movies, and the one whose record word was overwritten cannot come back, so
    // the count must be lower but not zero.
    EXPECT_LT(kv::Model.movieCount, 62u);
    // Position 1 is the second menu of the bar. For a submenu the result also carries the item
    // count in its high byte, hence the mask instead of a comparison.
    EXPECT_TRUE(GetMenuState(GetMenu(main), 1, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_EQ(WindowText(main), "Kinovar : " + path);
}

// A single step suffices: after abandoning, no message box may follow, and the title falls back to
// the bare program name.
TEST_F(DamagedCatalogueTest, AbandoningLeavesNoCatalogueOpen) {
    ModalScript script;
    script.Then([](HWND dialog) { PressButton(dialog, IDC_ERRFILE_ABANDON); });
    Open(path);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(kv::Catalogue.handle, kv::kNoFile);
    EXPECT_FALSE(kv::StatusWord & kv::kStatusRecovery);
    EXPECT_EQ(WindowText(main), "Kinovar");
}

}  // namespace
}  // namespace kvtest
