// The reading engine on the table the build made: kana and Latin letters pass through, kanji
// are read by the dictionary, titles as phrases and names as family and given name, symbols
// are left out, and a missing or damaged table is reported, never a crash.
#include "index/reading_engine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "index/reading.h"
#include "support/scratch.h"

namespace kv {
namespace {

class ReadingEngineTest : public ::testing::Test {
protected:
    void SetUp() override { SetReadingTablePath(KV_TEST_READING_TABLE); }
    void TearDown() override { SetReadingTablePath(KV_TEST_READING_TABLE); }
};

struct Case {
    const char* text;
    const char* reading;
};

std::string Read(const std::string& text, ReadingKind kind, int expect = kReadingOk) {
    std::string r = "stale";
    EXPECT_EQ(ReadingOf(text, kind, r), expect) << text << " " << ReadingTableError();
    return r;
}

TEST_F(ReadingEngineTest, TableIsThere) {
    ASSERT_TRUE(LoadReadingTable()) << ReadingTableError();
    EXPECT_TRUE(ReadingTableError().empty());
}

TEST_F(ReadingEngineTest, TitlesAreReadAsPhrases) {
    const Case cases[] = {
        // kana passes through, hiragana as katakana, voiced marks kept
        {"となりのトトロ", "トナリノトトロ"},
        {"ゴジラ", "ゴジラ"},
        {"どですかでん", "ドデスカデン"},
        // kanji and kana mixed, with okurigana
        {"千と千尋の神隠し", "セントチヒロノカミカクシ"},
        {"七人の侍", "シチニンノサムライ"},
        {"風立ちぬ", "カゼタチヌ"},
        {"東京物語", "トウキョウモノガタリ"},
        {"羅生門", "ラショウモン"},
        // a known work read whole, not word by word
        {"攻殻機動隊", "コウカクキドウタイ"},
        // Latin letters and digits as typed; punctuation the key rules cannot take is left out,
        // blanks between kanji words too
        {"AKIRA", "AKIRA"},
        {"ALWAYS　三丁目の夕日", "ALWAYSサンチョウメノユウヒ"},
        {"秒速5センチメートル", "ビョウソク5センチメートル"},
        {"君の名は。", "キミノナハ"},
        {"桐島、部活やめるってよ", "キリシマブカツヤメルッテヨ"},
        {"デルス・ウザーラ", "デルス・ウザーラ"},
        {"Shall we ダンス？", "Shall weダンス"},
    };
    for (const Case& c : cases) EXPECT_EQ(Read(c.text, ReadingKind::Title), c.reading) << c.text;
}

TEST_F(ReadingEngineTest, NamesAreReadAsFamilyAndGivenName) {
    const Case cases[] = {
        {"黒澤明", "クロサワアキラ"},
        {"小津安二郎", "オヅヤスジロウ"},  // a known person, whole
        {"宮崎駿", "ミヤザキハヤオ"},
        {"吉永小百合", "ヨシナガサユリ"},
        {"綾瀬はるか", "アヤセハルカ"},
        {"マキノ雅弘", "マキノマサヒロ"},
        // a blank parts family and given name and is not part of the reading
        {"宮崎 駿", "ミヤザキハヤオ"},
        {"三船　敏郎", "ミフネトシロウ"},
        {"北野 武", "キタノタケシ"},
        // romanised names keep their blanks and case
        {"John Smith", "John Smith"},
    };
    for (const Case& c : cases) EXPECT_EQ(Read(c.text, ReadingKind::Name), c.reading) << c.text;
    // the same text read as a title is a phrase: 明 alone is not a given name there
    EXPECT_NE(Read("北野 武", ReadingKind::Title), "キタノタケシ");
}

TEST_F(ReadingEngineTest, ReadingsAlwaysMakeAKey) {
    const char* texts[] = {"隠し砦の三悪人", "ケイコ　目を澄ませて", "Wの悲劇", "カメラを止めるな！",
                           "「乱」", "ｺﾞｼﾞﾗ", "ＡＫＩＲＡ２", "男はつらいよ　寅次郎恋歌"};
    for (const char* t : texts) {
        std::string r = Read(t, ReadingKind::Title);
        char key[600];
        EXPECT_GT(NormalizeReading(key, r.c_str(), sizeof key, 0), 0) << t << " -> " << r;
    }
}

TEST_F(ReadingEngineTest, LongTitlesAreReadWhole) {
    std::string text, expected;
    while (text.size() + 8 <= 255) {
        text += "東京物語";
        expected += "トウキョウモノガタリ";
    }
    EXPECT_EQ(Read(text, ReadingKind::Title), expected);
    EXPECT_EQ(Read("東京タワー　オカンとボクと、時々、オトン", ReadingKind::Title),
              "トウキョウタワーオカントボクトトキドキオトン");
    // a title of the dialog's longest, kanji and kana mixed, still reads
    std::string mixed;
    while (mixed.size() + 16 <= 255) mixed += "千と千尋の神隠し";
    EXPECT_GT(Read(mixed, ReadingKind::Title).size(), mixed.size());
}

TEST_F(ReadingEngineTest, NothingToReadGivesAnEmptyReading) {
    const char* texts[] = {"", "　", "   ", "「、。」", "！？"};
    for (const char* t : texts) EXPECT_EQ(Read(t, ReadingKind::Title, kReadingNothing), "") << t;
    // a kanji no dictionary reads: no partial reading is made up
    EXPECT_EQ(Read("彁", ReadingKind::Title, kReadingNothing), "");
    EXPECT_EQ(Read("七人の彁", ReadingKind::Title, kReadingNothing), "");
    EXPECT_EQ(Read("彁", ReadingKind::Name, kReadingNothing), "");
}

TEST_F(ReadingEngineTest, MissingOrDamagedTableIsReported) {
    std::string missing = ScratchName("kvrd") + ".tbl";
    std::remove(missing.c_str());
    SetReadingTablePath(missing);
    EXPECT_EQ(Read("七人の侍", ReadingKind::Title, kReadingNoDictionary), "");
    EXPECT_NE(ReadingTableError().find(missing), std::string::npos) << ReadingTableError();
    EXPECT_NE(ReadingTableError().find("missing"), std::string::npos) << ReadingTableError();
    // kana needs no table, but the answer stays the same: the table is missing
    EXPECT_EQ(Read("ゴジラ", ReadingKind::Title, kReadingNoDictionary), "");

    // a table cut short, and one of another layout
    const std::string damaged[] = {std::string("KVRT\x02\0\0\0", 8), std::string(64, 'x')};
    for (const std::string& bytes : damaged) {
        std::FILE* f = std::fopen(missing.c_str(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        SetReadingTablePath(missing);
        EXPECT_EQ(Read("七人の侍", ReadingKind::Name, kReadingNoDictionary), "");
        EXPECT_FALSE(ReadingTableError().empty());
    }
    std::remove(missing.c_str());

    // the real table again
    SetReadingTablePath(KV_TEST_READING_TABLE);
    EXPECT_EQ(Read("七人の侍", ReadingKind::Title), "シチニンノサムライ");
}

}  // namespace
}  // namespace kv
