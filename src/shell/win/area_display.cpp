// The display areas on the main window's children.
#include "shell/win/area_display.h"

#include "base/display_areas.h"
#include "base/layout.h"
#include "base/win/drawing.h"
#include "base/win/shell_state.h"
#include "shell/display_settings.h"
#include "shell/main_layout.h"
#include "shell/win/movie_panes.h"
#include "store/file.h"
#include "store/status.h"

namespace kv {

namespace {

// The area of each movie pane slot (0 to 3), and the index list's.
int AreaOfPane(const PaneRecord* pane) {
    if (!pane) return -1;
    if (pane->slot == kTitleListPane) return kAreaIndexList;
    if (pane->slot <= kMemoPane) return kAreaTitle + pane->slot;
    return -1;
}

// A child's rectangle in its parent's client coordinates.
RECT ChildRect(HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    // The RECT is converted as two points, its top left and bottom right corners, hence the count
    // of 2.
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool Shown(HWND window) { return window && IsWindowVisible(window); }

}  // namespace

void ApplyDisplaySettings() {
    // This has to come first, because the loop below sends out the font handles found in
    // AreaColours.
    ApplyHeaderDisplay(CurrentHeader, AreaColours, Layout, AreaObjectMaker());
    // The position in this array is the area number, so the order must follow the areas. The edit
    // area has no entry because it shares the memo pane's window.
    const PaneSlot windows[kFontAreas] = {kTitleListPane, kTitlePane, kInfoPane, kStaffPane, kMemoPane};
    for (int area = 0; area < kFontAreas; ++area) {
        HWND window = Pane(windows[area]).window;
        if (window) SendMessageA(window, WM_SETFONT, static_cast<WPARAM>(AreaColours[area].font), FALSE);
    }
    SetMemoTabStops();
}

HBRUSH PaneColours(UINT message, HWND control, HDC dc) {
    PaneRecord* pane = PaneOfWindow(control);
    // A control that is not itself the pane's window keeps the default colours, even if a pane
    // record was found for it.
    if (!pane || pane->window != control) return nullptr;
    int area = AreaOfPane(pane);
    switch (message) {
    case WM_CTLCOLORLISTBOX:
        if (area != kAreaIndexList) return nullptr;
        break;
    case WM_CTLCOLORSTATIC:
        if (area < kAreaTitle || area > kAreaMemo) return nullptr;
        break;
    case WM_CTLCOLOREDIT:
        if (pane->slot != kMemoPane) return nullptr;
        // The same window changes area here: editable, the memo pane takes the edit area's colours
        // in place of the memo area's.
        area = kAreaEdit;
        break;
    default:
        return nullptr;
    }
    if (!AreaColours[area].brush) return nullptr;
    return PaintInAreaColours(dc, area);
}

void PaintPaneGaps(HDC dc) {
    if (!(StatusWord & kStatusPanesVisible)) return;
    HWND title = Pane(kTitlePane).window, info = Pane(kInfoPane).window;
    HWND staff = Pane(kStaffPane).window, memo = Pane(kMemoPane).window;
    if (!title || !memo || !AreaColours[kAreaTitle].brush || !AreaColours[kAreaInfo].brush) return;
    PaneGapInputs in;
    in.areaLeft = Layout.displayLeft;
    in.areaTop = Layout.displayTop;
    in.areaRight = Layout.displayRight;
    // A hidden or absent StaffPane is passed as -1, which makes PlanPaneGaps fill down to the
    // MemoPane instead.
    in.staffTop = Shown(staff) ? ChildRect(staff).top : -1;
    in.memoTop = ChildRect(memo).top;
    in.infoShown = Shown(info);
    in.titleBottom = ChildRect(title).bottom;
    in.titleBack = AreaColours[kAreaTitle].backColour;
    in.infoBack = AreaColours[kAreaInfo].backColour;
    in.titleCharWidth = AreaColours[kAreaTitle].charWidth;
    PaneGapPaint p = PlanPaneGaps(in);
    auto fill = [dc](const GapRect& g, int area) {
        if (g.Empty()) return;
        RECT r = {g.left, g.top, g.right, g.bottom};
        FillRect(dc, &r, reinterpret_cast<HBRUSH>(AreaColours[area].brush));
    };
    // The order matters, because the title fill reaches all the way down and the information fill
    // then covers its lower part. With the area's top at 30, the title's bottom at 90 and the
    // StaffPane at 200, rows 30 to 199 are filled first and rows 90 to 199 again, or 91 to 199
    // when there is a line.
    fill(p.titleFill, kAreaTitle);
    fill(p.infoFill, kAreaInfo);
    if (p.line) {
        HGDIOBJ old = SelectObject(dc, GetStockObject(p.lineBlack ? BLACK_PEN : WHITE_PEN));
        DrawLineBetween(dc, p.lineLeft, p.lineY, p.lineRight, p.lineY);
        // The caller's DC gets its former pen back; the stock pen needs no deletion.
        SelectObject(dc, old);
    }
}

}  // namespace kv
