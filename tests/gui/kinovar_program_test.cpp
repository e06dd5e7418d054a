// Smoke test of the real Kinovar.exe: it starts, shows its main window with title and menu,
// answers the version command, asks its own question about a file it cannot read, and ends
// with status 0 when its window is closed.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "gui/harness.h"
#include "resources/resource.h"
#include "store/commands.h"
#include "store/file.h"
#include "store/resource_ids.h"

namespace kvtest {
namespace {

// A started Kinovar.exe; ended by force if a test leaves it running.
class Program {
public:
    explicit Program(const std::string& arguments = std::string()) {
        std::string path = BesideThisProgram(KV_KINOVAR_EXE);
        std::string line = "\"" + path + "\"";
        if (!arguments.empty()) line += " " + arguments;
        STARTUPINFOA si{};
        si.cb = sizeof si;
        started_ = CreateProcessA(path.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr,
                                  nullptr, &si, &info_) != FALSE;
    }
    ~Program() {
        if (!started_) return;
        if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(info_.hProcess, 99);
        CloseHandle(info_.hThread);
        CloseHandle(info_.hProcess);
    }
    bool started() const { return started_; }
    DWORD id() const { return info_.dwProcessId; }

    // Polls for a window of this process; null after the time-out.
    HWND WaitForWindow(const char* className, DWORD timeoutMs = 20000) {
        for (DWORD waited = 0; waited < timeoutMs; waited += 20) {
            if (HWND w = FindWindowOfProcess(id(), className)) return w;
            if (WaitForSingleObject(info_.hProcess, 20) != WAIT_TIMEOUT) return nullptr;
        }
        return nullptr;
    }
    // The exit status, or -1 when it has not ended in time.
    long WaitForExit(DWORD timeoutMs = 20000) {
        if (WaitForSingleObject(info_.hProcess, timeoutMs) != WAIT_OBJECT_0) return -1;
        DWORD code = 0;
        GetExitCodeProcess(info_.hProcess, &code);
        return static_cast<long>(code);
    }

private:
    PROCESS_INFORMATION info_{};
    bool started_ = false;
};

std::string MenuText(HMENU menu, UINT item, UINT flag) {
    char buf[256];
    int n = GetMenuStringA(menu, item, buf, sizeof buf, flag);
    return std::string(buf, n > 0 ? n : 0);
}

TEST(KinovarProgram, ShowsItsMainWindowAndEndsWithZeroWhenClosed) {
    struct Case {
        UINT message;
        WPARAM wParam;
    };
    const Case cases[] = {{WM_CLOSE, 0}, {WM_COMMAND, IDM_EXIT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Program program;
        ASSERT_TRUE(program.started()) << GetLastError();
        HWND main = program.WaitForWindow("Movie");
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(WindowText(main), "Kinovar");
        // Wine keeps a menu's items in the process that owns it, so only the menu's presence
        // can be seen from here; its texts are read from the program file below
        EXPECT_NE(GetMenu(main), nullptr);
        PostMessageA(main, c.message, c.wParam, 0);
        EXPECT_EQ(program.WaitForExit(), 0);
    }
}

TEST(KinovarProgram, OpensTheCatalogueNamedOnItsCommandLine) {
    char folder[MAX_PATH];
    ASSERT_GT(GetTempPathA(sizeof folder, folder), 0u);
    std::string catalogue = std::string(folder) + "kv smoke.dat";  // a blank needs the quotes
    ASSERT_EQ(kv::NewCatalogueAt(catalogue.c_str()), 0);
    kv::CloseFile(&kv::Catalogue);
    Program program("\"" + catalogue + "\"");
    ASSERT_TRUE(program.started());
    HWND main = program.WaitForWindow("Movie");
    ASSERT_NE(main, nullptr);
    std::string expected = "Kinovar : " + catalogue;
    for (int i = 0; i < 200 && WindowText(main) != expected; ++i) Sleep(20);
    EXPECT_EQ(WindowText(main), expected);
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.WaitForExit(), 0);
    DeleteFileA(catalogue.c_str());
}

TEST(KinovarProgram, CarriesTheMainMenuWithItsJapaneseTexts) {
    HMODULE file = LoadLibraryExA(BesideThisProgram(KV_KINOVAR_EXE).c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(file, nullptr);
    HMENU menu = LoadMenuA(file, "MOVIE_MENU");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(MenuText(menu, 0, MF_BYPOSITION), "ファイル(&F)");
    EXPECT_EQ(MenuText(menu, 1, MF_BYPOSITION), "編集(&E)");
    EXPECT_EQ(MenuText(menu, 2, MF_BYPOSITION), "表示(&V)");
    EXPECT_EQ(MenuText(menu, 3, MF_BYPOSITION), "ヘルプ(&H)");
    EXPECT_EQ(MenuText(menu, IDM_PERSON_INDEX, MF_BYCOMMAND), "人名索引(&X)\tCtrl+I");
    EXPECT_EQ(MenuText(menu, IDM_OPEN, MF_BYCOMMAND), "ファイルを開く(&O)\tCtrl+O");
    EXPECT_NE(LoadAcceleratorsA(file, "MOVIEACC"), nullptr);
    DestroyMenu(menu);
    FreeLibrary(file);
}

TEST(KinovarProgram, VersionCommandShowsTheVersionBoxOwnedByTheMainWindow) {
    Program program;
    ASSERT_TRUE(program.started());
    HWND main = program.WaitForWindow("Movie");
    ASSERT_NE(main, nullptr);
    PostMessageA(main, WM_COMMAND, IDM_VERSION, 0);
    HWND box = program.WaitForWindow("#32770");
    ASSERT_NE(box, nullptr);
    SeenBox seen = Inspect(box);
    EXPECT_EQ(seen.caption, "Kinovar");
    EXPECT_EQ(seen.text.rfind("Kinovar Version 5.3\n", 0), 0u);
    EXPECT_EQ(seen.owner, main);
    ClickButton(box, IDOK);
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.WaitForExit(), 0);
}

TEST(KinovarProgram, AsksItsLoadQuestionAboutAFileItCannotRead) {
    char folder[MAX_PATH];
    ASSERT_GT(GetTempPathA(sizeof folder, folder), 0u);
    std::string catalogue = std::string(folder) + "kv-not-a-catalogue.dat";
    {
        HANDLE f = CreateFileA(catalogue.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(f, INVALID_HANDLE_VALUE);
        char bytes[64] = "NotKinovar";
        DWORD written = 0;
        WriteFile(f, bytes, sizeof bytes, &written, nullptr);
        CloseHandle(f);
    }
    Program program("\"" + catalogue + "\"");
    ASSERT_TRUE(program.started());
    HWND main = program.WaitForWindow("Movie");
    ASSERT_NE(main, nullptr);
    HWND question = program.WaitForWindow("#32770");
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(WindowText(question), "Kinovar - kv-not-a-catalogue.dat");
    char text[128] = {};
    GetDlgItemTextA(question, IDC_ERRFILE_TEXT, text, sizeof text);
    EXPECT_STREQ(text, "040 無効なファイルです");
    EXPECT_EQ(GetWindow(question, GW_OWNER), main);
    ClickButton(question, IDC_ERRFILE_ABANDON);
    for (int i = 0; i < 200 && IsWindow(question); ++i) Sleep(20);
    EXPECT_FALSE(IsWindow(question));
    EXPECT_EQ(WindowText(main), "Kinovar");
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.WaitForExit(), 0);
    DeleteFileA(catalogue.c_str());
}

}  // namespace
}  // namespace kvtest
