// Real message boxes through ShowMessage and ShowPlainMessage on the Win32 platform: caption,
// text, buttons, default button, owner, the result of each button, and the focus afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/harness.h"
#include "gui/main_window_fixture.h"
#include "platform/platform.h"

namespace kvtest {
namespace {

struct Press {
    int button;  // 0: Enter
    int result;
};

struct BoxCase {
    int code;
    const char* text;
    std::vector<int> buttons;
    int defaultButton;
    std::vector<Press> presses;
};

using MessageBoxTest = MainWindowTest;

TEST_F(MessageBoxTest, EveryKindShowsItsButtonsAndMapsEachToItsResult) {
    const BoxCase cases[] = {
        {34, "034 メモの編集中です", {IDOK}, IDOK, {{IDOK, 0}, {0, 0}}},
        {50, "050 ファイルの最適化を開始します", {IDOK, IDCANCEL}, IDOK,
         {{IDOK, 0}, {IDCANCEL, 3}, {0, 0}}},
        {25, "025 同名のタイトルがあります。登録しますか?", {IDYES, IDNO}, IDYES,
         {{IDYES, 0}, {IDNO, 3}, {0, 0}}},
        {14, "014 同一スタッフが登録済みです", {IDCANCEL, IDRETRY}, IDRETRY,
         {{IDRETRY, 2}, {IDCANCEL, 3}, {0, 2}}},
        // No is the default: Enter at once declines
        {26, "026 入力データを取り消してよいですか", {IDYES, IDNO}, IDNO,
         {{IDYES, 0}, {IDNO, 3}, {0, 3}}},
    };
    for (const BoxCase& c : cases) {
        for (const Press& p : c.presses) {
            SCOPED_TRACE(testing::Message() << "message " << c.code << " button " << p.button);
            int result;
            {
                ModalScript script;
                if (p.button) {
                    script.Click(p.button);
                } else {
                    script.PressEnter();
                }
                result = kv::ShowMessage(c.code);
                ASSERT_TRUE(script.finished());
                ASSERT_EQ(script.unexpected(), 0);
                ASSERT_EQ(script.seen().size(), 1u);
                const SeenBox& box = script.seen()[0];
                EXPECT_EQ(box.caption, "Kinovar");
                EXPECT_EQ(box.text, c.text);
                EXPECT_EQ(box.buttons, c.buttons);
                EXPECT_EQ(box.defaultButton, c.defaultButton);
                EXPECT_EQ(box.owner, main);
            }
            EXPECT_EQ(result, p.result);
            EXPECT_EQ(kv::ModalDepth, 0);
        }
    }
}

TEST_F(MessageBoxTest, TextArgumentKeepsItsDoubleByteCharactersIntact) {
    // the second byte of ソ is 0x5C, the code of a backslash
    ModalScript script;
    script.Click(IDRETRY);
    EXPECT_EQ(kv::ShowMessage(61, "C:\\映画\\ソフト.dat"), 2);
    ASSERT_EQ(script.seen().size(), 1u);
    EXPECT_EQ(script.seen()[0].text, "061 ファイルがオープンできません (C:\\映画\\ソフト.dat)");
}

TEST_F(MessageBoxTest, FocusGoesBackToTheMainWindowWhenTheBoxCloses) {
    HWND edit = MakeChildEdit();
    SetFocus(edit);
    ASSERT_EQ(GetFocus(), edit);
    ModalScript script;
    script.Click(IDOK);
    kv::ShowMessage(34);
    EXPECT_EQ(GetFocus(), main);
}

TEST_F(MessageBoxTest, PlainMessageIsCaptionedWithTheProgramNameAndOwnedByTheFocus) {
    // no message row has the abort/retry/ignore buttons: the plain box shows them
    const Press presses[] = {{IDABORT, 3}, {IDRETRY, 2}, {IDIGNORE, 3}};
    HWND edit = MakeChildEdit();
    for (const Press& p : presses) {
        SetFocus(edit);
        ModalScript script;
        script.Click(p.button);
        EXPECT_EQ(kv::ShowPlainMessage("空きメモリがありません", kv::kMbAbortRetryIgnore), p.result);
        ASSERT_EQ(script.seen().size(), 1u);
        const SeenBox& box = script.seen()[0];
        EXPECT_EQ(box.caption, "gui_tests");
        EXPECT_EQ(box.text, "空きメモリがありません");
        EXPECT_EQ(box.buttons, (std::vector<int>{IDABORT, IDRETRY, IDIGNORE}));
        EXPECT_EQ(box.owner, main);  // the top-level window of the focus
        EXPECT_EQ(GetFocus(), edit);
    }
}

}  // namespace
}  // namespace kvtest
