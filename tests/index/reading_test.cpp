// Reading keys: the conversion table, the second mapping, the options, capacity limits, and
// the index slots and display form of keys.
#include "index/reading.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "base/text.h"

namespace kv {
namespace {

const std::string kWo(1, static_cast<char>(kKeyWo));
const std::string kN(1, static_cast<char>(kKeyN));

struct Result {
    int length;
    std::string key;
};

// Normalises into a buffer of exactly `capacity` bytes followed by guard bytes that must stay.
Result Normalize(const std::string& reading, unsigned options = 0, int capacity = 256) {
    std::vector<char> buf(static_cast<size_t>(capacity) + 8, '#');
    int n = NormalizeReading(buf.data(), reading.c_str(), capacity, options);
    for (size_t i = static_cast<size_t>(capacity); i < buf.size(); ++i) {
        EXPECT_EQ(buf[i], '#') << "written past the capacity: " << reading;
    }
    if (capacity <= 0) return {n, std::string()};
    EXPECT_NE(std::memchr(buf.data(), 0, static_cast<size_t>(capacity)), nullptr);
    return {n, std::string(buf.data())};
}

TEST(ReadingTable, HoldsExactly231DoubleByteCharactersOnce) {
    int entries = 0;
    std::set<std::string> seen;
    for (const char* e = ReadingTable; *e; e += 3) {
        ++entries;
        ASSERT_TRUE(IsLeadByte(static_cast<unsigned char>(e[0]))) << entries;
        ASSERT_NE(e[1], 0);
        ASSERT_NE(e[2], 0);
        EXPECT_TRUE(seen.insert(std::string(e, 2)).second) << "twice: " << std::string(e, 2);
    }
    EXPECT_EQ(entries, 231);
    EXPECT_EQ(entries, kReadingTableEntries);
}

// Every entry of the table, written out row by row; with the count above this checks the
// whole table.
TEST(ReadingTable, ConvertsEveryRowOfTheSyllabary) {
    const std::string plain = "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜ" + kWo + kN;
    struct Case {
        std::string reading, key;
    } cases[] = {
        {"あいうえおかきくけこさしすせそたちつてとなにぬねの"
         "はひふへほまみむめもやゆよらりるれろわをん",
         plain},
        {"アイウエオカキクケコサシスセソタチツテトナニヌネノ"
         "ハヒフヘホマミムメモヤユヨラリルレロワヲン",
         plain},
        {"がぎぐげござじずぜぞだぢづでどばびぶべぼ", "ｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾊﾋﾌﾍﾎ"},
        {"ガギグゲゴザジズゼゾダヂヅデドバビブベボ", "ｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾊﾋﾌﾍﾎ"},
        {"ぱぴぷぺぽパピプペポ", "ﾊﾋﾌﾍﾎﾊﾋﾌﾍﾎ"},
        {"ぁぃぅぇぉっゃゅょァィゥェォッャュョヮヴ", "ｱｲｳｴｵﾂﾔﾕﾖｱｲｳｴｵﾂﾔﾕﾖﾜｳ"},
        {"ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        {"ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        {"０１２３４５６７８９", "0123456789"},
        {"ア　イ．ウ・エ＝オ゛カーキ－ク", "ｱｲｳｴｵｶ-ｷ-ｸ"},
    };
    for (const Case& c : cases) {
        Result r = Normalize(c.reading);
        EXPECT_EQ(r.key, c.key) << c.reading;
        EXPECT_EQ(r.length, static_cast<int>(c.key.size())) << c.reading;
    }
}

TEST(NormalizeReading, KeysOfTypicalReadings) {
    struct Case {
        std::string reading;
        unsigned options;
        std::string key;
    } cases[] = {
        {"がっこう", 0, "ｶﾂｺｳ"},
        {"カッコウ", 0, "ｶﾂｺｳ"},
        {"ヴィ", 0, "ｳｲ"},
        {"う゛ぁ", 0, "ｳｱ"},               // う and a separate ゛ read as ヴ
        {"ヲ", 0, kWo},
        {"ン", 0, kN},
        {"ｽﾀｰ ｳｫｰｽﾞ", 0, "ｽﾀ-ｳｵ-ｽ"},     // long marks, a blank, a small kana, a voiced mark
        {"ﾊﾟﾝ･ｦ", 0, "ﾊ" + kN + kWo},    // half-width ﾝ and ｦ are re-coded as well
        {"ｧｨｩｪｫｬｭｮｯ", 0, "ｱｲｳｴｵﾔﾕﾖﾂ"},
        {"Ａｂｃ", 0, "ABC"},
        {"abc-12 x", 0, "ABC-12X"},
        {"J.Smith", 0, "J.SMITH"},
        {"J.Smith", kKeepLatinNames, "J.Smith"},
        {"ｼﾞｮﾝ J. Smith", kKeepLatinNames, "ｼﾖ" + kN + "J. Smith"},  // as typed from the initial
        {"Tom Hanks", kKeepLatinNames, "Tom Hanks"},
        {"JOHN smith", kKeepLatinNames, "JOHNSMITH"},     // no initial with a dot or lower case
        {"John ｽﾐｽ", kKeepLatinNames, "JOHNｽﾐｽ"},          // the rest is not all ASCII
        {"ｱ ｲ", kKeepAsciiBlanks, "ｱ ｲ"},
        {"ｱ　ｲ･ｳ", kKeepAsciiBlanks, "ｱｲｳ"},              // only ASCII blanks stay
        {"ｱ ｲ", 0, "ｱｲ"},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        Result r = Normalize(c.reading, c.options);
        EXPECT_EQ(r.key, c.key) << c.reading << " options " << c.options;
        EXPECT_EQ(r.length, static_cast<int>(c.key.size())) << c.reading;
    }
}

TEST(NormalizeReading, KeysSortInSyllabaryOrder) {
    std::vector<std::string> readings = {"ー", "１", "Ａ", "ア", "ワ", "ヲ", "ン"};
    for (size_t i = 1; i < readings.size(); ++i) {
        std::string a = Normalize(readings[i - 1]).key, b = Normalize(readings[i]).key;
        EXPECT_LT(std::memcmp(a.data(), b.data(), 1), 0) << readings[i - 1] << " " << readings[i];
    }
}

// The part converted so far stays in the output; the result is -1.
TEST(NormalizeReading, UnconvertibleCharactersStopWithThePrefix) {
    struct Case {
        std::string reading;
        unsigned options;
        std::string prefix;
    } cases[] = {
        {"アヵ", 0, "ｱ"},
        {"ヶア", 0, ""},
        {"ワゎ", 0, "ﾜ"},                 // the table has ヮ but not ゎ
        {"ア漢字", 0, "ｱ"},
        {"ｶﾀ｢ﾅ｣", 0, "ｶﾀ"},              // half-width punctuation, like its full-width forms
        {"ア。", 0, "ｱ"},
        {"ア\tイ", 0, "ｱ"},                // control bytes are no key bytes
        {"A.b\tc", kKeepLatinNames, "A.B"},  // nor are they kept as a Latin name
        {"ｱ\x7F", 0, "ｱ"},
        {"ｱ\x80", 0, "ｱ"},
        {"ｱ\xA0", 0, "ｱ"},
        {"ｱ\xFD", 0, "ｱ"},
    };
    for (const Case& c : cases) {
        Result r = Normalize(c.reading, c.options);
        EXPECT_EQ(r.length, -1) << c.reading;
        EXPECT_EQ(r.key, c.prefix) << c.reading;
    }
}

TEST(NormalizeReading, LeadByteAtTheEndIsNotReadPast) {
    // exactly three bytes, so that a read past the NUL is seen by the address sanitizer
    std::vector<char> reading = {"ｱ"[0], "ア"[0], 0};
    char out[8];
    EXPECT_EQ(NormalizeReading(out, reading.data(), sizeof out, 0), -1);
    EXPECT_STREQ(out, "ｱ");
    std::vector<char> pair = {"う"[0], "う"[1], "゛"[0], 0};  // う then a lone lead byte
    EXPECT_EQ(NormalizeReading(out, pair.data(), sizeof out, 0), -1);
    EXPECT_STREQ(out, "ｳ");
}

TEST(NormalizeReading, StopsWhenTheOutputIsFull) {
    struct Case {
        std::string reading;
        unsigned options;
        int capacity, length;
        std::string key;
    } cases[] = {
        {"ｱｲｳ", 0, 3, 2, "ｱｲ"},
        {"ｱｲｳ", 0, 4, 3, "ｱｲｳ"},
        {"ｱｲ漢", 0, 3, 2, "ｱｲ"},        // full before the unconvertible character is met
        {"ｱ ﾞｲｳ", 0, 3, 2, "ｱｲ"},       // dropped characters take no room
        {"J.Smith", kKeepLatinNames, 4, 3, "J.S"},
        {"ｱｲ", 0, 1, 0, ""},
        {"漢", 0, 1, 0, ""},
    };
    for (const Case& c : cases) {
        Result r = Normalize(c.reading, c.options, c.capacity);
        EXPECT_EQ(r.length, c.length) << c.reading << " capacity " << c.capacity;
        EXPECT_EQ(r.key, c.key) << c.reading << " capacity " << c.capacity;
    }
    char untouched = 'z';
    EXPECT_EQ(NormalizeReading(&untouched, "ｱ", 0, 0), 0);
    EXPECT_EQ(NormalizeReading(&untouched, "ｱ", -5, 0), 0);
    EXPECT_EQ(untouched, 'z');
}

TEST(NormalizeReading, WorksInPlace) {
    struct Case {
        std::string reading;
        unsigned options;
    } cases[] = {{"がっこう J.Smith", kKeepLatinNames}, {"ｽﾀｰ ｳｫｰｽﾞ", 0}, {"う゛ぃーＡｂ", 0}};
    for (const Case& c : cases) {
        std::vector<char> buf(c.reading.begin(), c.reading.end());
        buf.push_back(0);
        int n = NormalizeReading(buf.data(), buf.data(), static_cast<int>(buf.size()), c.options);
        Result expected = Normalize(c.reading, c.options);
        EXPECT_EQ(n, expected.length) << c.reading;
        EXPECT_EQ(std::string(buf.data()), expected.key) << c.reading;
    }
}

TEST(IndexSlot, FirstByteGivesTheSlot) {
    struct Case {
        unsigned char first;
        int slot;
    } cases[] = {
        {0xB1, 0}, {0xB5, 4}, {0xB6, 5}, {0xD4, 35}, {0xD6, 37}, {0xDB, 42}, {0xDC, 43},
        {kKeyWo, 43}, {kKeyN, 43}, {0xDD, 44}, {0xB0, 44}, {'A', 44}, {'0', 44}, {'-', 44},
        {0, 44}, {0xFF, 44},
    };
    for (const Case& c : cases) EXPECT_EQ(SlotOfKey(c.first), c.slot) << int(c.first);
}

TEST(IndexSlot, ReadingsAreFiledUnderTheirRow) {
    struct Case {
        std::string reading;
        int slot;
    } cases[] = {
        {"アイ", 0}, {"ぎんが", 6}, {"ゾロ", 14}, {"ッ", 17}, {"ヤマ", 35}, {"ょ", 37},
        {"ロック", 42}, {"ワ", 43}, {"ヲ", 43}, {"ン", 43}, {"Ａ", 44}, {"１", 44}, {"ーア", 44},
        {"", 44},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SlotOfKey(static_cast<unsigned char>(Normalize(c.reading).key[0])), c.slot)
            << c.reading;
    }
}

TEST(IndexSlot, EachKanaLabelFilesUnderItsOwnSlot) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const char* label = SlotLabels[slot];
        EXPECT_TRUE(IsLeadByte(static_cast<unsigned char>(label[0]))) << slot;
        EXPECT_EQ(std::strlen(label), 2u) << slot;
        if (slot == kOtherSlot) continue;
        Result r = Normalize(label);
        ASSERT_EQ(r.length, 1) << slot;
        EXPECT_EQ(SlotOfKey(static_cast<unsigned char>(r.key[0])), slot) << label;
    }
    EXPECT_STREQ(SlotLabels[kOtherSlot], "他");
}

TEST(DisplayKey, ShowsRecodedKanaAgain) {
    char out[32];
    std::string key = Normalize("ヲンナ").key;
    EXPECT_EQ(DisplayKey(out, key.c_str(), sizeof out), 3);
    EXPECT_STREQ(out, "ｦﾝﾅ");
    EXPECT_EQ(DisplayKey(out, "J.Smith", sizeof out), 7);
    EXPECT_STREQ(out, "J.Smith");
    // a trail byte equal to a re-coded byte belongs to its character
    EXPECT_EQ(DisplayKey(out, "む", sizeof out), 2);
    EXPECT_STREQ(out, "む");
}

TEST(DisplayKey, CutsByWholeCharactersToTheCapacity) {
    char out[8];
    std::memset(out, '#', sizeof out);
    EXPECT_EQ(DisplayKey(out, "ｱｲｳ", 3), 2);
    EXPECT_STREQ(out, "ｱｲ");
    EXPECT_EQ(DisplayKey(out, "ｱむ", 3), 1);
    EXPECT_STREQ(out, "ｱ");
    out[0] = 'z';
    EXPECT_EQ(DisplayKey(out, "ｱ", 0), 0);
    EXPECT_EQ(out[0], 'z');
}

}  // namespace
}  // namespace kv
