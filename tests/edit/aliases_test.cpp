// Alias groups: who each side of the alias dialog lists, its texts and check, a group made,
// extended and dissolved with its records (each step loaded back), the group list and its
// question, and the announcements to the staff movie list.
#include "edit/aliases.h"

#include <gtest/gtest.h>

#include "edit/person_fixture.h"
#include "index/reading.h"

namespace kv {
namespace {

// Drives the alias dialog's functions against a catalogue and checks both the model in memory and
// the file behind it. A sink collects the names offered to each side of the dialog, and the
// fixture turns each group announcement into a comma-joined string in `seen`. Tests build persons
// with a movie each, join them with AddAliasName or a ready-made group, and compare the groups,
// member flags and texts. Where records are written, the catalogue is loaded back, after which
// persons are looked up again by name.
struct Names : NameSink {
    std::vector<std::string> names;
    void AddName(const char* name) override { names.push_back(name); }
};

// Adds to the person fixture a staff type for the appearances and a listener for group changes,
// both set up before each test.
class AliasTest : public PersonTest {
public:
    void SetUp() override {
        PersonTest::SetUp();
        AddStaffType("出演", 2);
        // `seen` is static and would otherwise carry announcements over from the test before.
        seen.clear();
        PersonEditNotify.aliasGroupChanged = [](const Handle* members, int count) {
            std::string s;
            // Members are joined in the order announced, so a comparison with `seen` also checks
            // that the representative comes first.
            for (int i = 0; i < count; ++i) s += std::string(i ? "," : "") + PersonName(At<PersonNode>(members[i]));
            seen.push_back(s);
        };
    }
    // Persons with a movie each, in slot ア.
    Handle Cast(const char* reading, const char* name) {
        Handle p = AddPerson(reading, name);
        // Without this movie the person would be left out of the candidate lists; staff type 2 is
        // the one defined in SetUp.
        AddFilm(reading, name, {{2, p}});
        return p;
    }
    std::vector<std::string> Listed(int slot, AliasSide side) {
        Names n;
        int count = FillAliasCandidates(slot, side, &n);
        // The returned count has to agree with the number of names handed to the sink.
        EXPECT_EQ(count, static_cast<int>(n.names.size()));
        return n.names;
    }
    static std::vector<std::string> seen;
};
std::vector<std::string> AliasTest::seen;

TEST_F(AliasTest, EachSideListsWhomItMayChoose) {
    AddPerson("ｱｱ", "映画なし");
    Handle free1 = Cast("ｱｲ", "独り");
    Handle lead = Cast("ｱｳ", "代表"), member = Cast("ｱｴ", "別名");
    Handle full = Cast("ｱｵ", "満員");
    AddGroup({lead, member});
    std::vector<Handle> fifty = {full};
    // Together with 満員 these 49 make a group of 50, which is full: its representative can take no
    // further name and is not offered. Numbers from 10 to 58 keep the names distinct and equally
    // long.
    for (int i = 0; i < 49; ++i) {
        std::string n = "M" + std::to_string(10 + i);
        fifty.push_back(Cast(n.c_str(), n.c_str()));
    }
    AddGroup(fifty);
    // The cast keeps the kana byte positive; where char is signed, a byte above 0x7F would
    // otherwise become a negative key.
    int slot = SlotOfKey(static_cast<unsigned char>("ｱ"[0]));
    // The representative side takes persons outside a group and leaders of groups with room. The
    // other side takes just those outside a group. A person without a movie appears on neither.
    EXPECT_EQ(Listed(slot, kRepresentativeSide), (std::vector<std::string>{"独り", "代表"}));
    EXPECT_EQ(Listed(slot, kOtherNameSide), (std::vector<std::string>{"独り"}));
    // The M names have their place in this slot, but as members of the full group they are not
    // offered.
    EXPECT_EQ(Listed(kOtherSlot, kOtherNameSide), std::vector<std::string>());
    EXPECT_EQ(Listed(-1, kOtherNameSide), std::vector<std::string>());

    // a row finds the same filtered entry
    AliasForm form;
    ChooseAliasSlot(&form, kRepresentativeSide, slot);
    // Row 1 counts among the filtered names (独り, 代表), so it is the group's leader although ｱｱ,
    // without a movie, comes earlier in the slot.
    EXPECT_EQ(ChooseAliasName(&form, kRepresentativeSide, 1), lead);
    EXPECT_EQ(AliasCandidateAt(slot, kRepresentativeSide, 2), kNull);
    char reading[64];
    AliasReadingText(lead, reading, sizeof reading);
    EXPECT_STREQ(reading, "ｱｳ");
    // choosing another kana label forgets the side's person
    ChooseAliasSlot(&form, kRepresentativeSide, kOtherSlot);
    EXPECT_EQ(form.chosen[kRepresentativeSide], kNull);
    (void)free1;
}

TEST_F(AliasTest, TheCheckWantsTwoDifferentPersons) {
    Handle p = Cast("ｱ", "甲"), q = Cast("ｲ", "乙");
    struct Case {
        Handle representative, other;
        // Message 31 covers a missing person on either side as well as the same person on both; 0
        // means the form is accepted.
        int message;
    } cases[] = {{kNull, kNull, 31}, {p, kNull, 31}, {kNull, q, 31}, {p, p, 31}, {p, q, 0}};
    for (const Case& k : cases) {
        AliasForm form;
        form.chosen[kRepresentativeSide] = k.representative;
        form.chosen[kOtherNameSide] = k.other;
        EXPECT_EQ(CheckAliasForm(form).message, k.message);
    }
}

TEST_F(AliasTest, TheAliasBoxShowsTheOtherNamesCutTo40Bytes) {
    Handle lead = Cast("ｱ", "代表");
    std::string longName = std::string(39, 'n') + "字" + "x";  // the 40th byte is a lead byte
    Handle a = Cast("ｲ", longName.c_str()), b = Cast("ｳ", "短");
    char box[kAliasBoxRoom];
    EXPECT_EQ(AliasBoxText(lead, box, sizeof box), 0);
    EXPECT_STREQ(box, "");
    Handle g = AddGroup({lead, a, b});
    AliasBoxText(lead, box, sizeof box);
    // Bytes 40 and 41 form one character, so a cut after 40 bytes would leave half of it. The name
    // ends after 39 bytes instead; the blank and line break follow each name, as with the short
    // one.
    EXPECT_EQ(std::string(box), std::string(39, 'n') + " \r\n短 \r\n");
    AliasGroupBoxText(g, box, sizeof box);
    EXPECT_EQ(std::string(box), std::string(39, 'n') + " \r\n短 \r\n");
}

TEST_F(AliasTest, AGroupIsMadeExtendedAndDissolvedAndLoadsBackEachTime) {
    Handle lead = Cast("ｸﾛｻﾜ", "黒澤明"), other = Cast("ｸﾛｻﾜｱｷﾗ", "くろさわ"), third = Cast("ｱｷﾗ", "アキラ");
    ASSERT_EQ(AddAliasName(lead, other), 0);
    EXPECT_EQ(Groups(), "黒澤明=くろさわ");
    // The first argument becomes the representative and carries kAliasFirst as well. The unary
    // plus passes a copy of the value rather than a reference to the field.
    EXPECT_EQ(+At<PersonNode>(lead)->aliasFlags, kAliasMember | kAliasFirst);
    EXPECT_EQ(+At<PersonNode>(other)->aliasFlags, kAliasMember);
    EXPECT_EQ(seen, (std::vector<std::string>{"黒澤明,くろさわ"}));
    ExpectReloadMatches();

    // The catalogue has been loaded back, so the handles are fetched again by name instead of
    // being reused.
    lead = FindPerson("黒澤明");
    third = FindPerson("アキラ");
    // Kept to show that the group of three is written to a different place and that the old record
    // at this offset is freed.
    uint32_t twoAt = At<AliasGroup>(Model.aliasGroups)->fileOffset;
    ASSERT_EQ(AddAliasName(lead, third), 0);
    EXPECT_EQ(Groups(), "黒澤明=くろさわ,アキラ");
    EXPECT_NE(+At<AliasGroup>(Model.aliasGroups)->fileOffset, twoAt);
    // the shorter record became free space
    bool freed = false;
    for (const FileRecord& r : Records()) freed |= r.offset == twoAt && RecordKindOf(r.word) == kKindFree;
    EXPECT_TRUE(freed);
    ExpectReloadMatches();

    // a member can neither lead nor join again
    EXPECT_EQ(AddAliasName(FindPerson("くろさわ"), FindPerson("アキラ")), 1);
    EXPECT_EQ(AddAliasName(FindPerson("黒澤明"), FindPerson("アキラ")), 1);

    seen.clear();
    Handle g = AliasGroupAt(0);
    // The question only returns the answer. Nothing is dissolved until RemoveAliasGroup is called,
    // so a No leaves the group as it is.
    sys.QueueAnswer(kIdNo);
    EXPECT_FALSE(ConfirmRemoveAliasGroup(g));
    sys.QueueAnswer(kIdYes);
    EXPECT_TRUE(ConfirmRemoveAliasGroup(g));
    EXPECT_NE(sys.boxes.back().text.find("黒澤明"), std::string::npos);
    RemoveAliasGroup(g, false);
    EXPECT_EQ(Groups(), "");
    for (const char* n : {"黒澤明", "くろさわ", "アキラ"}) EXPECT_EQ(+At<PersonNode>(FindPerson(n))->aliasFlags, 0) << n;
    // The announcement still names all three former members, so a listener can refresh each of
    // them.
    EXPECT_EQ(seen, (std::vector<std::string>{"黒澤明,くろさわ,アキラ"}));
    ExpectReloadMatches();

    // the persons can be grouped anew, the other way round
    ASSERT_EQ(AddAliasName(FindPerson("アキラ"), FindPerson("黒澤明")), 0);
    EXPECT_EQ(Groups(), "アキラ=黒澤明");
    ExpectReloadMatches();
}

// The groups are made in the order ワ, ア, カ but listed as ア, カ, ワ, so the position depends on the
// representative's reading and not on when the group was made.
TEST_F(AliasTest, GroupsAreListedByTheirRepresentativesReading) {
    Handle w = Cast("ﾜ", "ワ"), a = Cast("ｱ", "ア"), k = Cast("ｶ", "カ");
    Handle w2 = Cast("ﾜﾜ", "ワワ"), a2 = Cast("ｱｱ", "アア"), k2 = Cast("ｶｶ", "カカ");
    ASSERT_EQ(AddAliasName(w, w2), 0);
    ASSERT_EQ(AddAliasName(a, a2), 0);
    ASSERT_EQ(AddAliasName(k, k2), 0);
    ASSERT_EQ(AliasGroupCount(), 3);
    EXPECT_STREQ(AliasGroupName(AliasGroupAt(0)), "ア");
    EXPECT_STREQ(AliasGroupName(AliasGroupAt(1)), "カ");
    EXPECT_STREQ(AliasGroupName(AliasGroupAt(2)), "ワ");
    EXPECT_EQ(AliasGroupAt(3), kNull);
    // extending a group keeps its place
    ASSERT_EQ(AddAliasName(k, Cast("ｶｶｶ", "カカカ")), 0);
    EXPECT_EQ(Groups(), "ア=アア;カ=カカ,カカカ;ワ=ワワ");
    ExpectReloadMatches();
}

TEST_F(AliasTest, AFailedWriteLeavesMemoryAsItWas) {
    Handle lead = Cast("ｱ", "甲"), other = Cast("ｲ", "乙"), third = Cast("ｳ", "丙");
    // The first write to the catalogue fails, so neither the group nor the flags of its two
    // persons may appear in memory.
    sys.FailNth(FileOp::Write, 1, kErrWriteFault, "cat.dat");
    EXPECT_EQ(AddAliasName(lead, other), 1);
    EXPECT_EQ(Groups(), "");
    EXPECT_EQ(+At<PersonNode>(lead)->aliasFlags, 0);
    EXPECT_EQ(+At<PersonNode>(other)->aliasFlags, 0);
    // The failure leaves the fatal flag set; it is taken off by hand, together with the fault, so
    // that the next attempt starts from a normal state.
    StatusWord &= ~kStatusFatalIo;
    sys.ClearFaults();
    ASSERT_EQ(AddAliasName(lead, other), 0);
    sys.FailNth(FileOp::Write, 1, kErrWriteFault, "cat.dat");
    EXPECT_EQ(AddAliasName(lead, third), 1);
    // When the extension fails, the group keeps its two names and the third person stays
    // unflagged.
    EXPECT_EQ(Groups(), "甲=乙");
    EXPECT_EQ(+At<PersonNode>(third)->aliasFlags, 0);
    EXPECT_TRUE(StatusWord & kStatusFatalIo);
}

}  // namespace
}  // namespace kv
