// Smoke test of the real Kinovar.exe: it starts, shows its main window with title and menu,
// answers the version command, asks its own question about a file it cannot read, and ends
// with status 0 when its window is closed; an I/O error in a command ends it with status 1
// without writing its settings, which the normal end writes.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/profile.h"
#include "gui/harness.h"
#include "resources/resource.h"
#include "store/commands.h"
#include "store/file.h"
#include "store/resource_ids.h"
#include "store/writer.h"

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
        // Wine on a busy two-core machine was once seen to refuse a process start with
        // ERROR_INTERNAL_ERROR; such a refusal is Wine's, and the start is tried again
        for (int attempt = 0; attempt < 3 && !started_; ++attempt) {
            if (attempt) Sleep(500);
            std::string writable = line;
            started_ = CreateProcessA(path.c_str(), &writable[0], nullptr, nullptr, FALSE, 0, nullptr,
                                      nullptr, &si, &info_) != FALSE;
            if (!started_ && GetLastError() != ERROR_INTERNAL_ERROR) break;
        }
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

// A memo save stopped after the movie's new copy stood: the file holds the movie twice, the old
// and the new memo, and the intent between them. The program's own load frees the old copy, so
// the file it leaves holds the movie once, in its new form.
TEST(KinovarProgram, FinishesAMemoSaveAStopLeftPartWay) {
    char folder[MAX_PATH];
    ASSERT_GT(GetTempPathA(sizeof folder, folder), 0u);
    std::string catalogue = std::string(folder) + "kv stopped.dat";
    ASSERT_EQ(kv::NewCatalogueAt(catalogue.c_str()), 0);
    kv::MovieSpec m;
    m.reading = "ﾖｳｼﾞﾝﾎﾞｳ";
    m.title = "用心棒";
    m.yearCountry = "1961/日本";
    m.memo = "最初のメモ";
    ASSERT_GT(kv::BuildMovieRecord(kv::MovieRecordBuffer, sizeof kv::MovieRecordBuffer, m), 0u);
    ASSERT_NE(kv::CommitMovie(0, 0), kv::kNull);
    kv::CloseFile(&kv::Catalogue);
    // the state the stop left: the new copy after the old, the intent after both
    HANDLE f = CreateFileA(catalogue.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    std::string bytes(GetFileSize(f, nullptr), '\0');
    DWORD done = 0;
    ASSERT_TRUE(ReadFile(f, &bytes[0], static_cast<DWORD>(bytes.size()), &done, nullptr));
    const uint32_t oldAt = 64;
    const uint16_t oldWord = kv::ReadU16(bytes.data() + oldAt);
    ASSERT_EQ(kv::RecordKindOf(oldWord), kv::kKindMovie);
    m.memo = "二度目のメモ、長くなった";
    std::string copy(kv::kMaxRecordLength, '\0');
    uint32_t length = kv::BuildMovieRecord(reinterpret_cast<uint8_t*>(&copy[0]), kv::kMaxRecordLength, m);
    ASSERT_GT(length, 0u);
    copy.resize(length);
    const uint32_t newAt = static_cast<uint32_t>(bytes.size());
    uint8_t intent[kv::kIntentRecordLength];
    kv::BuildIntentRecord(intent, {kv::kIntentReplace, oldAt, oldWord, newAt, kv::ReadU16(copy.data())}, newAt + length);
    std::string tail = copy + std::string(reinterpret_cast<const char*>(intent), sizeof intent);
    ASSERT_TRUE(WriteFile(f, tail.data(), static_cast<DWORD>(tail.size()), &done, nullptr));
    CloseHandle(f);

    Program program("\"" + catalogue + "\"");
    ASSERT_TRUE(program.started());
    HWND main = program.WaitForWindow("Movie");
    ASSERT_NE(main, nullptr);
    std::string expected = "Kinovar : " + catalogue;
    for (int i = 0; i < 200 && WindowText(main) != expected; ++i) Sleep(20);
    EXPECT_EQ(WindowText(main), expected);
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.WaitForExit(), 0);

    // the records the program left: the movie once, in its new form, and free space
    f = CreateFileA(catalogue.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    bytes.assign(GetFileSize(f, nullptr), '\0');
    ASSERT_TRUE(ReadFile(f, &bytes[0], static_cast<DWORD>(bytes.size()), &done, nullptr));
    CloseHandle(f);
    std::vector<std::string> movies;
    for (uint32_t at = 64; at + 2 <= bytes.size();) {
        uint16_t word = kv::ReadU16(bytes.data() + at);
        uint32_t n = kv::RecordLengthOf(word);
        ASSERT_GE(n, 2u);
        if (kv::RecordKindOf(word) == kv::kKindMovie) movies.push_back(bytes.substr(at, n));
        at += n;
    }
    ASSERT_EQ(movies.size(), 1u);
    EXPECT_EQ(movies[0], copy);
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

struct DialogSearch {
    DWORD pid;
    std::vector<HWND> found;
};
BOOL CALLBACK TakeDialogOf(HWND w, LPARAM p) {
    auto* s = reinterpret_cast<DialogSearch*>(p);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    char name[16] = {};
    GetClassNameA(w, name, sizeof name);
    if (pid == s->pid && IsWindowVisible(w) && !std::strcmp(name, "#32770")) s->found.push_back(w);
    return TRUE;
}

// The visible dialogs and boxes of a process.
std::vector<HWND> DialogsOf(DWORD processId) {
    DialogSearch search{processId, {}};
    EnumWindows(TakeDialogOf, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

const char kProfileKeyPath[] = "SOFTWARE\\Qorvat\\Kinovar\\Profile";

// The settings record as stored, or an empty one.
kv::ProfileEnvRecord StoredProfile() {
    kv::ProfileEnvRecord r{};
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kProfileKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return r;
    DWORD size = sizeof r;
    RegQueryValueExA(key, "Env", nullptr, nullptr, reinterpret_cast<BYTE*>(&r), &size);
    RegCloseKey(key);
    return r;
}

void StoreProfile(const kv::ProfileEnvRecord& r) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kProfileKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "Env", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&r), sizeof r);
    RegCloseKey(key);
}

// The program started on a catalogue with its settings placing the window at (50, 40); the
// test moves it to (90, 70), which changes the settings in the program's memory.
class SettingsAtTheEnd : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[MAX_PATH];
        GetTempPathA(sizeof folder, folder);
        catalogue = std::string(folder) + "kv-fatal-" + std::to_string(GetCurrentProcessId()) + ".dat";
        ASSERT_EQ(kv::NewCatalogueAt(catalogue.c_str()), 0);
        kv::CloseFile(&kv::Catalogue);
        kv::ProfileEnvRecord r{};
        r.version = 0x0503;
        r.mainWindow = {50, 40, 640, 480};
        r.indexPaneWidth = 200;
        r.calendarYear = 1111;
        StoreProfile(r);
    }
    void TearDown() override {
        DeleteFileA(catalogue.c_str());
        RegDeleteKeyA(HKEY_CURRENT_USER, kProfileKeyPath);
        // had the dialog added its extension after all, the export would have made this file
        DeleteFileA("Z:\\dev\\full.txt");
    }
    HWND StartAndMove(Program& program) {
        HWND main = program.WaitForWindow("Movie");
        if (!main) return nullptr;
        std::string title = "Kinovar : " + catalogue;
        for (int i = 0; i < 200 && WindowText(main) != title; ++i) Sleep(20);
        SetWindowPos(main, nullptr, 90, 70, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return main;
    }
    std::string catalogue;
};

TEST_F(SettingsAtTheEnd, TheNormalEndWritesWhatChanged) {
    Program program("\"" + catalogue + "\"");
    ASSERT_TRUE(program.started());
    HWND main = StartAndMove(program);
    ASSERT_NE(main, nullptr);
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.WaitForExit(), 0);
    kv::ProfileEnvRecord stored = StoredProfile();
    EXPECT_EQ(stored.mainWindow.x, 90);
    EXPECT_EQ(stored.mainWindow.y, 70);
    EXPECT_EQ(stored.calendarYear, 1111);
}

TEST_F(SettingsAtTheEnd, AnIoErrorInACommandEndsTheProgramWithoutWritingTheSettings) {
    Program program("\"" + catalogue + "\"");
    ASSERT_TRUE(program.started());
    HWND main = StartAndMove(program);
    ASSERT_NE(main, nullptr);
    // the text export into a file that takes no bytes; the final dot keeps the dialog from
    // adding ".txt", and the file layer drops it
    PostMessageA(main, WM_COMMAND, IDM_EXPORT_TEXT, 0);
    HWND dialog = program.WaitForWindow("#32770");
    ASSERT_NE(dialog, nullptr);
    SetDlgItemTextA(dialog, 0x47C, "Z:\\dev\\full.");
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    // the dialog asks before it replaces the device (it exists); then message 62 reports the
    // failed write, and once it is closed the program ends
    HWND box = nullptr;
    bool replaced = false;
    for (int i = 0; i < 500 && !box; ++i) {
        for (HWND w : DialogsOf(program.id())) {
            SeenBox seen = Inspect(w);
            if (seen.text.substr(0, 4) == "062 ") box = w;
            if (!replaced && w != dialog && GetDlgItem(w, IDYES)) {
                ClickButton(w, IDYES);
                replaced = true;
            }
        }
        if (!box) Sleep(20);
    }
    if (!box) {
        for (HWND w : DialogsOf(program.id())) ADD_FAILURE() << WindowText(w) << ": " << Inspect(w).text;
        ADD_FAILURE() << "no message 62; the program's status: " << program.WaitForExit(1000);
    }
    ASSERT_NE(box, nullptr);
    ClickButton(box, IDOK);
    EXPECT_EQ(program.WaitForExit(), 1);
    kv::ProfileEnvRecord stored = StoredProfile();
    EXPECT_EQ(stored.mainWindow.x, 50);
    EXPECT_EQ(stored.mainWindow.y, 40);
    EXPECT_EQ(stored.calendarYear, 1111);
}

}  // namespace
}  // namespace kvtest
