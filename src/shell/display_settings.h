// A catalogue's display settings taken into use: the colours and fonts of the six display
// areas from the header of the file just opened or created (or after the options changed), and
// the display options of the settings the movie panes are laid out with.
#pragma once

#include "base/display_areas.h"
#include "browse/movie_display.h"
#include "store/format.h"

namespace kv {

// For each area the colour pair (low byte text, high byte background) and, for areas 0 to 4,
// the font word (low byte character height, high byte font id, named by the catalogue's font
// list; an id without a name is "ＭＳ 明朝").
void ApplyHeaderDisplay(const FileHeader& header, ColourRecord* areas, const ScreenLayout& layout,
                        DrawingMaker& maker);

// The face a font id names in the open catalogue.
const char* FaceOfFontId(unsigned id);

// The display options the movie panes are laid out with, from the settings' flag word
// (`HideGenres`, `HideSupplement`, `YearCountryInTitle`, `OneItemPerLine`, `AutoShowImage`) and
// `StaffPaneLines`.
DisplayOptions DisplayOptionsFromSettings(uint16_t flags, uint8_t staffPaneLines);

}  // namespace kv
