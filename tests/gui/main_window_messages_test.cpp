// The main window's messages that reach the panes and tool windows: the list keys, the
// colours and fonts of the display areas, the message-filter hook that keeps the tool windows
// quiet during a modal interaction and, for the marked ones, during memo editing, and the
// focus after a menu.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "base/display_areas.h"
#include "base/messages.h"
#include "base/win/shell_state.h"
#include "gui/harness.h"
#include "gui/main_window_fixture.h"
#include "resources/resource.h"
#include "shell/win/main_window.h"
#include "shell/win/startup.h"
#include "store/status.h"

namespace kvtest {
namespace {

// The commands the main window received while it was watched.
std::vector<UINT> g_commands;
WNDPROC g_mainProc = nullptr;
LRESULT CALLBACK WatchCommands(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // commands only, not the notifications of the panes and the list (lParam their window)
    if (message == WM_COMMAND && lParam == 0) g_commands.push_back(LOWORD(wParam));
    return CallWindowProcA(g_mainProc, window, message, wParam, lParam);
}

class WatchedMainWindowTest : public CatalogueWindowTest {
protected:
    void SetUp() override {
        CatalogueWindowTest::SetUp();
        g_commands.clear();
        g_mainProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchCommands)));
    }
    void TearDown() override {
        if (IsWindow(main)) SetWindowLongPtrA(main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_mainProc));
        CatalogueWindowTest::TearDown();
    }
    // A key pressed in the title list, which asks its owner through WM_VKEYTOITEM.
    void PressListKey(UINT key) {
        HWND list = kv::Pane(kv::kTitleListPane).window;
        SendMessageA(list, WM_KEYDOWN, key, 1);
    }
};

TEST_F(WatchedMainWindowTest, ListKeysAreTheirTableRows) {
    // the displayed movie's deletion asks and its modification opens the movie dialog: each is
    // declined, only the commands matter here
    ModalScript script;
    auto decline = [](HWND box) { ClickButton(box, GetDlgItem(box, IDNO) ? IDNO : IDCANCEL); };
    script.Then(decline).Then(decline).Then(decline);
    PressListKey(VK_DELETE);
    PressListKey(VK_RETURN);
    EXPECT_EQ(g_commands, (std::vector<UINT>{IDM_DELETE_MOVIE, IDM_MODIFY_MOVIE}));
    // in the person index Delete does nothing and Return opens no movie
    g_commands.clear();
    kv::StatusWord |= kv::kStatusPersonIndex;
    PressListKey(VK_DELETE);
    PressListKey(VK_RETURN);
    EXPECT_TRUE(g_commands.empty());
    kv::StatusWord &= ~kv::kStatusPersonIndex;
    // the answers to the list box: handled, or its own handling
    EXPECT_EQ(kv::ApplyListKey(VK_DELETE, 0), -2);
    EXPECT_EQ(kv::ApplyListKey('A', 0), -1);
    EXPECT_EQ(kv::ApplyListKey(VK_HOME, 0), -1);
    EXPECT_EQ(kv::ApplyListKey(VK_ESCAPE, 0), -1);  // not while the memo is left alone
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(kv::Model.movieCount, 62u);
}

// The keys the memo pane was given.
std::vector<WPARAM> g_memoKeys;
WNDPROC g_memoProc = nullptr;
LRESULT CALLBACK WatchMemoKeys(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN) g_memoKeys.push_back(wParam);
    return CallWindowProcA(g_memoProc, window, message, wParam, lParam);
}

TEST_F(WatchedMainWindowTest, EscapeGoesToTheMemoPaneOnlyWhileTheMemoIsEdited) {
    HWND memo = kv::Pane(kv::kMemoPane).window;
    g_memoKeys.clear();
    g_memoProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(memo, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchMemoKeys)));
    PressListKey(VK_ESCAPE);
    SendMessageA(main, WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_TRUE(g_memoKeys.empty());
    // the memo pane ends the edit at each Escape
    kv::StatusWord |= kv::kStatusMemoEditing;
    PressListKey(VK_ESCAPE);
    EXPECT_FALSE(kv::StatusWord & kv::kStatusMemoEditing);
    kv::StatusWord |= kv::kStatusMemoEditing;
    SendMessageA(main, WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_FALSE(kv::StatusWord & kv::kStatusMemoEditing);
    SetWindowLongPtrA(memo, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_memoProc));
    EXPECT_EQ(g_memoKeys, (std::vector<WPARAM>{VK_ESCAPE, VK_ESCAPE}));
}

TEST_F(CatalogueWindowTest, ThePanesGetTheirAreasFontsAndColours) {
    const kv::PaneSlot windows[] = {kv::kTitleListPane, kv::kTitlePane, kv::kInfoPane, kv::kStaffPane, kv::kMemoPane};
    for (int area = 0; area < kv::kFontAreas; ++area) {
        SCOPED_TRACE(area);
        HWND w = kv::Pane(windows[area]).window;
        EXPECT_NE(kv::AreaColours[area].font, 0u);
        EXPECT_EQ(static_cast<kv::DrawingHandle>(SendMessageA(w, WM_GETFONT, 0, 0)), kv::AreaColours[area].font);
        EXPECT_EQ(kv::AreaColours[area].textColour, kv::CurrentHeader.colourPairs[area] & 0xFFu);
    }
    // a pane's colours come with its WM_CTLCOLOR* message; other controls keep the default
    struct {
        UINT message;
        kv::PaneSlot pane;
        int area;
    } cases[] = {
        {WM_CTLCOLORLISTBOX, kv::kTitleListPane, kv::kAreaIndexList},
        {WM_CTLCOLORSTATIC, kv::kTitlePane, kv::kAreaTitle},
        {WM_CTLCOLORSTATIC, kv::kStaffPane, kv::kAreaStaff},
        {WM_CTLCOLORSTATIC, kv::kMemoPane, kv::kAreaMemo},
        {WM_CTLCOLOREDIT, kv::kMemoPane, kv::kAreaEdit},
    };
    HDC dc = GetDC(main);
    for (auto& c : cases) {
        SCOPED_TRACE(c.area);
        SetTextColor(dc, RGB(1, 2, 3));
        LRESULT brush = SendMessageA(main, c.message, reinterpret_cast<WPARAM>(dc),
                                     reinterpret_cast<LPARAM>(kv::Pane(c.pane).window));
        EXPECT_EQ(static_cast<kv::DrawingHandle>(brush), kv::AreaColours[c.area].brush);
        EXPECT_EQ(GetTextColor(dc), kv::PaletteColour(kv::AreaColours[c.area].textColour));
        EXPECT_EQ(GetBkColor(dc), kv::PaletteColour(kv::AreaColours[c.area].backColour));
    }
    LRESULT other = SendMessageA(main, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                 reinterpret_cast<LPARAM>(kv::Shell.toolbarHolder));
    EXPECT_NE(static_cast<kv::DrawingHandle>(other), kv::AreaColours[kv::kAreaTitle].brush);
    ReleaseDC(main, dc);
}

// --- the tool windows and the message-filter hook ---

// A stand-in for a tool window, counting the input it gets.
struct Counted {
    int clicks = 0, keys = 0, commands = 0;
};
Counted g_counted;
LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN) ++g_counted.clicks;
    if (message == WM_KEYDOWN) ++g_counted.keys;
    if (message == WM_COMMAND) ++g_counted.commands;
    return DefWindowProcA(window, message, wParam, lParam);
}

class ToolWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        WNDCLASSA wc{};
        wc.lpfnWndProc = CountingProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "KvCountingTool";
        RegisterClassA(&wc);
        g_counted = Counted();
    }
    void TearDown() override {
        for (int slot = kv::kFirstModelessPane; slot < kv::kPaneCount; ++slot) {
            if (kv::Shell.panes[slot].window) DestroyWindow(kv::Shell.panes[slot].window);
            kv::Shell.panes[slot].window = nullptr;
        }
        MainWindowTest::TearDown();
    }
    HWND Tool(kv::PaneSlot slot, uint8_t flags) {
        HWND w = CreateWindowExA(0, "KvCountingTool", "tool", WS_POPUP | WS_VISIBLE, 10, 10, 100, 100, main, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        kv::Pane(slot).window = w;
        kv::Pane(slot).flags = flags;
        return w;
    }
};

// Posts a quit with an odd code after a while, so that a loop that never ends fails instead.
void CALLBACK GiveUp(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(99); }

void CALLBACK EndLoop(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    PostQuitMessage(0);
}

// Runs the program's message loop until what is waiting has been handled.
void RunLoopBriefly(HWND main) {
    PostMessageA(main, WM_NULL, 0, 0);
    UINT_PTR timer = SetTimer(nullptr, 0, 300, EndLoop);
    UINT_PTR guard = SetTimer(nullptr, 0, 10000, GiveUp);
    kv::RunMessageLoop(main, nullptr);
    KillTimer(nullptr, timer);
    KillTimer(nullptr, guard);
}

TEST_F(ToolWindowTest, WhileABoxIsOpenInputToAToolWindowIsSwallowed) {
    HWND search = Tool(kv::kSearchPane, 0);
    ModalScript script;
    script.Then([&](HWND box) {
        PostMessageA(search, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        PostMessageA(search, WM_KEYDOWN, 'A', 1);
        PostMessageA(search, WM_COMMAND, 1, 0);
        PostMessageA(search, WM_MOUSEMOVE, 0, MAKELPARAM(6, 6));
        ClickButton(box, IDOK);
    });
    kv::ShowMessage(34);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(g_counted.clicks, 0);
    EXPECT_EQ(g_counted.keys, 0);
    EXPECT_EQ(g_counted.commands, 0);
    // afterwards it takes input again
    SendMessageA(search, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(g_counted.clicks, 1);
}

TEST_F(ToolWindowTest, WhileTheMemoIsEditedTheMarkedWindowsRefuseWithMessage34) {
    HWND calendar = Tool(kv::kCalendarPane, kv::kPaneNoInputWhileMemo);
    HWND search = Tool(kv::kSearchPane, 0);
    kv::StatusWord |= kv::kStatusMemoEditing;
    {
        ModalScript script;
        script.Click(IDOK);
        PostMessageA(calendar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        RunLoopBriefly(main);
        EXPECT_TRUE(script.finished());
        ASSERT_EQ(script.seen().size(), 1u);
        EXPECT_EQ(script.seen()[0].text, "034 メモの編集中です");
    }
    EXPECT_EQ(g_counted.clicks, 0);
    // the search window is not marked: it takes the click
    PostMessageA(search, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    RunLoopBriefly(main);
    EXPECT_EQ(g_counted.clicks, 1);
    kv::StatusWord &= ~kv::kStatusMemoEditing;
    // without memo editing the calendar takes it too
    PostMessageA(calendar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    RunLoopBriefly(main);
    EXPECT_EQ(g_counted.clicks, 2);
}

TEST_F(ToolWindowTest, AfterTheMenuTheFocusGoesBackToATitleListOrToolWindow) {
    HWND search = Tool(kv::kSearchPane, 0);
    HWND edit = MakeChildEdit();
    kv::Shell.activePane = &kv::Pane(kv::kSearchPane);
    SetFocus(edit);
    SendMessageA(main, WM_EXITMENULOOP, TRUE, 0);  // a popup menu: nothing
    EXPECT_EQ(GetFocus(), edit);
    SendMessageA(main, WM_EXITMENULOOP, FALSE, 0);
    EXPECT_EQ(GetFocus(), search);
    // a movie pane that was active keeps the focus where it is
    kv::Shell.activePane = &kv::Pane(kv::kTitlePane);
    SetFocus(edit);
    SendMessageA(main, WM_EXITMENULOOP, FALSE, 0);
    EXPECT_EQ(GetFocus(), edit);
}

}  // namespace
}  // namespace kvtest
