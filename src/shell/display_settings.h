// A catalogue's display settings taken into use: the colours and fonts of the six display
// areas from the header of the file just opened or created (or after the options changed).
#pragma once

#include "base/display_areas.h"
#include "store/format.h"

namespace kv {

// For each area the colour pair (low byte text, high byte background) and, for areas 0 to 4,
// the font word (low byte character height, high byte font id, named by the catalogue's font
// list; an id without a name is "ＭＳ 明朝").
void ApplyHeaderDisplay(const FileHeader& header, ColourRecord* areas, const ScreenLayout& layout,
                        DrawingMaker& maker);

// The face a font id names in the open catalogue.
const char* FaceOfFontId(unsigned id);

}  // namespace kv
