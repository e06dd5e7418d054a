// kvtool as a user runs it: the sample catalogue, check, info, export in both code pages,
// optimise, recover, and the refusals; no command but optimise changes its input.
#include <gtest/gtest.h>

#include "tools/kvtool_fixture.h"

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

TEST_F(KvtoolTest, ReadingPrintsEachTextWithItsReading) {
    // arguments in UTF-8, output in UTF-8 on request, one line a text
    ASSERT_EQ(Run(std::string("reading '") + u8"七人の侍" + "' '" + u8"ゴジラ" + "' --utf8"), 0) << err;
    EXPECT_EQ(out, std::string(u8"七人の侍\tシチニンノサムライ\nゴジラ\tゴジラ\n"));
    // a name, parted by a blank
    ASSERT_EQ(Run(std::string("reading --name '") + u8"宮崎 駿" + "' --utf8"), 0) << err;
    EXPECT_EQ(out, std::string(u8"宮崎 駿\tミヤザキハヤオ\n"));
    // CP932 unless asked otherwise
    ASSERT_EQ(Run(std::string("reading '") + u8"羅生門" + "'"), 0) << err;
    EXPECT_EQ(out, "羅生門\tラショウモン\n");
    // nothing to read: an empty reading, exit status 1, and the other texts still read
    EXPECT_EQ(Run(std::string("reading '") + u8"「」" + "' '" + u8"夢" + "' --utf8"), 1);
    EXPECT_EQ(out, std::string(u8"「」\t\n夢\tユメ\n"));
    // no table: said so, exit status 1
    std::string missing = (dir / "none.tbl").string();
    EXPECT_EQ(Run(std::string("reading '") + u8"夢" + "' --table " + missing), 1);
    EXPECT_NE(err.find("missing"), std::string::npos) << err;
    EXPECT_NE(err.find(missing), std::string::npos) << err;
    EXPECT_EQ(Run("reading"), 2);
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
