// The layout's arithmetic.
#include "base/layout.h"

namespace kv {

// Derives the window and pane sizes from the font values and system metrics. ComputeScreenLayout
// builds a fresh record with the client part at zero, so UpdateDisplayArea has to run after it,
// once the client size and toolbar height are filled in.
ScreenLayout Layout;

ScreenLayout ComputeScreenLayout(int dpi, int b, int c, const SystemMetrics& m) {
    ScreenLayout l;
    l.dpi = dpi;
    l.baseFontHeight = b;
    l.fontStep = c;
    l.cellWidth = b + c + 3;
    l.cellHeight = b + c + 2;
    l.topHeight = 5 * (b + c) + 15;
    l.minPaneWidth = 10 * (b + c) + 36;
    l.maxAreaFont = b + 4 * c;
    l.screenWidth = m.screenWidth;
    l.screenHeight = m.screenHeight;
    l.frameWidth2 = 2 * m.frameWidth;
    l.frameHeight2 = 2 * m.frameHeight;
    l.captionHeight = m.captionHeight;
    l.vScrollWidth = m.vScrollWidth;
    l.savedLimitX = m.screenWidth - 2 * m.vScrollWidth;
    l.savedLimitY = m.screenHeight - 2 * m.captionHeight;
    return l;
}

int AreaFontHeight(const ScreenLayout& l, int a) {
    // With base 12 and step 2 the range is 12 to 20: a request for 30 becomes 14, and 17 is kept
    // here and rounded down to 16.
    if (a < l.baseFontHeight || a > l.maxAreaFont) a = l.baseFontHeight + l.fontStep;
    return a & ~1;
}

void UpdateDisplayArea(ScreenLayout* l, int paneWidth) {
    l->listHeight = l->clientHeight - l->topHeight;
    l->displayLeft = paneWidth + 1;
    l->displayTop = l->toolbarHeight;
    l->displayRight = l->clientWidth;
    l->displayBottom = l->clientHeight;
    l->displayWidth = l->clientWidth - paneWidth + 1;
}

}  // namespace kv
