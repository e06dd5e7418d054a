// Production years of year/country texts (Western and era years, kanji numerals, the window
// of years, check-only mode) and the parts FindProductionYear reports.
#include "index/production_year.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/test/test_platform.h"

namespace kv {
namespace {

class ProductionYearTest : public ::testing::Test {
protected:
    ProductionYearTest() : sys(NativePlatform()) {}
    void SetUp() override {
        sys.Install();
        sys.SetToday({2024, 6, 1});  // next year is 2025
    }

    TestPlatform sys;
};

TEST_F(ProductionYearTest, FindsTheYear) {
    struct Case {
        const char* text;
        int year;
    } cases[] = {
        {"1999/米", 1999},
        {"1999", 1999},
        {"１９９９", 1999},          // full-width digits
        {"99", 1999},                // two digits are of the 1900s
        {"05アメリカ", 1905},
        {"S40", 1965},
        {"s40", 1965},
        {"Ｓ４０", 1965},
        {"ｓ40", 1965},
        {"S.40", 1965},
        {"昭和40年", 1965},
        {"昭和四十年", 1965},
        {"昭和十年", 1935},
        {"昭和三十五年", 1960},
        {"平成十五年", 2003},
        {"平成元年", 1989},
        {"H1", 1989},
        {"M13", 1880},
        {"M12", 0},                  // 1879
        {"m45", 1912},
        {"明治45年", 1912},
        {"大正元年", 1912},
        {"T15", 1926},
        {"H36", 2024},
        {"平成37年", 2025},
        {"一九九九年", 1999},        // kanji digits without an era
        {"S1999", 1999},             // four plain digits ignore the era mark
        {"USA 1999", 1999},
        {"米1999", 1999},
        {"2025", 2025},              // next year
        {"2026", 0},                 // after next year
        {"1880", 1880},
        {"1879", 0},
        {"5", 0},
        {"十", 0},
        {"昭和 40", 0},              // the number too far from the era mark
        {"Sweden 65", 0},            // S is an era mark
        {"S100", 0},
        {"H38", 0},                  // 2026
        {"アメリカ", 0},
        {"", 0},
        {"\t1999", 0},               // a control byte ends the text
        {"123456789012345678901234567890", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseProductionYear(c.text, false), c.year) << c.text;
}

TEST_F(ProductionYearTest, NextYearFollowsTheClock) {
    EXPECT_EQ(ParseProductionYear("2026", false), 0);
    sys.SetToday({2025, 1, 1});
    EXPECT_EQ(ParseProductionYear("2026", false), 2026);
    EXPECT_EQ(ParseProductionYear("2027", false), 0);
}

TEST_F(ProductionYearTest, CheckOnlyGivesTheLengthOfALeadingYear) {
    struct Case {
        const char* text;
        int length;
    } cases[] = {
        {"1999/米", 4},
        {"1999年米", 6},
        {"1999 年", 4},              // 年 counts only right after the number
        {"99", 2},
        {"S40米", 3},
        {"昭40年アメリカ", 6},
        {"平元年", 6},
        {"Ｈ１０", 6},
        {"昭和40", 0},               // the number must follow the mark directly
        {"平成元年日本", 0},
        {"S.40", 0},
        {"米1999", 0},               // the year must open the text
        {"S1999", 0},
        {" 1999", 0},
        {"2026", 0},
        {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseProductionYear(c.text, true), c.length) << c.text;
}

// The year text runs from the start to the end of the year (a "年" after it included); the
// country is the rest up to the first control byte.
TEST_F(ProductionYearTest, FindReportsTheYearTextAndTheCountry) {
    struct Case {
        const char* text;
        int year;
        const char* yearText;
        const char* country;
    } cases[] = {
        {"1999/米", 1999, "1999", "/米"},
        {"S40 日本", 1965, "S40", " 日本"},
        {"昭和四十年日本", 1965, "昭和四十年", "日本"},
        {"2001年フランス", 2001, "2001年", "フランス"},
        {"1999\t補足情報", 1999, "1999", ""},
        {"米1999", 1999, "米1999", ""},
        {"アメリカ", 0, "", ""},
        {"2030米", 0, "", ""},
    };
    for (const Case& c : cases) {
        ProductionYear f = FindProductionYear(c.text);
        EXPECT_EQ(f.year, c.year) << c.text;
        EXPECT_EQ(std::string(c.text, f.textLength), c.yearText) << c.text;
        EXPECT_EQ(std::string(c.text + f.textLength, f.countryLength), c.country) << c.text;
        EXPECT_EQ(ParseProductionYear(c.text, false), c.year) << c.text;
    }
}

}  // namespace
}  // namespace kv

