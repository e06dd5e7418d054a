// The settings and the recent files through the real registry and the real main window: what
// a stored "Env" value of each version, type and size gives at start-up and what the normal
// end writes back; the recent files of the File menu after openings, with a case variant, a
// file that is gone, a long path and values that are not what they should be; and paths of
// 259 and 260 bytes.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/layout.h"
#include "base/profile.h"
#include "gui/harness.h"
#include "gui/main_window_fixture.h"
#include "resources/resource.h"
#include "shell/win/catalogue_window.h"
#include "shell/win/recent_files.h"
#include "shell/win/settings_registry.h"
#include "store/backup.h"

namespace kvtest {
namespace {

// Creates the key if it is not there yet. The ASSERT macros return from this helper only: a
// failure is recorded, but the calling test goes on.
void WriteValue(const char* keyPath, const char* name, DWORD type, const void* data, DWORD size) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, keyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    RegCloseKey(key);
}

// What was found under a value name. present stays false when the key or the value is missing,
// which tells a missing value from a stored one of size 0.
struct StoredValue {
    DWORD type = 0;
    std::vector<BYTE> data;
    bool present = false;
};
StoredValue ReadValue(const char* keyPath, const char* name) {
    StoredValue v;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return v;
    DWORD size = 0;
    // The first query, without a buffer, gives the size. The second fills the data, and its result
    // decides whether the value counts as present.
    if (RegQueryValueExA(key, name, nullptr, &v.type, nullptr, &size) == ERROR_SUCCESS) {
        v.data.resize(size);
        v.present = RegQueryValueExA(key, name, nullptr, &v.type, v.data.data(), &size) == ERROR_SUCCESS;
    }
    RegCloseKey(key);
    return v;
}

// The list's values are named "1", "2" and so on, newest first. A missing or empty value gives an
// empty string, so comparing with "" checks that a position is unused.
std::string RecentValue(int n) {
    StoredValue v = ReadValue(kv::kRecentFilesKey, std::to_string(n).c_str());
    if (!v.present || v.data.empty()) return std::string();
    return std::string(reinterpret_cast<const char*>(v.data.data()));
}

// A record of the current version with a main window of 700 by 500 at (60, 40).
kv::ProfileEnvRecord Record() {
    kv::ProfileEnvRecord r{};
    r.version = 0x0503;
    r.flags = kv::kProfileHideGenres | kv::kProfileSearchReverse;
    // The numbers differ from what the defaults give, so a test can tell a record that was taken
    // from one that was rejected.
    r.mainWindow = {60, 40, 700, 500};
    r.searchWindow = {100, 100, 300, 200};
    r.indexPaneWidth = 220;
    r.staffPaneLines = 7;
    r.printFontSize = 12;
    std::strcpy(r.printFontFace, "ＭＳ 明朝");
    r.calendarYear = 2003;
    r.calendarMonth = 4;
    return r;
}

class SettingsTest : public MainWindowTest {
protected:
    // Ends the program, stores the value as "Env" and starts again.
    void RestartWith(DWORD type, const void* data, DWORD size) {
        // The end comes first because it writes the settings back. Storing the value while the
        // program still ran would let that write replace it.
        End();
        ClearSettings();
        WriteValue(kv::kProfileKey, kv::kProfileValue, type, data, size);
        Start(std::string());
    }
    RECT MainRect() {
        // This is the outer rectangle with frame and caption, in screen coordinates. The saved
        // mainWindow is compared with it directly, so it has to be measured the same way.
        RECT r;
        GetWindowRect(main, &r);
        return r;
    }
};

TEST_F(SettingsTest, ACurrentValuePlacesTheWindowAndIsWrittenBackAtTheEnd) {
    kv::ProfileEnvRecord r = Record();
    RestartWith(REG_BINARY, &r, sizeof r);
    RECT w = MainRect();
    EXPECT_EQ(w.left, 60);
    EXPECT_EQ(w.top, 40);
    EXPECT_EQ(w.right - w.left, 700);
    EXPECT_EQ(w.bottom - w.top, 500);
    EXPECT_EQ(kv::ProfileEnv.indexPaneWidth, 220);
    EXPECT_EQ(kv::ProfileEnv.flags, r.flags);
    EXPECT_EQ(kv::ProfileEnv.searchWindow.width, 300);
    EXPECT_EQ(kv::Layout.listHeight + kv::Layout.topHeight, kv::Layout.clientHeight);
    // the panes are made with that width
    RECT pane;
    GetWindowRect(kv::Pane(kv::kTitleListPane).window, &pane);
    EXPECT_EQ(pane.right - pane.left, 220);

    // a change while the program runs reaches the registry at the normal end, whole
    kv::ProfileEnv.calendarMonth = 11;
    End();
    StoredValue v = ReadValue(kv::kProfileKey, kv::kProfileValue);
    ASSERT_TRUE(v.present);
    EXPECT_EQ(v.type, static_cast<DWORD>(REG_BINARY));
    // The size is checked with ASSERT because the memcpy below reads a whole record from the
    // vector.
    ASSERT_EQ(v.data.size(), 128u);
    kv::ProfileEnvRecord stored;
    std::memcpy(&stored, v.data.data(), sizeof stored);
    EXPECT_EQ(stored.calendarMonth, 11);
    EXPECT_EQ(stored.calendarYear, 2003);
    EXPECT_STREQ(stored.printFontFace, "ＭＳ 明朝");
    EXPECT_EQ(stored.mainWindow.x, 60);
    EXPECT_EQ(stored.mainWindow.width, 700);
    // The test returns with the program running again, as it found it. The other tests that call
    // End() do the same.
    Start(std::string());
}

TEST_F(SettingsTest, AnOldValueIsMigratedAndStoredInTheCurrentForm) {
    kv::ProfileEnvRecord r = Record();
    r.version = 0x0301;
    r.flags = kv::kProfileOneItemPerLine | kv::kProfileCalendarOpen;
    // Only the first 72 bytes of the record are stored, the length that goes with version 0x0301
    // here. The fields expected below are defaults, apart from the calendar flag, which is carried
    // over, and the statistics flag, which is expected where the stored value had the
    // one-item-per-line flag.
    RestartWith(REG_BINARY, &r, 72);
    EXPECT_EQ(kv::ProfileEnv.flags, kv::kProfileStatisticsOption | kv::kProfileCalendarOpen);
    EXPECT_EQ(kv::ProfileEnv.mainWindow.width, MainRect().right - MainRect().left);  // the default place
    EXPECT_EQ(kv::ProfileEnv.searchWindow.width, 0);
    EXPECT_STREQ(kv::ProfileEnv.printFontFace, "ＭＳ ゴシック");
    EXPECT_EQ(kv::ProfileEnv.printFontSize, 11);
    EXPECT_EQ(kv::ProfileEnv.indexPaneWidth, kv::Layout.minPaneWidth);
    End();
    StoredValue v = ReadValue(kv::kProfileKey, kv::kProfileValue);
    ASSERT_EQ(v.data.size(), 128u);
    kv::ProfileEnvRecord stored;
    std::memcpy(&stored, v.data.data(), sizeof stored);
    // The migrated record is written as version 0x0503 with 128 bytes, so the next start reads it
    // as a current value.
    EXPECT_EQ(stored.version, 0x0503);
    EXPECT_EQ(stored.flags, kv::kProfileStatisticsOption | kv::kProfileCalendarOpen);
    Start(std::string());
}

TEST_F(SettingsTest, ValuesOfTheWrongTypeSizeOrVersionStartWithTheDefaults) {
    kv::ProfileEnvRecord r = Record();
    std::vector<BYTE> longer(200, 0);
    // The 200 bytes begin with a valid current record, so the length alone is the reason to reject
    // them.
    std::memcpy(longer.data(), &r, sizeof r);
    kv::ProfileEnvRecord claims401 = Record();
    claims401.version = 0x0401;
    kv::ProfileEnvRecord tooNew = Record();
    tooNew.version = 0x0600;
    // Each row spoils the type, the size or the version of an otherwise good record. The version
    // 0x0401 row has the full 128 bytes, so there the version and the size do not belong together.
    struct {
        const char* what;
        DWORD type;
        const void* data;
        DWORD size;
    } cases[] = {
        {"a string", REG_SZ, &r, sizeof r},
        {"a number", REG_DWORD, &r, 4},
        {"too long", REG_BINARY, longer.data(), 200},
        {"too short", REG_BINARY, &r, 100},
        {"0x401 in 128 bytes", REG_BINARY, &claims401, sizeof claims401},
        {"too new", REG_BINARY, &tooNew, sizeof tooNew},
        {"empty", REG_BINARY, &r, 0},
    };
    // Each row gets a start of its own, and the expectations are the same for all: a rejected
    // value must leave nothing of itself behind, neither the flags nor the year nor the place.
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        RestartWith(c.type, c.data, c.size);
        EXPECT_EQ(kv::ProfileEnv.flags, 0);
        EXPECT_EQ(kv::ProfileEnv.version, 0x0503);
        EXPECT_EQ(kv::ProfileEnv.calendarYear, 0);
        EXPECT_EQ(kv::ProfileEnv.indexPaneWidth, kv::Layout.minPaneWidth);
        EXPECT_STREQ(kv::ProfileEnv.printFontFace, "ＭＳ ゴシック");
        EXPECT_NE(MainRect().left, 60);  // not the stored place
    }
}

TEST_F(SettingsTest, ARectangleOffEveryScreenOrTooSmallGivesTheDefaultPlace) {
    RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // The second rectangle ends exactly at the left edge of the screen, since -700 + 700 = 0. The
    // third has only its top 10 pixels above the lower edge, and the fourth reaches 400 pixels
    // past the right one. The casts are needed because a braced list allows no narrowing from
    // LONG.
    const kv::SavedRect bad[] = {
        {5000, 40, 700, 500},
        {-700, 40, 700, 500},
        {60, static_cast<int16_t>(screen.bottom - 10), 700, 500},
        {static_cast<int16_t>(screen.right - 300), 40, 700, 500},  // past the right edge
        {60, 40, 400, 300},                                       // smaller than 480 by 320
    };
    for (const kv::SavedRect& rect : bad) {
        SCOPED_TRACE(rect.x);
        kv::ProfileEnvRecord r = Record();
        // Everything else in the record stays valid, so what changes below comes from the
        // rectangle alone. The stored pane width of 220 is dropped with it, while the calendar
        // year is kept.
        r.mainWindow = rect;
        RestartWith(REG_BINARY, &r, sizeof r);
        RECT w = MainRect();
        // placed by the system, wholly on the screen, and the settings keep that place
        EXPECT_GE(w.left, 0);
        EXPECT_LE(w.right, screen.right);
        EXPECT_GE(w.right - w.left, 480);
        EXPECT_EQ(kv::ProfileEnv.mainWindow.width, w.right - w.left);
        EXPECT_EQ(kv::ProfileEnv.indexPaneWidth, kv::Layout.minPaneWidth);  // beside an invalid rectangle
        EXPECT_EQ(kv::ProfileEnv.calendarYear, 2003);  // the rest of the record stays
    }
}

TEST_F(SettingsTest, AWindowThatWasMaximisedStartsMaximised) {
    kv::ProfileEnvRecord r = Record();
    r.flags |= kv::kProfileMaximized;
    RestartWith(REG_BINARY, &r, sizeof r);
    EXPECT_TRUE(IsZoomed(main));
    EXPECT_TRUE(kv::ProfileEnv.flags & kv::kProfileMaximized);
    // The window on the screen is larger than this now. The settings must hold the size to restore
    // to, or the 700 would be lost at the next end.
    EXPECT_EQ(kv::ProfileEnv.mainWindow.width, 700);  // the restored size is kept
}

TEST_F(SettingsTest, TheBackupSettingsAreValuesBesideEnvReadAtTheStartAndWrittenAtTheEnd) {
    // none stored: the defaults
    EXPECT_EQ(kv::Backups.keepNewest, kv::kDefaultKeepNewest);
    EXPECT_EQ(kv::Backups.keepMonths, kv::kDefaultKeepMonths);
    EXPECT_STREQ(kv::Backups.folder, "");
    End();
    ClearSettings();
    const char folder[] = "D:\\バックアップ先";
    // sizeof counts the closing NUL, which belongs to the data of a REG_SZ value.
    WriteValue(kv::kProfileKey, kv::kBackupFolderValue, REG_SZ, folder, sizeof folder);
    // The three values are judged one by one: the bad months fall back to the default while the
    // count of 3 and the folder are still taken.
    DWORD keep = 3, months = 500;  // months out of range: the default
    WriteValue(kv::kProfileKey, kv::kBackupKeepValue, REG_DWORD, &keep, sizeof keep);
    WriteValue(kv::kProfileKey, kv::kBackupMonthsValue, REG_DWORD, &months, sizeof months);
    Start(std::string());
    EXPECT_EQ(kv::Backups.keepNewest, 3);
    EXPECT_EQ(kv::Backups.keepMonths, kv::kDefaultKeepMonths);
    EXPECT_STREQ(kv::Backups.folder, folder);
    // changed in the run (as the options sheet does): stored at the normal end
    kv::Backups.keepNewest = 0;
    kv::Backups.folder[0] = 0;
    End();
    StoredValue k = ReadValue(kv::kProfileKey, kv::kBackupKeepValue);
    ASSERT_TRUE(k.present);
    EXPECT_EQ(k.type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(*reinterpret_cast<const DWORD*>(k.data.data()), 0u);
    StoredValue m = ReadValue(kv::kProfileKey, kv::kBackupMonthsValue);
    ASSERT_TRUE(m.present);
    // The stored 500 was replaced at the start, so the default is what the end writes back.
    EXPECT_EQ(*reinterpret_cast<const DWORD*>(m.data.data()), static_cast<DWORD>(kv::kDefaultKeepMonths));
    StoredValue f = ReadValue(kv::kProfileKey, kv::kBackupFolderValue);
    ASSERT_TRUE(f.present);
    EXPECT_EQ(f.type, static_cast<DWORD>(REG_SZ));
    // An empty folder is stored as a string of one NUL byte. The value is neither deleted nor left
    // with its old text.
    EXPECT_EQ(f.data, std::vector<BYTE>{0});
    // "Env" is still the 128-byte record
    EXPECT_EQ(ReadValue(kv::kProfileKey, kv::kProfileValue).data.size(), 128u);
    Start(std::string());
    // Zero is a valid count and must come back as 0, not be taken for a missing value and turned
    // into the default.
    EXPECT_EQ(kv::Backups.keepNewest, 0);
    // Backups is a global that outlives the test, so the values set here are replaced before
    // another test can see them.
    kv::Backups = kv::BackupSettingsFrom(nullptr, -1, -1);
}

// --- recent files ---

std::string MenuText(HMENU menu, UINT item, UINT by) {
    char text[300] = {};
    GetMenuStringA(menu, item, text, sizeof text, by);
    return text;
}

class RecentFilesTest : public CatalogueWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        for (const char* name : {"one.dat", "two.dat", "three.dat"}) files.push_back(Copy(name));
    }
    // The program is shut down before the files are deleted. Tests add their own copies to the
    // list, and these go here too.
    void TearDown() override {
        MainWindowTest::TearDown();
        for (const std::string& f : files) DeleteFileA(f.c_str());
    }
    std::string Copy(const std::string& name) {
        std::string p = ScratchPath(name.c_str());
        // FALSE lets the copy overwrite a file of that name left by an earlier run.
        CopyFileA(SamplePath().c_str(), p.c_str(), FALSE);
        return p;
    }
    // The menu is fetched anew at each call, because a restart gives the program a new main window
    // and with it a new menu.
    HMENU FileMenu() { return GetSubMenu(GetMenu(main), 0); }
    // The position of the first item after the File menu's own ones, which end with the exit.
    int FirstRecent() {
        // With the exit at position 9 this gives 10. If there is no exit item, the result lies
        // beyond the count and RecentItems() comes back empty.
        int i = 0;
        while (i < GetMenuItemCount(FileMenu()) && GetMenuItemID(FileMenu(), i) != IDM_EXIT) ++i;
        return i + 1;
    }
    // The items after the File menu's own.
    std::vector<std::string> RecentItems() {
        std::vector<std::string> items;
        // Without recent files the exit is the last item, so the start equals the count and the
        // loop does not run.
        for (int i = FirstRecent(); i < GetMenuItemCount(FileMenu()); ++i)
            items.push_back(MenuText(FileMenu(), i, MF_BYPOSITION));
        return items;
    }
    std::vector<std::string> files;
};

TEST_F(RecentFilesTest, OpeningsPutTheNewestFirstAndACaseVariantReplacesItsEntry) {
    EXPECT_TRUE(RecentItems().empty());
    for (const std::string& f : files) Open(f);
    EXPECT_EQ(RecentValue(1), files[2]);
    EXPECT_EQ(RecentValue(2), files[1]);
    EXPECT_EQ(RecentValue(3), files[0]);
    EXPECT_EQ(RecentValue(4), "");
    // The menu text is the number with its access key, a space and the path, in the same order as
    // the registry values.
    EXPECT_EQ(RecentItems(), (std::vector<std::string>{"&1 " + files[2], "&2 " + files[1], "&3 " + files[0]}));
    // the first item starts a column of its own; its id is 41100
    const int first = FirstRecent();
    EXPECT_EQ(first, 10);  // the File menu's own nine items and its separator
    EXPECT_TRUE(GetMenuState(FileMenu(), first, MF_BYPOSITION) & MF_MENUBARBREAK);
    EXPECT_FALSE(GetMenuState(FileMenu(), first + 1, MF_BYPOSITION) & MF_MENUBARBREAK);
    EXPECT_EQ(GetMenuItemID(FileMenu(), first), static_cast<UINT>(IDM_RECENT_FIRST));

    // the first file again, spelled in capitals: one entry, first
    std::string variant = files[0];
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes of a Japanese path can be as plain char.
    for (char& ch : variant) ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
    Open(variant);
    // Windows ignores case in file names, so the capitals open the same file. The list has to
    // compare in the same way, yet it keeps the spelling used last.
    ASSERT_NE(kv::Catalogue.handle, kv::kNoFile);
    EXPECT_EQ(RecentValue(1), variant);
    EXPECT_EQ(RecentValue(2), files[2]);
    EXPECT_EQ(RecentValue(3), files[1]);
    EXPECT_EQ(RecentValue(4), "");
    EXPECT_EQ(RecentItems().size(), 3u);

    // the list lasts to the next start
    End();
    // The new process state has seen no openings, so these items can only come from the registry.
    Start(std::string());
    EXPECT_EQ(RecentItems(), (std::vector<std::string>{"&1 " + variant, "&2 " + files[2], "&3 " + files[1]}));
}

TEST_F(RecentFilesTest, ChoosingAnItemOpensItsFileAndAFileThatIsGoneIsReported) {
    for (const std::string& f : files) Open(f);
    // Command ids count from 0 and the registry names from 1. After the three openings the order
    // is files[2], files[1], files[0], so + 2 picks the oldest.
    SendMessageA(main, WM_COMMAND, IDM_RECENT_FIRST + 2, 0);  // files[0]
    EXPECT_EQ(WindowText(main), "Kinovar : " + files[0]);
    EXPECT_EQ(RecentValue(1), files[0]);
    // an index beyond the list does nothing
    SendMessageA(main, WM_COMMAND, IDM_RECENT_FIRST + 4, 0);
    EXPECT_EQ(WindowText(main), "Kinovar : " + files[0]);

    ASSERT_TRUE(DeleteFileA(files[1].c_str()));
    ModalScript script;
    // Retry tries the opening again while the file is still gone, so the same message comes a
    // second time and Cancel ends it. That makes the two boxes counted below.
    script.Click(IDRETRY).Click(IDCANCEL);
    // Choosing files[0] moved it to the front, which left files[1] in third place.
    SendMessageA(main, WM_COMMAND, IDM_RECENT_FIRST + 2, 0);  // files[1]
    EXPECT_TRUE(script.finished());
    ASSERT_EQ(script.seen().size(), 2u);
    EXPECT_EQ(script.seen()[0].text.substr(0, 4), "061 ");
    EXPECT_EQ(script.seen()[0].buttons, (std::vector<int>{IDCANCEL, IDRETRY}));
    // The catalogue that was open before is closed by the failed opening, and the title loses its
    // path.
    EXPECT_EQ(kv::Catalogue.handle, kv::kNoFile);
    EXPECT_EQ(WindowText(main), "Kinovar");
    // the entry stays for when the file is back
    EXPECT_EQ(kv::RecentFileCount(), 3);
    // RecentFilePath counts from 0, so 2 is the third entry.
    EXPECT_EQ(std::string(kv::RecentFilePath(2)), files[1]);
}

TEST_F(RecentFilesTest, ALongPathIsShortenedInTheMenuButOpenedWhole) {
    std::string longName = std::string(70, 'x') + "映画の記録.dat";
    std::string p = Copy(longName);
    files.push_back(p);
    Open(p);
    ASSERT_NE(kv::Catalogue.handle, kv::kNoFile);
    std::vector<std::string> items = RecentItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_GT(p.size(), 80u);
    EXPECT_LE(items[0].size(), 3u + 80u);
    // The first 3 bytes are "&1 ". What follows must be an unchanged beginning of the path, and
    // the exact cut is left open up to 80 bytes.
    EXPECT_EQ(items[0], "&1 " + p.substr(0, items[0].size() - 3));
    // Another opening moves the long path to second place, so that choosing + 1 really opens a
    // file again. The title then shows that the stored path was used, not the shortened menu text.
    Open(files[0]);
    SendMessageA(main, WM_COMMAND, IDM_RECENT_FIRST + 1, 0);
    EXPECT_EQ(WindowText(main), "Kinovar : " + p);
}

TEST_F(RecentFilesTest, FiveEntriesAtMostAndBadValuesArePassedOver) {
    End();
    // The values are written while the program is stopped, so the next start has to read the list
    // from them.
    ClearSettings();
    WriteValue(kv::kRecentFilesKey, "1", REG_SZ, files[0].c_str(), static_cast<DWORD>(files[0].size() + 1));
    DWORD number = 7;
    WriteValue(kv::kRecentFilesKey, "2", REG_DWORD, &number, sizeof number);
    std::string tooLong(300, 'y');
    WriteValue(kv::kRecentFilesKey, "3", REG_SZ, tooLong.c_str(), static_cast<DWORD>(tooLong.size() + 1));
    WriteValue(kv::kRecentFilesKey, "4", REG_SZ, files[1].c_str(), static_cast<DWORD>(files[1].size()));  // no NUL
    Start(std::string());
    // The bad values 2 and 3 leave no gap: the value stored as "4" becomes the second item. The
    // missing NUL does not spoil it.
    EXPECT_EQ(RecentItems(), (std::vector<std::string>{"&1 " + files[0], "&2 " + files[1]}));

    for (int i = 0; i < 4; ++i) files.push_back(Copy("more" + std::to_string(i) + ".dat"));
    // Four openings in front of the two entries would make six. files[0] moves from first to fifth
    // place and files[1] drops out.
    for (size_t i = 3; i < files.size(); ++i) Open(files[i]);
    EXPECT_EQ(RecentItems().size(), 5u);
    EXPECT_EQ(RecentValue(1), files[6]);
    EXPECT_EQ(RecentValue(5), files[0]);  // two.dat, the fifth, went
}

// --- paths that fill the whole buffer ---

TEST_F(RecentFilesTest, APathOf259BytesOpensAndOneOf260IsRefused) {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string folder = temp;
    // The filler takes what the folder and the 4 bytes of ".dat" leave. With a folder of 30 bytes,
    // a total of 259 needs 225 letters. GetTempPathA ends the folder with a backslash, so none is
    // added.
    auto named = [&](size_t total) { return folder + std::string(total - folder.size() - 4, 'p') + ".dat"; };
    // MAX_PATH is 260 with the closing NUL, so 259 bytes is the longest path that fits such a
    // buffer.
    std::string fits = named(259), tooLong = named(260);
    ASSERT_EQ(fits.size(), 259u);
    ASSERT_TRUE(CopyFileA(SamplePath().c_str(), fits.c_str(), FALSE)) << GetLastError();
    files.push_back(fits);
    Open(fits);
    // The movie count shows that the catalogue was really read, not just that its path reached the
    // title.
    EXPECT_EQ(kv::Model.movieCount, 62u);
    EXPECT_EQ(WindowText(main), "Kinovar : " + fits);
    EXPECT_EQ(RecentValue(1), fits);

    // one byte more: refused whole, and the open catalogue stays
    ModalScript script;
    script.Click(IDCANCEL);
    Open(tooLong);
    EXPECT_TRUE(script.finished());
    ASSERT_EQ(script.seen().size(), 1u);
    EXPECT_EQ(script.seen()[0].text.substr(0, 4), "061 ");
    // A file that is gone leaves the program without a catalogue, as tested above. Here the old
    // one is still open, so the length must be refused before anything is closed.
    EXPECT_EQ(WindowText(main), "Kinovar : " + fits);
    EXPECT_EQ(RecentValue(1), fits);
}

}  // namespace
}  // namespace kvtest
