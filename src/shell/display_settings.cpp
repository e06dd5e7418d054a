// Applying a catalogue's display settings.
#include "shell/display_settings.h"

#include "base/profile.h"
#include "store/model.h"

namespace kv {

// Falls back to kMissingFontFace both for an id with no font and for a font whose face is empty.
// The text is returned without being copied.
const char* FaceOfFontId(unsigned id) {
    Handle font = FindFontById(static_cast<uint8_t>(id));
    if (font == kNull) return kMissingFontFace;
    const char* face = At<FontNode>(font)->face;
    return face[0] ? face : kMissingFontFace;
}

void ApplyHeaderDisplay(const FileHeader& header, ColourRecord* areas, const ScreenLayout& layout,
                        DrawingMaker& maker) {
    for (int area = 0; area < kAreaCount; ++area) {
        // One word holds two colour values, low byte first: 0x0F01 passes 0x01, then 0x0F.
        uint16_t pair = header.colourPairs[area];
        SetAreaColours(areas, area, pair & 0xFFu, pair >> 8, maker);
        // Areas from kFontAreas on have colours only, so fontWords is not read for them.
        if (area >= kFontAreas) continue;
        uint16_t word = header.fontWords[area];
        // The high byte is the font id: 0x030C looks up font 3 and passes 12 along with its face.
        SetAreaFont(areas, area, FaceOfFontId(word >> 8), word & 0xFF, layout, maker);
    }
}

DisplayOptions DisplayOptionsFromSettings(uint16_t flags, uint8_t staffPaneLines) {
    DisplayOptions o;
    o.hideGenres = (flags & kProfileHideGenres) != 0;
    o.hideSupplement = (flags & kProfileHideSupplement) != 0;
    o.yearCountryInTitle = (flags & kProfileYearCountryInTitle) != 0;
    o.oneItemPerLine = (flags & kProfileOneItemPerLine) != 0;
    o.autoShowImage = (flags & kProfileAutoShowImage) != 0;
    o.staffPaneLines = staffPaneLines;
    return o;
}

}  // namespace kv
