// Detail items: box texts checked and encoded into the exact TextItemList bytes, with the
// message and line of every fault, new names with their attribute, slot and record, the names
// left unwritten, and the texts the boxes are filled with.
#include "edit/detail_items.h"

#include <gtest/gtest.h>

#include "edit/edit_fixture.h"

namespace kv {
namespace {

// The check returns the control number it was given in verdict.control, for a refused text and a
// declined one alike, so the cases expect this value back.
constexpr int kBox = 1003;
// An attribute code without a slot: the slot bits are zero and "| n" adds the slot. The same bare
// value is the answer to an attribute question and the code a checked new name holds until the
// encoding gives it a slot.
constexpr uint8_t kText = kDetailItemBit | kAttributeText;
constexpr uint8_t kNumber = kDetailItemBit | kAttributeNumber;
constexpr uint8_t kDate = kDetailItemBit | kAttributeDate;

// One name put into a definition table before the text is checked. Its code already holds a slot,
// so a new name in the text has to take a slot that no preset uses.
struct Preset {
    const char* name;
    uint8_t code;  // attribute and slot
};

// The movie items of most cases: a number in slot 1, a text in slot 2, a date in slot 4.
const std::vector<Preset> kMovieItems = {{"上映時間", kNumber | 1}, {"原作", kText | 2}, {"公開日", kDate | 4}};

// One row of the check table. The status decides which fields count: message and line are compared
// only for a refused text, encoded only for an accepted one. The last two members have defaults,
// so a row that needs no attribute answer and uses the usual movie items can leave them out.
struct CheckCase {
    const char* what;
    std::string box;
    DetailStatus status;
    int message;             // refused: 9, 10 or 17
    int line;
    // Each entry is one byte, 0x10 plus the slot, followed by the value; slot 0 is free text.
    // "原作：下" with 原作 in slot 2 becomes 0x12 and the two bytes of 下, without a separator or line
    // break.
    std::string encoded;     // accepted: the TextItemList without its NUL
    // Replies to the attribute questions, taken in the order in which new names occur. Their
    // number is also the expected number of questions, so a case whose new name must be refused
    // unasked lists no answer for it.
    std::vector<uint8_t> answers = {};
    std::vector<Preset> preset = kMovieItems;
};

// 27 bytes is the longest name accepted: 13 kana of two bytes make 26, and the A adds the odd one.
// The next string has 14 kana, 28 bytes, and is refused as soon as it has a value.
const std::string k27 = "あいうえおかきくけこさしすA";  // 27 bytes
const std::string k28 = "あいうえおかきくけこさしすせ";  // 28 bytes

// Message 9 stands for a line without a separator or with too long a name, 10 for an eighth name,
// 17 for a value that does not suit its attribute. Literals such as "\x14" "2004.5" are written in
// two pieces because a hex escape takes in every hex digit that follows it. With the usual presets
// slots 1, 2 and 4 are taken, so the first new name gets slot 3 and the byte 0x13.
const CheckCase kCases[] = {
    {"an empty box", "", kDetailAccepted, 0, 0, ""},
    {"only the template lines", "上映時間：\r\n原作：\r\n公開日：\r\n：", kDetailAccepted, 0, 0, ""},
    {"free text after a full-width colon", "：字幕版で鑑賞", kDetailAccepted, 0, 0, "\x10字幕版で鑑賞"},
    {"free text after an ASCII colon", ":no subtitles", kDetailAccepted, 0, 0, "\x10no subtitles"},
    {"a text item", "原作：山本周五郎", kDetailAccepted, 0, 0, "\x12山本周五郎"},
    {"trailing blanks go, leading ones stay", "原作：  山本   ", kDetailAccepted, 0, 0, "\x12  山本"},
    {"the first separator splits", "原作：A:B：C", kDetailAccepted, 0, 0, "\x12" "A:B：C"},
    {"a value ending in a lead byte and a blank keeps both", "原作：a\x82 \r\n", kDetailAccepted, 0, 0,
     "\x12" "a\x82 "},
    {"two lines of one item are two entries", "原作：上\r\n原作：下", kDetailAccepted, 0, 0, "\x12上\x12下"},
    {"several items in box order", "公開日：2004.5\r\n：メモ\r\n上映時間：95", kDetailAccepted, 0, 0,
     "\x14" "2004.5" "\x10メモ" "\x11" "95"},
    {"empty lines and unfilled lines are dropped", "\r\n原作：\r\n\r\n：x\r\n\r\n", kDetailAccepted, 0, 0, "\x10x"},
    {"plain text without a colon", "：a\r\n字幕版で鑑賞\r\n", kDetailRefused, 9, 2, ""},
    {"every line counts, empty ones too", "\r\n\r\n\r\nabc", kDetailRefused, 9, 4, ""},
    {"a lone LF ends a line too", "：a\nb", kDetailRefused, 9, 2, ""},
    {"a trail byte is no separator", "メF", kDetailRefused, 9, 1, ""},  // メ is 83 81, "：" 81 46
    {"a name of 28 bytes", k28 + "：x", kDetailRefused, 9, 1, ""},
    {"a name of 28 bytes without a value is dropped", k28 + "：", kDetailAccepted, 0, 0, ""},
    {"a name of 27 bytes", k27 + "：x", kDetailAccepted, 0, 0, "\x13x", {kText}},
    {"a new name takes the lowest free slot", "監督補：x", kDetailAccepted, 0, 0, "\x13x", {kText}},
    {"a name with a trail byte 81", "メFile：x", kDetailAccepted, 0, 0, "\x13x", {kText}},
    {"blanks belong to the name", " 原作：x", kDetailAccepted, 0, 0, "\x13x", {kText}},
    {"the eighth name",
     "a：1\r\nb：2\r\nc：3\r\nd：4\r\n\r\nh：8",
     kDetailRefused, 10, 6, "", {kText, kText, kText, kText},
     {{"上映時間", kNumber | 1}, {"原作", kText | 2}, {"公開日", kDate | 4}}},
    {"the eighth name, used in no movie", "八番目：x", kDetailRefused, 10, 1, "", {},
     {{"一", kText | 1}, {"二", kText | 2}, {"三", kText | 3}, {"四", kText | 4},
      {"五", kText | 5}, {"六", kText | 6}, {"七", kText | 7}}},
    {"a seventh name is accepted", "七：x", kDetailAccepted, 0, 0, "\x17x", {kText},
     {{"一", kText | 1}, {"二", kText | 2}, {"三", kText | 3}, {"四", kText | 4},
      {"五", kText | 5}, {"六", kText | 6}}},
    // number values
    {"a number of full-width digits", "上映時間：１２０分", kDetailAccepted, 0, 0, "\x11" "120分"},
    {"mixed digits", "上映時間：1２3", kDetailAccepted, 0, 0, "\x11" "123"},
    {"one digit", "上映時間：０", kDetailAccepted, 0, 0, "\x11" "0"},
    {"digits after other text stay", "上映時間：90分（１２０）", kDetailAccepted, 0, 0, "\x11" "90分（１２０）"},
    {"a number beginning with a kanji", "上映時間：約120分", kDetailRefused, 17, 1, ""},
    {"a number beginning with a blank", "上映時間： 120", kDetailRefused, 17, 1, ""},
    {"a number that is a full-width letter", "上映時間：Ａ", kDetailRefused, 17, 1, ""},
    {"a number item on line 3", "原作：x\r\n\r\n上映時間：長い", kDetailRefused, 17, 3, ""},
    // date values
    {"a year", "公開日：2004", kDetailAccepted, 0, 0, "\x14" "2004"},
    {"a year and month", "公開日：2004.5", kDetailAccepted, 0, 0, "\x14" "2004.5"},
    {"a full date", "公開日：2004.5.1", kDetailAccepted, 0, 0, "\x14" "2004.5.1"},
    {"a date followed by words", "公開日：2004.5.1 先行", kDetailAccepted, 0, 0, "\x14" "2004.5.1 先行"},
    {"the first year", "公開日：1800.1.1", kDetailAccepted, 0, 0, "\x14" "1800.1.1"},
    {"the last year", "公開日：4095.12.31", kDetailAccepted, 0, 0, "\x14" "4095.12.31"},
    {"a leap day", "公開日：2004.2.29", kDetailAccepted, 0, 0, "\x14" "2004.2.29"},
    {"month 13", "公開日：2004.13", kDetailRefused, 17, 1, ""},
    {"before the first year", "公開日：1799", kDetailRefused, 17, 1, ""},
    {"after the last year", "公開日：4096", kDetailRefused, 17, 1, ""},
    {"no leap day", "公開日：2003.2.29", kDetailRefused, 17, 1, ""},
    {"a date with a fourth part", "公開日：2004.5.1.2", kDetailRefused, 17, 1, ""},
    {"full-width digits are no date", "公開日：２００４", kDetailRefused, 17, 1, ""},
    // new names and their attributes
    {"a new number name converts its digits", "製作費：５億円", kDetailAccepted, 0, 0, "\x13" "5億円", {kNumber}},
    {"a new number name refuses words", "製作費：不明", kDetailRefused, 17, 1, "", {kNumber}},
    {"a new date name", "撮影日：1999.12", kDetailAccepted, 0, 0, "\x13" "1999.12", {kDate}},
    {"a new name is asked about once", "字幕：A\r\n字幕：B", kDetailAccepted, 0, 0, "\x13" "A" "\x13" "B", {kText}},
    {"a declined attribute", "原作：x\r\n字幕：A", kDetailDeclined, 0, 0, "", {kItemAttributeDeclined}},
    {"the first fault ends the check", "原作：x\r\n字幕版\r\n上映時間：長い", kDetailRefused, 9, 2, ""},
};

class DetailCheckTest : public EditTest {
public:
    // Inside the class this method hides the struct of the same name, which is why the type has to
    // be written as kv::Preset here.
    void Preset(DefinitionTable* table, const std::vector<kv::Preset>& items) {
        for (const kv::Preset& p : items) DefineItem(table, p.name, p.code);
    }
};

TEST_F(DetailCheckTest, BoxTextsAreCheckedAndEncodedToTheirBytes) {
    for (const CheckCase& c : kCases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new catalogue; otherwise the names that an earlier case added
        // would take up slots and change the codes expected here.
        CreateCatalogue();
        Preset(&Model.movieItems, c.preset);
        for (uint8_t a : c.answers) sys.QueueItemAttribute(a);
        // The list of questions grows over the whole loop, so only the difference from this count
        // belongs to the current case.
        size_t asked = sys.attributeQuestions.size();
        // The check rewrites the text it is given, so it works on a copy and the table row stays
        // as it is.
        std::string text = c.box;
        DetailCheck r = CheckDetailText(&text[0], &Model.movieItems, kBox);
        // A wrong status ends the whole test, not just this case, because the checks below depend
        // on it. The trace names the case that failed.
        ASSERT_EQ(r.status, c.status);
        EXPECT_EQ(sys.attributeQuestions.size() - asked, c.answers.size()) << "questions asked";
        if (c.status == kDetailRefused) {
            EXPECT_EQ(r.verdict.message, c.message);
            // The argument is the line number, counted from 1 and including empty lines:
            // "\r\n\r\n\r\nabc" gives 4.
            EXPECT_EQ(r.verdict.argument, c.line);
            EXPECT_EQ(r.verdict.control, kBox);
            continue;
        }
        if (c.status == kDetailDeclined) {
            // A declined question leaves no message to show, but the control is still reported.
            EXPECT_EQ(r.verdict.message, 0);
            EXPECT_EQ(r.verdict.control, kBox);
            continue;
        }
        EXPECT_EQ(r.verdict.message, 0);
        ASSERT_EQ(r.length, static_cast<int>(c.encoded.size()));
        // One byte more than the checked length, for the NUL. The filler 0x7F makes a terminator
        // that was not written show up in the comparison, which includes that last byte.
        std::vector<char> out(static_cast<size_t>(r.length) + 1, '\x7F');
        ASSERT_EQ(EncodeDetailText(text.c_str(), &Model.movieItems, out.data(), r.length), 0);
        EXPECT_EQ(std::string(out.data(), out.size()), c.encoded + '\0');
        // encoding in the compacted text itself gives the same bytes
        std::string again = text;
        // Encoding in place works because the output never overtakes the input: a name and its
        // separator, at least one byte, shrink to a single code byte, and the value keeps its
        // length. The new names already have their slots from the first encoding, so the codes are
        // the same.
        ASSERT_EQ(EncodeDetailText(again.c_str(), &Model.movieItems, &again[0], r.length), 0);
        EXPECT_EQ(std::string(again.c_str()), c.encoded);
        EXPECT_EQ(sys.boxes.size(), 0u);
    }
}

TEST_F(DetailCheckTest, TheBoxIsCompactedInPlace) {
    Preset(&Model.movieItems, kMovieItems);
    std::string text = "上映時間：１２０分\r\n原作：\r\n\r\n：字幕版   \r\n公開日：2004.5\r\n\r\n";
    DetailCheck r = CheckDetailText(&text[0], &Model.movieItems, kBox);
    ASSERT_EQ(r.status, kDetailAccepted);
    // The unfilled 原作 line, the empty lines and the last line break are gone, the blanks after 字幕版
    // are cut and the leading full-width digits have become ASCII.
    EXPECT_EQ(std::string(text.c_str()), "上映時間：120分\r\n：字幕版\r\n公開日：2004.5");
    // One code byte for each entry plus its value: "120分" has 5 bytes, "字幕版" 6 and "2004.5" 6, 20
    // in all. Neither line breaks nor the final NUL are counted.
    EXPECT_EQ(r.length, 1 + 5 + 1 + 6 + 1 + 6);
    // checking the compacted text again changes nothing
    std::string again = text.c_str();
    DetailCheck r2 = CheckDetailText(&again[0], &Model.movieItems, kBox);
    EXPECT_EQ(r2.length, r.length);
    EXPECT_EQ(std::string(again.c_str()), std::string(text.c_str()));
}

TEST_F(DetailCheckTest, ANewNameGetsItsAttributeAtTheCheckAndItsSlotAndRecordAtTheEncoding) {
    Preset(&Model.movieItems, kMovieItems);
    // Taken before the check, this size serves twice: the check must leave it unchanged, and the
    // encoding must put the new record exactly there.
    uint32_t size = CatalogueSize;
    sys.QueueItemAttribute(kNumber);
    std::string text = "製作費：１０００万円";
    DetailCheck r = CheckDetailText(&text[0], &Model.movieItems, kBox);
    ASSERT_EQ(r.status, kDetailAccepted);
    ASSERT_EQ(sys.attributeQuestions, std::vector<std::string>{"製作費"});
    Handle d = FindName(Model.movieItems, "製作費");
    ASSERT_NE(d, kNull);
    // The unary plus hands the macro a plain value instead of a reference to the node's field, and
    // a small integer is compared and printed as a number.
    EXPECT_EQ(+At<DefinitionNode>(d)->code, +kNumber);  // no slot yet
    EXPECT_EQ(+At<DefinitionNode>(d)->fileOffset, 0u);
    EXPECT_EQ(+At<DefinitionNode>(d)->order, 3u);       // at the end of the table
    EXPECT_EQ(CatalogueSize, size);                    // nothing written by the check

    char out[64];
    ASSERT_EQ(EncodeDetailText(text.c_str(), &Model.movieItems, out, r.length), 0);
    EXPECT_EQ(std::string(out), "\x13" "1000万円");
    EXPECT_EQ(+At<DefinitionNode>(d)->code, kNumber | 3);
    // Encoding marks the slot both as defined and as used, because this text gives the new name a
    // value.
    EXPECT_EQ(Model.usage[3] & (kUsageItemDefined | kUsageItemUsed), kUsageItemDefined | kUsageItemUsed);
    // the record: RecordWord 0x6020 + 10, code, order, the name
    EXPECT_EQ(+At<DefinitionNode>(d)->fileOffset, size);
    // Everything from the old end of the catalogue onwards, so the comparison also shows that
    // nothing follows the one record.
    std::string record = FileBytes().substr(size);
    // The length 10 counts the whole record: two bytes for the word, stored low byte first as 2A
    // 60, one for the code C3, one for the order 3, and six for the name.
    EXPECT_EQ(record, std::string("\x2A\x60\xC3\x03", 4) + "製作費");
    // a second encoding of the name writes nothing more
    ASSERT_EQ(EncodeDetailText(text.c_str(), &Model.movieItems, out, r.length), 0);
    EXPECT_EQ(FileBytes().substr(size), record);
    ExpectConsistent();
}

TEST_F(DetailCheckTest, PersonItemsTakeSlotsNineToFifteen) {
    // Slot 9 is taken here, so the new 誕生日 gets slot 10 and the byte 0x1A, while 出身 is encoded as
    // 0x19. Free text is 0x10 in this table as well.
    DefineItem(&Model.personItems, "出身", kText | 9);
    sys.QueueItemAttribute(kDate);
    std::string text = "誕生日：1950.1.2\r\n出身：東京\r\n：元俳優";
    DetailCheck r = CheckDetailText(&text[0], &Model.personItems, 1011);
    ASSERT_EQ(r.status, kDetailAccepted);
    char out[64];
    ASSERT_EQ(EncodeDetailText(text.c_str(), &Model.personItems, out, r.length), 0);
    EXPECT_EQ(std::string(out), "\x1A" "1950.1.2" "\x19東京" "\x10元俳優");
    // the movie items are another vocabulary
    EXPECT_EQ(Model.movieItems.head, kNull);
    EXPECT_EQ(Model.usage[2] & kUsageItemDefined, 0);
}

TEST_F(DetailCheckTest, ADeclinedAttributeIsAskedAgainAndAFailedValueKeepsTheChosenOne) {
    Preset(&Model.movieItems, kMovieItems);
    std::string text = "字幕：戸田";
    DetailCheck r = CheckDetailText(&text[0], &Model.movieItems, kBox);  // no answer: declined
    ASSERT_EQ(r.status, kDetailDeclined);
    ASSERT_NE(FindName(Model.movieItems, "字幕"), kNull);  // it stays, without an attribute
    // Code 0 means that no attribute has been chosen, which is why the next check asks about the
    // same name again.
    EXPECT_EQ(+At<DefinitionNode>(FindName(Model.movieItems, "字幕"))->code, 0u);

    sys.QueueItemAttribute(kNumber);
    text = "字幕：戸田";
    r = CheckDetailText(&text[0], &Model.movieItems, kBox);
    // The attribute is stored before the value is tested. 戸田 is no number and is refused, yet the
    // name stays a number item, and the third check accepts "2" without a question.
    ASSERT_EQ(r.status, kDetailRefused);
    EXPECT_EQ(r.verdict.message, 17);
    EXPECT_EQ(sys.attributeQuestions.size(), 2u);

    text = "字幕：2";
    r = CheckDetailText(&text[0], &Model.movieItems, kBox);
    ASSERT_EQ(r.status, kDetailAccepted);
    EXPECT_EQ(sys.attributeQuestions.size(), 2u);  // chosen once, not asked again
}

TEST_F(DetailCheckTest, TheCodesLeftFreeByWrittenNamesAreTakenLowestFirst) {
    DefineItem(&Model.movieItems, "一", kText | 1);
    DefineItem(&Model.movieItems, "三", kText | 3);
    for (int i = 0; i < 3; ++i) sys.QueueItemAttribute(kText);
    std::string text = "甲：a\r\n乙：b\r\n一：c\r\n丙：d";
    DetailCheck r = CheckDetailText(&text[0], &Model.movieItems, kBox);
    ASSERT_EQ(r.status, kDetailAccepted);
    char out[64];
    ASSERT_EQ(EncodeDetailText(text.c_str(), &Model.movieItems, out, r.length), 0);
    // Slots 1 and 3 are taken, so 甲 gets 2, 乙 gets 4 and 丙 gets 5, in the order of the lines. 一
    // keeps its slot 1 wherever its line stands.
    EXPECT_EQ(std::string(out), "\x12" "a" "\x14" "b" "\x11" "c" "\x15" "d");
    // The table order is the order of arrival, not of the slots: 甲 stands after 三 although its
    // slot is lower.
    EXPECT_EQ(Names(Model.movieItems), (std::vector<std::string>{"一", "三", "甲", "乙", "丙"}));
}

TEST_F(DetailCheckTest, NamesNeverWrittenAreRemovedWhenTheDialogCloses) {
    Preset(&Model.movieItems, kMovieItems);
    DefineItem(&Model.personItems, "出身", kText | 9);
    sys.QueueItemAttribute(kText);
    sys.QueueItemAttribute(kText);
    std::string movie = "字幕：x";
    std::string person = "趣味：y";
    ASSERT_EQ(CheckDetailText(&movie[0], &Model.movieItems, kBox).status, kDetailAccepted);
    ASSERT_EQ(CheckDetailText(&person[0], &Model.personItems, 1011).status, kDetailAccepted);
    // a name left without an attribute goes too
    std::string declined = "吹替：z";
    ASSERT_EQ(CheckDetailText(&declined[0], &Model.movieItems, kBox).status, kDetailDeclined);
    // One call clears both tables. Names without a record go, whether an attribute was chosen for
    // them or declined; the presets stay.
    RemoveUnwrittenNames();
    EXPECT_EQ(Names(Model.movieItems), (std::vector<std::string>{"上映時間", "原作", "公開日"}));
    EXPECT_EQ(Names(Model.personItems), std::vector<std::string>{"出身"});

    // a name the encoding wrote stays
    sys.QueueItemAttribute(kText);
    movie = "字幕：x";
    DetailCheck r = CheckDetailText(&movie[0], &Model.movieItems, kBox);
    char out[16];
    ASSERT_EQ(EncodeDetailText(movie.c_str(), &Model.movieItems, out, r.length), 0);
    RemoveUnwrittenNames();
    EXPECT_EQ(Names(Model.movieItems), (std::vector<std::string>{"上映時間", "原作", "公開日", "字幕"}));
    ExpectConsistent();
}

TEST_F(DetailCheckTest, AnEncodingThatDisagreesWithTheCheckIsAProgramError) {
    Preset(&Model.movieItems, kMovieItems);
    char out[64];
    // "原作：x" encodes to two bytes, so a promised length of 5 cannot come from a check of this
    // text.
    EXPECT_THROW(EncodeDetailText("原作：x", &Model.movieItems, out, 5), FatalExitCalled);
    // Here the length would be right, one code byte and x, so it is the name missing from the
    // table that ends the program.
    EXPECT_THROW(EncodeDetailText("未知：x", &Model.movieItems, out, 2), FatalExitCalled);
    EXPECT_THROW(EncodeDetailText("区切りなし", &Model.movieItems, out, 6), FatalExitCalled);
    EXPECT_EQ(sys.Texts(), (std::vector<std::string>(3, "200 Program error(21)")));
}

// A line without a separator gives an empty name and its whole text as the value, just like free
// text after a colon. Only separatorLength tells them apart: 0 for none, 1 for the ASCII colon, 2
// for the full-width one. A tab ends a line as a line break does, so "a\tb" gives the value "a"
// and the next line starts at offset 2.
TEST_F(DetailCheckTest, TheSplitterTakesNamesValuesAndLineBreaks) {
    struct Split {
        const char* text;
        std::string name, value;
        int separator;
        size_t next;  // offset of the next line
    } splits[] = {
        {"名前：値\r\nx", "名前", "値", 2, 10},
        {"名前:値  \rx", "名前", "値", 1, 10},
        {"：値\n", "", "値", 2, 5},
        {"値だけ", "", "値だけ", 0, 6},
        {"  ", "", "", 0, 2},
        {"a\tb", "", "a", 0, 2},
        {"：：", "", "：", 2, 4},
    };
    for (const Split& s : splits) {
        SCOPED_TRACE(s.text);
        DetailLine l;
        ASSERT_TRUE(SplitDetailLine(s.text, &l));
        // Name and value are pointers with lengths into the text, without a NUL of their own, so
        // the strings have to be built from both.
        EXPECT_EQ(std::string(l.text, static_cast<size_t>(l.nameLength)), s.name);
        EXPECT_EQ(std::string(l.value, static_cast<size_t>(l.valueLength)), s.value);
        EXPECT_EQ(l.separatorLength, s.separator);
        EXPECT_EQ(static_cast<size_t>(l.next - s.text), s.next);
    }
    DetailLine l;
    // At the end of the text there is no further line, which lets a caller loop until false. A
    // text of blanks is still one line, with an empty value.
    EXPECT_FALSE(SplitDetailLine("", &l));
}

class DetailFillTest : public EditTest {};

TEST_F(DetailFillTest, TheBoxesAreFilledWithTemplateAndStoredLines) {
    DefineItem(&Model.movieItems, "上映時間", kNumber | 1);
    DefineItem(&Model.movieItems, "原作", kText | 2);
    DefineItem(&Model.movieItems, "公開日", kDate | 4);
    char out[kDetailBoxRoom];
    // The meaning of source depends on the kind of fill: unused for the template, encoded entries
    // for the two stored kinds, and the box's own text for the missing lines. There an item counts
    // as present with an ASCII colon too, so "上映時間:95" gets no second line. An empty stored text
    // leaves the box empty even when the template is asked for.
    struct Fill {
        DetailFill fill;
        const char* source;
        const char* expected;
    } fills[] = {
        {DetailFill::kTemplate, nullptr, "上映時間：\r\n原作：\r\n公開日：\r\n："},
        {DetailFill::kStored, "\x12上\x12下\x10メモ", "原作：上\r\n原作：下\r\n：メモ"},
        {DetailFill::kStoredWithTemplate, "\x12上\x10メモ", "原作：上\r\n：メモ\r\n上映時間：\r\n公開日："},
        {DetailFill::kStoredWithTemplate, "", ""},
        {DetailFill::kMissingLines, "原作：上\r\n：メモ", "原作：上\r\n：メモ\r\n上映時間：\r\n公開日：\r\n"},
        {DetailFill::kMissingLines, "上映時間:95", "上映時間:95\r\n原作：\r\n公開日：\r\n"},
        {DetailFill::kMissingLines, "", "上映時間：\r\n原作：\r\n公開日：\r\n"},
    };
    for (const Fill& f : fills) {
        SCOPED_TRACE(f.expected);
        int n = FillDetailBox(f.fill, f.source, &Model.movieItems, out, sizeof out);
        EXPECT_EQ(std::string(out), f.expected);
        // The result is the length of the text without its NUL.
        EXPECT_EQ(n, static_cast<int>(std::strlen(f.expected)));
    }
    // what does not fit whole is left out
    int n = FillDetailBox(DetailFill::kTemplate, nullptr, &Model.movieItems, out, 21);
    // The first two lines take 12 and 8 bytes with their line breaks, and the NUL fills the room
    // of 21. The third line is dropped whole, not cut.
    EXPECT_EQ(std::string(out), "上映時間：\r\n原作：\r\n");
    EXPECT_EQ(n, 20);
}

TEST_F(DetailFillTest, AStoredTextFilledBackIntoTheBoxEncodesToTheSameBytes) {
    DefineItem(&Model.movieItems, "上映時間", kNumber | 1);
    DefineItem(&Model.movieItems, "原作", kText | 2);
    DefineItem(&Model.movieItems, "公開日", kDate | 4);
    // Values chosen to survive the round trip only if handled exactly: words after a date, leading
    // blanks, a colon inside a value, and entries out of table order. All three items are present,
    // so the fill adds no template line.
    const char* stored = "\x14" "2004.5.1 先行" "\x10  字幕版" "\x11" "120分" "\x12" "A:B";
    char box[kDetailBoxRoom];
    FillDetailBox(DetailFill::kStoredWithTemplate, stored, &Model.movieItems, box, sizeof box);
    DetailCheck r = CheckDetailText(box, &Model.movieItems, kBox);
    ASSERT_EQ(r.status, kDetailAccepted);
    char out[128];
    // The encoding has to read the box after the check has compacted it, since r.length was
    // counted for that text.
    ASSERT_EQ(EncodeDetailText(box, &Model.movieItems, out, r.length), 0);
    EXPECT_EQ(std::string(out), stored);
}

}  // namespace
}  // namespace kv
