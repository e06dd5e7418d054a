// The staff area of the movie dialog: the apply step's refusals with their messages and
// fields, rows changed instead of added, the name-change question and renames, homonyms, the
// 255-row and 64-type limits, selection and completion into the fields, moves and drags,
// deletion, the staff memo block, and the commit of the rows as the file holds it afterwards.
#include "edit/staff_list.h"

#include <gtest/gtest.h>

#include <functional>

#include "edit/movie_fixture.h"
#include "edit/person_records.h"

namespace kv {
namespace {

class StaffListTest : public MovieDialogTest {
public:
    void SetUp() override {
        MovieDialogTest::SetUp();
        CurrentHeader.flags = kFlagPersonalInfoField | kFlagStaffMemoField;
        DefineStaffTypes();  // 監督 (1), 出演 (2)
        DefineItem(&Model.personItems, "生年", kDetailItemBit | kAttributeDate | 9);
    }
    // The fields as one text, "type|reading|name|info|memo".
    std::string Fields() {
        const StaffFields& f = d->form.staff;
        return std::string(f.type) + "|" + f.reading + "|" + f.name + "|" + f.info + "|" + f.memo;
    }
    // The persons the rows name, by their names ("" for none).
    std::vector<std::string> RowPersons() {
        std::vector<std::string> p;
        for (int i = 0; i < d->staff.count; ++i) {
            Handle h = StaffRowAt(&d->staff, i)->person;
            p.push_back(h ? PersonName(At<PersonNode>(h)) : "");
        }
        return p;
    }
    // The rows' names in order.
    std::vector<std::string> RowNames() {
        std::vector<std::string> n;
        for (int i = 0; i < d->staff.count; ++i) n.push_back(StaffRowAt(&d->staff, i)->name);
        return n;
    }
    // The staff of a stored movie: "type:name" per entry.
    static std::vector<std::string> StaffOf(Handle movie) {
        std::vector<std::string> s;
        MovieNode* m = At<MovieNode>(movie);
        for (int i = 0; i < m->staffCount; ++i)
            s.push_back(std::to_string(StaffType(m, i)) + ":" + PersonName(At<PersonNode>(StaffPerson(m, i))));
        return s;
    }
};

struct Refusal {
    const char* name;
    std::function<void(StaffListTest*)> fill;
    int message, control, argument;
};

TEST_F(StaffListTest, EachFaultOfTheStaffFieldsIsRefusedWithItsMessageAndField) {
    const std::string kana254(254, '\xB1');
    const Refusal refusals[] = {
        {"no reading", [](StaffListTest* t) { t->Type(1008, "監督"), t->Type(1010, "黒澤"); }, 11, 1009, 0},
        {"no name", [](StaffListTest* t) { t->Type(1008, "監督"), t->Type(1009, "クロサワ"); }, 11, 1010, 0},
        {"a name of blanks", [](StaffListTest* t) { t->Type(1008, "監督"), t->Type(1009, "クロサワ"), t->Type(1010, "　"); }, 11,
         1010, 0},
        {"no type", [](StaffListTest* t) { t->Type(1009, "クロサワ"), t->Type(1010, "黒澤"); }, 11, 1008, 0},
        {"personal information of 962 bytes",
         [](StaffListTest* t) { t->Type(1008, "監督"), t->Type(1009, "ア"), t->Type(1010, "A"), t->Type(1011, "：" + std::string(960, 'x')); },
         15, 1011, 0},
        {"a box longer than the form takes",
         [](StaffListTest* t) { t->Type(1008, "監督"), t->Type(1009, "ア"), t->Type(1010, "A"), t->d->form.staff.infoCut = true; },
         15, 1011, 0},
        {"a kanji reading", [](StaffListTest* t) { t->Type(1008, "監督"), t->Type(1009, "黒沢"), t->Type(1010, "黒澤"); }, 4, 1009, 0},
        {"a reading of marks only", [](StaffListTest* t) { t->Type(1008, "監督"), t->Type(1009, "・"), t->Type(1010, "黒澤"); }, 4,
         1009, 0},
        {"a reading of 255 characters",
         [](StaffListTest* t) { t->Type(1008, "監督"), t->Type(1009, std::string(255, '\xB1')), t->Type(1010, "A"); }, 5, 1009, 0},
        {"a type of 28 bytes", [](StaffListTest* t) { t->Type(1008, std::string(28, 't')), t->Type(1009, "ア"), t->Type(1010, "A"); },
         8, 1008, 0},
        {"a type with a line break", [](StaffListTest* t) { t->Type(1008, "監\n督"), t->Type(1009, "ア"), t->Type(1010, "A"); }, 8, 1008, 0},
        {"a name with a line break", [](StaffListTest* t) { t->Type(1008, "監督"), t->Type(1009, "ア"), t->Type(1010, "黒\n澤"); },
         11, 1010, 0},
        {"a line without a colon",
         [](StaffListTest* t) { t->Type(1008, "監督"), t->Type(1009, "ア"), t->Type(1010, "A"), t->Type(1011, "生年：1910\r\n俳優"); },
         9, 1011, 2},
        {"a date item that is no date",
         [](StaffListTest* t) { t->Type(1008, "監督"), t->Type(1009, "ア"), t->Type(1010, "A"), t->Type(1011, "生年：明治"); }, 17,
         1011, 1},
        {"a cancelled attribute question",
         [](StaffListTest* t) { t->Type(1008, "監督"), t->Type(1009, "ア"), t->Type(1010, "A"), t->Type(1011, "出身：東京"); }, 0,
         1011, 0},
        {"reading, name and information of 510 bytes",
         [kana254](StaffListTest* t) {
             t->Type(1008, "監督"), t->Type(1009, kana254), t->Type(1010, std::string(128, 'n'));
             t->Type(1011, "：" + std::string(125, 'i'));  // 255 + 129 + 126
         },
         15, 1010, 0},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        Open();
        r.fill(this);
        std::string fields = Fields();
        StaffOutcome o = ApplyStaffFields(d.get());
        EXPECT_EQ(o.verdict.message, r.message);
        EXPECT_EQ(o.verdict.control, r.control);
        EXPECT_EQ(o.verdict.argument, r.argument);
        EXPECT_EQ(d->staff.count, 0);
        EXPECT_EQ(Fields(), fields);  // the fields keep what was typed
        EXPECT_TRUE(d->flags & kMovieStaffDirty);
    }
    // 509 bytes are taken
    Open();
    Type(1008, "監督"), Type(1009, kana254), Type(1010, std::string(128, 'n')), Type(1011, "：" + std::string(124, 'i'));
    EXPECT_EQ(ApplyStaffFields(d.get()).verdict.message, 0);
    EXPECT_EQ(d->staff.count, 1);
    EXPECT_TRUE(sys.Texts().empty());
}

TEST_F(StaffListTest, AnAppliedEntryBecomesARowAfterTheLastOfItsType) {
    Open();
    EXPECT_EQ(AddStaff("監督", "クロサワ", "黒澤").verdict.control, IDC_ADDITEM_STAFF_READING);
    // the fields but the type are cleared, the staff fields are clean again
    EXPECT_EQ(Fields(), "監督||||");
    EXPECT_FALSE(d->flags & kMovieStaffDirty);
    EXPECT_TRUE(d->flags & kMovieChanged);
    EXPECT_FALSE(ApplyButtonEnabled(d.get()));
    AddStaff("出演", "ミフネ", "三船", "", "用心棒役");
    AddStaff("監督", "ホンダ", "本多");
    AddStaff("脚本", "ハシモト", "橋本");  // a new type, appended to the drop-down
    AddStaff("出演", "ナカダイ", "仲代");
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"黒澤", "本多", "三船", "仲代", "橋本"}));
    EXPECT_EQ(d->staff.selected, 3);  // the row added last
    ASSERT_EQ(d->staff.typeCount, 3);
    EXPECT_STREQ(d->staff.types[2].name, "脚本");
    EXPECT_EQ(d->staff.types[2].code, -1);
    EXPECT_EQ(StaffRowAt(&d->staff, 4)->rowByte, 2);
    EXPECT_EQ(Rows()[2], "三船|ﾐﾌﾈ|出演||用心棒役");

    // the same person with the same type and another memo changes that row
    EXPECT_EQ(AddStaff("出演", "みふね", "三船", "", "椿役").verdict.message, 0);
    EXPECT_EQ(d->staff.count, 5);
    EXPECT_EQ(Rows()[2], "三船|ﾐﾌﾈ|出演||椿役");
    // with another type it is a second row for the person, and its information is the person's
    EXPECT_EQ(AddStaff("脚本", "ミフネ", "三船", "生年：1920").verdict.message, 0);
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"黒澤", "本多", "三船", "仲代", "橋本", "三船"}));
    EXPECT_EQ(Rows()[2], "三船|ﾐﾌﾈ|出演|生年：1920|椿役");
    EXPECT_EQ(Rows()[5], "三船|ﾐﾌﾈ|脚本|生年：1920|");

    // an identical entry: message 14; Retry keeps the fields, Cancel clears them
    for (int answer : {kIdRetry, kIdCancel}) {
        sys.boxes.clear();
        Type(1008, "出演"), Type(1009, "ミフネ"), Type(1010, "三船"), Type(1011, "生年：1920"), Type(1012, "椿役");
        sys.QueueAnswer(answer);
        StaffOutcome o = ApplyStaffFields(d.get());
        EXPECT_EQ(sys.Texts(), std::vector<std::string>{"014 同一スタッフが登録済みです"});
        EXPECT_EQ(o.verdict.message, 0);
        EXPECT_EQ(o.verdict.control, IDC_ADDITEM_STAFF_READING);
        EXPECT_EQ(Fields(), answer == kIdRetry ? "出演|ミフネ|三船|生年：1920|椿役" : "出演||||");
        EXPECT_EQ(d->staff.count, 6);
    }
}

TEST_F(StaffListTest, The256thRowAndThe65thTypeAreRefused) {
    Open();
    for (int i = 0; i < kMaxStaff; ++i) {
        ASSERT_EQ(AddStaff("出演", "ア" + std::to_string(i), "n" + std::to_string(i)).verdict.message, 0) << i;
    }
    EXPECT_EQ(d->staff.count, 255);
    StaffOutcome o = AddStaff("出演", "イ", "one more");
    EXPECT_EQ(o.verdict.message, 13);
    EXPECT_EQ(d->staff.count, 255);
    EXPECT_STREQ(d->form.staff.name, "one more");

    // 64 staff type names at most, counted with those typed for rows
    Open();
    for (int i = 0; i < 62; ++i) ASSERT_EQ(AddStaff("type" + std::to_string(i), "ア", "A").verdict.message, 0) << i;
    EXPECT_EQ(d->staff.typeCount, 64);
    o = AddStaff("type64", "ア", "A");
    EXPECT_EQ(o.verdict.message, 12);
    EXPECT_EQ(o.verdict.control, IDC_ADDITEM_STAFF_TYPE);
    // a type already in the list is still taken
    EXPECT_EQ(AddStaff("type0", "イ", "B").verdict.message, 0);
}

TEST_F(StaffListTest, ARowSelectedComesIntoTheFieldsWithTheMissingItemLines) {
    DefineItem(&Model.personItems, "出身", kDetailItemBit | kAttributeText | 10);
    Open();
    AddStaff("監督", "クロサワ", "黒澤", "生年：1910", "監督です");
    AddStaff("出演", "ミフネ", "三船");
    StaffOutcome o = SelectStaffRow(d.get(), 0);
    EXPECT_TRUE(o.fieldsChanged);
    EXPECT_EQ(o.verdict.control, IDC_ADDITEM_STAFF_LIST);
    EXPECT_EQ(Fields(), "監督|ｸﾛｻﾜ|黒澤|生年：1910\r\n出身：\r\n|監督です");
    EXPECT_EQ(d->completion.textLength, 4);
    EXPECT_EQ(d->staff.selected, 0);
    EXPECT_FALSE(d->flags & kMovieStaffDirty);  // loaded texts are no edits
    SelectStaffRow(d.get(), 1);
    EXPECT_EQ(Fields(), "出演|ﾐﾌﾈ|三船|生年：\r\n出身：\r\n|");
    // not while the completion list is open, nor during a row operation
    d->completion.open = true;
    EXPECT_FALSE(SelectStaffRow(d.get(), 0).fieldsChanged);
    d->completion.open = false;
    d->flags |= kMovieRowOperation;
    EXPECT_FALSE(SelectStaffRow(d.get(), 0).fieldsChanged);
    d->flags &= ~kMovieRowOperation;
    EXPECT_FALSE(SelectStaffRow(d.get(), 2).fieldsChanged);
    // Clear empties all but the type
    o = ClearStaffFields(d.get());
    EXPECT_EQ(Fields(), "出演||||");
    EXPECT_EQ(o.verdict.control, IDC_ADDITEM_STAFF_READING);
    EXPECT_EQ(d->staff.loadedPerson, kNull);
    EXPECT_EQ(d->completion.textLength, 0);
}

TEST_F(StaffListTest, APersonChosenByCompletionFillsTheFields) {
    Handle kurosawa = AddPerson(Key("クロサワ").c_str(), "黒澤", "\x19" "1910");
    Open();
    Type(1008, "監督");
    Type(1012, "メモ");
    d->flags = 0;
    EXPECT_FALSE(ChooseStaffPerson(d.get(), kNull).fieldsChanged);
    StaffOutcome o = ChooseStaffPerson(d.get(), kurosawa);
    EXPECT_TRUE(o.fieldsChanged);
    EXPECT_EQ(Fields(), "監督|ｸﾛｻﾜ|黒澤|生年：1910|メモ");
    EXPECT_EQ(d->flags, kMovieChanged | kMovieStaffDirty);
    EXPECT_EQ(o.verdict.control, IDC_ADDITEM_STAFF_MEMO);
    CurrentHeader.flags = 0;
    EXPECT_EQ(ChooseStaffPerson(d.get(), kurosawa).verdict.control, IDC_ADDITEM_APPLY_STAFF);
    EXPECT_EQ(d->staff.loadedPerson, kurosawa);
    ASSERT_EQ(ApplyStaffFields(d.get()).verdict.message, 0);
    EXPECT_EQ(RowPersons(), std::vector<std::string>{"黒澤"});
}

TEST_F(StaffListTest, AnEditedNameIsAskedAboutAndFixedForEveryRowOfThePerson) {
    // two movies of the same director
    ASSERT_NE(Register("用心棒", "ヨウジンボウ", {{"監督", "クロサワ", "黒沢"}, {"出演", "ミフネ", "三船"}}), kNull);
    Handle second = Register("椿三十郎", "ツバキサンジュウロウ",
                             {{"監督", "クロサワ", "黒沢", "生年：1910"}, {"出演", "クロサワ", "黒沢", "生年：1910"},
                              {"出演", "ミフネ", "三船"}});
    ASSERT_NE(second, kNull);
    ASSERT_EQ(Reload(), 0);
    second = FindMovie("椿三十郎");
    Open(second);
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"黒沢", "黒沢", "三船"}));

    // Cancel changes nothing and keeps the fields
    SelectStaffRow(d.get(), 0);
    Type(1010, "黒澤");
    StaffOutcome o = ApplyStaffFields(d.get());
    EXPECT_EQ(sys.nameChangeQuestions, std::vector<std::string>{"黒沢|ｸﾛｻﾜ|黒澤|ｸﾛｻﾜ"});
    EXPECT_EQ(o.verdict.message, 0);
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"黒沢", "黒沢", "三船"}));
    EXPECT_EQ(Fields(), "監督|ｸﾛｻﾜ|黒澤|生年：1910\r\n|");

    // "登録名の修正": every row of the person, and no row is added
    sys.QueueNameChange(kNameChangeFix);
    o = ApplyStaffFields(d.get());
    EXPECT_EQ(o.verdict.message, 0);
    EXPECT_TRUE(o.rowsChanged);
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"黒澤", "黒澤", "三船"}));
    EXPECT_EQ(StaffRowAt(&d->staff, 0)->rowByte & kRowNameFix, kRowNameFix);
    EXPECT_EQ(StaffRowAt(&d->staff, 1)->rowByte & kRowNameFix, kRowNameFix);
    EXPECT_EQ(StaffRowAt(&d->staff, 2)->rowByte & kRowNameFix, 0);
    // a second edit of the same person asks no more
    SelectStaffRow(d.get(), 1);
    Type(1012, "二役");
    EXPECT_EQ(ApplyStaffFields(d.get()).verdict.message, 0);
    EXPECT_EQ(sys.nameChangeQuestions.size(), 2u);
    EXPECT_EQ(Rows()[1], "黒澤|ｸﾛｻﾜ|出演|生年：1910|二役");
    uint32_t oldRecord = At<PersonNode>(FindPerson("黒沢"))->fileOffset;
    ASSERT_NE(OkAndStore(), kNull);
    // the old person goes at once, its record with it (a load would only drop it as unused)
    EXPECT_EQ(FindPerson("黒沢"), kNull);
    EXPECT_EQ(RecordKindOf(ReadU16(FileBytes().data() + oldRecord)), kKindFree);

    // the person is registered under the new name for every movie; the old person is gone
    ASSERT_EQ(Reload(), 0);
    for (auto& t : sys.Texts()) ADD_FAILURE() << t;
    EXPECT_EQ(StaffOf(FindMovie("用心棒")), (std::vector<std::string>{"1:黒澤", "2:三船"}));
    EXPECT_EQ(StaffOf(FindMovie("椿三十郎")), (std::vector<std::string>{"1:黒澤", "2:黒澤", "2:三船"}));
    EXPECT_EQ(FindPerson("黒沢"), kNull);
    EXPECT_EQ(PersonsNamed("黒澤").size(), 1u);
    EXPECT_EQ(InfoOf(FindPerson("黒澤")), "\x19" "1910");
}

TEST_F(StaffListTest, ANewNameMayBeAnotherPerson) {
    ASSERT_NE(Register("用心棒", "ヨウジンボウ", {{"監督", "クロサワ", "黒沢"}}), kNull);
    Handle second = Register("天国と地獄", "テンゴクトジゴク", {{"監督", "クロサワ", "黒沢"}});
    ASSERT_EQ(Reload(), 0);
    second = FindMovie("天国と地獄");
    Open(second);
    SelectStaffRow(d.get(), 0);
    Type(1009, "クロサワ ヒサオ");
    Type(1010, "黒澤久雄");
    Type(1008, "出演");
    sys.QueueNameChange(kNameChangeNew);
    StaffOutcome o = ApplyStaffFields(d.get());
    EXPECT_EQ(o.verdict.message, 0);
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"黒沢", "黒澤久雄"}));
    EXPECT_EQ(RowPersons(), (std::vector<std::string>{"黒沢", ""}));
    ASSERT_NE(OkAndStore(), kNull);
    ASSERT_EQ(Reload(), 0);
    // 出演 went with the load (no movie used it), so it is a new type with the lowest free code
    EXPECT_EQ(StaffOf(FindMovie("天国と地獄")), (std::vector<std::string>{"1:黒沢", "0:黒澤久雄"}));
    EXPECT_EQ(StaffOf(FindMovie("用心棒")), (std::vector<std::string>{"1:黒沢"}));
}

TEST_F(StaffListTest, NewPersonalInformationIsThePersonsInEveryMovie) {
    ASSERT_NE(Register("用心棒", "ヨウジンボウ", {{"出演", "ミフネ", "三船", "生年：1920"}}), kNull);
    ASSERT_NE(Register("赤ひげ", "アカヒゲ", {{"出演", "ミフネ", "三船", "生年：1920"}}), kNull);
    ASSERT_EQ(Reload(), 0);
    Handle mifune = FindPerson("三船");
    uint32_t before = At<PersonNode>(mifune)->fileOffset;
    Open(FindMovie("赤ひげ"));
    SelectStaffRow(d.get(), 0);
    Type(1011, "生年：1920.4.1");
    ASSERT_EQ(ApplyStaffFields(d.get()).verdict.message, 0);
    ASSERT_NE(OkAndStore(), kNull);
    ExpectConsistent();
    // a new record for the same person; the old one is no person any more
    EXPECT_NE(+At<PersonNode>(mifune)->fileOffset, before);
    for (const FileRecord& r : Records()) EXPECT_FALSE(r.offset == before && RecordKindOf(r.word) == kKindPerson);
    ASSERT_EQ(Reload(), 0);
    for (auto& t : sys.Texts()) ADD_FAILURE() << t;
    ASSERT_EQ(PersonsNamed("三船").size(), 1u);
    EXPECT_EQ(InfoOf(FindPerson("三船")), "\x19" "1920.4.1");
    EXPECT_EQ(StaffOf(FindMovie("用心棒")), std::vector<std::string>{"2:三船"});
}

TEST_F(StaffListTest, HomonymsAreTheFirstUnlessTheUserChoseAnother) {
    // two persons of the same reading and name, told apart by their information
    Handle first = AddPerson(Key("スズキ").c_str(), "鈴木", "\x19" "1950");
    Handle other = AddPerson(Key("スズキ").c_str(), "鈴木", "\x19" "1970");
    AddMovie(Key("ア").c_str(), "作品一", {{1, first}});
    AddMovie(Key("イ").c_str(), "作品二", {{1, other}});
    ASSERT_EQ(Reload(), 0);
    std::vector<Handle> suzuki = PersonsNamed("鈴木");
    ASSERT_EQ(suzuki.size(), 2u);
    first = suzuki[0];
    other = suzuki[1];
    ASSERT_EQ(InfoOf(first), "\x19" "1950");

    // typed: the first one; chosen from the completion list: the one chosen
    Open();
    Type(1001, "サクヒンサン");
    Type(1000, "作品三");
    AddStaff("監督", "スズキ", "鈴木", "生年：1950");
    CompletionTextChanged(&d->completion, "すずき");
    ASSERT_EQ(d->completion.count, 2);
    Type(1008, "出演");
    d->completion.row = 1;
    ChooseStaffPerson(d.get(), ChooseCompletion(&d->completion));
    EXPECT_EQ(d->staff.loadedPerson, other);
    EXPECT_EQ(ApplyStaffFields(d.get()).verdict.message, 0);
    ASSERT_EQ(d->staff.count, 2);
    EXPECT_EQ(StaffRowAt(&d->staff, 0)->person, first);
    EXPECT_EQ(StaffRowAt(&d->staff, 1)->person, other);
    Handle h = OkAndStore();
    ASSERT_NE(h, kNull);
    EXPECT_EQ(StaffPerson(At<MovieNode>(h), 0), first);
    EXPECT_EQ(StaffPerson(At<MovieNode>(h), 1), other);
    ASSERT_EQ(Reload(), 0);
    h = FindMovie("作品三");
    EXPECT_EQ(InfoOf(StaffPerson(At<MovieNode>(h), 0)), "\x19" "1950");
    EXPECT_EQ(InfoOf(StaffPerson(At<MovieNode>(h), 1)), "\x19" "1970");
    EXPECT_EQ(PersonsNamed("鈴木").size(), 2u);
}

TEST_F(StaffListTest, WithTheInformationBoxOffATypedPersonKeepsItsInformation) {
    ASSERT_NE(Register("用心棒", "ヨウジンボウ", {{"出演", "ミフネ", "三船", "生年：1920"}}), kNull);
    CurrentHeader.flags = 0;
    ASSERT_NE(Register("赤ひげ", "アカヒゲ", {{"出演", "ミフネ", "三船"}}), kNull);
    ASSERT_EQ(Reload(), 0);
    ASSERT_EQ(PersonsNamed("三船").size(), 1u);
    EXPECT_EQ(InfoOf(FindPerson("三船")), "\x19" "1920");
    // with the box on, what is typed is the person's information
    CurrentHeader.flags = kFlagPersonalInfoField;
    ASSERT_NE(Register("天国と地獄", "テンゴクトジゴク", {{"出演", "ミフネ", "三船"}}), kNull);
    ASSERT_EQ(Reload(), 0);
    EXPECT_EQ(InfoOf(FindPerson("三船")), "");
}

TEST_F(StaffListTest, RowsMoveAloneOrWithTheirTypesGroup) {
    Open();
    AddStaff("監督", "ア", "監督1");
    AddStaff("監督", "イ", "監督2");
    AddStaff("出演", "ウ", "出演1");
    AddStaff("出演", "エ", "出演2");
    AddStaff("脚本", "オ", "脚本1");
    const std::vector<std::string> start = {"監督1", "監督2", "出演1", "出演2", "脚本1"};
    ASSERT_EQ(RowNames(), start);
    struct Case {
        int from, to;
        std::vector<std::string> rows;
        int selected;
    } cases[] = {
        {0, 1, {"監督2", "監督1", "出演1", "出演2", "脚本1"}, 1},  // the same type: only that row
        {1, 3, {"出演1", "出演2", "監督1", "監督2", "脚本1"}, 3},  // down onto a cast row: the group after it
        {4, 0, {"脚本1", "監督1", "監督2", "出演1", "出演2"}, 0},  // up: in front of the target's group
        {4, 2, {"監督1", "監督2", "脚本1", "出演1", "出演2"}, 2},  // up onto a cast row
        {2, 2, {"監督1", "監督2", "出演1", "出演2", "脚本1"}, -2},  // onto itself: nothing
    };
    for (const Case& c : cases) {
        Open();
        for (size_t i = 0; i < start.size(); ++i) {
            const char* types[] = {"監督", "監督", "出演", "出演", "脚本"};
            const char* readings[] = {"ア", "イ", "ウ", "エ", "オ"};
            AddStaff(types[i], readings[i], start[i]);
        }
        SelectStaffRow(d.get(), 2);
        d->flags = 0;
        StaffOutcome o = MoveStaffRow(d.get(), c.from, c.to);
        EXPECT_EQ(RowNames(), c.rows) << c.from << "->" << c.to;
        if (c.selected >= 0) {
            EXPECT_TRUE(o.rowsChanged);
            EXPECT_EQ(d->staff.selected, c.selected);
            EXPECT_EQ(d->flags, +kMovieChanged);
            EXPECT_EQ(Fields(), "出演||||");  // the fields are cleared
        } else {
            EXPECT_FALSE(o.rowsChanged);
            EXPECT_EQ(d->flags, 0u);
        }
    }
    // Shift+Up at the top and Shift+Down at the bottom do nothing
    EXPECT_FALSE(MoveStaffRow(d.get(), 0, -1).rowsChanged);
    EXPECT_FALSE(MoveStaffRow(d.get(), 4, 5).rowsChanged);

    // the staff entries follow the rows, and the row bytes with them
    Open();
    AddStaff("監督", "ア", "監督1");
    AddStaff("出演", "ウ", "出演1", "", "memo");
    MoveStaffRow(d.get(), 1, 0);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"出演1|ｳ|出演||memo", "監督1|ｱ|監督||"}));
    EXPECT_EQ(StaffRowAt(&d->staff, 0)->rowByte, 1);
    EXPECT_EQ(StaffRowAt(&d->staff, 1)->rowByte, 0);
    d->form.title[0] = 0;
    Type(1000, "題"), Type(1001, "ダイ");
    Handle h = OkAndStore();
    ASSERT_NE(h, kNull);
    EXPECT_EQ(StaffOf(h), (std::vector<std::string>{"2:出演1", "1:監督1"}));
}

TEST_F(StaffListTest, DraggingDropsOnTheRowUnderThePointer) {
    Open();
    for (const char* n : {"a", "b", "c"}) AddStaff("出演", n, n);
    EXPECT_FALSE(BeginStaffDrag(d.get(), 0, false));  // only from the focused list
    EXPECT_FALSE(BeginStaffDrag(d.get(), 3, true));
    ASSERT_TRUE(BeginStaffDrag(d.get(), 0, true));
    EXPECT_TRUE(d->flags & kMovieDragging);
    EXPECT_FALSE(StaffContextMenu(d.get(), 1));  // no context menu while dragging
    StaffOutcome o = DropStaffRow(d.get(), 10);  // below the last row: the last
    EXPECT_TRUE(o.rowsChanged);
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_FALSE(d->flags & kMovieDragging);
    ASSERT_TRUE(BeginStaffDrag(d.get(), 1, true));
    EXPECT_FALSE(DropStaffRow(d.get(), 1).rowsChanged);  // onto itself
    ASSERT_TRUE(BeginStaffDrag(d.get(), 1, true));
    EXPECT_FALSE(DropStaffRow(d.get(), -1).rowsChanged);  // outside the rows
    // a right button or a command ends a drag without moving; the command is then swallowed
    ASSERT_TRUE(BeginStaffDrag(d.get(), 0, true));
    EXPECT_TRUE(EndStaffDrag(d.get()));
    EXPECT_FALSE(EndStaffDrag(d.get()));
    EXPECT_FALSE(DropStaffRow(d.get(), 2).rowsChanged);
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"b", "c", "a"}));
    // the context menu selects the row under the pointer
    EXPECT_TRUE(StaffContextMenu(d.get(), 1));
    EXPECT_EQ(d->staff.selected, 1);
    EXPECT_TRUE(StaffContextMenu(d.get(), -1));  // not on a row: the selection stays
    EXPECT_EQ(d->staff.selected, 1);
}

TEST_F(StaffListTest, DeletingAsksAndSelectsTheRowNowAtTheIndex) {
    Open();
    for (const char* n : {"黒澤", "三船", "志村"}) AddStaff("出演", "ア", n);
    d->staff.selected = -1;
    EXPECT_FALSE(DeleteStaffRow(d.get()).rowsChanged);  // nothing selected: no question
    EXPECT_TRUE(sys.boxes.empty());
    d->staff.selected = 1;
    sys.QueueAnswer(kIdNo);
    EXPECT_FALSE(DeleteStaffRow(d.get()).rowsChanged);
    ASSERT_EQ(sys.boxes.size(), 1u);
    EXPECT_EQ(sys.boxes[0].text, "033 三船\n     を削除してよいですか");
    EXPECT_TRUE(sys.boxes[0].style & kMbDefButton2);
    EXPECT_EQ(d->staff.count, 3);
    sys.QueueAnswer(kIdYes);
    d->flags = 0;
    StaffOutcome o = DeleteStaffRow(d.get());
    EXPECT_TRUE(o.rowsChanged);
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"黒澤", "志村"}));
    EXPECT_EQ(d->staff.selected, 1);
    EXPECT_EQ(d->flags, +kMovieChanged);
    // the last row: the new last is selected; the only row: none
    sys.QueueAnswer(kIdYes);
    DeleteStaffRow(d.get());
    EXPECT_EQ(d->staff.selected, 0);
    sys.QueueAnswer(kIdYes);
    DeleteStaffRow(d.get());
    EXPECT_EQ(d->staff.count, 0);
    EXPECT_EQ(d->staff.selected, -1);
    EXPECT_FALSE(DeleteStaffRow(d.get()).rowsChanged);
    // rows removed from the middle leave the others whole
    for (const char* n : {"a", "b", "c", "d"}) AddStaff("出演", n, n, "", n);
    d->staff.selected = 0;
    sys.QueueAnswer(kIdYes);
    DeleteStaffRow(d.get());
    MoveStaffRow(d.get(), 2, 0);
    d->staff.selected = 1;
    sys.QueueAnswer(kIdYes);
    DeleteStaffRow(d.get());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"d|D|出演||d", "c|C|出演||c"}));
}

TEST_F(StaffListTest, TheStaffMemoBlockNumbersRowsAndPadsToEvenLength) {
    Open();
    AddStaff("監督", "ア", "a", "", "ab");
    AddStaff("出演", "イ", "b");
    AddStaff("出演", "ウ", "c", "", "監督");
    uint8_t block[kMaxStaffMemoBlock + 2];
    int n = BuildStaffMemoBlock(&d->staff, block);
    // entries 1 "ab" and 3 "監督": 4 + 6 bytes, even; D = 12
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block), static_cast<size_t>(n)),
              std::string("\xFE\x06\x01\x02" "ab" "\x03\x04" "監督", 12));
    AddStaff("出演", "エ", "d", "", "x");
    n = BuildStaffMemoBlock(&d->staff, block);
    EXPECT_EQ(n, 16);  // 13 bytes of entries and a blank
    EXPECT_EQ(block[15], ' ');
    EXPECT_EQ(block[1], 8);
    // no memo, no block
    Open();
    AddStaff("監督", "ア", "a");
    EXPECT_EQ(BuildStaffMemoBlock(&d->staff, block), 0);

    // 1022 bytes are the most: 30 memos of 31 bytes and one of 28 fill it, one byte more is too much
    for (int last : {28, 29}) {
        Open();
        for (int i = 0; i < 30; ++i) AddStaff("出演", "ア" + std::to_string(i), "n" + std::to_string(i), "", std::string(31, 'm'));
        AddStaff("出演", "イ", "last", "", std::string(static_cast<size_t>(last), 'm'));
        n = BuildStaffMemoBlock(&d->staff, block);
        if (last == 28) {
            EXPECT_EQ(n, 1022);
            EXPECT_EQ(block[0], 0xFF);  // bit 9 of the length
            EXPECT_EQ(block[1], 511 & 0xFF);
            Type(1000, "題"), Type(1001, "ダイ");
            Handle h = OkAndStore();
            ASSERT_NE(h, kNull);
            ASSERT_EQ(Reload(), 0);
            Open(FindMovie("題"));
            EXPECT_EQ(Rows()[30], "last|ｲ|出演||" + std::string(28, 'm'));
        } else {
            EXPECT_EQ(n, -1);
            Type(1000, "題2"), Type(1001, "ダイ");
            MovieOkResult r = Ok();
            EXPECT_EQ(r.verdict.message, 27);
            EXPECT_EQ(r.verdict.control, IDC_ADDITEM_STAFF_TYPE);
        }
    }
}

// A row of the placeholder "?" (its person's record was lost) stores a person of its own: the
// placeholder gets no record and the other movies that name it keep naming it.
TEST_F(StaffListTest, ARowOfThePlaceholderPersonNamesANewPerson) {
    ASSERT_NE(Register("乱", "ラン", {{"監督", "クロサワ", "黒澤"}, {"出演", "ナカダイ", "仲代"}}), kNull);
    ASSERT_NE(Register("椿", "ツバキ", {{"監督", "クロサワ", "黒澤"}}), kNull);
    Handle lost = FindPerson("黒澤");
    ASSERT_EQ(FreeRecordAt(At<PersonNode>(lost)->fileOffset, PersonRecordLength(At<PersonNode>(lost)), kBitsPerson), 0);
    ASSERT_EQ(Reload(), 0);
    Handle placeholder = Model.placeholderPerson;
    ASSERT_NE(placeholder, kNull);
    Open(FindMovie("乱"));
    Type(IDC_ADDITEM_TITLE, "乱 RAN");
    ASSERT_NE(OkAndStore(), kNull);
    EXPECT_EQ(+At<PersonNode>(placeholder)->fileOffset, 0u);
    EXPECT_EQ(StaffPerson(At<MovieNode>(FindMovie("椿")), 0), placeholder);
    Handle row = StaffPerson(At<MovieNode>(FindMovie("乱 RAN")), 0);
    EXPECT_NE(row, placeholder);
    EXPECT_NE(+At<PersonNode>(row)->fileOffset, 0u);
    // the load finds the new person; only 椿 names a lost record still
    ASSERT_EQ(Reload(), 0);
    EXPECT_NE(StaffPerson(At<MovieNode>(FindMovie("乱 RAN")), 0), Model.placeholderPerson);
    EXPECT_EQ(StaffPerson(At<MovieNode>(FindMovie("椿")), 0), Model.placeholderPerson);
}

TEST_F(StaffListTest, RowsLoadWithTheirMemosAndTypes) {
    Handle a = AddPerson(Key("ア").c_str(), "甲", "\x19" "1900");
    Handle b = AddPerson(Key("イ").c_str(), "乙");
    // a type code the table does not hold shows as the first type
    MovieStaffSpec staff[] = {{2, a, "memo a"}, {1, b, nullptr}, {9, b, "x"}};
    MovieSpec m;
    std::string key = Key("ダイ");
    m.reading = key.c_str();
    m.title = "題";
    m.staff = staff;
    m.staffCount = 3;
    m.yearCountry = "";
    ASSERT_GT(BuildMovieRecord(MovieRecordBuffer, sizeof MovieRecordBuffer, m), 0u);
    Handle h = CommitMovie(0, 0);
    ASSERT_NE(h, kNull);
    Open(h);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"甲|ｱ|出演|生年：1900|memo a", "乙|ｲ|監督||", "乙|ｲ|監督||x"}));
    EXPECT_EQ(StaffRowAt(&d->staff, 0)->rowByte, 1);
    EXPECT_EQ(StaffRowAt(&d->staff, 2)->rowByte, 0);
    EXPECT_EQ(RowPersons(), (std::vector<std::string>{"甲", "乙", "乙"}));
    // the fields stay empty until a row is selected
    EXPECT_EQ(Fields(), "||||");
    EXPECT_EQ(d->staff.selected, 0);
    EXPECT_EQ(d->staff.loadedPerson, kNull);
}

}  // namespace
}  // namespace kv
