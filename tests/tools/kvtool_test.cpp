// kvtool as a user runs it: the sample catalogue, check, info, export in both code pages,
// optimise, recover, and the refusals; no command but optimise changes its input.
#include <gtest/gtest.h>

#include "tools/kvtool_fixture.h"

#include "index/dates.h"
#include "support/catalogue_file.h"
#include "store/format.h"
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

// The tests share the fixture's sample and dir, and read out and err after Run. They expect 0 from
// a command that worked, 1 from one that could not do its work and 2 from a wrong command line.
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
    // The whole first line is compared, so the path must be printed in absolute form, in quotes,
    // and the line must end in CR LF.
    std::string header = "HEADER (Kinovar) : Option=11 from \"" + fs::absolute(sample).string() + "\"\r\n";
    EXPECT_EQ(cp932.substr(0, header.size()), header);
    EXPECT_EQ(u.rfind("HEADER (Kinovar) : Option=01 from", 0), 0u);
    EXPECT_NE(u.find(u8"七人の侍"), std::string::npos);
    EXPECT_NE(cp932.find("七人の侍"), std::string::npos);  // plain literals are compiled to CP932
    // The CP932 bytes of the title must be absent here, which shows that --utf8 converted the text
    // and did not just change the header.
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
    // Whole files can be compared, header line included, because both exports read the same path.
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
    // For a sample of 10000 bytes, byte 5000 is overwritten and 9993 bytes remain.
    bytes[bytes.size() / 2] = '\xFF';  // somewhere in the middle
    bytes.resize(bytes.size() - 7);    // and the tail cut off
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before Run reads it.
    std::ofstream(damaged, std::ios::binary) << bytes;
    std::string healthy = (dir / "healthy.dat").string();
    ASSERT_EQ(Run("recover " + damaged + " " + healthy), 0) << err;
    EXPECT_NE(out.find("recovered "), std::string::npos);
    EXPECT_EQ(Slurp(damaged), bytes);
    ASSERT_EQ(Run("check " + healthy), 0) << err;
}

// A damaged copy that lost its staff-type definitions: the movies still name the types, and
// the recovered file defines each one, so that it loads with no light error at all.
TEST_F(KvtoolTest, ARecoveredFileDefinesTheStaffTypesItsMoviesName) {
    std::string bytes = Slurp(sample);
    int lost = 0;
    for (size_t at = 64; at + 2 <= bytes.size();) {
        uint16_t word = static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8;
        bool definition = (word >> 13) == 3;
        size_t length = definition ? (word & 0x1FDF) : (word & 0x1FFF);
        ASSERT_GE(length, 2u);
        if (definition && (word & 0x20) && !(bytes[at + 2] & 0x80)) {
            bytes[at] = static_cast<char>(length);  // a staff type: its bytes become free space
            bytes[at + 1] = static_cast<char>(0xA0);
            ++lost;
        }
        at += length;
    }
    ASSERT_GT(lost, 1);
    std::string damaged = (dir / "damaged.dat").string();
    std::ofstream(damaged, std::ios::binary) << bytes;
    ASSERT_EQ(Run("check " + damaged), 0) << err;
    EXPECT_EQ(out.find("light errors: 0"), std::string::npos) << out;  // every movie names a lost type
    std::string healthy = (dir / "healthy.dat").string();
    ASSERT_EQ(Run("recover " + damaged + " " + healthy), 0) << err;
    ASSERT_EQ(Run("check " + healthy), 0) << err;
    EXPECT_NE(out.find("light errors: 0"), std::string::npos) << out;
    ASSERT_EQ(Run("export " + healthy + " " + (dir / "h.txt").string() + " --utf8"), 0) << err;
    EXPECT_NE(Slurp(dir / "h.txt").find(u8"種別"), std::string::npos);
}

// A rewrite stopped after the movie's new copy stood: the file holds both copies and the
// intent between them. check finishes the change on its copy, says so, and counts the movie
// once; the file itself is left as it is.
TEST_F(KvtoolTest, CheckFinishesAChangeAStopLeftPartWay) {
    ASSERT_EQ(Run("check " + sample), 0) << err;
    const std::string clean = out;
    std::string bytes = Slurp(sample);
    uint32_t at = 64;
    uint16_t word = 0;
    for (;; ) {
        ASSERT_LT(at + 2, bytes.size());
        word = kv::ReadU16(bytes.data() + at);
        if (kv::RecordKindOf(word) == kv::kKindMovie) break;
        at += kv::RecordLengthOf(word);
    }
    uint32_t length = kv::RecordLengthOf(word), copyAt = static_cast<uint32_t>(bytes.size());
    bytes += bytes.substr(at, length);
    uint8_t intent[kv::kIntentRecordLength];
    kv::BuildIntentRecord(intent, {kv::kIntentReplace, at, word, copyAt, word}, copyAt + length);
    bytes.append(reinterpret_cast<const char*>(intent), sizeof intent);
    std::string stopped = (dir / "stopped.dat").string();
    std::ofstream(stopped, std::ios::binary) << bytes;
    ASSERT_EQ(Run("check " + stopped), 0) << err;
    EXPECT_NE(out.find("unfinished changes completed by the load: 1"), std::string::npos) << out;
    EXPECT_EQ(out.substr(0, out.find("free bytes")), clean.substr(0, clean.find("free bytes")));
    EXPECT_NE(out.find("light errors: 0"), std::string::npos) << out;
    EXPECT_EQ(Slurp(stopped), bytes);
}

TEST_F(KvtoolTest, ACatalogueThatDoesNotLoadIsReportedWithItsOffset) {
    std::string bad = (dir / "bad.dat").string();
    std::string bytes = Slurp(sample);
    // Offset 64 is the 0x40 that the message below must report, so moving the damage means
    // changing that text too.
    bytes[64] = '\xFF';  // the first record word
    bytes[65] = '\xFF';
    std::ofstream(bad, std::ios::binary) << bytes;
    EXPECT_EQ(Run("check " + bad), 1);
    EXPECT_NE(err.find(u8"041 データ・エラー[重傷] (0x40)"), std::string::npos) << err;
    EXPECT_EQ(Slurp(bad), bytes);
}

TEST_F(KvtoolTest, BadArgumentsAndMissingFiles) {
    // The output path is missing, which is a usage error; the rfind at position 0 below tests that
    // err begins with the text.
    EXPECT_EQ(Run("export " + sample), 2);
    EXPECT_EQ(err.rfind("usage: kvtool export", 0), 0u) << err;
    EXPECT_EQ(Run("nonsense"), 2);
    EXPECT_EQ(Run("info " + (dir / "missing.dat").string()), 1);
    EXPECT_EQ(err.rfind("kvtool: cannot open", 0), 0u) << err;
    // Neither parent folder exists, and the export must fail with 1.
    EXPECT_EQ(Run("export " + sample + " " + (dir / "no" / "such" / "x.txt").string()), 1);
}

TEST_F(KvtoolTest, BackupMakesADatedCopyOnceAndBackupsListsIt) {
    ASSERT_EQ(Run("backup " + sample), 0) << err;
    std::filesystem::path made = out.substr(0, out.size() - 1);
    EXPECT_EQ(made.parent_path(), dir / "バックアップ");  // the name as the program has it (CP932)
    EXPECT_EQ(made.filename().string().rfind("sample-20", 0), 0u) << made;
    EXPECT_EQ(made.extension(), ".dat");
    EXPECT_EQ(Slurp(made), Slurp(sample));
    // nothing changed: no second copy, the newest named
    ASSERT_EQ(Run("backup " + sample), 0) << err;
    EXPECT_EQ(out, made.string() + "\n");
    ASSERT_EQ(Run("check " + made.string()), 0) << err;
    std::string movies = out.substr(8, out.find('\n') - 8);  // "movies: N"
    ASSERT_EQ(Run("backups " + sample), 0) << err;
    // date, time, size with separators, movie count, path
    std::string size = std::to_string(std::filesystem::file_size(sample));
    for (int at = static_cast<int>(size.size()) - 3; at > 0; at -= 3) size.insert(static_cast<size_t>(at), ",");
    std::string name = made.filename().string();
    std::string expected = name.substr(7, 4) + "/" + name.substr(11, 2) + "/" + name.substr(13, 2) + "\t" +
                           name.substr(16, 2) + ":" + name.substr(18, 2) + ":" + name.substr(20, 2) + "\t" + size +
                           "\t" + movies + "\t" + made.string() + "\n";
    EXPECT_EQ(out, expected);
    // another folder, and one that cannot be made
    std::filesystem::create_directories(dir / "elsewhere");
    ASSERT_EQ(Run("backup " + sample + " --folder " + (dir / "elsewhere").string()), 0) << err;
    EXPECT_EQ(std::filesystem::path(out.substr(0, out.size() - 1)).parent_path(), dir / "elsewhere");
    EXPECT_EQ(Run("backup " + sample + " --folder " + (dir / "no" / "such").string()), 1);
    EXPECT_NE(err.find(u8"093 バックアップを作成できませんでした"), std::string::npos) << err;
    EXPECT_EQ(Run("backups"), 2);
}

}  // namespace
