// The catalogue's year and country lists: what FileProductionYear keeps, and the arrangement
// of countries after a load.
#include "store/productions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "index/production_year.h"
#include "platform/test/test_platform.h"

namespace kv {
namespace {

// Checks how the year and country lists grow out of production texts and how the countries are
// then grouped. FileProductionYear splits a text, keeps a new year spelling and counts the uses of
// its country; ArrangeKnownCountries regroups that global list, while ArrangeCountries does the
// same to a vector it is given. The lists outlive a test, so the fixture clears them before and
// after, and it fixes today's date because the accepted years depend on it. A slow, literal
// version of the arrangement serves as the reference for random lists.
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

TEST_F(ProductionYearTest, KeepsYearTextsAndCountries) {
    const char* texts[] = {
        "1999/米",       "S40 日本",       "1965",   "1999/米",     "2001フランス",
        "昭和四十年日本", "1999\t補足情報", "S40",    "アメリカ",    "2030米",
        "2001年フランス",
    };
    // "アメリカ" has no year and 2030 lies beyond 2025, so neither leaves anything behind. The text
    // after the tab is not taken as a country, and repeats add no second year entry.
    for (const char* t : texts) FileProductionYear(t);
    ParseProductionYear("1988/米", true);  // the parser alone records nothing
    ParseProductionYear("1988/米", false);

    const ProductionLists& lists = KnownProductions();
    std::vector<std::pair<int, std::string>> years;
    for (const YearText& y : lists.years) years.emplace_back(y.year, y.text);
    // Years run from the latest down, and spellings of one year stay in the order they were first
    // filed: S40, 1965 and 昭和四十年 all mean 1965.
    std::vector<std::pair<int, std::string>> expectedYears = {
        {2001, "2001"}, {2001, "2001年"}, {1999, "1999"},
        {1965, "S40"},  {1965, "1965"},   {1965, "昭和四十年"},
    };
    EXPECT_EQ(years, expectedYears);

    std::vector<std::pair<uint32_t, std::string>> countries;
    for (const CountryText& c : lists.countries) countries.emplace_back(c.uses, c.text);
    // The separator belongs to the country text, so "/米", " 日本" and "日本" are separate entries.
    // "フランス" is counted twice, after "2001" and after "2001年".
    std::vector<std::pair<uint32_t, std::string>> expectedCountries = {
        {2, "/米"}, {1, " 日本"}, {2, "フランス"}, {1, "日本"},
    };
    EXPECT_EQ(countries, expectedCountries);

    ClearKnownProductions();
    // The reference taken before the clearing still shows the live lists, so KnownProductions
    // hands out the same object throughout.
    EXPECT_TRUE(lists.years.empty());
    EXPECT_TRUE(lists.countries.empty());
    FileProductionYear("1999/米");
    ASSERT_EQ(lists.countries.size(), 1u);
    EXPECT_EQ(lists.countries[0].uses, 1u);
}

TEST_F(ProductionYearTest, GroupLeadersKeepTheirZeroCount) {
    for (const char* t : {"1999米", "1999米", "1999米/英", "2000日本"}) {
        FileProductionYear(t);
    }
    ASSERT_TRUE(ArrangeKnownCountries());
    // c refers to the vector itself and not to its elements, so it stays valid when 韓国 makes the
    // list grow below.
    const std::vector<CountryText>& c = KnownProductions().countries;
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].text, "米");
    EXPECT_EQ(c[0].uses, 0u);
    EXPECT_EQ(c[2].text, "米/英");
    EXPECT_EQ(c[2].uses, 1u);
    FileProductionYear("2001米");
    FileProductionYear("2001米/英");
    FileProductionYear("2001韓国");
    // A count of 0 marks the leader of a group, and filing 米 again must not raise it. The follower
    // 米/英 counts on from 1 to 2, and the new 韓国 goes to the end with 1.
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
    // By uses the order is アメリカ, 日本, 香港, then the two longer texts. A text that begins with a
    // leader's text follows it and keeps its count; leaders drop to 0 and move to the front
    // together.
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
    // No text here begins with another, so all become leaders. イタリア has the most uses; 仏, 米 and 英
    // come in reverse of their input order, and カナダ is last because it is longer.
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
    // The original index settles ties, later entries first. As no two entries then compare equal,
    // the result does not depend on std::sort, which is not stable.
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
                // The rotation lifts entry j to the end of the group and shifts those between back
                // by one, so neither the followers nor the passed-over entries change their order.
                std::rotate(list.begin() + behind, list.begin() + j, list.begin() + j + 1);
                ++behind;
            }
        }
        // Followers are skipped, so none of them becomes a leader. Texts that begin with a
        // follower also begin with its leader and are already in the group.
        i = behind;
    }
    // This relies on input counts of at least 1, so that 0 marks the leaders and nothing else.
    std::stable_partition(list.begin(), list.end(),
                          [](const CountryText& c) { return c.uses == 0; });
    return list;
}

TEST(ArrangeCountries, AgreesWithMovingEntriesOneByOne) {
    // The fixed seed gives the same lists on each run, so a reported round can be repeated. Up to
    // four pieces from a choice of four make shared beginnings frequent.
    std::mt19937 rng(7);
    const char* pieces[] = {"米", "英", "/", "A"};
    for (int round = 0; round < 300; ++round) {
        std::vector<CountryText> v;
        int n = static_cast<int>(rng() % 40);
        for (int k = 0; k < n; ++k) {
            std::string text;
            int len = 1 + static_cast<int>(rng() % 4);
            for (int c = 0; c < len; ++c) text += pieces[rng() % 4];
            // A country is listed once with a count, so repeated texts are left out here too.
            bool seen = std::any_of(v.begin(), v.end(),
                                    [&](const CountryText& e) { return e.text == text; });
            if (!seen) v.push_back({1 + static_cast<uint32_t>(rng() % 4), text});
        }
        // The reference takes a copy and must run first, because ArrangeCountries changes v in
        // place.
        std::vector<CountryText> expected = ArrangeByMoving(v);
        ArrangeCountries(v);
        ASSERT_EQ(Flat(v), Flat(expected)) << "round " << round;
    }
}

}  // namespace
}  // namespace kv
