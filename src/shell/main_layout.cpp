// The main window's geometry.
#include "shell/main_layout.h"

#include "store/format.h"

namespace kv {

// Turns measurements passed in as plain numbers into sizes and rectangles, keeping no state and
// calling no window function.
ScreenLayout LayoutForDpi(int dpi, const SystemMetrics& metrics) {
    return ComputeScreenLayout(dpi, BaseFontHeight(dpi), FontStep(dpi), metrics);
}

int LimitIndexPaneWidth(int requested, int clientWidth, int buttonsEnd, int minPaneWidth) {
    int width = requested;
    if (width > clientWidth - buttonsEnd) width = clientWidth - buttonsEnd;
    if (width > clientWidth / 2) width = clientWidth / 2;
    // The minimum is applied last and so wins over both upper limits: requested 500, client 600,
    // buttonsEnd 350 gives 250, and a minimum of 260 raises that to 260.
    if (width < minPaneWidth) width = minPaneWidth;
    return width;
}

PaneGapPaint PlanPaneGaps(const PaneGapInputs& in) {
    PaneGapPaint p;
    int limit = in.staffTop >= 0 ? in.staffTop : in.memoTop;
    p.titleFill = {in.areaLeft, in.areaTop, in.areaRight, limit};
    if (!in.infoShown) return p;
    int from = in.titleBottom;
    if (in.titleBack == in.infoBack) {
        p.line = true;
        p.lineY = in.titleBottom;
        p.lineLeft = in.areaLeft + in.titleCharWidth;
        p.lineRight = in.areaRight - in.titleCharWidth;
        p.lineBlack = in.titleBack == 0 || in.titleBack == 9;
        // The line occupies row titleBottom itself, so the information fill starts one row below
        // it.
        ++from;
    }
    p.infoFill = {in.areaLeft, from, in.areaRight, limit};
    return p;
}

}  // namespace kv
