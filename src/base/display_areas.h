// The colours and fonts of the six display areas (0 index list, 1 `TitlePane`, 2 `InfoPane`,
// 3 `StaffPane`, 4 `MemoPane`, 5 the edit field, which is the memo pane while it is editable):
// the 20-colour `Palette`, the `ColourRecord`s with their brushes and fonts, and the rules that
// give an area a colour or a font. Areas of the same face and height share one font object,
// which is deleted only when no area uses it any more. The drawing objects themselves are the
// window side's (base/win/drawing.h makes them through a DrawingMaker).
#pragma once

#include <cstdint>

#include "base/layout.h"

namespace kv {

// A drawing object of the window side (a font or a brush handle); 0 is none.
using DrawingHandle = uintptr_t;

// Makes and deletes the drawing objects the areas use.
class DrawingMaker {
public:
    virtual ~DrawingMaker() = default;
    // A font of the character height and face (Shift-JIS, fixed pitch, normal weight).
    virtual DrawingHandle MakeFont(int height, const char* face) = 0;
    // A solid brush of a Windows colour value.
    virtual DrawingHandle MakeBrush(uint32_t colour) = 0;
    virtual void Delete(DrawingHandle object) = 0;
};

// Colour number -> Windows colour value (0x00BBGGRR).
constexpr int kPaletteColours = 20;
extern const uint32_t Palette[kPaletteColours];
// The colour of a number; numbers outside the palette (a header the repairs missed) are white.
inline uint32_t PaletteColour(uint32_t number) { return number < kPaletteColours ? Palette[number] : Palette[0]; }

constexpr int kFaceSize = 32;
struct ColourRecord {
    uint32_t textColour = 0;      // `Palette` number
    uint32_t backColour = 0;      // `Palette` number
    DrawingHandle brush = 0;      // solid brush of the background colour
    int32_t charWidth = 0;        // average character width in pixels: half the font height
    int32_t fontHeight = 0;       // character height in pixels, even; 0 = no font
    DrawingHandle font = 0;       // may be shared with other records of the same face and height
    char face[kFaceSize] = {};    // NUL-terminated
};

constexpr int kAreaCount = 6;
constexpr int kFontAreas = 5;     // the edit field (area 5) has colours but no font
extern ColourRecord AreaColours[kAreaCount];

// The face of a font id that has no font name record.
extern const char kMissingFontFace[];  // "ＭＳ 明朝"

// Sets an area's font: the height is corrected as AreaFontHeight does; nothing changes when
// the area has that face and height already (0). Otherwise its old font is deleted when no
// other area uses it, the font of another area with the same face and height is shared or a
// new one made, and the height, font, character width and face (at most 31 bytes, whole
// characters) are stored (1).
int SetAreaFont(ColourRecord* areas, int area, const char* face, int height, const ScreenLayout& layout,
                DrawingMaker& maker);
// Sets an area's colours; its brush is made again when the background changed or it has none.
// True when the brush was made.
bool SetAreaColours(ColourRecord* areas, int area, uint32_t text, uint32_t back, DrawingMaker& maker);
// Deletes every brush and every font (a shared font once) and empties the records.
void ReleaseAreaObjects(ColourRecord* areas, DrawingMaker& maker);

}  // namespace kv
