// The file commands through the real main window and the real common dialogs, answered by the
// test: new (40005), open (40006) with a healthy and a damaged file, optimise (40008) with its
// ".bak" swap, text export (40007) with both boxes of its save dialog, and the menu states of
// no catalogue, a loaded one and one read by force.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "gui/harness.h"
#include "gui/main_window_fixture.h"
#include "output/export.h"
#include "output/resource_ids.h"
#include "resources/resource.h"
#include "shell/win/catalogue_window.h"
#include "store/file.h"
#include "store/model.h"
#include "store/resource_ids.h"
#include "store/status.h"

namespace kvtest {
namespace {

// The file name box of the common file dialogs.
constexpr int kFileNameBox = 0x47C;

// Binary mode keeps "\r\n" and the exact size, which the tests compare. A file that cannot be
// opened gives an empty string, so a missing file shows up as a failed comparison and not as an
// error of its own.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// True for a folder as well as a file; IsFile below tells the two apart.
bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// What a file dialog showed.
struct SeenFileDialog {
    std::string caption;
    std::string name;  // the file name it proposed
    bool memos = false, persons = false;  // the TXOUT boxes, when it has them
    // Stays false unless the TXOUT part was found, so that boxes which are missing are not
    // mistaken for boxes which are unchecked.
    bool hasBoxes = false;
};

// Answers a file dialog: notes what it shows, lets `change` work its TXOUT part (when it has
// one), types the path into the name box and presses OK.
ModalScript::Step AnswerFileDialog(const std::string& path, SeenFileDialog* seen,
                                   std::function<void(HWND part)> change = nullptr) {
    // The step runs later, when the dialog is up, so the path and `change` are copied into it.
    // `seen` is copied only as a pointer: what it points to must outlive the script.
    return [=](HWND dialog) {
        seen->caption = WindowText(dialog);
        seen->name = ControlText(dialog, kFileNameBox);
        // "#32770" is the window class of dialogs; the extra controls sit in a child dialog of the
        // file dialog. The first such child counts only if it really holds the memo box, so the
        // same step also serves the dialogs without boxes.
        HWND part = FindWindowExA(dialog, nullptr, "#32770", nullptr);
        if (part && GetDlgItem(part, IDC_TXOUT_MEMOS)) {
            seen->hasBoxes = true;
            seen->memos = IsDlgButtonChecked(part, IDC_TXOUT_MEMOS) == BST_CHECKED;
            seen->persons = IsDlgButtonChecked(part, IDC_TXOUT_PERSONS) == BST_CHECKED;
            // Runs after the two states were noted, so `seen` keeps what the dialog started with
            // even when `change` unchecks a box.
            if (change) change(part);
        }
        SetControlText(dialog, kFileNameBox, path);
        // Posted, not sent: the step returns before the dialog acts on OK and closes.
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    };
}

// With MF_BYPOSITION `item` is a place in the menu bar counted from 0, so 1 is the second menu.
// GetMenuState returns -1 for an item that does not exist, which has every bit set: a missing item
// counts as greyed here.
bool MenuGreyed(HWND main, UINT item, UINT by = MF_BYCOMMAND) {
    return (GetMenuState(GetMenu(main), item, by) & MF_GRAYED) != 0;
}

// Adds to the catalogue window fixture a way to send menu commands and a list of files that are
// deleted when the test ends, whether it passed or not. Scratch gives out a path and enters it in
// the list; tests that learn a path in another way, such as a ".bak" name, push it themselves.
class FileCommandsTest : public CatalogueWindowTest {
protected:
    void TearDown() override {
        // The base goes first: Windows refuses to delete a file that is still held open without
        // delete sharing.
        CatalogueWindowTest::TearDown();
        for (const std::string& f : scratch) DeleteFileA(f.c_str());
    }
    std::string Scratch(const char* name) {
        std::string p = ScratchPath(name);
        // Removes what an earlier run or an earlier round of the same test left under this name,
        // so a file found there later was made by the command under test.
        DeleteFileA(p.c_str());
        scratch.push_back(p);
        return p;
    }
    // SendMessageA returns only once the command is done, with its modal dialogs opened and
    // closed. The script that answers them must therefore be set up before the call, and the
    // results can be checked right after it.
    void Command(UINT id) { SendMessageA(main, WM_COMMAND, id, 0); }
    std::vector<std::string> scratch;
};

TEST_F(FileCommandsTest, NewMakesAnEmptyCatalogueAtTheChosenPath) {
    std::string made = Scratch("new catalogue.dat");
    SeenFileDialog seen;
    ModalScript script;
    std::string registration;
    script.Then(AnswerFileDialog(made, &seen));
    // the movie dialog opens at once for the first movie; the user closes it
    script.Then([&](HWND dialog) {
        registration = WindowText(dialog);
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    Command(IDM_NEW);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(registration, "映画の登録変更");
    EXPECT_EQ(seen.caption, "新規作成 - 初期ファイルの保存");
    EXPECT_EQ(seen.name, "");
    // 64 bytes are the header alone, with no records after it.
    EXPECT_EQ(ReadFile(made).size(), 64u);
    EXPECT_EQ(ReadFile(made).substr(0, 7), "Kinovar");
    EXPECT_EQ(WindowText(main), "Kinovar : " + made);
    EXPECT_EQ(kv::Model.movieCount, 0u);
    EXPECT_TRUE(kv::Shell.catalogueLoaded);
    // the catalogue before it was closed, its header written back
    EXPECT_EQ(ReadFile(path).substr(0, 7), "Kinovar");
}

TEST_F(FileCommandsTest, OpenTakesTheChosenFileAndCancelKeepsTheOpenOne) {
    std::string other = Scratch("other.dat");
    ASSERT_TRUE(CopyFileA(SamplePath().c_str(), other.c_str(), FALSE));
    {
        // The block ends this script before the next one is set up for the second dialog.
        ModalScript script;
        script.Click(IDCANCEL);
        Command(IDM_OPEN);
        EXPECT_TRUE(script.finished());
    }
    EXPECT_EQ(WindowText(main), "Kinovar : " + path);
    EXPECT_NE(kv::Catalogue.handle, kv::kNoFile);

    SeenFileDialog seen;
    ModalScript script;
    script.Then(AnswerFileDialog(other, &seen));
    Command(IDM_OPEN);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(seen.caption, "ファイルを開く");
    EXPECT_EQ(WindowText(main), "Kinovar : " + other);
    // The copy has the same 62 movies as the sample, so the count shows that it was read; it is
    // the caption above that shows which file is open.
    EXPECT_EQ(kv::Model.movieCount, 62u);
}

TEST_F(FileCommandsTest, TheToolWindowsHideWhileTheDialogIsOpenAndTheFocusComesBack) {
    HWND tool = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "search", WS_POPUP | WS_VISIBLE, 20, 20, 120, 80, main,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
    // The pane entry is pointed at a plain popup, so the hiding can be watched without opening the
    // search window.
    kv::Pane(kv::kSearchPane).window = tool;
    HWND list = kv::Pane(kv::kTitleListPane).window;
    ShowWindow(list, SW_SHOW);
    // The focus is expected back on the active pane's window once the dialog has closed.
    kv::Shell.activePane = &kv::Pane(kv::kTitleListPane);
    bool hidden = false;
    int depth = 0;
    HWND owner = nullptr;
    ModalScript script;
    script.Then([&](HWND dialog) {
        // These values hold only while the dialog is open, so they are taken inside the step and
        // compared after the command has returned.
        hidden = !IsWindowVisible(tool);
        depth = kv::ModalDepth;
        owner = GetWindow(dialog, GW_OWNER);
        ClickButton(dialog, IDCANCEL);
    });
    Command(IDM_OPEN);
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(hidden);
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(owner, main);
    EXPECT_TRUE(IsWindowVisible(tool));
    EXPECT_EQ(kv::ModalDepth, 0);
    EXPECT_EQ(GetFocus(), list);
    // Cleared before the window goes, so the pane table never holds the handle of a destroyed
    // window.
    kv::Pane(kv::kSearchPane).window = nullptr;
    DestroyWindow(tool);
}

TEST_F(FileCommandsTest, TheMenusFollowTheCatalogue) {
    // loaded: the Edit and View menus and the catalogue's commands are there
    SendMessageA(main, WM_INITMENU, reinterpret_cast<WPARAM>(GetMenu(main)), 0);
    EXPECT_FALSE(MenuGreyed(main, 1, MF_BYPOSITION));
    EXPECT_FALSE(MenuGreyed(main, 2, MF_BYPOSITION));
    for (UINT id : {IDM_EXPORT_TEXT, IDM_OPTIMISE, IDM_PRINT, IDM_REGISTER_MOVIE, IDM_SEARCH, IDM_CALENDAR,
                    IDM_GENRE_TREE})
        EXPECT_FALSE(MenuGreyed(main, id)) << id;
    for (UINT id : {IDM_UNDO_DELETE, IDM_END_MEMO_EDIT, IDM_PERSONAL_INFO, IDM_HISTORY_BACK}) EXPECT_TRUE(MenuGreyed(main, id)) << id;

    // memo editing greys most of them, and the file commands refuse
    kv::StatusWord |= kv::kStatusMemoEditing;
    // Windows sends WM_INITMENU when a menu is about to open. Sending it by hand brings the item
    // states up to date with the changed status word without a menu on the screen.
    SendMessageA(main, WM_INITMENU, reinterpret_cast<WPARAM>(GetMenu(main)), 0);
    for (UINT id : {IDM_OPEN, IDM_NEW, IDM_EXPORT_TEXT, IDM_OPTIMISE, IDM_REGISTER_MOVIE}) EXPECT_TRUE(MenuGreyed(main, id)) << id;
    EXPECT_FALSE(MenuGreyed(main, IDM_END_MEMO_EDIT));
    {
        ModalScript script;
        script.Click(IDOK);
        // A command sent directly is not stopped by a greyed menu item, so this reaches the
        // refusal in the command itself.
        Command(IDM_OPEN);
        ASSERT_EQ(script.seen().size(), 1u);
        EXPECT_EQ(script.seen()[0].text, "034 メモの編集中です");
    }
    // The status bit was set by hand, so it is taken back by hand before the catalogue is closed.
    kv::StatusWord &= ~kv::kStatusMemoEditing;

    // closed: only new and open stay, the Edit and View menus are greyed
    kv::CloseCatalogue(1);
    EXPECT_EQ(WindowText(main), "Kinovar");
    // Checked before the next WM_INITMENU: closing itself has to grey the two menus of the bar,
    // while the single commands below are looked at after the refresh.
    EXPECT_TRUE(MenuGreyed(main, 1, MF_BYPOSITION));
    EXPECT_TRUE(MenuGreyed(main, 2, MF_BYPOSITION));
    SendMessageA(main, WM_INITMENU, reinterpret_cast<WPARAM>(GetMenu(main)), 0);
    EXPECT_FALSE(MenuGreyed(main, IDM_OPEN));
    EXPECT_FALSE(MenuGreyed(main, IDM_NEW));
    for (UINT id : {IDM_EXPORT_TEXT, IDM_OPTIMISE, IDM_PRINT, IDM_SEARCH}) EXPECT_TRUE(MenuGreyed(main, id)) << id;
}

TEST_F(FileCommandsTest, CloseCatalogueEmptiesTheWindowAndWithFlagTwoLeavesTheMenus) {
    HWND list = kv::Pane(kv::kTitleListPane).window;
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("x"));
    ShowWindow(kv::Pane(kv::kMemoPane).window, SW_SHOW);
    // Sets by hand the states that closing has to undo, so that the checks below cannot pass
    // merely because nothing was set.
    kv::StatusWord |= kv::kStatusPanesVisible | kv::kStatusPersonIndex | kv::kStatusTypedIndex;
    kv::Shell.activePane = &kv::Pane(kv::kMemoPane);
    // 3 is flag 1 together with flag 2. The test above closes with 1 alone and finds the Edit menu
    // greyed; with 2 added it stays available.
    EXPECT_EQ(kv::CloseCatalogue(3), 0);
    EXPECT_EQ(kv::Catalogue.handle, kv::kNoFile);
    EXPECT_FALSE(kv::Shell.catalogueLoaded);
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 0);
    for (int slot = kv::kTitlePane; slot <= kv::kTitleListPane; ++slot) EXPECT_FALSE(IsWindowVisible(kv::Shell.panes[slot].window));
    EXPECT_FALSE(kv::StatusWord & (kv::kStatusPanesVisible | kv::kStatusPersonIndex | kv::kStatusTypedIndex | kv::kStatusFilling));
    EXPECT_EQ(kv::Shell.activePane, &kv::Pane(kv::kTitleListPane));
    EXPECT_FALSE(MenuGreyed(main, 1, MF_BYPOSITION));  // flag 2
    char text[64];
    GetMenuStringA(GetMenu(main), IDM_PERSON_INDEX, text, sizeof text, MF_BYCOMMAND);
    // With the person index bit cleared, the menu item has to carry this text.
    EXPECT_STREQ(text, "人名索引(&X)\tCtrl+I");
    // nothing more to close
    EXPECT_EQ(kv::CloseCatalogue(1), 0);
}

TEST_F(FileCommandsTest, OptimiseSwapsTheCompactedCopyInAndReopensIt) {
    std::string before = ReadFile(path);
    // Cuts the last four characters, so the path must end in a dot and three letters: "a.dat"
    // becomes "a" and then "a.bak".
    std::string bak = path.substr(0, path.size() - 4) + ".bak";
    scratch.push_back(bak);
    {
        ModalScript script;
        script.Click(IDCANCEL);
        Command(IDM_OPTIMISE);
        ASSERT_EQ(script.seen().size(), 1u);
        EXPECT_EQ(script.seen()[0].text, "050 ファイルの最適化を開始します");
    }
    // Cancelling the first message must leave no trace: no ".bak" file, and the catalogue still
    // loaded.
    EXPECT_FALSE(Exists(bak));
    EXPECT_TRUE(kv::Shell.catalogueLoaded);

    ModalScript script;
    script.Click(IDOK);
    Command(IDM_OPTIMISE);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    DrainMessages();  // the posted open of the compacted file
    // the old file is the .bak file, byte for byte after its header
    std::string old = ReadFile(bak);
    ASSERT_EQ(old.size(), before.size());
    // The first 64 bytes are left out because closing a catalogue writes its header back, so they
    // may differ from the copy read at the start.
    EXPECT_EQ(old.substr(64), before.substr(64));
    // the compacted one is the catalogue, open again
    EXPECT_NE(kv::Catalogue.handle, kv::kNoFile);
    EXPECT_EQ(kv::Model.movieCount, 62u);
    EXPECT_EQ(WindowText(main), "Kinovar : " + path);
    // Not strictly smaller: a file with nothing to squeeze out may keep its size.
    EXPECT_LE(ReadFile(path).size(), before.size());
    EXPECT_TRUE(kv::Shell.catalogueLoaded);
}

TEST_F(FileCommandsTest, ExportWritesWhatItsTwoBoxesChoose) {
    struct {
        bool uncheckMemos, uncheckPersons;
        const char* options;
    } cases[] = {{false, false, "11"}, {true, false, "01"}, {false, true, "10"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.options);
        std::string out = Scratch((std::string("export") + c.options + ".txt").c_str());
        SeenFileDialog seen;
        ModalScript script;
        script.Then(AnswerFileDialog(out, &seen, [&](HWND part) {
            if (c.uncheckMemos) PressButton(part, IDC_TXOUT_MEMOS);
            if (c.uncheckPersons) PressButton(part, IDC_TXOUT_PERSONS);
        }));
        Command(IDM_EXPORT_TEXT);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(script.unexpected(), 0);
        EXPECT_EQ(seen.caption, "テキストファイルとして保存");
        EXPECT_TRUE(seen.hasBoxes);
        EXPECT_TRUE(seen.memos);    // both start checked every time
        EXPECT_TRUE(seen.persons);
        // the proposed name is the catalogue's own with ".txt"
        std::string display = path.substr(path.find_last_of('\\') + 1);
        // Only the part before the extension is compared: for a ten-character "sample.dat" that is
        // the first six characters.
        EXPECT_EQ(seen.name.substr(0, display.size() - 4), display.substr(0, display.size() - 4));
        std::string text = ReadFile(out);
        EXPECT_EQ(text.substr(0, text.find("\r\n")),
                  std::string("HEADER (Kinovar) : Option=") + c.options + " from \"" + path + "\"");
        // the same as the export itself writes
        std::string reference = Scratch("reference.txt");
        // The digits are turned back into the two flags, so "01" asks for no memos but for
        // persons. The heading names the catalogue and not the file written, so both outputs can
        // be equal byte for byte.
        ASSERT_EQ(kv::ExportText(reference.c_str(), c.options[0] == '1', c.options[1] == '1'), 0);
        EXPECT_EQ(text, ReadFile(reference));
    }
}

// Removes a folder with the files and folders in it.
void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &fd);
    // A folder that does not exist gives no search handle, and the removal at the end then simply
    // fails, so the function can be called before the folder was ever made.
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string name = fd.cFileName;
            // Without this the recursion would enter the folder itself and its parent. `continue`
            // in a do-while goes on to the condition, so the next entry is still fetched.
            if (name == "." || name == "..") continue;
            std::string full = folder + "\\" + name;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                // Contents go first, since RemoveDirectoryA removes only an empty folder.
                RemoveTree(full);
            } else {
                DeleteFileA(full.c_str());
            }
        } while (FindNextFileA(h, &fd));
        // Closed before the folder is removed, because an open search keeps the folder in use.
        FindClose(h);
    }
    RemoveDirectoryA(folder.c_str());
}

bool IsFile(const std::string& path) {
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(FileCommandsTest, HtmlExportMakesTheFolderItsBoxesChoose) {
    struct {
        bool uncheckMemos, uncheckImages;
    } cases[] = {{false, false}, {true, true}};
    for (auto& c : cases) {
        std::string folder = ScratchPath(c.uncheckMemos ? "site-plain" : "site-full");
        // Clears what an aborted run may have left; an old images folder would spoil the check
        // that none is made when its box is unchecked.
        RemoveTree(folder);
        bool sawMemos = false, sawImages = false;
        std::string caption, name;
        ModalScript script;
        script.Then([&](HWND dialog) {
            caption = WindowText(dialog);
            name = ControlText(dialog, kFileNameBox);
            HWND part = FindWindowExA(dialog, nullptr, "#32770", nullptr);
            if (part && GetDlgItem(part, IDC_HTOUT_MEMOS)) {
                sawMemos = IsDlgButtonChecked(part, IDC_HTOUT_MEMOS) == BST_CHECKED;
                sawImages = IsDlgButtonChecked(part, IDC_HTOUT_IMAGES) == BST_CHECKED;
                if (c.uncheckMemos) PressButton(part, IDC_HTOUT_MEMOS);
                if (c.uncheckImages) PressButton(part, IDC_HTOUT_IMAGES);
            }
            SetControlText(dialog, kFileNameBox, folder);
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
        Command(IDM_EXPORT_HTML);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(script.unexpected(), 0);
        EXPECT_EQ(caption, "HTML形式で保存（作成するフォルダの名前）");
        EXPECT_TRUE(sawMemos);  // both start checked every time
        EXPECT_TRUE(sawImages);
        // the proposed name is the catalogue's own without its extension
        std::string display = path.substr(path.find_last_of('\\') + 1);
        EXPECT_EQ(name, display.substr(0, display.rfind('.')));
        EXPECT_TRUE(IsFile(folder + "\\index.html"));
        EXPECT_TRUE(IsFile(folder + "\\stats.html"));
        EXPECT_TRUE(IsFile(folder + "\\style.css"));
        // The images folder must exist exactly when its box stayed checked; the three files above
        // are expected in both cases.
        EXPECT_EQ(GetFileAttributesA((folder + "\\images").c_str()) != INVALID_FILE_ATTRIBUTES, !c.uncheckImages);
        RemoveTree(folder);
    }
}

// The sample with a record word in its first movie that no record can have.
class DamagedFileCommandsTest : public FileCommandsTest {
protected:
    void SetUp() override {
        FileCommandsTest::SetUp();
        uint32_t at = 0;
        // Stops at the first slot that has a movie and keeps that record's place in the file. This
        // must happen while the catalogue is loaded, as the offset is read from the model.
        for (int slot = 0; slot < kv::kSlotCount && !at; ++slot) {
            if (kv::Model.movieLists[slot] != kv::kNull) at = kv::At<kv::MovieNode>(kv::Model.movieLists[slot])->fileOffset;
        }
        kv::CloseCatalogue(1);
        // Opened with no sharing, which succeeds only because the catalogue was closed just
        // before.
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        SetFilePointer(file, static_cast<LONG>(at), nullptr, FILE_BEGIN);
        const unsigned char word[2] = {0xFF, 0xFF};
        DWORD written = 0;
        WriteFile(file, word, 2, &written, nullptr);
        CloseHandle(file);
        // Read after CloseHandle, since the unshared handle would keep ReadFile out. The optimise
        // test compares the file with this copy to show that it was left alone.
        damaged = ReadFile(path);
    }
    // Opens the damaged file through the menu's dialog and reads it by force.
    void OpenByForce() {
        SeenFileDialog seen;
        ModalScript script;
        script.Then(AnswerFileDialog(path, &seen))
            .Then([](HWND question) { PressButton(question, IDC_ERRFILE_FORCE); })
            .Click(IDOK);  // message 45
        Command(IDM_OPEN);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(script.unexpected(), 0);
        // Of the three windows answered, only the message box is counted in seen(). A failed
        // ASSERT here leaves this helper only; the calling test goes on.
        ASSERT_EQ(script.seen().size(), 1u);
        EXPECT_EQ(script.seen()[0].text.substr(0, 4), "045 ");
    }
    std::string damaged;
};

TEST_F(DamagedFileCommandsTest, ADamagedFileOpenedThroughTheMenuIsReadByForceAndReadOnly) {
    OpenByForce();
    EXPECT_TRUE(kv::StatusWord & kv::kStatusRecovery);
    EXPECT_GT(kv::Model.movieCount, 0u);
    // Some movies are lost to the damaged record, but not all of them.
    EXPECT_LT(kv::Model.movieCount, 62u);
    EXPECT_EQ(WindowText(main), "Kinovar : " + path);
    // the Edit menu is greyed; the View menu and the file's commands stay
    EXPECT_TRUE(MenuGreyed(main, 1, MF_BYPOSITION));
    EXPECT_FALSE(MenuGreyed(main, 2, MF_BYPOSITION));
    SendMessageA(main, WM_INITMENU, reinterpret_cast<WPARAM>(GetMenu(main)), 0);
    // Asked again after the refresh, which must not bring the Edit menu back while the file is
    // read by force.
    EXPECT_TRUE(MenuGreyed(main, 1, MF_BYPOSITION));
    EXPECT_FALSE(MenuGreyed(main, IDM_OPTIMISE));
    EXPECT_FALSE(MenuGreyed(main, IDM_EXPORT_TEXT));
}

TEST_F(DamagedFileCommandsTest, OptimisingAFileReadByForceLeavesItAndMakesAHealthyCopy) {
    OpenByForce();
    // Here the ".bak" name is that of the new healthy copy, whereas optimising a healthy file puts
    // the old one there.
    std::string bak = path.substr(0, path.size() - 4) + ".bak";
    scratch.push_back(bak);
    ModalScript script;
    script.Click(IDOK).Click(IDOK);  // 050, then 056 with the new file
    Command(IDM_OPTIMISE);
    EXPECT_TRUE(script.finished());
    ASSERT_EQ(script.seen().size(), 2u);
    EXPECT_EQ(script.seen()[1].text.substr(0, 4), "056 ");
    DrainMessages();
    // Compared in full, header included: neither the reading by force nor the optimising may write
    // to the damaged file.
    EXPECT_EQ(ReadFile(path), damaged);
    ASSERT_TRUE(Exists(bak));
    // the copy opens without a question
    Open(bak);
    EXPECT_FALSE(kv::StatusWord & kv::kStatusRecovery);
    EXPECT_EQ(WindowText(main), "Kinovar : " + bak);
    EXPECT_GT(kv::Model.movieCount, 0u);
}

}  // namespace
}  // namespace kvtest
