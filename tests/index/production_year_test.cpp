// Production years of year/country texts (Western and era years, kanji numerals, the window
// of years, check-only mode), the year and country lists, and the arrangement of countries.
#include "index/production_year.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/test/test_platform.h"

namespace kv {
namespace {

class ProductionYearTest : public ::testing::Test {
protected:
    ProductionYearTest() : sys(NativePlatform()) {}
    void SetUp() override {
        sys.Install();
        sys.SetToday({2024, 6, 1});  // next year is 2025
        ClearKnownProductions();
    }
    void TearDown() override { ClearKnownProductions(); }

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
    EXPECT_TRUE(KnownProductions().years.empty());
    EXPECT_TRUE(KnownProductions().countries.empty());
}

TEST_F(ProductionYearTest, KeepsYearTextsAndCountries) {
    const char* texts[] = {
        "1999/米",       "S40 日本",       "1965",   "1999/米",     "2001フランス",
        "昭和四十年日本", "1999\t補足情報", "S40",    "アメリカ",    "2030米",
        "2001年フランス",
    };
    for (const char* t : texts) ParseProductionYear(t, false);
    ParseProductionYear("1988/米", true);  // check-only records nothing

    const ProductionLists& lists = KnownProductions();
    std::vector<std::pair<int, std::string>> years;
    for (const YearText& y : lists.years) years.emplace_back(y.year, y.text);
    std::vector<std::pair<int, std::string>> expectedYears = {
        {2001, "2001"}, {2001, "2001年"}, {1999, "1999"},
        {1965, "S40"},  {1965, "1965"},   {1965, "昭和四十年"},
    };
    EXPECT_EQ(years, expectedYears);

    std::vector<std::pair<uint32_t, std::string>> countries;
    for (const CountryText& c : lists.countries) countries.emplace_back(c.uses, c.text);
    std::vector<std::pair<uint32_t, std::string>> expectedCountries = {
        {2, "/米"}, {1, " 日本"}, {2, "フランス"}, {1, "日本"},
    };
    EXPECT_EQ(countries, expectedCountries);

    ClearKnownProductions();
    EXPECT_TRUE(lists.years.empty());
    EXPECT_TRUE(lists.countries.empty());
    ParseProductionYear("1999/米", false);
    ASSERT_EQ(lists.countries.size(), 1u);
    EXPECT_EQ(lists.countries[0].uses, 1u);
}

TEST_F(ProductionYearTest, GroupLeadersKeepTheirZeroCount) {
    for (const char* t : {"1999米", "1999米", "1999米/英", "2000日本"}) {
        ParseProductionYear(t, false);
    }
    ArrangeKnownCountries();
    const std::vector<CountryText>& c = KnownProductions().countries;
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].text, "米");
    EXPECT_EQ(c[0].uses, 0u);
    EXPECT_EQ(c[2].text, "米/英");
    EXPECT_EQ(c[2].uses, 1u);
    ParseProductionYear("2001米", false);
    ParseProductionYear("2001米/英", false);
    ParseProductionYear("2001韓国", false);
    EXPECT_EQ(c[0].uses, 0u);
    EXPECT_EQ(c[2].uses, 2u);
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[3].text, "韓国");
    EXPECT_EQ(c[3].uses, 1u);
}

std::vector<CountryText> Countries(std::initializer_list<std::pair<uint32_t, const char*>> l) {
    std::vector<CountryText> v;
    for (const auto& e : l) v.push_back({e.first, e.second});
    return v;
}

std::vector<std::pair<uint32_t, std::string>> Flat(const std::vector<CountryText>& v) {
    std::vector<std::pair<uint32_t, std::string>> r;
    for (const CountryText& c : v) r.emplace_back(c.uses, c.text);
    return r;
}

TEST(ArrangeCountries, LeadersFirstThenTheirFollowers) {
    std::vector<CountryText> v = Countries(
        {{2, "アメリカ/イギリス"}, {10, "アメリカ"}, {1, "日本/フランス"}, {8, "日本"}, {2, "香港"}});
    ArrangeCountries(v);
    std::vector<std::pair<uint32_t, std::string>> expected = {
        {0, "アメリカ"}, {0, "日本"}, {0, "香港"}, {2, "アメリカ/イギリス"}, {1, "日本/フランス"},
    };
    EXPECT_EQ(Flat(v), expected);
}

TEST(ArrangeCountries, EqualCountsByLengthLaterFirst) {
    std::vector<CountryText> v =
        Countries({{1, "英"}, {1, "米"}, {1, "カナダ"}, {1, "仏"}, {3, "イタリア"}});
    ArrangeCountries(v);
    std::vector<std::pair<uint32_t, std::string>> expected = {
        {0, "イタリア"}, {0, "仏"}, {0, "米"}, {0, "英"}, {0, "カナダ"},
    };
    EXPECT_EQ(Flat(v), expected);
    std::vector<CountryText> none;
    ArrangeCountries(none);
    EXPECT_TRUE(none.empty());
}

// The arrangement step by step as described: sort, then move each leader's followers up
// behind it one at a time, then the leaders to the front.
std::vector<CountryText> ArrangeByMoving(std::vector<CountryText> v) {
    std::vector<std::pair<size_t, CountryText>> indexed;
    for (size_t i = 0; i < v.size(); ++i) indexed.emplace_back(i, v[i]);
    std::sort(indexed.begin(), indexed.end(), [](const auto& a, const auto& b) {
        if (a.second.uses != b.second.uses) return a.second.uses > b.second.uses;
        if (a.second.text.size() != b.second.text.size()) {
            return a.second.text.size() < b.second.text.size();
        }
        return a.first > b.first;
    });
    std::vector<CountryText> list;
    for (auto& e : indexed) list.push_back(e.second);
    size_t i = 0;
    while (i < list.size()) {
        list[i].uses = 0;
        const std::string prefix = list[i].text;
        size_t behind = i + 1;
        for (size_t j = i + 1; j < list.size(); ++j) {
            if (list[j].text.compare(0, prefix.size(), prefix) == 0) {
                std::rotate(list.begin() + behind, list.begin() + j, list.begin() + j + 1);
                ++behind;
            }
        }
        i = behind;
    }
    std::stable_partition(list.begin(), list.end(),
                          [](const CountryText& c) { return c.uses == 0; });
    return list;
}

TEST(ArrangeCountries, AgreesWithMovingEntriesOneByOne) {
    std::mt19937 rng(7);
    const char* pieces[] = {"米", "英", "/", "A"};
    for (int round = 0; round < 300; ++round) {
        std::vector<CountryText> v;
        int n = static_cast<int>(rng() % 40);
        for (int k = 0; k < n; ++k) {
            std::string text;
            int len = 1 + static_cast<int>(rng() % 4);
            for (int c = 0; c < len; ++c) text += pieces[rng() % 4];
            bool seen = std::any_of(v.begin(), v.end(),
                                    [&](const CountryText& e) { return e.text == text; });
            if (!seen) v.push_back({1 + static_cast<uint32_t>(rng() % 4), text});
        }
        std::vector<CountryText> expected = ArrangeByMoving(v);
        ArrangeCountries(v);
        ASSERT_EQ(Flat(v), Flat(expected)) << "round " << round;
    }
}

}  // namespace
}  // namespace kv
