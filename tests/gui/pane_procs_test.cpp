// The pane procedures on the real main window with the small catalogue: the index pane's frame
// dragged past its limits, the staff pane's frame dragged to fewer lines than it may have, and
// the staff pane's context menu with its commands enabled by what lies under the cursor.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "base/layout.h"
#include "base/profile.h"
#include "base/win/drawing.h"
#include "browse/movie_display.h"
#include "gui/browse_fixture.h"
#include "shell/win/movie_panes.h"
#include "store/status.h"

namespace kvtest {
namespace {

// Ends the menu that is tracked now, from its own loop.
void CALLBACK CloseMenu(HWND, UINT, UINT_PTR, DWORD) { EndMenu(); }

// The real mouse: a left click at a screen point, with Shift held or not.
void ClickAt(POINT screen, bool shift) {
    SetCursorPos(screen.x, screen.y);
    std::vector<INPUT> in;
    auto key = [&](DWORD flags) {
        INPUT i{};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = VK_SHIFT;
        i.ki.dwFlags = flags;
        in.push_back(i);
    };
    auto button = [&](DWORD flags) {
        INPUT i{};
        i.type = INPUT_MOUSE;
        i.mi.dwFlags = flags;
        in.push_back(i);
    };
    if (shift) key(0);
    button(MOUSEEVENTF_LEFTDOWN);
    button(MOUSEEVENTF_LEFTUP);
    if (shift) key(KEYEVENTF_KEYUP);
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

// Runs the input and what it starts for a while (the input reaches the queue a moment later).
void ServeInput() {
    for (int round = 0; round < 10; ++round) {
        DrainMessages();
        Sleep(10);
    }
}

class PaneProcsTest : public SmallCatalogueTest {
protected:
    void SetUp() override {
        SmallCatalogueTest::SetUp();
        ShowTitle("し", "七人の侍");
    }
    // The menu's state of a command after the staff pane's context menu was opened at a client
    // point of the pane and closed again at once (the menu's own loop ends it).
    UINT MenuStateAt(POINT client, UINT command) {
        HWND staff = PaneWindow(IDC_STAFF_PANE);
        POINT screen = client;
        ClientToScreen(staff, &screen);
        SetCursorPos(screen.x, screen.y);
        UINT_PTR timer = SetTimer(nullptr, 0, 50, CloseMenu);
        SendMessageA(staff, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(staff), MAKELPARAM(screen.x, screen.y));
        KillTimer(nullptr, timer);
        DrainMessages();
        return GetMenuState(kv::Shared.staffMenu, command, MF_BYCOMMAND);
    }
};

TEST_F(PaneProcsTest, TheIndexPaneKeepsBetweenItsMinimumAndHalfTheWindow) {
    RECT client;
    GetClientRect(main, &client);
    HWND frame = List();
    struct Case {
        int requested;
        int expected;
    } cases[] = {
        {client.right - 10, client.right / 2},          // wider than half the window
        {40, kv::Layout.minPaneWidth},                   // narrower than the minimum
        {kv::Layout.minPaneWidth + 20, kv::Layout.minPaneWidth + 20},
    };
    for (const Case& c : cases) {
        RECT r;
        GetWindowRect(frame, &r);
        SetWindowPos(frame, nullptr, 0, 0, c.requested, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        DrainMessages();
        EXPECT_EQ(kv::ProfileEnv.indexPaneWidth, c.expected) << c.requested;
        GetWindowRect(frame, &r);
        EXPECT_EQ(r.right - r.left, c.expected) << c.requested;
        // the panes follow: the display area starts right of the index pane
        RECT title;
        GetWindowRect(PaneWindow(IDC_TITLE_PANE), &title);
        MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&title), 2);
        EXPECT_GE(title.left, c.expected) << c.requested;
    }
}

TEST_F(PaneProcsTest, TheStaffPaneDraggedToOneLineKeepsThree) {
    HWND staff = PaneWindow(IDC_STAFF_PANE);
    ASSERT_TRUE(IsWindowVisible(staff));
    RECT r;
    GetWindowRect(staff, &r);
    SetWindowPos(staff, nullptr, 0, 0, r.right - r.left, kv::PaneLineHeight(kv::kPaneStaff) + 2,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    DrainMessages();
    EXPECT_EQ(kv::ProfileEnv.staffPaneLines, 3);
    // laid out again: the two lines of staff fit into the three, without a scroll bar
    EXPECT_EQ(PaneText(IDC_STAFF_PANE), "監督･脚本:黒澤明\r\n出演:三船敏郎(菊千代)･志村喬(勘兵衛)");
    EXPECT_FALSE(ScrollBar(IDC_STAFF_PANE));
}

TEST_F(PaneProcsTest, TheFirstClickAfterThePersonalInformationPopUpIsNotLost) {
    HWND staff = PaneWindow(IDC_STAFF_PANE);
    std::string text = PaneText(IDC_STAFF_PANE);
    int chars = MultiByteToWideChar(932, 0, text.data(), static_cast<int>(text.find("三船敏郎")), nullptr, 0);
    LRESULT pos = SendMessageA(staff, EM_POSFROMCHAR, static_cast<WPARAM>(chars + 1), 0);
    POINT onName = {static_cast<short>(LOWORD(pos)) + 1, static_cast<short>(HIWORD(pos)) + 2};
    ClientToScreen(staff, &onName);
    SetForegroundWindow(main);
    DrainMessages();

    // Shift+click on the name: the pop-up, closed with Esc
    std::string caption;
    ModalScript script;
    script.Then([&](HWND popup) {
        caption = WindowText(popup);
        PostMessageA(popup, WM_KEYDOWN, VK_ESCAPE, 1);
    });
    ClickAt(onName, true);
    ServeInput();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(caption, "三船敏郎");
    EXPECT_NE(GetCapture(), staff);

    // the next click, on the grid cell of another slot, shows that slot
    int slot = SlotOf("い");
    ASSERT_NE(slot, kv::TitleRecord.slot);
    kv::GridRect r = kv::CellRect(kv::CellOfSlot(slot), kv::Layout.cellWidth, kv::Layout.cellHeight);
    POINT cell = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(main, &cell);
    ClickAt(cell, false);
    ServeInput();
    EXPECT_EQ(kv::TitleRecord.slot, slot);
}

TEST_F(PaneProcsTest, TheStaffMenuEnablesItsCommandsByWhatIsUnderTheCursor) {
    HWND staff = PaneWindow(IDC_STAFF_PANE);
    std::string text = PaneText(IDC_STAFF_PANE);
    // over 三船敏郎, and right of the text's end on its last line: nobody
    int chars = MultiByteToWideChar(932, 0, text.data(), static_cast<int>(text.find("三船敏郎")), nullptr, 0);
    LRESULT pos = SendMessageA(staff, EM_POSFROMCHAR, static_cast<WPARAM>(chars + 1), 0);
    POINT onName = {static_cast<short>(LOWORD(pos)) + 1, static_cast<short>(HIWORD(pos)) + 2};
    RECT client;
    GetClientRect(staff, &client);
    POINT nobody = {client.right - 30, onName.y};
    struct Case {
        POINT at;
        uint32_t status;  // set while the menu opens
        bool staffInfo, staffMemo;
    } cases[] = {
        {onName, 0, true, true},
        {nobody, 0, false, true},
        {onName, kv::kStatusRecovery, false, false},
    };
    for (const Case& c : cases) {
        kv::StatusWord |= c.status;
        UINT info = MenuStateAt(c.at, IDM_EDIT_STAFF_INFO);
        UINT memo = GetMenuState(kv::Shared.staffMenu, IDM_EDIT_STAFF_MEMO, MF_BYCOMMAND);
        kv::StatusWord &= ~c.status;
        EXPECT_EQ((info & MF_GRAYED) == 0, c.staffInfo) << c.at.x << "," << c.status;
        EXPECT_EQ((memo & MF_GRAYED) == 0, c.staffMemo) << c.at.x << "," << c.status;
        // nothing is selected in the pane: no copy
        EXPECT_NE(GetMenuState(kv::Shared.staffMenu, IDM_COPY, MF_BYCOMMAND) & MF_GRAYED, 0u);
    }
}

}  // namespace
}  // namespace kvtest
