// Dated backups: the keep rule over a year of openings, the skip of identical copies, the
// listing with movie counts, a stop at every step of a backup, failing disks, and the restore.
#include "store/backup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "store/commands.h"
#include "store/store_fixture.h"

namespace kv {
namespace {

std::string ReadAll(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

LocalTime At(int y, int mo, int d, int h = 9, int mi = 0, int s = 0) { return {y, mo, d, h, mi, s}; }

TEST(KeepBackups, NewestAndTheOldestOfEachRecentMonth) {
    // newest first
    std::vector<LocalTime> t = {At(2026, 3, 20), At(2026, 3, 5), At(2026, 3, 1), At(2026, 2, 27),
                                At(2026, 2, 3),  At(2025, 3, 9), At(2025, 3, 2), At(2025, 2, 1)};
    struct {
        int newest, months;
        std::vector<bool> keep;
    } cases[] = {
        // two newest; the oldest of March 2026, February 2026 and March 2025 (12 months back
        // from March 2026 reach April 2025, so March 2025 is outside)
        {2, 12, {true, true, true, false, true, false, false, false}},
        {2, 13, {true, true, true, false, true, false, true, false}},
        {0, 0, {false, false, false, false, false, false, false, false}},
        {3, 0, {true, true, true, false, false, false, false, false}},
        {20, 1, {true, true, true, true, true, true, true, true}},
    };
    for (auto& c : cases) {
        EXPECT_EQ(KeepBackups(t, c.newest, c.months, At(2026, 3, 25)), c.keep) << c.newest << "/" << c.months;
    }
}

TEST(BackupSettingsFrom, MissingOrWrongValuesKeepTheDefaults) {
    const std::string tooLong(259, 'x');
    struct {
        const char* folder;
        long keep, months;
        int wantKeep, wantMonths;
        const char* wantFolder;
    } cases[] = {
        {nullptr, -1, -1, 10, 12, ""},
        {"D:\\bk", 0, 0, 0, 0, "D:\\bk"},
        {"", 999, 120, 999, 120, ""},
        {tooLong.c_str(), 1000, 121, 10, 12, ""},
    };
    for (auto& c : cases) {
        BackupSettings s = BackupSettingsFrom(c.folder, c.keep, c.months);
        EXPECT_EQ(s.keepNewest, c.wantKeep) << c.keep;
        EXPECT_EQ(s.keepMonths, c.wantMonths) << c.months;
        EXPECT_STREQ(s.folder, c.wantFolder);
    }
}

class BackupTest : public StoreTest {
public:
    void SetUp() override {
        StoreTest::SetUp();
        saved = Backups;
        Backups = {kDefaultKeepNewest, kDefaultKeepMonths, ""};
        AutomaticBackups = true;
        BackupFailureShown = false;
        ASSERT_TRUE(BackupFolderOf(path.c_str(), Backups, folder));
    }
    void TearDown() override {
        Backups = saved;
        AutomaticBackups = false;
        BackupFailureShown = false;
        StoreTest::TearDown();
    }
    void AddOne(const char* title = "映画") {
        std::string reading = "エイガ" + std::to_string(++added);
        AddMovie(reading.c_str(), title, {});
    }
    // Every file in the backup folder, by name.
    // (through the platform: the folder's name is CP932, which std::filesystem does not take
    // as such on every system)
    std::set<std::string> FolderFiles() const {
        std::set<std::string> names;
        Sys().ListDirectory(folder, [](const DirEntry& e, void* c) {
            static_cast<std::set<std::string>*>(c)->insert(e.name);
            return true;
        }, &names);
        return names;
    }
    void ClearFolder() {
        for (const std::string& f : FolderFiles()) Sys().RemoveFile((std::string(folder) + kSep + f).c_str());
    }
    static constexpr const char* kSep =
#ifdef _WIN32
        "\\";
#else
        "/";
#endif
    BackupSettings saved;
    char folder[260];
    int added = 0;
};

TEST_F(BackupTest, AYearOfOpeningsKeepsTheNewestTenAndTheOldestOfEachMonth) {
    // one opening a day for a year, the catalogue changed every day, and a second opening on
    // the same day that must not make another copy
    int made = 0;
    for (int day = 0; day < 365; ++day) {
        std::tm tm{};
        tm.tm_year = 2026 - 1900;
        tm.tm_mon = 0;
        tm.tm_mday = 1 + day;
        tm.tm_hour = 12;
        std::mktime(&tm);
        sys.SetNow(At(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, 8, 30, 0));
        AddOne();
        std::string made1;
        ASSERT_EQ(BackupCatalogue(path, BackupReason::kBackupOnOpen, &made1), kBackupMade) << day;
        ++made;
        EXPECT_EQ(ReadAll(made1), FileBytes());
        sys.SetNow(At(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, 20, 0, 0));
        AddOne();
        EXPECT_EQ(BackupCatalogue(path, BackupReason::kBackupOnOpen, nullptr), kBackupNotNeeded) << day;
        EXPECT_LE(ListBackups(path.c_str(), folder, false).size(), 22u);
    }
    EXPECT_EQ(made, 365);
    std::vector<BackupEntry> list = ListBackups(path.c_str(), folder, false);
    std::vector<std::string> names;
    for (const BackupEntry& b : list) names.push_back(b.name);
    std::vector<std::string> expected;
    for (int d = 31; d >= 22; --d) expected.push_back("cat-202612" + std::to_string(d) + "-083000.dat");
    for (int m = 12; m >= 1; --m) {
        char n[40];
        std::snprintf(n, sizeof n, "cat-2026%02d01-083000.dat", m);
        expected.push_back(n);
    }
    EXPECT_EQ(names, expected);
    EXPECT_EQ(FolderFiles().size(), expected.size());  // nothing else left behind
    EXPECT_TRUE(sys.boxes.empty());
}

TEST_F(BackupTest, AnIdenticalCopyIsNotMadeAgainAndTwoInOneSecondGetANumber) {
    sys.SetNow(At(2026, 5, 1, 10, 0, 0));
    std::string first, second;
    ASSERT_EQ(BackupCatalogue(path, BackupReason::kBackupOptimise, &first), kBackupMade);
    EXPECT_EQ(BackupCatalogue(path, BackupReason::kBackupPersonMerge, nullptr), kBackupNotNeeded);
    AddOne();
    ASSERT_EQ(BackupCatalogue(path, BackupReason::kBackupOptions, &second), kBackupMade);
    EXPECT_NE(first, second);
    EXPECT_EQ(std::filesystem::path(second).filename().string(), "cat-20260501-100000-1.dat");
    AddOne();
    AddOne();
    sys.SetNow(At(2026, 5, 1, 10, 0, 1));
    ASSERT_EQ(BackupCatalogue(path, BackupReason::kBackupManual, nullptr), kBackupMade);
    std::vector<BackupEntry> list = ListBackups(path.c_str(), folder, true);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, "cat-20260501-100001.dat");
    EXPECT_EQ(list[0].movies, 3);
    EXPECT_EQ(list[1].name, "cat-20260501-100000-1.dat");
    EXPECT_EQ(list[1].movies, 1);
    EXPECT_EQ(list[2].movies, 0);
    EXPECT_EQ(list[0].size, FileBytes().size());
}

TEST_F(BackupTest, OffOrOutsideTheProgramNothingIsMadeButAManualCopyIs) {
    Backups.keepNewest = 0;
    EXPECT_EQ(BackupCatalogue(path, BackupReason::kBackupOnOpen, nullptr), kBackupNotNeeded);
    EXPECT_EQ(Sys().FileAttributes(folder), kInvalidAttributes);
    Backups.keepNewest = 10;
    AutomaticBackups = false;
    EXPECT_EQ(BackupCatalogue(path, BackupReason::kBackupOptions, nullptr), kBackupNotNeeded);
    std::string other = Path("elsewhere");
    std::filesystem::create_directories(other);
    std::string made;
    ASSERT_EQ(BackupCatalogue(path, BackupReason::kBackupManual, &made, other.c_str()), kBackupMade);
    EXPECT_EQ(std::filesystem::path(made).parent_path(), std::filesystem::path(other));
    EXPECT_EQ(ReadAll(made), FileBytes());
}

TEST_F(BackupTest, AStopAtAnyStepLeavesNoPartialBackupAndTheCatalogueUntouched) {
    // a catalogue larger than one copy chunk, so that the copy is several writes
    for (int i = 0; i < 50; ++i) AddMovie(("エイガ" + std::to_string(i)).c_str(), "映画", {}, std::string(3000, 'm'));
    const std::string before = FileBytes();
    ASSERT_GT(before.size(), 2u * 64 * 1024);
    sys.SetNow(At(2026, 7, 1, 9, 0, 0));
    ASSERT_EQ(BackupCatalogue(path, BackupReason::kBackupManual, nullptr), kBackupMade);
    AddOne();
    const std::string changed = FileBytes();
    bool stopped = true;
    for (int n = 0; stopped; ++n) {
        sys.SetNow(At(2026, 7, 2, 9, 0, n));
        sys.CrashAfterChanges(n, n % 2 ? 100 : 0);
        BackupCatalogue(path, BackupReason::kBackupManual, nullptr);
        stopped = sys.Crashed();
        sys.ClearFaults();
        EXPECT_EQ(FileBytes(), changed) << n;
        // every file under a backup's name is a whole copy of one state of the catalogue
        for (const BackupEntry& b : ListBackups(path.c_str(), folder, false)) {
            std::string bytes = ReadAll(b.path);
            EXPECT_TRUE(bytes == before || bytes == changed) << n << " " << b.name;
        }
        // the stopped copy is made again in full by the next backup, which clears what the stop left
        if (stopped) {
            sys.SetNow(At(2026, 7, 2, 10, 0, n));
            std::string made;
            int r = BackupCatalogue(path, BackupReason::kBackupManual, &made);
            if (r == kBackupMade) {
                EXPECT_EQ(ReadAll(made), changed) << n;
            }
            for (const std::string& f : FolderFiles()) EXPECT_EQ(f.find(".tmp"), std::string::npos) << n << " " << f;
            // back to one backup of the first state for the next step
            for (const BackupEntry& b : ListBackups(path.c_str(), folder, false)) {
                if (ReadAll(b.path) == changed) Sys().RemoveFile(b.path.c_str());
            }
        }
    }
    EXPECT_TRUE(sys.boxes.empty());
}

TEST_F(BackupTest, AFailingDiskIsOneMessageAndHarmsNothing) {
    AddOne();
    const std::string before = FileBytes();
    struct {
        FileOp op;
        uint32_t error;
        const char* part;
        const char* reason;
    } cases[] = {
        {FileOp::Write, kErrDiskFull, ".tmp", "ディスクの空きが足りません"},
        {FileOp::Flush, kErrWriteFault, ".tmp", "エラー 29"},
        {FileOp::Open, kErrAccessDenied, ".tmp", "書込みが許可されていません"},
        {FileOp::Move, kErrDiskFull, ".tmp", "ディスクの空きが足りません"},
        {FileOp::MakeDir, kErrAccessDenied, "", "書込みが許可されていません"},
    };
    int step = 0;
    const std::string newFolder = Path("new");
    for (auto& c : cases) {
        ClearFolder();
        // a folder that is not there yet, for the failure to make it
        std::snprintf(Backups.folder, sizeof Backups.folder, "%s", c.op == FileOp::MakeDir ? newFolder.c_str() : "");
        BackupFailureShown = false;
        sys.boxes.clear();
        sys.SetNow(At(2026, 8, 1, 9, 0, step++));
        sys.FailNth(c.op, 1, c.error, c.part);
        sys.QueueAnswer(kIdOk);
        EXPECT_EQ(BackupCatalogue(path, BackupReason::kBackupOptions, nullptr), kBackupFailed) << c.reason;
        sys.ClearFaults();
        ASSERT_EQ(sys.boxes.size(), 1u) << c.reason;
        EXPECT_EQ(sys.boxes[0].text,
                  std::string("093 バックアップを作成できませんでした（作業はそのまま続けられます）\n     ") + c.reason);
        EXPECT_TRUE(FolderFiles().empty()) << c.reason;
        EXPECT_EQ(Sys().FileAttributes(newFolder.c_str()), kInvalidAttributes);
        EXPECT_EQ(FileBytes(), before);
    }
    Backups.folder[0] = 0;
    ClearFolder();
    // the message is shown once in a run: a second failure is silent, and the work goes on
    sys.FailAlways(FileOp::Write, kErrDiskFull);
    EXPECT_EQ(BackupCatalogue(path, BackupReason::kBackupOptions, nullptr), kBackupFailed);
    sys.ClearFaults();
    EXPECT_EQ(sys.boxes.size(), 1u);
    AddOne();
    EXPECT_GT(FileBytes().size(), before.size());
}

TEST_F(BackupTest, ARestoreKeepsTheReplacedFileFirstAndPutsTheCopyInPlace) {
    AddOne();
    sys.SetNow(At(2026, 9, 1, 9, 0, 0));
    std::string made;
    ASSERT_EQ(BackupCatalogue(path, BackupReason::kBackupManual, &made), kBackupMade);
    const std::string old = FileBytes();
    AddOne();
    const std::string replaced = FileBytes();
    CloseFile(&Catalogue);
    sys.SetNow(At(2026, 9, 3, 9, 0, 0));
    ASSERT_EQ(RestoreBackup(made.c_str(), path.c_str()), 0);
    EXPECT_EQ(FileBytes(), old);
    std::vector<BackupEntry> list = ListBackups(path.c_str(), folder, true);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(ReadAll(list[0].path), replaced);
    EXPECT_EQ(list[0].movies, 2);
    // nothing but the catalogue and the backup folder beside it
    std::set<std::string> beside;
    for (auto& e : std::filesystem::directory_iterator(dir)) beside.insert(e.path().filename().string());
    EXPECT_EQ(beside.size(), 2u);
    // a restore whose first backup fails replaces nothing
    sys.FailNth(FileOp::Write, 1, kErrDiskFull, ".tmp");
    sys.QueueAnswer(kIdOk);
    std::ofstream(path, std::ios::binary | std::ios::app) << "x";
    const std::string now = FileBytes();
    EXPECT_EQ(RestoreBackup(made.c_str(), path.c_str()), 1);
    EXPECT_EQ(FileBytes(), now);
    // a stop at any step of the swap leaves the catalogue or its copy whole beside it
    sys.ClearFaults();
    for (int n = 0;; ++n) {
        BackupFailureShown = false;
        sys.SetNow(At(2026, 9, 4, 9, 0, n));
        std::ofstream(path, std::ios::binary | std::ios::app) << "y";
        const std::string current = FileBytes();
        sys.CrashAfterChanges(n);
        RestoreBackup(made.c_str(), path.c_str());
        bool stopped = sys.Crashed();
        sys.ClearFaults();
        bool whole = false;
        for (auto& e : std::filesystem::directory_iterator(dir)) {
            if (e.is_directory()) continue;
            std::string b = ReadAll(e.path().string());
            if (b == current || b == old) whole = true;
        }
        EXPECT_TRUE(whole) << n;
        if (!stopped) break;
        // put the catalogue back for the next step
        for (auto& e : std::filesystem::directory_iterator(dir)) {
            if (e.is_directory() || e.path().string() == path) continue;
            if (!std::filesystem::exists(path) && ReadAll(e.path().string()) == current)
                std::filesystem::rename(e.path(), path);
            else
                std::filesystem::remove(e.path());
        }
        if (!std::filesystem::exists(path)) std::ofstream(path, std::ios::binary) << current;
    }
}

}  // namespace
}  // namespace kv
