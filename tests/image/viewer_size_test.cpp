// The viewer's geometry: the display size of both forms for every size setting (an image
// larger than the screen either way or both, a tiny one, extreme proportions), the window
// around it, and the places of the thumbnail and of the captioned window.
#include "image/viewer_size.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

// A 1024 x 768 screen, frames of 3 pixels a side, a caption of 19, scroll bars of 16: the room
// for a natural-size picture is 1020 x 745.
ViewerMetrics Screen(int32_t width = 1024, int32_t height = 768) {
    ViewerMetrics m;
    m.screenWidth = width;
    m.screenHeight = height;
    m.frameWidth = 6;
    m.frameHeight = 6;
    m.captionHeight = 19;
    m.scrollBarWidth = 16;
    return m;
}

TEST(ViewerSize, SizeChoiceTakesOnlyTheSettingsValues) {
    const struct {
        uint8_t stored;
        int taken;
    } cases[] = {{0, 0}, {1, 0}, {2, 2}, {3, 3}, {4, 4}, {5, 0}, {16, 0}, {255, 0}};
    for (const auto& c : cases) EXPECT_EQ(ViewerSizeChoice(c.stored), c.taken) << int(c.stored);
}

TEST(ViewerSize, DisplaySizeOfBothForms) {
    const struct {
        const char* what;
        int32_t screenWidth;
        int32_t imageWidth, imageHeight;
        int a;
        int32_t width, height;
    } cases[] = {
        // thumbnails: a sixteenth of the screen width per step, divided first
        {"3/16 of 1024", 1024, 400, 300, 3, 192, 144},
        {"2/16 of 1280, a tall image", 1280, 300, 600, 2, 160, 320},
        {"4/16 of 1000 (1000 / 16 = 62)", 1000, 100, 100, 4, 248, 248},
        {"a thumbnail of a tiny image is enlarged", 1024, 1, 1, 3, 192, 192},
        {"a thumbnail of a very wide image is one pixel high", 1024, 4000, 1, 2, 128, 1},
        {"a thumbnail of an image larger than the screen", 1024, 3000, 2000, 4, 256, 170},
        // natural size within the room of 1020 x 745
        {"fits as it is", 1024, 300, 200, 0, 300, 200},
        {"exactly the room", 1024, 1020, 745, 0, 1020, 745},
        {"a tiny image", 1024, 1, 1, 0, 1, 1},
        {"wider only: the width is fitted", 1024, 2000, 300, 0, 1020, 153},
        {"taller only: the height is fitted", 1024, 500, 1000, 0, 372, 745},
        {"larger both ways, the width needs more: width fitted (ratios 74 and 50)", 1024, 2040, 1000, 0, 1020, 500},
        {"larger both ways, the height needs more: height fitted (ratios 46 and 92)", 1024, 1100, 1600, 0, 512, 745},
        {"equal ratios: the height is fitted (ratios 50 and 50)", 1024, 2040, 1490, 0, 1020, 745},
        {"a very wide image keeps one pixel of height", 1024, 4000, 1, 0, 1020, 1},
        {"a very tall image keeps one pixel of width", 1024, 1, 60000, 0, 1, 745},
        {"no size at all counts as 1 x 1", 1024, 0, 0, 0, 1, 1},
    };
    for (const auto& c : cases) {
        ViewerSize d = ViewerDisplaySize(c.imageWidth, c.imageHeight, c.a, Screen(c.screenWidth));
        EXPECT_EQ(d.width, c.width) << c.what;
        EXPECT_EQ(d.height, c.height) << c.what;
    }
}

TEST(ViewerSize, WindowAroundThePicture) {
    ViewerMetrics m = Screen();
    ViewerSize captioned = ViewerWindowSize({300, 200}, true, m);
    EXPECT_EQ(captioned.width, 304);   // 300 + 6 - 2
    EXPECT_EQ(captioned.height, 223);  // 200 + 6 - 2 + 19
    ViewerSize thumbnail = ViewerWindowSize({192, 144}, false, m);
    EXPECT_EQ(thumbnail.width, 196);
    EXPECT_EQ(thumbnail.height, 148);
    // a fitted picture's window is exactly as wide as the screen
    ViewerSize full = ViewerWindowSize(ViewerDisplaySize(5000, 300, 0, m), true, m);
    EXPECT_EQ(full.width, 1024);
}

TEST(ViewerSize, ThumbnailSitsAtTheIndexListsRightAndBottom) {
    ViewerRect r = PlaceThumbnail({196, 148}, 176, 700);
    EXPECT_EQ(r.left, 176);
    EXPECT_EQ(r.top, 552);
    EXPECT_EQ(r.width, 196);
    EXPECT_EQ(r.height, 148);
}

TEST(ViewerSize, CaptionedWindowAtTheSavedPlaceOrMovedInFromTheEdges) {
    // limits: x below 1024 - 32 = 992, y below 768 - 38 = 730
    const struct {
        const char* what;
        int16_t x, y;
        int32_t width, height;
        int32_t left, top;
    } cases[] = {
        {"the saved place", 100, 50, 304, 223, 100, 50},
        {"nothing saved yet: the top-left corner", 0, 0, 304, 223, 0, 0},
        {"a negative left is beyond the limit when taken unsigned", -5, 50, 304, 223, 720, 50},
        {"a negative top", 100, -1, 304, 223, 100, 545},
        {"crossing the right edge", 900, 50, 304, 223, 720, 50},
        {"crossing the bottom edge", 100, 600, 304, 223, 100, 545},
        {"just below the limit for x stays", 991, 50, 10, 10, 991, 50},
        {"at the limit for x moves", 992, 50, 10, 10, 1014, 50},
        {"at the limit for y moves", 10, 730, 10, 10, 10, 758},
        {"a window as wide as the screen goes to its left edge", 300, 0, 1024, 100, 0, 0},
    };
    for (const auto& c : cases) {
        SavedRect saved{c.x, c.y, 0, 0};
        ViewerRect r = PlaceCaptioned({c.width, c.height}, saved, Screen());
        EXPECT_EQ(r.left, c.left) << c.what;
        EXPECT_EQ(r.top, c.top) << c.what;
        EXPECT_EQ(r.width, c.width) << c.what;
        EXPECT_EQ(r.height, c.height) << c.what;
    }
}

TEST(ViewerSize, LayoutChoosesTheFormByTheArgument) {
    SavedRect saved{40, 30, 0, 0};
    ViewerLayout natural = LayOutViewer(400, 300, 0, Screen(), 176, 700, saved);
    EXPECT_FALSE(natural.thumbnail);
    EXPECT_EQ(natural.display.width, 400);
    EXPECT_EQ(natural.display.height, 300);
    EXPECT_EQ(natural.window.left, 40);
    EXPECT_EQ(natural.window.top, 30);
    EXPECT_EQ(natural.window.width, 404);
    EXPECT_EQ(natural.window.height, 323);

    ViewerLayout thumbnail = LayOutViewer(400, 300, 3, Screen(), 176, 700, saved);
    EXPECT_TRUE(thumbnail.thumbnail);
    EXPECT_EQ(thumbnail.display.width, 192);
    EXPECT_EQ(thumbnail.display.height, 144);
    EXPECT_EQ(thumbnail.window.left, 176);
    EXPECT_EQ(thumbnail.window.top, 700 - 148);

    // an image larger than the screen, captioned: fitted and placed inside the screen
    ViewerLayout big = LayOutViewer(3000, 2500, 0, Screen(), 176, 700, SavedRect{500, 400, 0, 0});
    EXPECT_EQ(big.display.height, 745);
    EXPECT_EQ(big.display.width, 894);  // 3000 x 745 / 2500
    EXPECT_EQ(big.window.left, 1024 - big.window.width);
    EXPECT_EQ(big.window.top, 0);       // 745 + 4 + 19 = 768: the whole screen height
}

}  // namespace
}  // namespace kv
