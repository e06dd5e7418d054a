// The hooks that connect the core to the program's windows: after the program's start-up none
// is empty, the user side is the program's own, and each of its answers reaches a window.
#include "shell/win/program_hooks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <type_traits>
#include <vector>

#include "base/win/shell_state.h"
#include "browse/win/list_pane.h"
#include "edit/win/genre_tree_window.h"
#include "browse/win/search_window.h"
#include "edit/person_records.h"
#include "edit/win/movie_handlers.h"
#include "gui/harness.h"
#include "gui/main_window_fixture.h"
#include "shell/win/program_user.h"
#include "store/commands.h"
#include "store/writer.h"

namespace kvtest {
namespace {

// The positions of the empty entries of a record of hook pointers. The records hold nothing
// but function pointers, so every pointer-sized piece is one entry, and an entry added later is
// checked without a change here.
template <class Hooks>
std::vector<size_t> EmptyEntries(const Hooks& hooks) {
    using Entry = void (*)();
    static_assert(std::is_trivially_copyable<Hooks>::value, "a record of pointers");
    static_assert(sizeof(Hooks) % sizeof(Entry) == 0, "nothing but function pointers");
    std::vector<size_t> empty;
    for (size_t i = 0; i < sizeof(Hooks) / sizeof(Entry); ++i) {
        Entry entry;
        std::memcpy(&entry, reinterpret_cast<const char*>(&hooks) + i * sizeof(Entry), sizeof entry);
        if (!entry) empty.push_back(i);
    }
    return empty;
}

using ProgramHooksTest = MainWindowTest;

TEST_F(ProgramHooksTest, StartUpLeavesNoHookEmpty) {
    EXPECT_EQ(EmptyEntries(kv::FileHooks), std::vector<size_t>());
    EXPECT_EQ(EmptyEntries(kv::StoreNotify), std::vector<size_t>());
    EXPECT_EQ(EmptyEntries(kv::EditWindow), std::vector<size_t>());
    EXPECT_EQ(EmptyEntries(kv::ListWindow), std::vector<size_t>());
    EXPECT_EQ(EmptyEntries(kv::PersonEditNotify), std::vector<size_t>());
    EXPECT_EQ(&kv::User(), static_cast<kv::UserPlatform*>(kv::ProgramUserSide()));
    // and the test of emptiness itself sees an empty one
    kv::FileCommandHooks some;
    some.reopen = kv::FileHooks.reopen;
    EXPECT_EQ(EmptyEntries(some).size(), sizeof(some) / sizeof(void (*)()) - 1);
}

TEST_F(ProgramHooksTest, RemovedHooksAreAllEmptyAgain) {
    kv::RemoveProgramHooks();
    EXPECT_EQ(EmptyEntries(kv::FileHooks).size(), sizeof(kv::FileHooks) / sizeof(void (*)()));
    EXPECT_EQ(EmptyEntries(kv::StoreNotify).size(), sizeof(kv::StoreNotify) / sizeof(void (*)()));
    EXPECT_EQ(EmptyEntries(kv::EditWindow).size(), sizeof(kv::EditWindow) / sizeof(void (*)()));
    EXPECT_EQ(EmptyEntries(kv::ListWindow).size(), sizeof(kv::ListWindow) / sizeof(void (*)()));
    EXPECT_EQ(EmptyEntries(kv::PersonEditNotify).size(), sizeof(kv::PersonEditNotify) / sizeof(void (*)()));
    EXPECT_NE(&kv::User(), static_cast<kv::UserPlatform*>(kv::ProgramUserSide()));
}

TEST_F(ProgramHooksTest, FocusGoesToTheActivePaneOrTheMainWindow) {
    HWND edit = MakeChildEdit();
    kv::PaneRecord& pane = kv::Pane(kv::kTitleListPane);
    pane.window = edit;
    kv::Shell.activePane = &pane;
    SetFocus(main);
    kv::User().RestoreFocus();
    EXPECT_EQ(GetFocus(), edit);
    // a pane whose window is gone stands for the main window
    DestroyWindow(edit);
    kv::User().RestoreFocus();
    EXPECT_EQ(GetFocus(), main);
    pane.window = nullptr;
    kv::Shell.activePane = nullptr;
    SetFocus(nullptr);
    kv::User().RestoreFocus();
    EXPECT_EQ(GetFocus(), main);
}

TEST_F(ProgramHooksTest, BoxesAreOwnedByTheMainWindowAndCloseItOnRequest) {
    ModalScript script;
    script.Click(IDOK);
    kv::ShowMessage(34);
    ASSERT_EQ(script.seen().size(), 1u);
    EXPECT_EQ(script.seen()[0].owner, main);

    kv::User().RequestClose();
    EXPECT_TRUE(IsWindow(main));  // posted: it closes when the loop gets to it
    DrainMessages();
    EXPECT_FALSE(IsWindow(main));
    EXPECT_EQ(kv::Shell.main, nullptr);
}

// The commands the main window received while it was watched.
std::vector<UINT> g_commands;
WNDPROC g_mainProc = nullptr;
LRESULT CALLBACK WatchCommands(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) g_commands.push_back(LOWORD(wParam));
    return CallWindowProcA(g_mainProc, window, message, wParam, lParam);
}

// The pixels of a client rectangle.
std::vector<COLORREF> Pixels(HWND window, RECT r) {
    HDC dc = GetDC(window);
    std::vector<COLORREF> pixels;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) pixels.push_back(GetPixel(dc, x, y));
    }
    ReleaseDC(window, dc);
    return pixels;
}

TEST_F(ProgramHooksTest, StoreHooksReachTheMainWindow) {
    std::snprintf(kv::CurrentPath, sizeof kv::CurrentPath, "%s", "C:\\映画\\cat.dat");
    kv::FileHooks.refreshWindow();
    EXPECT_EQ(WindowText(main), "Kinovar : C:\\映画\\cat.dat");
    kv::FileHooks.greyEditMenu();
    EXPECT_TRUE(GetMenuState(GetMenu(main), 1, MF_BYPOSITION) & MF_GRAYED);

    // the optimiser's progress text is drawn into the window, and wiped again
    const RECT textArea = {0, 0, 160, 40};
    std::vector<COLORREF> before = Pixels(main, textArea);
    kv::FileHooks.progressText("'ｱ'グループ処理中");
    EXPECT_NE(Pixels(main, textArea), before);
    kv::FileHooks.progressText(nullptr);
    EXPECT_EQ(Pixels(main, textArea), before);

    // a new catalogue starts the registration at once; the reopen after an optimise is a
    // posted command 40002 with the path
    g_commands.clear();
    g_mainProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchCommands)));
    kv::FileHooks.startRegistration();
    EXPECT_EQ(g_commands, std::vector<UINT>{IDM_REGISTER_MOVIE});
    SetWindowLongPtrA(main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_mainProc));
    kv::FileHooks.reopen("C:\\映画\\cat.dat");
    // among the commands waiting (the toolbar posts its own after painting)
    MSG msg;
    bool found = false;
    while (!found && PeekMessageA(&msg, main, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
        found = msg.hwnd == main && LOWORD(msg.wParam) == IDM_OPEN_PATH;
    }
    ASSERT_TRUE(found);
    EXPECT_STREQ(reinterpret_cast<const char*>(msg.lParam), "C:\\映画\\cat.dat");
    kv::CurrentPath[0] = 0;
}

TEST_F(ProgramHooksTest, TheEndReleasesWhatStartUpMade) {
    EXPECT_NE(kv::Shell.accelerators, nullptr);
    kv::User().ReleaseForExit();
    EXPECT_EQ(kv::Shell.accelerators, nullptr);
}

}  // namespace
}  // namespace kvtest
