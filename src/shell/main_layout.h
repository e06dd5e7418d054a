// The main window's geometry that is arithmetic: the base sizes for a screen, the width the
// index pane may take, and what is painted in the display area around the movie panes.
#pragma once

#include <cstdint>

#include "base/layout.h"

namespace kv {

// The layout's base values for a screen of `dpi` dots per inch (`BaseFontHeight` and
// `FontStep` as the catalogue format defines them) and its metrics.
ScreenLayout LayoutForDpi(int dpi, const SystemMetrics& metrics);

// The index pane's width after its frame was dragged to `requested`: no wider than the client
// area less the toolbar's buttons (`buttonsEnd`, their right end plus half a button), then no
// wider than half the client area, and never narrower than the layout's minimum.
int LimitIndexPaneWidth(int requested, int clientWidth, int buttonsEnd, int minPaneWidth);

struct GapRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return right <= left || bottom <= top; }
};

// What the main window paints between the movie panes.
struct PaneGapInputs {
    int areaLeft = 0, areaTop = 0, areaRight = 0;  // the display area
    int staffTop = -1;        // top of the StaffPane when it is shown, else -1
    int memoTop = 0;          // top of the MemoPane
    bool infoShown = false;
    int titleBottom = 0;      // bottom of the TitlePane
    uint32_t titleBack = 0;   // background colour numbers of the title and information areas
    uint32_t infoBack = 0;
    int titleCharWidth = 0;
};
struct PaneGapPaint {
    GapRect titleFill;        // with the title area's brush
    GapRect infoFill;         // with the information area's brush (empty: none)
    bool line = false;        // the separator between title and information
    int lineY = 0, lineLeft = 0, lineRight = 0;
    bool lineBlack = false;   // black on the light backgrounds 0 and 9, else white
};
// The display area from its top to the StaffPane (or the MemoPane) is filled with the title
// area's background, and from the TitlePane's bottom on with the information area's when that
// pane is shown; a title and information area of the same background are parted by a line.
PaneGapPaint PlanPaneGaps(const PaneGapInputs& in);

}  // namespace kv
