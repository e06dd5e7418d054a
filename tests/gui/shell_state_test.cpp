// The record of the program's windows: the pane records in their fixed order, and finding the
// pane a window belongs to (its own window or a control inside a modeless one).
#include "base/win/shell_state.h"

#include <gtest/gtest.h>

#include "gui/main_window_fixture.h"

namespace kvtest {
namespace {

TEST(ShellState, PaneRecordsKnowTheirSlots) {
    for (int slot = 0; slot < kv::kPaneCount; ++slot) EXPECT_EQ(kv::Shell.panes[slot].slot, slot);
    EXPECT_EQ(&kv::Pane(kv::kImageViewerPane), &kv::Shell.panes[10]);
    EXPECT_EQ(kv::kFirstModelessPane, 6);
}

using PaneOfWindowTest = MainWindowTest;

TEST_F(PaneOfWindowTest, FindsThePaneOfAWindowOrOfAControlInsideIt) {
    HWND tool = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 50, 50, main, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    HWND list = CreateWindowExA(0, "LISTBOX", "", WS_CHILD, 0, 0, 40, 40, tool, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    HWND pane = MakeChildEdit();
    kv::Pane(kv::kSearchPane).window = tool;
    kv::Pane(kv::kTitlePane).window = pane;
    EXPECT_EQ(kv::PaneOfWindow(tool), &kv::Pane(kv::kSearchPane));
    EXPECT_EQ(kv::PaneOfWindow(list), &kv::Pane(kv::kSearchPane));
    EXPECT_EQ(kv::PaneOfWindow(pane), &kv::Pane(kv::kTitlePane));
    EXPECT_EQ(kv::PaneOfWindow(main), nullptr);
    EXPECT_EQ(kv::PaneOfWindow(nullptr), nullptr);
    kv::Pane(kv::kSearchPane).window = nullptr;
    kv::Pane(kv::kTitlePane).window = nullptr;
    DestroyWindow(tool);
}

}  // namespace
}  // namespace kvtest
