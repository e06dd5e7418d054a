// Japanese typed into the text fields that the program's own message loop serves (the memo
// pane, the search window's word box, the genre tree's rename field), in each of the three
// ways characters arrive: SendInput with KEYEVENTF_UNICODE (an input method's committed text),
// an ANSI input method's lead- and trail-byte WM_CHAR pair, and WM_IME_CHAR. Each field must
// show what was typed whole, and the search window's name completion must follow typing.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "base/win/shell_state.h"
#include "browse/movie_display.h"
#include "browse/resource_ids.h"
#include "browse/search_engine.h"
#include "browse/search_targets.h"
#include "browse/search_window.h"
#include "edit/resource_ids.h"
#include "gui/harness.h"
#include "gui/main_window_fixture.h"
#include "resources/resource.h"
#include "shell/win/catalogue_window.h"
#include "shell/win/startup.h"
#include "store/status.h"

namespace kvtest {
namespace {

const std::string kTyped = "日本語ｶﾅ";
const Typing kTypings[] = {Typing::kKeyboard, Typing::kCharBytes, Typing::kImeChars};

// Serves what is waiting for the thread as the program's message loop does (keyboard input
// sent by SendInput may reach the queue a moment later).
void ServeAsTheProgram() {
    for (int round = 0; round < 5; ++round) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) continue;
            kv::ServeMessage(kv::Shell.main, kv::Shell.accelerators, &msg);
        }
        Sleep(10);
    }
}

// The field emptied, the text typed into it with the focus there, and the field read back.
std::string TypedInto(HWND field, Typing typing, const std::string& text) {
    SetFocus(field);
    ServeAsTheProgram();
    SendMessageA(field, EM_SETSEL, 0, -1);
    SendMessageA(field, WM_CLEAR, 0, 0);
    TypeInto(field, typing, text);
    ServeAsTheProgram();
    return WindowText(field);
}

class TypedTextTest : public CatalogueWindowTest {};

TEST_F(TypedTextTest, TheMemoPaneTakesTypedJapaneseWhole) {
    ASSERT_NE(kv::DisplayedMovie(), kv::kNull);
    SendMessageA(main, WM_COMMAND, IDM_EDIT_MEMO, 0);
    ServeAsTheProgram();
    ASSERT_TRUE(kv::StatusWord & kv::kStatusMemoEditing);
    HWND memo = kv::Pane(kv::kMemoPane).window;
    for (Typing typing : kTypings) EXPECT_EQ(TypedInto(memo, typing, kTyped), kTyped) << TypingName(typing);
    ModalScript script;
    script.Click(IDYES);  // 035: the typed memo is given up
    kv::ConfirmEndMemoEdit(false);
    EXPECT_FALSE(kv::StatusWord & kv::kStatusMemoEditing);
}

TEST_F(TypedTextTest, TheSearchWordBoxTakesTypedJapaneseAndTypingDrivesNameCompletion) {
    kv::LastSearchFlags = kv::kInitialSearchFlags;
    kv::LastSearchWord[0] = 0;
    SendMessageA(main, WM_COMMAND, IDM_SEARCH, 0);
    ServeAsTheProgram();
    HWND find = kv::Pane(kv::kSearchPane).window;
    ASSERT_NE(find, nullptr);
    HWND word = GetDlgItem(find, IDC_FIND_WORD);
    for (Typing typing : kTypings) EXPECT_EQ(TypedInto(word, typing, kTyped), kTyped) << TypingName(typing);

    // the co-staff target completes a typed reading with the persons it may mean
    SendMessageA(find, WM_COMMAND, IDM_FIND_TARGET_FIRST + kv::kTargetCoStaff, 0);
    ServeAsTheProgram();
    EXPECT_EQ(TypedInto(word, Typing::kKeyboard, "ミフネ"), "ミフネ");
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(find, IDC_FIND_COMPLETION)));
    EXPECT_EQ(ItemTexts(find, IDC_FIND_COMPLETION), std::vector<std::string>({"三船敏郎"}));
}

TEST_F(TypedTextTest, TheGenreRenameFieldTakesTypedJapaneseWhole) {
    SendMessageA(main, WM_COMMAND, IDM_GENRE_TREE, 0);
    ServeAsTheProgram();
    HWND window = kv::Pane(kv::kGenreTreePane).window;
    ASSERT_NE(window, nullptr);
    HWND tree = GetDlgItem(window, IDC_TREE_TREE);
    for (Typing typing : kTypings) {
        // the tree is built again after each edit: its first genre is looked up each time
        HTREEITEM genre = TreeView_GetChild(tree, TreeView_GetRoot(tree));
        ASSERT_NE(genre, nullptr);
        SetFocus(tree);
        ServeAsTheProgram();
        HWND edit = TreeView_EditLabel(tree, genre);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(TypedInto(edit, typing, kTyped), kTyped) << TypingName(typing);
        TreeView_EndEditLabelNow(tree, TRUE);  // given up: the genre keeps its name
        ServeAsTheProgram();
    }
}

}  // namespace
}  // namespace kvtest
