// A main window with a small catalogue of its own open in it, written from a plain description
// (support/catalogue_file.h) so that each test knows every title, staff entry and memo it shows;
// the pane and list helpers the browsing and memo tests share; and a platform that fails the
// catalogue's reads or writes on request, as a failing disk would.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "browse/index_grid.h"
#include "browse/title_index.h"
#include "gui/harness.h"
#include "gui/main_window_fixture.h"
#include "index/dates.h"
#include "platform/platform.h"
#include "resources/resource.h"
#include "store/file.h"
#include "store/model.h"
#include "support/catalogue_file.h"

namespace kvtest {

// Forwards everything to the platform it replaces; reads or writes of files fail while armed,
// and the program's end after an I/O error is only noted.
class FailingDisk : public kv::Platform {
public:
    FailingDisk() : real_(kv::Sys()) { kv::SetPlatform(this); }
    ~FailingDisk() override { kv::SetPlatform(&real_); }
    bool failReads = false;
    bool failWrites = false;

    bool OpenFile(const char* p, uint32_t a, uint32_t d, uint32_t f, kv::OsFile* out) override {
        return real_.OpenFile(p, a, d, f, out);
    }
    bool ReadFile(kv::OsFile f, void* b, uint32_t n, uint32_t* done) override {
        if (failReads) {
            *done = 0;
            return false;
        }
        return real_.ReadFile(f, b, n, done);
    }
    bool WriteFile(kv::OsFile f, const void* b, uint32_t n, uint32_t* done) override {
        if (failWrites) {
            *done = 0;
            return false;
        }
        return real_.WriteFile(f, b, n, done);
    }
    uint32_t SeekFile(kv::OsFile f, uint32_t p) override { return real_.SeekFile(f, p); }
    uint32_t SeekFileEnd(kv::OsFile f) override { return real_.SeekFileEnd(f); }
    uint32_t FileSize(kv::OsFile f) override { return real_.FileSize(f); }
    bool TruncateFile(kv::OsFile f) override { return !failWrites && real_.TruncateFile(f); }
    bool CloseFile(kv::OsFile f) override { return real_.CloseFile(f); }
    bool RemoveFile(const char* p) override { return real_.RemoveFile(p); }
    bool RenameFile(const char* a, const char* b) override { return real_.RenameFile(a, b); }
    bool TempFileName(const char* d, const char* p, char out[260]) override { return real_.TempFileName(d, p, out); }
    uint32_t FileAttributes(const char* p) override { return real_.FileAttributes(p); }
    bool FullPathName(const char* p, char* out, uint32_t n) override { return real_.FullPathName(p, out, n); }
    bool ListDirectory(const char* d, bool (*visit)(const kv::DirEntry&, void*), void* c) override {
        return real_.ListDirectory(d, visit, c);
    }
    bool TempFolder(char* out, uint32_t n) override { return real_.TempFolder(out, n); }
    uint32_t LastError() override { return failReads || failWrites ? 29 : real_.LastError(); }
    void* AllocMemory(uint32_t n) override { return real_.AllocMemory(n); }
    void FreeMemory(void* p) override { real_.FreeMemory(p); }
    kv::LocalDate Today() override { return real_.Today(); }
    void ProgramPath(char* out, uint32_t n) override { real_.ProgramPath(out, n); }
    // The program would end here (an I/O error is fatal once the command is over); the test
    // notes it and goes on looking at what the window left.
    void FatalExit(int status) override { exitStatus = status; }
    int exitStatus = -1;

private:
    kv::Platform& real_;
};

// Codes of the small catalogue's definitions.
enum : uint8_t {
    kDirector = 1,
    kWriter = 2,
    kCast = 3,
    kOriginalTitle = 0x81,  // text item of slot 1
    kRuntime = 0xC2,        // number item of slot 2
};

// Persons of the small catalogue, by index.
enum { kKurosawa, kHashimoto, kMifune, kShimura, kFirstExtra };

// Seven Samurai and its neighbours: a slot (し) whose reading order differs from the file's
// order, a movie with every part, a bare one, and one of genre ドラマ for the filter.
inline FileCatalogue SmallCatalogue() {
    FileCatalogue c;
    c.definitions = {
        {kv::kBitsGenre, 0x10, "時代劇"},        {kv::kBitsGenre, 0x20, "ドラマ"},
        {kv::kBitsGenre, 0x01, "白黒"},          {kv::kBitsStaffOrItem, kDirector, "監督"},
        {kv::kBitsStaffOrItem, kWriter, "脚本"}, {kv::kBitsStaffOrItem, kCast, "出演"},
        {kv::kBitsStaffOrItem, kOriginalTitle, "原題"}, {kv::kBitsStaffOrItem, kRuntime, "上映時間"},
    };
    c.persons = {
        {"くろさわあきら", "黒澤明"},
        {"はしもとしのぶ", "橋本忍"},
        {"みふねとしろう", "三船敏郎"},
        {"しむらたかし", "志村喬"},
    };
    FileMovie samurai{"しちにんのさむらい", "七人の侍", "1954/日本", "\x11Seven Samurai\x12" "207",
                      "野武士から村を守る七人の侍。\r\n二行目のメモ。", kv::PackDate(2024, 5, 26), 0x11};
    samurai.staff = {{kDirector, kKurosawa},
                     {kWriter, kKurosawa},
                     {kCast, kMifune, "菊千代"},
                     {kCast, kShimura, "勘兵衛"}};
    c.movies = {
        samurai,
        {"しずかなるけっとう", "静かなる決闘", "1949/日本", nullptr, "", 0, 0x20},
        {"いきる", "生きる"},
        {"いきもののきろく", "生きものの記録", nullptr, nullptr, "原水爆の恐怖。", 0, 0x20},
    };
    c.movies[1].staff = {{kDirector, kKurosawa}};
    return c;
}

class SmallCatalogueTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        path = CatalogueWindowTest_ScratchPath("small.dat");
        OpenCatalogue(Catalogue());
    }
    void TearDown() override {
        kv::StatusWord &= ~kv::kStatusFatalIo;  // a test's injected failure ends no program
        MainWindowTest::TearDown();
        DeleteFileA(path.c_str());
        if (!path2.empty()) DeleteFileA(path2.c_str());
    }

    // The catalogue the test opens; a test may change it before opening it again.
    virtual FileCatalogue Catalogue() { return SmallCatalogue(); }

    // Writes the catalogue (to `file`, by default the test's path) and opens it.
    void OpenCatalogue(const FileCatalogue& c, const std::string& file = std::string()) {
        const std::string& to = file.empty() ? path : file;
        ASSERT_TRUE(WriteCatalogueFile(c, to));
        SendMessageA(main, WM_COMMAND, IDM_OPEN_PATH, reinterpret_cast<LPARAM>(to.c_str()));
        DrainMessages();
        ASSERT_NE(kv::Catalogue.handle, kv::kNoFile);
        ASSERT_EQ(kv::Model.movieCount, c.movies.size());
    }

    static std::string CatalogueWindowTest_ScratchPath(const char* name) {
        char folder[MAX_PATH];
        GetTempPathA(sizeof folder, folder);
        return std::string(folder) + "kvgui-" + std::to_string(GetCurrentProcessId()) + "-" + name;
    }

    HWND List() { return kv::Pane(kv::kTitleListPane).window; }
    HWND PaneWindow(int id) { return GetDlgItem(main, id); }
    std::string PaneText(int id) { return ControlText(main, id); }
    bool Shown(int id) { return IsWindowVisible(PaneWindow(id)) != FALSE; }
    bool ScrollBar(int id) { return (GetWindowLongA(PaneWindow(id), GWL_STYLE) & WS_VSCROLL) != 0; }
    bool ReadOnly(int id) { return (GetWindowLongA(PaneWindow(id), GWL_STYLE) & ES_READONLY) != 0; }
    std::vector<std::string> Rows() { return ItemTexts(main, IDC_TITLE_LIST); }
    int Row() { return SelectedItem(main, IDC_TITLE_LIST); }

    // A press on a grid cell, as the mouse gives it to the main window.
    void ClickCell(int cell) {
        kv::GridRect r = kv::CellRect(cell, kv::Layout.cellWidth, kv::Layout.cellHeight);
        SendMessageA(main, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }
    // The slot of a kana reading's first letter, through its KanaGrid cell.
    static int SlotOf(const char* kana) {
        for (int cell = 0; cell < 50; ++cell) {
            if (!std::memcmp(kv::GridCell(kv::KanaGrid, cell), kana, 2)) return kv::SlotOfCell(cell);
        }
        return -1;
    }
    // Shows a movie as the user does: a click on its slot's cell, then on its row.
    void ShowTitle(const char* kana, const std::string& title) {
        ClickCell(kv::CellOfSlot(SlotOf(kana)));
        std::vector<std::string> rows = Rows();
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i] == title) {
                ASSERT_TRUE(PickItem(main, IDC_TITLE_LIST, static_cast<int>(i)));
                return;
            }
        }
        FAIL() << "no row " << title;
    }
    // Types into the memo pane as a paste does (the pane tells the window of the change).
    void TypeMemo(const std::string& text) {
        HWND memo = PaneWindow(IDC_MEMO_PANE);
        SendMessageA(memo, EM_SETSEL, 0, -1);
        SendMessageA(memo, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    }
    void Command(unsigned id) {
        SendMessageA(main, WM_COMMAND, id, 0);
        DrainMessages();
    }
    bool Editing() const { return (kv::StatusWord & kv::kStatusMemoEditing) != 0; }

    std::string path, path2;
};

}  // namespace kvtest
