// Packed dates: packing, validation with Gregorian leap years, formatting, today's date through
// the platform, and parsing with and without the wildcard mask of searches.
#include "index/dates.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/test/test_platform.h"

namespace kv {
namespace {

// The day fills the low five bits, the month the four above it and the year starts at bit 9, so
// 2004.2.29 packs to 1026048 + 64 + 29 = 1026141.
TEST(PackedDate, PartsSitInTheirBits) {
    PackedDate d = PackDate(2004, 2, 29);
    EXPECT_EQ(d, (2004u << 9) | (2u << 5) | 29u);
    EXPECT_EQ(DateYear(d), 2004);
    EXPECT_EQ(DateMonth(d), 2);
    EXPECT_EQ(DateDay(d), 29);
    // The masks select a part in place, without shifting it down, so a masked date compares
    // directly with a packed date whose other parts are zero.
    EXPECT_EQ(d & kYearMask, PackDate(2004, 0, 0));
    EXPECT_EQ(d & kMonthMask, PackDate(0, 2, 0));
    EXPECT_EQ(d & kDayMask, 29u);
    EXPECT_EQ(PackDate(4095, 12, 31), (4095u << 9) | (12u << 5) | 31u);
    // Together the masks cover 21 bits, so a packed date stays positive as an int32_t and -1
    // remains free as ParseDate's failure result.
    EXPECT_EQ(kYearMask | kMonthMask | kDayMask, 0x1FFFFFu);
    EXPECT_EQ(kYearMask & kMonthMask, 0u);
}

// Valid years run from 1800 to 4095, the largest that twelve bits hold. The century years separate
// the leap rules: 1900 and 2100 divide by 100 but not by 400, while 2000 and 2400 divide by both.
TEST(PackedDate, Validation) {
    struct Case {
        int year, month, day;
        bool valid;
    } cases[] = {
        {2004, 2, 29, true},  {2003, 2, 29, false}, {2000, 2, 29, true},  {1900, 2, 29, false},
        {2100, 2, 29, false}, {2400, 2, 29, true},  {2003, 2, 28, true},  {1799, 12, 31, false},
        {1800, 1, 1, true},   {4095, 12, 31, true}, {4096, 1, 1, false},  {2004, 0, 1, false},
        {2004, 13, 1, false}, {2004, 1, 0, false},  {2004, 1, 31, true},  {2004, 4, 31, false},
        {2004, 4, 30, true},  {2004, 12, 32, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidDate(c.year, c.month, c.day), c.valid)
            << c.year << "." << c.month << "." << c.day;
    }
    const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(DaysInMonth(2003, m), days[m - 1]) << m;
    EXPECT_EQ(DaysInMonth(2004, 2), 29);
    // A month outside 1 to 12 has no days instead of reading beyond a table.
    EXPECT_EQ(DaysInMonth(2004, 0), 0);
    EXPECT_EQ(DaysInMonth(2004, 13), 0);
}

TEST(PackedDate, Formatting) {
    char out[32];
    // The result counts the characters without the NUL; month and day are padded with a blank to
    // two places.
    EXPECT_EQ(FormatDate(out, sizeof out, kDateFormat, PackDate(2004, 2, 9)), 10);
    EXPECT_STREQ(out, "2004. 2. 9");
    // Formatting does not validate: the missing day of a partial date is printed as 00.
    FormatDate(out, sizeof out, "%04d%02d%02d", PackDate(1999, 12, 0));
    EXPECT_STREQ(out, "19991200");
    // Five bytes hold four characters and the NUL. The result is the length actually written, not
    // the ten that snprintf would report.
    EXPECT_EQ(FormatDate(out, 5, kDateFormat, PackDate(2004, 2, 9)), 4);
    EXPECT_STREQ(out, "2004");
    out[0] = 'z';
    // With no capacity not even a NUL may be written, which the 'z' shows.
    EXPECT_EQ(FormatDate(out, 0, kDateFormat, PackDate(2004, 2, 9)), 0);
    EXPECT_EQ(out[0], 'z');
}

TEST(PackedDate, TodayComesFromThePlatform) {
    TestPlatform sys(NativePlatform());
    sys.Install();
    sys.SetToday({2024, 2, 29});
    EXPECT_EQ(TodayDate(), PackDate(2024, 2, 29));
    sys.SetToday({1999, 12, 31});
    EXPECT_EQ(TodayDate(), PackDate(1999, 12, 31));
}

// A part left out is stored as zero, but a zero that is typed fails: "2004" parses while "2004.0"
// does not.
TEST(ParseDate, WithoutMask) {
    struct Case {
        const char* text;
        int32_t result;
    } cases[] = {
        {"2004.2.29", static_cast<int32_t>(PackDate(2004, 2, 29))},
        {"2003.2.29", -1},
        {"1799.1.1", -1},
        {"1800.1.1", static_cast<int32_t>(PackDate(1800, 1, 1))},
        {"4095.12.31", static_cast<int32_t>(PackDate(4095, 12, 31))},
        {"4096", -1},
        {"2004", static_cast<int32_t>(PackDate(2004, 0, 0))},       // the year only
        {"2004.12", static_cast<int32_t>(PackDate(2004, 12, 0))},
        {"2004/2-3", static_cast<int32_t>(PackDate(2004, 2, 3))},    // any one-byte separator
        {"02004.02.09", static_cast<int32_t>(PackDate(2004, 2, 9))},
        {"2004.2.29 watched", static_cast<int32_t>(PackDate(2004, 2, 29))},  // ends at a blank
        {"2004.2.29\tx", static_cast<int32_t>(PackDate(2004, 2, 29))},
        {"2004 .2", static_cast<int32_t>(PackDate(2004, 0, 0))},
        {"2004.2.29x", -1},   // a fourth part
        {"2004.2.29.", -1},
        {"2004.", -1},        // an empty part
        {"2004..5", -1},
        {".5", -1},
        {"", -1},
        {" 2004", -1},
        {"*.5", -1},          // no wildcards outside searches
        {"-2004", -1},
        {"2004.0", -1},
        {"2004.1.0", -1},
        {"2004.2.30", -1},
        {"99999999999999999999.1.1", -1},
        {"2004.99999999999999999999", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseDate(c.text), c.result) << c.text;
}

// The mask tells which parts were given, since a wildcard leaves zero in the date just as a
// missing part does.
TEST(ParseDate, WithMaskAllowsWildcards) {
    struct Case {
        const char* text;
        int32_t result;
        uint32_t mask;
    } cases[] = {
        {"*.5", static_cast<int32_t>(PackDate(0, 5, 0)), kMonthMask},  // May of any year
        {"2004", static_cast<int32_t>(PackDate(2004, 0, 0)), kYearMask},
        {"2004.2.29", static_cast<int32_t>(PackDate(2004, 2, 29)), kFullDateMask},
        {"*.*.31", static_cast<int32_t>(PackDate(0, 0, 31)), kDayMask},
        {"*.2.29", static_cast<int32_t>(PackDate(0, 2, 29)), kMonthMask | kDayMask},
        {"2004.*.3", static_cast<int32_t>(PackDate(2004, 0, 3)), kYearMask | kDayMask},
        {"*.12", static_cast<int32_t>(PackDate(0, 12, 0)), kMonthMask},
    };
    for (const Case& c : cases) {
        // The odd start value shows that success replaces the whole mask; merging the new bits
        // into it would leave stray ones.
        uint32_t mask = 0xDEAD;
        EXPECT_EQ(ParseDate(c.text, &mask), c.result) << c.text;
        EXPECT_EQ(mask, c.mask) << c.text;
    }
    const char* invalid[] = {
        "*",          // nothing given
        "*.*.*",
        "*5",         // a star before a digit is no wildcard
        "**",
        "*.2.30",     // the year of a wildcard is taken as 2000 for the check
        "*.4.31",
        "2004.2.29 ", // with a mask a blank is a separator like any other
        "2004.2.",
        "",
    };
    for (const char* text : invalid) {
        uint32_t mask = 0xDEAD;
        EXPECT_EQ(ParseDate(text, &mask), -1) << text;
        // A failed parse must leave the caller's mask as it was.
        EXPECT_EQ(mask, 0xDEADu) << text;
    }
}

TEST(ParseDate, AgreesWithFormatting) {
    char text[32];
    // The years cover both limits, a century without a leap day, one with it, a common year and a
    // leap year.
    for (int year : {1800, 1900, 2000, 2003, 2004, 4095}) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= 31; ++day) {
                // PackDate accepts impossible days such as 2003.2.31, so the text reaches
                // ParseDate unchanged. The format has no padding because a blank ends the text
                // when no mask is passed.
                FormatDate(text, sizeof text, "%d.%d.%d", PackDate(year, month, day));
                int32_t expected = IsValidDate(year, month, day)
                                       ? static_cast<int32_t>(PackDate(year, month, day))
                                       : -1;
                EXPECT_EQ(ParseDate(text), expected) << text;
            }
        }
    }
}

}  // namespace
}  // namespace kv
