// The movie dialog's form: opening empty and on a stored movie, the drop-down lists, the focus
// rules and automatic copies, the OK path's gate, a table of forms refused with their message
// and control (every field's limits among them), the exact record of accepted forms as the
// store reads it back after a reload, Cancel and closing.
#include "edit/movie_form.h"

#include <gtest/gtest.h>

#include <functional>

#include "edit/memo.h"
#include "edit/movie_fixture.h"
#include "index/production_year.h"
#include "index/reading_engine.h"
#include "store/status.h"

namespace kv {
namespace {

// The image folder setting, in the model as the load leaves it.
void SetImageFolder(const char* path) {
    // The length counts the terminating NUL, so "C:\\Images" gives 10, and the copy below brings
    // the terminator along with the text.
    uint32_t n = static_cast<uint32_t>(std::strlen(path)) + 1;
    Model.imageFolder = ArenaAlloc(n);
    Model.imageFolderLength = n;
    std::memcpy(ArenaPtr(Model.imageFolder), path, n);
}

// Adds nothing to the dialog fixture; TEST_F takes the suite name from the class, so this gives
// the form's tests a name of their own.
class MovieFormTest : public MovieDialogTest {};

// One dialog object is opened again for every case, so the third case also proves that opening
// switches off the two genre fields the second case had switched on.
TEST_F(MovieFormTest, AnEmptyDialogShowsTodayTheHeadingAndTheSwitchedFields) {
    struct Case {
        uint16_t flags;
        const char* date;
        bool genre1, genre2, supplement, personal, memo;
    } cases[] = {
        {0, "2026.6.15", false, false, false, false, false},
        {kFlagGenre1Field | kFlagGenre2Field, "2026.6.15", true, true, false, false, false},
        {kFlagSupplementField | kFlagPersonalInfoField | kFlagStaffMemoField | kFlagNoPresetViewingDate, "", false,
         false, true, true, true},
    };
    RepairHeader(&CurrentHeader);  // the default column widths
    for (const Case& c : cases) {
        // The switches are assigned as a whole, not or-ed in, so no switch of the case before
        // stays on.
        CurrentHeader.flags = c.flags;
        Open();
        const MovieForm& f = d->form;
        EXPECT_STREQ(f.viewingDate, c.date);
        EXPECT_STREQ(f.title, "");
        EXPECT_STREQ(f.reading, "");
        EXPECT_STREQ(f.heading, "-------   スタッフ情報   -------");
        EXPECT_EQ(f.genre1Enabled, c.genre1);
        EXPECT_EQ(f.genre2Enabled, c.genre2);
        EXPECT_EQ(f.supplementEnabled, c.supplement);
        EXPECT_EQ(f.personalInfoEnabled, c.personal);
        EXPECT_EQ(f.staffMemoEnabled, c.memo);
        // without an image folder the field shows the hint and both image controls are off
        EXPECT_STREQ(f.imageName, ">画像ﾌｫﾙﾀﾞ設定後に指定して下さい");
        EXPECT_FALSE(f.imageEnabled);
        EXPECT_EQ(std::vector<uint8_t>(f.columnWidths, f.columnWidths + 5), (std::vector<uint8_t>{140, 65, 55, 70, 60}));
        EXPECT_EQ(d->staff.count, 0);
        // The index -1 means that no row is selected. A movie with staff rows opens with row 0
        // selected instead, as the test of the exact record checks.
        EXPECT_EQ(d->staff.selected, -1);
        // Opening must leave both change flags clear: OK closes and Cancel stays silent as long as
        // they are.
        EXPECT_EQ(d->flags, 0u);
    }
    // The folder is set before the next Open because the test looks at a freshly opened form: with
    // a folder the hint is gone and the image controls are on.
    SetImageFolder("C:\\Images");
    Open();
    EXPECT_STREQ(d->form.imageName, "");
    EXPECT_TRUE(d->form.imageEnabled);
}

TEST_F(MovieFormTest, TheControlsHaveTheirLimits) {
    std::vector<std::pair<int, int>> limits;
    for (const ControlLimit& l : kAddItemLimits) limits.push_back({l.control, l.limit});
    // The pairs are compared in the order of the table, so a changed limit, a missing control and
    // a changed order all fail here.
    EXPECT_EQ(limits, (std::vector<std::pair<int, int>>{{1000, 255}, {1001, 254}, {1006, 128}, {1007, 128}, {1004, 27},
                                                         {1005, 27}, {1002, 16}, {1015, 259}, {1008, 27}, {1009, 254},
                                                         {1010, 128}, {1012, 31}}));
    // every form buffer holds its control's limit
    for (const ControlLimit& l : kAddItemLimits) EXPECT_GT(Room(l.control), static_cast<size_t>(l.limit)) << l.control;
    // The five headings are joined in index order, which is the column order name, reading, type,
    // information, memo that the fixture's Rows() uses too.
    EXPECT_EQ(std::string(kStaffColumnHeadings[0]) + kStaffColumnHeadings[1] + kStaffColumnHeadings[2] +
                  kStaffColumnHeadings[3] + kStaffColumnHeadings[4],
              "名前フリガナ種別個人情報ｽﾀｯﾌ ﾒﾓ");
}

// Definitions and movies go to the catalogue first and the lists are checked after a reload, so
// the choices come from the records in the file.
TEST_F(MovieFormTest, TheListsOfferGenresYearsAndCountriesWithTheSeparator) {
    uint8_t rec[32];
    // display order differs from the numbers
    WriteRecordAt(rec, BuildDefinitionRecord(rec, kBitsGenre, 0x10, 1, "時代劇"), kPlaceChoose);
    // The fourth argument is the display position: number 2 at position 0 has to be offered before
    // number 1 at position 1, hence SF before 時代劇 below.
    WriteRecordAt(rec, BuildDefinitionRecord(rec, kBitsGenre, 0x20, 0, "SF"), kPlaceChoose);
    // The high four bits of a code number the first genre and the low four bits the second, so
    // 0x03 is number 3 of the second level and turns up in GenreChoice(1, ...).
    WriteRecordAt(rec, BuildDefinitionRecord(rec, kBitsGenre, 0x03, 0, "宇宙"), kPlaceChoose);
    const char* texts[] = {"1999/米", "1962/米", "S40/米国", "1985/日本", "不明"};
    // A movie holds both levels in one byte: 0x23 is SF (2) with 宇宙 (3), 0x10 is 時代劇 alone. Every
    // genre defined above is used by some movie here.
    const uint8_t genres[] = {0x10, 0x23, 0x20, 0x10, 0x23};
    for (int i = 0; i < 5; ++i) {
        MovieSpec m;
        // The letters A to E make five different readings. The spec keeps a bare pointer to the
        // key, so the string must live until the record is built.
        std::string key = Key(("タイトル" + std::string(1, static_cast<char>('A' + i))).c_str());
        m.reading = key.c_str();
        m.title = "題";
        m.yearCountry = texts[i];
        m.genreCode = genres[i];
        // CommitMovie gets no buffer passed, so the record must stand complete in
        // MovieRecordBuffer before it is called. A length of 0 would mean that nothing was built.
        ASSERT_GT(BuildMovieRecord(MovieRecordBuffer, sizeof MovieRecordBuffer, m), 0u);
        ASSERT_NE(CommitMovie(0, 0), kNull);
    }
    ASSERT_EQ(Reload(), 0);
    ASSERT_EQ(GenreChoiceCount(0), 2);
    EXPECT_STREQ(GenreChoice(0, 0), "SF");
    EXPECT_STREQ(GenreChoice(0, 1), "時代劇");
    ASSERT_EQ(GenreChoiceCount(1), 1);
    EXPECT_STREQ(GenreChoice(1, 0), "宇宙");
    std::vector<std::string> years;
    for (int i = 0; i < YearChoiceCount(); ++i) years.push_back(YearChoice(i));
    // The newest year comes first and a text keeps its own spelling: S40 is the Japanese era year
    // Showa 40, 1965, so it stands between 1985 and 1962. 不明 has no year and is not offered.
    EXPECT_EQ(years, (std::vector<std::string>{"1999", "1985", "S40", "1962"}));
    // the group leaders ("/米" pulls "/米国" behind it) come first, then the separator
    std::vector<std::string> countries;
    for (int i = 0; i < CountryChoiceCount(); ++i) countries.push_back(CountryChoice(i));
    // 米 leads a group that 米国 belongs to, and 日本 leads its own. The two leaders take indexes 0 and
    // 1, the separator index 2, and the follower 米国 index 3. 米 occurs in two movies but is offered
    // once.
    EXPECT_EQ(countries, (std::vector<std::string>{"/米", "/日本", "　　──────", "/米国"}));
    ASSERT_EQ(CountrySeparatorIndex(), 2);

    // the separator can never stay selected
    Open();
    EXPECT_EQ(d->countrySeparator, 2);
    // CountrySelected returns the index that is to stay selected and judges the direction by the
    // one selected before, so these calls depend on their order: 2 after 1 gives 3, 2 after 3
    // gives 1.
    EXPECT_EQ(CountrySelected(d.get(), 1), 1);
    EXPECT_EQ(CountrySelected(d.get(), 2), 3);  // moving down
    EXPECT_EQ(CountrySelected(d.get(), 2), 1);  // moving up from 3
    EXPECT_EQ(CountrySelected(d.get(), 0), 0);
    d->countryIndex = -1;
    EXPECT_EQ(CountrySelected(d.get(), 2), 3);  // nothing selected before: down
}

TEST_F(MovieFormTest, NoSeparatorWhenEveryCountryLeadsOrNoneDoes) {
    // every country leads a group: no separator
    MovieSpec m;
    std::string key = Key("ア");
    m.reading = key.c_str();
    m.title = "題";
    m.yearCountry = "1999/米";
    ASSERT_GT(BuildMovieRecord(MovieRecordBuffer, sizeof MovieRecordBuffer, m), 0u);
    ASSERT_NE(CommitMovie(0, 0), kNull);
    ASSERT_EQ(Reload(), 0);
    // With a single country there is a leader but no follower, so nothing needs separating; -1
    // says that there is no separator.
    EXPECT_EQ(CountrySeparatorIndex(), -1);
    EXPECT_EQ(CountryChoiceCount(), 1);
    Open();
    // Without a separator the chosen index comes back as it is, even the first one.
    EXPECT_EQ(CountrySelected(d.get(), 0), 0);
}

// A 0 in PackDate stands for a missing month or day, and the text ends before the first missing
// part: (2004, 5, 0) gives 2004.5. Numbers get no leading zeros, and the date 0 gives an empty
// text.
TEST(ViewingDateText, CutsTheMissingDayAndMonth) {
    struct Case {
        uint32_t date;
        const char* text;
    } cases[] = {
        {0, ""},
        {PackDate(2004, 5, 1), "2004.5.1"},
        {PackDate(2004, 5, 0), "2004.5"},
        {PackDate(2004, 0, 0), "2004"},
        {PackDate(1999, 12, 31), "1999.12.31"},
    };
    for (const Case& c : cases) {
        char out[32];
        FormatViewingDate(c.date, out, sizeof out);
        EXPECT_STREQ(out, c.text);
    }
}

// Blanks go from the end of the text but control characters from its inside as well. A full-width
// blank takes two bytes, so "abc" with two of them loses four bytes and the returned length is 3.
TEST(FieldText, LosesTrailingBlanksAndControlCharacters) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"abc  ", "abc"},
        {"abc　　", "abc"},
        {"a b\t", "a b"},
        {"a\x01" "b", "a b"},
        {"行\r\n", "行\r\n"},        // line breaks are no blanks
        {"ア　 ", "ア"},
        {"\x83\x40", "\x83\x40"},   // a trail byte 0x40 after another lead byte is no blank
        {"　", ""},
    };
    for (const Case& c : cases) {
        // The function works in place, so it gets a copy. The string object does not learn of its
        // new end, and the comparison therefore goes through c_str(), which stops at the NUL.
        std::string t = c.in;
        int n = TrimFieldText(&t[0]);
        EXPECT_EQ(std::string(t.c_str()), c.out) << c.in;
        // The returned length is in bytes, not characters: ア followed by blanks gives 2.
        EXPECT_EQ(n, static_cast<int>(c.out.size()));
    }
}

// Kana of both widths and the middle dot are copied as they stand, without conversion to a key. A
// title that begins with a kanji or a letter gives an empty text; for "Alien" the reading is then
// made at OK, as a later test shows.
TEST(AutomaticCopies, TheReadingTakesTheTitleUpToItsFirstUnconvertibleCharacter) {
    struct Case {
        const char* title;
        const char* reading;
    } cases[] = {
        {"ゴジラ", "ゴジラ"},
        {"ゴジラ対メカゴジラ", "ゴジラ"},          // a kanji stops it
        {"ｺﾞｼﾞﾗ", "ｺﾞｼﾞﾗ"},
        {"ゴジラ2000", "ゴジラ"},                  // a digit stops it
        {"ゴジラＶＳ", "ゴジラ"},                  // so does a full-width letter
        {"すたあ・うぉーず", "すたあ・うぉーず"},
        {"Alien", ""},
        {"七人の侍", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        char out[256];
        ReadingFromTitle(c.title, out, sizeof out);
        EXPECT_STREQ(out, c.reading) << c.title;
    }
}

// Unlike the title's copy this one lets Latin letters through, so J.Smith arrives whole, while a
// kanji still ends it: クロ沢 gives クロ. Only full-width katakana counts as a finished name; hiragana
// and half-width kana are selected so that typing replaces them.
TEST(AutomaticCopies, TheNameTakesTheReadingAndIsSelectedUnlessItIsKatakana) {
    struct Case {
        const char* reading;
        const char* name;
        bool selected;
    } cases[] = {
        {"くろさわ", "くろさわ", true},
        {"クロサワ", "クロサワ", false},
        {"ｸﾛｻﾜ", "ｸﾛｻﾜ", true},
        {"J.Smith", "J.Smith", true},
        {"クロ沢", "クロ", false},
        {"", "", true},
    };
    for (const Case& c : cases) {
        char out[256];
        bool selected = false;
        NameFromReading(c.reading, out, sizeof out, &selected);
        EXPECT_STREQ(out, c.name) << c.reading;
        EXPECT_EQ(selected, c.selected) << c.reading;
    }
}

// MovieFocusGained takes the control that gets the focus, the one that lost it and whether the IME
// is open. It answers with an action: a text to set, a control to move on to (0 for staying), and
// what to do with selection, caret and IME.
TEST_F(MovieFormTest, FocusRulesCopyFillAndSkip) {
    // The items are defined before the dialog opens because the template lines checked further
    // down are made from their names.
    DefineItem(&Model.movieItems, "上映時間", kDetailItemBit | kAttributeNumber | 1);
    DefineItem(&Model.personItems, "生年", kDetailItemBit | kAttributeDate | 9);
    Open();
    // the reading takes the title's beginning when it gets the focus empty
    std::strcpy(d->form.title, "ゴジラ対ヘドラ");
    FocusAction a = MovieFocusGained(d.get(), IDC_ADDITEM_READING, IDC_ADDITEM_TITLE, false);
    EXPECT_TRUE(a.setText);
    EXPECT_STREQ(a.text, "ゴジラ");
    // One character is enough to count as filled, and the title is then no longer copied over it.
    std::strcpy(d->form.reading, "ゴ");
    EXPECT_FALSE(MovieFocusGained(d.get(), IDC_ADDITEM_READING, IDC_ADDITEM_TITLE, false).setText);

    // the name from the reading, leaving the field from an empty reading skips to the list
    a = MovieFocusGained(d.get(), IDC_ADDITEM_STAFF_NAME, IDC_ADDITEM_STAFF_READING, false);
    EXPECT_EQ(a.moveTo, IDC_ADDITEM_STAFF_LIST);
    // Typed through the helper and not copied into the buffer, because a staff reading has to
    // reach the completion as well as the form.
    Type(IDC_ADDITEM_STAFF_READING, "くろさわ");
    a = MovieFocusGained(d.get(), IDC_ADDITEM_STAFF_NAME, IDC_ADDITEM_STAFF_READING, false);
    EXPECT_EQ(a.moveTo, 0);
    EXPECT_TRUE(a.setText);
    // The reading is hiragana, so the copied name is selected, following the rule of
    // NameFromReading.
    EXPECT_TRUE(a.selectAll);
    EXPECT_STREQ(a.text, "くろさわ");

    // genre 2 from an empty genre 1 skips to the supplement box when it is on, else the type
    CurrentHeader.flags = 0;
    EXPECT_EQ(MovieFocusGained(d.get(), IDC_ADDITEM_GENRE2, IDC_ADDITEM_GENRE1, false).moveTo, IDC_ADDITEM_STAFF_TYPE);
    CurrentHeader.flags = kFlagSupplementField;
    EXPECT_EQ(MovieFocusGained(d.get(), IDC_ADDITEM_GENRE2, IDC_ADDITEM_GENRE1, false).moveTo, IDC_ADDITEM_SUPPLEMENT);
    std::strcpy(d->form.genre1, "SF");
    // With a genre 1 in place the focus stays on genre 2, since a second genre is now possible.
    EXPECT_EQ(MovieFocusGained(d.get(), IDC_ADDITEM_GENRE2, IDC_ADDITEM_GENRE1, false).moveTo, 0);
    EXPECT_EQ(MovieFocusGained(d.get(), IDC_ADDITEM_GENRE2, IDC_ADDITEM_TITLE, false).moveTo, 0);

    // an empty list passes the focus on to OK when reached from the staff fields
    EXPECT_EQ(MovieFocusGained(d.get(), IDC_ADDITEM_STAFF_LIST, IDC_ADDITEM_STAFF_MEMO, false).moveTo, 1);
    // The list is still empty; what differs is the control being left. Coming from the title, the
    // focus may rest on the list.
    EXPECT_EQ(MovieFocusGained(d.get(), IDC_ADDITEM_STAFF_LIST, IDC_ADDITEM_TITLE, false).moveTo, 0);

    // the information boxes get their template lines when empty
    a = MovieFocusGained(d.get(), IDC_ADDITEM_SUPPLEMENT, IDC_ADDITEM_GENRE2, false);
    EXPECT_TRUE(a.setText);
    EXPECT_TRUE(a.caretIntoView);
    // The template has a line for the defined item and then a bare colon, which begins a line of
    // text without an item.
    EXPECT_STREQ(a.text, "上映時間：\r\n：");
    a = MovieFocusGained(d.get(), IDC_ADDITEM_PERSONAL_INFO, IDC_ADDITEM_STAFF_NAME, false);
    EXPECT_STREQ(a.text, "生年：\r\n：");
    std::strcpy(d->form.supplement, "x");
    a = MovieFocusGained(d.get(), IDC_ADDITEM_SUPPLEMENT, 0, false);
    // A filled box keeps its text, yet the caret is still brought into view: the two parts of the
    // action do not depend on each other.
    EXPECT_FALSE(a.setText);
    EXPECT_TRUE(a.caretIntoView);

    // the viewing date closes an open IME and opens it again when left
    EXPECT_FALSE(MovieFocusGained(d.get(), IDC_ADDITEM_VIEWING_DATE, 0, false).closeIme);
    EXPECT_FALSE(ViewingDateFocusLost(d.get()));
    // The last argument says that the IME is open. The dialog notes that it closed it, and the
    // next focus loss answers true once and clears the note, so a second loss answers false.
    EXPECT_TRUE(MovieFocusGained(d.get(), IDC_ADDITEM_VIEWING_DATE, 0, true).closeIme);
    EXPECT_TRUE(ViewingDateFocusLost(d.get()));
    EXPECT_FALSE(ViewingDateFocusLost(d.get()));
}

// The reading comes from the table when the focus leaves the field, and MovieFocusLost returns the
// control whose text it filled, or 0 when it filled none.
TEST_F(MovieFormTest, LeavingATitleOrNameInKanjiFillsItsEmptyReading) {
    SetReadingTablePath(KV_TEST_READING_TABLE);
    Open();
    // the title: read as a phrase once the focus leaves it, then stored under that reading
    Type(IDC_ADDITEM_TITLE, "七人の侍");
    // Typing the title has already set the change flag. It is cleared here so that the check below
    // shows the derived reading setting it by itself.
    d->flags = 0;
    EXPECT_EQ(MovieFocusLost(d.get(), IDC_ADDITEM_TITLE), IDC_ADDITEM_READING);
    EXPECT_STREQ(d->form.reading, "シチニンノサムライ");
    EXPECT_TRUE(d->flags & kMovieChanged);
    // leaving it again changes nothing: the reading is no longer empty
    EXPECT_EQ(MovieFocusLost(d.get(), IDC_ADDITEM_TITLE), 0);

    // the staff name, read as a person's name; the staff reading length follows, so that OK
    // applies the fields first
    Type(IDC_ADDITEM_STAFF_TYPE, "監督");
    // The staff reading is still empty at this point, which is the condition for deriving one from
    // the name.
    Type(IDC_ADDITEM_STAFF_NAME, "黒澤明");
    EXPECT_EQ(MovieFocusLost(d.get(), IDC_ADDITEM_STAFF_NAME), IDC_ADDITEM_STAFF_READING);
    EXPECT_STREQ(d->form.staff.reading, "クロサワアキラ");
    // The reading was put in by the dialog and not typed, so the completion has to be told its
    // length. Were it left at 0, OK would not see a staff entry waiting to be applied.
    EXPECT_EQ(d->completion.textLength, std::strlen("クロサワアキラ"));
    EXPECT_TRUE(d->flags & kMovieStaffDirty);
    // The first OK turns the staff fields into a row and stores nothing; the second one, inside
    // OkAndStore, stores the movie.
    EXPECT_EQ(Ok().outcome, kOkStaffApplied);
    Handle movie = OkAndStore();
    ASSERT_NE(movie, kNull);
    // The form shows full-width kana, while the node holds the key that Key() makes of them, so
    // the comparison is made between keys.
    EXPECT_EQ(std::string(MovieReading(At<MovieNode>(movie))), Key("シチニンノサムライ"));
    Handle person = FindPerson("黒澤明");
    ASSERT_NE(person, kNull);
    EXPECT_EQ(std::string(PersonReading(At<PersonNode>(person))), Key("クロサワアキラ"));
}

// An existing reading wins over the table whatever it says: しちにん covers only the beginning of the
// title and is kept all the same.
TEST_F(MovieFormTest, ADerivedReadingNeverReplacesATypedOrComposedOne) {
    SetReadingTablePath(KV_TEST_READING_TABLE);
    Open();
    // typed (or composed by the input method) before the title was left: kept as it is
    Type(IDC_ADDITEM_READING, "しちにん");
    Type(IDC_ADDITEM_TITLE, "七人の侍");
    // The result 0 tells the caller that no control was filled and no text has to be refreshed.
    EXPECT_EQ(MovieFocusLost(d.get(), IDC_ADDITEM_TITLE), 0);
    EXPECT_STREQ(d->form.reading, "しちにん");
    Type(IDC_ADDITEM_STAFF_READING, "くろさわ");
    Type(IDC_ADDITEM_STAFF_NAME, "黒澤明");
    EXPECT_EQ(MovieFocusLost(d.get(), IDC_ADDITEM_STAFF_NAME), 0);
    EXPECT_STREQ(d->form.staff.reading, "くろさわ");

    // no kanji: the copy rules of the focus gain do the work, the engine adds nothing
    Open();
    Type(IDC_ADDITEM_TITLE, "ゴジラ");
    EXPECT_EQ(MovieFocusLost(d.get(), IDC_ADDITEM_TITLE), 0);
    EXPECT_STREQ(d->form.reading, "");
    // other controls, and a kanji nothing reads
    EXPECT_EQ(MovieFocusLost(d.get(), IDC_ADDITEM_READING), 0);
    Type(IDC_ADDITEM_TITLE, "彁");
    EXPECT_EQ(MovieFocusLost(d.get(), IDC_ADDITEM_TITLE), 0);
    EXPECT_STREQ(d->form.reading, "");

    // without the table the reading stays empty, and OK asks for one as before
    Type(IDC_ADDITEM_TITLE, "七人の侍");
    // A path to nothing plays the part of a missing table. The title is one the real table can
    // read, so the empty reading is due to the path alone.
    SetReadingTablePath("no-such-folder/kvreading.tbl");
    EXPECT_EQ(MovieFocusLost(d.get(), IDC_ADDITEM_TITLE), 0);
    EXPECT_STREQ(d->form.reading, "");
    MovieOkResult r = Ok();
    EXPECT_EQ(r.verdict.message, 4);
    // The path is set for the whole process, not for the dialog, so the real one is put back for
    // the tests that follow.
    SetReadingTablePath(KV_TEST_READING_TABLE);
}

// An edit counts when the reported control is the one last focused. MovieControlEdited answers
// whether the button 追加変更 is to be enabled, which depends on the staff reading and not on whether
// the edit counted.
TEST_F(MovieFormTest, OnlyEditsOfTheFocusedControlCount) {
    Open();
    // texts the dialog puts in itself arrive while the last-focused id is cleared
    EXPECT_FALSE(MovieControlEdited(d.get(), IDC_ADDITEM_TITLE));
    EXPECT_EQ(d->flags, 0u);
    // The focus is on the reading while a change of the title is reported, so the change is taken
    // for one of the dialog's own.
    d->lastFocused = IDC_ADDITEM_READING;
    MovieControlEdited(d.get(), IDC_ADDITEM_TITLE);
    EXPECT_EQ(d->flags, 0u);
    // The helper moves the last-focused id to the title before it reports, and so the same report
    // now sets the flag.
    Type(IDC_ADDITEM_TITLE, "題");
    EXPECT_EQ(d->flags, +kMovieChanged);
    // a staff field also marks the staff fields dirty; "追加変更" follows the reading
    d->lastFocused = IDC_ADDITEM_STAFF_NAME;
    EXPECT_FALSE(MovieControlEdited(d.get(), IDC_ADDITEM_STAFF_NAME));
    EXPECT_EQ(d->flags, kMovieChanged | kMovieStaffDirty);
    d->lastFocused = IDC_ADDITEM_STAFF_READING;
    // The text goes straight into the form and past the completion. That is enough for the button
    // but not for StaffTypeConfirmed, which still sends the focus to the reading.
    std::strcpy(d->form.staff.reading, "ア");
    EXPECT_TRUE(MovieControlEdited(d.get(), IDC_ADDITEM_STAFF_READING));
    // the staff type drop-down sends the focus to the reading unless one is typed
    EXPECT_EQ(StaffTypeConfirmed(d.get()), IDC_ADDITEM_STAFF_READING);
    // StaffTypeConfirmed goes by the completion's text: the form has held ア for some lines, but
    // the answer changes to 0 only with this call.
    CompletionTextChanged(&d->completion, "ア");
    EXPECT_EQ(StaffTypeConfirmed(d.get()), 0);
}

// The second argument of MovieDialogOk tells a press of the button from Enter in a field. It makes
// no difference while nothing has changed; after a change only the button goes on.
TEST_F(MovieFormTest, OkClosesAnUntouchedDialogAndWaitsForTheButtonOtherwise) {
    Open();
    std::string file = FileBytes();
    EXPECT_EQ(MovieDialogOk(d.get(), false).outcome, kOkClose);
    EXPECT_EQ(MovieDialogOk(d.get(), true).outcome, kOkClose);
    Type(IDC_ADDITEM_TITLE, "題");
    // Enter in a field after a change is ignored
    EXPECT_EQ(MovieDialogOk(d.get(), false).outcome, kOkIgnored);
    // with a typed staff reading OK applies the staff fields first
    Type(IDC_ADDITEM_STAFF_TYPE, "監督");
    Type(IDC_ADDITEM_STAFF_READING, "クロサワ");
    Type(IDC_ADDITEM_STAFF_NAME, "黒澤");
    MovieOkResult r = Ok();
    EXPECT_EQ(r.outcome, kOkStaffApplied);
    EXPECT_EQ(r.staff.verdict.message, 0);
    EXPECT_EQ(d->staff.count, 1);
    // An applied row lives in the dialog's memory alone; neither the person nor the staff type is
    // in the file before the movie passes OK.
    EXPECT_EQ(FileBytes(), file);
    EXPECT_EQ(sys.Texts(), std::vector<std::string>{});
}

// ---------------------------------------------------------------------------------------------
// Refused forms
// ---------------------------------------------------------------------------------------------

struct Fault {
    const char* name;
    // A plain function that gets the fixture as its argument, which works because the fixture's
    // helpers are public.
    std::function<void(MovieDialogTest*)> fill;
    // The argument is the line at fault in the detail text, counted from 1 with empty lines
    // included: in "：前", an empty line, "白黒" it is 3. Faults that concern no line have 0.
    int message, control, argument;
};

// Most cases put one fault into a form that is otherwise acceptable, so the verdict shows which
// check refused it. The core reports the message number and the control and leaves showing them to
// its caller.
TEST_F(MovieFormTest, EachFaultOfTheFormIsRefusedWithItsMessageAndControl) {
    // A title and reading that pass their own checks, for the cases whose fault lies in a later
    // field.
    auto title = [](MovieDialogTest* t) { t->Type(IDC_ADDITEM_TITLE, "題"), t->Type(IDC_ADDITEM_READING, "ダイ"); };
    // Half-width kana take one byte each, so this is the longest reading allowed. With its NUL it
    // takes 255 bytes, and a title of 256 with its NUL takes 257: 512 together, one more than
    // fits.
    const std::string kana254(254, '\xB1');  // ｱ
    // Today is fixed at 15 June 2026, so 2026.6.16 is the first day refused and 2028 lies two
    // years ahead. Some texts exceed their control's limit on purpose, as the form's buffers are
    // larger. The attribute case queues no answer, and its message 0 means that nothing is left to
    // show and just the focus moves.
    const Fault faults[] = {
        {"a kanji reading", [](MovieDialogTest* t) { t->Type(IDC_ADDITEM_TITLE, "題"), t->Type(IDC_ADDITEM_READING, "漢字"); },
         4, 1001, 0},
        {"no reading and a kanji title", [](MovieDialogTest* t) { t->Type(IDC_ADDITEM_TITLE, "七人の侍"); }, 4, 1001, 0},
        {"a reading of blanks only", [](MovieDialogTest* t) { t->Type(IDC_ADDITEM_TITLE, "題"), t->Type(IDC_ADDITEM_READING, "・　"); },
         4, 1001, 0},
        {"a reading of 255 characters",
         [](MovieDialogTest* t) { t->Type(IDC_ADDITEM_TITLE, "題"), t->Type(IDC_ADDITEM_READING, std::string(255, '\xB1')); },
         5, 1001, 0},
        {"no reading and a title of 255 letters", [](MovieDialogTest* t) { t->Type(IDC_ADDITEM_TITLE, std::string(255, 'A')); },
         5, 1001, 0},
        {"no title", [](MovieDialogTest* t) { t->Type(IDC_ADDITEM_READING, "ダイ"); }, 3, 1000, 0},
        {"a title of blanks", [](MovieDialogTest* t) { t->Type(IDC_ADDITEM_TITLE, "　 "), t->Type(IDC_ADDITEM_READING, "ダイ"); },
         3, 1000, 0},
        {"names of 512 bytes",
         [kana254](MovieDialogTest* t) { t->Type(IDC_ADDITEM_READING, kana254), t->Type(IDC_ADDITEM_TITLE, std::string(256, 'T')); },
         3, 1000, 0},
        {"a viewing date of tomorrow", [title](MovieDialogTest* t) { title(t), t->Type(IDC_ADDITEM_VIEWING_DATE, "2026.6.16"); },
         22, 1002, 0},
        {"next year", [title](MovieDialogTest* t) { title(t), t->Type(IDC_ADDITEM_VIEWING_DATE, "2027"); }, 22, 1002, 0},
        {"the month 13", [title](MovieDialogTest* t) { title(t), t->Type(IDC_ADDITEM_VIEWING_DATE, "2004.13"); }, 22, 1002, 0},
        {"February 30", [title](MovieDialogTest* t) { title(t), t->Type(IDC_ADDITEM_VIEWING_DATE, "2004.2.30"); }, 22, 1002, 0},
        {"no date at all", [title](MovieDialogTest* t) { title(t), t->Type(IDC_ADDITEM_VIEWING_DATE, "昨日"); }, 22, 1002, 0},
        {"a country without a year", [title](MovieDialogTest* t) { title(t), t->Type(IDC_ADDITEM_COUNTRY, "日本"); }, 22, 1006, 0},
        {"a year after next year", [title](MovieDialogTest* t) { title(t), t->Type(IDC_ADDITEM_YEAR, "2028"); }, 22, 1006, 0},
        {"a year that is no year", [title](MovieDialogTest* t) { title(t), t->Type(IDC_ADDITEM_YEAR, "昔"); }, 22, 1006, 0},
        {"a detail line without a colon",
         [title](MovieDialogTest* t) { title(t), t->Type(IDC_ADDITEM_SUPPLEMENT, "：前\r\n\r\n白黒"); }, 9, 1003, 3},
        {"a number item that is no number",
         [title](MovieDialogTest* t) { title(t), t->Type(IDC_ADDITEM_SUPPLEMENT, "上映時間：約90分"); }, 17, 1003, 1},
        {"a cancelled attribute question",
         [title](MovieDialogTest* t) { title(t), t->Type(IDC_ADDITEM_SUPPLEMENT, "原作：山本周五郎"); }, 0, 1003, 0},
        {"an image outside the image folder",
         [title](MovieDialogTest* t) { SetImageFolder("C:\\Images"), title(t), t->Type(IDC_ADDITEM_IMAGE, "C:\\Other\\a.jpg"); },
         71, 1015, 0},
        {"the image folder itself", [title](MovieDialogTest* t) { SetImageFolder("C:\\Images"), title(t), t->Type(IDC_ADDITEM_IMAGE, "c:\\images\\"); },
         71, 1015, 0},
        {"a folder whose name only begins like it",
         [title](MovieDialogTest* t) { SetImageFolder("C:\\Images"), title(t), t->Type(IDC_ADDITEM_IMAGE, "C:\\Images2\\a.jpg"); },
         71, 1015, 0},
        {"a full path without an image folder", [title](MovieDialogTest* t) { title(t), t->Type(IDC_ADDITEM_IMAGE, "\\\\srv\\a.jpg"); },
         71, 1015, 0},
        {"an information part of 512 bytes",
         [title](MovieDialogTest* t) {
             title(t);
             // The text starts with a real year and so passes the year check, leaving the length
             // of the information part as the fault.
             t->Type(IDC_ADDITEM_YEAR, "1999" + std::string(124, 'y'));
             t->Type(IDC_ADDITEM_COUNTRY, std::string(128, 'c'));
             t->Type(IDC_ADDITEM_IMAGE, std::string(253, 'i'));  // 256 + NUL + 253 + NUL = 511
             t->Type(IDC_ADDITEM_SUPPLEMENT, "：x");              // + TAB + code + x
         },
         21, 1003, 0},
        {"staff memos of 1023 bytes",
         [title](MovieDialogTest* t) {
             title(t);
             // The row number in reading and name makes 31 different persons, and each memo is as
             // long as its control allows, so no single row is at fault, only the sum.
             for (int i = 0; i < 31; ++i)
                 t->AddStaff("出演", "ア" + std::to_string(i), "名" + std::to_string(i), "", std::string(31, 'm'));
         },
         27, 1008, 0},
        {"a genre name of 28 bytes", [title](MovieDialogTest* t) { title(t), t->Type(IDC_ADDITEM_GENRE1, std::string(28, 'g')); },
         8, 1004, 0},
        {"a genre 2 name of 28 bytes",
         [title](MovieDialogTest* t) { title(t), t->Type(IDC_ADDITEM_GENRE1, "SF"), t->Type(IDC_ADDITEM_GENRE2, std::string(28, 'g')); },
         8, 1005, 0},
        {"a title with a line break", [](MovieDialogTest* t) { t->Type(IDC_ADDITEM_TITLE, "七人\r\nの侍"), t->Type(IDC_ADDITEM_READING, "ダイ"); },
         3, 1000, 0},
        {"a genre name with a line break", [title](MovieDialogTest* t) { title(t), t->Type(IDC_ADDITEM_GENRE1, "S\nF"); },
         8, 1004, 0},
        {"genre 2 without genre 1", [title](MovieDialogTest* t) { title(t), t->Type(IDC_ADDITEM_GENRE2, "宇宙"); }, 6, 1005, 0},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        // A new catalogue for each case keeps the image folder, items and staff of one fault from
        // influencing the next.
        CreateCatalogue();
        // Defined again after each creation; the number case needs a known item, as an unknown one
        // would lead to the attribute question instead.
        DefineItem(&Model.movieItems, "上映時間", kDetailItemBit | kAttributeNumber | 1);
        Open();
        f.fill(this);
        // The snapshot is taken after the form is filled, so the comparison below measures what OK
        // did.
        std::string file = FileBytes();
        sys.boxes.clear();
        MovieOkResult r = Ok();
        EXPECT_EQ(r.outcome, kOkRefused);
        EXPECT_EQ(r.verdict.message, f.message);
        EXPECT_EQ(r.verdict.control, f.control);
        EXPECT_EQ(r.verdict.argument, f.argument);
        // nothing was written, the form keeps what was typed, and nothing was shown by the core
        EXPECT_EQ(FileBytes(), file);
        EXPECT_EQ(sys.Texts(), std::vector<std::string>{});
    }
}

// A genre number has four bits and 0 means no genre, so each level has room for 15.
TEST_F(MovieFormTest, AFullGenreLevelAndTheGenreTablesAreRefusedWithMessage7) {
    uint8_t rec[32];
    for (int g = 1; g <= 15; ++g) {
        std::string name = "genre" + std::to_string(g);
        // The same name goes to both levels: number 3 is written as 0x30 here and as 0x03 by the
        // next call.
        WriteRecordAt(rec, BuildDefinitionRecord(rec, kBitsGenre, static_cast<uint8_t>(g << 4), static_cast<uint8_t>(g - 1), name.c_str()),
                      kPlaceChoose);
        WriteRecordAt(rec, BuildDefinitionRecord(rec, kBitsGenre, static_cast<uint8_t>(g), static_cast<uint8_t>(g - 1), name.c_str()),
                      kPlaceChoose);
    }
    // the genres stay when a movie uses each
    MovieSpec m;
    std::string key = Key("ア");
    m.reading = key.c_str();
    for (int g = 1; g <= 15; ++g) {
        std::string title = "t" + std::to_string(g);
        m.title = title.c_str();
        // Movie number g uses genre g on both levels, 0x11 up to 0xFF, so fifteen movies cover all
        // thirty definitions.
        m.genreCode = static_cast<uint8_t>(g << 4 | g);
        ASSERT_GT(BuildMovieRecord(MovieRecordBuffer, sizeof MovieRecordBuffer, m), 0u);
        ASSERT_NE(CommitMovie(0, 0), kNull);
    }
    ASSERT_EQ(Reload(), 0);
    ASSERT_EQ(Model.genres[0].count, 15);
    // A new name needs a free number and gets message 7 at the field it stands in. The last case
    // names genres that exist already and is therefore accepted with both levels full.
    struct Case {
        const char *g1, *g2;
        int message, control;
    } cases[] = {
        {"sixteenth", "", 7, 1004},
        {"genre3", "sixteenth", 7, 1005},
        {"genre3", "genre4", 0, 0},
    };
    for (const Case& c : cases) {
        Open();
        Type(IDC_ADDITEM_TITLE, "題");
        Type(IDC_ADDITEM_READING, "ダイ");
        Type(IDC_ADDITEM_GENRE1, c.g1);
        Type(IDC_ADDITEM_GENRE2, c.g2);
        if (c.message) {
            MovieOkResult r = Ok();
            EXPECT_EQ(r.outcome, kOkRefused) << c.g1 << c.g2;
            EXPECT_EQ(r.verdict.message, c.message);
            EXPECT_EQ(r.verdict.control, c.control);
        } else {
            Handle h = OkAndStore();
            ASSERT_NE(h, kNull);
            // The form's names are turned into their numbers: genre3 in the high four bits and
            // genre4 in the low ones make 0x34.
            EXPECT_EQ(MovieGenre(At<MovieNode>(h)), 0x34);
        }
    }
}

TEST_F(MovieFormTest, ADuplicateTitleIsAskedAbout) {
    ASSERT_NE(Register("用心棒", "ヨウジンボウ"), kNull);
    sys.boxes.clear();
    // No leaves the dialog open on the title
    Open();
    Type(IDC_ADDITEM_TITLE, "用心棒");
    // The reading is typed in hiragana while the stored movie's was katakana. Both give the same
    // key, so the duplicate is found.
    Type(IDC_ADDITEM_READING, "ようじんぼう");
    sys.QueueAnswer(kIdNo);
    MovieOkResult r = Ok();
    EXPECT_EQ(r.outcome, kOkRefused);
    EXPECT_EQ(r.verdict.message, 0);
    // Message 0 with a control means that the user has already been asked: nothing more is shown
    // and the focus returns to the title.
    EXPECT_EQ(r.verdict.control, 1000);
    EXPECT_EQ(sys.Texts(), std::vector<std::string>{"025 同名のタイトルがあります。登録しますか?"});
    // Yes stores a second movie of that title, after the first
    sys.QueueAnswer(kIdYes);
    // The dialog is still open with the same texts, so pressing OK again asks again, and this time
    // Yes is waiting.
    Handle second = OkAndStore();
    ASSERT_NE(second, kNull);
    EXPECT_EQ(Model.movieCount, 2u);
    // A movie with an equal reading is put behind the ones already there, so the newcomer's
    // predecessor is the first movie of that title.
    EXPECT_EQ(+At<MovieNode>(second)->prev, FindMovie("用心棒"));
    // another title of the same reading is no duplicate, and changing a movie is none of itself
    sys.boxes.clear();
    Open(second);
    // The blank at the end is trimmed before the comparison, so the title still equals the other
    // movie's and the question comes.
    Type(IDC_ADDITEM_TITLE, "用心棒 ");
    Type(IDC_ADDITEM_VIEWING_DATE, "2004");
    sys.QueueAnswer(kIdYes);
    ASSERT_NE(OkAndStore(), kNull);  // still the first's duplicate
    EXPECT_EQ(sys.Texts().size(), 1u);
    Open(FindMovie("用心棒"));
    // The reading stays the same and the title alone differs, which is enough for no question to
    // be asked; none is answered here either.
    Type(IDC_ADDITEM_TITLE, "用心棒・改");
    sys.boxes.clear();
    ASSERT_NE(OkAndStore(), kNull);
    EXPECT_EQ(sys.Texts(), std::vector<std::string>{});
}

TEST_F(MovieFormTest, AChangeThatMakesTheRecordTooLongIsRefusedWithMessage24) {
    Handle m = Register("題", "ダイ");
    ASSERT_NE(m, kNull);
    // a memo that leaves room for exactly the record as it is
    uint32_t before = At<MovieNode>(m)->recordLength;
    Display(m);
    // The memo adds exactly its own length to the record: before + (maximum - before - 2) is the
    // maximum less 2, which the check after saving confirms.
    std::string memo(kMaxRecordLength - before - 2, 'x');
    ASSERT_EQ(SaveMemo(m, memo.c_str()), kMemoSaved);
    ASSERT_EQ(+At<MovieNode>(m)->recordLength, kMaxRecordLength - 2);
    // two bytes more fit, three do not
    Open(m);
    Type(IDC_ADDITEM_TITLE, "題題");  // + 2 bytes
    Handle changed = OkAndStore();
    ASSERT_NE(changed, kNull);
    EXPECT_EQ(+At<MovieNode>(changed)->recordLength, kMaxRecordLength);
    Open(changed);
    // 題題 takes four bytes and 題題a five. The record already has its full length, so the one extra
    // byte is refused, and the title is named as the control.
    Type(IDC_ADDITEM_TITLE, "題題a");
    MovieOkResult r = Ok();
    EXPECT_EQ(r.outcome, kOkRefused);
    EXPECT_EQ(r.verdict.message, 24);
    EXPECT_EQ(r.verdict.control, 1000);
}

TEST_F(MovieFormTest, TheLongestNamesAreAccepted) {
    const std::string kana254(254, '\xB1');
    Open();
    Type(IDC_ADDITEM_READING, kana254);
    Type(IDC_ADDITEM_TITLE, std::string(255, 'T'));  // 255 + 256 = 511 bytes with the NULs
    Handle h = OkAndStore();
    ASSERT_NE(h, kNull);
    // The fixed part covers both names with their NULs: 254 + 1 for the reading and 255 + 1 for
    // the title.
    EXPECT_EQ(+At<MovieNode>(h)->fixedLength, 511);
    ASSERT_EQ(Reload(), 0);
    EXPECT_NE(FindMovie(std::string(255, 'T').c_str()), kNull);
    // an information part of 511 bytes is taken, 512 are not
    for (int image : {253, 254}) {
        Open();
        // The image length in the title keeps the two movies apart, so the second does not meet
        // the duplicate question.
        Type(IDC_ADDITEM_TITLE, "題" + std::to_string(image));
        Type(IDC_ADDITEM_READING, "ダイ");
        Type(IDC_ADDITEM_YEAR, "1999" + std::string(124, 'y'));
        Type(IDC_ADDITEM_COUNTRY, std::string(128, 'c'));
        Type(IDC_ADDITEM_IMAGE, std::string(static_cast<size_t>(image), 'i'));  // typed by hand: stored as it is
        if (image == 253) {
            h = OkAndStore();
            ASSERT_NE(h, kNull);
            // The node keeps half the length of the information part, rounded down: 511 bytes give
            // 255.
            EXPECT_EQ(+At<MovieNode>(h)->infoHalf, 255);
        } else {
            MovieOkResult r = Ok();
            EXPECT_EQ(r.verdict.message, 21);
            EXPECT_EQ(r.verdict.control, 1003);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Accepted forms: the record the store reads back
// ---------------------------------------------------------------------------------------------

TEST_F(MovieFormTest, AnAcceptedFormIsStoredAsExactlyThisRecord) {
    DefineStaffTypes();
    DefineItem(&Model.movieItems, "上映時間", kDetailItemBit | kAttributeNumber | 1);
    // An information text starts with a code byte, 0x10 plus the number of its item, so 0x19
    // belongs to item 9, defined next. The literal is split because a hex escape would take the
    // following digits as its own.
    Handle kurosawa = AddPerson(Key("クロサワ").c_str(), "黒澤", "\x19" "1910.3.23");
    DefineItem(&Model.personItems, "生年", kDetailItemBit | kAttributeDate | 9);
    SetImageFolder("C:\\Images");
    (void)kurosawa;
    CurrentHeader.flags = kFlagGenre1Field | kFlagGenre2Field | kFlagSupplementField | kFlagPersonalInfoField |
                          kFlagStaffMemoField;

    Open();
    // The blank at the end is typed on purpose; the stored title has to be without it.
    Type(IDC_ADDITEM_TITLE, "椿三十郎 ");
    Type(IDC_ADDITEM_READING, "つばきさんじゅうろう");
    Type(IDC_ADDITEM_VIEWING_DATE, "2004.5");
    Type(IDC_ADDITEM_YEAR, "1962");
    Type(IDC_ADDITEM_COUNTRY, "/日本");
    Type(IDC_ADDITEM_GENRE1, "時代劇");
    Type(IDC_ADDITEM_GENRE2, "活劇");
    // One answer is queued because one name, 原作, is unknown. It is asked about when OK reads the
    // text, and its second line then finds the item defined.
    sys.QueueItemAttribute(kItemAttributeText);
    // Traced against the record below: full-width ９６ becomes 96, the line with 原作 and no text
    // disappears, 原作 takes item number 2, and the line that begins with a colon is kept as text
    // without an item.
    Type(IDC_ADDITEM_SUPPLEMENT, "上映時間：９６分\r\n原作：\r\n原作：山本周五郎\r\n：白黒\r\n");
    // The path differs from the folder setting in case; it must still be recognized as inside, and
    // only the part after the folder is stored.
    Type(IDC_ADDITEM_IMAGE, "c:\\IMAGES\\tsubaki.jpg");
    // an existing person picked by completion, a new one, and one with a staff memo
    CompletionTextChanged(&d->completion, "くろ");
    ASSERT_EQ(d->completion.count, 1);
    Type(IDC_ADDITEM_STAFF_TYPE, "監督");
    // Choosing a known person fills the fields from the record, the information in its readable
    // form, and the verdict names the memo as the next control.
    StaffOutcome o = ChooseStaffPerson(d.get(), ChooseCompletion(&d->completion));
    EXPECT_EQ(o.verdict.control, IDC_ADDITEM_STAFF_MEMO);
    EXPECT_STREQ(d->form.staff.info, "生年：1910.3.23");
    EXPECT_EQ(ApplyStaffFields(d.get()).verdict.message, 0);
    EXPECT_EQ(AddStaff("出演", "みふね", "三船", "生年：1920.4.1").verdict.message, 0);
    EXPECT_EQ(AddStaff("撮影", "ミヤガワ", "宮川", "", "白黒撮影").verdict.message, 0);
    // Rows show the reading as its half-width key without voiced marks, so ミヤガワ appears as ﾐﾔｶﾜ.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"黒澤|ｸﾛｻﾜ|監督|生年：1910.3.23|", "三船|ﾐﾌﾈ|出演|生年：1920.4.1|",
                                                 "宮川|ﾐﾔｶﾜ|撮影||白黒撮影"}));
    // OK and the storing command are called separately here, so that the record can be looked at
    // in the buffer between the two.
    MovieOkResult r = Ok();
    ASSERT_EQ(r.outcome, kOkStored) << r.verdict.message;
    // the image in the buffer: person handles in the staff area, MovieWord bit 15 clear
    std::string image(reinterpret_cast<const char*>(MovieRecordBuffer), r.length);
    EXPECT_EQ(ReadU16(MovieRecordBuffer + kMovieWordAt) & kMovieDirectStaff, 0);
    // The person follows one byte into the first staff entry. At this stage it is the handle in
    // memory; the record in the file has the person's file offset there.
    EXPECT_EQ(ReadU32(MovieRecordBuffer + kMovieHeadSize + 1), kurosawa);
    uint8_t widths[5] = {100, 60, 50, 70, 60};
    CloseMovieDialog(d.get(), widths);
    EXPECT_EQ(CurrentHeader.columnWidths[0], 100);
    ASSERT_NE(StoreRegisteredMovie(r.length).movie, kNull);

    ASSERT_EQ(Reload(), 0);
    for (auto& t : sys.Texts()) ADD_FAILURE() << t;
    Handle h = FindMovie("椿三十郎");
    ASSERT_NE(h, kNull);
    // The reload builds the model anew, so persons are looked up again and handles from before it
    // are no longer used.
    Handle mifune = FindPerson("三船"), miyagawa = FindPerson("宮川");
    kurosawa = FindPerson("黒澤");
    ASSERT_NE(mifune, kNull);
    ASSERT_NE(miyagawa, kNull);
    EXPECT_EQ(InfoOf(mifune), "\x19" "1920.4.1");
    EXPECT_EQ(InfoOf(kurosawa), "\x19" "1910.3.23");
    // the new names have their records: genres 1 and 1, staff type 0, movie item slot 2
    EXPECT_EQ(Names(Model.staffTypes), (std::vector<std::string>{"監督", "出演", "撮影"}));
    EXPECT_EQ(Names(Model.movieItems), (std::vector<std::string>{"上映時間", "原作"}));
    EXPECT_STREQ(GenreName(Model.genres[0].byNumber, 1), "時代劇");
    EXPECT_STREQ(GenreName(Model.genres[1].byNumber, 1), "活劇");
    // No code is negative, so a 0 after the loop proves that the type was found and did not merely
    // keep its starting value.
    int camera = -1;
    for (Handle t = Model.staffTypes.head; t != kNull; t = At<DefinitionNode>(t)->next)
        if (!std::strcmp(At<DefinitionNode>(t)->name, "撮影")) camera = At<DefinitionNode>(t)->code;
    EXPECT_EQ(camera, 0);  // the lowest free code

    // The rows keep the order in which they were applied, not that of their codes: 監督 is 1, 出演 is
    // 2 and the newly created 撮影 is 0.
    MovieStaffSpec staff[] = {{1, At<PersonNode>(kurosawa)->fileOffset, nullptr},
                              {2, At<PersonNode>(mifune)->fileOffset, nullptr},
                              {0, At<PersonNode>(miyagawa)->fileOffset, "白黒撮影"}};
    MovieSpec m;
    std::string key = Key("ツバキサンジュウロウ");
    m.reading = key.c_str();
    m.title = "椿三十郎";
    m.date = PackDate(2004, 5, 0);
    m.genreCode = 0x11;
    m.staff = staff;
    m.staffCount = 3;
    m.yearCountry = "1962/日本";
    // Every piece begins with 0x10 plus its item number: 0x11 for 上映時間, 0x12 for 原作, and 0x10 for
    // the text that has no item.
    m.supplement = "\x11" "96分" "\x12" "山本周五郎" "\x10" "白黒";
    m.imageName = "tsubaki.jpg";
    uint8_t expected[kMaxRecordLength];
    // The expected bytes are built from the spec without the dialog, so the comparison covers the
    // whole record and not just the fields one thinks of.
    uint32_t n = BuildMovieRecord(expected, sizeof expected, m);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(Record(h), std::string(reinterpret_cast<const char*>(expected), n));
    // and so the image, but for the person handles and bit 15
    EXPECT_EQ(image.size(), n);
    // the store's reader gives the texts back
    Display(h);
    EXPECT_STREQ(CurrentRecordArea.text, "1962/日本");
    EXPECT_EQ(MovieDate(At<MovieNode>(h)), PackDate(2004, 5, 0));
    EXPECT_EQ(+At<MovieNode>(h)->productionYear, 1962);

    // opened again, the dialog shows what was typed, in its stored form
    Open(h);
    EXPECT_STREQ(d->form.title, "椿三十郎");
    // The typed reading does not come back, only its key: ば loses its voiced mark and the small ゅ
    // becomes a full ﾕ.
    EXPECT_STREQ(d->form.reading, "ﾂﾊｷｻﾝｼﾕｳﾛｳ");
    EXPECT_STREQ(d->form.viewingDate, "2004.5");
    EXPECT_STREQ(d->form.year, "1962");
    EXPECT_STREQ(d->form.country, "/日本");
    EXPECT_STREQ(d->form.genre1, "時代劇");
    EXPECT_STREQ(d->form.genre2, "活劇");
    EXPECT_STREQ(d->form.supplement, "上映時間：96分\r\n原作：山本周五郎\r\n：白黒");
    EXPECT_STREQ(d->form.imageName, "tsubaki.jpg");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"黒澤|ｸﾛｻﾜ|監督|生年：1910.3.23|", "三船|ﾐﾌﾈ|出演|生年：1920.4.1|",
                                                 "宮川|ﾐﾔｶﾜ|撮影||白黒撮影"}));
    EXPECT_EQ(d->staff.selected, 0);
    // Filling the form from a stored movie is no change, so OK or Cancel would close the dialog at
    // once.
    EXPECT_EQ(d->flags, 0u);
}

TEST_F(MovieFormTest, PartialDatesAndImageNamesAreStoredAsTheRulesSay) {
    // A null folder means that no image folder is set; a relative name is then stored as typed.
    // The root "D:\\" already ends in a backslash, and d:\c.jpg must still give c.jpg. Dates may
    // be typed with slashes but are shown with dots.
    struct Case {
        const char* date;
        uint32_t packed;
        const char* folder;
        const char* image;
        const char* stored;
        const char* shown;  // the date field when opened again
    } cases[] = {
        {"2004", PackDate(2004, 0, 0), nullptr, "", "", "2004"},
        {"2004.5", PackDate(2004, 5, 0), "C:\\Images", "sub\\a.jpg", "sub\\a.jpg", "2004.5"},
        {"2004.5.1", PackDate(2004, 5, 1), "C:\\Images", "C:\\Images\\b.jpg", "b.jpg", "2004.5.1"},
        {"2026.6.15", PackDate(2026, 6, 15), "D:\\", "d:\\c.jpg", "c.jpg", "2026.6.15"},   // a drive's root
        {"", 0, nullptr, "relative.jpg", "relative.jpg", ""},                               // typed by hand
        {"2004/5/1", PackDate(2004, 5, 1), nullptr, ">画像ﾌｫﾙﾀﾞ設定後に指定して下さい", "", "2004.5.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        CreateCatalogue();
        if (c.folder) SetImageFolder(c.folder);
        Open();
        Type(IDC_ADDITEM_TITLE, "題");
        Type(IDC_ADDITEM_READING, "ダイ");
        Type(IDC_ADDITEM_VIEWING_DATE, c.date);
        // The text that begins with > is the hint which the form shows by itself without a folder.
        // It is left in place to prove that it is not stored as an image name.
        if (c.image[0] != '>') Type(IDC_ADDITEM_IMAGE, c.image);
        Handle h = OkAndStore();
        ASSERT_NE(h, kNull);
        EXPECT_EQ(MovieDate(At<MovieNode>(h)), c.packed);
        Display(h);
        const char* text = CurrentRecordArea.text;
        // The image name lies behind the NUL of the year and country text and is there only when
        // the flag says so. It is copied out before Open displays the movie again and refills the
        // shared area.
        std::string image = (CurrentRecordArea.flags & kHasImageName) ? text + std::strlen(text) + 1 : "";
        EXPECT_EQ(image, c.stored);
        Open(h);
        EXPECT_STREQ(d->form.viewingDate, c.shown);
    }
}

TEST_F(MovieFormTest, TheStoredFormOfYearsCountriesAndReadings) {
    // The key is not the text shown: ヲン is kept as DE DF and comes back as ｦﾝ, だい as C0 B2 and
    // comes back as ﾀｲ. Year and country are stored as one text with no separator added, and
    // opening splits them again, 1965年米国 into 1965年 and 米国.
    struct Case {
        const char *reading, *title, *year, *country;
        const char *key, *yearCountry, *shownYear, *shownCountry, *shownReading;
    } cases[] = {
        // an empty reading is the title's; a title of letters gives an upper-case key
        {"", "Alien", "1979", "米", "ALIEN", "1979米", "1979", "米", "ALIEN"},
        {"ヲン", "題", "S40", "/日本 ", "\xDE\xDF", "S40/日本", "S40", "/日本", "ｦﾝ"},
        {"だい", "題", "1965年", "米国", "\xC0\xB2", "1965年米国", "1965年", "米国", "ﾀｲ"},
        {"だい", "題", "", "", "\xC0\xB2", "", "", "", "ﾀｲ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        CreateCatalogue();
        Open();
        Type(IDC_ADDITEM_TITLE, c.title);
        // Empty cells are not typed, so those fields stay as the empty dialog left them.
        if (c.reading[0]) Type(IDC_ADDITEM_READING, c.reading);
        if (c.year[0]) Type(IDC_ADDITEM_YEAR, c.year);
        if (c.country[0]) Type(IDC_ADDITEM_COUNTRY, c.country);
        Handle h = OkAndStore();
        ASSERT_NE(h, kNull);
        EXPECT_STREQ(MovieReading(At<MovieNode>(h)), c.key);
        ASSERT_EQ(Reload(), 0);
        // The handle from before the reload is replaced; the checks from here on concern what the
        // file gave back.
        h = FindMovie(c.title);
        ASSERT_NE(h, kNull);
        Display(h);
        EXPECT_STREQ(CurrentRecordArea.text, c.yearCountry);
        Open(h);
        EXPECT_STREQ(d->form.year, c.shownYear);
        EXPECT_STREQ(d->form.country, c.shownCountry);
        EXPECT_STREQ(d->form.reading, c.shownReading);
    }
}

// The record is built directly, because the dialog itself would refuse such a text and could never
// store it.
TEST_F(MovieFormTest, AYearCountryTextWithoutAYearOpensInTheYearField) {
    MovieSpec m;
    std::string key = Key("ダイ");
    m.reading = key.c_str();
    m.title = "題";
    m.yearCountry = "不明";
    ASSERT_GT(BuildMovieRecord(MovieRecordBuffer, sizeof MovieRecordBuffer, m), 0u);
    Handle h = CommitMovie(0, 0);
    ASSERT_NE(h, kNull);
    Open(h);
    EXPECT_STREQ(d->form.year, "不明");
    EXPECT_STREQ(d->form.country, "");
    // stored so, it is refused when the dialog reaches OK: it has no year
    Type(IDC_ADDITEM_TITLE, "題2");
    // Without the new title OK would find nothing changed and close; the edit makes it check the
    // form and reach the year.
    MovieOkResult r = Ok();
    EXPECT_EQ(r.verdict.message, 22);
    EXPECT_EQ(r.verdict.control, 1006);
}

TEST_F(MovieFormTest, TheBrowsedImageMustLieInTheImageFolder) {
    char out[260];
    EXPECT_EQ(ImageNameFromPath("C:\\Images\\a.jpg", out, sizeof out).message, 71);  // no folder
    SetImageFolder("C:\\画像");
    // A path must go on behind the folder with a backslash and a name. The folder itself, with or
    // without its backslash, fails, and so does a folder that shares only the beginning, such as
    // C:\画.
    struct Case {
        const char* path;
        int message;
        const char* name;
    } cases[] = {
        {"C:\\画像\\a.jpg", 0, "a.jpg"},
        {"c:\\画像\\sub\\b.JPG", 0, "sub\\b.JPG"},
        {"C:\\画像", 71, ""},
        {"C:\\画像\\", 71, ""},
        {"C:\\画\\a.jpg", 71, ""},
        {"D:\\画像\\a.jpg", 71, ""},
    };
    for (const Case& c : cases) {
        // Cleared so that the name from the case before cannot pass for the result of this one.
        out[0] = 0;
        CheckResult r = ImageNameFromPath(c.path, out, sizeof out);
        EXPECT_EQ(r.message, c.message) << c.path;
        if (!c.message) {
            EXPECT_STREQ(out, c.name);
        } else {
            EXPECT_EQ(r.control, 1015);
        }
    }
    // the dialog's field takes the name and the dialog counts it as a change
    Open();
    EXPECT_EQ(BrowsedImage(d.get(), "C:\\画像\\x.jpg").message, 0);
    EXPECT_STREQ(d->form.imageName, "x.jpg");
    // The name did not come through an edit of the focused control, so BrowsedImage has to set the
    // change flag itself.
    EXPECT_EQ(d->flags, +kMovieChanged);
    EXPECT_EQ(BrowsedImage(d.get(), "C:\\y.jpg").control, 1015);
    EXPECT_STREQ(d->form.imageName, "x.jpg");
    // a trail byte that is a letter is compared exactly, never without case: ア is 83 41
    Model.imageFolder = kNull;
    SetImageFolder("C:\\\x83\x41");
    // Taken alone, 41 and 61 are the letters A and a; here they are the second halves of two
    // different characters. A comparison that folds case byte by byte would accept this path.
    EXPECT_EQ(ImageNameFromPath("C:\\\x83\x61\\a.jpg", out, sizeof out).message, 71);
    EXPECT_EQ(ImageNameFromPath("C:\\\x83\x41\\a.jpg", out, sizeof out).message, 0);
}

TEST_F(MovieFormTest, CancelAsksOnlyAfterAChange) {
    Open();
    // The result tells whether the dialog may close: true at once without a change, otherwise the
    // answer to the question.
    EXPECT_TRUE(CancelMovieDialog(d.get()));
    EXPECT_TRUE(sys.boxes.empty());
    Type(IDC_ADDITEM_TITLE, "題");
    sys.QueueAnswer(kIdNo);
    EXPECT_FALSE(CancelMovieDialog(d.get()));
    ASSERT_EQ(sys.boxes.size(), 1u);
    EXPECT_EQ(sys.boxes[0].text, "026 入力データを取り消してよいですか");
    EXPECT_TRUE(sys.boxes[0].style & kMbDefButton2);  // No preselected
    sys.QueueAnswer(kIdYes);
    EXPECT_TRUE(CancelMovieDialog(d.get()));
    // a dirty staff field alone counts as well
    Open();
    // Set directly because typing into a staff field would set the other flag too, and this case
    // is about the staff flag alone.
    d->flags = kMovieStaffDirty;
    sys.QueueAnswer(kIdYes);
    EXPECT_TRUE(CancelMovieDialog(d.get()));
    // Three questions in all: No, Yes and the Yes for the staff field. The untouched dialog at the
    // start added none.
    EXPECT_EQ(sys.boxes.size(), 3u);
}

TEST_F(MovieFormTest, ClosingKeepsTheColumnWidthsAndDropsNamesNeverWritten) {
    Open();
    Type(IDC_ADDITEM_TITLE, "題");
    Type(IDC_ADDITEM_READING, "ダイ");
    // A second genre without a first one is the chosen fault: it is found after the detail text
    // has been read, so the new item already exists when OK is refused.
    Type(IDC_ADDITEM_GENRE2, "宇宙");
    sys.QueueItemAttribute(kItemAttributeText);
    Type(IDC_ADDITEM_SUPPLEMENT, "原作：誰か");
    EXPECT_EQ(Ok().verdict.message, 6);
    EXPECT_EQ(Names(Model.movieItems), std::vector<std::string>{"原作"});  // in memory only
    uint8_t widths[5] = {10, 20, 30, 40, 150};
    CloseMovieDialog(d.get(), widths);
    // The item's record was never written, so closing takes the name out of memory again; left
    // there, later dialogs would offer a name that the file does not know.
    EXPECT_EQ(Names(Model.movieItems), std::vector<std::string>{});
    EXPECT_EQ(std::vector<uint8_t>(CurrentHeader.columnWidths, CurrentHeader.columnWidths + 5),
              (std::vector<uint8_t>{10, 20, 30, 40, 150}));
}

}  // namespace
}  // namespace kv
