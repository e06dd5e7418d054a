// kvtool import as a user runs it: the sample's export back into a new catalogue gives the same
// export, bad rows are listed and leave the catalogue byte for byte as it was, --skip-bad and
// --dry-run, the dated backup, the exit codes and the output's encoding.
#include <filesystem>
#include <fstream>

#include "kvtool_fixture.h"

namespace kvtest {
namespace {

class KvtoolImportTest : public KvtoolFixture {
public:
    std::string Write(const std::string& name, const std::string& bytes) {
        std::string p = (dir / name).string();
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    static std::string WithoutHeader(const std::string& text) { return text.substr(text.find("\r\n")); }
    static std::string LastLine(const std::string& out) {
        std::string t = out.substr(0, out.size() - 1);
        return t.substr(t.rfind('\n') + 1);
    }
    // The dated backups in the catalogue's backup folder.
    std::vector<std::string> Backups() {
        std::vector<std::string> b;
        std::filesystem::path folder = dir / "バックアップ";
        if (!std::filesystem::exists(folder)) return b;
        for (auto& e : std::filesystem::directory_iterator(folder))
            if (e.path().extension() == ".dat") b.push_back(e.path().filename().string());
        return b;
    }
};

TEST_F(KvtoolImportTest, TheExportComesBackWhole) {
    for (const char* option : {"", " --no-memo"}) {
        std::string first = (dir / "first.txt").string(), again = (dir / "again.txt").string();
        std::string made = (dir / "made.dat").string();
        std::filesystem::remove(made);
        ASSERT_EQ(Run("export " + sample + " " + first + option), 0) << err;
        ASSERT_EQ(Run("import " + made + " " + first), 0) << out << err;
        EXPECT_EQ(out, "62 imported, 0 duplicates, 0 refused\n");
        ASSERT_EQ(Run("export " + made + " " + again + option), 0) << err;
        EXPECT_EQ(WithoutHeader(Slurp(again)), WithoutHeader(Slurp(first))) << option;
        // a second time adds nothing and lists every movie as a duplicate
        std::string bytes = Slurp(made);
        EXPECT_EQ(Run("import " + made + " " + first + " --utf8"), 0);
        EXPECT_EQ(LastLine(out), "0 imported, 62 duplicates, 0 refused");
        EXPECT_NE(out.find(u8"line 2"), std::string::npos) << out;
        EXPECT_EQ(Slurp(made), bytes);
    }
}

TEST_F(KvtoolImportTest, BadRowsLeaveTheCatalogueAsItWas) {
    std::string csv = Write("bad.csv", u8"title,reading,year,date\n"
                                       u8"Alien,ｴｲﾘｱﾝ,1979,2016-05-03\n"
                                       u8"Heat,ﾋｰﾄ,1995,2099-01-01\n"
                                       // a reading column holding kanji: no reading the dialog takes
                                       u8"未知の映画,未知,2000,\n");
    std::string bytes = Slurp(sample);
    EXPECT_EQ(Run("import " + sample + " " + csv + " --utf8"), 1);
    EXPECT_EQ(out, u8"line 3: Heat: refused, 022 鑑賞日/製作年に誤りがあります\n"
                   u8"line 4: 未知の映画: refused, 004 フリガナが指定されてないか、フリガナの漢字が変換できません\n"
                   u8"0 imported, 0 duplicates, 2 refused\n");
    EXPECT_EQ(Slurp(sample), bytes);
    EXPECT_TRUE(Backups().empty());
    // a dry run says what would happen and writes nothing, not even a new catalogue
    EXPECT_EQ(Run("import " + sample + " " + csv + " --dry-run --skip-bad"), 1);
    EXPECT_EQ(LastLine(out), "1 imported, 0 duplicates, 2 refused");
    EXPECT_EQ(Slurp(sample), bytes);
    std::string fresh = (dir / "fresh.dat").string();
    EXPECT_EQ(Run("import " + fresh + " " + csv + " --dry-run"), 1);
    EXPECT_FALSE(std::filesystem::exists(fresh));
    // skipping the bad ones: the good one goes in after a backup of the old file
    EXPECT_EQ(Run("import " + sample + " " + csv + " --skip-bad"), 1);
    EXPECT_EQ(LastLine(out), "1 imported, 0 duplicates, 2 refused");
    std::vector<std::string> backups = Backups();
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(backups[0].size(), std::string("sample-20270104-185500.dat").size()) << backups[0];
    EXPECT_EQ(Slurp(dir / "バックアップ" / backups[0]), bytes);
    ASSERT_EQ(Run("check " + sample), 0);
    EXPECT_NE(out.find("movies: 63"), std::string::npos) << out;
}

TEST_F(KvtoolImportTest, UsageErrorsAndUnreadableFilesExitWithTwo) {
    std::string csv = Write("a.csv", "title\nAlien\n");
    std::string noTitle = Write("b.csv", "year\n1979\n");
    std::string open = Write("c.csv", "title\n\"Alien\n");
    std::string bytes = Slurp(sample);
    for (const std::string& args : {"import " + sample, "import " + sample + " " + csv + " --format xml",
                                    "import " + sample + " " + csv + " --bogus",
                                    "import " + sample + " " + (dir / "none.csv").string(),
                                    "import " + sample + " " + noTitle, "import " + sample + " " + open,
                                    "import " + sample + " " + sample + " --format kinovar"}) {
        EXPECT_EQ(Run(args), 2) << args << "\n" << out << err;
    }
    EXPECT_EQ(Slurp(sample), bytes);
}

TEST_F(KvtoolImportTest, TheOutputIsShiftJisUnlessAskedForUtf8) {
    std::string csv = Write("a.csv", u8"題名,フリガナ\n羅生門,ラショウモン\n羅生門,ラショウモン\n");
    std::string made = (dir / "m.dat").string();
    EXPECT_EQ(Run("import " + made + " " + csv), 0);
    EXPECT_EQ(out, "line 3: 羅生門: duplicate, 2 行目と同じです\n1 imported, 1 duplicates, 0 refused\n");
}

}  // namespace
}  // namespace kvtest
