// The options sheet's pages: the copies filled from the settings, the live targets and the
// catalogue, what the colour page shows and changes, the size and display-size entries, the
// check boxes with the genre 2 field's dependence, the delimiter, the preview and its hit
// test, the image page's check, and the font list's filter.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/font_filter.h"
#include "options/resource_ids.h"
#include "options/options_sheet.h"

#include "options/apply_options.h"
#include "base/profile.h"
#include "store/store_fixture.h"

namespace kv {
namespace {

// With these metrics the size list runs 12, 14, 16, 18, 20 pixels, and the fallback height is its
// second entry, 14.
const FontMetrics k96{12, 2};    // 96 dpi
// Here the list runs 14 to 22 in steps of 2 and the fallback is 16, so a height such as 12, valid
// at 96 dpi, is out of range.
const FontMetrics k120{14, 2};   // 120 dpi

// The helpers read CurrentHeader, Model and Backups at the moment of the call, so a test must
// change those globals before it builds its sheet. A sheet already built does not follow later
// changes to them.
class OptionsSheetTest : public StoreTest {
public:
    // Live targets as the catalogue's header gives them.
    void Live(DisplayTarget out[kDisplayTargets], const FontMetrics& m = k96) {
        DisplayTargetsFromHeader(CurrentHeader, m, out);
    }
    // The live targets are derived from the header first and then copied into the sheet together
    // with the settings, both for 96 dpi. The result holds two copies: work, which the setters
    // change, and opened, which keeps the starting values.
    OptionsSheet Sheet(OptionSettings settings = OptionSettings()) {
        DisplayTarget live[kDisplayTargets];
        Live(live);
        OptionsSheet s;
        FillOptionsSheet(settings, live, k96, &s);
        return s;
    }
};

// The range is checked before the rounding. At 96 dpi 13 lies within 12 to 20 and becomes 12,
// while 21 is already past 20 and becomes the default 14 instead of being rounded down to 20.
TEST(AreaFontHeight, OutOfRangeHeightsAreReplacedAndOddOnesRoundedDown) {
    const struct {
        int height;
        FontMetrics m;
        int want;
    } cases[] = {
        {12, k96, 12}, {13, k96, 12}, {20, k96, 20}, {21, k96, 14}, {30, k96, 14}, {11, k96, 14}, {0, k96, 14},
        {14, k120, 14}, {12, k120, 16}, {22, k120, 22}, {23, k120, 16},
    };
    for (const auto& c : cases) EXPECT_EQ(AreaFontHeight(c.height, c.m), c.want) << c.height;
}

TEST_F(OptionsSheetTest, TargetsFromTheHeader) {
    Handle gothic = AddFont("ＭＳ ゴシック");
    // The id is set by hand so that the high byte of the font word below finds this node; the
    // lookup goes by id, not by the order in which fonts were added.
    At<FontNode>(gothic)->id = 3;
    // The low byte is the text colour and the high byte the background, so 0x0913 gives text 0x13
    // and background 0x09.
    CurrentHeader.colourPairs[2] = 0x0913;
    CurrentHeader.fontWords[0] = 0x0310;  // id 3, 16 pixels
    // Face and height fall back separately: the unknown id loses its face, but the low byte 0x14
    // is still taken as 20 pixels.
    CurrentHeader.fontWords[1] = 0x0714;  // id 7 has no name: the built-in face
    CurrentHeader.fontWords[3] = 0x001E;  // 30 pixels: out of range
    DisplayTarget t[kDisplayTargets];
    DisplayTargetsFromHeader(CurrentHeader, k96, t);
    EXPECT_STREQ(t[0].face, "ＭＳ ゴシック");
    EXPECT_EQ(t[0].fontHeight, 16);
    EXPECT_STREQ(t[1].face, "ＭＳ 明朝");
    EXPECT_EQ(t[1].fontHeight, 20);
    EXPECT_EQ(t[2].text, 0x13);
    EXPECT_EQ(t[2].background, 0x09);
    EXPECT_EQ(t[3].fontHeight, 14);
    // The last target has colours but no font of its own, which is stored as height 0 and an empty
    // face. The colour page and the preview borrow the font of target 4 for it.
    EXPECT_EQ(t[5].fontHeight, 0);
    EXPECT_STREQ(t[5].face, "");
    EXPECT_EQ(t[5].text, kDefaultColourPairs[5] & 0xFF);
    EXPECT_EQ(t[5].background, kDefaultColourPairs[5] >> 8);
}

TEST_F(OptionsSheetTest, TheCopiesAreThoseOfTheSettingsTheTargetsAndTheCatalogue) {
    CurrentHeader.flags = 0x0187;
    // Three bytes are copied, the slash and two zeros, so nothing of an earlier two-byte delimiter
    // can stay behind.
    std::memcpy(CurrentHeader.staffNameDelimiter, "/\0", 3);
    const char folder[] = "C:\\画像";
    Model.imageFolder = ArenaAlloc(sizeof folder);
    // The length counts the terminating zero, because sizeof of the array includes it.
    Model.imageFolderLength = sizeof folder;
    std::memcpy(ArenaPtr(Model.imageFolder), folder, sizeof folder);
    OptionSettings settings{0x0130, 3};
    OptionsSheet s = Sheet(settings);
    EXPECT_EQ(s.work.settingsFlags, 0x0130);
    EXPECT_EQ(s.work.imageSizeChoice, 3);
    EXPECT_EQ(s.work.headerFlags, 0x0187);
    EXPECT_STREQ(s.work.delimiter, "/");
    EXPECT_STREQ(s.work.imageFolder, folder);
    EXPECT_STREQ(s.work.targets[0].face, "ＭＳ 明朝");
    EXPECT_EQ(s.work.targets[0].fontHeight, 14);  // the new catalogue's 14 pixels at 96 dpi
    // Both copies start out equal. Later tests change work and rely on opened staying as it was.
    EXPECT_EQ(s.opened.settingsFlags, s.work.settingsFlags);
    EXPECT_EQ(s.opened.headerFlags, s.work.headerFlags);
    EXPECT_STREQ(s.opened.imageFolder, s.work.imageFolder);
    EXPECT_STREQ(s.opened.targets[0].face, s.work.targets[0].face);
    EXPECT_EQ(s.target, 0);
    // These marks matter on OK: the delimiter and the backup settings are taken over only if their
    // page was marked as opened.
    for (bool opened : s.pageOpened) EXPECT_FALSE(opened);
    // no folder: empty
    Model.imageFolder = kNull;
    EXPECT_STREQ(Sheet().work.imageFolder, "");
}

TEST(OptionsPages, TitlesAndTemplatesInOrder) {
    EXPECT_STREQ(kOptionsCaption, "Kinovarオプション");
    const char* titles[] = {"色/フォント", "画面表示", "画像ファイル", "映画登録", "バックアップ"};
    const char* templates[] = {"OPCOLOR", "OPDSPSEL", "OPIMG", "OPADDITM", "OPBACKUP"};
    for (int i = 0; i < kOptionsPageCount; ++i) {
        EXPECT_STREQ(kOptionsPages[i].title, titles[i]);
        EXPECT_STREQ(kOptionsPages[i].templateName, templates[i]);
    }
    // Eight bytes are four double-byte characters. The preview centres such a name as four
    // characters, each as wide as the font height, so a name of another length would sit off
    // centre. Target 0 is left out here because the preview draws it as two lines of two
    // characters.
    for (int t = 1; t < kDisplayTargets; ++t) EXPECT_EQ(std::strlen(kTargetNames[t]), 8u) << t;
}

TEST(FontSizes, EntriesAndHeights) {
    for (int k = 0; k < kFontSizeEntries; ++k) {
        EXPECT_EQ(FontSizeHeight(k, k96), 12 + 2 * k);
        EXPECT_EQ(FontSizeEntry(12 + 2 * k, k96), k);
        EXPECT_EQ(FontSizeHeight(k, k120), 14 + 2 * k);
    }
    // any other selection counts as "標準"
    EXPECT_EQ(FontSizeHeight(-1, k96), 14);
    EXPECT_EQ(FontSizeHeight(5, k96), 14);
    // Unlike AreaFontHeight, this lookup does not round: 13 falls between two entries and matches
    // none. 22 would be entry 5, one past the last.
    EXPECT_EQ(FontSizeEntry(13, k96), -1);
    EXPECT_EQ(FontSizeEntry(22, k96), -1);
    EXPECT_STREQ(kFontSizeNames[1], "標準");
}

TEST(ImageSizes, EntriesAndStoredChoices) {
    // The stored choice skips 1: entry 0 is stored as 0, and entries 1 to 3 are stored one higher.
    // The two functions must stay inverse over these four pairs, or a saved size would come back
    // as another one.
    const struct {
        int entry;
        uint8_t choice;
    } cases[] = {{0, 0}, {1, 2}, {2, 3}, {3, 4}};
    for (const auto& c : cases) {
        EXPECT_EQ(ImageSizeChoiceOf(c.entry), c.choice);
        EXPECT_EQ(ImageSizeEntry(c.choice), c.entry);
    }
    EXPECT_STREQ(kImageSizeNames[ImageSizeEntry(3)], "16分の3");
    EXPECT_EQ(ImageSizeEntry(1), 0);  // never stored; read as 0
    EXPECT_EQ(ImageSizeEntry(5), 0);
    // An entry outside the list, including -1 for no selection, is stored as 0, the same as the
    // first entry.
    EXPECT_EQ(ImageSizeChoiceOf(-1), 0);
    EXPECT_EQ(ImageSizeChoiceOf(4), 0);
}

TEST_F(OptionsSheetTest, TheColourPageShowsAndChangesTheCurrentTarget) {
    OptionsSheet s = Sheet();
    ColourPageView v = ColourPageFor(s);
    EXPECT_STREQ(v.targetName, "名前索引");
    EXPECT_EQ(v.text, 19);
    EXPECT_EQ(v.background, 11);
    // Entry 1 is the 14 pixels of a new catalogue at 96 dpi: (14 - 12) / 2.
    EXPECT_EQ(v.sizeEntry, 1);
    EXPECT_STREQ(v.face, "ＭＳ 明朝");
    EXPECT_TRUE(v.fontControls);

    ChooseColourTarget(&s, 3);
    SetTargetBackground(&s, 6);
    SetTargetText(&s, 0);
    SetTargetFontSize(&s, 4);
    SetTargetFace(&s, "ＭＳ ゴシック");
    SetTargetBackground(&s, 20);  // not a palette colour: ignored
    // A refused value leaves the earlier choice in place, so the view below still shows background
    // 6 and text 0.
    SetTargetText(&s, -1);
    v = ColourPageFor(s);
    EXPECT_STREQ(v.targetName, "スタッフ");
    EXPECT_EQ(v.background, 6);
    EXPECT_EQ(v.text, 0);
    EXPECT_EQ(v.sizeEntry, 4);
    EXPECT_STREQ(v.face, "ＭＳ ゴシック");
    EXPECT_EQ(s.work.targets[3].fontHeight, 20);
    // The whole struct is compared, so a setter that touched target 0 instead of the current one
    // would show up even in bytes behind the end of the face name.
    EXPECT_EQ(std::memcmp(&s.work.targets[0], &s.opened.targets[0], sizeof(DisplayTarget)), 0);

    // "メモ編集" shows the font of "メモ表示" and cannot change it
    ChooseColourTarget(&s, 4);
    // These two changes go to target 4. They supply the 12 pixels and the face that target 5 is
    // expected to show further down.
    SetTargetFontSize(&s, 0);
    SetTargetFace(&s, "ＭＳ ゴシック");
    StepColourTarget(&s);
    EXPECT_EQ(s.target, 5);
    SetTargetFontSize(&s, 3);
    SetTargetFace(&s, "Terminal");
    SetTargetBackground(&s, 2);
    v = ColourPageFor(s);
    EXPECT_STREQ(v.targetName, "メモ編集");
    EXPECT_FALSE(v.fontControls);
    // Entry 0 comes from target 4's 12 pixels. The size 3 chosen while target 5 was current
    // reached neither target, as the checks on both heights below confirm.
    EXPECT_EQ(v.sizeEntry, 0);
    EXPECT_STREQ(v.face, "ＭＳ ゴシック");
    EXPECT_EQ(v.background, 2);
    EXPECT_EQ(s.work.targets[5].fontHeight, 0);
    EXPECT_STREQ(s.work.targets[5].face, "");
    EXPECT_EQ(s.work.targets[4].fontHeight, 12);
    // the button steps from the last target back to the first
    StepColourTarget(&s);
    EXPECT_EQ(s.target, 0);
    // Valid targets are 0 to 5; choosing 6 leaves the current target as it is.
    ChooseColourTarget(&s, 6);
    EXPECT_EQ(s.target, 0);
}

TEST_F(OptionsSheetTest, PreviewAreasAndTheirHitTest) {
    OptionsSheet s = Sheet();
    s.work.targets[1].fontHeight = 20;
    s.work.targets[4].fontHeight = 16;
    // The left column is 300 / 3 = 100 wide. On the right, two bands of 20 with a one-pixel gap
    // after each take 42 rows. The remaining 88 rows, less two gaps, give 86 / 3 = 28 for each
    // band, and the last one runs on to the bottom edge, which makes it 30 high.
    PreviewLayout p = LayoutPreview(s, 300, 130);
    // the left third; two bands of the largest font height (20 at 96 dpi); three equal bands of
    // the rest, one pixel apart
    const struct {
        int left, top, right, bottom, fontHeight;
    } want[kDisplayTargets] = {
        {0, 0, 100, 130, 14}, {100, 0, 300, 20, 20}, {100, 21, 300, 41, 14},
        {100, 42, 300, 70, 14}, {100, 71, 300, 99, 16}, {100, 100, 300, 130, 16},
    };
    for (int t = 0; t < kDisplayTargets; ++t) {
        SCOPED_TRACE(t);
        const PreviewArea& a = p.areas[t];
        EXPECT_EQ(a.left, want[t].left);
        EXPECT_EQ(a.top, want[t].top);
        EXPECT_EQ(a.right, want[t].right);
        EXPECT_EQ(a.bottom, want[t].bottom);
        EXPECT_EQ(a.fontHeight, want[t].fontHeight);
        if (t > 0) {
            EXPECT_STREQ(a.line1, kTargetNames[t]);
            // Four characters, each as wide as the font height, are centred in the area. For
            // target 1 that is 100 + (200 - 80) / 2 = 160.
            EXPECT_EQ(a.x, a.left + (a.right - a.left - 4 * a.fontHeight) / 2);
            EXPECT_EQ(a.y, a.top);
            EXPECT_EQ(a.line2, nullptr);
        }
    }
    // "名前" over "索引", centred in the left third from the top of the staff band
    EXPECT_STREQ(p.areas[0].line1, "名前");
    EXPECT_STREQ(p.areas[0].line2, "索引");
    EXPECT_EQ(p.areas[0].x, (100 - 28) / 2);
    EXPECT_EQ(p.areas[0].y, 42);
    EXPECT_EQ(p.areas[0].y2, 56);

    // Left and top edges belong to an area, right and bottom edges do not: x = 100 hits target 1,
    // while x = 300 and y = 130 hit nothing. The one-pixel gaps, such as y = 20, give -1 as well.
    const struct {
        int x, y, target;
    } hits[] = {
        {0, 0, 0}, {99, 129, 0}, {100, 0, 1}, {299, 19, 1}, {150, 20, -1}, {150, 21, 2},
        {150, 50, 3}, {150, 98, 4}, {150, 129, 5}, {300, 50, -1}, {150, 130, -1}, {-1, 5, -1},
    };
    for (const auto& h : hits) EXPECT_EQ(PreviewTargetAt(p, h.x, h.y), h.target) << h.x << "," << h.y;
}

TEST(ColourItems, WhatEachDrawRequestPaints) {
    const PaintRect r{0, 13, 80, 26};
    // A frame is taken away by drawing it again in the window colour, which is why deselecting and
    // losing the focus still ask for a frame. A full redraw of an unfocused item needs no focus
    // frame, because the fill covers the place where it was. An empty combo has no fill, so there
    // the focus frame is drawn in either colour.
    const struct {
        const char* what;
        int item;
        uint32_t action, state;
        bool fill, selection;
        FrameColour selectionColour;
        bool focus;
        FrameColour focusColour;
    } cases[] = {
        {"full redraw", 7, kDrawEntire, 0, true, true, kFrameWindow, false, kFrameWindow},
        {"full redraw, selected", 7, kDrawEntire, kStateSelected, true, true, kFrameBlack, false, kFrameWindow},
        {"full redraw, selected and focused", 7, kDrawEntire, kStateSelected | kStateFocus, true, true, kFrameBlack, true,
         kFrameGrey},
        {"selected", 7, kDrawSelect, kStateSelected, false, true, kFrameBlack, false, kFrameWindow},
        {"deselected", 7, kDrawSelect, 0, false, true, kFrameWindow, false, kFrameWindow},
        {"focus gained", 7, kDrawFocus, kStateFocus | kStateSelected, false, false, kFrameWindow, true, kFrameGrey},
        {"focus lost", 7, kDrawFocus, kStateSelected, false, false, kFrameWindow, true, kFrameWindow},
        {"empty combo", -1, kDrawEntire | kDrawFocus, kStateFocus, false, false, kFrameWindow, true, kFrameGrey},
        {"empty combo, no focus", -1, kDrawEntire, 0, false, false, kFrameWindow, true, kFrameWindow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ColourItemPaint p = PaintColourItem(c.item, c.action, c.state, r);
        EXPECT_EQ(p.fill, c.fill);
        if (p.fill) {
            EXPECT_EQ(p.colour, c.item);
            // The three rectangles are nested: the selection frame lies on the item's edge, the
            // fill one pixel inside it and the focus frame two pixels inside.
            EXPECT_EQ(p.fillRect.left, 1);
            EXPECT_EQ(p.fillRect.top, 14);
            EXPECT_EQ(p.fillRect.right, 79);
            EXPECT_EQ(p.fillRect.bottom, 25);
        }
        EXPECT_EQ(p.selectionFrame, c.selection);
        // The colour in the table counts only where a frame is expected; in the other rows it is a
        // filler.
        if (p.selectionFrame) {
            EXPECT_EQ(p.selectionColour, c.selectionColour);
            EXPECT_EQ(p.selectionRect.top, 13);
            EXPECT_EQ(p.selectionRect.right, 80);
        }
        EXPECT_EQ(p.focusFrame, c.focus);
        if (p.focusFrame) {
            EXPECT_EQ(p.focusColour, c.focusColour);
            EXPECT_EQ(p.focusRect.left, 2);
            EXPECT_EQ(p.focusRect.bottom, 24);
        }
    }
}

TEST_F(OptionsSheetTest, CheckBoxesOfBothPages) {
    OptionsSheet s = Sheet(OptionSettings{0x0001, 0});
    s.work.headerFlags = 0x0083;  // genre 1 and genre 2 fields, an uninterpreted bit 7
    for (const OptionSwitch& sw : kDisplaySwitches) {
        SCOPED_TRACE(sw.control);
        EXPECT_FALSE(SwitchChecked(s, sw));
        SetSwitch(&s, sw, true);
        EXPECT_TRUE(SwitchChecked(s, sw));
    }
    // The switches write to two different words, and the same bit can mean different things in
    // them: 0x0020 is a display switch here and a field switch in the header flags.
    EXPECT_EQ(s.work.settingsFlags, 0x0001 | 0x0020 | 0x0040 | 0x0080 | 0x0100 | 0x0200);
    // The one display switch kept in the header adds 0x0010 to the starting 0x0083.
    EXPECT_EQ(s.work.headerFlags, 0x0093);

    const OptionSwitch& genre1 = kFieldSwitches[0];
    const OptionSwitch& genre2 = kFieldSwitches[1];
    EXPECT_EQ(genre1.control, IDC_OPADDITM_GENRE1);
    EXPECT_EQ(genre2.control, IDC_OPADDITM_GENRE2);
    EXPECT_TRUE(SwitchEnabled(s, genre2));
    // clearing the genre 1 field clears the genre 2 field and greys its box
    SetSwitch(&s, genre1, false);
    EXPECT_FALSE(SwitchChecked(s, genre2));
    EXPECT_FALSE(SwitchEnabled(s, genre2));
    // Setting a greyed box has no effect, so the genre 2 bit cannot be set while the genre 1 bit
    // is clear.
    SetSwitch(&s, genre2, true);
    EXPECT_FALSE(SwitchChecked(s, genre2));
    // Setting genre 1 again enables the genre 2 box but does not bring back its earlier tick.
    SetSwitch(&s, genre1, true);
    EXPECT_TRUE(SwitchEnabled(s, genre2));
    EXPECT_FALSE(SwitchChecked(s, genre2));
    SetSwitch(&s, genre2, true);
    EXPECT_TRUE(SwitchChecked(s, genre2));

    // The gap at 0x10 is the memo tab width, which shares this word but belongs to the display
    // page.
    const uint16_t bits[] = {0x01, 0x02, 0x04, 0x08, 0x20, 0x40};
    for (int i = 0; i < kFieldSwitchCount; ++i) {
        // The control numbers must run on without a gap from the genre 1 box in the order of the
        // table, so renumbering the resource ids breaks this.
        EXPECT_EQ(kFieldSwitches[i].control, IDC_OPADDITM_GENRE1 + i);
        EXPECT_EQ(kFieldSwitches[i].bit, bits[i]);
        SetSwitch(&s, kFieldSwitches[i], false);
    }
    EXPECT_EQ(s.work.headerFlags, 0x0090);  // the tab width and bit 7 stay
    EXPECT_EQ(s.opened.headerFlags, CurrentHeader.flags);
}

TEST_F(OptionsSheetTest, TheDelimiterIsTheFirstCharacter) {
    const struct {
        const char* text;
        const char* want;
    } cases[] = {
        {"", ""},
        {"/", "/"},
        {"ab", "a"},          // two single-byte characters: the first
        {"・", "・"},
        {"、x", "、"},
        {"a、", "a"},
        {"\t", ""},           // a control character: none
        {"\x82", ""},         // a lead byte without its trail byte
        {"\xB1", "\xB1"},     // a half-width katakana
    };
    // One sheet serves all the cases, so a shorter delimiter must also clear what the previous one
    // left: "a" follows a two-byte character and may not keep its trail byte.
    OptionsSheet s = Sheet();
    for (const auto& c : cases) {
        SetDelimiterText(&s, c.text);
        EXPECT_STREQ(s.work.delimiter, c.want) << c.text;
        EXPECT_EQ(s.work.delimiter[2], 0);
    }
}

TEST_F(OptionsSheetTest, LeavingTheImagePage) {
    std::filesystem::create_directories(dir / "img");
    { std::ofstream(dir / "file.jpg") << "x"; }
    const std::string folder = Path("img");
    const struct {
        const char* what;
        std::string text;
        int message;
        std::string stored;
    } cases[] = {
        {"an existing folder", folder, 0, folder},
        {"with a trailing backslash", folder + "\\", 0, folder},
        {"empty", "", 0, ""},
        {"missing", Path("none"), 70, "X"},
        {"a file", Path("file.jpg"), 70, "X"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OptionsSheet s = Sheet(OptionSettings{0x0100, 0});
        // A marker for the earlier folder: a refused path must leave it standing, while an
        // accepted empty one must replace it.
        std::strcpy(s.work.imageFolder, "X");
        ImagePageInput in;
        in.folder = c.text.c_str();
        in.autoShow = true;
        in.sizeEntry = 2;
        CheckResult r = LeaveImagePage(&s, in);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.control, c.message ? IDC_OPIMG_FOLDER : 0);
        EXPECT_EQ(s.work.imageFolder, c.stored);
        // the check box and the display size are taken whatever the folder
        EXPECT_EQ(s.work.settingsFlags, 0x0110);
        EXPECT_EQ(s.work.imageSizeChoice, 3);
    }
    // unchecked again
    OptionsSheet s = Sheet(OptionSettings{0x0110, 3});
    // The default input has the box unchecked and an empty folder, so leaving the page clears
    // 0x0010 and sets the size back to 0.
    ImagePageInput in;
    EXPECT_TRUE(LeaveImagePage(&s, in).Accepted());
    EXPECT_EQ(s.work.settingsFlags, 0x0100);
    EXPECT_EQ(s.work.imageSizeChoice, 0);
}

TEST_F(OptionsSheetTest, TheBackupPageChecksItsNumbersAndFolderAndOkTakesThem) {
    std::filesystem::create_directories(dir / "bk");
    const std::string folder = Path("bk");
    // Both limits are inclusive: 999 and 120 pass, 1000 and 121 do not, and 0 is allowed. Spaces
    // around a number are accepted, but empty text, a sign or a trailing letter is not. A number
    // error carries the limit as its argument; the folder error carries none.
    const struct {
        const char* keep;
        const char* months;
        std::string folder;
        int message, control, argument;
    } cases[] = {
        {"10", "12", "", 0, 0, 0},
        {" 0", "0 ", folder + "\\", 0, 0, 0},
        {"999", "120", folder, 0, 0, 0},
        {"1000", "12", "", 97, IDC_OPBACKUP_KEEP, kMaxKeepNewest},
        {"", "12", "", 97, IDC_OPBACKUP_KEEP, kMaxKeepNewest},
        {"-1", "12", "", 97, IDC_OPBACKUP_KEEP, kMaxKeepNewest},
        {"5", "121", "", 97, IDC_OPBACKUP_MONTHS, kMaxKeepMonths},
        {"5", "1x", "", 97, IDC_OPBACKUP_MONTHS, kMaxKeepMonths},
        {"5", "6", Path("none"), 70, IDC_OPBACKUP_FOLDER, 0},
    };
    // ApplyOptions writes to this global, so it is put back at the end to keep later tests from
    // seeing the last case's values.
    BackupSettings saved = Backups;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.keep) + "/" + c.months + "/" + c.folder);
        // This must come before the sheet is built, because the sheet copies the backup settings
        // when it is filled.
        Backups = {kDefaultKeepNewest, kDefaultKeepMonths, ""};
        OptionsSheet s = Sheet();
        EXPECT_EQ(s.work.backups.keepNewest, kDefaultKeepNewest);
        BackupPageInput in;
        in.keep = c.keep;
        in.months = c.months;
        in.folder = c.folder.c_str();
        CheckResult r = LeaveBackupPage(&s, in);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.control, c.control);
        EXPECT_EQ(r.argument, c.argument);
        if (r.message) continue;
        // std::atoi skips leading spaces and stops at a trailing one, so it reads " 0" and "0 " as
        // 0, the same as the page does.
        EXPECT_EQ(s.work.backups.keepNewest, std::atoi(c.keep));
        EXPECT_EQ(s.work.backups.keepMonths, std::atoi(c.months));
        EXPECT_STREQ(s.work.backups.folder, c.folder.empty() ? "" : folder.c_str());
        // taken on OK only when the page was shown
        OptionSettings settings;
        // The page has not been marked as opened yet, so this first apply must leave the global
        // alone although the sheet already holds the new numbers. The second apply, after the
        // mark, takes them.
        ApplyOptions(s, &settings);
        EXPECT_EQ(Backups.keepNewest, kDefaultKeepNewest);
        NotePageOpened(&s, kBackupPage);
        ApplyOptions(s, &settings);
        EXPECT_EQ(Backups.keepNewest, std::atoi(c.keep));
        EXPECT_STREQ(Backups.folder, s.work.backups.folder);
    }
    Backups = saved;
}

TEST(FontFilter, FixedPitchHorizontalPlainFacesThatFit) {
    // A Windows face name field holds 32 characters including the terminating zero, so 31 is the
    // longest name that fits. The strings are named variables because the table keeps bare
    // pointers into them.
    const std::string face31(31, 'F'), face32(32, 'F');
    const struct {
        const char* face;
        uint8_t pitchAndFamily;
        bool offered;
    } cases[] = {
        {"ＭＳ ゴシック", 0x31, true},   // FIXED_PITCH | FF_MODERN
        {"ＭＳ 明朝", 0x11, true},       // FIXED_PITCH | FF_ROMAN
        {"ＭＳ Ｐゴシック", 0x32, false},  // variable pitch
        {"Default", 0x00, false},         // default pitch
        {"@ＭＳ ゴシック", 0x31, false},  // vertical
        {"Ornament", 0x51, false},        // FF_DECORATIVE
        {face31.c_str(), 0x31, true},
        {face32.c_str(), 0x31, false},
    };
    // The low two bits of the second value are the pitch and the high four the family: 0x51 is
    // fixed pitch, yet refused for its decorative family.
    for (const auto& c : cases) EXPECT_EQ(OfferFont(c.face, c.pitchAndFamily), c.offered) << c.face;
}

}  // namespace
}  // namespace kv
