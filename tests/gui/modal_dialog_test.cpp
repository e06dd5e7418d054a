// RunModalDialog on a small test dialog: its end code, its owner, ModalDepth around it and
// around a message shown from inside it, the focus afterwards, the beep of "$" templates.
#include "shell/win/modal_dialog.h"

#include <gtest/gtest.h>

#include "gui/harness.h"
#include "gui/main_window_fixture.h"
#include "gui/test_resources.h"
#include "platform/test/test_platform.h"

namespace kvtest {
namespace {

// What the test dialog saw while it was open.
struct DialogRecord {
    int depthAtStart = -1;
    HWND owner = nullptr;
    int depthInMessage = -1;        // ModalDepth while its message box was open
    bool focusStayedInside = false; // after that box had closed
    bool ownerStayedDisabled = false;
    int messageResult = -1;
};
DialogRecord g_record;

// Ends with 1000 + its parameter on OK. IDC_TEST_SHOW_MESSAGE shows message 34 first and then
// ends with 7.
INT_PTR CALLBACK TestDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        g_record.depthAtStart = kv::ModalDepth;
        g_record.owner = GetWindow(dialog, GW_OWNER);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            EndDialog(dialog, 1000 + GetWindowLongPtrA(dialog, DWLP_USER));
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        case IDC_TEST_SHOW_MESSAGE: {
            SetFocus(GetDlgItem(dialog, IDC_TEST_EDIT));
            g_record.messageResult = kv::ShowMessage(34);
            HWND focus = GetFocus();
            g_record.focusStayedInside = focus == dialog || IsChild(dialog, focus);
            g_record.ownerStayedDisabled = !IsWindowEnabled(GetWindow(dialog, GW_OWNER));
            EndDialog(dialog, 7);
            return TRUE;
        }
        }
        break;
    }
    return FALSE;
}

class RunModalDialogTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        g_record = DialogRecord();
    }
};

TEST_F(RunModalDialogTest, ReturnsTheEndCodeAndGivesTheFocusBack) {
    HWND edit = MakeChildEdit();
    SetFocus(edit);
    ModalScript script;
    script.Click(IDOK);
    EXPECT_EQ(kv::RunModalDialog("TESTDIALOG", TestDialogProc, 42), 1042);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(g_record.depthAtStart, 1);
    EXPECT_EQ(g_record.owner, main);
    EXPECT_EQ(kv::ModalDepth, 0);
    EXPECT_EQ(GetFocus(), edit);
}

TEST_F(RunModalDialogTest, MessageInsideTheDialogNestsAndLeavesTheFocusInTheDialog) {
    int depthSeenByBox = -1;
    ModalScript script;
    script.Then([](HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDC_TEST_SHOW_MESSAGE, 0); })
        .Then([&depthSeenByBox](HWND box) {
            depthSeenByBox = kv::ModalDepth;
            ClickButton(box, IDOK);
        });
    EXPECT_EQ(kv::RunModalDialog("TESTDIALOG", TestDialogProc, 0), 7);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(depthSeenByBox, 2);
    EXPECT_EQ(g_record.messageResult, 0);
    EXPECT_TRUE(g_record.focusStayedInside);
    EXPECT_TRUE(g_record.ownerStayedDisabled);
    EXPECT_EQ(kv::ModalDepth, 0);
}

TEST_F(RunModalDialogTest, OnlyMessageLikeTemplatesBeep) {
    struct Case {
        const char* name;
        int beeps;
    };
    const Case cases[] = {{"$TESTMESSAGE", 1}, {"TESTDIALOG", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kv::TestPlatform sys(kv::NativePlatform());
        sys.Install();
        ModalScript script;
        script.Click(IDOK);
        EXPECT_EQ(kv::RunModalDialog(c.name, TestDialogProc, 5), 1005);
        EXPECT_EQ(sys.beeps, c.beeps);
    }
}

}  // namespace
}  // namespace kvtest
