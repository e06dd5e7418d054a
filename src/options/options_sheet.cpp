// The options sheet's copies and pages.
#include "options/options_sheet.h"

#include <cstdio>
#include <cstring>

#include "base/text.h"
#include "options/resource_ids.h"
#include "platform/platform.h"
#include "store/file.h"
#include "store/model.h"

namespace kv {

// Holds the working copies behind the options sheet and turns each change of a control into a
// change of those copies, with no window calls of its own. FillOptionsSheet loads settings, live
// targets, catalogue header and backup values into `work` and duplicates them as `opened`. The
// setters and the two Leave functions then write to `work` alone. The colour page functions go
// through `sheet->target`, so a target is chosen before its colours or font are set. The layout
// and paint functions return plain rectangles and colours for a caller to draw.
const char kOptionsCaption[] = "Kinovarオプション";

// The order must match the OptionsPage enum, whose values also index `pageOpened`.
const OptionsPageInfo kOptionsPages[kOptionsPageCount] = {
    {"色/フォント", "OPCOLOR"},
    {"画面表示", "OPDSPSEL"},
    {"画像ファイル", "OPIMG"},
    {"映画登録", "OPADDITM"},
    {"バックアップ", "OPBACKUP"},
};

// The blanks pad the shorter names to eight bytes in a double-byte encoding; LayoutPreview centres
// names on that fixed width.
const char* const kTargetNames[kDisplayTargets] = {"名前索引", " 題名上 ", " 題名下 ", "スタッフ", "メモ表示", "メモ編集"};
// The position is the entry number k of FontSizeHeight, so reordering the names would change the
// heights they stand for.
const char* const kFontSizeNames[kFontSizeEntries] = {"小", "標準", "中", "大", "特大"};
// Positions go through ImageSizeChoiceOf: "16分の3" is entry 2 and is kept as choice 3.
const char* const kImageSizeNames[kImageSizeEntries] = {"原寸", "16分の2", "16分の3", "16分の4"};

// The second column picks the word that holds the bit. The tab width is a header flag and so
// belongs to the catalogue, while the other rows are settings bits.
const OptionSwitch kDisplaySwitches[kDisplaySwitchCount] = {
    {IDC_OPDSPSEL_HIDEGENRES, false, kProfileHideGenres},
    {IDC_OPDSPSEL_HIDESUPPLEMENT, false, kProfileHideSupplement},
    {IDC_OPDSPSEL_YEARCOUNTRY, false, kProfileYearCountryInTitle},
    {IDC_OPDSPSEL_GENRE2FOLLOWS, false, kProfileGenre2FollowsGenre1},
    {IDC_OPDSPSEL_ONEPERLINE, false, kProfileOneItemPerLine},
    {IDC_OPDSPSEL_TABWIDTH4, true, kFlagMemoTabWidth4},
};

// These are all header flags, so they differ from catalogue to catalogue. The genre 2 row depends
// on the genre 1 row, see SwitchEnabled.
const OptionSwitch kFieldSwitches[kFieldSwitchCount] = {
    {IDC_OPADDITM_GENRE1, true, kFlagGenre1Field},
    {IDC_OPADDITM_GENRE2, true, kFlagGenre2Field},
    {IDC_OPADDITM_SUPPLEMENT, true, kFlagSupplementField},
    {IDC_OPADDITM_PERSONALINFO, true, kFlagPersonalInfoField},
    {IDC_OPADDITM_NOTODAY, true, kFlagNoPresetViewingDate},
    {IDC_OPADDITM_STAFFMEMO, true, kFlagStaffMemoField},
};

namespace {

// The face of font id 0, which has no record.
const char kBuiltInFace[] = "ＭＳ 明朝";

// The height of the last size entry, kFontSizeEntries - 1 steps above the base; a change in the
// number of sizes must be followed here.
int LargestFontHeight(const FontMetrics& m) { return m.base + 4 * m.step; }

}  // namespace

// With base 12 and step 2 the range is 12 to 20: 0 and 30 both become 14, and 17 passes the range
// test and is rounded down to 16.
int AreaFontHeight(int height, const FontMetrics& m) {
    if (height < m.base || height > LargestFontHeight(m)) height = m.base + m.step;
    return height & ~1;
}

// Each colour pair holds the text number in its low byte and the background in the rest. Each font
// word holds the height in its low byte and the font id in its high byte: 0x0310 is font id 3 at
// height 16.
void DisplayTargetsFromHeader(const FileHeader& header, const FontMetrics& m, DisplayTarget out[kDisplayTargets]) {
    for (int t = 0; t < kDisplayTargets; ++t) {
        DisplayTarget& d = out[t];
        d = DisplayTarget();
        d.text = header.colourPairs[t] & 0xFF;
        d.background = header.colourPairs[t] >> 8;
        // Target 5 has no font word, so it keeps the empty face and height 0 it was just reset to.
        if (t >= kFontTargets) continue;
        uint16_t word = header.fontWords[t];
        Handle font = FindFontById(static_cast<uint8_t>(word >> 8));
        CopyWholeChars(d.face, font != kNull ? At<FontNode>(font)->face : kBuiltInFace, sizeof d.face);
        d.fontHeight = AreaFontHeight(word & 0xFF, m);
    }
}

// The assignment from a fresh OptionsSheet also clears `pageOpened` and puts the colour page back
// on target 0, so nothing survives from an earlier use of the same object.
void FillOptionsSheet(const OptionSettings& settings, const DisplayTarget live[kDisplayTargets],
                      const FontMetrics& metrics, OptionsSheet* sheet) {
    *sheet = OptionsSheet();
    sheet->metrics = metrics;
    OptionCopies& c = sheet->work;
    c.settingsFlags = settings.flags;
    c.imageSizeChoice = settings.imageSizeChoice;
    c.headerFlags = CurrentHeader.flags;
    std::memcpy(c.delimiter, CurrentHeader.staffNameDelimiter, sizeof c.delimiter);
    // The third byte is forced to NUL because the header's bytes are copied as they are; the text
    // ends after one double-byte character at most.
    c.delimiter[2] = 0;
    for (int t = 0; t < kDisplayTargets; ++t) {
        c.targets[t] = live[t];
        c.targets[t].face[sizeof c.targets[t].face - 1] = 0;
    }
    if (Model.imageFolder != kNull) {
        CopyWholeChars(c.imageFolder, reinterpret_cast<const char*>(ArenaPtr(Model.imageFolder)), sizeof c.imageFolder);
    }
    c.backups = Backups;
    // Must stay last: `opened` is the state that later edits are compared with, and a field filled
    // after this line would look like a change by the user.
    sheet->opened = c;
}

// ---------------------------------------------------------------------------------------------
// "色/フォント"
// ---------------------------------------------------------------------------------------------

int FontSizeEntry(int height, const FontMetrics& m) {
    // Only exact heights match. With base 12 and step 2, 16 is entry 2, while 15 has no entry and
    // gives -1.
    for (int k = 0; k < kFontSizeEntries; ++k) {
        if (height == m.base + k * m.step) return k;
    }
    return -1;
}

int FontSizeHeight(int entry, const FontMetrics& m) {
    if (entry < 0 || entry >= kFontSizeEntries) entry = 1;
    return m.base + entry * m.step;
}

// Colours come from the target itself but size and face from FontOfTarget, so target 5 shows
// target 4's font. `face` points into the sheet, so the view must not outlive it.
ColourPageView ColourPageFor(const OptionsSheet& sheet) {
    int t = sheet.target;
    const DisplayTarget& colours = sheet.work.targets[t];
    const DisplayTarget& font = sheet.work.targets[FontOfTarget(t)];
    ColourPageView v;
    v.targetName = kTargetNames[t];
    v.background = colours.background;
    v.text = colours.text;
    v.sizeEntry = FontSizeEntry(font.fontHeight, sheet.metrics);
    v.face = font.face;
    v.fontControls = t != kMemoEditTarget;
    return v;
}

void ChooseColourTarget(OptionsSheet* sheet, int target) {
    // PreviewTargetAt gives -1 for a click between the areas; such a click leaves the current
    // target as it is.
    if (target >= 0 && target < kDisplayTargets) sheet->target = target;
}

void StepColourTarget(OptionsSheet* sheet) { sheet->target = (sheet->target + 1) % kDisplayTargets; }

void SetTargetBackground(OptionsSheet* sheet, int colour) {
    // An out-of-range number, such as -1 for a combo without a selection, leaves the old colour.
    if (colour >= 0 && colour < kPaletteSize) sheet->work.targets[sheet->target].background = colour;
}

void SetTargetText(OptionsSheet* sheet, int colour) {
    if (colour >= 0 && colour < kPaletteSize) sheet->work.targets[sheet->target].text = colour;
}

void SetTargetFontSize(OptionsSheet* sheet, int entry) {
    if (sheet->target == kMemoEditTarget) return;
    // Unlike the colour setters, an invalid entry is not ignored: -1 sets the height of entry 1,
    // which is 14 with base 12 and step 2.
    sheet->work.targets[sheet->target].fontHeight = FontSizeHeight(entry, sheet->metrics);
}

void SetTargetFace(OptionsSheet* sheet, const char* face) {
    if (sheet->target == kMemoEditTarget || face == nullptr || face[0] == 0) return;
    DisplayTarget& t = sheet->work.targets[sheet->target];
    CopyWholeChars(t.face, face, sizeof t.face);
}

// At 300 by 200 with base 12 and step 2, the left area ends at x 100 and the bands are 20 high.
// Targets 1 and 2 take y 0-20 and 21-41, and targets 3 to 5 take 42-94, 95-147 and 148-200,
// bottoms exclusive.
PreviewLayout LayoutPreview(const OptionsSheet& sheet, int width, int height) {
    PreviewLayout p;
    int third = width / 3;
    // The band uses the largest height rather than the chosen one, so the areas stay put when a
    // font size changes.
    int band = LargestFontHeight(sheet.metrics);
    for (int t = 0; t < kDisplayTargets; ++t) {
        PreviewArea& a = p.areas[t];
        a.fontHeight = sheet.work.targets[FontOfTarget(t)].fontHeight;
        a.line1 = kTargetNames[t];
    }
    // the right part: two bands of the largest font height, then three equal ones, with one
    // pixel between; the last takes what the division leaves
    int top = 0;
    for (int t = 1; t <= 2; ++t) {
        PreviewArea& a = p.areas[t];
        a.left = third;
        a.right = width;
        a.top = top;
        a.bottom = top + band;
        top = a.bottom + 1;
    }
    // The 2 stands for the gaps between the three lower areas; the gap above them is already in
    // `top`. When the height is too small, `each` is 0 and the areas come out empty instead of
    // upside down.
    int rest = height - top - 2;
    int each = rest > 0 ? rest / 3 : 0;
    for (int t = 3; t <= 5; ++t) {
        PreviewArea& a = p.areas[t];
        a.left = third;
        a.right = width;
        a.top = top;
        // At height 199, `rest` is 155 and `each` is 51, so target 5 runs from 146 to 199 and
        // takes the two spare pixels.
        a.bottom = t == 5 ? (height > top ? height : top) : top + each;
        top = a.bottom + 1;
    }
    for (int t = 1; t < kDisplayTargets; ++t) {
        PreviewArea& a = p.areas[t];
        // the eight-byte name taken as four times the font height wide
        a.x = a.left + (a.right - a.left - 4 * a.fontHeight) / 2;
        a.y = a.top;
    }
    PreviewArea& index = p.areas[0];
    index.right = third;
    index.bottom = height;
    index.line1 = "名前";
    index.line2 = "索引";
    // two double-byte characters are as wide as the font is high
    index.x = (third - 2 * index.fontHeight) / 2;
    // Reads area 3, so it must come after the loop that places the lower areas.
    index.y = p.areas[3].top;
    index.y2 = index.y + index.fontHeight;
    return p;
}

int PreviewTargetAt(const PreviewLayout& layout, int x, int y) {
    for (int t = 0; t < kDisplayTargets; ++t) {
        const PreviewArea& a = layout.areas[t];
        // Right and bottom are exclusive, so the pixel rows between the bands belong to no target
        // and empty areas are never hit.
        if (x >= a.left && x < a.right && y >= a.top && y < a.bottom) return t;
    }
    return -1;
}

namespace {
PaintRect Inset(const PaintRect& r, int d) { return PaintRect{r.left + d, r.top + d, r.right - d, r.bottom - d}; }
}  // namespace

// `action` says what has to be redrawn and `state` how it should look now. A select action without
// the selected state paints the frame in the window colour, which rubs out the black one. A full
// redraw with both states set gives the fill, a black frame and a grey one.
ColourItemPaint PaintColourItem(int item, uint32_t action, uint32_t state, const PaintRect& rect) {
    ColourItemPaint p;
    bool entire = (action & kDrawEntire) != 0;
    bool focused = (state & kStateFocus) != 0;
    if (item >= 0 && entire) {
        p.fill = true;
        p.fillRect = Inset(rect, 1);
        p.colour = item;
    }
    if (item >= 0 && (entire || (action & kDrawSelect))) {
        p.selectionFrame = true;
        p.selectionRect = rect;
        p.selectionColour = (state & kStateSelected) ? kFrameBlack : kFrameWindow;
    }
    // a full redraw of an item without the focus has nothing to take away: the fill covers it
    if ((action & kDrawFocus) || (entire && (item < 0 || focused))) {
        p.focusFrame = true;
        p.focusRect = Inset(rect, 2);
        p.focusColour = focused ? kFrameGrey : kFrameWindow;
    }
    return p;
}

// ---------------------------------------------------------------------------------------------
// Check boxes and the delimiter
// ---------------------------------------------------------------------------------------------

bool SwitchChecked(const OptionsSheet& sheet, const OptionSwitch& s) {
    uint16_t word = s.header ? sheet.work.headerFlags : sheet.work.settingsFlags;
    return (word & s.bit) != 0;
}

bool SwitchEnabled(const OptionsSheet& sheet, const OptionSwitch& s) {
    // The test of `header` is needed because the two words number their bits separately; the same
    // bit in the settings word is another switch.
    if (s.header && s.bit == kFlagGenre2Field) return (sheet.work.headerFlags & kFlagGenre1Field) != 0;
    return true;
}

void SetSwitch(OptionsSheet* sheet, const OptionSwitch& s, bool on) {
    uint16_t& word = s.header ? sheet->work.headerFlags : sheet->work.settingsFlags;
    // A refused change leaves both words untouched, so genre 2 cannot be set while genre 1 is off.
    if (!SwitchEnabled(*sheet, s)) return;
    word = on ? static_cast<uint16_t>(word | s.bit) : static_cast<uint16_t>(word & ~s.bit);
    // the genre 2 field means nothing without the genre 1 field
    if (s.header && s.bit == kFlagGenre1Field && !on) word = static_cast<uint16_t>(word & ~kFlagGenre2Field);
}

void SetDelimiterText(OptionsSheet* sheet, const char* text) {
    char* d = sheet->work.delimiter;
    // Cleared first, so each early return below leaves an empty delimiter, and a one-byte or
    // two-byte character is already terminated.
    d[0] = d[1] = d[2] = 0;
    unsigned char first = static_cast<unsigned char>(text[0]);
    if (first < 0x20) return;
    if (IsLeadByte(first)) {
        if (text[1] == 0) return;
        d[0] = text[0];
        d[1] = text[1];
        return;
    }
    d[0] = text[0];
}

// ---------------------------------------------------------------------------------------------
// "画像ファイル"
// ---------------------------------------------------------------------------------------------

int ImageSizeEntry(uint8_t choice) { return choice >= 2 && choice <= 4 ? choice - 1 : 0; }

uint8_t ImageSizeChoiceOf(int entry) {
    return entry > 0 && entry < kImageSizeEntries ? static_cast<uint8_t>(entry + 1) : 0;
}

// The check box and size are stored before the folder is checked, so they stay in the copies even
// when the folder is refused. The folder copy changes only on acceptance.
CheckResult LeaveImagePage(OptionsSheet* sheet, const ImagePageInput& input) {
    OptionCopies& c = sheet->work;
    c.settingsFlags = input.autoShow ? static_cast<uint16_t>(c.settingsFlags | kProfileAutoShowImage)
                                     : static_cast<uint16_t>(c.settingsFlags & ~kProfileAutoShowImage);
    c.imageSizeChoice = ImageSizeChoiceOf(input.sizeEntry);
    char folder[kImageFolderTextLimit + 1];
    CopyWholeChars(folder, input.folder, sizeof folder);
    // "X:\dir\" and "X:\dir" name the same folder; the stored form has no final backslash
    char* last = const_cast<char*>(FindLastChar(folder, '\\'));
    if (last && last[1] == 0) *last = 0;
    if (folder[0]) {
        uint32_t a = Sys().FileAttributes(folder);
        // The failure value is tested separately because on Windows it has all bits set and would
        // pass the directory test.
        if (a == kInvalidAttributes || !(a & kAttrDirectory)) return Refuse(70, IDC_OPIMG_FOLDER);
    }
    std::memcpy(c.imageFolder, folder, std::strlen(folder) + 1);
    return Accept();
}

// ---------------------------------------------------------------------------------------------
// "バックアップ"
// ---------------------------------------------------------------------------------------------

namespace {

// A whole number of at most three digits, surrounding blanks allowed; -1 for anything else.
int SmallNumber(const char* text) {
    while (*text == ' ') ++text;
    int n = 0, digits = 0;
    for (; *text >= '0' && *text <= '9'; ++text, ++digits) n = n * 10 + (*text - '0');
    while (*text == ' ') ++text;
    // " 12 " gives 12, while "", "-5", "12a" and the four digits of "0012" give -1, which the
    // callers' range checks refuse.
    return digits == 0 || digits > 3 || *text ? -1 : n;
}

}  // namespace

// Checks run in the order keep, months, folder, and the first failure decides the message and the
// focus.
CheckResult LeaveBackupPage(OptionsSheet* sheet, const BackupPageInput& input) {
    BackupSettings& b = sheet->work.backups;
    int keep = SmallNumber(input.keep);
    if (keep < 0 || keep > kMaxKeepNewest) return Refuse(97, IDC_OPBACKUP_KEEP, kMaxKeepNewest);
    int months = SmallNumber(input.months);
    if (months < 0 || months > kMaxKeepMonths) return Refuse(97, IDC_OPBACKUP_MONTHS, kMaxKeepMonths);
    char folder[kBackupFolderTextLimit + 1];
    CopyWholeChars(folder, input.folder, sizeof folder);
    char* last = const_cast<char*>(FindLastChar(folder, '\\'));
    // The backslash of a drive root such as "C:\" is kept, because "C:" alone means the current
    // directory of that drive.
    if (last && last[1] == 0 && !(last == folder + 2 && folder[1] == ':')) *last = 0;
    if (folder[0]) {
        uint32_t a = Sys().FileAttributes(folder);
        if (a == kInvalidAttributes || !(a & kAttrDirectory)) return Refuse(70, IDC_OPBACKUP_FOLDER);
    }
    // Stored only after all three inputs have passed, so a refusal never leaves the backup
    // settings half changed.
    b.keepNewest = keep;
    b.keepMonths = months;
    std::memcpy(b.folder, folder, std::strlen(folder) + 1);
    return Accept();
}

}  // namespace kv
