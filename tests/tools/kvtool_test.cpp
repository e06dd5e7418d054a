// kvtool as a user runs it: the sample catalogue, check, info, export in both code pages,
// optimise, recover, and the refusals; no command but optimise changes its input.
#include <gtest/gtest.h>

#include "tools/kvtool_fixture.h"

#include "index/dates.h"
#include "support/catalogue_file.h"
#include "support/scratch.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using kvtest::Slurp;

namespace fs = std::filesystem;

class KvtoolTest : public kvtest::KvtoolFixture {
};

TEST_F(KvtoolTest, TheSampleLoadsCleanly) {
    std::string before = Slurp(sample);
    ASSERT_EQ(Run("check " + sample), 0) << err;
    EXPECT_NE(out.find("light errors: 0"), std::string::npos) << out;
    EXPECT_NE(out.find("movies: "), std::string::npos);
    ASSERT_EQ(Run("info " + sample), 0);
    EXPECT_NE(out.find(u8"登録映画本数"), std::string::npos) << out;  // the terminal gets UTF-8
    EXPECT_EQ(Slurp(sample), before);
}

TEST_F(KvtoolTest, ExportNamesTheCatalogueAndConvertsOnRequest) {
    std::string before = Slurp(sample);
    std::string txt = (dir / "out.txt").string(), utf8 = (dir / "out8.txt").string();
    ASSERT_EQ(Run("export " + sample + " " + txt), 0) << err;
    ASSERT_EQ(Run("export " + sample + " " + utf8 + " --utf8 --no-memo"), 0) << err;
    std::string cp932 = Slurp(txt), u = Slurp(utf8);
    std::string header = "HEADER (Kinovar) : Option=11 from \"" + fs::absolute(sample).string() + "\"\r\n";
    EXPECT_EQ(cp932.substr(0, header.size()), header);
    EXPECT_EQ(u.rfind("HEADER (Kinovar) : Option=01 from", 0), 0u);
    EXPECT_NE(u.find(u8"七人の侍"), std::string::npos);
    EXPECT_NE(cp932.find("七人の侍"), std::string::npos);  // plain literals are compiled to CP932
    EXPECT_EQ(u.find("七人の侍"), std::string::npos);
    EXPECT_NE(cp932.find("\tEnd of names\r\n"), std::string::npos);
    EXPECT_EQ(Slurp(sample), before);
}

TEST_F(KvtoolTest, OptimisingKeepsTheOldFileAsBakAndTheExportUnchanged) {
    std::string before = Slurp(sample);
    ASSERT_EQ(Run("export " + sample + " " + (dir / "a.txt").string()), 0);
    ASSERT_EQ(Run("optimise " + sample), 0) << err;
    EXPECT_EQ(Slurp(dir / "sample.bak"), before);
    ASSERT_EQ(Run("export " + sample + " " + (dir / "b.txt").string()), 0);
    EXPECT_EQ(Slurp(dir / "a.txt"), Slurp(dir / "b.txt"));
    ASSERT_EQ(Run("optimise " + (dir / "sample.bak").string()), 1);  // a .bak file is refused
    EXPECT_NE(err.find("051"), std::string::npos) << err;
}

// A normal load removes what nothing uses (here a person and a staff type) from the file; the
// reading commands load it for reading only and leave every byte as it was.
TEST_F(KvtoolTest, ReadingCommandsNeverWriteTheLoadsRepairs) {
    kvtest::FileCatalogue c;
    c.definitions = {{kv::kBitsStaffOrItem, 1, "監督"}, {kv::kBitsStaffOrItem, 2, "脚本"}};
    c.persons = {{"くろさわあきら", "黒澤明"}, {"はしもとしのぶ", "橋本忍"}};
    kvtest::FileMovie movie{"いきる", "生きる", "1952/日本", nullptr, "メモ", kv::PackDate(2024, 5, 26)};
    movie.staff = {{1, 0}};
    c.movies = {movie};
    std::string file = (dir / "unused.dat").string();
    ASSERT_TRUE(kvtest::WriteCatalogueFile(c, file));
    std::string before = Slurp(file);
    ASSERT_EQ(Run("check " + file), 0) << err;
    EXPECT_NE(out.find("persons: 1\n"), std::string::npos) << out;
    ASSERT_EQ(Run("info " + file), 0) << err;
    ASSERT_EQ(Run("export " + file + " " + (dir / "x.txt").string() + " --utf8"), 0) << err;
    EXPECT_NE(Slurp((dir / "x.txt").string()).find(u8"生きる"), std::string::npos);
    ASSERT_EQ(Run("stats " + file), 0) << err;
    ASSERT_EQ(Run("calendar " + file + " 2024 5 --utf8"), 0) << err;
    EXPECT_NE(out.find(u8"生きる"), std::string::npos) << out;
    ASSERT_EQ(Run("search " + file + " title x"), 0) << err;
    EXPECT_EQ(Slurp(file), before);
    // optimise alone writes its input: the same load's repairs then reach the file
    ASSERT_EQ(Run("optimise " + file), 0) << err;
    EXPECT_LT(Slurp(file).size(), before.size());
}

TEST_F(KvtoolTest, RecoverReadsADamagedFileByForceAndLeavesIt) {
    std::string damaged = (dir / "damaged.dat").string();
    std::string bytes = Slurp(sample);
    bytes[bytes.size() / 2] = '\xFF';  // somewhere in the middle
    bytes.resize(bytes.size() - 7);    // and the tail cut off
    std::ofstream(damaged, std::ios::binary) << bytes;
    std::string healthy = (dir / "healthy.dat").string();
    ASSERT_EQ(Run("recover " + damaged + " " + healthy), 0) << err;
    EXPECT_NE(out.find("recovered "), std::string::npos);
    EXPECT_EQ(Slurp(damaged), bytes);
    ASSERT_EQ(Run("check " + healthy), 0) << err;
}

TEST_F(KvtoolTest, ACatalogueThatDoesNotLoadIsReportedWithItsOffset) {
    std::string bad = (dir / "bad.dat").string();
    std::string bytes = Slurp(sample);
    bytes[64] = '\xFF';  // the first record word
    bytes[65] = '\xFF';
    std::ofstream(bad, std::ios::binary) << bytes;
    EXPECT_EQ(Run("check " + bad), 1);
    EXPECT_NE(err.find(u8"041 データ・エラー[重傷] (0x40)"), std::string::npos) << err;
    EXPECT_EQ(Slurp(bad), bytes);
}

TEST_F(KvtoolTest, BadArgumentsAndMissingFiles) {
    EXPECT_EQ(Run("export " + sample), 2);
    EXPECT_EQ(err.rfind("usage: kvtool export", 0), 0u) << err;
    EXPECT_EQ(Run("nonsense"), 2);
    EXPECT_EQ(Run("info " + (dir / "missing.dat").string()), 1);
    EXPECT_EQ(err.rfind("kvtool: cannot open", 0), 0u) << err;
    EXPECT_EQ(Run("export " + sample + " " + (dir / "no" / "such" / "x.txt").string()), 1);
}

}  // namespace
