// The main window's geometry: the base sizes at three resolutions, the display area and what
// is painted between the panes.
#include "shell/main_layout.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

TEST(ScreenLayout, BaseSizesFollowTheResolution) {
    struct {
        int dpi;
        int b, c, cellW, cellH, top, minPane, maxFont;
    } cases[] = {
        {96, 12, 2, 17, 16, 85, 176, 20},
        {120, 14, 2, 19, 18, 95, 196, 22},   // 15 rounded down to even
        {144, 18, 2, 23, 22, 115, 236, 26},  // 144 / 48 = 3, rounded down to 2
        {72, 12, 2, 17, 16, 85, 176, 20},    // never below 12 and 2
        {192, 24, 4, 31, 30, 155, 316, 40},
    };
    SystemMetrics m;
    m.screenWidth = 1280;
    m.screenHeight = 1024;
    m.frameWidth = 4;
    m.frameHeight = 4;
    m.captionHeight = 19;
    m.vScrollWidth = 17;
    for (auto& c : cases) {
        ScreenLayout l = LayoutForDpi(c.dpi, m);
        EXPECT_EQ(l.baseFontHeight, c.b) << c.dpi;
        EXPECT_EQ(l.fontStep, c.c) << c.dpi;
        EXPECT_EQ(l.cellWidth, c.cellW) << c.dpi;
        EXPECT_EQ(l.cellHeight, c.cellH) << c.dpi;
        EXPECT_EQ(l.topHeight, c.top) << c.dpi;
        EXPECT_EQ(l.minPaneWidth, c.minPane) << c.dpi;
        EXPECT_EQ(l.maxAreaFont, c.maxFont) << c.dpi;
        EXPECT_EQ(l.savedLimitX, 1280 - 34);
        EXPECT_EQ(l.savedLimitY, 1024 - 38);
        EXPECT_EQ(l.frameWidth2, 8);
    }
    // an area font of 30 on a 96 dpi screen (limit 20) becomes 14
    EXPECT_EQ(AreaFontHeight(LayoutForDpi(96, m), 30), 14);
    EXPECT_EQ(AreaFontHeight(LayoutForDpi(120, m), 22), 22);
    EXPECT_EQ(AreaFontHeight(LayoutForDpi(120, m), 23), 16);
}

TEST(ScreenLayout, TheDisplayAreaLiesRightOfTheIndexPaneBelowTheToolbar) {
    ScreenLayout l;
    l.clientWidth = 800;
    l.clientHeight = 560;
    l.toolbarHeight = 26;
    UpdateDisplayArea(&l, 200);
    EXPECT_EQ(l.displayLeft, 201);
    EXPECT_EQ(l.displayTop, 26);
    EXPECT_EQ(l.displayRight, 800);
    EXPECT_EQ(l.displayBottom, 560);
    EXPECT_EQ(l.displayWidth, 601);
    EXPECT_EQ(l.listHeight, 560 - 85);
}

TEST(ScreenLayout, TheIndexPaneWidthKeepsWithinItsLimits) {
    struct {
        int requested, client, buttonsEnd, min, expected;
    } cases[] = {
        {250, 1000, 180, 176, 250},  // within every limit
        {700, 1000, 180, 176, 500},  // half the client area
        {100, 1000, 180, 176, 176},  // the minimum
        {450, 600, 180, 176, 300},   // half of a narrow window
        {400, 560, 300, 176, 260},   // the buttons leave less than half
        {400, 300, 200, 176, 176},   // the minimum wins over both upper limits
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.requested);
        EXPECT_EQ(LimitIndexPaneWidth(c.requested, c.client, c.buttonsEnd, c.min), c.expected);
    }
}

TEST(PaneGaps, FillsAboveTheStaffOrMemoPaneAndPartsTheTitleFromTheInformation) {
    PaneGapInputs in;
    in.areaLeft = 201;
    in.areaTop = 26;
    in.areaRight = 800;
    in.memoTop = 300;
    in.titleBottom = 60;
    in.titleCharWidth = 7;

    // only a title: one fill down to the memo pane
    PaneGapPaint p = PlanPaneGaps(in);
    EXPECT_EQ(p.titleFill.top, 26);
    EXPECT_EQ(p.titleFill.bottom, 300);
    EXPECT_TRUE(p.infoFill.Empty());
    EXPECT_FALSE(p.line);

    // with the staff pane shown its top is the limit
    in.staffTop = 200;
    in.infoShown = true;
    in.titleBack = 18;
    in.infoBack = 12;
    p = PlanPaneGaps(in);
    EXPECT_EQ(p.titleFill.bottom, 200);
    EXPECT_FALSE(p.line);  // different backgrounds need no line
    EXPECT_EQ(p.infoFill.top, 60);
    EXPECT_EQ(p.infoFill.bottom, 200);

    struct {
        uint32_t back;
        bool black;
    } cases[] = {{18, false}, {9, true}, {0, true}, {12, false}};
    for (auto& c : cases) {
        in.titleBack = in.infoBack = c.back;
        p = PlanPaneGaps(in);
        EXPECT_TRUE(p.line);
        EXPECT_EQ(p.lineBlack, c.black) << c.back;
        EXPECT_EQ(p.lineY, 60);
        EXPECT_EQ(p.lineLeft, 208);
        EXPECT_EQ(p.lineRight, 793);
        EXPECT_EQ(p.infoFill.top, 61);  // the fill starts below the line
    }
}

}  // namespace
}  // namespace kv
