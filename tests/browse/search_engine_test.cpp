// The search engine on a small catalogue: every target, negation, prefix, ranges, detail items
// with their values as sort keys, persons, co-staff with alias groups, the genre filter, search
// within the results, the growth of the result array and its messages, and read errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "browse/search_engine.h"
#include "index/dates.h"
#include "search_fixture.h"
#include "store/writer.h"

namespace kv {
namespace {

using Hits = std::vector<std::string>;

// Staff types, detail items and genres of the fixture.
enum : uint8_t { kDirector = 0, kWriter = 1, kCast = 5 };
// In the detail texts an item is introduced by a marker byte of 0x10 plus the low four bits of its
// code: kRuntime 0xC1 is found at \x11, kReleased 0xE2 at \x12, kBorn 0xC9 at \x19. \x10 marks an
// entry of the unnamed item. A new item here needs low bits that no other item has.
enum : uint8_t { kRuntime = 0xC1, kReleased = 0xE2, kOriginal = 0x83, kBorn = 0xC9, kOrigin = 0x8A };
// Positions in the persons list of Films(), by which credits and alias pairs name a person; the
// two must be kept in the same order.
enum { kKurosawa, kMifune, kShimura, kSmith, kKurosawa2, kSolo };

FixtureCatalogue Films() {
    FixtureCatalogue c;
    c.definitions = {
        {kBitsStaffOrItem, kDirector, "監督"}, {kBitsStaffOrItem, kWriter, "脚本"}, {kBitsStaffOrItem, kCast, "出演"},
        {kBitsStaffOrItem, kRuntime, "上映時間"}, {kBitsStaffOrItem, kReleased, "公開日"},
        {kBitsStaffOrItem, kOriginal, "原題"}, {kBitsStaffOrItem, kBorn, "生年"}, {kBitsStaffOrItem, kOrigin, "出身"},
        {kBitsGenre, 0x10, "時代劇"}, {kBitsGenre, 0x01, "白黒"},
    };
    // The marker and the text after it are separate literals because a hex escape runs on over
    // every following hex digit: "\x191910" would be one escape and not a marker before 1910.
    c.persons = {
        {"ｸﾛｻﾜｱｷﾗ", "黒沢明", "\x19" "1910" "\x1A" "東京"},
        {"ﾐﾌﾈﾄｼﾛｳ", "三船敏郎", "\x19" "1920"},
        {"ｼﾑﾗﾀｶｼ", "志村喬", "\x1A" "兵庫"},
        {"Smith John", "John Smith", ""},
        {"ｸﾛｻﾜ", "黒澤明", ""},
        {"ﾋﾄﾘ", "一人", "自由な文"},
    };
    // 羅生門 is credited to the second of the pair and the other three films to the first, so a
    // search that finds all four from one name must have gone through the group.
    c.aliases = {{kKurosawa, kKurosawa2}};
    c.imageFolder = "C:\\images";
    // Listed in another order than that of the readings, so a result in index order cannot simply
    // be the order of this list. The gaps matter too: 生きる has no memo, viewing date or detail
    // items, 赤ひげ has a year without a country, and 羅生門 a viewing date without a day.
    c.movies = {
        {"ｼﾁﾆﾝﾉｻﾑﾗｲ", "七人の侍", "1954/日本", "\x11" "207" "\x12" "1954.4.26" "\x13" "Seven Samurai", nullptr,
         "Hello World\r\n侍の映画", PackDate(2003, 12, 24), 0x10,
         {{kDirector, kKurosawa, "総監督"}, {kCast, kMifune, "菊千代"}, {kCast, kShimura, "勘兵衛"}}},
        {"ﾗｼﾖｳﾓﾝ", "羅生門", "1950/日本", "\x11" "88", nullptr, "ｱｲｳ abc", PackDate(2004, 5, 0), 0x11,
         {{kDirector, kKurosawa2, nullptr}, {kCast, kMifune, nullptr}}},
        {"ｲｷﾙ", "生きる", "1952/日本", nullptr, nullptr, "", 0, 0, {{kDirector, kKurosawa, nullptr}, {kCast, kShimura, nullptr}}},
        {"ｽﾀ-ｳｵ-ｽ", "Star Wars", "1977/米", nullptr, "star.jpg", "A long time ago", PackDate(2005, 12, 1), 0,
         {{kWriter, kSmith, nullptr}, {kCast, kSolo, nullptr}}},
        {"ｱｶﾋｹﾞ", "赤ひげ", "1965", "\x10" "白黒" "\x11" "185分", nullptr, "ＡＢＣ", PackDate(1999, 12, 31), 0,
         {{kDirector, kKurosawa, nullptr}, {kCast, kMifune, "赤ひげ"}}},
    };
    return c;
}

class SearchEngineTest : public SearchTest {
public:
    void SetUp() override {
        SearchTest::SetUp();
        Load(Films());
    }
};

// In title index order: 赤ひげ (ｱ), 生きる (ｲ), 七人の侍 (ｼ), Star Wars (ｽ), 羅生門 (ﾗ).
struct TargetCase {
    int target;
    const char* word;
    bool caseSensitive;
    bool readings;
    // Read according to the target: a detail item's code for supplementary and personal
    // information, a staff type for person names, and 0 where the target has no parts.
    uint8_t subItem;
    Hits expected;
};

// Ranges take in both ends and may be given either way round: 1950<1954 and 1954>1950 both find
// 1950, 1952 and 1954. An open range has one bound, so 1951> finds 1950 only. Dates are compared
// just in the parts the word gives: 2003> takes 2003.12.24 although it lies late in that year,
// while 2004.5.1 misses 2004.5 because the stored day is 0.
TEST_F(SearchEngineTest, EachTargetFindsItsEntriesInIndexOrder) {
    // A negated word picks from the target's candidates and not from the whole catalogue: !明 among
    // directors finds nobody, as both directors have 明 in their names, and !菊 among staff memos
    // gives 赤ひげ alone.
    const TargetCase cases[] = {
        // 映画メモ: ASCII folded unless case-sensitive; full-width letters exact; negation
        // includes movies without any memo
        {kTargetMemo, "world", false, false, 0, {"七人の侍"}},
        {kTargetMemo, "world", true, false, 0, {}},
        {kTargetMemo, "World", true, false, 0, {"七人の侍"}},
        {kTargetMemo, "ABC", false, false, 0, {"羅生門"}},
        {kTargetMemo, "ＡＢＣ", false, false, 0, {"赤ひげ"}},
        {kTargetMemo, "ａｂｃ", false, false, 0, {}},
        {kTargetMemo, "!world", false, false, 0, {"赤ひげ", "生きる", "Star Wars", "羅生門"}},
        {kTargetMemo, "~a long", false, false, 0, {"Star Wars"}},
        {kTargetMemo, "~long", false, false, 0, {}},
        {kTargetMemo, "侍", false, false, 0, {"七人の侍"}},
        // 題名: the title, or the reading as a reading key
        {kTargetTitle, "侍", false, false, 0, {"七人の侍"}},
        {kTargetTitle, "wars", false, false, 0, {"Star Wars"}},
        {kTargetTitle, "しちにん", false, true, 0, {"七人の侍"}},
        {kTargetTitle, "~いき", false, true, 0, {"生きる"}},
        {kTargetTitle, "~きる", false, true, 0, {}},
        {kTargetTitle, "しちにん", false, false, 0, {}},
        // 製作国: the year/country text only
        {kTargetCountry, "日本", false, false, 0, {"生きる", "七人の侍", "羅生門"}},
        {kTargetCountry, "米", false, false, 0, {"Star Wars"}},
        {kTargetCountry, "Samurai", false, false, 0, {}},
        // 製作年: plain years
        {kTargetYear, "1950<1954", false, false, 0, {"生きる", "七人の侍", "羅生門"}},
        {kTargetYear, "1954>1950", false, false, 0, {"生きる", "七人の侍", "羅生門"}},
        {kTargetYear, "1960<", false, false, 0, {"赤ひげ", "Star Wars"}},
        {kTargetYear, "1951>", false, false, 0, {"羅生門"}},
        {kTargetYear, "1965", false, false, 0, {"赤ひげ"}},
        {kTargetYear, "!1965", false, false, 0, {"生きる", "七人の侍", "Star Wars", "羅生門"}},
        // 鑑賞日: the parts given; a movie without a date has the date 0
        {kTargetViewingDate, "*.12", false, false, 0, {"赤ひげ", "七人の侍", "Star Wars"}},
        {kTargetViewingDate, "2003>", false, false, 0, {"赤ひげ", "生きる", "七人の侍"}},
        {kTargetViewingDate, "2004<", false, false, 0, {"Star Wars", "羅生門"}},
        {kTargetViewingDate, "2004.5", false, false, 0, {"羅生門"}},
        {kTargetViewingDate, "2004.5.1", false, false, 0, {}},
        {kTargetViewingDate, "2003.12.1<2005.12.1", false, false, 0, {"七人の侍", "Star Wars", "羅生門"}},
        {kTargetViewingDate, "*.*.31", false, false, 0, {"赤ひげ"}},
        // スタッフメモ: only movies with staff memos are candidates
        {kTargetStaffMemo, "菊", false, false, 0, {"七人の侍"}},
        {kTargetStaffMemo, "", false, false, 0, {"赤ひげ", "七人の侍"}},
        {kTargetStaffMemo, "!菊", false, false, 0, {"赤ひげ"}},
        // 画像ファイル名: a movie without one never matches
        {kTargetImageName, "STAR", false, false, 0, {"Star Wars"}},
        {kTargetImageName, "!star", false, false, 0, {"赤ひげ", "生きる", "七人の侍", "羅生門"}},
        // 補足情報: only movies with supplementary information are candidates
        {kTargetSupplement, "samurai", false, false, kSubItemWhole, {"七人の侍"}},
        {kTargetSupplement, "~207", false, false, kSubItemWhole, {"七人の侍"}},
        {kTargetSupplement, "~seven", false, false, kSubItemWhole, {"七人の侍"}},
        {kTargetSupplement, "~Samurai", false, false, kSubItemWhole, {}},
        {kTargetSupplement, "~88", false, false, kSubItemWhole, {"羅生門"}},
        {kTargetSupplement, "!samurai", false, false, kSubItemWhole, {"赤ひげ", "羅生門"}},
        {kTargetSupplement, "100<", false, false, kRuntime, {"赤ひげ", "七人の侍"}},
        {kTargetSupplement, "", false, false, kRuntime, {"赤ひげ", "七人の侍", "羅生門"}},
        {kTargetSupplement, "!100<", false, false, kRuntime, {"羅生門"}},
        {kTargetSupplement, "1954", false, false, kReleased, {"七人の侍"}},
        {kTargetSupplement, "*.4", false, false, kReleased, {"七人の侍"}},
        {kTargetSupplement, "1955<", false, false, kReleased, {}},
        {kTargetSupplement, "seven", false, false, kOriginal, {"七人の侍"}},
        {kTargetSupplement, "~samurai", false, false, kOriginal, {}},
        {kTargetSupplement, "白黒", false, false, kSubItemUnnamed, {"赤ひげ"}},
        {kTargetSupplement, "207", false, false, kSubItemUnnamed, {}},
        // 人名: persons in person index order, only those who appear in a movie
        {kTargetPersonName, "三船", false, false, kSubItemAllTypes, {"三船敏郎"}},
        {kTargetPersonName, "smith", false, false, kSubItemAllTypes, {"John Smith"}},
        {kTargetPersonName, "smith", false, true, kSubItemAllTypes, {"John Smith"}},
        {kTargetPersonName, "smith", true, true, kSubItemAllTypes, {}},
        {kTargetPersonName, "くろさわ", false, true, kSubItemAllTypes, {"黒澤明", "黒沢明"}},
        {kTargetPersonName, "John", false, false, kWriter, {"John Smith"}},
        {kTargetPersonName, "John", false, false, kDirector, {}},
        {kTargetPersonName, "!明", false, false, kDirector, {}},
        {kTargetPersonName, "!三船", false, false, kCast, {"志村喬", "一人"}},
        // 個人情報
        {kTargetPersonInfo, "東京", false, false, kSubItemWhole, {"黒沢明"}},
        {kTargetPersonInfo, "1915<", false, false, kBorn, {"三船敏郎"}},
        {kTargetPersonInfo, "", false, false, kOrigin, {"黒沢明", "志村喬"}},
        {kTargetPersonInfo, "自由", false, false, kSubItemUnnamed, {"一人"}},
        {kTargetPersonInfo, "!東京", false, false, kSubItemWhole, {"黒澤明", "志村喬", "一人", "三船敏郎", "John Smith"}},
    };
    for (const TargetCase& c : cases) {
        SearchOptions o;
        o.caseSensitive = c.caseSensitive;
        o.readings = c.readings;
        // 0 means that the search ran, not that it found something; the cases with an empty list
        // return 0 too.
        ASSERT_EQ(Search(c.target, c.word, o, c.subItem), 0) << c.target << " " << c.word;
        EXPECT_EQ(Names(), c.expected) << "target " << c.target << " word " << c.word;
    }
    EXPECT_TRUE(sys.boxes.empty());
}

TEST_F(SearchEngineTest, ValuedDetailItemsGiveTheirValuesAsSortKeys) {
    ASSERT_EQ(Search(kTargetSupplement, "", SearchOptions(), kRuntime), 0);
    EXPECT_EQ(Names(), (Hits{"赤ひげ", "七人の侍", "羅生門"}));
    EXPECT_EQ(Keys(), (std::vector<uint32_t>{185, 207, 88}));  // "185分" gives its leading digits
    ASSERT_EQ(Search(kTargetSupplement, "1900<", SearchOptions(), kReleased), 0);
    EXPECT_EQ(Keys(), (std::vector<uint32_t>{PackDate(1954, 4, 26)}));
    // negated, an entry keeps the value of its item
    ASSERT_EQ(Search(kTargetSupplement, "!200<", SearchOptions(), kRuntime), 0);
    // 207 lies in 200< and drops out. The movies without a running time stay out as well, since
    // negation turns the test of the value and not the need for the item.
    EXPECT_EQ(Keys(), (std::vector<uint32_t>{185, 88}));
    ASSERT_EQ(Search(kTargetPersonInfo, "", SearchOptions(), kBorn), 0);
    EXPECT_EQ(Names(), (Hits{"黒沢明", "三船敏郎"}));
    EXPECT_EQ(Keys(), (std::vector<uint32_t>{1910, 1920}));
    // text searches carry no value
    ASSERT_EQ(Search(kTargetMemo, "!zzz"), 0);
    // No memo contains zzz, so its negation takes all five movies, those with an empty memo
    // included. Other tests use the same word to list everything that a filter or an earlier
    // result lets through.
    EXPECT_EQ(Keys(), std::vector<uint32_t>(5, 0));
}

TEST_F(SearchEngineTest, CoStaffFindsTheMoviesOfAllSearchersThroughTheirAliasGroups) {
    SearcherList list{};
    ASSERT_TRUE(AddSearcher(&list, PersonNamed("黒沢明")));
    // A co-staff search over the whole catalogue is checked without regard to order, so both sides
    // are sorted before they are compared.
    auto sorted = [&]() {
        Hits n = Names();
        std::sort(n.begin(), n.end());
        return n;
    };
    auto all = [](Hits n) {
        std::sort(n.begin(), n.end());
        return n;
    };
    // 羅生門 is directed by the other name of the group
    ASSERT_EQ(Search(kTargetCoStaff, "", SearchOptions(), kSubItemAllTypes, false, &list), 0);
    EXPECT_EQ(sorted(), all({"七人の侍", "生きる", "羅生門", "赤ひげ"}));
    ASSERT_TRUE(AddSearcher(&list, PersonNamed("三船敏郎")));
    ASSERT_EQ(Search(kTargetCoStaff, "", SearchOptions(), kSubItemAllTypes, false, &list), 0);
    // The second searcher narrows the result: 生きる drops out because 三船敏郎 is not in it. 羅生門 stays,
    // with one searcher matched through the alias and the other by his own credit.
    EXPECT_EQ(sorted(), all({"七人の侍", "羅生門", "赤ひげ"}));
    // under one staff type every searcher must hold it
    ASSERT_EQ(Search(kTargetCoStaff, "", SearchOptions(), kCast, false, &list), 0);
    EXPECT_EQ(Names(), Hits{});
    SearcherList cast{};
    ASSERT_TRUE(AddSearcher(&cast, PersonNamed("三船敏郎")));
    ASSERT_TRUE(AddSearcher(&cast, PersonNamed("志村喬")));
    ASSERT_EQ(Search(kTargetCoStaff, "", SearchOptions(), kCast, false, &cast), 0);
    EXPECT_EQ(Names(), Hits{"七人の侍"});
    // the group is found from its other member too, and each movie comes once
    SearcherList other{};
    ASSERT_TRUE(AddSearcher(&other, PersonNamed("黒澤明")));
    ASSERT_EQ(Search(kTargetCoStaff, "", SearchOptions(), kDirector, false, &other), 0);
    EXPECT_EQ(sorted(), all({"七人の侍", "生きる", "羅生門", "赤ひげ"}));
    // within the results: the candidates in their order
    ASSERT_EQ(Search(kTargetMemo, "!zzz"), 0);
    ASSERT_EQ(Search(kTargetCoStaff, "", SearchOptions(), kSubItemAllTypes, true, &list), 0);
    EXPECT_EQ(Names(), (Hits{"赤ひげ", "七人の侍", "羅生門"}));
    // no searcher: error 1
    SearcherList none{};
    // The word is empty in all these co-staff searches and is accepted as long as there is a
    // searcher; it is the empty list that gives kWordEmpty.
    EXPECT_EQ(Search(kTargetCoStaff, "", SearchOptions(), kSubItemAllTypes, false, &none), kWordEmpty);
}

TEST_F(SearchEngineTest, TheGenreOptionKeepsOnlyMoviesThatPassTheFilter) {
    SearchOptions genre;
    genre.currentGenre = true;
    // GenreFilter is a global that counts only when the option is set: further down it still holds
    // 0x2010 while all five movies are found. 0x10 passes a movie of genre 0x10 but not 羅生門 with
    // 0x11; 0x2010 passes both. 生きる, with genre 0, passes neither.
    GenreFilter = 0x10;  // genre 1 alone
    ASSERT_EQ(Search(kTargetTitle, "!zzz", genre), 0);
    EXPECT_EQ(Names(), Hits{"七人の侍"});
    GenreFilter = 0x2010;  // genre 1 with any genre 2
    ASSERT_EQ(Search(kTargetTitle, "!zzz", genre), 0);
    EXPECT_EQ(Names(), (Hits{"七人の侍", "羅生門"}));
    ASSERT_EQ(Search(kTargetTitle, "!zzz"), 0);  // the option off
    EXPECT_EQ(SearchResults.count, 5);
    SearcherList list{};
    ASSERT_TRUE(AddSearcher(&list, PersonNamed("三船敏郎")));
    GenreFilter = 0x10;
    ASSERT_EQ(Search(kTargetCoStaff, "", genre, kSubItemAllTypes, false, &list), 0);
    EXPECT_EQ(Names(), Hits{"七人の侍"});
}

TEST_F(SearchEngineTest, SearchingWithinTheResultsNarrowsThemAndKeepsTheirKeys) {
    ASSERT_EQ(Search(kTargetSupplement, "", SearchOptions(), kRuntime), 0);
    ASSERT_EQ(Search(kTargetViewingDate, "2000<", SearchOptions(), 0, true), 0);
    EXPECT_EQ(Names(), (Hits{"七人の侍", "羅生門"}));
    // Both keys come from the first search: 赤ひげ, seen in 1999, leaves with its 185, and the others
    // carry their running times on through a search by date.
    EXPECT_EQ(Keys(), (std::vector<uint32_t>{207, 88}));
    EXPECT_TRUE(SearchResults.flags & kSearchWithin);
    // the results' own order is the candidates' order
    std::swap(SearchResults.items[0], SearchResults.items[1]);
    ASSERT_EQ(Search(kTargetMemo, "!zzz", SearchOptions(), 0, true), 0);
    EXPECT_EQ(Names(), (Hits{"羅生門", "七人の侍"}));
    // a search within persons' results from movie results searches everything
    ASSERT_EQ(Search(kTargetPersonName, "明", SearchOptions(), kSubItemAllTypes, true), 0);
    EXPECT_EQ(Names(), (Hits{"黒澤明", "黒沢明"}));
    EXPECT_FALSE(SearchResults.flags & kSearchWithin);
    ASSERT_EQ(Search(kTargetPersonInfo, "東京", SearchOptions(), kSubItemWhole, true), 0);
    EXPECT_EQ(Names(), Hits{"黒沢明"});
    // within no results: everything
    ASSERT_EQ(Search(kTargetMemo, "nothing at all"), 0);
    ASSERT_EQ(Search(kTargetMemo, "!zzz", SearchOptions(), 0, true), 0);
    EXPECT_EQ(SearchResults.count, 5);
}

TEST_F(SearchEngineTest, RecordsReadInFileOrderOrInIndexOrderGiveTheSameResults) {
    // 0 reads the records in file order and -1 in index order, as the read error test further down
    // makes visible. The order of reading must not show in the results, so both runs expect the
    // same names and keys.
    for (int order : {-1, 0}) {
        SearchInFileOrder = order;
        ASSERT_EQ(Search(kTargetMemo, "!world"), 0);
        EXPECT_EQ(Names(), (Hits{"赤ひげ", "生きる", "Star Wars", "羅生門"}));
        ASSERT_EQ(Search(kTargetStaffMemo, "赤"), 0);
        EXPECT_EQ(Names(), Hits{"赤ひげ"});
        ASSERT_EQ(Search(kTargetSupplement, "", SearchOptions(), kRuntime), 0);
        EXPECT_EQ(Keys(), (std::vector<uint32_t>{185, 207, 88}));
        ASSERT_EQ(Search(kTargetPersonInfo, "1915<", SearchOptions(), kBorn), 0);
        EXPECT_EQ(Names(), Hits{"三船敏郎"});
        // within the results, in their order, with their keys
        ASSERT_EQ(Search(kTargetSupplement, "", SearchOptions(), kRuntime), 0);
        // The results become 羅生門, 七人の侍, 赤ひげ. The search drops the middle one, and the others must
        // keep this order and their keys 88 and 185 whichever way the records are read.
        std::swap(SearchResults.items[0], SearchResults.items[2]);
        ASSERT_EQ(Search(kTargetMemo, "!world", SearchOptions(), 0, true), 0);
        EXPECT_EQ(Names(), (Hits{"羅生門", "赤ひげ"}));
        EXPECT_EQ(Keys(), (std::vector<uint32_t>{88, 185}));
    }
}

TEST_F(SearchEngineTest, AMovieThatLeavesTheModelLeavesTheResults) {
    ASSERT_EQ(Search(kTargetSupplement, "", SearchOptions(), kRuntime), 0);
    // kNull as the replacement removes the entry and closes the gap, so 羅生門 moves up together with
    // its key 88.
    ReplaceInSearchResults(MovieTitled("七人の侍"), kNull);
    EXPECT_EQ(Names(), (Hits{"赤ひげ", "羅生門"}));
    EXPECT_EQ(Keys(), (std::vector<uint32_t>{185, 88}));
    ReplaceInSearchResults(MovieTitled("羅生門"), MovieTitled("生きる"));
    EXPECT_EQ(Names(), (Hits{"赤ひげ", "生きる"}));
    // A replacement takes over the place and the key of the old entry: 生きる has no running time,
    // yet stands here with the 88 of 羅生門.
    EXPECT_EQ(Keys(), (std::vector<uint32_t>{185, 88}));
}

TEST_F(SearchEngineTest, TheDisplayedMoviesTextsAreLeftAlone) {
    ASSERT_EQ(ReadMovieInfo(&CurrentRecordArea, MovieTitled("生きる"), 0), 0);
    std::string before(CurrentRecordArea.text, CurrentRecordArea.infoLength);
    ASSERT_EQ(Search(kTargetMemo, "world"), 0);
    EXPECT_EQ(std::string(CurrentRecordArea.text, CurrentRecordArea.infoLength), before);
}

TEST_F(SearchEngineTest, WithoutAnImageFolderNoImageNameMatches) {
    FixtureCatalogue c = Films();
    // Star Wars has star.jpg in the fixture, but without a folder it counts as a movie with no
    // image name: the word misses it and the negation includes it.
    c.imageFolder = nullptr;
    Load(c);
    ASSERT_EQ(Search(kTargetImageName, "star"), 0);
    EXPECT_EQ(SearchResults.count, 0);
    ASSERT_EQ(Search(kTargetImageName, "!star"), 0);
    EXPECT_EQ(SearchResults.count, 5);
}

// Five movies whose memos are longer than the read window's first refill, written in the given
// reading order.
class SearchReadErrorTest : public SearchTest {
public:
    void LoadLongMemos(bool reversed) {
        static const char* readings[] = {"ｱ", "ｲ", "ｳ", "ｴ", "ｵ"};
        static std::string memo(3000, 'm');
        FixtureCatalogue c;
        for (int i = 0; i < 5; ++i) {
            const char* r = readings[reversed ? 4 - i : i];
            c.movies.push_back({r, r, "", nullptr, nullptr, memo.c_str(), 0, 0, {}});
        }
        Load(c);
        // Loading may leave records in the window. Without dropping it the first memo could come
        // from memory, and the second read, which the test makes fail, would belong to another
        // record.
        DropReadWindow();
    }
};

TEST_F(SearchReadErrorTest, AReadErrorStopsTheSearchAndKeepsWhatWasFound) {
    struct Case {
        bool reversed;  // file order against index order
        int order;      // SearchInFileOrder
        Hits found;
    } cases[] = {
        {false, 0, {"ｱ"}},   // the first record read, the second read fails
        {false, -1, {"ｱ"}},
        {true, 0, {"ｵ"}},    // read first, as it comes first in the file
        {true, -1, {"ｱ"}},
    };
    for (const Case& c : cases) {
        sys.boxes.clear();
        LoadLongMemos(c.reversed);
        SearchInFileOrder = c.order;
        // Set after loading, so that reads made there cannot use up the count. The first read of
        // the search succeeds and the second fails, which leaves one record found: the first in
        // the chosen reading order.
        sys.FailNth(FileOp::Read, 2);
        ASSERT_EQ(Search(kTargetMemo, "m"), 0);
        EXPECT_EQ(Names(), c.found) << c.reversed << " " << c.order;
        ASSERT_EQ(sys.boxes.size(), 1u);
        EXPECT_EQ(sys.boxes[0].text.substr(0, 4), "062 ");
        EXPECT_TRUE(StatusWord & kStatusFatalIo);
        sys.ClearFaults();
        // A bit left set would satisfy the check of the next case without any failure there.
        StatusWord &= ~kStatusFatalIo;
    }
}

// ---------------------------------------------------------------------------------------------
// The result array
// ---------------------------------------------------------------------------------------------

class SearchGrowthTest : public SearchTest {
public:
    // n movies titled "x", and one titled "y".
    void LoadMany(int n) {
        FixtureCatalogue c;
        static std::vector<std::string> readings;
        readings.clear();
        for (int i = 0; i < n; ++i) {
            char r[16];
            // Five digits with leading zeros make the order of the readings the order of the
            // numbers, so ｱ00010 comes after ｱ00009 and entry n of the index is number n.
            std::snprintf(r, sizeof r, "ｱ%05d", i);
            readings.push_back(r);
        }
        // The pointers are taken in a second loop, after the last push_back: a growing vector
        // moves its strings, and c_str() of a short string can point into the string object
        // itself, so earlier pointers would go stale.
        for (int i = 0; i < n; ++i) c.movies.push_back({readings[static_cast<size_t>(i)].c_str(), "x", "", nullptr, nullptr, "", 0, 0, {}});
        c.movies.push_back({"ｲ", "y", "", nullptr, nullptr, "", 0, 0, {}});
        Load(c);
        // the item array starts again from 512 entries, as in a fresh program
        sys.FailNth(FileOp::Alloc, 1);
        // Two failures are lined up for the one AllocItemArray call. The faults are cleared only
        // after it, and the boxes last, so that a message raised on the way is not counted by the
        // test.
        sys.FailNth(FileOp::Alloc, 2);
        AllocItemArray(1);
        sys.ClearFaults();
        sys.boxes.clear();
    }
};

TEST_F(SearchGrowthTest, SixHundredHitsRunTwiceIntoAnArrayOf1024) {
    LoadMany(600);
    ASSERT_EQ(Search(kTargetTitle, "y"), 0);
    EXPECT_EQ(SearchResults.count, 1);
    EXPECT_EQ(SearchResults.passes, 1);
    EXPECT_EQ(ItemArrayCapacity(), 512);
    ASSERT_EQ(Search(kTargetTitle, "x"), 0);
    EXPECT_EQ(SearchResults.count, 600);
    // The first pass meets more hits than the 512 entries hold, the array grows to 1024, and the
    // search runs again to fill it.
    EXPECT_EQ(SearchResults.passes, 2);
    EXPECT_EQ(ItemArrayCapacity(), 1024);
    EXPECT_TRUE(sys.boxes.empty());
    // the array is reused and never shrinks
    ASSERT_EQ(Search(kTargetTitle, "y"), 0);
    EXPECT_EQ(SearchResults.passes, 1);
    EXPECT_EQ(ItemArrayCapacity(), 1024);
    EXPECT_EQ(Names(), Hits{"y"});
}

TEST_F(SearchGrowthTest, MoreThan4096HitsKeepTheFirstAfterMessage29) {
    LoadMany(5000);
    ASSERT_EQ(Search(kTargetTitle, "!y"), 0);
    EXPECT_EQ(SearchResults.count, 4096);
    EXPECT_EQ(ItemArrayCapacity(), 4096);
    ASSERT_EQ(sys.Texts(), std::vector<std::string>{"029 検索結果が多すぎて全てを表示できません"});
    // names starts with the reading, closed by a NUL, so the comparison sees the reading alone.
    // Number 4095 in entry 4095 fits hits kept from the start of the index without a gap.
    EXPECT_EQ(At<MovieNode>(SearchResults.items[0].node)->names, std::string("ｱ00000"));
    EXPECT_EQ(At<MovieNode>(SearchResults.items[4095].node)->names, std::string("ｱ04095"));
    // within them, a search cannot outgrow the array
    sys.boxes.clear();
    ASSERT_EQ(Search(kTargetTitle, "x", SearchOptions(), 0, true), 0);
    EXPECT_EQ(SearchResults.count, 4096);
    EXPECT_TRUE(sys.boxes.empty());
}

TEST_F(SearchGrowthTest, WithoutMemoryForTheLargerArray512AreKept) {
    LoadMany(600);
    // Makes the array of 512 first, so that the allocation which fails below is the one for the
    // larger array.
    ASSERT_EQ(Search(kTargetTitle, "y"), 0);
    sys.FailNth(FileOp::Alloc, 1);  // the 1024 entries
    ASSERT_EQ(Search(kTargetTitle, "x"), 0);
    // The failed growth leaves 512 hits in place, and the search still returns 0. The message is
    // that of too many hits, not that of missing memory.
    EXPECT_EQ(SearchResults.count, 512);
    EXPECT_EQ(ItemArrayCapacity(), 512);
    EXPECT_EQ(sys.Texts(), std::vector<std::string>{"029 検索結果が多すぎて全てを表示できません"});
}

TEST_F(SearchGrowthTest, WithoutAnyArrayMessage85AndNoResults) {
    LoadMany(10);
    FreeItemArray();
    SearchResults = SearchResultList();
    sys.FailAlways(FileOp::Alloc);
    SearchRequest r;
    r.targetFlags = TargetFlagsWith(kTargetTitle, 0);
    r.word = "x";
    SearchQuery q;
    ASSERT_EQ(ParseSearchWord(r, &q), 0);
    EXPECT_EQ(RunSearch(q), -1);
    EXPECT_EQ(SearchResults.count, 0);
    EXPECT_EQ(sys.Texts(), std::vector<std::string>{"085 メモリー不足です"});
}

// ---------------------------------------------------------------------------------------------
// Detail items on their own
// ---------------------------------------------------------------------------------------------

struct ItemCase {
    const char* text;
    uint16_t wordFlags;  // kTargetNumberWord, or both for a date item
    uint8_t subItem;
    const char* word;
    bool prefix;
    bool match;
    // Expected without a match too: for 200< on the entries 90 and 150 it is 90, the value of the
    // first entry.
    uint32_t key;
};

// Values are read leniently: digits beyond the range stop at 2147483647, and a text without
// leading digits or without a date counts as 0, which is why "no date" falls within 2000>. A date
// without a day does not match a word that gives one, yet its key is still the packed 2004.5.
TEST(MatchDetailItemsTest, ItemsAreFoundByTheirMarkersAndValuedOnesByTheirRange) {
    const ItemCase cases[] = {
        // 全体: the whole text, or with a prefix each value segment
        {"\x11" "120\x13" "abc", 0, 0, "abc", false, true, 0},
        {"\x11" "120\x13" "abc", 0, 0, "bc", true, false, 0},
        {"\x11" "120\x13" "abc", 0, 0, "ab", true, true, 0},
        {"free\x11" "120", 0, 0, "fr", true, true, 0},
        // a text item: every entry of its marker
        {"\x13" "abc\x13" "xyz", 0, 0x83, "xy", false, true, 0},
        {"\x13" "abc\x13" "xyz", 0, 0x83, "xz", false, false, 0},
        {"\x13" "abc\x11" "xyz", 0, 0x83, "xyz", false, false, 0},
        {"\x13" "abc", 0, 0x83, "", false, true, 0},
        {"\x11" "abc", 0, 0x83, "", false, false, 0},
        // the unnamed item: its marker, or a first entry without a code byte
        {"lead\x11" "1", 0, kSubItemUnnamed, "lead", false, true, 0},
        {"\x11" "1\x10" "tail", 0, kSubItemUnnamed, "tail", false, true, 0},
        {"\x11" "lead", 0, kSubItemUnnamed, "lead", false, false, 0},
        // a number item: leading digits; the second entry can match; the key is the matching one's
        {"\x11" "90\x11" "150", kTargetNumberWord, 0xC1, "100<200", false, true, 150},
        {"\x11" "90\x11" "150", kTargetNumberWord, 0xC1, "200<", false, false, 90},
        {"\x11" "abc", kTargetNumberWord, 0xC1, "0", false, true, 0},
        {"\x11" "99999999999", kTargetNumberWord, 0xC1, "2147483647", false, true, 2147483647},
        // a date item: the parts of the word's mask
        {"\x12" "2004.5.1", kTargetNumberWord | kTargetDateWord, 0xE2, "*.5", false, true, PackDate(2004, 5, 1)},
        {"\x12" "2004.5", kTargetNumberWord | kTargetDateWord, 0xE2, "2004.5.1", false, false, PackDate(2004, 5, 0)},
        {"\x12" "no date", kTargetNumberWord | kTargetDateWord, 0xE2, "2000>", false, true, 0},
    };
    for (const ItemCase& c : cases) {
        SearchRequest r;
        // The flags decide how the word is parsed: with kTargetNumberWord 100<200 is a range, and
        // with kTargetDateWord as well the word can be a date such as *.5. Each case states them
        // itself, as this test loads no catalogue with item definitions.
        r.targetFlags = static_cast<uint16_t>(SearchTargets[kTargetSupplement].flags | c.wordFlags);
        std::string word = std::string(c.prefix ? "~" : "") + c.word;
        r.word = word.c_str();
        r.subItem = c.subItem;
        SearchQuery q;
        ASSERT_EQ(ParseSearchWord(r, &q), 0) << c.word;
        // A value that no case expects, so an untouched key would show; text items must set it to
        // 0, whether they match or not.
        uint32_t key = 12345;
        EXPECT_EQ(MatchDetailItems(c.text, std::strlen(c.text), q, &key), c.match) << c.text << " / " << word;
        EXPECT_EQ(key, c.key) << c.text << " / " << word;
    }
}

}  // namespace
}  // namespace kv
