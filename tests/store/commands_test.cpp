// The file commands: output names, a new catalogue, the open sequence with forced reading, and
// the optimiser's file, its forced-reading variant, its swap, and its safety at every step.
#include "store/commands.h"

#include <gtest/gtest.h>

#include <map>

#include "index/reading.h"
#include "support/reading_key.h"
#include "output/export.h"
#include "store/loader.h"
#include "store/model_dump.h"
#include "store/store_fixture.h"

namespace kv {
namespace {

std::string ReadFile(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(MakeOutputName, DerivesBakFromThePathAndTxtFromTheFileName) {
    struct {
        const char* path;
        const char* extension;
        int result;
        const char* name;
    } cases[] = {
        {"C:\\data\\movies.dat", ".bak", 0, "C:\\data\\movies.bak"},
        {"C:\\data\\movies.dat", ".txt", 0, "movies.txt"},
        {"C:\\data.d\\movies", ".bak", 0, "C:\\data.d\\movies.bak"},  // a dot in a folder does not count
        {"C:\\data\\映画表.dat", ".txt", 0, "映画表.txt"},
        {"C:\\data\\movies.BAK", ".bak", 1, nullptr},
        {"C:\\data\\movies.txt", ".TXT", 1, nullptr},
    };
    TestPlatform sys(NativePlatform());
    sys.Install();
    for (auto& c : cases) {
        std::snprintf(CurrentPath, sizeof CurrentPath, "%s", c.path);
        char out[260] = "";
        sys.QueueAnswer(kIdOk);
        EXPECT_EQ(MakeOutputName(out, c.extension), c.result) << c.path;
        if (c.name) {
            EXPECT_STREQ(out, c.name);
        }
    }
    ASSERT_EQ(sys.boxes.size(), 2u);
    EXPECT_EQ(sys.boxes[0].text, "051 入出力ファイルが同名です。拡張子を変更してください");
    std::string longPath = "C:\\" + std::string(253, 'a') + ".dat";  // a stem of 256 bytes
    std::snprintf(CurrentPath, sizeof CurrentPath, "%s", longPath.c_str());
    char out[260];
    sys.QueueAnswer(kIdOk);
    EXPECT_EQ(MakeOutputName(out, ".bak"), 1);
    EXPECT_EQ(sys.boxes.back().text, "052 パスが長すぎてファイル名を生成できません");
}

class CommandsTest : public StoreTest {
public:
    void SetUp() override {
        StoreTest::SetUp();
        FileHooks = FileCommandHooks();
        CloseFile(&Catalogue);
    }
    void TearDown() override {
        FileHooks = FileCommandHooks();
        StoreTest::TearDown();
    }
    // A catalogue with every kind of record, some of them unused, written through the writers.
    void Build() {
        ASSERT_EQ(NewCatalogueAt(path.c_str()), 0);
        int r;
        auto define = [&](DefinitionTable* t, const char* name, uint16_t code) {
            Handle d = InsertDefinition(t, name, code, &r);
            Model.usage[code & t->codeMask] |= t->definedBit;
            WriteDefinition(&Catalogue, d, kBitsStaffOrItem);
        };
        define(&Model.staffTypes, "脚本", 0x0005);  // unused
        define(&Model.staffTypes, "監督", 0x0100);
        define(&Model.staffTypes, "出演", 0x0201);
        define(&Model.movieItems, "原題", 0x0083);   // unused
        define(&Model.movieItems, "上映時間", 0x01C1);
        define(&Model.personItems, "生年", 0x00C9);
        const char* genres[] = {"SF", "ドラマ", "未使用"};
        for (int i = 0; i < 3; ++i) {
            Handle g = NewDefinitionNode(genres[i]);
            At<DefinitionNode>(g)->code = static_cast<uint8_t>((i + 1) << 4);
            At<DefinitionNode>(g)->order = static_cast<uint8_t>(2 - i);  // display order reversed
            Model.genres[0].byNumber[i + 1] = g;
            WriteDefinition(&Catalogue, g, kBitsGenre);
        }
        Model.genres[0].count = 3;
        for (int i = 0; i < 3; ++i) Model.genres[0].byOrder[i] = Model.genres[0].byNumber[3 - i];
        a = AddPerson(Key("あおき").c_str(), "青木", "\x19" "1950");
        b = AddPerson(Key("いしだ").c_str(), "石田");
        AddPerson(Key("うえだ").c_str(), "上田");  // in no movie
        twin1 = AddPerson(Key("たなか").c_str(), "田中", "\x19" "1951");
        twin2 = AddPerson(Key("たなか").c_str(), "田中", "\x19" "1952");
        twin3 = AddPerson(Key("たなか").c_str(), "田中", "\x19" "1953");
        m1 = Film("かくしとりで", "隠し砦", {{0, a, "主"}, {1, b, nullptr}}, 0x20, "\x11" "139");
        Film("かくしとりで", "隠し砦", {{1, twin1, nullptr}}, 0x10, nullptr);  // equal keys: stays second
        Film("かいじゅう", "怪獣", {{1, twin2, nullptr}, {1, twin3, nullptr}}, 0x10, nullptr);
        Handle gone = Film("きえる", "消える", {{1, b, nullptr}}, 0, nullptr);
        Film("らすと", "ラスト", {{0, a, nullptr}}, 0, nullptr);
        sys.QueueAnswer(kIdYes);
        DeleteMovie(gone);  // free space in the middle
        uint32_t size;
        Handle g = InsertAliasGroup(a, kNull, &size);
        SetAliasMember(At<AliasGroup>(g), 1, b);
        At<PersonNode>(b)->aliasFlags |= kAliasMember;
        At<AliasGroup>(g)->fileOffset = WriteRecordAt(SmallRecordBuffer, BuildAliasRecord(g, true), kPlaceChoose);
        Handle font = AddFont("ＭＳ ゴシック");
        At<FontNode>(font)->id = 2;
        At<FontNode>(font)->recordOffset =
            WriteRecordAt(SmallRecordBuffer, BuildSettingRecord(SmallRecordBuffer, kSettingFont, 2, "ＭＳ ゴシック"), kPlaceChoose);
        WriteRecordAt(SmallRecordBuffer, BuildSettingRecord(SmallRecordBuffer, kSettingFont, 3, "Unused"), kPlaceChoose);
        CurrentHeader.fontWords[1] = static_cast<uint16_t>(2 << 8 | 14);
        const char folder[] = "C:\\images";
        WriteRecordAt(SmallRecordBuffer, BuildSettingRecord(SmallRecordBuffer, kSettingImageFolder, 0, folder), kPlaceChoose);
        ASSERT_FALSE(StatusWord & kStatusFatalIo);
        CloseFile(&Catalogue);  // the header with its font word reaches the file
    }
    Handle Film(const char* reading, const char* title, std::vector<MovieStaffSpec> staff, uint8_t genre,
                const char* supplement) {
        std::string key = Key(reading);
        MovieSpec m;
        m.reading = key.c_str();
        m.title = title;
        m.staff = staff.data();
        m.staffCount = static_cast<int>(staff.size());
        m.genreCode = genre;
        m.supplement = supplement;
        m.yearCountry = "1958/日本";
        m.memo = "メモ\t\r\n二行目";
        EXPECT_GT(BuildMovieRecord(MovieRecordBuffer, sizeof MovieRecordBuffer, m), 0u);
        return CommitMovie(0, 0);
    }
    std::string ExportNow() {
        std::string out = Path("export.txt");
        EXPECT_EQ(ExportText(out.c_str(), true, true), 0);
        std::string text = ReadFile(out);
        return text.substr(text.find("\r\n"));  // the header line names the catalogue's path
    }
    std::string Bak() const { return Path("cat.bak"); }
    Handle a = kNull, b = kNull, twin1 = kNull, twin2 = kNull, twin3 = kNull, m1 = kNull;
};

TEST_F(CommandsTest, ANewCatalogueIsItsHeaderAlone) {
    DisplayDpi = 120;
    ASSERT_EQ(NewCatalogueAt(path.c_str()), 0);
    DisplayDpi = 96;
    EXPECT_EQ(FileBytes().size(), 64u);
    FileHeader h;
    std::memcpy(&h, FileBytes().data(), 64);
    EXPECT_EQ(+h.fontWords[0], 16);  // 120 dpi: 14 + 2
    EXPECT_EQ(+h.version, 0x0503);
    EXPECT_EQ(CatalogueSize, 64u);
    EXPECT_STREQ(CurrentPath, path.c_str());
}

TEST_F(CommandsTest, OpeningRepairsTheHeaderAndWritesItBackAtClose) {
    Build();
    std::string image = FileBytes();
    image[37] = 50;                // last movie slot out of range
    image[8] = 1;                  // an old version word
    WriteU16(&image[10], 0x0002);  // genre 2 without genre 1
    std::ofstream(path, std::ios::binary | std::ios::trunc) << image;
    ASSERT_EQ(OpenCatalogueAt(path.c_str()), 0);
    EXPECT_EQ(+CurrentHeader.lastMovieSlot, 0);
    EXPECT_EQ(+CurrentHeader.version, 0x0503);
    EXPECT_EQ(+CurrentHeader.flags, 0);
    CloseFile(&Catalogue);
    std::string after = FileBytes();
    EXPECT_EQ(after[37], 0);
    EXPECT_EQ(ReadU16(after.data() + 8), 0x0503);
}

TEST_F(CommandsTest, ForcedReadingOnRequestWithItsMessages) {
    Build();
    std::string image = FileBytes();
    image[64] = '\xFF';  // the first record word destroyed: severe
    image[65] = '\xFF';
    std::ofstream(path, std::ios::binary | std::ios::trunc) << image;
    sys.QueueLoadErrorAnswer(1);
    sys.QueueAnswer(kIdOk);
    ASSERT_EQ(OpenCatalogueAt(path.c_str()), 0);
    EXPECT_TRUE(InRecovery());
    EXPECT_EQ(sys.Texts().back(), "045 内容確認後、「ファイルの最適化」で正常なファイルを作成してください");
    EXPECT_EQ(Model.movieCount, 4u);
    CloseFile(&Catalogue);
    EXPECT_EQ(FileBytes(), image);

    std::string noMovies(64, '\0');
    std::memcpy(&noMovies[0], "Kinovar", 8);
    noMovies += std::string("\x05\x00zz\xFF", 5);  // an invalid record, nothing to find
    std::ofstream(path, std::ios::binary | std::ios::trunc) << noMovies;
    sys.QueueLoadErrorAnswer(1);
    sys.QueueAnswer(kIdOk);
    EXPECT_EQ(OpenCatalogueAt(path.c_str()), 1);
    EXPECT_EQ(sys.Texts().back(), "044 有効なレコードを検出できませんでした");
    EXPECT_EQ(Catalogue.handle, kNoFile);
    EXPECT_EQ(FileBytes(), noMovies);
}

TEST_F(CommandsTest, ForcedReadingOfAFileShorterThanItsHeaderFindsNothing) {
    const std::string shortFile = std::string("Kinovar\0", 8) + "short";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << shortFile;
    sys.QueueLoadErrorAnswer(1);
    sys.QueueLoadErrorAnswer(1);  // a second question must not come
    sys.QueueAnswer(kIdOk);
    EXPECT_EQ(OpenCatalogueAt(path.c_str()), 1);
    EXPECT_EQ(sys.loadErrors, std::vector<std::string>{"040 無効なファイルです"});
    EXPECT_EQ(sys.Texts(), std::vector<std::string>{"044 有効なレコードを検出できませんでした"});
    EXPECT_EQ(Catalogue.handle, kNoFile);
    EXPECT_EQ(FileBytes(), shortFile);
}

std::vector<int> HomonymOrder() {
    std::vector<int> years;
    for (Handle h = Model.personLists[SlotOfKey(static_cast<unsigned char>(Key("たなか")[0]))]; h != kNull;
         h = At<PersonNode>(h)->next) {
        char info[16];
        ReadPersonInfo(h, info);
        years.push_back(std::atoi(info + 1));
    }
    return years;
}

TEST_F(CommandsTest, TheOptimisedFileHoldsOnlyWhatIsUsedInItsOrder) {
    Build();
    ASSERT_EQ(OpenCatalogueAt(path.c_str()), 0);
    std::string before = ExportNow();
    // three equal persons read in file order: the first, then the newest first
    const std::vector<int> homonyms = HomonymOrder();
    EXPECT_EQ(homonyms, (std::vector<int>{1951, 1953, 1952}));
    std::string original = FileBytes();
    sys.QueueAnswer(kIdOk);
    std::string reopened;
    static std::string* s_reopened;
    s_reopened = &reopened;
    FileHooks.reopen = [](const char* p) { *s_reopened = p; };
    ASSERT_EQ(OptimiseCatalogue(), 0);
    EXPECT_EQ(sys.Texts().back(), "050 ファイルの最適化を開始します");
    EXPECT_EQ(reopened, path);
    EXPECT_EQ(ReadFile(Bak()), original);  // the old file is the .bak file, unchanged

    std::vector<FileRecord> recs = Records();
    std::vector<int> kinds;
    for (const FileRecord& r : recs) kinds.push_back(RecordKindOf(r.word));
    // persons (5 with appearances), the used font, the image folder, the alias, genres (2 of 3),
    // movies (4), staff types (2 of 3), movie items (1 of 2), person items (1)
    EXPECT_EQ(kinds, (std::vector<int>{1, 1, 1, 1, 1, 4, 4, 2, 3, 3, 0, 0, 0, 0, 3, 3, 3, 3}));
    std::map<std::string, std::string> defs;  // name -> code and order
    for (const FileRecord& r : recs)
        if (RecordKindOf(r.word) == kKindDefinition) defs[r.bytes.substr(4)] = r.bytes.substr(2, 2);
    EXPECT_EQ(defs.count("未使用"), 0u);
    EXPECT_EQ(defs.count("脚本"), 0u);
    EXPECT_EQ(defs.count("原題"), 0u);
    EXPECT_EQ(defs["ドラマ"], std::string("\x20\x00", 2));  // first of the used genres in display order
    EXPECT_EQ(defs["SF"], std::string("\x10\x01", 2));
    EXPECT_EQ(defs["監督"], std::string("\x00\x00", 2));
    EXPECT_EQ(defs["出演"], std::string("\x01\x01", 2));
    EXPECT_EQ(defs["上映時間"], std::string("\xC1\x00", 2));
    EXPECT_EQ(recs[5].bytes.substr(4), "ＭＳ ゴシック");
    // within a slot, descending keys: 怪獣 (ｶｲｼﾞｭｳ) after 隠し砦 (ｶｸｼﾄﾘﾃﾞ)
    EXPECT_EQ(recs[10].bytes.find("隠し砦") != std::string::npos, true);

    ASSERT_EQ(OpenCatalogueAt(path.c_str()), 0);
    EXPECT_TRUE(sys.loadErrors.empty());
    EXPECT_EQ(ExportNow(), before);  // the same catalogue, list orders included
    EXPECT_EQ(Model.freeRecords, kNull);
    EXPECT_EQ(HomonymOrder(), homonyms);  // equal persons keep their order
}

TEST_F(CommandsTest, OptimisingABakFileOrCancellingDoesNothing) {
    Build();
    std::string bakPath = Bak();
    std::rename(path.c_str(), bakPath.c_str());
    ASSERT_EQ(OpenCatalogueAt(bakPath.c_str()), 0);
    sys.QueueAnswer(kIdOk);
    EXPECT_EQ(OptimiseCatalogue(), 1);
    EXPECT_EQ(sys.Texts().back(), "051 入出力ファイルが同名です。拡張子を変更してください");
    CloseFile(&Catalogue);
    std::rename(bakPath.c_str(), path.c_str());
    ASSERT_EQ(OpenCatalogueAt(path.c_str()), 0);
    std::string original = FileBytes();
    sys.QueueAnswer(kIdCancel);
    EXPECT_EQ(OptimiseCatalogue(), 1);
    EXPECT_FALSE(std::filesystem::exists(Bak()));
    EXPECT_EQ(FileBytes(), original);
}

TEST_F(CommandsTest, OptimisingAFileReadByForceLeavesItAndNamesTheNewOne) {
    Build();
    std::string image = FileBytes();
    image[64] = '\xFF';
    image[65] = '\xFF';
    std::ofstream(path, std::ios::binary | std::ios::trunc) << image;
    sys.QueueLoadErrorAnswer(1);
    sys.QueueAnswer(kIdOk);
    ASSERT_EQ(OpenCatalogueAt(path.c_str()), 0);
    sys.QueueAnswer(kIdOk);
    sys.QueueAnswer(kIdOk);
    ASSERT_EQ(OptimiseCatalogue(), 0);
    EXPECT_EQ(sys.Texts().back(), "056 " + Bak() + "\n     に正常なファイルを作成しました");
    EXPECT_EQ(FileBytes(), image);
    // the healthy copy loads normally
    std::string copy = Bak();
    ASSERT_EQ(OpenCatalogueAt(copy.c_str()), 0);
    EXPECT_FALSE(InRecovery());
    EXPECT_EQ(Model.movieCount, 4u);
}

// The optimiser turns the model's staff entries and person offsets into those of the new file
// as it writes it. Whenever the catalogue ends up closed, the model is wiped, so that nothing
// shows a half-converted catalogue; when the old file is still the catalogue, it is opened
// again (as after a success), and shows what it showed before.
TEST_F(CommandsTest, AFailedOptimiseLeavesNoHalfConvertedModel) {
    Build();
    ASSERT_EQ(OpenCatalogueAt(path.c_str()), 0);
    const std::string loaded = DumpModel();
    const std::string exported = ExportNow();  // (marks persons of equal names in the model)
    CloseFile(&Catalogue);
    const std::string original = FileBytes();
    ResetStore();
    const std::string empty = DumpModel();
    static std::string s_reopened;
    struct Fault {
        FileOp op;
        const char* name;
    } faults[] = {{FileOp::Close, "close"}, {FileOp::Move, "rename"}, {FileOp::Delete, "delete"},
                  {FileOp::TempName, "temporary name"}, {FileOp::Open, "open"}, {FileOp::Write, "write"}};
    int failures = 0;
    for (const Fault& f : faults) {
        for (int n = 1;; ++n) {
            std::string what = std::string(f.name) + " " + std::to_string(n) + " failing";
            std::ofstream(path, std::ios::binary | std::ios::trunc) << original;
            ASSERT_EQ(OpenCatalogueAt(path.c_str()), 0) << what;
            s_reopened.clear();
            FileHooks.reopen = [](const char* p) { s_reopened = p; };
            int before = sys.calls[f.op];
            sys.FailNth(f.op, n);
            for (int i = 0; i < 4; ++i) sys.QueueAnswer(kIdOk);
            int result = 0;
            bool ended = false;
            try {
                result = OptimiseCatalogue();
            } catch (const FatalExitCalled&) {
                ended = true;  // an I/O error ends the program: nothing is shown any more
            }
            bool hit = sys.calls[f.op] - before >= n;
            sys.ClearFaults();
            FileHooks.reopen = nullptr;
            if (!ended && result != 0) {
                ++failures;
                if (Catalogue.handle != kNoFile) {
                    EXPECT_EQ(DumpModel(), loaded) << what << ": the catalogue is open and unchanged";
                } else {
                    EXPECT_EQ(DumpModel(), empty) << what << ": the closed catalogue's model is left";
                    bool oldFileIsTheCatalogue = FileBytes() == original;
                    EXPECT_EQ(s_reopened, oldFileIsTheCatalogue ? path : std::string()) << what;
                }
            }
            StatusWord = 0;
            CloseFile(&Catalogue);
            sys.CloseAllFiles();
            if (std::filesystem::exists(path) && FileBytes() == original) {
                ASSERT_EQ(OpenCatalogueAt(path.c_str()), 0) << what;
                EXPECT_EQ(ExportNow(), exported) << what;
                CloseFile(&Catalogue);
            }
            std::filesystem::remove(Bak());
            for (auto& e : std::filesystem::directory_iterator(dir))
                if (e.path().filename().string().rfind("mov", 0) == 0) std::filesystem::remove(e.path());
            if (!hit) break;
            ASSERT_LT(n, 40);
        }
    }
    EXPECT_GT(failures, 3);
}

// A failure or a stop at any write, close, rename or deletion of the optimiser leaves the
// catalogue loadable, under its own name or the .bak name, with nothing lost; before the swap
// the original file is byte for byte what it was, and a .bak file is the old file or absent.
TEST_F(CommandsTest, TheOptimiserLosesNothingAtAnyStep) {
    Build();
    ASSERT_EQ(OpenCatalogueAt(path.c_str()), 0);
    const std::string exported = ExportNow();
    CloseFile(&Catalogue);
    const std::string original = FileBytes();
    auto check = [&](const std::string& what) {
        sys.ClearFaults();
        StatusWord = 0;
        CloseFile(&Catalogue);
        sys.CloseAllFiles();  // the output file of an optimiser that met a fatal end
        bool own = std::filesystem::exists(path);
        std::string name = own ? path : Bak();
        if (own && FileBytes() != original) {
            // the swap went through: the old file is the .bak file, the new one the catalogue
            ASSERT_EQ(ReadFile(Bak()), original) << what;
            ASSERT_EQ(OpenCatalogueAt(path.c_str()), 0) << what;
        } else {
            if (!own) {
                ASSERT_EQ(ReadFile(Bak()), original) << what;
            }
            ASSERT_EQ(OpenCatalogueAt(name.c_str()), 0) << what;
        }
        EXPECT_EQ(ExportNow(), exported) << what;
        CloseFile(&Catalogue);
        // a ".bak" file, when there is one, is the whole old file, never a part of the new one
        if (std::filesystem::exists(Bak())) {
            EXPECT_EQ(ReadFile(Bak()), original) << what;
        }
        // back to the start
        std::filesystem::remove(Bak());
        for (auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename().string().rfind("mov", 0) == 0) std::filesystem::remove(e.path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << original;
    };
    struct Fault {
        FileOp op;
        const char* name;
    } faults[] = {{FileOp::Write, "write"}, {FileOp::Close, "close"}, {FileOp::Move, "rename"},
                  {FileOp::Delete, "delete"}, {FileOp::TempName, "temporary name"}, {FileOp::Open, "open"}};
    for (const Fault& f : faults) {
        for (int n = 1;; ++n) {
            ASSERT_EQ(OpenCatalogueAt(path.c_str()), 0);
            int before = sys.calls[f.op];
            sys.FailNth(f.op, n);
            for (int i = 0; i < 4; ++i) sys.QueueAnswer(kIdOk);
            try {
                OptimiseCatalogue();
            } catch (const FatalExitCalled&) {
            }
            bool hit = sys.calls[f.op] - before >= n;
            check(std::string(f.name) + " " + std::to_string(n) + " failing");
            if (!hit) break;
            ASSERT_LT(n, 40);
        }
    }
    for (int n = 0;; ++n) {
        bool crashed = false;
        for (int tear : {0, -1, 3}) {  // the write the stop interrupts lands whole, or all but its last byte, or 3
            ASSERT_EQ(OpenCatalogueAt(path.c_str()), 0);
            int before = sys.changes;
            sys.CrashAfterChanges(n, tear);
            for (int i = 0; i < 4; ++i) sys.QueueAnswer(kIdOk);
            try {
                OptimiseCatalogue();
            } catch (const FatalExitCalled&) {
            }
            crashed = sys.changes - before > n;
            check("stopped after " + std::to_string(n) + " changes" + (tear ? ", torn" : ""));
        }
        if (!crashed) break;
        ASSERT_LT(n, 40);
    }
}

}  // namespace
}  // namespace kv
