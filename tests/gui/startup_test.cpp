// The program's start-up and its end, through the real main window in this process: the
// window without a catalogue and with one named on the command line, its children, toolbar
// and menus, its smallest size, its place in the settings, the close with an unsaved memo and
// what the ends release and write.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <functional>
#include <string>
#include <vector>

#include "base/display_areas.h"
#include "base/layout.h"
#include "base/profile.h"
#include "base/win/drawing.h"
#include "gui/harness.h"
#include "gui/main_window_fixture.h"
#include "resources/resource.h"
#include "shell/main_tables.h"
#include "shell/win/help.h"
#include "shell/win/panes.h"
#include "shell/win/settings_registry.h"
#include "shell/win/toolbar.h"

namespace kvtest {
namespace {

// Gives the name as the class was registered, such as "ListBox", whatever letter case the window
// was created with. A failed call leaves the zeroed buffer and so an empty string.
std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// The outer rectangle in screen coordinates, frame included.
RECT WindowRect(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return r;
}

// A child's rectangle in its parent's client coordinates.
RECT ChildRect(HWND child) {
    RECT r = WindowRect(child);
    // A null source window stands for the screen, and the rectangle is converted as its two corner
    // points. With the parent's client area beginning at (100, 200), a child at (140, 230) comes
    // out at (40, 30).
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The caller says whether the item is a position or a command id. For a missing item GetMenuState
// answers with all bits set, which reads as greyed here.
bool MenuGreyed(HMENU menu, UINT item, UINT by) { return (GetMenuState(menu, item, by) & MF_GRAYED) != 0; }

// The ids of the toolbar's buttons in order (0 for a separator) and their states.
struct Button {
    int command;
    int image;
    bool separator, enabled, hidden;
};
std::vector<Button> Buttons(HWND toolbar) {
    std::vector<Button> out;
    int n = static_cast<int>(SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        // The toolbar writes the record through this pointer, which works because the window
        // belongs to this process.
        TBBUTTON b{};
        SendMessageA(toolbar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&b));
        out.push_back({b.idCommand, b.iBitmap, (b.fsStyle & BTNS_SEP) != 0, (b.fsState & TBSTATE_ENABLED) != 0,
                       (b.fsState & TBSTATE_HIDDEN) != 0});
    }
    return out;
}

TEST_F(MainWindowTest, StartsWithoutACatalogueWithItsChildrenHidden) {
    EXPECT_EQ(WindowText(main), "Kinovar");
    EXPECT_FALSE(kv::Shell.catalogueLoaded);
    HMENU menu = GetMenu(main);
    // The menus of the bar are asked for by position, as a popup has no command id of its own.
    EXPECT_TRUE(MenuGreyed(menu, 1, MF_BYPOSITION));  // 編集
    EXPECT_TRUE(MenuGreyed(menu, 2, MF_BYPOSITION));  // 表示
    EXPECT_FALSE(MenuGreyed(menu, 0, MF_BYPOSITION));

    // the five children of the descriptor table, hidden, with their control ids and styles
    for (const kv::PaneDescriptor& d : kv::MainPaneDescriptors) {
        SCOPED_TRACE(d.controlId);
        HWND w = kv::Shell.panes[d.slot].window;
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(GetParent(w), main);
        EXPECT_EQ(GetDlgCtrlID(w), d.controlId);
        // The table writes "EDIT" where the system reports "Edit", so the names are mapped and not
        // compared directly. The std::string makes it a comparison of contents and not of
        // pointers.
        EXPECT_EQ(ClassOf(w), d.className == std::string("EDIT") ? "Edit" : "ListBox");
        // a list box shows its scroll bars only when it needs them
        const DWORD scrollBars = WS_VSCROLL | WS_HSCROLL;
        // The scroll bar bits are masked on both sides, as they come and go with the contents.
        // WS_CLIPSIBLINGS is taken off the window's side only, so a descriptor must not name it.
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE)) & ~(WS_CLIPSIBLINGS | scrollBars), d.style & ~scrollBars);
        EXPECT_FALSE(IsWindowVisible(w));
        EXPECT_NE(kv::Shell.panes[d.slot].savedProcedure, nullptr);
        RECT r = ChildRect(w);
        // All the children lie at the same place: the left column, as wide as the index pane in
        // the settings, below the top area.
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.top, kv::Layout.topHeight);
        EXPECT_EQ(r.right - r.left, kv::ProfileEnv.indexPaneWidth);
    }
    // nothing lives in the records of the tool windows yet
    for (int slot = kv::kPersonListPane; slot < kv::kPaneCount; ++slot) EXPECT_EQ(kv::Shell.panes[slot].window, nullptr);
}

TEST_F(MainWindowTest, TheToolbarHasItsThirteenEntriesInItsHolder) {
    HWND holder = kv::Shell.toolbarHolder;
    HWND toolbar = kv::Shell.toolbar;
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(ClassOf(holder), "Static");
    EXPECT_EQ(GetDlgCtrlID(holder), IDC_TOOLBAR_HOLDER);
    EXPECT_EQ(GetDlgCtrlID(toolbar), IDC_TOOLBAR);
    // The toolbar sits in the holder and not directly in the main window. Its notifications go to
    // its parent, so the holder is what answers for the tooltips.
    EXPECT_EQ(GetParent(toolbar), holder);
    // child, visible, border, tooltips, wrapable (the toolbar adds its own CCS_TOP)
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(toolbar, GWL_STYLE)) & 0x50800300u, 0x50800300u);
    RECT client;
    GetClientRect(main, &client);
    RECT place = ChildRect(holder);
    EXPECT_EQ(place.left, kv::ProfileEnv.indexPaneWidth);
    EXPECT_EQ(place.top, 0);
    EXPECT_EQ(place.right, client.right);
    RECT bar = WindowRect(toolbar);
    // The holder is one pixel lower than the toolbar in it: a bar 30 high gives 29. The layout
    // keeps the same figure, and the two must not drift apart.
    EXPECT_EQ(place.bottom - place.top, bar.bottom - bar.top - 1);
    EXPECT_EQ(kv::Layout.toolbarHeight, bar.bottom - bar.top - 1);

    std::vector<Button> buttons = Buttons(toolbar);
    ASSERT_EQ(buttons.size(), 13u);
    for (size_t i = 0; i < buttons.size(); ++i) {
        const kv::ToolbarEntry& e = kv::ToolbarEntries[i];
        // A negative image marks a separator in the table. Its command and states mean nothing, so
        // the rest of the loop passes it over.
        EXPECT_EQ(buttons[i].separator, e.image < 0) << i;
        if (e.image < 0) continue;
        EXPECT_EQ(buttons[i].command, e.command) << i;
        EXPECT_EQ(buttons[i].image, e.image) << i;
        // The four commands that are disabled while no catalogue is loaded. The remaining buttons
        // must be enabled, the hidden one included.
        bool disabled = e.command == IDM_DELETE_LAST_LETTER || e.command == IDM_ALPHABET_GRID ||
                        e.command == IDM_HISTORY_BACK || e.command == IDM_HISTORY_FORWARD;
        EXPECT_EQ(buttons[i].enabled, !disabled) << e.command;
        EXPECT_EQ(buttons[i].hidden, e.command == IDM_ATTACHED_IMAGE) << e.command;
    }
    // all nine images of the strip are there, although seven are announced
    HIMAGELIST images = reinterpret_cast<HIMAGELIST>(SendMessageA(toolbar, TB_GETIMAGELIST, 0, 0));
    ASSERT_NE(images, nullptr);
    EXPECT_GE(ImageList_GetImageCount(images), 9) << ImageList_GetImageCount(images);
    // the free area begins half a button after the last one (taken while it was shown)
    RECT last;
    // A hidden button has no rectangle to ask for, so it is shown for the measurement and hidden
    // again, which restores the state the program left.
    SendMessageA(toolbar, TB_HIDEBUTTON, IDM_ATTACHED_IMAGE, FALSE);
    // Index 12 is the last of the thirteen entries. A button from 300 to 324 would put the start
    // of the free area at 324 + 12 = 336.
    ASSERT_TRUE(SendMessageA(toolbar, TB_GETITEMRECT, 12, reinterpret_cast<LPARAM>(&last)));
    SendMessageA(toolbar, TB_HIDEBUTTON, IDM_ATTACHED_IMAGE, TRUE);
    EXPECT_EQ(kv::Layout.buttonsEnd, last.right + (last.right - last.left) / 2);
}

// The tooltip the holder answers for a button.
std::string Tooltip(HWND holder, UINT command) {
    // Builds the request a tooltip control would send, so no mouse has to rest on a button. The
    // button's command travels in idFrom, and the answer comes back in the same record.
    NMTTDISPINFOA info{};
    info.hdr.hwndFrom = holder;
    info.hdr.idFrom = command;
    info.hdr.code = TTN_NEEDTEXTA;
    SendMessageA(holder, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    // The answer may point into the record itself, so it is copied into the string before the
    // record goes out of scope. No answer gives an empty string.
    return info.lpszText ? info.lpszText : "";
}

TEST_F(MainWindowTest, TooltipsComeFromTheStringTableWithTheModesSubstitutions) {
    HWND holder = kv::Shell.toolbarHolder;
    // the toolbar asks its holder which form of the notifications it takes: the ANSI one
    EXPECT_EQ(SendMessageA(holder, WM_NOTIFYFORMAT, reinterpret_cast<WPARAM>(kv::Shell.toolbar), NF_QUERY), NFR_ANSI);
    EXPECT_EQ(Tooltip(holder, IDM_SEARCH), "検索");
    EXPECT_EQ(Tooltip(holder, IDM_DELETE_LAST_LETTER), "最後の文字を削除");
    EXPECT_EQ(Tooltip(holder, IDM_HISTORY_BACK), "履歴戻る");
    EXPECT_EQ(Tooltip(holder, IDM_ATTACHED_IMAGE), "画像の表示");
    EXPECT_EQ(Tooltip(holder, IDM_PERSON_INDEX), "人名索引");
    EXPECT_EQ(Tooltip(holder, IDM_ALPHABET_GRID), "英字索引表");
    // The mode bits are set by hand, without switching any index, so the changed texts can come
    // from the status word alone. A button without a mode, such as the search, keeps its text.
    kv::StatusWord |= kv::kStatusPersonIndex | kv::kStatusAlphabetGrid;
    EXPECT_EQ(Tooltip(holder, IDM_PERSON_INDEX), "題名索引");
    EXPECT_EQ(Tooltip(holder, IDM_ALPHABET_GRID), "かな索引表");
    EXPECT_EQ(Tooltip(holder, IDM_SEARCH), "検索");
}

TEST_F(MainWindowTest, ThePersonIndexSwitchChangesTheButtonImageAndTheMenuText) {
    char text[64];
    // True stands for the person index being shown, so both the menu text and the image then offer
    // the way back to the titles. The second half returns the button to its first state.
    kv::SetPersonIndexButton(true);
    GetMenuStringA(GetMenu(main), IDM_PERSON_INDEX, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "題名索引(&X)\tCtrl+I");
    EXPECT_EQ(SendMessageA(kv::Shell.toolbar, TB_GETBITMAP, IDM_PERSON_INDEX, 0), kv::kImageTitleIndex);
    kv::SetPersonIndexButton(false);
    GetMenuStringA(GetMenu(main), IDM_PERSON_INDEX, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "人名索引(&X)\tCtrl+I");
    EXPECT_EQ(SendMessageA(kv::Shell.toolbar, TB_GETBITMAP, IDM_PERSON_INDEX, 0), kv::kImagePersonIndex);
}

TEST_F(MainWindowTest, TheRestoredWindowIsNeverSmallerThan480By320) {
    // The limits are tested on the restored window, since a maximised one takes its size from the
    // screen.
    ShowWindow(main, SW_RESTORE);
    // Width and height are limited apart from each other: 400 by 600 becomes 480 by 600, and 700
    // by 100 becomes 700 by 320. The last case is the limit itself and must pass unchanged.
    struct {
        int width, height;
        int minWidth, minHeight;
    } cases[] = {{300, 200, 480, 320}, {400, 600, 480, 600}, {700, 100, 700, 320}, {480, 320, 480, 320}};
    for (auto& c : cases) {
        SetWindowPos(main, nullptr, 0, 0, c.width, c.height, SWP_NOMOVE | SWP_NOZORDER);
        DrainMessages();
        RECT r = WindowRect(main);
        EXPECT_EQ(r.right - r.left, c.minWidth) << c.width << "x" << c.height;
        EXPECT_EQ(r.bottom - r.top, c.minHeight) << c.width << "x" << c.height;
        // the settings keep the size, the layout the client area
        EXPECT_EQ(kv::ProfileEnv.mainWindow.width, c.minWidth);
        EXPECT_EQ(kv::ProfileEnv.mainWindow.height, c.minHeight);
        RECT client;
        GetClientRect(main, &client);
        EXPECT_EQ(kv::Layout.clientWidth, client.right);
        EXPECT_EQ(kv::Layout.clientHeight, client.bottom);
        // The lists get what is left below the top area: a client height of 280 with a top of 60
        // would give 220.
        EXPECT_EQ(kv::Layout.listHeight, client.bottom - kv::Layout.topHeight);
        EXPECT_EQ(ChildRect(kv::Shell.toolbarHolder).right, client.right);
    }
}

TEST_F(MainWindowTest, ThePlaceAndTheMaximisedStateGoIntoTheSettings) {
    ShowWindow(main, SW_RESTORE);
    // Place and size are set to values of their own, so that the later checks can tell a kept
    // value from one overwritten.
    SetWindowPos(main, nullptr, 40, 30, 640, 480, SWP_NOZORDER);
    DrainMessages();
    EXPECT_EQ(kv::ProfileEnv.mainWindow.x, 40);
    EXPECT_EQ(kv::ProfileEnv.mainWindow.y, 30);
    EXPECT_EQ(kv::ProfileEnv.mainWindow.width, 640);
    EXPECT_FALSE(kv::ProfileEnv.flags & kv::kProfileMaximized);
    ShowWindow(main, SW_MAXIMIZE);
    DrainMessages();
    EXPECT_TRUE(kv::ProfileEnv.flags & kv::kProfileMaximized);
    // the restored place is kept while maximised
    EXPECT_EQ(kv::ProfileEnv.mainWindow.x, 40);
    EXPECT_EQ(kv::ProfileEnv.mainWindow.width, 640);
    ShowWindow(main, SW_RESTORE);
    DrainMessages();
    EXPECT_FALSE(kv::ProfileEnv.flags & kv::kProfileMaximized);
    // a corner off the screen to the left is not kept
    SetWindowPos(main, nullptr, -20, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    DrainMessages();
    EXPECT_EQ(kv::ProfileEnv.mainWindow.x, 40);
}

TEST_F(MainWindowTest, ClosingWithAnUnsavedMemoAsksAndNoKeepsTheProgramRunning) {
    // The two bits alone make the program believe in an unsaved memo; no memo window is opened.
    kv::StatusWord |= kv::kStatusMemoEditing | kv::kStatusMemoChanged;
    {
        // The script must exist before the close is sent, as the question runs inside that call.
        // Its own scope ends it before the next script starts.
        ModalScript script;
        script.Click(IDNO);
        SendMessageA(main, WM_CLOSE, 0, 0);
        ASSERT_EQ(script.seen().size(), 1u);
        EXPECT_EQ(script.seen()[0].text, "035 メモの編集を中止しますか");
    }
    EXPECT_TRUE(IsWindow(main));
    // After a No the editing goes on, so its bit must survive along with the window.
    EXPECT_TRUE(kv::StatusWord & kv::kStatusMemoEditing);
    {
        ModalScript script;
        script.Click(IDYES);
        SendMessageA(main, WM_CLOSE, 0, 0);
        EXPECT_TRUE(script.finished());
    }
    EXPECT_FALSE(IsWindow(main));
    // After a Yes the window is gone and both bits are cleared, not only the one for the change.
    EXPECT_FALSE(kv::StatusWord & (kv::kStatusMemoEditing | kv::kStatusMemoChanged));
}

TEST_F(MainWindowTest, TheEndsReleaseWhatStartUpMadeAndOnlyTheNormalOneWritesTheSettings) {
    EXPECT_NE(kv::Shared.listFont, nullptr);
    EXPECT_NE(kv::Shared.gridFont, nullptr);
    EXPECT_NE(kv::Shared.greyPen, nullptr);
    EXPECT_NE(kv::Shared.handCursor, nullptr);
    EXPECT_NE(kv::Shared.staffMenu, nullptr);
    EXPECT_EQ(GetMenuItemID(kv::Shared.staffMenu, 0), static_cast<UINT>(IDM_COPY));
    EXPECT_EQ(GetMenuItemID(kv::Shared.staffMenu, 4), static_cast<UINT>(IDM_EDIT_STAFF_MEMO));
    // the release before a fatal exit: drawing objects and menus go, nothing is written
    kv::ProfileEnv.calendarYear = 1999;
    kv::User().ReleaseForExit();
    EXPECT_EQ(kv::Shared.listFont, nullptr);
    EXPECT_EQ(kv::Shared.gridBrush, nullptr);
    EXPECT_EQ(kv::Shared.bluePen, nullptr);
    EXPECT_EQ(kv::Shared.staffMenu, nullptr);
    EXPECT_EQ(kv::Shell.accelerators, nullptr);
    HKEY key;
    // The key must not exist at all yet, which also shows that start-up did not make it. A failed
    // open yields no key, so there is nothing to close.
    EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, kv::kProfileKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    // the normal end writes the record
    SendMessageA(main, WM_CLOSE, 0, 0);
    kv::ShutDownProgram();
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kv::kProfileKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    kv::ProfileEnvRecord stored{};
    // On entry size tells the room in the record, on return the bytes stored. It is therefore
    // checked against 128 after the read and not before.
    DWORD type = 0, size = sizeof stored;
    EXPECT_EQ(RegQueryValueExA(key, "Env", nullptr, &type, reinterpret_cast<BYTE*>(&stored), &size), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(size, 128u);
    EXPECT_EQ(stored.version, 0x0503);
    EXPECT_EQ(stored.calendarYear, 1999);
}

TEST_F(MainWindowTest, HelpOpensThePageBesideTheProgramOrAHelpFileWhereOneIsThere) {
    // The folder comes with its closing separator, since the file names are appended to it
    // directly.
    std::string folder = BesideThisProgram("");
    kv::HelpTarget target = kv::ChooseHelp();
    EXPECT_FALSE(target.winHelp);
    EXPECT_EQ(std::string(target.path), folder + "Kinovar.html");
    std::string hlp = folder + "Kinovar.hlp";
    // An empty file is enough, because the choice depends on the help file being there and not on
    // what it holds.
    HANDLE f = CreateFileA(hlp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    CloseHandle(f);
    target = kv::ChooseHelp();
    // Removed right after the second choice and before the checks, so that no later test finds a
    // help file beside the program.
    DeleteFileA(hlp.c_str());
    EXPECT_TRUE(target.winHelp);
    EXPECT_EQ(std::string(target.path), hlp);
}

TEST_F(MainWindowTest, HelpWithNoProgramForThePageSaysSoAndWhereThePageIs) {
    // the page beside the program, and no program in this prefix that opens .html files
    std::string page = BesideThisProgram("Kinovar.html");
    // The page is made only where none exists, and only a page made here is deleted again. One
    // that was already there is left alone.
    bool made = GetFileAttributesA(page.c_str()) == INVALID_FILE_ATTRIBUTES;
    if (made) {
        HANDLE f = CreateFileA(page.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(f, INVALID_HANDLE_VALUE);
        CloseHandle(f);
    }
    char program[MAX_PATH] = {};
    // FindExecutable reports success with a value above 32, so 32 or less means that no program is
    // registered for the page.
    bool noProgram = reinterpret_cast<INT_PTR>(FindExecutableA(page.c_str(), nullptr, program)) <= 32;
    ModalScript script;
    script.Click(IDOK);
    SendMessageA(main, WM_COMMAND, IDM_HELP_CONTENTS, 0);
    // The page is deleted before the skip, because GTEST_SKIP returns from the test and anything
    // after it would not run.
    if (made) DeleteFileA(page.c_str());
    if (!noProgram) GTEST_SKIP() << "this prefix opens .html files with " << program;
    ASSERT_EQ(script.seen().size(), 1u);
    EXPECT_EQ(script.seen()[0].text,
              "086 ヘルプのページを開くプログラムがありません\n" + page);
    EXPECT_EQ(script.seen()[0].buttons, std::vector<int>({IDOK}));
}

// --- a catalogue named on the command line ---

// Starts the program with a copy of the sample on its command line (without the base
// fixture's own open).
class CommandLineTest : public CatalogueWindowTest {
protected:
    // Calls the main window's set-up directly and so passes over the one in between, which would
    // open a catalogue of its own. Whatever is open afterwards came from the command line.
    void SetUp() override { MainWindowTest::SetUp(); }
    void TearDown() override {
        // The program is ended first and the copy deleted after it, since a file still open could
        // not be removed. An empty name means that no copy was made.
        MainWindowTest::TearDown();
        if (!copy.empty()) DeleteFileA(copy.c_str());
    }
    std::string CopyOfSample(const char* name) {
        copy = ScratchPath(name);
        // The last argument lets the copy replace one left by an earlier run. The sample itself is
        // never opened, so a test cannot change it.
        CopyFileA(SamplePath().c_str(), copy.c_str(), FALSE);
        return copy;
    }
    // The signs of an opened catalogue: the full path in the caption, a file handle, the sample's
    // 62 movies, and the second and third menus usable, which are greyed without a catalogue.
    void ExpectOpened() {
        EXPECT_EQ(WindowText(main), "Kinovar : " + copy);
        EXPECT_NE(kv::Catalogue.handle, kv::kNoFile);
        EXPECT_EQ(kv::Model.movieCount, 62u);
        EXPECT_TRUE(kv::Shell.catalogueLoaded);
        EXPECT_FALSE(GetMenuState(GetMenu(main), 1, MF_BYPOSITION) & MF_GRAYED);
        EXPECT_FALSE(GetMenuState(GetMenu(main), 2, MF_BYPOSITION) & MF_GRAYED);
    }
    // Set while the command line is built, and needed later for the expected caption and for the
    // deletion.
    std::string copy;
};

class QuotedCommandLineTest : public CommandLineTest {
    // The name holds a blank, so cutting at the first blank would fail. The words after the
    // closing quote must be dropped, or the caption would not match.
    std::string CommandLine() override { return "\"" + CopyOfSample("with blanks.dat") + "\" ignored words"; }
};
class PlainCommandLineTest : public CommandLineTest {
    // Without quotes nothing is cut off: the whole line is the path, even where the scratch
    // folder's own name has blanks.
    std::string CommandLine() override { return CopyOfSample("plain.dat"); }
};

TEST_F(QuotedCommandLineTest, OpensTheFileBetweenTheQuotes) { ExpectOpened(); }

TEST_F(PlainCommandLineTest, OpensTheWholeLine) { ExpectOpened(); }

}  // namespace
}  // namespace kvtest
