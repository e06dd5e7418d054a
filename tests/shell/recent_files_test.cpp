// The recent-files list: its block, the order after an opening, letter case, the fifth entry
// and the menu texts.
#include "shell/recent_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/platform_fixture.h"

namespace kv {
namespace {

// Gives each test its own list on the test platform, with helpers that take and return strings so
// that results compare by content.
class RecentFilesTest : public PlatformTest {
protected:
    void TearDown() override {
        // The list's memory is allocated through the test platform, so it is released before the
        // base class takes that down.
        ReleaseRecentList(&list);
        PlatformTest::TearDown();
    }
    void Fill(const std::vector<std::string>& paths) {
        // These pointers borrow from the argument and need to last only for the call, since the
        // list makes copies.
        std::vector<const char*> p;
        for (const std::string& s : paths) p.push_back(s.c_str());
        ASSERT_TRUE(FillRecentList(&list, p.data(), static_cast<int>(p.size())));
    }
    std::vector<std::string> Merged(const char* path) {
        // The merge hands back up to kRecentMax pointers and their number; they are copied into
        // strings at once.
        const char* out[kRecentMax];
        int n = MergeRecentPath(list, path, out);
        return std::vector<std::string>(out, out + n);
    }
    RecentFileList list;
};

TEST_F(RecentFilesTest, TheListKeepsItsOwnCopies) {
    std::string a = "C:\\a.dat", b = "C:\\映画\\b.dat";
    Fill({a, b});
    // Changes the caller's string to C:\x.dat; the list must still read C:\a.dat.
    a[3] = 'x';
    EXPECT_EQ(list.count, 2);
    EXPECT_STREQ(list.paths[0], "C:\\a.dat");
    EXPECT_STREQ(list.paths[1], "C:\\映画\\b.dat");
    // A refill replaces the old entries. Count 0 is an empty but usable list, while -1 marks a
    // released or unavailable one.
    Fill({});
    EXPECT_EQ(list.count, 0);
    ReleaseRecentList(&list);
    EXPECT_EQ(list.count, -1);
}

TEST_F(RecentFilesTest, OpeningMovesThePathFirstWithoutItsOtherSpellings) {
    Fill({"C:\\one.dat", "C:\\two.dat", "C:\\three.dat"});
    EXPECT_EQ(Merged("C:\\three.dat"), (std::vector<std::string>{"C:\\three.dat", "C:\\one.dat", "C:\\two.dat"}));
    // The match ignores letter case and the newly opened spelling is the one kept. Merging leaves
    // the list itself alone: three.dat is still last here, although the previous call put it
    // first.
    EXPECT_EQ(Merged("c:\\TWO.DAT"), (std::vector<std::string>{"c:\\TWO.DAT", "C:\\one.dat", "C:\\three.dat"}));
    EXPECT_EQ(Merged("C:\\new.dat"),
              (std::vector<std::string>{"C:\\new.dat", "C:\\one.dat", "C:\\two.dat", "C:\\three.dat"}));
    // Japanese names are equal only byte for byte in their double-byte characters
    Fill({"C:\\ア.dat"});
    // In Shift-JIS the two names are 83 41 and 83 61. Their second bytes look like A and a, so
    // folding case byte by byte would wrongly merge them.
    EXPECT_EQ(Merged("C:\\ヂ.dat").size(), 2u);
    EXPECT_EQ(Merged("C:\\ア.DAT").size(), 1u);
}

TEST_F(RecentFilesTest, WithFiveEntriesANewFileDropsTheFifth) {
    Fill({"1", "2", "3", "4", "5"});
    EXPECT_EQ(Merged("6"), (std::vector<std::string>{"6", "1", "2", "3", "4"}));
}

TEST_F(RecentFilesTest, AnUnavailableListTakesNothing) {
    sys.FailAlways(FileOp::Alloc);
    const char* paths[] = {"C:\\a.dat"};
    EXPECT_FALSE(FillRecentList(&list, paths, 1));
    EXPECT_EQ(list.count, -1);
    ASSERT_EQ(sys.boxes.size(), 1u);
    EXPECT_EQ(sys.boxes[0].text, "空きメモリがありません");
}

TEST(RecentMenuText, NumberedAndCutTo80BytesByWholeCharacters) {
    char out[100];
    RecentMenuText(0, "C:\\a.dat", out, sizeof out);
    EXPECT_STREQ(out, "&1 C:\\a.dat");
    RecentMenuText(4, "D:\\映画.dat", out, sizeof out);
    EXPECT_STREQ(out, "&5 D:\\映画.dat");
    // 3 bytes of drive and 76 of x make 79, so a cut at 80 would split the next character; the
    // text stops at 79.
    std::string longPath = "C:\\" + std::string(76, 'x') + "表示.dat";  // the 80th byte is the lead of 表
    RecentMenuText(1, longPath.c_str(), out, sizeof out);
    EXPECT_EQ(std::string(out), "&2 " + longPath.substr(0, 79));
    std::string ascii(100, 'y');
    RecentMenuText(2, ascii.c_str(), out, sizeof out);
    // The limit covers the path alone: 80 bytes follow the three of the prefix.
    EXPECT_EQ(std::string(out), "&3 " + std::string(80, 'y'));
}

}  // namespace
}  // namespace kv
