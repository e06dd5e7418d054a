// The options sheet's core: the copies its four pages edit ("色/フォント", "画面表示",
// "画像ファイル", "映画登録"), what each page shows and how a change of a control changes the
// copies, the preview of the colour page, and the check made when the image page is left.
// Nothing takes effect until the copies are applied (apply_options.h); Cancel drops them.
//
// The sheet edits settings (the ProfileEnv flags word and `ImageSizeChoice`, which the shell
// passes in and copies back), the open catalogue's header (flags, colour pairs, font words,
// `StaffNameDelimiter`) and its records (font names, the image folder).
#pragma once

#include <cstdint>

#include "base/check.h"
#include "base/profile.h"
#include "store/backup.h"
#include "store/format.h"

namespace kv {

extern const char kOptionsCaption[];  // "Kinovarオプション"

enum OptionsPage { kColourPage, kDisplayPage, kImagePage, kFieldsPage, kBackupPage, kOptionsPageCount };
struct OptionsPageInfo {
    const char* title;         // the tab's text
    const char* templateName;  // the dialog template
};
// In the order the sheet shows them.
extern const OptionsPageInfo kOptionsPages[kOptionsPageCount];

// The settings values the sheet edits, as the shell takes them from ProfileEnv and puts them
// back after OK.
struct OptionSettings {
    uint16_t flags = 0;           // the ProfileEnv flags word (kProfile... bits)
    uint8_t imageSizeChoice = 0;  // `ImageSizeChoice`: 0, 2, 3 or 4
};

// `BaseFontHeight` and `FontStep` of the screen.
struct FontMetrics {
    int base = 12;
    int step = 2;
};

// The six display targets (the areas of the header's colour pairs and font words).
constexpr int kDisplayTargets = 6;
constexpr int kFontTargets = 5;  // targets 0-4 have fonts
constexpr int kMemoEditTarget = 5;  // "メモ編集": colours only, shown in target 4's font
// Their names as the page shows them (eight bytes each but the first).
extern const char* const kTargetNames[kDisplayTargets];

// A target's colours and font: the plain part of its ColourRecord.
struct DisplayTarget {
    int text = 0;         // `Palette` numbers 0-19
    int background = 0;
    int fontHeight = 0;   // character height in pixels (0 for target 5)
    char face[32] = {};   // NUL-terminated (empty for target 5)
};

// The height an area's font gets for a header height: outside `BaseFontHeight` ..
// `BaseFontHeight` + 4 `FontStep` it is `BaseFontHeight` + `FontStep`; rounded down to even.
int AreaFontHeight(int height, const FontMetrics& m);
// The colours, faces and heights the areas take from a header: the pairs' text and background
// numbers, the face of each font word's id in the catalogue's font names ("ＭＳ 明朝" for an id
// without one), the word's height through AreaFontHeight.
void DisplayTargetsFromHeader(const FileHeader& header, const FontMetrics& m, DisplayTarget out[kDisplayTargets]);

// What the pages edit.
struct OptionCopies {
    uint16_t settingsFlags = 0;    // the settings word
    uint8_t imageSizeChoice = 0;
    uint16_t headerFlags = 0;      // `CatalogueFlags`
    char delimiter[3] = {};        // `StaffNameDelimiter`: one character, NUL
    DisplayTarget targets[kDisplayTargets];
    char imageFolder[260] = {};    // "" for none
    BackupSettings backups = {};   // the backup settings of the program (Backups)
};

struct OptionsSheet {
    FontMetrics metrics;
    OptionCopies work;     // edited by the pages
    OptionCopies opened;   // as they were when the sheet opened
    bool pageOpened[kOptionsPageCount] = {};
    int target = 0;        // the colour page's current target
};

// The copies of the settings, of the live targets (the shell's six ColourRecords) and of the
// open catalogue's header flags, delimiter and image folder.
void FillOptionsSheet(const OptionSettings& settings, const DisplayTarget live[kDisplayTargets],
                      const FontMetrics& metrics, OptionsSheet* sheet);
// A page was shown (PSN_SETACTIVE); applying looks at the delimiter and the image page only
// when their pages were opened.
inline void NotePageOpened(OptionsSheet* sheet, OptionsPage page) { sheet->pageOpened[page] = true; }

// ---------------------------------------------------------------------------------------------
// "色/フォント"
// ---------------------------------------------------------------------------------------------

// Font sizes of combo 1078: entry k is `BaseFontHeight` + k × `FontStep`.
constexpr int kFontSizeEntries = 5;
extern const char* const kFontSizeNames[kFontSizeEntries];  // "小" "標準" "中" "大" "特大"
// The entry of a height, or -1 when no entry has it.
int FontSizeEntry(int height, const FontMetrics& m);
// The height of an entry; any other selection counts as "標準".
int FontSizeHeight(int entry, const FontMetrics& m);

// What the page shows for its current target.
struct ColourPageView {
    const char* targetName;   // on button 1071
    int background;           // selection of combo 1072
    int text;                 // selection of combo 1073
    int sizeEntry;            // selection of combo 1078, -1 for none
    const char* face;         // the entry of list 1079 to select (exact match)
    bool fontControls;        // 1078 and 1079 enabled (not for "メモ編集", which shows the font
                              // of "メモ表示")
};
ColourPageView ColourPageFor(const OptionsSheet& sheet);
// Choosing a target: button 1071 steps to the next (from 5 back to 0), a click in the preview
// takes the target under it.
void ChooseColourTarget(OptionsSheet* sheet, int target);
void StepColourTarget(OptionsSheet* sheet);
// Changes of the current target; the size and face of "メモ編集" cannot be changed.
void SetTargetBackground(OptionsSheet* sheet, int colour);
void SetTargetText(OptionsSheet* sheet, int colour);
void SetTargetFontSize(OptionsSheet* sheet, int entry);
void SetTargetFace(OptionsSheet* sheet, const char* face);

// The preview (static 1070): the left third is target 0; the right two thirds hold, from the
// top, a band for target 1 and one for target 2, each as high as the largest area font height
// (`BaseFontHeight` + 4 `FontStep`), then three equal bands for targets 3, 4 and 5, one pixel
// apart. Each area is filled with its background and shows its name in its text colour and font
// (target 5 in target 4's font).
struct PreviewArea {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    int fontHeight = 0;   // the font the name is drawn in (and its face: FontOfTarget)
    const char* line1 = "";  // the name, drawn at (x, y)
    int x = 0, y = 0;
    const char* line2 = nullptr;  // target 0 only: "索引" under "名前", at (x, y2)
    int y2 = 0;
};
struct PreviewLayout {
    PreviewArea areas[kDisplayTargets];
};
PreviewLayout LayoutPreview(const OptionsSheet& sheet, int width, int height);
// The target whose area holds the point, or -1.
int PreviewTargetAt(const PreviewLayout& layout, int x, int y);
// Drawing an item of the colour combos (1072, 1073; owner-drawn, items of height 13): a full
// redraw fills the item one pixel inside its rectangle with its colour; the selection frame lies
// on the rectangle, black when selected and in the window colour otherwise; the focus frame two
// pixels inside, grey when focused and in the window colour otherwise. A full redraw draws both
// frames as the item's state says, so that a selected item never loses its frame; an empty
// combo (no item) gets only the focus frame.
enum : uint32_t {
    kDrawEntire = 0x0001,  // the DRAWITEMSTRUCT's itemAction bits (ODA_*)
    kDrawSelect = 0x0002,
    kDrawFocus = 0x0004,
    kStateSelected = 0x0001,  // its itemState bits (ODS_*)
    kStateFocus = 0x0010,
};
constexpr int kColourItemHeight = 13;
enum FrameColour { kFrameBlack, kFrameGrey, kFrameWindow };
struct PaintRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};
struct ColourItemPaint {
    bool fill = false;
    PaintRect fillRect;
    int colour = 0;            // `Palette` number of the fill
    bool selectionFrame = false;
    PaintRect selectionRect;
    FrameColour selectionColour = kFrameWindow;
    bool focusFrame = false;
    PaintRect focusRect;
    FrameColour focusColour = kFrameWindow;
};
// item: the palette number of the item, or -1 for an empty combo.
ColourItemPaint PaintColourItem(int item, uint32_t action, uint32_t state, const PaintRect& rect);

// The target whose font a target is shown in (5 → 4).
inline int FontOfTarget(int target) { return target == kMemoEditTarget ? kMemoEditTarget - 1 : target; }

// ---------------------------------------------------------------------------------------------
// Check boxes of "画面表示" and "映画登録"
// ---------------------------------------------------------------------------------------------

struct OptionSwitch {
    int control;
    bool header;    // a bit of the header flags, else of the settings word
    uint16_t bit;
};
// 1081-1085 (settings 0x0020, 0x0040, 0x0080, 0x0100, 0x0200) and 1087 (`MemoTabWidth4`).
constexpr int kDisplaySwitchCount = 6;
extern const OptionSwitch kDisplaySwitches[kDisplaySwitchCount];
// 1088-1093: the optional fields of the movie dialog (`CatalogueFlags` 0x01, 0x02, 0x04, 0x08,
// 0x20, 0x40).
constexpr int kFieldSwitchCount = 6;
extern const OptionSwitch kFieldSwitches[kFieldSwitchCount];

bool SwitchChecked(const OptionsSheet& sheet, const OptionSwitch& s);
// The genre 2 field (1089) can be switched only while the genre 1 field is on.
bool SwitchEnabled(const OptionsSheet& sheet, const OptionSwitch& s);
// Clearing the genre 1 field clears the genre 2 field too.
void SetSwitch(OptionsSheet* sheet, const OptionSwitch& s, bool on);

// The delimiter edit (1086): the first character of its text, of which at most two bytes are
// read (GetWindowText into kDelimiterTextSize bytes). A control byte, or a lead byte without its
// trail byte, leaves no delimiter (one staff name per line).
constexpr int kDelimiterTextSize = 3;
void SetDelimiterText(OptionsSheet* sheet, const char* text);

// ---------------------------------------------------------------------------------------------
// "画像ファイル"
// ---------------------------------------------------------------------------------------------

// Display sizes of combo 1077: entry 0 is `ImageSizeChoice` 0, entry k > 0 is k + 1.
constexpr int kImageSizeEntries = 4;
extern const char* const kImageSizeNames[kImageSizeEntries];  // "原寸" "16分の2" "16分の3" "16分の4"
int ImageSizeEntry(uint8_t choice);
uint8_t ImageSizeChoiceOf(int entry);
// The folder edit holds at most this many bytes.
constexpr int kImageFolderTextLimit = 258;

struct ImagePageInput {
    const char* folder = "";  // the edit's text
    bool autoShow = false;    // check box 1074
    int sizeEntry = 0;        // combo 1077's selection
};
// Leaving the page (PSN_KILLACTIVE, also before OK): the check box and the display size go into
// the copies; one trailing backslash is taken off the folder, and a folder that is not empty must
// be an existing directory, else message 70 with the focus on the edit (the page stays). An
// empty folder is accepted.
CheckResult LeaveImagePage(OptionsSheet* sheet, const ImagePageInput& input);

// ---------------------------------------------------------------------------------------------
// "バックアップ"
// ---------------------------------------------------------------------------------------------

constexpr int kBackupFolderTextLimit = 258;
constexpr int kBackupNumberTextLimit = 3;
struct BackupPageInput {
    const char* folder = "";   // edit 1094; empty: "バックアップ" beside the catalogue
    const char* keep = "";     // edit 1096
    const char* months = "";   // edit 1097
};
// Leaving the page: the two numbers must be whole numbers from 0 to kMaxKeepNewest and
// kMaxKeepMonths (message 97 with the limit, the focus on the edit); the folder is taken as
// the image folder is (one trailing backslash off; a folder given must exist, message 70).
CheckResult LeaveBackupPage(OptionsSheet* sheet, const BackupPageInput& input);

}  // namespace kv
