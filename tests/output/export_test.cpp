// The text export, byte for byte: header, person list with alias lines, main lines with detail
// items, staff lines with their 80-byte breaking and same-name readings, and the memo rules.
#include "output/export.h"

#include <gtest/gtest.h>

#include "index/dates.h"
#include "index/reading.h"
#include "support/reading_key.h"
#include "store/commands.h"
#include "store/store_fixture.h"

namespace kv {
namespace {

// Builds small catalogues in the store fixture, exports them to a text file and compares the bytes
// with strings written out by hand. Helpers insert definitions, genres and films; Export runs
// ExportText and reads the file back, while Header gives the expected first line from the same
// path that SetUp copies into CurrentPath. Films take person handles, so people have to be added
// before the films that name them. Where PersonDisplayName is called directly, MarkSameNames comes
// first, once the films are committed. The item formatter is tested without the fixture and resets
// the model itself.
class ExportTest : public StoreTest {
public:
    void SetUp() override {
        StoreTest::SetUp();
        std::snprintf(CurrentPath, sizeof CurrentPath, "%s", path.c_str());
        out = Path("out.txt");
    }
    std::string Export(bool memos, bool persons) {
        // EXPECT, because gtest's ASSERT macros need a function that returns void; after a failure
        // the file is still read.
        EXPECT_EQ(ExportText(out.c_str(), memos, persons), 0);
        // Binary mode keeps CR LF as two bytes; text mode on Windows would turn the pair into LF
        // and hide a wrong line ending.
        std::ifstream in(out, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string Header(int memos, int persons) {
        return "HEADER (Kinovar) : Option=" + std::to_string(memos) + std::to_string(persons) + " from \"" + path +
               "\"\r\n";
    }
    Handle Define(DefinitionTable* t, const char* name, uint16_t code, uint16_t kind = kBitsStaffOrItem) {
        int r;
        Handle d = InsertDefinition(t, name, code, &r);
        EXPECT_EQ(r, 0);
        WriteDefinition(&Catalogue, d, kind);
        return d;
    }
    // Enters the node in byNumber and byOrder by hand. A film's genre byte carries level 0 in its
    // high four bits and level 1 in its low four: 0x12 is number 1 of level 0 with number 2 of
    // level 1, and 0x10 has no second genre.
    void Genre(int level, int number, const char* name) {
        Handle g = NewDefinitionNode(name);
        At<DefinitionNode>(g)->code = static_cast<uint8_t>(level == 0 ? number << 4 : number);
        Model.genres[level].byNumber[number] = g;
        Model.genres[level].byOrder[Model.genres[level].count++] = g;
        WriteDefinition(&Catalogue, g, kBitsGenre);
    }
    // The spec only points at the staff vector, which as a by-value parameter lives until
    // CommitMovie returns. Records are built in the shared MovieRecordBuffer, so each film is
    // committed before the next is built.
    Handle Film(const char* reading, const char* title, std::vector<MovieStaffSpec> staff, const char* memo,
                uint8_t genre = 0, uint32_t date = 0, const char* supplement = nullptr) {
        MovieSpec m;
        m.reading = reading;
        m.title = title;
        m.staff = staff.data();
        m.staffCount = static_cast<int>(staff.size());
        m.memo = memo;
        m.genreCode = genre;
        m.date = date;
        m.supplement = supplement;
        m.yearCountry = "1954/日本";
        EXPECT_GT(BuildMovieRecord(MovieRecordBuffer, sizeof MovieRecordBuffer, m), 0u);
        return CommitMovie(0, 0);
    }
    std::string out;
};

TEST_F(ExportTest, AnEmptyCatalogueWithoutThePersonListIsTheHeaderLine) {
    EXPECT_EQ(Export(true, false), Header(1, 0));
    EXPECT_EQ(Export(false, true), Header(0, 1) + "\tEnd of names\r\n");
}

TEST_F(ExportTest, EveryPartOfTheFormat) {
    Define(&Model.staffTypes, "監督", 0x0000);
    Define(&Model.staffTypes, "出演", 0x0101);
    Define(&Model.movieItems, "上映時間", 0x00C1);
    Define(&Model.personItems, "生年", 0x0049 | 0x80);
    Genre(0, 1, "ドラマ");
    Genre(1, 2, "侍");
    // The leading \x19 selects 生年: its low four bits, 9, match those of code 0xC9. The literal is
    // split because the hex escape would otherwise swallow the digits of 1910.
    Handle kurosawa = AddPerson(Key("くろさわあきら").c_str(), "黒澤明", "\x19" "1910");
    Handle yamadaS = AddPerson(Key("さんだ").c_str(), "山田");
    Handle mifune = AddPerson(Key("みふねとしろう").c_str(), "三船敏郎");
    Handle yamadaY = AddPerson(Key("やまだ").c_str(), "山田");
    Handle wo = AddPerson(Key("をがわ").c_str(), "をがわ");
    Film(Key("しちにんのさむらい").c_str(), "七人の侍",
         {{0, kurosawa, "総監督"}, {1, mifune, "菊千代"}, {1, yamadaY, nullptr}},
         "前半\t\r\n後半\tの続き\t", 0x12, PackDate(2001, 3, 4), "\x11" "207\x10" "白黒");
    // enough staff for the line to break at 80 bytes, and an undefined staff type
    Film(Key("にんきもの").c_str(), "人気者",
         {{1, mifune, nullptr}, {1, yamadaS, nullptr}, {1, wo, nullptr}, {0, kurosawa, nullptr},
          {1, mifune, "二役目の役名"}, {1, yamadaY, nullptr}, {7, kurosawa, nullptr}},
         "終わりに印あり\t\r\n", 0x10, PackDate(1999, 12, 0));
    Film(Key("すたっふなし").c_str(), "スタッフなし", {}, "", 0, 0);
    uint32_t size;
    // The group is opened for 黒澤明 with をがわ as member 1, yet the expected alias line stands below
    // をがわ, not below 黒澤明.
    Handle group = InsertAliasGroup(kurosawa, kNull, &size);
    SetAliasMember(At<AliasGroup>(group), 1, wo);
    At<PersonNode>(wo)->aliasFlags |= kAliasMember;

    const std::string people =
        "黒澤明\tｸﾛｻﾜｱｷﾗ\t生年\t1910\r\n"
        "山田\tｻﾝﾀ\r\n"  // keys hold no voiced marks; ﾝ and ｦ come back from their sorting codes
        "三船敏郎\tﾐﾌﾈﾄｼﾛｳ\r\n"
        "山田\tﾔﾏﾀ\r\n"
        "をがわ\tｦｶﾜ\r\n"
        "\t\t黒澤明\tをがわ\r\n"
        "\tEnd of names\r\n";
    // slot order: ｼ (11), ｽ (12), ﾆ (21)
    const std::string shichinin =
        "七人の侍\tｼﾁﾆﾝﾉｻﾑﾗｲ\t1954/日本\t20010304\tドラマ\t侍\t上映時間\t207\t\t白黒\r\n"
        "監督\t黒澤明[総監督]\t出演\t三船敏郎[菊千代]\t\t山田(ﾔﾏﾀ)\t\t\r\n";
    // Three rules in one memo: the TAB before CR LF becomes a blank, the one inside the second
    // line stays, and the bare one at the end gets a LF.
    const std::string shichininMemo = "前半 \r\n後半\tの続き\t\n";
    const std::string staffless = "スタッフなし\tｽﾀﾂﾌﾅｼ\t1954/日本\t00000000\t\t\r\n\t\r\n";
    // The first staff line has 72 bytes before its last name and 83 with it, so the break follows
    // the name that passes 80 instead of preceding it. Type 7 has no definition and prints as "?".
    const std::string ninkimono =
        "人気者\tﾆﾝｷﾓﾉ\t1954/日本\t19991200\tドラマ\t\r\n"
        "出演\t三船敏郎\t\t山田(ｻﾝﾀ)\t\tをがわ\t監督\t黒澤明\t出演\t三船敏郎[二役目の役名]\t\t山田(ﾔﾏﾀ)\t\r\n"
        "?\t黒澤明\t\t\r\n";
    const std::string ninkimonoMemo = "終わりに印あり\t\r\n";
    EXPECT_EQ(Export(true, true), Header(1, 1) + people + shichinin + shichininMemo + staffless + "\t\r\n" +
                                      ninkimono + ninkimonoMemo);
    // Without memos even the empty memo's "\t\r\n" after スタッフなし disappears.
    EXPECT_EQ(Export(false, false), Header(0, 0) + shichinin + staffless + ninkimono);
}

TEST_F(ExportTest, TheDisplayedMovieKeepsItsTexts) {
    Handle shown = Film("A", "t", {}, "memo", 0, 0, "\x10" "note");
    Film("B", "u", {}, "other");
    ASSERT_EQ(ReadMovieInfo(&CurrentRecordArea, shown, 0), 0);
    // A full copy, because the export has to read the other movies' records without disturbing the
    // one on display.
    CurrentRecord before = CurrentRecordArea;
    Export(true, true);
    const CurrentRecord& now = CurrentRecordArea;
    EXPECT_EQ(std::memcmp(before.text, now.text, sizeof before.text), 0);
    EXPECT_EQ(before.infoLength, now.infoLength);
    EXPECT_EQ(before.supplementAt, now.supplementAt);
    EXPECT_EQ(before.flags, now.flags);
}

TEST_F(ExportTest, SameKanjiNamesInDifferentSlotsBothShowTheirReadings) {
    Define(&Model.staffTypes, "出演", 0x0001);
    Handle a = AddPerson("ｱｲ", "愛");
    Handle b = AddPerson(Key("めぐみ").c_str(), "愛");
    Handle c = AddPerson("ｱｲ", "あい");    // kana: only homonyms in the same slot count
    Handle d = AddPerson("ｲｲ", "あい");
    Handle lone = AddPerson("ｶ", "独り");  // no appearance: neither exported nor compared
    Handle lone2 = AddPerson("ｷ", "独り");
    Film("A", "t", {{1, a, nullptr}, {1, b, nullptr}, {1, c, nullptr}, {1, d, nullptr}, {1, lone2, nullptr}}, "");
    // Has to follow Film: only people who appear in a movie are compared, which is why lone2 gets
    // no reading although lone has the same name.
    ASSERT_EQ(MarkSameNames(), 0);
    char buf[256];
    EXPECT_STREQ(PersonDisplayName(a, buf), "愛(ｱｲ)");
    EXPECT_STREQ(PersonDisplayName(b, buf), "愛(ﾒｸﾐ)");
    EXPECT_STREQ(PersonDisplayName(c, buf), "あい");
    EXPECT_STREQ(PersonDisplayName(d, buf), "あい");
    EXPECT_STREQ(PersonDisplayName(lone2, buf), "独り");
    EXPECT_FALSE(At<PersonNode>(lone)->aliasFlags & kSameName);
}

// Both results fit a limit of 126 bytes, far below the size of buf: 120 + 2 brackets + 4 leaves
// ABCD of the reading, while 124 + 2 leaves no room for a single character, so the brackets go
// too.
TEST_F(ExportTest, ALongNameKeepsItselfAndTheReadingIsCutToFit) {
    Define(&Model.staffTypes, "出演", 0x0001);
    std::string longName(124, 'N'), shortish(120, 'M');
    Handle a = AddPerson("ABCDEFGH", longName.c_str());
    Handle b = AddPerson("ABCDEFGH", longName.c_str(), "x");
    Handle c = AddPerson("ABCDEFGH", shortish.c_str());
    Handle d = AddPerson("ABCDEFGH", shortish.c_str(), "y");
    Film("A", "t", {{1, a, nullptr}, {1, b, nullptr}, {1, c, nullptr}, {1, d, nullptr}}, "");
    ASSERT_EQ(MarkSameNames(), 0);
    char buf[256];
    EXPECT_EQ(std::string(PersonDisplayName(a, buf)), longName);
    EXPECT_EQ(std::string(PersonDisplayName(c, buf)), shortish + "(ABCD)");
}

TEST_F(ExportTest, MemoRules) {
    struct {
        const char* memo;
        const char* written;
    } cases[] = {
        {"", "\t\r\n"},
        {"a\tb", "a\tb\t\r\n"},                   // a TAB without a line break stays
        {"a\t\r\nb", "a \r\nb\t\r\n"},            // a TAB before CR LF inside becomes a blank
        {"a\t\nb", "a \nb\t\r\n"},                // also before a lone LF
        {"a\t\r\n", "a\t\r\n"},                   // the end mark already there
        {"a\t", "a\t\n"},                          // a bare TAB at the end gets a LF
        {"x\r\ny", "x\r\ny\t\r\n"},
    };
    for (auto& c : cases) {
        CreateCatalogue();
        std::snprintf(CurrentPath, sizeof CurrentPath, "%s", path.c_str());
        Film("A", "t", {}, c.memo);
        std::string text = Export(true, false);
        // The first match is the right one: an empty memo adds a third "\t\r\n", which must stay
        // in the tail. The 6 skips both three-byte endings.
        std::string tail = text.substr(text.find("\t\r\n\t\r\n") + 6);  // after the main line and the empty staff line
        EXPECT_EQ(tail, c.written) << c.memo;
    }
}

TEST(FormatItemFields, NamesValuesAndDroppedEntries) {
    DefinitionTable t{kNull, kUsageItemDefined, kUsageItemUsed, 0x0F, 0};
    char out[64];
    ResetModel();
    int r;
    InsertDefinition(&t, "原題", 0x83, &r);
    // Text before the first mark counts as an entry without a name, like \x10. \x13 finds code
    // 0x83 by its low four bits, and \x14 finds nothing, giving "?". The entries take 6 + 10 + 6 +
    // 4 = 26 bytes.
    EXPECT_EQ(FormatItemFields(out, sizeof out, "lead\x13" "Orig\x10" "free\x14" "x", &t), 26);
    EXPECT_EQ(std::string(out), "\t\tlead\t原題\tOrig\t\tfree\t?\tx");
    // an entry that would overflow is dropped, the next one still fits
    EXPECT_EQ(FormatItemFields(out, 12, "\x13" "0123456789\x10" "ab", &t), 4);
    // The dropped entry would need 16 bytes, TAB, 原題, TAB and ten digits, against a size of 12.
    EXPECT_EQ(std::string(out), "\t\tab");
    ResetModel();
}

}  // namespace
}  // namespace kv
