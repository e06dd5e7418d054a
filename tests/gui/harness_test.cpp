// The harness itself: a box that no step answers must not hang the run, and its calls on
// controls act as a user does, with the notifications the real controls send.
#include "gui/harness.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gui/main_window_fixture.h"
#include "gui/test_resources.h"

namespace kvtest {
namespace {

using HarnessTest = MainWindowTest;

// ShowMessage does not return until its box is gone, so a box left open would block the test here.
// Both halves expect the declining reply, and each script lives in its own block so that the first
// is gone before the second starts.
TEST_F(HarnessTest, BoxesThatNoStepClosesAreClosedAnyway) {
    {
        ModalScript script;  // no step at all
        EXPECT_EQ(kv::ShowMessage(50), kv::ReplyDecline);
        // A box without a step counts as unexpected and is still recorded in seen().
        EXPECT_EQ(script.unexpected(), 1);
        EXPECT_EQ(script.seen().size(), 1u);
    }
    {
        ModalScript script(1);
        script.Then([](HWND) {});  // a step that leaves the box open: the watchdog closes it
        EXPECT_EQ(kv::ShowMessage(50), kv::ReplyDecline);
        EXPECT_TRUE(script.watchdogFired());
    }
}

TEST_F(HarnessTest, ServedActionsRunWhenTheThreadsMessagesAreServed) {
    ServedAction action;
    int runs = 0;
    action.Arm([&] { ++runs; });
    EXPECT_EQ(runs, 0);  // not before the messages are served
    DrainMessages();
    EXPECT_EQ(runs, 1);
    DrainMessages();
    EXPECT_EQ(runs, 1);  // once
    action.ArmLater([&] { ++runs; });
    DrainMessages();  // its message sets the timer
    // At most 100 rounds of 10 ms, left as soon as the second run is counted. Sleeping alone would
    // not do, since a timer's message arrives only when messages are fetched.
    for (int i = 0; i < 100 && runs < 2; ++i) {  // then the timer's message, a few ms later
        Sleep(10);
        DrainMessages();
    }
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(action.ran());
}

// The notifications CONTROLSDIALOG received, as "id:code" (WM_COMMAND) or "id:selected i" and
// "id:double i" (the list view's), in order; the focus changes that go with clicks are left out.
std::vector<std::string> g_notes;

// Notification codes mean something only together with the kind of control: 5 is LBN_KILLFOCUS
// from a list box but CBN_EDITCHANGE from a combo box. The id therefore picks the pair to compare,
// and ids not named here are taken as buttons.
bool IsFocusNote(int id, int code) {
    switch (id) {
    case IDC_CONTROLS_EDIT: return code == EN_SETFOCUS || code == EN_KILLFOCUS;
    case IDC_CONTROLS_LIST:
    case IDC_CONTROLS_QUIET_LIST: return code == LBN_SETFOCUS || code == LBN_KILLFOCUS;
    case IDC_CONTROLS_COMBO: return code == CBN_SETFOCUS || code == CBN_KILLFOCUS;
    default: return code == BN_SETFOCUS || code == BN_KILLFOCUS;
    }
}

INT_PTR CALLBACK ControlsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        for (const char* item : {"ア", "イ", "ウ"}) {
            SendDlgItemMessageA(dialog, IDC_CONTROLS_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
            SendDlgItemMessageA(dialog, IDC_CONTROLS_QUIET_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
            SendDlgItemMessageA(dialog, IDC_CONTROLS_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        }
        HWND view = GetDlgItem(dialog, IDC_CONTROLS_VIEW);
        // Both columns must exist before the rows are filled, because the second text of each row
        // goes into column 1.
        LVCOLUMNA column{};
        column.mask = LVCF_WIDTH;
        column.cx = 50;
        SendMessageA(view, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
        SendMessageA(view, LVM_INSERTCOLUMNA, 1, reinterpret_cast<LPARAM>(&column));
        const char* rows[][2] = {{"監督", "黒澤明"}, {"出演", "三船敏郎"}};
        for (int r = 0; r < 2; ++r) {
            LVITEMA item{};
            item.mask = LVIF_TEXT;
            item.iItem = r;
            item.pszText = const_cast<char*>(rows[r][0]);
            SendMessageA(view, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
            // LVM_INSERTITEMA makes only the row with its column 0 text. The same structure is
            // then reused for column 1, with the row passed in wParam.
            item.iSubItem = 1;
            item.pszText = const_cast<char*>(rows[r][1]);
            SendMessageA(view, LVM_SETITEMTEXTA, r, reinterpret_cast<LPARAM>(&item));
        }
        // The list is global and outlives each dialog, so it is emptied of whatever came before or
        // during the filling.
        g_notes.clear();
        return TRUE;
    }
    case WM_COMMAND:
        // The low word is the control's id and the high word its code. A button click has code 0
        // (BN_CLICKED), so it is noted as "id:0".
        if (LOWORD(wParam) != IDOK && !IsFocusNote(LOWORD(wParam), HIWORD(wParam)))
            g_notes.push_back(std::to_string(LOWORD(wParam)) + ":" + std::to_string(HIWORD(wParam)));
        break;
    case WM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code == LVN_ITEMCHANGED) {
            const NMLISTVIEW* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
            // Moving the selection reports both the row that loses it and the row that gains it.
            // Only the gain is noted, so going from row 1 to row 0 gives just "selected 0".
            if (change->uNewState & LVIS_SELECTED)
                g_notes.push_back(std::to_string(header->idFrom) + ":selected " + std::to_string(change->iItem));
        } else if (header->code == NM_DBLCLK) {
            const NMITEMACTIVATE* activate = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
            g_notes.push_back(std::to_string(header->idFrom) + ":double " + std::to_string(activate->iItem));
        }
        break;
    }
    }
    return FALSE;
}

class HarnessControlsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The dialog is modeless and owned by the main window, so the base SetUp has to come first
        // and TearDown destroys the dialog before the base cleans up.
        dialog = CreateDialogParamA(GetModuleHandleA(nullptr), "CONTROLSDIALOG", main, ControlsProc, 0);
        ASSERT_NE(dialog, nullptr);
        ShowWindow(dialog, SW_SHOW);
        // Messages caused by showing the dialog are served before the list is cleared, so they do
        // not turn up in a test's notes.
        DrainMessages();
        g_notes.clear();
    }
    void TearDown() override {
        // A test may have destroyed the dialog itself, and the handle is still null when creation
        // failed.
        if (IsWindow(dialog)) DestroyWindow(dialog);
        MainWindowTest::TearDown();
    }
    // The notifications since the last call.
    std::vector<std::string> Notes() {
        std::vector<std::string> notes;
        notes.swap(g_notes);
        return notes;
    }
    static std::string Id(int id) { return std::to_string(id); }

    HWND dialog = nullptr;
};

TEST_F(HarnessControlsTest, TextsGoInAndComeBackWithTheirNotification) {
    SetControlText(dialog, IDC_CONTROLS_EDIT, "七人の侍");
    EXPECT_EQ(ControlText(dialog, IDC_CONTROLS_EDIT), "七人の侍");
    std::vector<std::string> notes = Notes();
    // Searched for rather than compared with the whole list, since an edit control also sends
    // others, such as EN_UPDATE.
    EXPECT_NE(std::find(notes.begin(), notes.end(), Id(IDC_CONTROLS_EDIT) + ":" + std::to_string(EN_CHANGE)),
              notes.end());
    EXPECT_EQ(ControlText(dialog, IDC_CONTROLS_BUTTON), "Button");
    EXPECT_EQ(ControlText(dialog, 4242), "");  // no such control
}

TEST_F(HarnessControlsTest, ButtonsArePressedOnlyWhenAUserCouldPressThem) {
    EXPECT_TRUE(PressButton(dialog, IDC_CONTROLS_BUTTON));
    EXPECT_EQ(Notes(), std::vector<std::string>{Id(IDC_CONTROLS_BUTTON) + ":" + std::to_string(BN_CLICKED)});
    EXPECT_EQ(FocusedControl(dialog), IDC_CONTROLS_BUTTON);
    EXPECT_FALSE(PressButton(dialog, IDC_CONTROLS_DISABLED));
    EXPECT_FALSE(PressButton(dialog, 4242));
    EXPECT_TRUE(Notes().empty());
    EXPECT_TRUE(PressButton(dialog, IDC_CONTROLS_CHECK));
    // ControlsProc never sets the check mark, so it can only come from the press.
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_CONTROLS_CHECK), BST_CHECKED);
}

TEST_F(HarnessControlsTest, ListsArePickedWithTheNotificationsOfTheirKind) {
    EXPECT_EQ(ItemTexts(dialog, IDC_CONTROLS_LIST), (std::vector<std::string>{"ア", "イ", "ウ"}));
    EXPECT_EQ(ItemTexts(dialog, IDC_CONTROLS_COMBO), (std::vector<std::string>{"ア", "イ", "ウ"}));
    EXPECT_EQ(ListViewRows(dialog, IDC_CONTROLS_VIEW),
              (std::vector<std::vector<std::string>>{{"監督", "黒澤明"}, {"出演", "三船敏郎"}}));

    EXPECT_TRUE(PickItem(dialog, IDC_CONTROLS_LIST, 2));
    EXPECT_EQ(SelectedItem(dialog, IDC_CONTROLS_LIST), 2);
    // LB_SETCURSEL by itself sends no LBN_SELCHANGE, so this note shows that PickItem does more
    // than set the selection.
    EXPECT_EQ(Notes(), std::vector<std::string>{Id(IDC_CONTROLS_LIST) + ":" + std::to_string(LBN_SELCHANGE)});
    // a list box without LBS_NOTIFY tells its parent nothing
    EXPECT_TRUE(PickItem(dialog, IDC_CONTROLS_QUIET_LIST, 1));
    EXPECT_EQ(SelectedItem(dialog, IDC_CONTROLS_QUIET_LIST), 1);
    EXPECT_EQ(Notes(), std::vector<std::string>());
    EXPECT_TRUE(PickItem(dialog, IDC_CONTROLS_COMBO, 1));
    EXPECT_EQ(SelectedItem(dialog, IDC_CONTROLS_COMBO), 1);
    EXPECT_EQ(ControlText(dialog, IDC_CONTROLS_COMBO), "イ");
    EXPECT_EQ(Notes(), std::vector<std::string>{Id(IDC_CONTROLS_COMBO) + ":" + std::to_string(CBN_SELCHANGE)});
    EXPECT_TRUE(PickItem(dialog, IDC_CONTROLS_VIEW, 1));
    EXPECT_EQ(SelectedItem(dialog, IDC_CONTROLS_VIEW), 1);
    EXPECT_EQ(Notes(), std::vector<std::string>{Id(IDC_CONTROLS_VIEW) + ":selected 1"});

    EXPECT_TRUE(DoubleClickItem(dialog, IDC_CONTROLS_LIST, 0));
    // Item 2 was selected before, so the double click first moves the selection to item 0 and then
    // reports itself, in that order.
    EXPECT_EQ(Notes(), (std::vector<std::string>{Id(IDC_CONTROLS_LIST) + ":" + std::to_string(LBN_SELCHANGE),
                                                 Id(IDC_CONTROLS_LIST) + ":" + std::to_string(LBN_DBLCLK)}));
    EXPECT_TRUE(DoubleClickItem(dialog, IDC_CONTROLS_VIEW, 0));
    EXPECT_EQ(Notes(), (std::vector<std::string>{Id(IDC_CONTROLS_VIEW) + ":selected 0",
                                                 Id(IDC_CONTROLS_VIEW) + ":double 0"}));

    // items that do not exist are not picked
    EXPECT_FALSE(PickItem(dialog, IDC_CONTROLS_LIST, 3));
    // LVM_SETITEMSTATE takes -1 to mean all rows, so passing this index on would select rows
    // instead of failing.
    EXPECT_FALSE(PickItem(dialog, IDC_CONTROLS_VIEW, -1));
    EXPECT_FALSE(PickItem(dialog, IDC_CONTROLS_BUTTON, 0));
    // Item 0 is still selected from the double click above; the refused picks changed nothing.
    EXPECT_EQ(SelectedItem(dialog, IDC_CONTROLS_LIST), 0);
    EXPECT_TRUE(Notes().empty());
}

TEST_F(HarnessControlsTest, TheFocusIsReadAsAControlOfTheDialog) {
    SetFocus(GetDlgItem(dialog, IDC_CONTROLS_COMBO));
    EXPECT_EQ(FocusedControl(dialog), IDC_CONTROLS_COMBO);
    // The main window has the focus now and is no control of the dialog, which reads as 0.
    SetFocus(main);
    EXPECT_EQ(FocusedControl(dialog), 0);
}

TEST_F(HarnessControlsTest, IgnoredWindowsAreLeftAloneWhileBoxesAreAnswered) {
    ModalScript script;
    script.Ignore([this](HWND window) { return window == dialog; }).Click(IDOK);
    // the modeless dialog is the only window up for longer than a box may wait for its step
    DWORD until = GetTickCount() + 1500;
    while (GetTickCount() < until) {
        DrainMessages();
        Sleep(10);
    }
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_TRUE(IsWindowVisible(dialog));
    // and a box that comes up meanwhile is still the step's
    EXPECT_EQ(kv::ShowMessage(50), kv::ReplyAccept);
    EXPECT_TRUE(script.finished());
    ASSERT_EQ(script.seen().size(), 1u);
    EXPECT_NE(script.seen()[0].window, dialog);
}

TEST_F(HarnessControlsTest, RecorderSeesDialogsAsTheyGo) {
    SetControlText(dialog, IDC_CONTROLS_EDIT, "羅生門");
    // The recorder must exist before the dialog is destroyed. DestroyWindow sends its messages
    // before it returns, so nothing needs draining before the result is read.
    DialogRecorder recorder;
    DestroyWindow(dialog);
    ASSERT_EQ(recorder.seen().size(), 1u);
    const SeenDialog& seen = recorder.seen()[0];
    EXPECT_EQ(seen.caption, "Controls");
    EXPECT_EQ(seen.owner, main);
    // The window is already gone here, so the texts must have been taken while its controls still
    // existed.
    EXPECT_EQ(seen.controls.at(IDC_CONTROLS_EDIT), "羅生門");
    EXPECT_EQ(seen.controls.at(IDC_CONTROLS_BUTTON), "Button");
}

}  // namespace
}  // namespace kvtest
