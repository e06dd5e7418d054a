// The attached-image viewer's geometry.
#include "image/viewer_size.h"

namespace kv {

namespace {

// Works out the viewer's layout in three stages: the picture's size, the outer window around it,
// and the window's place. LayOutViewer runs them in that order, and an argument above 0 selects
// the thumbnail rules at each stage. Scaling is done in 64 bits, then brought into the range 1 to
// INT32_MAX here. No state is kept between calls.
int32_t AtLeastOne(int64_t v) { return v < 1 ? 1 : v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v); }

}  // namespace

int ViewerSizeChoice(uint8_t stored) { return stored >= 2 && stored <= 4 ? stored : 0; }

ViewerSize ViewerDisplaySize(int32_t imageWidth, int32_t imageHeight, int a, const ViewerMetrics& m) {
    int64_t w = imageWidth < 1 ? 1 : imageWidth, h = imageHeight < 1 ? 1 : imageHeight;
    ViewerSize d;
    if (a > 0) {
        // The division comes first and drops the remainder: a screen 1366 wide gives 85 per step,
        // so a = 3 makes 255. An 800 x 600 image then becomes 255 x 191.
        int64_t width = static_cast<int64_t>(a) * (m.screenWidth / 16);
        d.width = AtLeastOne(width);
        d.height = AtLeastOne(width * h / w);
        return d;
    }
    // The 2 added here matches the 2 that ViewerWindowSize takes off: with a screen of 1920 and a
    // frame of 16 the room is 1906, and the window comes to exactly 1920.
    int64_t roomW = static_cast<int64_t>(m.screenWidth) + 2 - m.frameWidth;
    int64_t roomH = static_cast<int64_t>(m.screenHeight) + 2 - m.captionHeight - m.frameHeight;
    if (roomW < 1) roomW = 1;
    if (roomH < 1) roomH = 1;
    if (w <= roomW && h <= roomH) {
        d.width = static_cast<int32_t>(w);
        d.height = static_cast<int32_t>(h);
    } else if (h > roomH && roomH * 100 / h <= roomW * 100 / w) {
        // The smaller whole percentage decides. A 2000 x 2000 image in a room of 1000 x 700
        // compares 35 with 50, so the height becomes 700 and the width 700.
        d.height = AtLeastOne(roomH);
        d.width = AtLeastOne(w * roomH / h);
    } else {
        // A 4000 x 1000 image in the same room compares 70 with 25, so it becomes 1000 x 250.
        d.width = AtLeastOne(roomW);
        d.height = AtLeastOne(h * roomW / w);
    }
    return d;
}

ViewerSize ViewerWindowSize(ViewerSize display, bool captioned, const ViewerMetrics& m) {
    ViewerSize s;
    s.width = display.width + m.frameWidth - 2;
    s.height = display.height + m.frameHeight - 2 + (captioned ? m.captionHeight : 0);
    return s;
}

ViewerRect PlaceThumbnail(ViewerSize window, int32_t listRight, int32_t listBottom) {
    ViewerRect r;
    r.left = listRight;
    r.top = listBottom - window.height;
    r.width = window.width;
    r.height = window.height;
    return r;
}

ViewerRect PlaceCaptioned(ViewerSize window, const SavedRect& saved, const ViewerMetrics& m) {
    ViewerRect r;
    r.width = window.width;
    r.height = window.height;
    int64_t limitX = static_cast<int64_t>(m.screenWidth) - 2 * m.scrollBarWidth;
    int64_t limitY = static_cast<int64_t>(m.screenHeight) - 2 * m.captionHeight;
    // a negative saved coordinate, taken unsigned, lies beyond every limit
    int64_t x = static_cast<uint16_t>(saved.x), y = static_cast<uint16_t>(saved.y);
    // On a screen 1920 wide, a window 400 wide saved at 1600 would end at 2000, so its left moves
    // to 1520. A window wider than the screen gets a negative left.
    r.left = x >= limitX || x + window.width > m.screenWidth ? m.screenWidth - window.width : static_cast<int32_t>(x);
    r.top = y >= limitY || y + window.height > m.screenHeight ? m.screenHeight - window.height : static_cast<int32_t>(y);
    return r;
}

ViewerLayout LayOutViewer(int32_t imageWidth, int32_t imageHeight, int a, const ViewerMetrics& m,
                          int32_t listRight, int32_t listBottom, const SavedRect& saved) {
    ViewerLayout layout;
    // Set first, since both the caption's height and the choice of placement depend on it.
    layout.thumbnail = a > 0;
    layout.display = ViewerDisplaySize(imageWidth, imageHeight, a, m);
    ViewerSize window = ViewerWindowSize(layout.display, !layout.thumbnail, m);
    layout.window = layout.thumbnail ? PlaceThumbnail(window, listRight, listBottom) : PlaceCaptioned(window, saved, m);
    return layout;
}

}  // namespace kv
