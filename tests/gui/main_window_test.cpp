// The main window in this process: its class, its commands, the message loop with its
// accelerators, and its close.
#include <gtest/gtest.h>

#include "gui/harness.h"
#include "gui/main_window_fixture.h"
#include "resources/resource.h"
#include "shell/win/command_table.h"

namespace kvtest {
namespace {

TEST_F(MainWindowTest, HasTheClassTitleAndMenuOfTheProgram) {
    char name[32];
    ASSERT_TRUE(GetClassNameA(main, name, sizeof name));
    EXPECT_STREQ(name, "Movie");
    EXPECT_EQ(GetClassLongA(main, GCL_STYLE), CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS);
    EXPECT_EQ(reinterpret_cast<HBRUSH>(GetClassLongPtrA(main, GCLP_HBRBACKGROUND)),
              GetStockObject(LTGRAY_BRUSH));
    EXPECT_NE(GetClassLongPtrA(main, GCLP_HICON), 0);
    EXPECT_EQ(WindowText(main), "Kinovar");
    EXPECT_EQ(GetWindowLongA(main, GWL_STYLE) & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
    ASSERT_NE(GetMenu(main), nullptr);
    EXPECT_EQ(GetMenuItemCount(GetMenu(main)), 4);
    EXPECT_EQ(kv::Shell.main, main);
}

TEST_F(MainWindowTest, VersionCommandShowsMessageZero) {
    ModalScript script;
    script.Click(IDOK);
    SendMessageA(main, WM_COMMAND, IDM_VERSION, 0);
    ASSERT_EQ(script.seen().size(), 1u);
    const SeenBox& box = script.seen()[0];
    EXPECT_EQ(box.caption, "Kinovar");
    EXPECT_EQ(box.text, kv::MessageRowFor(0).text);  // shown as stored, without a prefix
    EXPECT_EQ(box.text.rfind("Kinovar Version 5.3\n", 0), 0u);
    EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
    EXPECT_EQ(box.owner, main);
}

// Posts a quit with an odd code after a while, so that a loop that never ends fails instead.
void CALLBACK GiveUp(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(99); }

TEST_F(MainWindowTest, ExitCommandAndCloseEndTheMessageLoopWithZero) {
    struct Case {
        UINT message;
        WPARAM wParam;
    };
    const Case cases[] = {{WM_COMMAND, IDM_EXIT}, {WM_CLOSE, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        if (!IsWindow(main)) main = kv::CreateMainWindow(GetModuleHandleA(nullptr));
        PostMessageA(main, c.message, c.wParam, 0);
        UINT_PTR timer = SetTimer(nullptr, 0, 10000, GiveUp);
        EXPECT_EQ(kv::RunMessageLoop(main, nullptr), 0);
        KillTimer(nullptr, timer);
        EXPECT_FALSE(IsWindow(main));
        EXPECT_EQ(kv::Shell.main, nullptr);
    }
}

TEST_F(MainWindowTest, LoopTranslatesTheAcceleratorsAgainstTheMainWindow) {
    HACCEL accelerators = LoadAcceleratorsA(GetModuleHandleA(nullptr), "MOVIEACC");
    ASSERT_NE(accelerators, nullptr);
    // Ctrl held down, as TranslateAccelerator reads it from the thread's key state
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    // the key reaches a child, as it does when a pane has the focus
    HWND edit = MakeChildEdit();
    PostMessageA(edit, WM_KEYDOWN, 'Q', 1);
    UINT_PTR timer = SetTimer(nullptr, 0, 10000, GiveUp);
    int code = kv::RunMessageLoop(main, accelerators);
    KillTimer(nullptr, timer);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    DestroyAcceleratorTable(accelerators);
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(IsWindow(main));
}

TEST(MainCommandTable, HoldsEachIdOnceAndFindsTheFirstRow) {
    for (int i = 0; i < kv::kMainCommandCount; ++i) {
        const kv::CommandRow& row = kv::MainCommandTable[i];
        EXPECT_NE(row.handler, nullptr);
        EXPECT_EQ(kv::FindCommand(kv::MainCommandTable, kv::kMainCommandCount, row.id), &row)
            << row.id;
    }
    // the commands without a menu item
    for (unsigned id : {IDM_OPEN_PATH, IDC_TITLE_LIST, IDC_MEMO_PANE, IDM_TYPED_INDEX}) {
        EXPECT_NE(kv::FindCommand(kv::MainCommandTable, kv::kMainCommandCount, id), nullptr) << id;
    }
    EXPECT_EQ(kv::FindCommand(kv::MainCommandTable, kv::kMainCommandCount, IDM_RECENT_FIRST),
              nullptr);
}

}  // namespace
}  // namespace kvtest
