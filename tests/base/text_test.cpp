// Shift-JIS helpers: whole-character cuts and searches that skip trail bytes.
#include "base/text.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kv {
namespace {

TEST(ShiftJis, LeadBytes) {
    for (int c = 0; c < 256; ++c) {
        bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        EXPECT_EQ(IsLeadByte(static_cast<unsigned char>(c)), lead) << c;
    }
}

TEST(ShiftJis, CopyWholeCharsNeverSplitsAPair) {
    char out[8];
    std::memset(out, 'x', sizeof out);
    CopyWholeChars(out, "ab表示", 5);  // room for 4 bytes: "ab" + 表
    EXPECT_STREQ(out, "ab表");
    CopyWholeChars(out, "a表示", 5);   // "a" + 表 = 3 bytes, 示 would need 5
    EXPECT_STREQ(out, "a表");
    CopyWholeChars(out, "abc", 1);
    EXPECT_STREQ(out, "");
    out[0] = 'z';
    CopyWholeChars(out, "abc", 0);
    EXPECT_EQ(out[0], 'z');
}

TEST(ShiftJis, FindCharSkipsTrailBytes) {
    const char* s = "a\\表\\ソ";  // 表 and ソ both end in 0x5C
    EXPECT_EQ(FindFirstChar(s, '\\'), s + 1);
    EXPECT_EQ(FindLastChar(s, '\\'), s + 4);
    EXPECT_EQ(FindLastChar("表", '\\'), nullptr);
    EXPECT_EQ(FindFirstChar("abc", 'z'), nullptr);
}

TEST(ShiftJis, EqualsIgnoringCaseFoldsOnlyOneByteLetters) {
    struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"C:\\Movies\\A.DAT", "c:\\movies\\a.dat", true},
        {".Bak", ".bak", true},
        {"ア.dat", "ア.DAT", true},
        {"ア", "ヂ", false},          // 0x83 0x41 and 0x83 0x61: trail bytes are no letters
        {"ｱA", "ｱa", true},           // half-width katakana is one byte
        {"abc", "abcd", false},
        {"", "", true},
    };
    for (auto& c : cases) EXPECT_EQ(EqualsIgnoringCase(c.a, c.b), c.equal) << c.a << " " << c.b;
}

}  // namespace
}  // namespace kv
