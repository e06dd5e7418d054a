// The staff movie list: its contents and order for a person with and without aliases and with
// a staff-type filter, the type menu, statics and alias item, the 512-movie limit, which movie
// stays selected on a refill, the menu commands, the person command 40031 chooses, and the
// refresh rules after merges, renames and rebuilt movies.
#include "browse/staff_movie_list.h"

#include <gtest/gtest.h>

#include "browse/browse_fixture.h"
#include "base/profile.h"
#include "index/dates.h"

namespace kv {
namespace {

StaffMovieList StaffList;  // the list under test

class StaffListTest : public BrowseTest {
public:
    void SetUp() override {
        BrowseTest::SetUp();
        StaffList = StaffMovieList();
        DefineStaffType("監督", 0);
        DefineStaffType("脚本", 1);
        DefineStaffType("出演", 2);
        a = AddPerson("ｸﾛｻﾜ", "黒澤明");
        alias = AddPerson("ｸﾛｻﾜｱｷﾗ", "くろさわ");
        b = AddPerson("ﾐﾌﾈ", "三船敏郎");
        // director and writer of one movie, a movie without a date, movies of the other name
        // and of both names
        AddMovieOn("ｶﾞ", "甲", PackDate(2001, 5, 1), {{0, a}, {1, a}}, "1990/日本");
        AddMovieOn("ZZ", "乙", 0, {{2, a}}, "1980/日本");
        AddMovieOn("ｱ", "丙", PackDate(1999, 1, 1), {{1, alias}}, "2000/日本");
        AddMovieOn("ﾜ", "丁", PackDate(2005, 0, 0), {{0, alias}, {0, a}}, "1970/日本");
        AddMovieOn("ﾎ", "戊", PackDate(2003, 3, 3), {{2, b}}, "1995/日本");
        group = MakeAliasGroup({a, alias});
    }
    static Handle FindMovieTitled(const char* title) {
        for (int s = 0; s < kSlotCount; ++s)
            for (Handle h = Model.movieLists[s]; h != kNull; h = At<MovieNode>(h)->next)
                if (!std::strcmp(MovieTitle(At<MovieNode>(h)), title)) return h;
        return kNull;
    }
    static std::string Titles(const StaffMovieList& l) {
        std::string s;
        for (int i = 0; i < l.count; ++i) s += (i ? " " : "") + std::string(MovieTitle(At<MovieNode>(l.movies[i])));
        return s;
    }
    static std::string Menu(const StaffMovieList& l) {
        std::string s;
        for (int i = 0; i < l.menuCount; ++i)
            s += (i ? "|" : "") + std::to_string(l.menu[i].id) + " " + l.menu[i].text;
        return s;
    }
    Handle a = kNull, alias = kNull, b = kNull, group = kNull;
};

TEST_F(StaffListTest, ContentsAndOrderWithAndWithoutAliasesAndFilter) {
    enum Who { kA, kAlias, kB };
    struct Case {
        const char* name;
        Who who;
        bool aliases;
        int filter;
        uint8_t order;
        bool reverse;
        const char* titles;
        const char* type;
    } cases[] = {
        {"one name by year", kA, false, kAllTypes, 0, false, "丁 乙 甲", "全種別"},
        {"with aliases by year", kA, true, kAllTypes, 0, false, "丁 乙 甲 丙", "全種別"},
        {"with aliases by year, descending", kA, true, kAllTypes, 0, true, "丙 甲 乙 丁", "全種別"},
        {"the other name with aliases", kAlias, true, kAllTypes, 0, false, "丁 乙 甲 丙", "全種別"},
        {"the other name alone", kAlias, false, kAllTypes, 0, false, "丁 丙", "全種別"},
        {"with aliases, writers only", kA, true, 1, 0, false, "甲 丙", "脚本"},
        {"with aliases, directors only", kA, true, 0, 0, false, "丁 甲", "監督"},
        {"one name, cast only", kA, false, 2, 0, false, "乙", "出演"},
        {"a type the person never had", kB, false, 0, 0, false, "", "監督"},
        {"by viewing date: no date first", kA, true, kAllTypes, 1, false, "乙 丙 甲 丁", "全種別"},
        {"by viewing date, descending", kA, true, kAllTypes, 1, true, "丁 甲 丙 乙", "全種別"},
        {"by title: kana readings first", kA, true, kAllTypes, 2, false, "丙 甲 丁 乙", "全種別"},
        {"a stored order above 2 is by title", kA, true, kAllTypes, 7, false, "丙 甲 丁 乙", "全種別"},
        {"by title, descending", kA, true, kAllTypes, 2, true, "乙 丁 甲 丙", "全種別"},
        {"without a group aliases change nothing", kB, true, kAllTypes, 0, false, "戊", "全種別"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Handle who = k.who == kA ? a : k.who == kAlias ? alias : b;
        StaffListSettings s;
        s.includeAliases = k.aliases;
        s.order = k.order;
        s.reverse = k.reverse;
        StaffList = StaffMovieList();
        FillStaffMovieList(&StaffList, who, k.filter, s);
        EXPECT_EQ(Titles(StaffList), k.titles);
        EXPECT_STREQ(StaffList.typeText, k.type);
        EXPECT_EQ(std::string(StaffList.countText), std::to_string(StaffList.count));
        EXPECT_EQ(StaffList.aliasesEnabled, k.who != kB);
        EXPECT_STREQ(StaffListCaption(StaffList), PersonName(At<PersonNode>(who)));
        EXPECT_EQ(StaffList.selectedIndex, StaffList.count ? 0 : -1);
    }
}

TEST_F(StaffListTest, TheTypeMenuListsTheTypesMetWhenThereAreTwoOrMore) {
    StaffListSettings s;
    s.includeAliases = true;
    FillStaffMovieList(&StaffList, a, 1, s);
    // the menu names every type met on the walk, not only the filter's
    EXPECT_EQ(Menu(StaffList), "41000 &A 監督|41001 &B 脚本|41002 &C 出演|41064 &0 全種別");
    s.includeAliases = false;
    FillStaffMovieList(&StaffList, alias, kAllTypes, s);
    EXPECT_EQ(Menu(StaffList), "41000 &A 監督|41001 &B 脚本|41064 &0 全種別");
    // one type only: the menu stays empty, the static names the filter's type
    FillStaffMovieList(&StaffList, b, kAllTypes, s);
    EXPECT_EQ(Menu(StaffList), "");
    EXPECT_STREQ(StaffList.typeText, "全種別");
    // a person without movies shows no type
    Handle idle = AddPerson("ﾋﾏ", "暇");
    FillStaffMovieList(&StaffList, idle, kAllTypes, s);
    EXPECT_EQ(StaffList.count, 0);
    EXPECT_STREQ(StaffList.typeText, "");
    EXPECT_STREQ(StaffList.countText, "0");
    // no person: an empty list
    FillStaffMovieList(&StaffList, kNull, kAllTypes, s);
    EXPECT_EQ(StaffList.count, 0);
    EXPECT_STREQ(StaffListCaption(StaffList), "");
    // the longest type name (27 bytes, whole characters) fits the item
    DefineStaffType("撮影監督補佐撮影監督補佐撮影監督", 3);
    AddMovieOn("ﾓ", "己", 0, {{3, b}}, "1999/日本");
    FillStaffMovieList(&StaffList, b, kAllTypes, s);
    EXPECT_EQ(Menu(StaffList), "41002 &A 出演|41003 &B 撮影監督補佐撮影監督補佐撮|41064 &0 全種別");
}

TEST_F(StaffListTest, TheWalkStopsAt512Movies) {
    Handle busy = AddPerson("ｲｿｶﾞｼ", "忙");
    for (int i = 0; i < 600; ++i) AddMovieOn(NumberedReading(i), "M" + std::to_string(i), 0, {{2, busy}, {2, busy}});
    StaffListSettings s;
    FillStaffMovieList(&StaffList, busy, kAllTypes, s);
    EXPECT_EQ(StaffList.count, kStaffListCapacity);
    EXPECT_STREQ(StaffList.countText, "512");
    // each listed once although the person had two roles in each
    for (int i = 1; i < StaffList.count; ++i) EXPECT_NE(StaffList.movies[i], StaffList.movies[i - 1]);
}

TEST_F(StaffListTest, TheSelectionStaysWithinOnePersonOrOneGroup) {
    StaffListSettings s;
    s.includeAliases = true;
    FillStaffMovieList(&StaffList, a, kAllTypes, s);  // 丁 乙 甲 丙
    Handle kou = SelectStaffListRow(&StaffList, 2);
    EXPECT_STREQ(MovieTitle(At<MovieNode>(kou)), "甲");
    EXPECT_EQ(SelectStaffListRow(&StaffList, 4), kNull);
    EXPECT_EQ(StaffList.selected, kou);
    // another name of the group keeps the movie
    FillStaffMovieList(&StaffList, alias, kAllTypes, s);
    EXPECT_EQ(StaffList.selected, kou);
    EXPECT_EQ(StaffList.selectedIndex, 2);
    // the same person with another order keeps it at its new place
    s.order = kOrderViewingDate;  // 乙 丙 甲 丁
    FillStaffMovieList(&StaffList, alias, kAllTypes, s);
    EXPECT_EQ(StaffList.selected, kou);
    EXPECT_EQ(StaffList.selectedIndex, 2);
    // a filter that drops the movie: the old place, cut to the last entry
    FillStaffMovieList(&StaffList, alias, 0, s);  // 甲 丁 -> 甲 kept
    EXPECT_EQ(StaffList.selected, kou);
    SelectStaffListRow(&StaffList, 1);            // 丁
    FillStaffMovieList(&StaffList, alias, 1, s);  // 丙 甲
    EXPECT_EQ(StaffList.selectedIndex, 1);
    // without aliases another name of the group is another person: the first entry
    s.includeAliases = false;
    FillStaffMovieList(&StaffList, a, kAllTypes, s);
    EXPECT_EQ(StaffList.selectedIndex, 0);
    SelectStaffListRow(&StaffList, 2);
    FillStaffMovieList(&StaffList, b, kAllTypes, s);
    EXPECT_EQ(StaffList.selectedIndex, 0);
}

TEST_F(StaffListTest, MenuCommandsChangeTheFilterAndTheSettings) {
    StaffListSettings s;
    struct Case {
        int id;
        StaffListAction action;
        int filter;
        bool aliases;
        uint8_t order;
        bool reverse;
    } cases[] = {
        {IDM_MOVLIST_TYPE_FIRST + 2, kStaffListRefill, 2, false, 0, false},
        {IDM_MOVLIST_INCLUDE_ALIASES, kStaffListRefill, 2, true, 0, false},
        {IDM_MOVLIST_BY_TITLE, kStaffListRefill, 2, true, 2, false},
        {IDM_MOVLIST_REVERSE, kStaffListRefill, 2, true, 2, true},
        {IDM_MOVLIST_ALL_TYPES, kStaffListRefill, kAllTypes, true, 2, true},
        {IDM_MOVLIST_BY_DATE, kStaffListRefill, kAllTypes, true, 1, true},
        {IDM_MOVLIST_REVERSE, kStaffListRefill, kAllTypes, true, 1, false},
        {IDM_MOVLIST_EXCLUDE_ALIASES, kStaffListRefill, kAllTypes, false, 1, false},
        {IDM_MOVLIST_BY_YEAR, kStaffListRefill, kAllTypes, false, 0, false},
        {IDM_MOVLIST_PERSONAL_INFO, kStaffListPersonalInfo, kAllTypes, false, 0, false},
        {40001, kStaffListNothing, kAllTypes, false, 0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.id);
        EXPECT_EQ(StaffListCommand(&StaffList, k.id, &s), k.action);
        EXPECT_EQ(StaffList.filter, k.filter);
        EXPECT_EQ(s.includeAliases, k.aliases);
        EXPECT_EQ(s.order, k.order);
        EXPECT_EQ(s.reverse, k.reverse);
    }
    s.order = 9;
    s.includeAliases = true;
    StaffListChecks c = StaffListMenuChecks(s);
    EXPECT_EQ(c.orderItem, IDM_MOVLIST_BY_TITLE);
    EXPECT_EQ(c.aliasItem, IDM_MOVLIST_INCLUDE_ALIASES);
    // the settings go to the profile and come back; other flags stay; a stored order above
    // title order reads as title order
    ProfileEnvRecord saved = ProfileEnv;
    ProfileEnv.flags = kProfileStaffListOpen;
    s.reverse = true;
    s.order = kOrderViewingDate;
    StoreStaffListSettings(s);
    EXPECT_EQ(ProfileEnv.flags, kProfileStaffListOpen | kProfileIncludeAliases | kProfileStaffListReverse);
    StaffListSettings back = StaffListSettingsFromProfile();
    EXPECT_TRUE(back.includeAliases && back.reverse);
    EXPECT_EQ(back.order, kOrderViewingDate);
    ProfileEnv.staffListOrder = 5;
    EXPECT_EQ(StaffListSettingsFromProfile().order, kOrderName);
    ProfileEnv = saved;
}

TEST_F(StaffListTest, Command40031ChoosesItsPerson) {
    Handle shown = FindMovieTitled("甲");
    Handle bare = AddMovieOn("ﾊﾀﾞｶ", "裸", 0, {}, "1999/日本");
    // the first person with a movie in the person index: slot カ (くろさわ's slot list order)
    Handle first = kNull;
    for (int s = 0; s < kSlotCount && first == kNull; ++s)
        for (Handle h = Model.personLists[s]; h != kNull && first == kNull; h = At<PersonNode>(h)->next)
            if (At<PersonNode>(h)->appearances != kNull) first = h;
    struct Case {
        bool personIndex;
        Handle selection, movie, expected;
    } cases[] = {
        {true, b, shown, b},           // the person index's selection
        {true, kNull, shown, a},       // none selected: the displayed movie's first staff
        {false, b, shown, a},          // title index: the displayed movie's first staff
        {false, kNull, bare, first},   // a movie without staff: the first person of the index
        {false, kNull, kNull, kNull},  // no displayed movie
    };
    for (const Case& k : cases) EXPECT_EQ(StaffListPersonFor(k.personIndex, k.selection, k.movie), k.expected);
}

TEST_F(StaffListTest, RefreshRulesFollowReplacedPersonsAndMovies) {
    StaffListSettings s;
    FillStaffMovieList(&StaffList, a, kAllTypes, s);
    Handle members[] = {b, alias};
    EXPECT_TRUE(StaffListShowsOneOf(StaffList, members, 2) == false);
    Handle withA[] = {alias, a};
    EXPECT_TRUE(StaffListShowsOneOf(StaffList, withA, 2));
    EXPECT_FALSE(StaffListPersonReplaced(&StaffList, b, alias));
    EXPECT_EQ(StaffList.person, a);
    EXPECT_TRUE(StaffListPersonReplaced(&StaffList, a, alias));
    EXPECT_EQ(StaffList.person, alias);
    Handle old = StaffList.movies[1];
    SelectStaffListRow(&StaffList, 1);
    StaffListMovieReplaced(&StaffList, old, b);  // any handle stands for the new node
    EXPECT_EQ(StaffList.movies[1], b);
    EXPECT_EQ(StaffList.selected, b);
}

}  // namespace
}  // namespace kv
