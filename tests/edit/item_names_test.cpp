// Item-name editing: the form's targets, selection, rename checks (message 36), attributes,
// moves and cancel question, and the commit that renames and reorders a table writing only what
// changed, loaded back afterwards.
#include "edit/item_names.h"

#include <gtest/gtest.h>

#include "edit/person_fixture.h"
#include "store/status.h"

namespace kv {
namespace {

// Gives each test a catalogue with three staff types, three movie items, one person item and one
// movie that uses all of them, so a rename or move can be checked against data that refers to the
// names by code.
class ItemNamesTest : public PersonTest {
public:
    void SetUp() override {
        PersonTest::SetUp();
        AddStaffType("監督", 0);
        AddStaffType("脚本", 1);
        AddStaffType("出演", 2);
        AddDefinition(&Model.movieItems, "上映時間", 0xC1);  // number
        AddDefinition(&Model.movieItems, "原題", 0x82);      // text
        AddDefinition(&Model.movieItems, "公開日", 0xE3);    // date
        AddDefinition(&Model.personItems, "生年", 0xC9);
        // The literal is split because a hex escape takes in every hex digit after it; joined, the
        // digits of 1910 would become part of the escape. The lead byte 0x19 is 0x10 plus 9, the
        // item number in code 0xC9.
        p = AddPerson("ｸﾛｻﾜ", "黒澤明", "\x19" "1910");
        // Needs the person added just above, since the staff list takes p. Lead bytes 0x11, 0x12
        // and 0x13 point to the items with codes 0xC1, 0x82 and 0xE3: the low bits are the item's
        // number, the high ones its attribute.
        movie = AddFilmWith("\x11" "143分\x12" "Ikiru\x13" "1952.10.9");
    }
    // Builds the record in the shared MovieRecordBuffer and then commits it, so nothing else may
    // fill that buffer in between. One person holds staff codes 0, 1 and 2, which puts every staff
    // type in use.
    Handle AddFilmWith(const char* supplement) {
        MovieStaffSpec staff[] = {{0, p, nullptr}, {1, p, nullptr}, {2, p, nullptr}};
        MovieSpec m;
        m.reading = "ｲｷﾙ";
        m.title = "生きる";
        m.staff = staff;
        m.staffCount = 3;
        m.yearCountry = "1952/日本";
        m.supplement = supplement;
        EXPECT_GT(BuildMovieRecord(MovieRecordBuffer, sizeof MovieRecordBuffer, m), 0u);
        return CommitMovie(0, 0);
    }
    // Walks the linked list and prints name/code/order for each node, as in "脚本/01/1". One string
    // thus checks both the list's sequence and the order number kept in each node.
    static std::string Names(const DefinitionTable& t) {
        std::string s;
        for (Handle h = t.head; h != kNull; h = At<DefinitionNode>(h)->next) {
            const DefinitionNode* d = At<DefinitionNode>(h);
            char b[64];
            std::snprintf(b, sizeof b, "%s%s/%02X/%u", s.empty() ? "" : " ", d->name, d->code, d->order);
            s += b;
        }
        return s;
    }
    // Reads the record again and formats it without a table, so only the items the movie holds
    // appear, in their stored order.
    static std::string Supplement(Handle movie) {
        CurrentRecord r;
        EXPECT_EQ(ReadMovieInfo(&r, movie, 0), 0);
        char out[512];
        FormatTextItemList(out, r.text + r.supplementAt, sizeof out, nullptr, 0);
        return out;
    }
    Handle p = kNull, movie = kNull;
};

TEST_F(ItemNamesTest, TargetsListTheirNamesWithCodesAndAttributes) {
    ItemNameForm form;
    ASSERT_TRUE(ChooseItemNameTarget(&form, kTargetStaffTypes));
    ASSERT_EQ(form.count, 3);
    EXPECT_STREQ(form.entries[2].name, "出演");
    EXPECT_EQ(form.entries[2].code, 2);
    EXPECT_FALSE(ItemAttributesEnabled(form));
    // The return value is the attribute button to check, and 0 stands for none.
    EXPECT_EQ(SelectItemName(&form, 1), 0);  // staff types have no attribute
    EXPECT_FALSE(SetItemAttribute(&form, 0xC0));

    ASSERT_TRUE(ChooseItemNameTarget(&form, kTargetMovieItems));
    EXPECT_TRUE(ItemAttributesEnabled(form));
    ASSERT_EQ(form.count, 3);
    // The high bits of the code choose the button: 0xC1 gives number, 0x82 text and 0xE3 date.
    struct {
        int index;
        int button;
    } selections[] = {{0, IDC_EDITSTYPE_NUMBER}, {1, IDC_EDITSTYPE_TEXT}, {2, IDC_EDITSTYPE_DATE}};
    for (auto s : selections) {
        EXPECT_EQ(SelectItemName(&form, s.index), s.button) << s.index;
        EXPECT_EQ(form.selected, s.index);
    }
    // Three entries have the indexes 0 to 2, so 5 selects no button.
    EXPECT_EQ(SelectItemName(&form, 5), 0);
    ASSERT_TRUE(ChooseItemNameTarget(&form, kTargetPersonItems));
    EXPECT_EQ(form.count, 1);
    EXPECT_EQ(form.entries[0].code, 0xC9);
    EXPECT_STREQ(kItemNameTargetTexts[2], "個人情報項目名");
}

TEST_F(ItemNamesTest, RenamingRefusesANameTheListHolds) {
    ItemNameForm form;
    ChooseItemNameTarget(&form, kTargetStaffTypes);
    // without a selection nothing happens
    CheckResult r = RenameItemName(&form, "演出");
    EXPECT_EQ(r.message, 0);
    EXPECT_EQ(r.control, 0);
    SelectItemName(&form, 0);
    // Typing marks a rename as pending, and until it is settled OK means rename, not commit.
    NoteItemNameEdited(&form);
    EXPECT_EQ(ItemNameOk(form), kItemNameRename);
    // The cases share one form, so their order matters: the accepted name comes last, because
    // after it "監督" would no longer be in the list and would not be refused.
    struct Case {
        const char* text;
        int message, control;
    } cases[] = {
        {"監督", 36, IDC_EDITSTYPE_EDIT},  // its own name
        {"出演", 36, IDC_EDITSTYPE_EDIT},
        {"", 0, 0},
        {"演出", 0, IDC_EDITSTYPE_NAMES},
    };
    for (const Case& k : cases) {
        r = RenameItemName(&form, k.text);
        EXPECT_EQ(r.message, k.message) << k.text;
        EXPECT_EQ(r.control, k.control) << k.text;
    }
    EXPECT_STREQ(form.entries[0].name, "演出");
    EXPECT_TRUE(form.changed);
    EXPECT_FALSE(form.renamePending);
    EXPECT_EQ(ItemNameOk(form), kItemNameCommit);
    // the target can no longer be switched
    EXPECT_FALSE(ItemNameTargetEnabled(form));
    EXPECT_FALSE(ChooseItemNameTarget(&form, kTargetMovieItems));
    EXPECT_EQ(form.target, kTargetStaffTypes);
    // a long text is cut to 27 bytes, by whole characters
    SelectItemName(&form, 1);
    // 26 bytes plus a two-byte character make 28, one over the limit. Cutting at byte 27 would
    // leave half a character, so the whole character goes and 26 bytes remain.
    std::string longName = std::string(26, 'a') + "字";
    EXPECT_EQ(RenameItemName(&form, longName.c_str()).message, 0);
    EXPECT_EQ(std::string(form.entries[1].name), std::string(26, 'a'));
}

// A name that could not come back from the file as typed is refused with message 8: a control
// byte in any name, a colon in a detail item's (a box line is split at its first colon).
TEST_F(ItemNamesTest, RenamingRefusesANameThatCannotComeBack) {
    const struct {
        int target;
        const char* text;
        int message;
    } cases[] = {
        {kTargetMovieItems, "上映:時間", 8},  {kTargetMovieItems, "上映：時間", 8}, {kTargetPersonItems, "生:年", 8},
        {kTargetMovieItems, "上映\t時間", 8}, {kTargetStaffTypes, "監\r\n督", 8},  {kTargetStaffTypes, "監\x1F督", 8},
        {kTargetStaffTypes, "監督:演出", 0},  // a staff type is never split at a colon
        {kTargetMovieItems, "上映時間（分）", 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        // A new form for each case, so that an accepted name cannot leave the changed flag set for
        // the next one.
        ItemNameForm form;
        ChooseItemNameTarget(&form, k.target);
        SelectItemName(&form, 0);
        std::string before = form.entries[0].name;
        CheckResult r = RenameItemName(&form, k.text);
        EXPECT_EQ(r.message, k.message);
        if (k.message) {
            EXPECT_EQ(r.control, IDC_EDITSTYPE_EDIT);
            EXPECT_EQ(form.entries[0].name, before);
            EXPECT_FALSE(form.changed);
        }
    }
}

TEST_F(ItemNamesTest, EscapeRestoresThePendingRenameAndCancelAsks) {
    ItemNameForm form;
    ChooseItemNameTarget(&form, kTargetStaffTypes);
    // With no rename pending there is nothing to take back, and the call says so with false.
    EXPECT_FALSE(RevertItemRename(&form));
    SelectItemName(&form, 2);
    NoteItemNameEdited(&form);
    EXPECT_TRUE(RevertItemRename(&form));
    EXPECT_FALSE(form.renamePending);
    EXPECT_EQ(form.selected, 2);
    // unchanged: closes without a question
    EXPECT_TRUE(ConfirmCancelItemNames(form));
    EXPECT_TRUE(sys.boxes.empty());
    // A move is enough to mark the form changed, which is what makes cancel ask. No keeps the
    // dialog open, Yes lets it close.
    ASSERT_TRUE(MoveItemName(&form, 2, 0));
    sys.QueueAnswer(kIdNo);
    EXPECT_FALSE(ConfirmCancelItemNames(form));
    EXPECT_NE(sys.boxes.back().text.find("026 "), std::string::npos);
    sys.QueueAnswer(kIdYes);
    EXPECT_TRUE(ConfirmCancelItemNames(form));
}

TEST_F(ItemNamesTest, MovesAndAttributesChangeTheForm) {
    ItemNameForm form;
    ChooseItemNameTarget(&form, kTargetMovieItems);
    // Neither a move onto the same place nor one past the last index, 2, counts as a change.
    EXPECT_FALSE(MoveItemName(&form, 0, 0));
    EXPECT_FALSE(MoveItemName(&form, 0, 3));
    EXPECT_FALSE(form.changed);
    ASSERT_TRUE(MoveItemName(&form, 2, 0));  // the third to the top
    EXPECT_EQ(form.selected, 0);
    EXPECT_STREQ(form.entries[0].name, "公開日");
    EXPECT_STREQ(form.entries[1].name, "上映時間");
    ASSERT_TRUE(MoveItemName(&form, 0, 1));  // and down by one
    EXPECT_STREQ(form.entries[1].name, "公開日");
    // The code travels with its name, so data that refers to the item by number still finds it
    // after a move.
    EXPECT_EQ(form.entries[1].code, 0xE3);
    SelectItemName(&form, 2);  // 原題, text
    // The entry is 0x82 and so has this attribute already; setting it again is no change.
    EXPECT_FALSE(SetItemAttribute(&form, 0x80));
    EXPECT_TRUE(SetItemAttribute(&form, 0xC0));
    // Only the attribute bits are replaced: 0x82 becomes 0xC2 and the item number 2 stays.
    EXPECT_EQ(form.entries[2].code, 0xC2);
    EXPECT_FALSE(SetItemAttribute(&form, 0x40));  // not an answer of the buttons
}

TEST_F(ItemNamesTest, ARenamedStaffTypeShowsEverywhereWithoutTouchingMovies) {
    std::string movieRecord = FileBytes().substr(At<MovieNode>(movie)->fileOffset, At<MovieNode>(movie)->recordLength);
    uint32_t oldAt = At<DefinitionNode>(Model.staffTypes.head)->fileOffset;
    ItemNameForm form;
    ChooseItemNameTarget(&form, kTargetStaffTypes);
    SelectItemName(&form, 0);
    ASSERT_EQ(RenameItemName(&form, "演出").message, 0);
    // Cleared first, so that finding the flag set afterwards proves the commit set it.
    StatusWord &= ~kStatusItemNamesChanged;
    ItemNameCommit c = CommitItemNames(form);
    EXPECT_EQ(c.result, 0);
    EXPECT_TRUE(c.nameWritten);
    EXPECT_FALSE(c.orderWritten);
    EXPECT_TRUE(StatusWord & kStatusItemNamesChanged);
    EXPECT_EQ(Names(Model.staffTypes), "演出/00/0 脚本/01/1 出演/02/2");
    // The movie stores staff code 0, not the name, so the new name shows through the lookup while
    // the record's bytes stay the same.
    EXPECT_STREQ(DefinitionName(&Model.staffTypes, StaffType(At<MovieNode>(movie), 0)), "演出");
    EXPECT_EQ(FileBytes().substr(At<MovieNode>(movie)->fileOffset, movieRecord.size()), movieRecord);
    // A renamed definition gets a record at a new place, even though the new name is as long as
    // the old. The plus passes a temporary value, as the macro takes its arguments by reference.
    EXPECT_NE(+At<DefinitionNode>(Model.staffTypes.head)->fileOffset, oldAt);
    ExpectReloadMatches();
    EXPECT_EQ(Names(Model.staffTypes), "演出/00/0 脚本/01/1 出演/02/2");
}

TEST_F(ItemNamesTest, ReorderAndRetypeRewriteOnlyTheCodeWords) {
    // File positions in the original order, to show later that the nodes were relinked while their
    // records stayed in place.
    std::vector<uint32_t> offsets;
    for (Handle h = Model.movieItems.head; h != kNull; h = At<DefinitionNode>(h)->next)
        offsets.push_back(+At<DefinitionNode>(h)->fileOffset);
    ItemNameForm form;
    ChooseItemNameTarget(&form, kTargetMovieItems);
    ASSERT_TRUE(MoveItemName(&form, 2, 0));  // 公開日 to the top
    SelectItemName(&form, 2);                // 原題: text to number
    ASSERT_TRUE(SetItemAttribute(&form, 0xC0));
    ItemNameCommit c = CommitItemNames(form);
    EXPECT_EQ(c.result, 0);
    EXPECT_TRUE(c.orderWritten);
    EXPECT_FALSE(c.nameWritten);
    EXPECT_EQ(Names(Model.movieItems), "公開日/E3/0 上映時間/C1/1 原題/C2/2");
    // the records stay where they were
    std::vector<uint32_t> now;
    for (Handle h = Model.movieItems.head; h != kNull; h = At<DefinitionNode>(h)->next)
        now.push_back(+At<DefinitionNode>(h)->fileOffset);
    // The third item now leads, followed by the former first and second, each with the offset it
    // had before.
    EXPECT_EQ(now, (std::vector<uint32_t>{offsets[2], offsets[0], offsets[1]}));
    // the template lines of an information box follow the new order; the text value stays
    char box[256];
    // Given the table, the formatter adds an empty line for each item without a value. Lead byte
    // 0x10 is item number 0, which prints with no name before the colon.
    FormatTextItemList(box, "\x10" "自由", sizeof box, &Model.movieItems, 1);
    EXPECT_STREQ(box, "：自由\r\n公開日：\r\n上映時間：\r\n原題：");
    // The movie's own items keep their stored order, since a reorder changes the definitions and
    // not the movie records.
    EXPECT_EQ(Supplement(movie), "上映時間：143分\r\n原題：Ikiru\r\n公開日：1952.10.9");
    ExpectReloadMatches();
    EXPECT_EQ(Names(Model.movieItems), "公開日/E3/0 上映時間/C1/1 原題/C2/2");
}

TEST_F(ItemNamesTest, RenameAndMoveTogetherAndAnUnchangedCommit) {
    ItemNameForm form;
    ChooseItemNameTarget(&form, kTargetStaffTypes);
    ItemNameCommit none = CommitItemNames(form);
    EXPECT_FALSE(none.nameWritten || none.orderWritten);
    ASSERT_TRUE(MoveItemName(&form, 0, 2));
    // No new selection is needed: the selection follows the moved entry to index 2, so this
    // renames "監督".
    ASSERT_EQ(RenameItemName(&form, "監督者").message, 0);
    ItemNameCommit c = CommitItemNames(form);
    EXPECT_TRUE(c.nameWritten && c.orderWritten);
    // The moved type has order 2 but still code 00, the value the movie's staff refers to.
    EXPECT_EQ(Names(Model.staffTypes), "脚本/01/0 出演/02/1 監督者/00/2");
    ExpectReloadMatches();
    EXPECT_EQ(Names(Model.staffTypes), "脚本/01/0 出演/02/1 監督者/00/2");
}

TEST_F(ItemNamesTest, AnEntryThatMatchesNoNameIsAProgramError) {
    ItemNameForm form;
    ChooseItemNameTarget(&form, kTargetStaffTypes);
    // No staff type has code 40, so the commit cannot match this entry to a definition. The
    // changed flag is set by hand because writing to the entry directly bypasses the form's
    // functions.
    form.entries[1].code = 40;
    form.changed = true;
    EXPECT_THROW(CommitItemNames(form), FatalExitCalled);
    EXPECT_NE(sys.boxes.back().text.find("Program error(20)"), std::string::npos);
    // the table still holds every name
    int n = 0;
    for (Handle h = Model.staffTypes.head; h != kNull; h = At<DefinitionNode>(h)->next) ++n;
    EXPECT_EQ(n, 3);
}

}  // namespace
}  // namespace kv
