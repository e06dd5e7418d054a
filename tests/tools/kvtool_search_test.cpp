// kvtool search as a user runs it on the sample catalogue: targets by their menu names and their
// ASCII names, arguments in UTF-8 or CP932, output in CP932 or UTF-8, the target's first order,
// sub-items, searchers with their alias groups, persons, the parser's refusals with status 2,
// no cap on the number of hits, and an input left unchanged.
#include <gtest/gtest.h>

#include "tools/kvtool_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>


#include "store/format.h"

namespace {

using kvtest::Slurp;

namespace fs = std::filesystem;

class KvtoolSearchTest : public kvtest::KvtoolFixture {
public:
    int Search(const std::string& args) { return Run("search " + sample + " " + args); }
};

TEST_F(KvtoolSearchTest, TargetsByMenuNameOrAliasInEitherCodePage) {
    std::string before = Slurp(sample);
    ASSERT_EQ(Search(u8"映画メモ 侍"), 0) << err;
    EXPECT_EQ(out, "荒野の七人\tｺｳﾔﾉｼﾁﾆﾝ\n1 hits\n");  // CP932 output
    ASSERT_EQ(Search("memo 侍 --utf8"), 0) << err;      // a CP932 argument, UTF-8 output
    EXPECT_EQ(out, u8"荒野の七人\tｺｳﾔﾉｼﾁﾆﾝ\n1 hits\n");
    ASSERT_EQ(Search(u8"'映画メモ(&M)' 侍 --utf8"), 0) << err;
    EXPECT_EQ(out, u8"荒野の七人\tｺｳﾔﾉｼﾁﾆﾝ\n1 hits\n");
    EXPECT_EQ(Slurp(sample), before);
    EXPECT_EQ(Search("nowhere x"), 2);
    EXPECT_NE(err.find("unknown search target"), std::string::npos) << err;
    ASSERT_EQ(Run("help"), 0);
    EXPECT_NE(out.find("staffmemo"), std::string::npos);
}

TEST_F(KvtoolSearchTest, HitsComeInTheTargetsFirstOrder) {
    // 鑑賞日 starts in viewing-date order, the others in name order
    ASSERT_EQ(Search(u8"鑑賞日 '*.12' --utf8"), 0) << err;
    EXPECT_EQ(out, u8"晩春\tﾊﾝｼﾕﾝ\nスター・ウォーズ\tｽﾀ-ｳｵ-ｽ\n戦場のメリークリスマス\tｾﾝｼﾖｳﾉﾒﾘ-ｸﾘｽﾏｽ\n"
                   u8"ラ・ラ・ランド\tﾗﾗﾗﾝﾄ\n4 hits\n");
    ASSERT_EQ(Search(u8"補足情報 '150<' --sub 上映時間 --utf8"), 0) << err;
    EXPECT_EQ(out, u8"ゴッドファーザー\tｺﾂﾄﾌｱ-ｻ-\n七人の侍\tｼﾁﾆﾝﾉｻﾑﾗｲ\nシンドラーのリスト\tｼﾝﾄﾗ-ﾉﾘｽﾄ\n"
                   u8"タイタニック\tﾀｲﾀﾆﾂｸ\n4 hits\n");
    EXPECT_EQ(Search(u8"補足情報 x --sub 撮影"), 2);
    EXPECT_NE(err.find("no sub-item"), std::string::npos) << err;
}

TEST_F(KvtoolSearchTest, SearchersByNameOrReadingWithTheirAliasGroups) {
    ASSERT_EQ(Search(u8"costaff --with 三船敏郎 --with しむらたかし --utf8"), 0) << err;
    EXPECT_EQ(out, u8"七人の侍\tｼﾁﾆﾝﾉｻﾑﾗｲ\n椿三十郎\tﾂﾊｷｻﾝｼﾕｳﾛｳ\n用心棒\tﾖｳｼﾝﾎｳ\n羅生門\tﾗｼﾖｳﾓﾝ\n4 hits\n");
    // the directing name is found through the acting one
    ASSERT_EQ(Search(u8"共演共作 --with ビートたけし --sub 監督 --utf8"), 0) << err;
    EXPECT_EQ(out, u8"座頭市\tｻﾄｳｲﾁ\nソナチネ\tｿﾅﾁﾈ\nHANA-BI\tﾊﾅﾋ\n3 hits\n");
    EXPECT_EQ(Search(u8"costaff --with 誰でもない人"), 2);
    EXPECT_EQ(Search("costaff"), 2);  // no searcher: error 1
    EXPECT_NE(err.find(u8"無効な検索語が指定されました(1)"), std::string::npos) << err;
}

TEST_F(KvtoolSearchTest, PersonsShowTheirNamesAndReadings) {
    ASSERT_EQ(Search(u8"人名 たけし --reading --utf8"), 0) << err;
    EXPECT_EQ(out, u8"金城武\tｶﾈｼﾛﾀｹｼ\n北野武\tｷﾀﾉﾀｹｼ\nビートたけし\tﾋ-ﾄﾀｹｼ\n3 hits\n");
    ASSERT_EQ(Search(u8"personinfo 1905 --sub 生年 --utf8"), 0) << err;
    EXPECT_NE(out.find(u8"志村喬\tｼﾑﾗﾀｶｼ\n"), std::string::npos) << out;
}

TEST_F(KvtoolSearchTest, ABadWordPrintsItsNumberAndMessage30WithStatus2) {
    struct Case {
        const char* args;
        const char* message;
    } cases[] = {
        {u8"memo", u8"030 無効な検索語が指定されました(1)"},
        {u8"memo '!'", u8"030 無効な検索語が指定されました(1)"},
        {u8"製作年 '*.5'", u8"030 無効な検索語が指定されました(2)"},
        {u8"viewed '2003.5<2004'", u8"030 無効な検索語が指定されました(3)"},
        {u8"title 漢字 --reading", u8"030 無効な検索語が指定されました(4)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Search(c.args), 2) << c.args;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.args << ": " << err;
        EXPECT_EQ(out, "") << c.args;
    }
}

TEST_F(KvtoolSearchTest, EveryHitIsPrintedBeyondTheWindowsLimit) {
    // 5,000 movies titled "x" and one "y"
    std::string file;
    kv::FileHeader h;
    kv::MakeNewHeader(&h, 96);
    file.append(reinterpret_cast<const char*>(&h), sizeof h);
    uint8_t buf[kv::kMaxRecordLength];
    for (int i = 0; i <= 5000; ++i) {
        char reading[16];
        std::snprintf(reading, sizeof reading, "A%05d", i);
        kv::MovieSpec m;
        m.reading = reading;
        m.title = i == 5000 ? "y" : "x";
        uint32_t n = kv::BuildMovieRecord(buf, sizeof buf, m);
        ASSERT_GT(n, 0u);
        file.append(reinterpret_cast<const char*>(buf), n);
    }
    std::string big = (dir / "big.dat").string();
    std::ofstream(big, std::ios::binary).write(file.data(), static_cast<std::streamsize>(file.size()));
    ASSERT_EQ(Run("search " + big + " title x"), 0) << err;
    EXPECT_NE(out.rfind("\n5000 hits\n"), std::string::npos);
    EXPECT_EQ(out.substr(0, 9), "x\tA00000\n");
    EXPECT_EQ(err, "");  // no message 29 here
    ASSERT_EQ(Run("search " + big + " title '!x'"), 0) << err;
    EXPECT_EQ(out, "y\tA05000\n1 hits\n");
}

}  // namespace
