// The target table, the 対象2 entries, the word-kind bits of detail items, the searcher list, the
// caption and the typed-year switch.
#include "browse/search_targets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/model.h"
#include "support/platform_fixture.h"

namespace kv {
namespace {

// Position is the contract here: entry i carries the command kFirstTargetCommand + i, flags from
// which TargetIndexOf gives i back, and the i-th name. A target that is inserted or moved has to
// shift all of these together. The targets before kTargetPersonName list movies, the others
// persons.
TEST(SearchTargetsTest, TheTableNamesEachTargetWithItsIndexAndResultKind) {
    const char* names[kSearchTargetCount] = {"映画メモ", "題名",   "補足情報", "製作国", "製作年", "鑑賞日",
                                             "スタッフメモ", "画像ファイル名", "共演共作", "人名", "個人情報"};
    for (int i = 0; i < kSearchTargetCount; ++i) {
        const SearchTarget& t = SearchTargets[i];
        EXPECT_EQ(t.command, kFirstTargetCommand + i);
        EXPECT_EQ(TargetIndexOf(t.flags), i);
        EXPECT_EQ((t.flags & kTargetMovies) != 0, i < kTargetPersonName) << i;
        char name[40];
        TargetName(i, name, sizeof name);
        EXPECT_EQ(std::string(name), names[i]);
    }
    // Four bytes are usable beside the terminator, which is room for two of these two-byte
    // characters.
    char cut[5];
    TargetName(kTargetStaffMemo, cut, sizeof cut);
    EXPECT_EQ(std::string(cut), "スタ");  // whole characters only
    EXPECT_TRUE(IsNumericWord(SearchTargets[kTargetYear].flags));
    EXPECT_TRUE(IsNumericWord(SearchTargets[kTargetViewingDate].flags));
    EXPECT_FALSE(IsNumericWord(SearchTargets[kTargetSupplement].flags));
}

// Fills the definition tables of the global Model by hand, without a catalogue file, so that each
// test knows the codes and their order. The model is reset on both sides of a test because it
// outlives the fixture.
class SubItemTest : public PlatformTest {
public:
    void SetUp() override {
        PlatformTest::SetUp();
        ResetModel();
        // The order counts from 0 within each table: 監督, 上映時間 and 生年 all have 0.
        Define(&Model.staffTypes, "監督", 0, 0);
        Define(&Model.staffTypes, "出演", 5, 1);
        Define(&Model.movieItems, "上映時間", 0xC1, 0);
        Define(&Model.movieItems, "公開日", 0xE2, 1);
        Define(&Model.movieItems, "原題", 0x83, 2);
        Define(&Model.personItems, "生年", 0xC9, 0);
    }
    void TearDown() override {
        ResetModel();
        PlatformTest::TearDown();
    }
    // Packs the code into the low byte and the order into the high one: 公開日 with 0xE2 and order 1
    // goes in as 0x01E2. A failed ASSERT leaves only this function, but googletest then skips the
    // test body.
    static void Define(DefinitionTable* t, const char* name, uint8_t code, int order) {
        int r;
        ASSERT_NE(InsertDefinition(t, name, static_cast<uint16_t>(code | order << 8), &r), kNull);
        ASSERT_EQ(r, 0);
        // The tables share this array, so the bit is or-ed in and keeps what another table has set
        // in the same entry.
        Model.usage[code & t->codeMask] |= t->definedBit;
    }
    static std::vector<std::pair<int, std::string>> Items(int target) {
        SubItem items[kMaxSubItems];
        int n = BuildSubItems(target, items, kMaxSubItems);
        std::vector<std::pair<int, std::string>> out;
        for (int i = 0; i < n; ++i) out.push_back({items[i].code, items[i].name});
        return out;
    }
    // Reading and name are the same text, two strings in one buffer, each with its terminator. The
    // terminators are added as characters because a string literal "\0" would append nothing.
    Handle Person(const char* reading) {
        std::string names = std::string(reading) + '\0' + reading + '\0';
        Handle h = NewNamedNode(names.c_str(), kPersonKind, 0, 0);
        LinkNamed(&Model.personLists[SlotOfNames(names.c_str())], h, kPersonKind);
        return h;
    }
    // The first handle becomes the representative and alone gets kAliasFirst. The members are
    // stored and flagged before the group is linked.
    Handle Group(std::vector<Handle> members) {
        Handle g = ArenaAlloc(AliasGroupSize(static_cast<int>(members.size())));
        At<AliasGroup>(g)->memberCount = static_cast<uint16_t>(members.size());
        for (size_t i = 0; i < members.size(); ++i) {
            SetAliasMember(At<AliasGroup>(g), static_cast<int>(i), members[i]);
            At<PersonNode>(members[i])->aliasFlags = static_cast<uint8_t>(kAliasMember | (i == 0 ? kAliasFirst : 0));
        }
        LinkAliasGroup(g);
        return g;
    }
};

using Entries = std::vector<std::pair<int, std::string>>;

// Staff targets open with code 255 for all types, detail targets with 0 for the whole text and
// 0x10 for unnamed items. The defined entries follow by their order and not by code: 0xE2 comes
// before 0x83.
TEST_F(SubItemTest, EachTargetListsItsFixedEntryThenItsTable) {
    EXPECT_EQ(Items(kTargetCoStaff), (Entries{{255, "全種別"}, {0, "監督"}, {5, "出演"}}));
    EXPECT_EQ(Items(kTargetPersonName), (Entries{{255, "全人名"}, {0, "監督"}, {5, "出演"}}));
    EXPECT_EQ(Items(kTargetSupplement),
              (Entries{{0, "全体"}, {0x10, "無名項目"}, {0xC1, "上映時間"}, {0xE2, "公開日"}, {0x83, "原題"}}));
    EXPECT_EQ(Items(kTargetPersonInfo), (Entries{{0, "全体"}, {0x10, "無名項目"}, {0xC9, "生年"}}));
    EXPECT_EQ(Items(kTargetMemo), Entries{});
    EXPECT_EQ(Items(kTargetYear), Entries{});
    // The full list has five entries; the result counts those written, so it stops at the array's
    // size.
    SubItem two[2];
    EXPECT_EQ(BuildSubItems(kTargetSupplement, two, 2), 2);
}

// Bit 0x40 of a detail item makes the word a number: 0xC1 and 0xE2 have it, 0x83 and 0xA3 do not.
// Bit 0x20 adds the date flag only beside it.
TEST_F(SubItemTest, NumberAndDateItemsMakeTheWordNumeric) {
    EXPECT_EQ(SubItemWordFlags(SearchTargets[kTargetSupplement].flags, 0xC1), kTargetNumberWord);
    EXPECT_EQ(SubItemWordFlags(SearchTargets[kTargetSupplement].flags, 0xE2), kTargetNumberWord | kTargetDateWord);
    EXPECT_EQ(SubItemWordFlags(SearchTargets[kTargetSupplement].flags, 0x83), 0);
    EXPECT_EQ(SubItemWordFlags(SearchTargets[kTargetSupplement].flags, 0xA3), 0);  // 0x20 is read as text
    EXPECT_EQ(SubItemWordFlags(SearchTargets[kTargetSupplement].flags, kSubItemUnnamed), 0);
    EXPECT_EQ(SubItemWordFlags(SearchTargets[kTargetSupplement].flags, kSubItemWhole), 0);
    // 0x45 has bit 0x40 as well, but it has no such meaning for this target.
    EXPECT_EQ(SubItemWordFlags(SearchTargets[kTargetPersonName].flags, 0x45), 0);  // a staff type code
    EXPECT_EQ(TargetFlagsWith(kTargetPersonInfo, 0xC9), 0x070A | kTargetNumberWord);
    EXPECT_TRUE(IsValuedSubItem(SearchTargets[kTargetPersonInfo].flags, 0xEA));
}

// AddSearcher returns whether the person went in. It compares alias groups as well as handles, and
// keeps the group beside the person, or kNull when there is none.
TEST_F(SubItemTest, TheSearcherListHoldsSixteenDistinctPersonsAndOneNameOfAGroup) {
    Handle a = Person("ｱ"), a2 = Person("ｱ2"), b = Person("ｲ");
    Handle group = Group({a, a2});
    SearcherList list{};
    EXPECT_TRUE(AddSearcher(&list, a2));
    EXPECT_EQ(list.entries[0].group, group);
    EXPECT_FALSE(AddSearcher(&list, a2));
    EXPECT_FALSE(AddSearcher(&list, a));  // another name of the same person
    EXPECT_TRUE(AddSearcher(&list, b));
    EXPECT_EQ(list.entries[1].group, kNull);
    // Two entries are taken, so fourteen more fill the list.
    for (int i = 2; i < kMaxSearchers; ++i) {
        std::string r = "ｳ" + std::to_string(i);
        EXPECT_TRUE(AddSearcher(&list, Person(r.c_str())));
    }
    EXPECT_EQ(list.count, 16);
    EXPECT_FALSE(AddSearcher(&list, Person("ｴ")));  // the 17th
    // Removal closes the gap, so ｲ moves to the front. ｱ is then accepted, as the other name of
    // its group has left.
    RemoveSearcher(&list, 0);
    EXPECT_EQ(list.count, 15);
    EXPECT_EQ(list.entries[0].person, b);
    EXPECT_TRUE(AddSearcher(&list, a));
    RemoveSearcher(&list, 99);
    EXPECT_EQ(list.count, 16);
}

struct CaptionCase {
    int target;
    const char* subItem;
    const char* caption;
};

// A sub-item shows only for a target that has a sub-item list, so 映画メモ drops the text it is given.
TEST(SearchCaptionTest, TargetWithoutItsAcceleratorAndTheSubItemUpToItsTab) {
    const CaptionCase cases[] = {
        {kTargetMemo, nullptr, "検索：映画メモ"},
        {kTargetMemo, "ignored", "検索：映画メモ"},
        {kTargetSupplement, "上映時間\t&A", "検索：補足情報-上映時間"},
        {kTargetPersonName, "全人名", "検索：人名-全人名"},
        {kTargetImageName, nullptr, "検索：画像ファイル名"},
    };
    for (const CaptionCase& c : cases) {
        char out[80];
        FormatSearchCaption(out, sizeof out, c.target, c.subItem);
        EXPECT_EQ(std::string(out), c.caption);
    }
    // Eleven bytes are usable: five two-byte characters take ten, and the last byte stays unused
    // because it would hold half of 情.
    char small[12];
    FormatSearchCaption(small, sizeof small, kTargetSupplement, "上映時間");
    EXPECT_EQ(std::string(small), "検索：補足");
}

// The text must be exactly four digits from 1900 to 2999, tried on both sides of each limit. 製作年
// and 補足情報 keep such a word for themselves.
TEST(SearchTargetsTest, FourTypedDigitsOfAYearSwitchToTheViewingDate) {
    struct Case {
        int target;
        const char* text;
        bool switches;
    } cases[] = {
        {kTargetTitle, "2004", true},       {kTargetMemo, "1900", true},  {kTargetMemo, "2999", true},
        {kTargetMemo, "1899", false},       {kTargetMemo, "3000", false}, {kTargetMemo, "20045", false},
        {kTargetMemo, "204", false},        {kTargetMemo, "20a4", false}, {kTargetYear, "2004", false},
        {kTargetSupplement, "2004", false}, {kTargetPersonName, "2004", true},
    };
    for (const Case& c : cases) EXPECT_EQ(TypedYearSwitchesTarget(SearchTargets[c.target].flags, c.text), c.switches) << c.target << " " << c.text;
    EXPECT_EQ(DefaultOrderFor(kTargetViewingDate), kOrderViewingDate);
    EXPECT_EQ(DefaultOrderFor(kTargetPersonName), kOrderName);
    EXPECT_EQ(DefaultOrderFor(kTargetYear), kOrderName);
}

}  // namespace
}  // namespace kv
