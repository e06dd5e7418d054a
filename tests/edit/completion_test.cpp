// Name completion: the persons matched by readings typed in katakana, hiragana, half-width
// kana and Latin letters, homonyms and alias names; the list's rows and label; the keys,
// commands, IME compositions and text changes that open, move, choose and close it; and what a
// choice puts into the staff fields.
#include "edit/completion.h"

#include <gtest/gtest.h>

#include "edit/edit_fixture.h"
#include "edit/resource_ids.h"
#include "support/reading_key.h"

namespace kv {
namespace {

class CompletionTest : public EditTest {
public:
    void SetUp() override {
        EditTest::SetUp();
        yamaguchi = AddPerson(Key("ヤマグチ").c_str(), "山口");
        taro = AddPerson(Key("ヤマダタロウ").c_str(), "山田太郎");
        taro2 = AddPerson(Key("ヤマダタロウ").c_str(), "山田太朗");      // a homonym
        taro3 = AddPerson(Key("ヤマダタロウ").c_str(), "山田太郎");      // the same name, another person
        hanako = AddPerson(Key("ヤマダハナコ").c_str(), "山田花子", "\x19" "1960");
        yano = AddPerson(Key("ヤノ").c_str(), "矢野");
        kurosawa = AddPerson(Key("クロサワアキラ").c_str(), "黒澤明");
        kurosawa2 = AddPerson(Key("クロサワアキラ").c_str(), "黒沢明");  // an alias name
        kuro = AddPerson(Key("クロ").c_str(), "クロ");
        smith = AddPerson("J.Smith", "J.Smith");
        nnn = AddPerson(Key("ンゴマ").c_str(), "ンゴマ");
        uint32_t size;
        Handle g = InsertAliasGroup(kurosawa, kNull, &size);
        SetAliasMember(At<AliasGroup>(g), 1, kurosawa2);
        At<PersonNode>(kurosawa2)->aliasFlags |= kAliasMember;
        // only some of them appear in a movie
        AddMovie(Key("ランセン").c_str(), "乱戦", {{1, kurosawa2}, {2, taro}, {2, hanako}, {2, smith}});
        InitCompletion(&add, &kAddItemCompletion);
        InitCompletion(&find, &kFindCompletion);
    }
    static std::vector<std::string> Rows(const CompletionState& s) {
        std::vector<std::string> r;
        for (int i = 0; i < s.count; ++i) r.push_back(CompletionRowText(&s, i));
        return r;
    }
    static std::vector<Handle> Match(const char* text, bool onlyWithAppearances = false) {
        Handle out[kCompletionMaxRows];
        int n = MatchPersons(text, onlyWithAppearances, out, kCompletionMaxRows);
        return std::vector<Handle>(out, out + n);
    }
    std::string Label(const CompletionState& s) {
        char out[128];
        CompletionLabel(&s, out, sizeof out);
        return out;
    }
    Handle yamaguchi, taro, taro2, taro3, hanako, yano, kurosawa, kurosawa2, kuro, smith, nnn;
    CompletionState add, find;
};

TEST_F(CompletionTest, ReadingsMatchInKatakanaHiraganaAndHalfWidthKana) {
    std::vector<Handle> yamada = {taro2, taro, taro3, hanako};  // reading order, then name bytes
    struct Case {
        const char* typed;
        std::vector<Handle> expected;
    } cases[] = {
        {"ヤマ", {yamaguchi, taro2, taro, taro3, hanako}},
        {"やま", {yamaguchi, taro2, taro, taro3, hanako}},
        {"ﾔﾏ", {yamaguchi, taro2, taro, taro3, hanako}},
        {"ヤマダ", yamada},
        {"やまだ", yamada},
        {"ﾔﾏﾀﾞ", yamada},
        {"やまた", yamada},          // the voiced mark is not part of a key
        {"やまだた", {taro2, taro, taro3}},
        {"やまだたろう", {taro2, taro, taro3}},
        {"やまだたろうじ", {}},
        {"や", {yano, yamaguchi, taro2, taro, taro3, hanako}},
        {"くろ", {kuro, kurosawa2, kurosawa}},
        {"くろさわ", {kurosawa2, kurosawa}},  // both names of the person
        {"ん", {nnn}},
        {"J.", {smith}},
        {"J.Sm", {smith}},
        {"j.sm", {}},                 // keys are upper case, a typed Latin name keeps its case
        {"", {}},
        {"山田", {}},                 // kanji have no key
        {"やまｄ", {}},              // a romaji letter typed into the field is part of the key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(Match(c.typed), c.expected);
    }
    // the search window offers only persons who appear in some movie
    EXPECT_EQ(Match("やま", true), (std::vector<Handle>{taro, hanako}));
    EXPECT_EQ(Match("くろ", true), std::vector<Handle>{kurosawa2});
}

TEST_F(CompletionTest, AtMost256PersonsAreListed) {
    std::vector<Handle> many;
    for (int i = 0; i < 300; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "佐藤%03d", i);
        many.push_back(AddPerson(Key("サトウ").c_str(), name));
    }
    CompletionTextChanged(&add, "さとう");
    ASSERT_EQ(add.count, kCompletionMaxRows);
    EXPECT_EQ(CompletionRowText(&add, 0), std::string("佐藤000"));
    EXPECT_EQ(CompletionRowText(&add, 255), std::string("佐藤255"));
}

TEST_F(CompletionTest, TypingOpensRefillsAndClosesTheList) {
    EXPECT_EQ(CompletionTextChanged(&add, "ヤ"), kListOpened);
    EXPECT_TRUE(add.open);
    EXPECT_EQ(add.row, 0);
    EXPECT_EQ(Rows(add), (std::vector<std::string>{"矢野", "山口", "山田太朗", "山田太郎", "山田太郎", "山田花子"}));
    EXPECT_EQ(CompletionTextChanged(&add, "ヤマダハ"), kListRefilled);
    EXPECT_EQ(Rows(add), std::vector<std::string>{"山田花子"});
    EXPECT_EQ(Label(add), "ﾔﾏﾀﾊﾅｺ");
    EXPECT_EQ(CompletionTextChanged(&add, "ヤマダハス"), kListClosed);
    EXPECT_FALSE(add.open);
    EXPECT_EQ(Label(add), "-------   スタッフ情報   -------");
    EXPECT_EQ(CompletionTextChanged(&add, "ヤマダハスノ"), kListUnchanged);
    EXPECT_EQ(add.textLength, 12);
}

TEST_F(CompletionTest, TheImeCompositionDrivesTheListUntilItIsCommitted) {
    ASSERT_TRUE(CompletionFollowsComposition(&add));
    // the first kana opens the list before anything is committed; a romaji letter not yet
    // turned into kana is left out of the search
    EXPECT_EQ(CompletionComposition(&add, "やまｄ", 6), kListOpened);
    EXPECT_EQ(std::string(add.searchText), "やま");
    EXPECT_EQ(add.compositionLength, 4);
    EXPECT_EQ(add.count, 5);
    EXPECT_EQ(CompletionComposition(&add, "やまだは", 8), kListRefilled);
    EXPECT_EQ(Rows(add), std::vector<std::string>{"山田花子"});
    // committed as kana: the list already shows it
    EXPECT_EQ(CompletionTextChanged(&add, "やまだは"), kListUnchanged);
    EXPECT_EQ(add.compositionLength, 0);
    EXPECT_FALSE(CompletionFollowsComposition(&add));
    EXPECT_EQ(CompletionComposition(&add, "な", 2), kListUnchanged);  // committed text: ignored
    EXPECT_EQ(CompletionTextChanged(&add, "やまだはな"), kListRefilled);
    EXPECT_EQ(Rows(add), std::vector<std::string>{"山田花子"});
}

TEST_F(CompletionTest, AKanjiCommitKeepsTheKanaRowsUntilTheFieldIsCleared) {
    CompletionComposition(&add, "やまだ", 6);
    ASSERT_EQ(add.count, 4);
    EXPECT_EQ(CompletionTextChanged(&add, "山田"), kListUnchanged);  // shorter than the kana
    EXPECT_TRUE(add.open);
    CompletionKeyDown(&add, kCompletionDown, 7);
    EXPECT_EQ(ChooseCompletion(&add), taro);  // the rows shown, not a search for the kanji
    EXPECT_EQ(add.chosen, taro);
    // clearing the field forgets the person and the composition, and closes the list
    CompletionComposition(&add, "やま", 4);  // not followed: the field holds a text
    EXPECT_EQ(CompletionTextChanged(&add, ""), kListUnchanged);
    EXPECT_EQ(add.chosen, kNull);
    EXPECT_EQ(add.compositionLength, 0);
    EXPECT_TRUE(CompletionFollowsComposition(&add));
    EXPECT_EQ(CompletionComposition(&add, "やま", 4), kListOpened);
    EXPECT_EQ(CompletionTextChanged(&add, "山"), kListUnchanged);
    EXPECT_EQ(CompletionTextChanged(&add, ""), kListClosed);
    EXPECT_EQ(CompletionTextChanged(&add, "や"), kListOpened);  // typed again: followed at once
}

TEST_F(CompletionTest, CompositionsThatAreTooLongOrCancelledCloseTheList) {
    CompletionComposition(&add, "やま", 4);
    ASSERT_TRUE(add.open);
    std::string long79(79, 'A');
    EXPECT_EQ(CompletionComposition(&add, long79.c_str(), 79), kListClosed);
    CompletionComposition(&add, "やま", 4);
    EXPECT_EQ(CompletionCompositionCancelled(&add), kListClosed);
    EXPECT_EQ(add.searchText[0], 0);
    // a lone romaji letter is no search at all
    EXPECT_EQ(CompletionComposition(&add, "ｙ", 2), kListUnchanged);
    // the IME's string needs no NUL: only its length counts
    const char unterminated[] = {'\x82', '\xe2', '\x82', '\xdc', '\x82', '\xbe'};  // やまだ
    EXPECT_EQ(CompletionComposition(&add, unterminated, 4), kListOpened);
    EXPECT_EQ(std::string(add.searchText), "やま");
}

TEST_F(CompletionTest, NavigationKeysMoveTheHighlightWhileTheCaretStaysInTheField) {
    CompletionTextChanged(&add, "や");
    ASSERT_EQ(add.count, 6);
    struct Step {
        CompletionKey key;
        CompletionAction action;
        int row;
    } steps[] = {
        {kCompletionDown, kCompletionMoved, 1}, {kCompletionDown, kCompletionMoved, 2},
        {kCompletionUp, kCompletionMoved, 1},   {kCompletionPageDown, kCompletionMoved, 4},
        {kCompletionPageDown, kCompletionMoved, 5}, {kCompletionDown, kCompletionMoved, 5},
        {kCompletionPageUp, kCompletionMoved, 2}, {kCompletionPageUp, kCompletionMoved, 0},
        {kCompletionUp, kCompletionMoved, 0},   {kCompletionOtherKey, kCompletionPass, 0},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(CompletionKeyDown(&add, s.key, 4), s.action);
        EXPECT_EQ(add.row, s.row);
    }
    EXPECT_TRUE(add.keyForwarded);
    EXPECT_FALSE(CompletionFollowsComposition(&add));
    CompletionKeyUp(&add);
    EXPECT_FALSE(add.keyForwarded);
    // with the list closed every key is the field's
    CloseCompletion(&add);
    EXPECT_EQ(CompletionKeyDown(&add, kCompletionDown, 4), kCompletionPass);
    EXPECT_EQ(CompletionKeyDown(&add, kCompletionReturn, 4), kCompletionPass);
    EXPECT_EQ(CompletionKeyDown(&add, kCompletionEscape, 4), kCompletionPass);
}

TEST_F(CompletionTest, ReturnAndTabChooseEscapeCloses) {
    CompletionTextChanged(&add, "や");
    EXPECT_EQ(CompletionKeyDown(&add, kCompletionEscape, 4), kCompletionClose);
    EXPECT_EQ(CloseCompletion(&add), kListClosed);
    EXPECT_EQ(ChooseCompletion(&add), kNull);  // nothing is highlighted once closed

    CompletionTextChanged(&add, "やま");
    CompletionKeyDown(&add, kCompletionDown, 4);
    EXPECT_EQ(CompletionKeyDown(&add, kCompletionReturn, 4), kCompletionChoose);
    EXPECT_EQ(ChooseCompletion(&add), taro2);
    EXPECT_FALSE(add.open);

    CompletionTextChanged(&add, "やまだは");
    EXPECT_EQ(CompletionKeyDown(&add, kCompletionTab, 4), kCompletionChoose);
    EXPECT_EQ(ChooseCompletion(&add), hanako);
    EXPECT_EQ(add.chosen, hanako);
}

TEST_F(CompletionTest, TheDialogsCommandsAreFilteredWhileTheListIsOpen) {
    // closed: nothing is consumed, the dialog's own OK and Cancel act
    EXPECT_EQ(CompletionCommand(&add, kCompletionOk, 0, true), kCompletionPass);
    EXPECT_EQ(CompletionCommand(&add, kCompletionCancel, 0, true), kCompletionPass);
    EXPECT_EQ(CompletionCommand(&add, IDC_ADDITEM_STAFF_NAME, 0x100, false), kCompletionPass);
    CompletionTextChanged(&add, "やま");
    // Enter chooses instead of the dialog's OK, Esc closes the list and not the dialog
    EXPECT_EQ(CompletionCommand(&add, kCompletionOk, 0, true), kCompletionChoose);
    EXPECT_EQ(CompletionCommand(&add, kCompletionCancel, 0, true), kCompletionClose);
    EXPECT_EQ(CompletionCommand(&add, IDC_COMPLETION_LIST, kCompletionSelChange, true), kCompletionLabel);
    EXPECT_EQ(CompletionCommand(&add, IDC_ADDITEM_STAFF_READING, 0x300, true), kCompletionPass);
    // leaving the field (a click elsewhere) takes the highlighted person as well
    EXPECT_EQ(CompletionCommand(&add, IDC_ADDITEM_STAFF_NAME, 0x100, false), kCompletionChoose);
}

TEST_F(CompletionTest, HotTrackingHighlightsTheRowUnderThePointer) {
    CompletionTextChanged(&add, "くろ");
    EXPECT_EQ(Label(add), "ｸﾛ");
    EXPECT_EQ(CompletionHover(&add, 2), kCompletionMoved);
    EXPECT_EQ(add.row, 2);
    EXPECT_EQ(Label(add), "ｸﾛｻﾜｱｷﾗ");
    EXPECT_EQ(CompletionHover(&add, 2), kCompletionPass);
    EXPECT_EQ(CompletionHover(&add, 3), kCompletionPass);  // below the rows
    EXPECT_EQ(CompletionHover(&add, -1), kCompletionPass);
    EXPECT_EQ(ChooseCompletion(&add), kurosawa);  // a click chooses the highlighted row
}

TEST_F(CompletionTest, TheLabelShowsTheReadingForDisplay) {
    CompletionTextChanged(&add, "ん");
    EXPECT_EQ(Label(add), "ﾝｺﾏ");
    add.row = 5;  // outside the rows
    EXPECT_EQ(Label(add), "");
    CloseCompletion(&add);
    EXPECT_EQ(Label(find), "");
}

TEST_F(CompletionTest, TheSearchWindowSkipsPersonsWithoutMovies) {
    EXPECT_EQ(CompletionTextChanged(&find, "やまだ"), kListOpened);
    EXPECT_EQ(Rows(find), (std::vector<std::string>{"山田太郎", "山田花子"}));
    EXPECT_EQ(find.persons[0], taro);
    EXPECT_EQ(CompletionCommand(&find, IDC_COMPLETION_LIST, kCompletionSelChange, true), kCompletionLabel);
}

TEST_F(CompletionTest, TheDescriptorsNameTheirControls) {
    std::vector<int> a, f;
    for (const int* c = kAddItemCompletion.controls; *c; ++c) a.push_back(*c);
    for (const int* c = kFindCompletion.controls; *c; ++c) f.push_back(*c);
    EXPECT_EQ(a, (std::vector<int>{1009, 1017, 1010, 1011, 1012, 1013, 1114}));
    EXPECT_EQ(f, (std::vector<int>{1020, 1017, 1027}));
    EXPECT_EQ(kAddItemCompletion.bounceControl, 1002);
    EXPECT_EQ(kFindCompletion.bounceControl, 0);
    EXPECT_EQ(kAddItemCompletion.listHeight, 115);
    EXPECT_EQ(kFindCompletion.listHeight, 258);
    EXPECT_FALSE(kAddItemCompletion.onlyWithAppearances);
    EXPECT_TRUE(kFindCompletion.onlyWithAppearances);
}

TEST_F(CompletionTest, TheImeIsSettledByReopeningItOrByABounce) {
    struct Case {
        const CompletionDescriptor* d;
        int major;
        bool open;
        CompletionSettle settle;
    } cases[] = {
        {&kAddItemCompletion, 6, false, kSettleNothing}, {&kAddItemCompletion, 4, true, kSettleReopenIme},
        {&kAddItemCompletion, 5, true, kSettleBounce},   {&kAddItemCompletion, 10, true, kSettleBounce},
        {&kFindCompletion, 6, true, kSettleReopenIme},   {&kFindCompletion, 4, true, kSettleReopenIme},
        {&kFindCompletion, 6, false, kSettleNothing},
    };
    for (const Case& c : cases) EXPECT_EQ(CompletionSettleStep(c.d, c.major, c.open), c.settle) << c.major;
}

TEST_F(CompletionTest, AChoiceFillsTheStaffFields) {
    DefineItem(&Model.personItems, "生年", kDetailItemBit | kAttributeText | 9);
    DefineItem(&Model.personItems, "出身", kDetailItemBit | kAttributeText | 10);
    StaffFieldsFill fill;
    ASSERT_EQ(FillStaffFields(hanako, &fill), 0);
    EXPECT_EQ(std::string(fill.reading), "ﾔﾏﾀﾊﾅｺ");
    EXPECT_EQ(std::string(fill.name), "山田花子");
    EXPECT_EQ(std::string(fill.personalInfo), "生年：1960\r\n出身：");
    EXPECT_EQ(fill.focus, IDC_ADDITEM_APPLY_STAFF);
    CurrentHeader.flags |= kFlagStaffMemoField;
    ASSERT_EQ(FillStaffFields(nnn, &fill), 0);
    EXPECT_EQ(std::string(fill.reading), "ﾝｺﾏ");
    EXPECT_EQ(std::string(fill.personalInfo), "");  // the box gets its template on focus
    EXPECT_EQ(fill.focus, IDC_ADDITEM_STAFF_MEMO);
    // a personal information that cannot be read cancels the dialog
    sys.FailNth(FileOp::Read, 1);
    sys.QueueAnswer(kIdOk);
    DropReadWindow();
    EXPECT_EQ(FillStaffFields(hanako, &fill), 1);
    EXPECT_EQ(sys.boxes.size(), 1u);
    StatusWord &= ~kStatusFatalIo;
}

}  // namespace
}  // namespace kv
