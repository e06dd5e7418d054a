// Applying the options sheet: the header's colour pairs, font words, flags and delimiter and the
// font name records, read back by a fresh load; font ids; what each change asks of the windows;
// the image folder record; recovery mode; Cancel; and a stop of the machine after every change
// of an apply and the close that writes its header.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "options/apply_options.h"
#include "store/catalogue_picture.h"
#include "store/commands.h"
#include "store/loader.h"
#include "store/store_fixture.h"

namespace kv {
namespace {

const FontMetrics k96{12, 2};
const char kGothic[] = "ＭＳ ゴシック";
const char kMincho[] = "ＭＳ 明朝";

std::string HeaderBytes(const FileHeader& h) { return std::string(reinterpret_cast<const char*>(&h), sizeof h); }

class ApplyOptionsTest : public StoreTest {
public:
    // A catalogue with one movie, opened as the open command opens it.
    void SetUp() override {
        StoreTest::SetUp();
        AddMovie("ｱ", "映画", {}, "memo");
        Reload();
    }
    void Reload() {
        sys.ClearFaults();
        StatusWord = 0;
        ASSERT_EQ(OpenCatalogueAt(path.c_str()), 0);
    }
    OptionsSheet Sheet(OptionSettings settings = OptionSettings()) {
        DisplayTarget live[kDisplayTargets];
        DisplayTargetsFromHeader(CurrentHeader, k96, live);
        OptionsSheet s;
        FillOptionsSheet(settings, live, k96, &s);
        return s;
    }
    // The font name records of the file: id → face.
    std::map<int, std::string> FontRecords() {
        std::map<int, std::string> fonts;
        for (const FileRecord& r : Records()) {
            if (RecordKindOf(r.word) == kKindSetting && r.bytes[2] == kSettingFont)
                fonts[static_cast<uint8_t>(r.bytes[3])] = r.bytes.substr(4);
        }
        return fonts;
    }
    std::vector<std::string> FolderRecords() {
        std::vector<std::string> folders;
        for (const FileRecord& r : Records()) {
            if (RecordKindOf(r.word) == kKindSetting && r.bytes[2] == kSettingImageFolder) folders.push_back(r.bytes.substr(4));
        }
        return folders;
    }
    static std::string ModelFolder() {
        return Model.imageFolder != kNull ? reinterpret_cast<const char*>(ArenaPtr(Model.imageFolder)) : "";
    }
    // Sets the image folder through the sheet, as OK on the image page does.
    OptionsEffects ApplyFolder(const std::string& folder) {
        OptionsSheet s = Sheet();
        NotePageOpened(&s, kImagePage);
        std::strcpy(s.work.imageFolder, folder.c_str());
        OptionSettings settings;
        return ApplyOptions(s, &settings);
    }
};

TEST_F(ApplyOptionsTest, HeaderBytesAfterColoursAndFontsThenReload) {
    FileHeader opened = CurrentHeader;
    const std::string fileHeader = FileBytes().substr(0, kHeaderSize);
    OptionsSheet s = Sheet(OptionSettings{0x0002, 0});
    NotePageOpened(&s, kColourPage);
    SetTargetText(&s, 3);
    SetTargetBackground(&s, 9);
    ChooseColourTarget(&s, 1);
    SetTargetFace(&s, kGothic);
    SetTargetFontSize(&s, 3);
    ChooseColourTarget(&s, 2);
    SetTargetFontSize(&s, 0);
    ChooseColourTarget(&s, 3);  // the same face and size as target 1: the same font id
    SetTargetFace(&s, kGothic);
    SetTargetFontSize(&s, 3);
    ChooseColourTarget(&s, 5);
    SetTargetBackground(&s, 4);
    OptionSettings settings{0x0002, 0};
    OptionsEffects e = ApplyOptions(s, &settings);

    EXPECT_TRUE(e.applied);
    EXPECT_EQ(e.targetsApplied, 6);
    const bool background[] = {true, false, false, false, false, true};
    for (int t = 0; t < kDisplayTargets; ++t) EXPECT_EQ(e.backgroundChanged[t], background[t]) << t;
    const bool font[] = {false, true, true, true, false};
    for (int t = 0; t < kFontTargets; ++t) EXPECT_EQ(e.fontChanged[t], font[t]) << t;
    EXPECT_TRUE(e.colourChanged);
    EXPECT_TRUE(e.layout);
    EXPECT_FALSE(e.tabStops || e.titleIndexAgain || e.imageAgain || e.folderFailed);
    EXPECT_EQ(settings.flags, 0x0002);

    FileHeader want = opened;
    want.colourPairs[0] = 0x0903;
    want.colourPairs[5] = 0x0413;
    want.fontWords[1] = 0x0112;  // font id 1, 18 pixels
    want.fontWords[2] = 0x000C;  // the built-in face, 12 pixels
    want.fontWords[3] = 0x0112;
    EXPECT_EQ(HeaderBytes(CurrentHeader), HeaderBytes(want));
    EXPECT_EQ(FontRecords(), (std::map<int, std::string>{{1, kGothic}}));
    // the header reaches the file when the catalogue is closed
    EXPECT_EQ(FileBytes().substr(0, kHeaderSize), fileHeader);
    ExpectConsistent();
    ASSERT_EQ(CloseFile(&Catalogue), 0);
    EXPECT_EQ(FileBytes().substr(0, kHeaderSize), HeaderBytes(want));

    Reload();
    EXPECT_TRUE(sys.boxes.empty());
    EXPECT_EQ(HeaderBytes(CurrentHeader), HeaderBytes(want));
    EXPECT_EQ(FontRecords(), (std::map<int, std::string>{{1, kGothic}}));
    DisplayTarget t[kDisplayTargets];
    DisplayTargetsFromHeader(CurrentHeader, k96, t);
    const char* faces[] = {kMincho, kGothic, kMincho, kGothic, kMincho};
    const int heights[] = {14, 18, 12, 18, 14};
    for (int i = 0; i < kFontTargets; ++i) {
        EXPECT_STREQ(t[i].face, faces[i]) << i;
        EXPECT_EQ(t[i].fontHeight, heights[i]) << i;
    }
    EXPECT_EQ(t[0].text, 3);
    EXPECT_EQ(t[0].background, 9);
    EXPECT_EQ(t[5].background, 4);
}

TEST_F(ApplyOptionsTest, ANewFaceTakesTheSmallestFreeFontId) {
    // font records of ids 1 and 3 in use by the header
    uint8_t rec[kMaxSettingRecord];
    ASSERT_NE(WriteRecordAt(rec, BuildSettingRecord(rec, kSettingFont, 1, "FontA"), kPlaceChoose), kWriteFailed);
    ASSERT_NE(WriteRecordAt(rec, BuildSettingRecord(rec, kSettingFont, 3, "FontC"), kPlaceChoose), kWriteFailed);
    CurrentHeader.fontWords[0] = 0x010E;
    CurrentHeader.fontWords[1] = 0x030E;
    Reload();
    ASSERT_EQ(FontRecords(), (std::map<int, std::string>{{1, "FontA"}, {3, "FontC"}}));

    OptionsSheet s = Sheet();
    ChooseColourTarget(&s, 2);
    SetTargetFace(&s, kGothic);
    ChooseColourTarget(&s, 3);
    SetTargetFace(&s, "Courier");
    ChooseColourTarget(&s, 4);
    SetTargetFace(&s, "FontC");   // known: no new record
    ChooseColourTarget(&s, 1);
    SetTargetFace(&s, kMincho);   // the built-in face: id 0, no record
    OptionSettings settings;
    ApplyOptions(s, &settings);
    EXPECT_EQ(CurrentHeader.fontWords[0], 0x010E);
    EXPECT_EQ(CurrentHeader.fontWords[1], 0x000E);
    EXPECT_EQ(CurrentHeader.fontWords[2], 0x020E);
    EXPECT_EQ(CurrentHeader.fontWords[3], 0x040E);
    EXPECT_EQ(CurrentHeader.fontWords[4], 0x030E);
    EXPECT_EQ(FontRecords(), (std::map<int, std::string>{{1, "FontA"}, {2, kGothic}, {3, "FontC"}, {4, "Courier"}}));
    ExpectConsistent();
    // the next load keeps the records the header names
    Reload();
    EXPECT_EQ(FontRecords(), (std::map<int, std::string>{{1, "FontA"}, {2, kGothic}, {3, "FontC"}, {4, "Courier"}}));
    // and, once no target uses them, drops them
    s = Sheet();
    for (int t = 0; t < kFontTargets; ++t) {
        ChooseColourTarget(&s, t);
        SetTargetFace(&s, kMincho);
    }
    ApplyOptions(s, &settings);
    ASSERT_EQ(CloseFile(&Catalogue), 0);
    Reload();
    EXPECT_TRUE(FontRecords().empty());
}

TEST_F(ApplyOptionsTest, WhatEachChangeAsksOfTheWindows) {
    struct Case {
        const char* what;
        std::function<void(OptionsSheet*)> change;
        bool colour, tabStops, titleIndex, image;
        uint16_t settingsFlags;
        uint8_t imageSize;
        uint16_t headerFlags;
        const char* delimiter;
    };
    // both genre fields and a bit the program does not interpret (kept as it is)
    const uint16_t flags = kFlagGenre1Field | kFlagGenre2Field | 0x0080;
    const Case cases[] = {
        {"nothing", [](OptionsSheet*) {}, false, false, false, false, 0x0000, 0, flags, ""},
        {"a text colour", [](OptionsSheet* s) { ChooseColourTarget(s, 4); SetTargetText(s, 6); },
         true, false, false, false, 0x0000, 0, flags, ""},
        {"the memo tab width", [](OptionsSheet* s) { SetSwitch(s, kDisplaySwitches[5], true); },
         false, true, false, false, 0x0000, 0, static_cast<uint16_t>(flags | kFlagMemoTabWidth4), ""},
        {"genre 2 follows genre 1", [](OptionsSheet* s) { SetSwitch(s, kDisplaySwitches[3], true); },
         false, false, true, false, 0x0100, 0, flags, ""},
        {"hide genres", [](OptionsSheet* s) { SetSwitch(s, kDisplaySwitches[0], true); },
         false, false, false, false, 0x0020, 0, flags, ""},
        {"one item per line", [](OptionsSheet* s) { SetSwitch(s, kDisplaySwitches[4], true); },
         false, false, false, false, 0x0200, 0, flags, ""},
        {"the delimiter", [](OptionsSheet* s) { NotePageOpened(s, kDisplayPage); SetDelimiterText(s, "、"); },
         false, false, false, false, 0x0000, 0, flags, "、"},
        {"no genre 1 field", [](OptionsSheet* s) { SetSwitch(s, kFieldSwitches[0], false); },
         false, false, false, false, 0x0000, 0, static_cast<uint16_t>(flags & ~(kFlagGenre1Field | kFlagGenre2Field)), ""},
        {"the staff memo field", [](OptionsSheet* s) { SetSwitch(s, kFieldSwitches[5], true); },
         false, false, false, false, 0x0000, 0, static_cast<uint16_t>(flags | kFlagStaffMemoField), ""},
        {"automatic images", [](OptionsSheet* s) {
             NotePageOpened(s, kImagePage);
             ImagePageInput in;
             in.autoShow = true;
             LeaveImagePage(s, in);
         },
         false, false, false, true, 0x0010, 0, flags, ""},
        {"the display size", [](OptionsSheet* s) {
             NotePageOpened(s, kImagePage);
             ImagePageInput in;
             in.sizeEntry = 2;
             LeaveImagePage(s, in);
         },
         false, false, false, true, 0x0000, 3, flags, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CurrentHeader.flags = flags;
        std::memset(CurrentHeader.staffNameDelimiter, 0, 3);
        OptionsSheet s = Sheet();
        c.change(&s);
        OptionSettings settings;
        OptionsEffects e = ApplyOptions(s, &settings);
        EXPECT_TRUE(e.applied);
        EXPECT_TRUE(e.layout);
        EXPECT_EQ(e.colourChanged, c.colour);
        EXPECT_EQ(e.tabStops, c.tabStops);
        EXPECT_EQ(e.titleIndexAgain, c.titleIndex);
        EXPECT_EQ(e.imageAgain, c.image);
        EXPECT_EQ(settings.flags, c.settingsFlags);
        EXPECT_EQ(settings.imageSizeChoice, c.imageSize);
        EXPECT_EQ(CurrentHeader.flags, c.headerFlags);
        EXPECT_STREQ(CurrentHeader.staffNameDelimiter, c.delimiter);
    }
}

TEST_F(ApplyOptionsTest, TheDelimiterNeedsItsPageOpened) {
    std::memcpy(CurrentHeader.staffNameDelimiter, "/", 2);
    OptionsSheet s = Sheet();
    SetDelimiterText(&s, "、");
    OptionSettings settings;
    ApplyOptions(s, &settings);
    EXPECT_STREQ(CurrentHeader.staffNameDelimiter, "/");
}

TEST_F(ApplyOptionsTest, NothingIsAppliedToACatalogueReadByForce) {
    std::string before = FileBytes();
    FileHeader header = CurrentHeader;
    OptionsSheet s = Sheet(OptionSettings{0x0001, 0});
    NotePageOpened(&s, kImagePage);
    SetTargetFace(&s, kGothic);
    SetSwitch(&s, kDisplaySwitches[0], true);
    std::strcpy(s.work.imageFolder, "C:\\img");
    StatusWord |= kStatusRecovery;
    OptionSettings settings{0x0001, 0};
    OptionsEffects e = ApplyOptions(s, &settings);
    EXPECT_FALSE(e.applied);
    EXPECT_FALSE(e.layout);
    EXPECT_EQ(settings.flags, 0x0001);
    EXPECT_EQ(HeaderBytes(CurrentHeader), HeaderBytes(header));
    EXPECT_EQ(FileBytes(), before);
}

TEST_F(ApplyOptionsTest, TheImageFolderRecordThenReload) {
    const std::string a = Path("img"), b = Path("pictures");
    // none → a
    OptionsEffects e = ApplyFolder(a);
    EXPECT_TRUE(e.imageAgain);
    EXPECT_FALSE(e.folderFailed);
    EXPECT_EQ(ModelFolder(), a);
    EXPECT_EQ(FolderRecords(), std::vector<std::string>{a});
    ExpectConsistent();
    Reload();
    EXPECT_EQ(ModelFolder(), a);

    // the same folder in other letters: nothing is written
    std::string upper = a;
    for (char& ch : upper) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
    std::string before = FileBytes();
    e = ApplyFolder(upper);
    EXPECT_FALSE(e.imageAgain);
    EXPECT_EQ(FileBytes(), before);
    EXPECT_EQ(ModelFolder(), a);

    // a → b: the new record, the old one freed
    e = ApplyFolder(b);
    EXPECT_TRUE(e.imageAgain);
    EXPECT_EQ(ModelFolder(), b);
    EXPECT_EQ(FolderRecords(), std::vector<std::string>{b});
    ExpectConsistent();
    Reload();
    EXPECT_EQ(ModelFolder(), b);

    // a failed write keeps b (and the program ends after the command: the file is opened again)
    sys.FailNth(FileOp::Write, 1, kErrDiskFull, "cat.dat");
    e = ApplyFolder(a);
    EXPECT_TRUE(e.folderFailed);
    EXPECT_FALSE(e.imageAgain);
    EXPECT_EQ(ModelFolder(), b);
    EXPECT_TRUE(StatusWord & kStatusFatalIo);
    EXPECT_EQ(FolderRecords(), std::vector<std::string>{b});
    sys.ClearFaults();
    StatusWord &= ~kStatusFatalIo;
    Reload();
    EXPECT_EQ(ModelFolder(), b);
    sys.boxes.clear();

    // b → none
    e = ApplyFolder("");
    EXPECT_TRUE(e.imageAgain);
    EXPECT_EQ(ModelFolder(), "");
    EXPECT_TRUE(FolderRecords().empty());
    ExpectConsistent();
    Reload();
    EXPECT_EQ(Model.imageFolder, kNull);
    // none → none writes nothing
    before = FileBytes();
    e = ApplyFolder("");
    EXPECT_FALSE(e.imageAgain);
    EXPECT_EQ(FileBytes(), before);
}

// A stop between the new folder record and the freeing of the old one leaves two: the load
// takes the new one and frees the other, so that clearing the folder afterwards holds.
TEST_F(ApplyOptionsTest, AStrayFolderRecordIsFreedByTheLoad) {
    bool window = false;
    for (bool freeSpace : {false, true}) {
        SCOPED_TRACE(freeSpace ? "into free space" : "at the end");
        for (int n = 0;; ++n) {
            SCOPED_TRACE("stopped after " + std::to_string(n) + " changes");
            CreateCatalogue();
            Handle gap = AddMovie("ｱ", "映画", {}, std::string(300, 'm'));
            AddMovie("ｲ", "映画2", {}, "memo");
            ApplyFolder(Path("old"));
            if (freeSpace) {
                sys.QueueAnswer(kIdYes);
                DeleteMovie(gap);
            }
            Reload();
            int changes = sys.changes;
            sys.CrashAfterChanges(n);
            ApplyFolder(Path("new"));
            bool crashed = sys.changes - changes > n;
            sys.ClearFaults();
            std::vector<std::string> left = FolderRecords();
            sys.boxes.clear();
            Reload();
            EXPECT_TRUE(sys.boxes.empty()) << sys.Texts()[0];
            if (left.size() == 2) {
                window = true;
                EXPECT_EQ(ModelFolder(), Path("new"));
            }
            EXPECT_EQ(FolderRecords(), std::vector<std::string>{ModelFolder()});
            ExpectConsistent();
            ApplyFolder("");
            Reload();
            EXPECT_EQ(Model.imageFolder, kNull);
            EXPECT_TRUE(FolderRecords().empty());
            if (!crashed) break;
            ASSERT_LT(n, 20);
        }
    }
    EXPECT_TRUE(window);
}

TEST_F(ApplyOptionsTest, CancelLeavesTheFileByteForByte) {
    ApplyFolder(Path("img"));
    ASSERT_EQ(CloseFile(&Catalogue), 0);
    Reload();
    std::string before = FileBytes();
    FileHeader header = CurrentHeader;
    // every page opened and changed, then the copies dropped
    OptionsSheet s = Sheet(OptionSettings{0x0000, 0});
    for (int p = 0; p < kOptionsPageCount; ++p) NotePageOpened(&s, static_cast<OptionsPage>(p));
    SetTargetFace(&s, kGothic);
    SetTargetBackground(&s, 2);
    SetSwitch(&s, kDisplaySwitches[5], true);
    SetSwitch(&s, kFieldSwitches[0], false);
    SetDelimiterText(&s, "/");
    ImagePageInput in;
    in.autoShow = true;
    LeaveImagePage(&s, in);
    EXPECT_EQ(HeaderBytes(CurrentHeader), HeaderBytes(header));
    ASSERT_EQ(CloseFile(&Catalogue), 0);
    EXPECT_EQ(FileBytes(), before);
}

// A stop after every change of an apply and of the close that writes its header, and each write
// it stops torn at several points: the file loads without complaint, its header is the old one
// or the new one and names only fonts it has, and its image folder is the old one or the new.
// The header goes out at close in one write of 64 bytes inside the file's first sector, which a
// drive writes whole: that write is stopped but not torn.
TEST_F(ApplyOptionsTest, AStopAnywhereLeavesTheOldOrTheNewOptions) {
    auto prepare = [this](bool freeSpace) {
        CreateCatalogue();
        Handle gap = AddMovie("ｱ", "映画", {}, std::string(300, 'm'));
        AddMovie("ｲ", "映画2", {}, "memo");
        uint8_t rec[kMaxSettingRecord];
        ASSERT_NE(WriteRecordAt(rec, BuildSettingRecord(rec, kSettingFont, 1, kGothic), kPlaceChoose), kWriteFailed);
        ApplyFolder(Path("old"));
        CurrentHeader.fontWords[0] = 0x0110;
        if (freeSpace) {
            sys.QueueAnswer(kIdYes);
            DeleteMovie(gap);  // room for the new records in the middle of the file
        }
        ASSERT_EQ(CloseFile(&Catalogue), 0);
        Reload();
    };
    auto apply = [this] {
        OptionsSheet s = Sheet(OptionSettings{0x0000, 0});
        for (int p = 0; p < kOptionsPageCount; ++p) NotePageOpened(&s, static_cast<OptionsPage>(p));
        SetTargetFace(&s, kMincho);          // target 0 leaves font id 1
        ChooseColourTarget(&s, 1);
        SetTargetFace(&s, "Courier New");    // a new face: a new record
        ChooseColourTarget(&s, 3);
        SetTargetBackground(&s, 10);
        SetSwitch(&s, kDisplaySwitches[5], true);
        SetDelimiterText(&s, "/");
        std::strcpy(s.work.imageFolder, Path("new").c_str());
        OptionSettings settings;
        ApplyOptions(s, &settings);
        CloseFile(&Catalogue);
    };
    auto tearsOf = [](uint32_t size) {
        std::set<int> t;
        for (int64_t keep : {int64_t{1}, int64_t{2}, int64_t{3}, int64_t{size / 2}, int64_t{size} - 2, int64_t{size} - 1})
            if (keep >= 1 && keep < size) t.insert(static_cast<int>(keep));
        return t;
    };
    int tornWrites = 0;
    for (bool freeSpace : {false, true}) {
        SCOPED_TRACE(freeSpace ? "into free space" : "at the end");
        prepare(freeSpace);
        const std::string oldHeader = HeaderBytes(CurrentHeader);
        const CataloguePicture before = PictureCatalogue();
        int start = sys.changes;
        apply();
        const int total = sys.changes - start;  // the last change is the header's write
        ASSERT_FALSE(StatusWord & kStatusFatalIo);
        Reload();
        const std::string newHeader = HeaderBytes(CurrentHeader);
        const CataloguePicture after = PictureCatalogue();
        ASSERT_NE(newHeader, oldHeader);
        ASSERT_EQ(ModelFolder(), Path("new"));

        auto check = [&](uint32_t tornTail) {
            sys.ClearFaults();
            if (tornTail) {
                // a torn write that extended the file left part of a record at its end, which
                // only forced reading steps over: the file is checked without it
                ASSERT_GT(FileBytes().size(), tornTail);
                std::filesystem::resize_file(path, tornTail);
            }
            sys.boxes.clear();
            Reload();
            EXPECT_TRUE(sys.boxes.empty()) << sys.Texts()[0];
            std::string header = HeaderBytes(CurrentHeader);
            EXPECT_TRUE(header == oldHeader || header == newHeader);
            for (int t = 0; t < kFontTargets; ++t) {
                int id = CurrentHeader.fontWords[t] >> 8;
                EXPECT_NE(FindFontById(static_cast<uint8_t>(id)), kNull) << "font id " << id;
            }
            std::string folder = ModelFolder();
            EXPECT_TRUE(folder == Path("old") || folder == Path("new")) << folder;
            // and the rest of the catalogue: every movie, definition, font and setting
            ExpectPictureBetween("", before, after, PictureCatalogue());
            ExpectConsistent();
        };
        for (int n = 0;; ++n) {
            SCOPED_TRACE("stopped after " + std::to_string(n) + " changes");
            prepare(freeSpace);
            int changes = sys.changes;
            sys.CrashAfterChanges(n);
            apply();
            bool crashed = sys.changes - changes > n;
            uint32_t stopped = sys.stoppedWriteSize;
            check(0);
            if (n + 1 < total && stopped > 2) {
                for (int keep : tearsOf(stopped)) {
                    SCOPED_TRACE("torn after " + std::to_string(keep) + " of " + std::to_string(stopped) + " bytes");
                    prepare(freeSpace);
                    sys.CrashAfterChanges(n, keep);
                    apply();
                    ASSERT_EQ(sys.tornBytes, static_cast<uint32_t>(keep));
                    uint32_t sizeAtTear = sys.stoppedWriteFileSize;
                    check(FileBytes().size() > sizeAtTear ? sizeAtTear : 0);
                    ++tornWrites;
                }
            }
            if (!crashed) break;
            ASSERT_LT(n, 40);
        }
    }
    EXPECT_GT(tornWrites, 10);
}

}  // namespace
}  // namespace kv
