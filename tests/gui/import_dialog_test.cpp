// File > インポート(&I)... in the real program on the sample catalogue: the file dialog, the
// preview IMPORT with each movie's status, a reading typed for a refused movie, 取り込む with the
// counts, the dated backup, and the catalogue as the file then holds it.
#include "edit/win/import_dialog.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "edit/resource_ids.h"
#include "gui/harness.h"
#include "gui/main_window_fixture.h"
#include "resources/resource.h"
#include "store/model.h"

namespace kvtest {
namespace {

// Control id of the file dialog's name field; both tests put the CSV's path there instead of
// browsing to it.
constexpr int kFileNameBox = 0x47C;

// Adds scratch files to the catalogue fixture: whatever a test writes, and whatever backups it
// finds, goes into one list that TearDown deletes.
class ImportDialogTest : public CatalogueWindowTest {
protected:
    // The files go after the base fixture's own teardown. DeleteFileA's result is ignored, so a
    // path that is listed twice or already gone does no harm.
    void TearDown() override {
        CatalogueWindowTest::TearDown();
        for (const std::string& f : scratch) DeleteFileA(f.c_str());
    }
    std::string Write(const char* name, const std::string& bytes) {
        std::string p = ScratchPath(name);
        // Binary mode keeps the BOM and the \r\n pairs exactly as given. The temporary stream
        // closes at the end of this statement, so the file is complete before a dialog opens it.
        std::ofstream(p, std::ios::binary) << bytes;
        scratch.push_back(p);
        return p;
    }
    // The dated backups in the catalogue's backup folder.
    std::string BackupFolder() { return path.substr(0, path.find_last_of("\\/") + 1) + "バックアップ\\"; }
    // Finds backups by name: for a catalogue "a.dat" the pattern is "a-*.dat" in the backup
    // folder. Each hit is also queued for deletion, so a test that makes a backup has to call this
    // to have it removed.
    std::vector<std::string> Backups() {
        std::vector<std::string> found;
        std::string stem = path.substr(path.find_last_of("\\/") + 1);
        std::string pattern = BackupFolder() + stem.substr(0, stem.rfind('.')) + "-*.dat";
        WIN32_FIND_DATAA d;
        HANDLE h = FindFirstFileA(pattern.c_str(), &d);
        // No match, or no backup folder at all, gives the empty list that the cancel test expects.
        if (h == INVALID_HANDLE_VALUE) return found;
        // FindFirstFileA has already delivered the first match, hence the test at the end of the
        // loop.
        do found.push_back(d.cFileName);
        while (FindNextFileA(h, &d));
        FindClose(h);
        for (const std::string& b : found) scratch.push_back(BackupFolder() + b);
        return found;
    }
    std::vector<std::string> scratch;
};

TEST_F(ImportDialogTest, PreviewsTheFileTakesAReadingAndImports) {
    // UTF-8 with a BOM: one new movie, one the sample has, one refused for a date in the future,
    // one without a reading (no reading engine)
    std::string csv = Write("list.csv", u8"\xEF\xBB\xBF題名,フリガナ,製作年,製作国,鑑賞日,監督\r\n"
                                        u8"天国と地獄,テンゴクトジゴク,1963,日本,2016-05-03,黒澤明\r\n"
                                        u8"七人の侍,シチニンノサムライ,1954,日本,,黒澤明\r\n"
                                        u8"Heat,ヒート,1995,米国,2099-01-01,マイケル・マン\r\n"
                                        u8"東京暮色,,1957,日本,,小津安二郎\r\n");
    std::string original;
    {
        // Read before the import changes the file, to be compared byte for byte with the backup;
        // the inner block closes the stream before the command runs.
        std::ifstream in(path, std::ios::binary);
        original.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Filled inside the script's second step but checked after the dialogs have closed, so they
    // live outside the script's block.
    std::vector<std::vector<std::string>> before, afterReading;
    std::string counts, done, closeText;
    {
        ModalScript script;
        script.Then([&](HWND dialog) {
                  EXPECT_EQ(WindowText(dialog), "インポート");
                  SetControlText(dialog, kFileNameBox, csv);
                  // Posted, not sent, so this step returns before the file dialog closes and the
                  // preview becomes the next step's window.
                  PostMessageA(dialog, WM_COMMAND, IDOK, 0);
              })
            .Then([&](HWND dialog) {
                EXPECT_EQ(WindowText(dialog), "インポート");
                before = ListViewRows(dialog, IDC_IMPORT_LIST);
                counts = ControlText(dialog, IDC_IMPORT_COUNTS);
                // the movie without a reading: selected, given one, checked again
                ASSERT_TRUE(PickItem(dialog, IDC_IMPORT_LIST, 3));
                EXPECT_EQ(ControlText(dialog, IDC_IMPORT_READING), "");
                SetControlText(dialog, IDC_IMPORT_READING, "トウキョウボショク");
                EXPECT_TRUE(PressButton(dialog, IDC_IMPORT_SET_READING));
                afterReading = ListViewRows(dialog, IDC_IMPORT_LIST);
                EXPECT_TRUE(PressButton(dialog, IDC_IMPORT_RUN));
                done = ControlText(dialog, IDC_IMPORT_COUNTS);
                closeText = ControlText(dialog, IDCANCEL);
                EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_IMPORT_RUN)));
                EXPECT_TRUE(PressButton(dialog, IDCANCEL));
            });
        // Returns only when both dialogs have closed; the steps run meanwhile from the script's
        // timer, which is why the script is set up first.
        SendMessageA(main, WM_COMMAND, IDM_IMPORT, 0);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(script.unexpected(), 0);
    }
    ASSERT_EQ(before.size(), 4u);
    EXPECT_EQ(before[0], (std::vector<std::string>{"天国と地獄", "テンゴクトジゴク", "1963/日本", "2016-05-03", "新規"}));
    EXPECT_EQ(before[1][4], "重複 (カタログにあります)");
    EXPECT_EQ(before[2][4], "不可: 022 鑑賞日/製作年に誤りがあります");
    EXPECT_EQ(before[3][4], "不可: 004 フリガナが指定されてないか、フリガナの漢字が変換できません");
    EXPECT_EQ(counts, "新規 1 件、重複 1 件、取り込めない映画 2 件");
    EXPECT_EQ(afterReading[3][4], "新規");
    // The typed reading moved one movie from refused to new: 1 + 1 = 2 imported, 2 - 1 = 1
    // refused, and the duplicate stays at 1.
    EXPECT_EQ(done, "2 件を取り込みました (重複 1 件、取り込めない映画 1 件)");
    EXPECT_EQ(closeText, "閉じる");
    // The sample's 62 movies plus the 2 imported.
    EXPECT_EQ(kv::Model.movieCount, 64u);
    std::vector<std::string> backups = Backups();
    ASSERT_EQ(backups.size(), 1u);
    {
        std::ifstream in(BackupFolder() + backups[0], std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), original) << "the backup is the file as it was";
    }
    // what the file holds
    Open(path);
    // Counted again after a reopen, so the 64 comes from the file and not from what the import
    // left in memory.
    ASSERT_NE(kv::Catalogue.handle, kv::kNoFile);
    EXPECT_EQ(kv::Model.movieCount, 64u);
}

TEST_F(ImportDialogTest, CancelImportsNothing) {
    std::string csv = Write("one.csv", "title,reading\r\nAlien,ｴｲﾘｱﾝ\r\n");
    {
        ModalScript script;
        script.Then([&](HWND dialog) {
                  SetControlText(dialog, kFileNameBox, csv);
                  PostMessageA(dialog, WM_COMMAND, IDOK, 0);
              })
            .Then([&](HWND dialog) { EXPECT_TRUE(PressButton(dialog, IDCANCEL)); });
        SendMessageA(main, WM_COMMAND, IDM_IMPORT, 0);
        EXPECT_TRUE(script.finished());
    }
    // Still the sample's own count; the backup, too, is made only when an import is run.
    EXPECT_EQ(kv::Model.movieCount, 62u);
    EXPECT_TRUE(Backups().empty());
}

}  // namespace
}  // namespace kvtest
