// ShowCheckResult inside a real modal dialog: a refused check shows its message (with its
// number) and puts the focus on its control with the text selected; an accepted one shows
// nothing; a result without a control leaves the focus where it was.
#include "base/win/dialogs.h"

#include <gtest/gtest.h>

#include <string>

#include "base/win/modal_dialog.h"
#include "gui/harness.h"
#include "gui/main_window_fixture.h"
#include "gui/test_resources.h"

namespace kvtest {
namespace {

// What the dialog saw once ShowCheckResult had returned.
struct AfterCheck {
    bool accepted = false;
    int focused = -1;
    DWORD selection = 0;  // EM_GETSEL of the edit control
};
AfterCheck g_after;

// The focus starts on OK. IDC_TEST_CHECK (lParam: the CheckResult) shows the result, records
// what followed and ends the dialog.
INT_PTR CALLBACK CheckDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        SetDlgItemTextA(dialog, IDC_TEST_EDIT, "123456");
        SetFocus(GetDlgItem(dialog, IDOK));
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_TEST_CHECK) {
            const auto* result = reinterpret_cast<const kv::CheckResult*>(lParam);
            g_after.accepted = kv::ShowCheckResult(dialog, *result);
            g_after.focused = FocusedControl(dialog);
            g_after.selection = static_cast<DWORD>(SendDlgItemMessageA(dialog, IDC_TEST_EDIT, EM_GETSEL, 0, 0));
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

using ShowCheckResultTest = MainWindowTest;

TEST_F(ShowCheckResultTest, ShowsTheMessageAndFocusesTheControl) {
    struct Case {
        kv::CheckResult result;
        const char* text;  // of the box, or null: no box
        bool accepted;
        int focused;
    };
    const Case cases[] = {
        {kv::Refuse(9, IDC_TEST_EDIT, 3), "009 詳細項目名が長すぎるか、区切り記号が指定されていません (3行目)",
         false, IDC_TEST_EDIT},
        {kv::Refuse(3, 0), "003 題名が指定されていないか、長すぎます", false, IDOK},
        {kv::Accept(), nullptr, true, IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result.message);
        g_after = AfterCheck();
        HWND dialog = nullptr, boxOwner = nullptr;
        int depthInBox = -1;
        std::string boxText;
        ModalScript script;
        script.Then([&](HWND d) {
            dialog = d;
            PostMessageA(d, WM_COMMAND, IDC_TEST_CHECK, reinterpret_cast<LPARAM>(&c.result));
        });
        if (c.text) {
            script.Then([&](HWND box) {
                depthInBox = kv::ModalDepth;
                boxOwner = GetWindow(box, GW_OWNER);
                boxText = Inspect(box).text;
                ClickButton(box, IDOK);
            });
        }
        EXPECT_EQ(kv::RunModalDialog("TESTDIALOG", CheckDialogProc, 0), IDOK);
        EXPECT_EQ(g_after.accepted, c.accepted);
        EXPECT_EQ(g_after.focused, c.focused);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(script.unexpected(), 0);
        if (c.text) {
            EXPECT_EQ(boxText, c.text);
            EXPECT_EQ(boxOwner, dialog);  // the dialog is disabled while its message is open
            EXPECT_EQ(depthInBox, 2);
        }
        if (c.focused == IDC_TEST_EDIT) {
            EXPECT_EQ(g_after.selection, static_cast<DWORD>(MAKELONG(0, 6)));  // all of its text
        }
    }
}

}  // namespace
}  // namespace kvtest
