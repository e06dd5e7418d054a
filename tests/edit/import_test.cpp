// The import's core: the file's encodings and CSV records, the three formats as the catalogue
// then holds them (staff columns, unknown columns, rewatches), readings from the reading source,
// duplicates, bad rows with their lines and reasons, and the stop at every write with the movies
// whole or absent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "edit/detail_items.h"
#include "edit/edit_fixture.h"
#include "edit/import.h"
#include "output/export.h"
#include "index/dates.h"
#include "index/reading.h"
#include "store/status.h"
#include "store/writer.h"

namespace kv {
namespace {

// The reading source of the tests: a small table.
int TableReading(const std::string& text, bool isName, std::string& reading) {
    static const std::map<std::string, std::string> titles = {
        {"七人の侍", "シチニンノサムライ"}, {"生きる", "イキル"}, {"東京物語", "トウキョウモノガタリ"},
        {"羅生門", "ラショウモン"}};
    static const std::map<std::string, std::string> names = {
        {"黒澤明", "クロサワアキラ"}, {"志村喬", "シムラタカシ"}, {"三船敏郎", "ミフネトシロウ"},
        {"小津安二郎", "オヅヤスジロウ"}, {"笠智衆", "リュウチシュウ"}, {"橋本忍", "ハシモトシノブ"}};
    const auto& table = isName ? names : titles;
    auto it = table.find(text);
    if (it == table.end()) return 1;
    reading = it->second;
    return 0;
}

class ImportTest : public EditTest {
public:
    void SetUp() override {
        EditTest::SetUp();
        sys.SetToday({2026, 6, 15});
        options.readingOf = TableReading;
    }
    // Parses, checks and (unless a movie is refused and bad ones are not skipped) writes.
    ImportFile Import(const std::string& bytes, ImportCounts* counts = nullptr) {
        ImportFile f;
        EXPECT_EQ(ParseImport(bytes, options.format, &f), 0) << f.error;
        CheckImport(&f, options);
        ImportCounts c = CountImport(f);
        if (!options.dryRun && (c.refused == 0 || options.skipBad)) {
            EXPECT_EQ(WriteImport(&f, options, &c), 0);
        }
        if (counts) *counts = c;
        return f;
    }
    // A movie as the file holds it: names, date, genres, texts with the detail items by name,
    // staff with types, persons' readings, names and information, and the memo.
    std::string MovieText(Handle movie) {
        CurrentRecord r;
        EXPECT_EQ(ReadMovieInfo(&r, movie, 0), 0);
        MovieNode* m = At<MovieNode>(movie);
        std::string t = std::string(MovieReading(m)) + "|" + MovieTitle(m) + "|" + std::to_string(MovieDate(m)) + "|" +
                        GenreName(Model.genres[0].byNumber, MovieGenre(m) >> 4) + "/" +
                        GenreName(Model.genres[1].byNumber, MovieGenre(m) & 0x0F) + "|" + r.text + "|";
        if (r.flags & kHasSupplement) {
            char box[kDetailBoxRoom];
            FillDetailBox(DetailFill::kStored, r.text + r.supplementAt, &Model.movieItems, box, sizeof box);
            t += box;
        }
        for (int i = 0; i < m->staffCount; ++i) {
            const PersonNode* p = At<PersonNode>(StaffPerson(m, i));
            char info[kMaxRecordLength + 1];
            EXPECT_GE(ReadPersonInfo(StaffPerson(m, i), info), 0);
            char box[kDetailBoxRoom];
            FillDetailBox(DetailFill::kStored, info, &Model.personItems, box, sizeof box);
            t += std::string("|") + DefinitionName(&Model.staffTypes, StaffType(m, i)) + ":" + PersonReading(p) + ":" +
                 PersonName(p) + ":" + box;
        }
        return t + "|memo:" + std::string(r.text + r.infoLength);
    }
    std::map<std::string, std::string> Movies() {
        std::map<std::string, std::string> all;
        for (int s = 0; s < kSlotCount; ++s)
            for (Handle h = Model.movieLists[s]; h != kNull; h = At<MovieNode>(h)->next)
                all[MovieTitle(At<MovieNode>(h))] += MovieText(h);
        return all;
    }
    void LoadAgain() {
        sys.ClearFaults();
        StatusWord = 0;
        HeaderAtOpen = CurrentHeader;
        CloseFile(&Catalogue);
        ResetModel();
        ClearHistory();
        ASSERT_EQ(OpenFile(&Catalogue, path.c_str(), kOpenExisting, kAttrNormal), 0);
        ASSERT_EQ(LoadCatalogue(), 0) << "the file does not load";
    }
    ImportOptions options;
};

const char kCsv[] =
    "題名,製作年,製作国,鑑賞日,ジャンル,ジャンル2,監督,Cast,メモ,配給\r\n"
    "七人の侍,1954,日本,2016-05-03,時代劇,アクション,黒澤明,\"三船敏郎/志村喬\",\"野武士と\r\n\"\"百姓\"\"\",東宝\r\n"
    "生きる,1952,日本,2016/5/3,ドラマ,,黒澤明,志村喬;三船敏郎,,東宝\r\n"
    "東京物語,1953,日本,2016-05,ドラマ,,小津安二郎,笠智衆,,松竹\r\n";

TEST_F(ImportTest, EncodingsGiveTheSameText) {
    std::string cp932 = "題名\r\n七人の侍\r\n";  // the literal is CP932
    std::string utf8 = u8"題名\r\n七人の侍\r\n";
    for (const std::string& bytes : {cp932, utf8, "\xEF\xBB\xBF" + utf8}) {
        std::string text;
        ASSERT_EQ(DecodeImportText(bytes, &text), 0);
        EXPECT_EQ(text, cp932);
    }
    // plain ASCII stays as it is; UTF-8 with a character Shift-JIS lacks is refused
    std::string text;
    EXPECT_EQ(DecodeImportText("title\nAlien\n", &text), 0);
    EXPECT_EQ(text, "title\nAlien\n");
    EXPECT_EQ(DecodeImportText(u8"title\n\U0001F600\n", &text), 1);
    // CP932 half-width katakana that are valid UTF-8 as bytes ("ﾃｽﾄ" is C3 BD C4) stay CP932
    EXPECT_EQ(DecodeImportText("ﾃｽ\n", &text), 0);
    EXPECT_EQ(text, "ﾃｽ\n");
}

TEST_F(ImportTest, CsvRecordsFollowRfc4180) {
    struct Case {
        const char* text;
        std::vector<std::vector<std::string>> rows;
        std::vector<int> lines;
    } cases[] = {
        {"a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        {"a,b\nc,d", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        {"\"x,y\",\"he said \"\"hi\"\"\"\n", {{"x,y", "he said \"hi\""}}, {1}},
        {"\"two\r\nlines\",z\nnext\n", {{"two\r\nlines", "z"}, {"next"}}, {1, 3}},
        {",,\n", {{"", "", ""}}, {1}},
        // a trail byte of 0x5C or 0x22 territory never ends a field: "ソ" is 83 5C, "表" 95 5C
        {"ソ表,\"ソ\"\n", {{"ソ表", "ソ"}}, {1}},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<std::string>> rows;
        std::vector<int> lines;
        ASSERT_TRUE(ParseCsv(c.text, &rows, &lines)) << c.text;
        EXPECT_EQ(rows, c.rows) << c.text;
        EXPECT_EQ(lines, c.lines) << c.text;
    }
    std::vector<std::vector<std::string>> rows;
    std::vector<int> lines;
    EXPECT_FALSE(ParseCsv("a,\"open\nb\n", &rows, &lines));
}

TEST_F(ImportTest, TheFormatIsFoundFromTheContent) {
    EXPECT_EQ(DetectImportFormat("HEADER (Kinovar) : Option=11 from \"x.dat\"\r\n"), ImportFormat::kKinovar);
    EXPECT_EQ(DetectImportFormat("Date,Name,Year,Letterboxd URI,Rating\n"), ImportFormat::kLetterboxd);
    EXPECT_EQ(DetectImportFormat("Name, Year ,Watched Date\n"), ImportFormat::kLetterboxd);
    EXPECT_EQ(DetectImportFormat("title,year\n"), ImportFormat::kCsv);
    EXPECT_EQ(DetectImportFormat("題名,監督\n"), ImportFormat::kCsv);
}

TEST_F(ImportTest, CsvColumnsBecomeTheMoviesFields) {
    DefineStaffTypes();
    ImportCounts c;
    Import(kCsv, &c);
    EXPECT_EQ(c.imported, 3);
    EXPECT_EQ(c.refused, 0);
    Handle m = FindMovie("七人の侍");
    ASSERT_NE(m, kNull);
    std::string t = MovieText(m);
    EXPECT_EQ(MovieDate(At<MovieNode>(m)), PackDate(2016, 5, 3));
    EXPECT_NE(t.find("|1954/日本"), std::string::npos) << t;
    EXPECT_NE(t.find("時代劇/アクション"), std::string::npos) << t;
    // "Cast" is the English name of 出演; the distributor is a detail item of its column's name
    EXPECT_NE(t.find("|監督:ｸﾛｻﾜｱｷﾗ:黒澤明:|出演:ﾐﾌﾈﾄｼﾛｳ:三船敏郎:|出演:ｼﾑﾗﾀｶｼ:志村喬:"), std::string::npos) << t;
    EXPECT_NE(t.find("配給：東宝"), std::string::npos) << t;
    EXPECT_NE(t.find("memo:野武士と\r\n\"百姓\""), std::string::npos) << t;
    EXPECT_EQ(MovieDate(At<MovieNode>(FindMovie("東京物語"))), PackDate(2016, 5, 0));
    // the persons are shared, as the dialog shares them
    int persons = 0;
    for (int s = 0; s < kSlotCount; ++s)
        for (Handle h = Model.personLists[s]; h != kNull; h = At<PersonNode>(h)->next) persons += At<PersonNode>(h)->fileOffset != 0;
    EXPECT_EQ(persons, 5);
    // what was imported survives a load, and the same file again adds nothing
    LoadAgain();
    std::map<std::string, std::string> before = Movies();
    std::string bytes = FileBytes();
    ImportFile again = Import(kCsv, &c);
    EXPECT_EQ(c.imported, 0);
    EXPECT_EQ(c.duplicates, 3);
    EXPECT_EQ(ImportRowText(again.movies[1]), "line 4: 生きる: duplicate, カタログにあります");
    EXPECT_EQ(FileBytes(), bytes);
    EXPECT_EQ(Movies(), before);
}

TEST_F(ImportTest, AnUnknownCatalogueStaffTypeColumnIsStaffOfThatType) {
    DefineStaffTypes();
    int r;
    WriteDefinition(&Catalogue, InsertDefinition(&Model.staffTypes, "脚本家", 0x0203, &r), kBitsStaffOrItem);
    Model.usage[3] |= kUsageStaffDefined;
    Import("title,reading,year,脚本家\n羅生門,,1950,橋本忍、黒澤明\nAlien,ｴｲﾘｱﾝ,1979,\n");
    std::string t = MovieText(FindMovie("羅生門"));
    EXPECT_NE(t.find("|脚本家:ﾊｼﾓﾄｼﾉﾌ:橋本忍:|脚本家:ｸﾛｻﾜｱｷﾗ:黒澤明:"), std::string::npos) << t;
    char shown[16];
    DisplayKey(shown, MovieReading(At<MovieNode>(FindMovie("Alien"))), sizeof shown);
    EXPECT_EQ(std::string(shown), "ｴｲﾘｱﾝ");
}

TEST_F(ImportTest, DuplicatesWithinACsvFileAndAgainstTheCatalogue) {
    ImportCounts c;
    ImportFile f = Import("title,year\n羅生門,1950\n羅生門,1950\n羅生門,1951\n", &c);
    EXPECT_EQ(c.imported, 2);
    EXPECT_EQ(c.duplicates, 1);
    EXPECT_EQ(ImportRowText(f.movies[1]), "line 3: 羅生門: duplicate, 2 行目と同じです");
    EXPECT_EQ(Model.movieCount, 2u);
}

TEST_F(ImportTest, BadRowsAreListedAndNothingIsWrittenWithoutSkipping) {
    DefineStaffTypes();
    Import("title,year\n生きる,1952\n");
    LoadAgain();
    std::string bytes = FileBytes();
    std::string staff(kMaxStaff + 1, 'x');
    std::string many;
    for (int i = 0; i <= kMaxStaff; ++i) many += "ｱ" + std::to_string(i) + "/";
    const std::string file = "title,reading,year,date,director,memo\n"
                             "七人の侍,,1954,2016-05-03,黒澤明,\n"                       // good: line 2
                             "東京物語,,1953,2030-01-01,,\n"                                // a future date: 3
                             "東京物語,,1953,2016-13-01,,\n"                                // no date: 4
                             "未知の題名,,1990,,,\n"                                        // no reading: 5
                             + std::string(600, 'T') + ",ﾀ,1990,,,\n"                         // too long: 6
                             "Many,ﾒﾆｰ,1990,,\"" + many + "\",\n"                             // too many staff: 7
                             "Long,ﾛﾝｸﾞ,1990,,,\"" + std::string(6700, 'm') + "\"\n";     // too long a record: 8
    ImportCounts c;
    ImportFile f = Import(file, &c);
    EXPECT_EQ(c.refused, 6);
    EXPECT_EQ(c.imported, 1);
    std::vector<std::string> listed;
    for (const ImportMovie& m : f.movies)
        if (m.status == ImportStatus::kRefused) listed.push_back(std::to_string(m.line) + " " + std::to_string(m.message));
    EXPECT_EQ(listed, (std::vector<std::string>{"3 22", "4 22", "5 4", "6 3", "7 13", "8 24"}));
    EXPECT_EQ(ImportRowText(f.movies[1]), "line 3: 東京物語: refused, 022 鑑賞日/製作年に誤りがあります");
    EXPECT_EQ(FileBytes(), bytes) << "nothing may be written";
    // with skipping, the good one goes in; a dry run writes nothing at all
    options.dryRun = true;
    options.skipBad = true;
    Import(file, &c);
    EXPECT_EQ(c.imported, 1);
    EXPECT_EQ(FileBytes(), bytes);
    options.dryRun = false;
    Import(file, &c);
    EXPECT_EQ(c.imported, 1);
    EXPECT_NE(FindMovie("七人の侍"), kNull);
    EXPECT_EQ(Model.movieCount, 2u);
}

// A table the earlier movies fill refuses the later ones in the check, before anything is
// written: sixteen new genres where fifteen fit.
TEST_F(ImportTest, NamesOfEarlierMoviesCountInTheCheck) {
    std::string csv = "title,reading,genre\n";
    for (int i = 0; i < 16; ++i) csv += "T" + std::to_string(i) + ",ﾃ,G" + std::to_string(i) + "\n";
    std::string bytes = FileBytes();
    ImportCounts c;
    ImportFile f = Import(csv, &c);
    EXPECT_EQ(c.refused, 1);
    EXPECT_EQ(f.movies[15].message, 7);
    EXPECT_EQ(FileBytes(), bytes);
    options.skipBad = true;
    Import(csv, &c);
    EXPECT_EQ(c.imported, 15);
    EXPECT_EQ(Model.genres[0].count, 15);
}

// The preview: its rows' texts, and a reading typed for a movie the check refused.
TEST_F(ImportTest, APreviewRowTakesAReadingAndIsCheckedAgain) {
    options.readingOf = nullptr;
    ImportFile f;
    ASSERT_EQ(ParseImport("題名,製作年,製作国,鑑賞日\n天国と地獄,1963,日本,2016.5.3\nAlien,1979,米国,\n", options.format, &f), 0);
    CheckImport(&f, options);
    EXPECT_EQ(ImportColumnText(f.movies[0], 4), "不可: 004 フリガナが指定されてないか、フリガナの漢字が変換できません");
    EXPECT_EQ(ImportColumnText(f.movies[1], 4), "新規");
    EXPECT_EQ(ImportColumnText(f.movies[0], 2), "1963/日本");
    EXPECT_EQ(ImportColumnText(f.movies[0], 3), "2016.5.3");
    EXPECT_EQ(ImportCountsText(CountImport(f), false), "新規 1 件、重複 0 件、取り込めない映画 1 件");
    SetImportReading(&f, 0, "テンゴクトジゴク", options);
    EXPECT_EQ(ImportColumnText(f.movies[0], 1), "テンゴクトジゴク");
    EXPECT_EQ(ImportColumnText(f.movies[0], 4), "新規");
    ImportCounts c;
    ASSERT_EQ(WriteImport(&f, options, &c), 0);
    EXPECT_EQ(c.imported, 2);
    EXPECT_NE(c.lastMovie, kNull);
    EXPECT_EQ(ImportCountsText(c, true), "2 件を取り込みました (重複 0 件、取り込めない映画 0 件)");
}

TEST_F(ImportTest, ALetterboxdDiaryMakesOneMoviePerFilmWithItsRewatches) {
    const char diary[] =
        "Date,Name,Year,Letterboxd URI,Rating,Rewatch,Tags,Watched Date\n"
        "2021-05-02,Alien,1979,https://boxd.it/a1,4.5,Yes,\"sf, horror\",2021-05-01\n"
        "2019-03-03,Alien,1979,https://boxd.it/a2,4,,,2019-03-02\n"
        "2022-01-09,Alien,1979,https://boxd.it/a3,5,Yes,,2022-01-08\n"
        "2020-02-02,Heat,1995,https://boxd.it/h1,,,,\n";
    ImportCounts c;
    ImportFile f = Import(diary, &c);
    EXPECT_EQ(f.format, ImportFormat::kLetterboxd);
    EXPECT_EQ(c.imported, 2);
    Handle alien = FindMovie("Alien");
    ASSERT_NE(alien, kNull);
    EXPECT_EQ(MovieDate(At<MovieNode>(alien)), PackDate(2022, 1, 8));
    std::string t = MovieText(alien);
    EXPECT_NE(t.find("|1979|"), std::string::npos) << t;
    EXPECT_NE(t.find("評価：5"), std::string::npos) << t;
    EXPECT_NE(t.find("URL：https://boxd.it/a1"), std::string::npos) << t;
    EXPECT_NE(t.find("memo:タグ: sf, horror\r\n鑑賞: 2019.3.2, 2021.5.1"), std::string::npos) << t;
    // without a watched date, the diary's date
    EXPECT_EQ(MovieDate(At<MovieNode>(FindMovie("Heat"))), PackDate(2020, 2, 2));
}

// The export's memos in all their forms, same-name persons of different readings, staff memos,
// and two movies of one title and year come back as they were.
TEST_F(ImportTest, AnExportComesBackAsTheSameText) {
    DefineStaffTypes();
    Handle a = AddPerson("ﾔﾏﾀﾞﾀﾛｳ", "山田太郎");
    Handle b = AddPerson("ﾔﾏﾀﾀﾛｳ", "山田太郎");
    Handle c = AddPerson("ｽｽﾞｷ", "鈴木");
    const char* memos[] = {"plain", "tab\tinside", "tab\t\r\nthen more", "ends with a tab\t", "ends\t\r\n", "",
                           "two\r\nlines"};
    int i = 0;
    for (const char* memo : memos) {
        std::string key = std::string("ﾀ") + static_cast<char>('0' + i);
        std::string title = "題" + std::to_string(i++);
        AddMovie(key.c_str(), title.c_str(), {{1, a}, {2, b}, {2, c}}, memo);
    }
    AddMovie("ﾀ0", "題0", {{2, c}}, "the second of its name");
    std::string first = Path("first.txt"), again = Path("again.txt");
    ASSERT_EQ(ExportText(first.c_str(), true, true), 0);
    std::string text = [&] { std::ifstream in(first, std::ios::binary); return std::string(std::istreambuf_iterator<char>(in), {}); }();
    ASSERT_NE(text.find("\t山田太郎("), std::string::npos) << "the same-name persons are told apart";
    CreateCatalogue();
    ImportCounts counts;
    Import(text, &counts);
    EXPECT_EQ(counts.imported, 8);
    ASSERT_EQ(ExportText(again.c_str(), true, true), 0);
    std::string back = [&] { std::ifstream in(again, std::ios::binary); return std::string(std::istreambuf_iterator<char>(in), {}); }();
    EXPECT_EQ(back.substr(back.find("\r\n")), text.substr(text.find("\r\n")));
}

// A stop at any write: the old movies stand as they were and each imported movie is whole or
// absent, also when the write it stops on is torn.
TEST_F(ImportTest, AStopAtAnyWriteLeavesEveryMovieWholeOrAbsent) {
    DefineStaffTypes();
    Import("title,year,director,cast,memo\n羅生門,1950,黒澤明,三船敏郎,old\n");
    LoadAgain();
    const std::string baseline = FileBytes();
    const std::map<std::string, std::string> before = Movies();
    // the full import, for the movies' whole forms
    Import(kCsv);
    LoadAgain();
    const std::map<std::string, std::string> after = Movies();
    ASSERT_EQ(after.size(), 4u);

    auto restore = [&] {
        sys.ClearFaults();
        StatusWord = 0;
        CloseFile(&Catalogue);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << baseline;
        LoadAgain();
    };
    auto check = [&](const std::string& what) {
        std::map<std::string, std::string> now = Movies();
        for (const auto& m : before) EXPECT_EQ(now[m.first], m.second) << what << ": " << m.first;
        for (const auto& m : now) {
            ASSERT_TRUE(after.count(m.first)) << what;
            EXPECT_EQ(m.second, after.at(m.first)) << what << ": " << m.first << " is torn";
        }
    };
    int stops = 0, tears = 0;
    for (int n = 0;; ++n) {
        std::string what = "stopped after " + std::to_string(n) + " changes";
        restore();
        int changes = sys.changes;
        sys.CrashAfterChanges(n);
        ImportFile f;
        ASSERT_EQ(ParseImport(kCsv, options.format, &f), 0);
        CheckImport(&f, options);
        ImportCounts c;
        try {
            WriteImport(&f, options, &c);
        } catch (const FatalExitCalled&) {
        }
        bool crashed = sys.changes - changes > n;
        uint32_t size = sys.stoppedWriteSize;
        LoadAgain();
        check(what);
        for (uint32_t keep : {1u, size / 2, size - 1}) {
            if (!crashed || size < 3) break;
            restore();
            sys.CrashAfterChanges(n, static_cast<int>(keep));
            ImportFile g;
            ParseImport(kCsv, options.format, &g);
            CheckImport(&g, options);
            try {
                WriteImport(&g, options, &c);
            } catch (const FatalExitCalled&) {
            }
            bool torn = sys.tornBytes != 0;
            uint32_t sizeAtTear = sys.stoppedWriteFileSize;
            sys.ClearFaults();
            StatusWord = 0;
            CloseFile(&Catalogue);
            if (torn && FileBytes().size() > sizeAtTear) std::filesystem::resize_file(path, sizeAtTear);
            LoadAgain();
            check(what + ", torn after " + std::to_string(keep));
            tears += torn;
        }
        if (!crashed) break;
        ++stops;
        ASSERT_LT(n, 200);
    }
    EXPECT_GE(stops, 10);
    EXPECT_GT(tears, 10);
}

}  // namespace
}  // namespace kv
