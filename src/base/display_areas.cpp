// The display areas' colours and fonts.
#include "base/display_areas.h"

#include <cstring>

#include "base/text.h"

namespace kv {

namespace {

// Keeps the area records in step with the drawing objects they hold. A brush belongs to one
// record, while a font may sit in several, so the other records are searched both before a font is
// deleted and before a new one is made. The maker passed in does the actual creating and deleting.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

bool SameFace(const char* a, const char* b) { return std::strncmp(a, b, kFaceSize) == 0; }

bool FontUsedElsewhere(const ColourRecord* areas, int area, DrawingHandle font) {
    for (int i = 0; i < kAreaCount; ++i) {
        if (i != area && areas[i].font == font) return true;
    }
    return false;
}

}  // namespace

// Red goes into the low byte, so Rgb(255, 251, 240) is stored as 0x00F0FBFF.
const uint32_t Palette[kPaletteColours] = {
    Rgb(255, 255, 255), Rgb(0, 255, 255), Rgb(255, 0, 255),   Rgb(0, 0, 255),     Rgb(255, 255, 0),
    Rgb(0, 255, 0),     Rgb(255, 0, 0),   Rgb(128, 128, 128), Rgb(160, 160, 164), Rgb(255, 251, 240),
    Rgb(166, 202, 240), Rgb(192, 220, 192), Rgb(192, 192, 192), Rgb(0, 128, 128), Rgb(128, 0, 128),
    Rgb(0, 0, 128),     Rgb(128, 128, 0), Rgb(0, 128, 0),     Rgb(128, 0, 0),     Rgb(0, 0, 0),
};

ColourRecord AreaColours[kAreaCount];

const char kMissingFontFace[] = "ＭＳ 明朝";

int SetAreaFont(ColourRecord* areas, int area, const char* face, int height, const ScreenLayout& layout,
                DrawingMaker& maker) {
    int a = AreaFontHeight(layout, height);
    char wanted[kFaceSize];
    // The name is cut before any comparison because the records hold cut names; a longer face
    // would otherwise never match its own record.
    CopyWholeChars(wanted, face, kFaceSize);
    ColourRecord& r = areas[area];
    if (r.font && r.fontHeight == a && SameFace(r.face, wanted)) return 0;
    // The search leaves out this area, so a font held here alone is deleted, and one that another
    // area still shows stays alive.
    if (r.font && !FontUsedElsewhere(areas, area, r.font)) maker.Delete(r.font);
    r.font = 0;
    DrawingHandle font = 0;
    for (int i = 0; i < kAreaCount && !font; ++i) {
        if (i != area && areas[i].font && areas[i].fontHeight == a && SameFace(areas[i].face, wanted)) font = areas[i].font;
    }
    if (!font) font = maker.MakeFont(a, wanted);
    r.fontHeight = a;
    r.font = font;
    // The corrected height is even, so the half is exact: 14 gives 7.
    r.charWidth = a / 2;
    std::memcpy(r.face, wanted, kFaceSize);
    return 1;
}

bool SetAreaColours(ColourRecord* areas, int area, uint32_t text, uint32_t back, DrawingMaker& maker) {
    ColourRecord& r = areas[area];
    r.textColour = text;
    // The text colour needs no drawing object and is stored already, so a change of text colour
    // alone ends here with false.
    if (r.brush && r.backColour == back) return false;
    if (r.brush) maker.Delete(r.brush);
    r.backColour = back;
    r.brush = maker.MakeBrush(PaletteColour(back));
    return true;
}

void ReleaseAreaObjects(ColourRecord* areas, DrawingMaker& maker) {
    for (int i = 0; i < kAreaCount; ++i) {
        if (areas[i].brush) maker.Delete(areas[i].brush);
        DrawingHandle font = areas[i].font;
        if (font) {
            // a shared font is deleted once, with the first area that holds it
            for (int j = i; j < kAreaCount; ++j) {
                if (areas[j].font == font) areas[j].font = 0;
            }
            // The loop has cleared the handle in this record too, so the delete works from the
            // local copy.
            maker.Delete(font);
        }
    }
    for (int i = 0; i < kAreaCount; ++i) areas[i] = ColourRecord();
}

}  // namespace kv
