// The search window's rules on a small catalogue: where an opening starts from, what each
// target enables and which order it leaves, results cleared when their kind changes, search,
// re-search, re-sort and invalid words, the year typed into 題名, the searcher list, and the
// results kept in step with the store's changes.
#include "browse/search_window.h"

#include <gtest/gtest.h>

#include "index/dates.h"
#include "search_fixture.h"
#include "store/changes.h"

namespace kv {
namespace {

using Hits = std::vector<std::string>;

// The codes define the types and also mark the staff of each movie, so both uses have to take the
// same constants.
enum : uint8_t { kDirector = 0, kCast = 5, kRuntime = 0xC1 };
// These are positions in the persons list of Films, used by its aliases and staff, so the two must
// keep the same order.
enum { kKurosawa, kMifune, kShimura, kKurosawa2 };

// The counts and lists in the tests rest on these values. By reading the movies stand as written,
// while by year 羅生門 (1950) would be first and 赤ひげ (1965) last. 生きる is the odd one out, with no
// viewing date, no supplement and no 侍 in its memo.
FixtureCatalogue Films() {
    FixtureCatalogue c;
    c.definitions = {{kBitsStaffOrItem, kDirector, "監督"}, {kBitsStaffOrItem, kCast, "出演"},
                     {kBitsStaffOrItem, kRuntime, "上映時間"}};
    c.persons = {{"ｸﾛｻﾜｱｷﾗ", "黒沢明", ""}, {"ﾐﾌﾈﾄｼﾛｳ", "三船敏郎", ""}, {"ｼﾑﾗﾀｶｼ", "志村喬", ""},
                 {"ｸﾛｻﾜ", "黒澤明", ""}};
    // 羅生門 credits the second name, so a search for the first one reaches it through this group.
    c.aliases = {{kKurosawa, kKurosawa2}};
    // The supplement literals are split after \x11 because a hex escape takes every hex digit that
    // follows: unsplit, the digits of 185 would become part of the escape.
    c.movies = {
        {"ｱｶﾋｹﾞ", "赤ひげ", "1965", "\x11" "185", nullptr, "侍 sword", PackDate(1999, 12, 31), 0,
         {{kDirector, kKurosawa, nullptr}, {kCast, kMifune, nullptr}}},
        {"ｲｷﾙ", "生きる", "1952", nullptr, nullptr, "life", 0, 0,
         {{kDirector, kKurosawa, nullptr}, {kCast, kShimura, nullptr}}},
        {"ｼﾁﾆﾝﾉｻﾑﾗｲ", "七人の侍", "1954", "\x11" "207", nullptr, "侍 Sword", PackDate(2003, 12, 24), 0,
         {{kDirector, kKurosawa, nullptr}, {kCast, kMifune, nullptr}, {kCast, kShimura, nullptr}}},
        {"ﾗｼﾖｳﾓﾝ", "羅生門", "1950", "\x11" "88", nullptr, "侍", PackDate(2004, 5, 0), 0,
         {{kDirector, kKurosawa2, nullptr}, {kCast, kMifune, nullptr}}},
    };
    return c;
}

class SearchWindowTest : public SearchTest {
public:
    // The last word and flags are globals that outlive a window, so they are set before
    // ResetSearchWindow, which starts from them. The base SetUp runs first because it sets the
    // path that Load writes to.
    void SetUp() override {
        SearchTest::SetUp();
        LastSearchWord[0] = 0;
        LastSearchFlags = kInitialSearchFlags;
        Load(Films());
        ResetSearchWindow(&w, false);
    }
    // Puts the globals back, so that a later test does not open from this one's last search.
    void TearDown() override {
        LastSearchWord[0] = 0;
        LastSearchFlags = kInitialSearchFlags;
        SearchTest::TearDown();
    }
    // Choosing the target comes first because it can clear the results and change the order. The
    // switch that SearchWordTyped reports for a typed year is ignored here, so the search runs on
    // the given target.
    SearchRunOutcome Run(int target, const char* word, SearchRunKind kind = kRunAll) {
        ChooseSearchTarget(&w, target);
        SearchWordTyped(&w, word);
        return RunWindowSearch(&w, kind);
    }
    // The kind comes from the flags of the results and not from w.target, since it decides which
    // node type each handle is read as.
    Hits Listed() const {
        Hits out;
        for (int i = 0; i < SearchResults.count; ++i) {
            Handle h = SearchResults.items[i].node;
            out.push_back(ResultsAreMovies(SearchResults.flags) ? MovieTitle(At<MovieNode>(h))
                                                                 : PersonName(At<PersonNode>(h)));
        }
        return out;
    }
    // A miss fails the test but does not stop it: the kNull returned then counts as nothing chosen
    // in AddChosenSearcher.
    Handle PersonNamed(const char* name) const {
        for (int s = 0; s < kSlotCount; ++s)
            for (Handle h = Model.personLists[s]; h != kNull; h = At<PersonNode>(h)->next)
                if (!std::strcmp(PersonName(At<PersonNode>(h)), name)) return h;
        ADD_FAILURE() << "no person " << name;
        return kNull;
    }
    SearchWindowState w;
};

// A search that ran hands its target and its word to the next opening through LastSearchFlags and
// LastSearchWord.
TEST_F(SearchWindowTest, AnOpeningStartsFromTheLastSearch) {
    SearchWindowStart first = ResetSearchWindow(&w, true);
    EXPECT_EQ(first.target, kTargetMemo);
    EXPECT_TRUE(first.caseSensitive);
    EXPECT_TRUE(w.reverse);
    EXPECT_EQ(w.order, kOrderName);

    ASSERT_EQ(Run(kTargetTitle, "ひげ").message, 0);
    SearchWindowStart again = ResetSearchWindow(&w, false);
    EXPECT_EQ(again.target, kTargetTitle);
    EXPECT_FALSE(again.caseSensitive);
    EXPECT_STREQ(w.word, "ひげ");

    // an invalid word leaves no flags: the next opening starts from the initial ones
    ASSERT_EQ(Run(kTargetYear, "abc").message, 30);
    SearchWindowStart after = ResetSearchWindow(&w, false);
    EXPECT_EQ(after.target, kTargetMemo);
    EXPECT_TRUE(after.caseSensitive);
    // The word is carried separately from the flags, so it survives the invalid search that
    // dropped the target.
    EXPECT_STREQ(w.word, "abc");
}

// The case option is off where the word is a number or a date, and for 共演共作, which searches by
// persons. Readings count only for 題名 and 人名. The year order and the genre filter both need movie
// results, so one column serves for the two.
TEST_F(SearchWindowTest, EachTargetEnablesItsOptionsAndOrders) {
    struct Case {
        int target;
        bool coStaff, subMenu, caseOn, readings, yearOrder;
        MovieOrder order;  // chosen from name order
    } cases[] = {
        {kTargetMemo, false, false, true, false, true, kOrderName},
        {kTargetTitle, false, false, true, true, true, kOrderName},
        {kTargetSupplement, false, true, true, false, true, kOrderName},
        {kTargetYear, false, false, false, false, true, kOrderName},
        {kTargetViewingDate, false, false, false, false, true, kOrderViewingDate},
        {kTargetCoStaff, true, true, false, false, true, kOrderName},
        {kTargetPersonName, false, true, true, true, false, kOrderName},
        {kTargetPersonInfo, false, true, true, false, false, kOrderName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // Each row starts afresh, so the order left by 鑑賞日 does not reach the row after it.
        ResetSearchWindow(&w, false);
        ChooseSearchTarget(&w, c.target);
        SearchWindowView v = ViewOfSearchWindow(w, true);
        EXPECT_EQ(v.coStaff, c.coStaff);
        EXPECT_EQ(v.subMenu, c.subMenu);
        EXPECT_EQ(v.caseEnabled, c.caseOn);
        EXPECT_EQ(v.readingsEnabled, c.readings);
        EXPECT_EQ(v.yearOrderEnabled, c.yearOrder);
        EXPECT_EQ(v.genreEnabled, c.yearOrder);  // movie results, filter active
        EXPECT_FALSE(ViewOfSearchWindow(w, false).genreEnabled);
        EXPECT_EQ(w.order, c.order);
    }
}

// A refused order leaves the current one standing. When a new target or sub-item no longer allows
// the current order, the name order takes over, which all of them have.
TEST_F(SearchWindowTest, OrdersFallBackToWhatTheTargetAllows) {
    ChooseSearchTarget(&w, kTargetMemo);
    ChooseSearchOrder(&w, kOrderValue);  // no valued item: refused
    EXPECT_EQ(w.order, kOrderName);
    ChooseSearchOrder(&w, kOrderProductionYear);
    EXPECT_EQ(w.order, kOrderProductionYear);
    ChooseSearchTarget(&w, kTargetYear);  // no order of its own: kept
    EXPECT_EQ(w.order, kOrderProductionYear);
    ChooseSearchTarget(&w, kTargetPersonInfo);  // persons have no year order
    EXPECT_EQ(w.order, kOrderName);
    ChooseSearchOrder(&w, kOrderViewingDate);
    EXPECT_EQ(w.order, kOrderName);

    ChooseSearchTarget(&w, kTargetSupplement);
    ASSERT_EQ(w.subCount, 3);  // 全体, 無名項目, 上映時間
    // The argument is a place in the list, not a code. Place 2 has code 0xC1, which makes the word
    // a number: that turns the value order on and the case option off.
    ChooseSearchSubItem(&w, 2);
    EXPECT_TRUE(ViewOfSearchWindow(w, false).valueOrderEnabled);
    EXPECT_FALSE(ViewOfSearchWindow(w, false).caseEnabled);
    ChooseSearchOrder(&w, kOrderValue);
    EXPECT_EQ(w.order, kOrderValue);
    ChooseSearchSubItem(&w, 0);  // 全体 has no value
    EXPECT_EQ(w.order, kOrderName);
    ChooseSearchSubItem(&w, 7);  // out of range: ignored
    EXPECT_EQ(w.subIndex, 0);

    char caption[80];
    ChooseSearchSubItem(&w, 2);
    SearchWindowCaption(w, caption, sizeof caption);
    EXPECT_STREQ(caption, "検索：補足情報-上映時間");
}

// kRunAll searches the whole catalogue, while kRunWithin and kRunResort work on the current
// results. Each step therefore builds on the list the step before it left.
TEST_F(SearchWindowTest, SearchReSearchAndReSort) {
    SearchRunOutcome o = Run(kTargetMemo, "侍");
    EXPECT_EQ(o.message, 0);
    EXPECT_EQ(o.count, 3);
    EXPECT_EQ(Listed(), (Hits{"赤ひげ", "七人の侍", "羅生門"}));

    // the re-search keeps only the current results that match
    SearchWordTyped(&w, "sword");
    o = RunWindowSearch(&w, kRunWithin);
    EXPECT_EQ(o.count, 2);
    EXPECT_EQ(Listed(), (Hits{"赤ひげ", "七人の侍"}));

    // a re-sort sorts the same results again
    ChooseSearchOrder(&w, kOrderProductionYear);
    // Reversed, the later year comes first: 1965 before 1954. By viewing date without reversal
    // 1999 comes before 2003, which gives the same list, so only the reversed run after it changes
    // the places.
    w.reverse = true;
    o = RunWindowSearch(&w, kRunResort);
    EXPECT_TRUE(o.ran);
    EXPECT_EQ(Listed(), (Hits{"赤ひげ", "七人の侍"}));
    ChooseSearchOrder(&w, kOrderViewingDate);
    w.reverse = false;
    RunWindowSearch(&w, kRunResort);
    EXPECT_EQ(Listed(), (Hits{"赤ひげ", "七人の侍"}));
    w.reverse = true;
    RunWindowSearch(&w, kRunResort);
    EXPECT_EQ(Listed(), (Hits{"七人の侍", "赤ひげ"}));

    // with the case option only the exact letters match
    w.options.caseSensitive = true;
    SearchWordTyped(&w, "Sword");
    EXPECT_EQ(RunWindowSearch(&w, kRunAll).count, 1);
}

// The results outlive a bad word when the failing search narrows them with the same target. A
// re-sort gives no message for the word and leaves the results alone, though it does not report
// having run.
TEST_F(SearchWindowTest, AnInvalidWordEmptiesTheResultsUnlessItNarrowsTheSameSearch) {
    struct Case {
        SearchRunKind kind;
        int target;          // of the failing search (the results are a 製作年 search)
        int message;
        int number;
        int listed;
    } cases[] = {
        {kRunAll, kTargetYear, 30, 2, 0},
        {kRunWithin, kTargetYear, 30, 2, 2},
        {kRunWithin, kTargetViewingDate, 30, 2, 0},
        {kRunResort, kTargetYear, 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ResetSearchWindow(&w, false);
        // Both ends belong to the range: 1952 finds 生きる and 1954 finds 七人の侍. Each row starts from
        // these two again.
        ASSERT_EQ(Run(kTargetYear, "1952<1954").count, 2);
        SearchRunOutcome o = Run(c.target, "19x", c.kind);
        EXPECT_EQ(o.message, c.message);
        EXPECT_EQ(o.number, c.number);
        EXPECT_EQ(o.count, c.listed);
        EXPECT_EQ(SearchResults.count, c.listed);
        EXPECT_FALSE(o.ran);
    }
    // The message is the same for each invalid word and the number tells the reason: 1 for an
    // empty word, 2 for 19x above, 3 for the range below.
    EXPECT_EQ(Run(kTargetMemo, "").number, 1);
    EXPECT_EQ(Run(kTargetViewingDate, "2003.5<2004").number, 3);
}

// ChooseSearchTarget returns true when it cleared the results. One flag gives the kind for the
// whole list, so movies cannot stay in it once the target asks for persons.
TEST_F(SearchWindowTest, ChangingTheKindOfResultsClearsThem) {
    ASSERT_EQ(Run(kTargetTitle, "門").count, 1);
    EXPECT_FALSE(ChooseSearchTarget(&w, kTargetMemo));
    EXPECT_EQ(SearchResults.count, 1);
    EXPECT_TRUE(ChooseSearchTarget(&w, kTargetPersonName));
    EXPECT_EQ(SearchResults.count, 0);

    ChooseSearchSubItem(&w, 1);  // a staff type
    SearchWordTyped(&w, "明");
    EXPECT_EQ(RunWindowSearch(&w, kRunAll).count, 2);
    // Names are ordered by reading, and ｸﾛｻﾜ is the beginning of ｸﾛｻﾜｱｷﾗ, so the shorter one comes
    // first.
    EXPECT_EQ(Listed(), (Hits{"黒澤明", "黒沢明"}));
    // Only the place in the list is kept: 1 was 監督 for 人名 and is 無名項目 for 個人情報.
    ChooseSearchTarget(&w, kTargetPersonInfo);  // persons still: the sub-item stays
    EXPECT_EQ(w.subIndex, 1);
    ChooseSearchTarget(&w, kTargetTitle);
    EXPECT_EQ(w.subIndex, 0);
}

TEST_F(SearchWindowTest, AFourDigitYearTypedForATitleSwitchesToTheViewingDate) {
    ChooseSearchTarget(&w, kTargetTitle);
    EXPECT_TRUE(SearchWordTyped(&w, "2004"));
    EXPECT_FALSE(SearchWordTyped(&w, "200"));
    ChooseSearchTarget(&w, kTargetYear);
    EXPECT_FALSE(SearchWordTyped(&w, "2004"));
    // This finds 羅生門, whose viewing date has a month but 0 for the day: a word with just the year
    // still matches it.
    EXPECT_EQ(Run(kTargetViewingDate, "2004").count, 1);
}

// A movie must have all the searchers on its staff, each under any name of the alias group. Adding
// moves the chosen person into the list and clears the choice.
TEST_F(SearchWindowTest, TheSearcherListTakesEachPersonOnceAndAtMostSixteen) {
    ChooseSearchTarget(&w, kTargetCoStaff);
    // An empty searcher list gives the same number as an empty word.
    EXPECT_EQ(RunWindowSearch(&w, kRunAll).number, 1);  // no searcher
    EXPECT_FALSE(AddChosenSearcher(&w));                 // nothing chosen

    w.chosen = PersonNamed("黒沢明");
    EXPECT_TRUE(AddChosenSearcher(&w));
    EXPECT_EQ(w.chosen, kNull);
    w.chosen = PersonNamed("黒澤明");  // the same alias group
    EXPECT_FALSE(AddChosenSearcher(&w));
    w.chosen = PersonNamed("三船敏郎");
    EXPECT_TRUE(AddChosenSearcher(&w));
    // 生きる is left out because 三船敏郎 is not on its staff. 羅生門 is found although it credits the other
    // name of 黒沢明.
    SearchRunOutcome o = RunWindowSearch(&w, kRunAll);
    EXPECT_EQ(o.message, 0);
    EXPECT_EQ(Listed(), (Hits{"赤ひげ", "七人の侍", "羅生門"}));

    w.chosen = PersonNamed("志村喬");
    EXPECT_TRUE(AddChosenSearcher(&w));
    // Of the three movies, only 七人の侍 also has 志村喬.
    EXPECT_EQ(RunWindowSearch(&w, kRunAll).count, 1);
    EXPECT_EQ(Listed(), (Hits{"七人の侍"}));

    while (w.searchers.count < kMaxSearchers) w.searchers.entries[w.searchers.count++] = {kNull, kNull};
    w.chosen = PersonNamed("黒澤明");
    EXPECT_FALSE(AddChosenSearcher(&w));
    EXPECT_EQ(w.searchers.count, kMaxSearchers);
}

// The changes are only announced and the store itself stays as loaded. The handles therefore
// remain valid to the end, and the lists show what the announcements alone do to the results.
TEST_F(SearchWindowTest, TheResultsFollowTheStoresChanges) {
    ASSERT_TRUE(ListenSearchResultsToStore());
    ASSERT_EQ(Run(kTargetMemo, "侍").count, 3);
    Handle akahige = MovieTitled("赤ひげ"), samurai = MovieTitled("七人の侍"), ikiru = MovieTitled("生きる");
    // a rewrite: the old node leaves, the new one takes its place
    AnnounceStoreChange(kMovieRemoved, samurai);
    EXPECT_EQ(Listed(), (Hits{"赤ひげ", "羅生門"}));
    // The new node comes first, then the old one. The memo of 生きる has no 侍, yet it is listed: the
    // place passes on without the word being matched again.
    AnnounceStoreChange(kMovieChanged, ikiru, samurai);
    EXPECT_EQ(Listed(), (Hits{"赤ひげ", "生きる", "羅生門"}));
    // a deletion: gone, and a registration does not bring it back
    AnnounceStoreChange(kMovieRemoved, akahige);
    AnnounceStoreChange(kMovieAdded, akahige);
    EXPECT_EQ(Listed(), (Hits{"生きる", "羅生門"}));
    AnnounceStoreChange(kCatalogueReset);
    EXPECT_EQ(SearchResults.count, 0);
}

}  // namespace
}  // namespace kv
