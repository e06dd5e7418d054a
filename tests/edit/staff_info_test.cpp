// Staff information: the dialog's texts at opening, its checks in order with their messages
// and controls, and the commits: nothing written without a change, a new record for new
// information, a new person for a new reading or name (every movie and the alias group
// follow), and a merge into another person after message 37; each loaded back.
#include "edit/staff_info.h"

#include <gtest/gtest.h>

#include "edit/aliases.h"
#include "edit/person_fixture.h"

namespace kv {
namespace {

// Drives the staff information form against a small film database built afresh for each test. A
// test opens the form through Edit, which stands in for typing, then runs CheckStaffInfo and, once
// that accepts, CommitStaffInfo. The check leaves its merge decision in the form's mergeInto, so
// both calls must get the same form. Results are read from the model first and again after
// ExpectReloadMatches; from then on persons are looked up by name instead of through p, q and r.
class StaffInfoTest : public PersonTest {
public:
    void SetUp() override {
        PersonTest::SetUp();
        AddStaffType("監督", 0);
        AddStaffType("出演", 2);
        AddDefinition(&Model.personItems, "生年", 0xC9);  // number
        AddDefinition(&Model.personItems, "出身", 0x8A);  // text
        // Byte 0x19 leads the value of 生年 and 0x1A that of 出身. The literals are split because a
        // hex escape takes every hex digit after it, so an unsplit "\x191910" would not be byte
        // 0x19 followed by 1910.
        p = AddPerson("ｸﾛｻﾜｱｷﾗ", "黒澤明", "\x19" "1910\x1A" "東京");
        q = AddPerson("ﾐﾌﾈﾄｼﾛｳ", "三船敏郎");
        r = AddPerson("ｼﾑﾗﾀｶｼ", "志村喬", "\x19" "1905");
        // Lists both q and r as cast, which the merge test needs: turning r into q would otherwise
        // leave q twice under type 2.
        AddFilm("ｼﾁﾆﾝﾉｻﾑﾗｲ", "七人の侍", {{0, p, "監"}, {2, q, "菊千代"}, {2, r}});
        AddFilm("ﾖｳｼﾞﾝﾎﾞｳ", "用心棒", {{0, p}, {2, q}});
        AddFilm("ｲｷﾙ", "生きる", {{0, p}, {2, r}});
        AddFilm("ﾗｼｮｳﾓﾝ", "羅生門", {{2, AddPerson("ｷｮｳ", "京マチ子", "\x1A" "大阪")}});
        AddGroup({q, p});
    }
    // Opens the form for a person and sets its texts as the user typed them.
    StaffInfoForm Edit(Handle person, const char* reading, const char* name, const char* info) {
        StaffInfoForm f;
        // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function
        // returning void.
        EXPECT_EQ(OpenStaffInfo(&f, person), 0);
        std::snprintf(f.reading, sizeof f.reading, "%s", reading);
        std::snprintf(f.name, sizeof f.name, "%s", name);
        std::snprintf(f.info, sizeof f.info, "%s", info);
        // Without this call CheckStaffInfo answers kStaffInfoUnchanged and looks at none of the
        // texts set above.
        NoteStaffInfoChanged(&f);
        return f;
    }
    Handle p = kNull, q = kNull, r = kNull;
};

TEST_F(StaffInfoTest, OpeningShowsTheReadingNameAndInformationWithTemplateLines) {
    StaffInfoForm f;
    ASSERT_EQ(OpenStaffInfo(&f, p), 0);
    EXPECT_STREQ(f.reading, "ｸﾛｻﾜｱｷﾗ");
    EXPECT_STREQ(f.name, "黒澤明");
    EXPECT_STREQ(f.info, "生年：1910\r\n出身：東京");
    EXPECT_FALSE(f.changed);
    ASSERT_EQ(OpenStaffInfo(&f, r), 0);
    EXPECT_STREQ(f.info, "生年：1905\r\n出身：");
    ASSERT_EQ(OpenStaffInfo(&f, q), 0);
    // A person without any information also gets a last line holding only the separator; r, with
    // one value stored, does not.
    EXPECT_STREQ(f.info, "生年：\r\n出身：\r\n：");
    EXPECT_EQ(OpenStaffInfo(&f, kNull), 1);
}

TEST_F(StaffInfoTest, TheChecksComeInOrderWithTheirMessages) {
    std::string longReading(255, '\xB1');
    std::string longName(400, 'n');
    struct Case {
        const char* name;
        std::string reading, personName, info;
        StaffInfoVerdict verdict;
        int message, control, line;
    } cases[] = {
        {"no reading", "", "黒澤明", "", kStaffInfoRefused, 4, IDC_EDITSINFO_READING, 0},
        {"a reading that does not convert", "黒澤", "黒澤明", "", kStaffInfoRefused, 4, IDC_EDITSINFO_READING, 0},
        {"a reading too long", longReading, "黒澤明", "", kStaffInfoRefused, 5, IDC_EDITSINFO_READING, 0},
        {"no name", "ｸﾛｻﾜ", "", "", kStaffInfoRefused, 11, IDC_EDITSINFO_NAME, 0},
        {"a name with a TAB", "ｸﾛｻﾜ", "黒澤\t明", "", kStaffInfoRefused, 11, IDC_EDITSINFO_NAME, 0},
        {"a new item name with a control byte", "ｸﾛｻﾜ", "黒澤明", "出\x01身：東京", kStaffInfoRefused, 9, IDC_EDITSINFO_INFO,
         1},
        {"a number item that is no number", "ｸﾛｻﾜ", "黒澤明", "出身：東京\r\n生年：明治", kStaffInfoRefused, 17,
         IDC_EDITSINFO_INFO, 2},
        {"a line without a separator", "ｸﾛｻﾜ", "黒澤明", "生年：1910\r\n\r\n自由な文", kStaffInfoRefused, 9,
         IDC_EDITSINFO_INFO, 3},
        {"a record too long", "ｸﾛｻﾜ", longName + std::string(20, 'n'), "出身：" + std::string(100, 'x'), kStaffInfoRefused, 15,
         IDC_EDITSINFO_READING, 0},
        {"trailing blanks of the reading are cut", "ｸﾛｻﾜｱｷﾗ  ", "黒澤明", "生年：1910\r\n出身：", kStaffInfoAccepted, 0, 0, 0},
        {"template lines alone", "ｸﾛｻﾜｱｷﾗ", "黒澤", "生年：\r\n出身：\r\n：", kStaffInfoAccepted, 0, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        StaffInfoForm f = Edit(p, k.reading.c_str(), k.personName.c_str(), k.info.c_str());
        StaffInfoCheck c = CheckStaffInfo(&f);
        EXPECT_EQ(c.verdict, k.verdict);
        EXPECT_EQ(c.check.message, k.message);
        EXPECT_EQ(c.check.control, k.control);
        EXPECT_EQ(c.check.argument, k.line);
        EXPECT_EQ(f.mergeInto, kNull);
    }
    EXPECT_TRUE(sys.boxes.empty());
    // OK without a change closes like Cancel
    StaffInfoForm f;
    OpenStaffInfo(&f, p);
    EXPECT_EQ(CheckStaffInfo(&f).verdict, kStaffInfoUnchanged);
}

TEST_F(StaffInfoTest, ANewItemNameAsksItsAttributeAndCancellingFocusesTheBox) {
    StaffInfoForm f = Edit(p, "ｸﾛｻﾜｱｷﾗ", "黒澤明", "身長：182");
    StaffInfoCheck c = CheckStaffInfo(&f);  // no answer queued: the question is declined
    EXPECT_EQ(c.verdict, kStaffInfoRefused);
    // Message 0 with a refused verdict means there is nothing more to show, only a control to
    // focus.
    EXPECT_EQ(c.check.message, 0);
    EXPECT_EQ(c.check.control, IDC_EDITSINFO_INFO);
    ASSERT_EQ(sys.attributeQuestions.size(), 1u);
    EXPECT_EQ(sys.attributeQuestions[0], "身長");
    f = Edit(p, "ｸﾛｻﾜｱｷﾗ", "黒澤明", "身長：182");
    sys.QueueItemAttribute(0xC0);
    ASSERT_EQ(CheckStaffInfo(&f).verdict, kStaffInfoAccepted);
    ASSERT_EQ(CommitStaffInfo(&f), kStaffInfoStored);
    // The commit does not hand back the new definition, so the list is searched by name.
    Handle item = kNull;
    for (Handle h = Model.personItems.head; h != kNull; h = At<DefinitionNode>(h)->next)
        if (!std::strcmp(At<DefinitionNode>(h)->name, "身長")) item = h;
    ASSERT_NE(item, kNull);
    // A nonzero offset shows that the definition was given a place in the file. The unary plus
    // passes a plain value, as the macro would otherwise bind a reference to the member.
    EXPECT_NE(+At<DefinitionNode>(item)->fileOffset, 0u);
    ExpectReloadMatches();
    StaffInfoForm again;
    OpenStaffInfo(&again, FindPerson("黒澤明"));
    // The box text replaces the whole information: 1910 and 東京 were not typed again, so their
    // items come back as empty template lines.
    EXPECT_STREQ(again.info, "身長：182\r\n生年：\r\n出身：");
}

TEST_F(StaffInfoTest, OkWithTheSameTextsWritesNothing) {
    // Taken before the form opens, so a write by the check would show up as well as one by the
    // commit.
    std::string file = FileBytes();
    StaffInfoForm f = Edit(p, "ｸﾛｻﾜｱｷﾗ", "黒澤明", "生年：1910\r\n出身：東京");
    ASSERT_EQ(CheckStaffInfo(&f).verdict, kStaffInfoAccepted);
    // The form is marked as changed and passes the check, so it is the commit that finds nothing
    // different to write.
    EXPECT_EQ(CommitStaffInfo(&f), kStaffInfoNothingWritten);
    EXPECT_EQ(FileBytes(), file);
}

TEST_F(StaffInfoTest, NewInformationRewritesThePersonRecordAndKeepsEveryReference) {
    uint32_t old = At<PersonNode>(p)->fileOffset;
    StaffInfoForm f = Edit(p, "ｸﾛｻﾜｱｷﾗ", "黒澤明", "生年：1910\r\n出身：東京都");
    ASSERT_EQ(CheckStaffInfo(&f).verdict, kStaffInfoAccepted);
    ASSERT_EQ(CommitStaffInfo(&f), kStaffInfoStored);
    // The handle stays the same while the record moves to another offset, so movies and the alias
    // group still point to this person.
    EXPECT_EQ(f.person, p);
    EXPECT_NE(+At<PersonNode>(p)->fileOffset, old);
    EXPECT_EQ(Staff("七人の侍"), "0:黒澤明 2:三船敏郎 2:志村喬");
    ExpectReloadMatches();
    char info[600];
    ReadPersonInfo(FindPerson("黒澤明"), info);
    EXPECT_STREQ(info, "\x19" "1910\x1A" "東京都");
    EXPECT_EQ(Groups(), "三船敏郎=黒澤明");
}

TEST_F(StaffInfoTest, ANewNameRenamesThePersonEverywhere) {
    // Static, so that the lambda below can set them without a capture.
    static Handle replacedOld, replacedNew;
    // Statics outlive a run of the test, so a repeated run would otherwise start with the old
    // handles.
    replacedOld = replacedNew = kNull;
    PersonEditNotify.personReplaced = [](Handle old, Handle now) {
        replacedOld = old;
        replacedNew = now;
    };
    StaffInfoForm f = Edit(p, "ｱｷﾗ", "黒沢明", "生年：1910");
    ASSERT_EQ(CheckStaffInfo(&f).verdict, kStaffInfoAccepted);
    ASSERT_EQ(CommitStaffInfo(&f), kStaffInfoStored);
    // A new name gives a new person, unlike new information; p serves here only as a value to
    // compare.
    EXPECT_EQ(replacedOld, p);
    EXPECT_EQ(replacedNew, f.person);
    EXPECT_EQ(FindPerson("黒澤明"), kNull);
    EXPECT_STREQ(PersonReading(At<PersonNode>(f.person)), "ｱｷﾗ");
    EXPECT_EQ(Staff("七人の侍"), "0:黒沢明 2:三船敏郎 2:志村喬");
    EXPECT_EQ(Staff("生きる"), "0:黒沢明 2:志村喬");
    EXPECT_EQ(Groups(), "三船敏郎=黒沢明");
    // The new person takes over the place of p in the group, behind 三船敏郎, and carries this flag
    // alone.
    EXPECT_EQ(+At<PersonNode>(f.person)->aliasFlags, kAliasMember);
    ExpectReloadMatches();
    EXPECT_EQ(Groups(), "三船敏郎=黒沢明");
}

TEST_F(StaffInfoTest, TheNameOfAnotherPersonAsksAndMerges) {
    StaffInfoForm f = Edit(r, "ﾐﾌﾈﾄｼﾛｳ", "三船敏郎", "生年：1905");
    sys.QueueAnswer(kIdNo);
    StaffInfoCheck c = CheckStaffInfo(&f);
    EXPECT_EQ(c.verdict, kStaffInfoRefused);
    // The question box has already told the user, so the refusal brings no message and only
    // returns to the name.
    EXPECT_EQ(c.check.message, 0);
    EXPECT_EQ(c.check.control, IDC_EDITSINFO_NAME);
    ASSERT_EQ(sys.boxes.size(), 1u);
    EXPECT_NE(sys.boxes[0].text.find("037 三船敏郎"), std::string::npos);
    EXPECT_NE(sys.boxes[0].text.find("この名前に統合しますか?"), std::string::npos);
    sys.QueueAnswer(kIdYes);
    // The same form is checked again: answering No leaves its texts in place, and the question is
    // simply asked once more.
    ASSERT_EQ(CheckStaffInfo(&f).verdict, kStaffInfoAccepted);
    EXPECT_EQ(f.mergeInto, q);
    ASSERT_EQ(CommitStaffInfo(&f), kStaffInfoStored);
    // The form ends up on the surviving person, not on r, which it was opened for.
    EXPECT_EQ(f.person, q);
    EXPECT_EQ(FindPerson("志村喬"), kNull);
    // the movie that listed both as cast keeps one entry
    EXPECT_EQ(Staff("七人の侍"), "0:黒澤明 2:三船敏郎");
    // q was not in this movie before, so the entry of r is redirected here, not dropped.
    EXPECT_EQ(Staff("生きる"), "0:黒澤明 2:三船敏郎");
    ExpectReloadMatches();
    EXPECT_EQ(Staff("七人の侍"), "0:黒澤明 2:三船敏郎");
    EXPECT_EQ(Groups(), "三船敏郎=黒澤明");
}

// The placeholder "?" stands for every person a load could not find: it gets no record of its
// own, and a person given its reading and name becomes a person of that name, not the
// placeholder.
TEST_F(StaffInfoTest, ThePlaceholderPersonIsNeitherEditedNorMergedInto) {
    Handle placeholder = PlaceholderPerson();
    ASSERT_NE(placeholder, kNull);
    StaffInfoForm f;
    EXPECT_EQ(OpenStaffInfo(&f, placeholder), 1);
    EXPECT_EQ(+At<PersonNode>(placeholder)->fileOffset, 0u);

    f = Edit(r, "?", "?", "");
    StaffInfoCheck c = CheckStaffInfo(&f);
    ASSERT_EQ(c.verdict, kStaffInfoAccepted) << c.check.message;
    EXPECT_EQ(f.mergeInto, kNull);
    EXPECT_TRUE(sys.boxes.empty());
    EXPECT_EQ(CommitStaffInfo(&f), kStaffInfoStored);
    EXPECT_NE(f.person, placeholder);
    EXPECT_NE(+At<PersonNode>(f.person)->fileOffset, 0u);
    EXPECT_EQ(+At<PersonNode>(placeholder)->fileOffset, 0u);
    EXPECT_EQ(Staff("生きる"), "0:黒澤明 2:?");
    EXPECT_EQ(+At<PersonNode>(StaffPerson(At<MovieNode>(FindMovie("生きる")), 1)), At<PersonNode>(f.person));
}

TEST_F(StaffInfoTest, CancelAsksOnlyAfterAChange) {
    StaffInfoForm f;
    OpenStaffInfo(&f, p);
    EXPECT_TRUE(ConfirmCancelStaffInfo(f));
    NoteStaffInfoChanged(&f);
    sys.QueueAnswer(kIdNo);
    EXPECT_FALSE(ConfirmCancelStaffInfo(f));
    sys.QueueAnswer(kIdYes);
    EXPECT_TRUE(ConfirmCancelStaffInfo(f));
    // Two boxes for three calls: the first call, on the unchanged form, returned true without
    // asking.
    EXPECT_EQ(sys.boxes.size(), 2u);
}

}  // namespace
}  // namespace kv
