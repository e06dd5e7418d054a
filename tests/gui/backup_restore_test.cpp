// The backups through the real main window: one made on opening the catalogue, and File >
// バックアップから復元 through its real dialog: the list, the question, the copy put back and
// the catalogue opened again, the replaced file kept first.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>

#include "gui/harness.h"
#include "gui/main_window_fixture.h"
#include "resources/resource.h"
#include "store/backup.h"
#include "store/file.h"
#include "store/model.h"
#include "store/resource_ids.h"

namespace kvtest {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class BackupRestoreTest : public CatalogueWindowTest {
protected:
    void SetUp() override {
        CatalogueWindowTest::SetUp();
        saved = kv::Backups;
        folder = ScratchPath("backups");
        RemoveAll();
        CreateDirectoryA(folder.c_str(), nullptr);
        kv::Backups = kv::BackupSettingsFrom(folder.c_str(), 10, 12);
        kv::AutomaticBackups = true;
        kv::BackupFailureShown = false;
    }
    void TearDown() override {
        // back before the end writes the settings, so that no later program reads this folder
        kv::AutomaticBackups = false;
        kv::Backups = saved;
        CatalogueWindowTest::TearDown();
        RemoveAll();
    }
    void RemoveAll() {
        for (const kv::BackupEntry& b : kv::ListBackups(path.c_str(), folder.c_str(), false)) DeleteFileA(b.path.c_str());
        kv::Backups = saved;
        RemoveDirectoryA(folder.c_str());
    }
    std::vector<kv::BackupEntry> List() { return kv::ListBackups(path.c_str(), folder.c_str(), true); }
    void Command(UINT id) { SendMessageA(main, WM_COMMAND, id, 0); }
    kv::BackupSettings saved;
    std::string folder;
};

TEST_F(BackupRestoreTest, OpeningMakesOneADayAndRestoreBringsTheChosenOneBack) {
    const std::string original = ReadFile(path);
    Open(path);
    ASSERT_EQ(List().size(), 1u);
    EXPECT_EQ(ReadFile(List()[0].path), original);
    Open(path);  // the same day: no second copy
    ASSERT_EQ(List().size(), 1u);

    // a column width changed: the header written at close makes the file differ from its backup
    kv::CurrentHeader.columnWidths[0] = static_cast<uint8_t>(kv::CurrentHeader.columnWidths[0] == 40 ? 41 : 40);
    Open(path);
    ASSERT_EQ(List().size(), 1u);
    const std::string changed = ReadFile(path);
    ASSERT_NE(changed, original);

    // the dialog lists the backup; Cancel on the question changes nothing
    std::vector<std::vector<std::string>> rows;
    std::string caption, question;
    {
        ModalScript script;
        script.Then([&](HWND dialog) {
            caption = WindowText(dialog);
            rows = ListViewRows(dialog, IDC_BACKUPS_LIST);
            PickItem(dialog, IDC_BACKUPS_LIST, 0);
            PressButton(dialog, IDOK);
        });
        script.Then([&](HWND box) {
            question = Inspect(box).text;
            ClickButton(box, IDCANCEL);
        });
        Command(IDM_RESTORE_BACKUP);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(script.unexpected(), 0);
    }
    EXPECT_EQ(caption, "バックアップから復元");
    ASSERT_EQ(rows.size(), 1u);
    kv::BackupRowTexts t = kv::FormatBackupRow(List()[0]);
    EXPECT_EQ(rows[0], (std::vector<std::string>{t.date, t.time, t.size, "62"}));
    EXPECT_EQ(question, std::string("094 ファイルをこのバックアップの内容に置き換えます\n     ") + t.date + " " + t.time +
                            "（映画 62本）");
    EXPECT_EQ(ReadFile(path), changed);
    EXPECT_EQ(kv::Model.movieCount, 62u);

    // OK: the copy is put back and opened again, the replaced file kept first
    {
        ModalScript script;
        script.Then([&](HWND dialog) { DoubleClickItem(dialog, IDC_BACKUPS_LIST, 0); });
        script.Click(IDOK);
        Command(IDM_RESTORE_BACKUP);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(script.unexpected(), 0);
    }
    DrainMessages();
    EXPECT_NE(kv::Catalogue.handle, kv::kNoFile);
    EXPECT_EQ(kv::Model.movieCount, 62u);
    EXPECT_EQ(WindowText(main), "Kinovar : " + path);
    EXPECT_EQ(ReadFile(path), original);
    std::vector<kv::BackupEntry> list = List();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].movies, 62);
    EXPECT_EQ(ReadFile(list[0].path), changed);
    EXPECT_EQ(ReadFile(list[1].path), original);
}

TEST_F(BackupRestoreTest, WithoutBackupsTheCommandSaysSoAndAFailedBackupIsOneMessage) {
    {
        ModalScript script;
        script.Click(IDOK);
        Command(IDM_RESTORE_BACKUP);
        ASSERT_EQ(script.seen().size(), 1u);
        EXPECT_EQ(script.seen()[0].text, "096 このファイルのバックアップはありません");
    }
    // a folder that cannot be written: one message, the catalogue opens all the same
    kv::Backups = kv::BackupSettingsFrom((folder + "\\no\\such").c_str(), 10, 12);
    {
        ModalScript script;
        script.Click(IDOK);
        Open(path);
        DrainMessages();
        ASSERT_EQ(script.seen().size(), 1u);
        EXPECT_EQ(script.seen()[0].text.substr(0, 4), "093 ");
        EXPECT_EQ(kv::Model.movieCount, 62u);
    }
    {
        ModalScript script;
        Open(path);
        EXPECT_EQ(script.seen().size(), 0u);  // once in a run
    }
}

}  // namespace
}  // namespace kvtest
