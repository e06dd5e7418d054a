// RunModalDialog on a small test dialog: its end code, its owner, ModalDepth around it, around
// a message shown from inside it and around a dialog opened from it, the enabled state of the
// windows beneath each level and the focus after each closes, the beep of "$" templates.
#include "base/win/modal_dialog.h"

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

// What the outer dialog saw once the dialog it opened had closed.
struct AfterInner {
    INT_PTR innerResult = -1;
    int depth = -1;
    bool mainEnabled = true;
    bool outerEnabled = false;
    int focus = 0;  // the control of the outer dialog that has the focus
    HWND active = nullptr;
};
AfterInner g_afterInner;

// Ends with 1000 + its parameter on OK. IDC_TEST_SHOW_MESSAGE shows message 34 first and then
// ends with 7. IDC_TEST_OPEN_NESTED opens a second test dialog (parameter 7) from this one, and
// ends when that one has closed.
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
        case IDC_TEST_OPEN_NESTED: {
            HWND edit = GetDlgItem(dialog, IDC_TEST_EDIT);
            SetFocus(edit);
            g_afterInner.innerResult = kv::RunModalDialog("TESTDIALOG", TestDialogProc, 7);
            g_afterInner.depth = kv::ModalDepth;
            g_afterInner.mainEnabled = IsWindowEnabled(kv::Shell.main) != FALSE;
            g_afterInner.outerEnabled = IsWindowEnabled(dialog) != FALSE;
            g_afterInner.focus = IsChild(dialog, GetFocus()) ? GetDlgCtrlID(GetFocus()) : 0;
            g_afterInner.active = GetActiveWindow();
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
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
        g_afterInner = AfterInner();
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

TEST_F(RunModalDialogTest, DialogInsideADialogKeepsEveryWindowBeneathItDisabled) {
    HWND edit = MakeChildEdit();
    SetFocus(edit);
    HWND outer = nullptr, innerOwner = nullptr;
    int depthInside = -1;
    bool mainEnabledInside = true, outerEnabledInside = true;
    ModalScript script;
    script
        .Then([&](HWND dialog) {
            outer = dialog;
            PostMessageA(dialog, WM_COMMAND, IDC_TEST_OPEN_NESTED, 0);
        })
        .Then([&](HWND dialog) {
            innerOwner = GetWindow(dialog, GW_OWNER);
            depthInside = kv::ModalDepth;
            mainEnabledInside = IsWindowEnabled(main) != FALSE;
            outerEnabledInside = IsWindowEnabled(outer) != FALSE;
            ClickButton(dialog, IDOK);
        });
    EXPECT_EQ(kv::RunModalDialog("TESTDIALOG", TestDialogProc, 3), 1003);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);

    // while the inner dialog is open, both windows beneath it are disabled
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(innerOwner, outer);
    EXPECT_EQ(depthInside, 2);
    EXPECT_FALSE(mainEnabledInside);
    EXPECT_FALSE(outerEnabledInside);
    // the inner one closed: the outer one works again, the main window stays disabled
    EXPECT_EQ(g_afterInner.innerResult, 1007);
    EXPECT_EQ(g_afterInner.depth, 1);
    EXPECT_FALSE(g_afterInner.mainEnabled);
    EXPECT_TRUE(g_afterInner.outerEnabled);
    EXPECT_EQ(g_afterInner.active, outer);
    EXPECT_EQ(g_afterInner.focus, IDC_TEST_EDIT);
    // the outer one closed: the main window works again with the focus where it was
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(kv::ModalDepth, 0);
}

TEST_F(RunModalDialogTest, DialogOverADisabledMainWindowLeavesItDisabled) {
    // as while a modeless window (the print's abort dialog) keeps the main window disabled
    EnableWindow(main, FALSE);
    ModalScript script;
    script.Click(IDOK);
    EXPECT_EQ(kv::RunModalDialog("TESTDIALOG", TestDialogProc, 1), 1001);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(g_record.owner, main);
    EXPECT_FALSE(IsWindowEnabled(main));
    EnableWindow(main, TRUE);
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
