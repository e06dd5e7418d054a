// The attached-image viewer's geometry: the size an image is drawn at in the captioned form
// (natural size, fitted to the screen) and in the thumbnail form (a sixteenth part of the
// screen width per step of the display size setting), the window around that picture, and
// where the window goes. Plain integer arithmetic on figures the window reads from the system.
#pragma once

#include <cstdint>

#include "base/profile.h"

namespace kv {

// The system's figures the viewer is sized by (GetSystemMetrics, read when it is sized).
struct ViewerMetrics {
    int32_t screenWidth = 0;     // the desktop's width and height
    int32_t screenHeight = 0;
    int32_t frameWidth = 0;      // the window frame's width and height, both already doubled
    int32_t frameHeight = 0;     //   (the two sides together)
    int32_t captionHeight = 0;
    int32_t scrollBarWidth = 0;  // the vertical scroll bar's width, for the limits of a SavedRect
};

struct ViewerSize {
    int32_t width = 0;
    int32_t height = 0;
};

struct ViewerRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The display size setting as the viewer takes it: 0 ("原寸"), 2, 3 or 4 sixteenths of the screen
// width; any other stored value counts as 0.
int ViewerSizeChoice(uint8_t stored);

// The size the picture is drawn at. `a` > 0: a thumbnail a × (screen width / 16) pixels wide,
// as high as the image's proportions give. `a` = 0: the image's own size, or, when it does not
// fit the room a captioned window leaves on the screen, reduced in the direction that needs
// the greater reduction (keeping the proportions). Image sizes of 0 or less count as 1; the
// result is never below 1 × 1.
ViewerSize ViewerDisplaySize(int32_t imageWidth, int32_t imageHeight, int a, const ViewerMetrics& m);

// The window's outer size for a picture: the display size plus the frame, less 2 pixels each
// way, plus the caption in the captioned form.
ViewerSize ViewerWindowSize(ViewerSize display, bool captioned, const ViewerMetrics& m);

// A thumbnail's place: its left edge at the index list's right edge and its bottom at the
// list's bottom (screen coordinates).
ViewerRect PlaceThumbnail(ViewerSize window, int32_t listRight, int32_t listBottom);

// A captioned window's place: the saved position, except that a left edge beyond the limit a
// saved window's left may have (screen width − 2 scroll bar widths, the left taken unsigned) or
// a window that would cross the screen's right edge is moved so that its right edge meets the
// screen's; the same for the top (limit: screen height − 2 caption heights) and the bottom.
ViewerRect PlaceCaptioned(ViewerSize window, const SavedRect& saved, const ViewerMetrics& m);

// The whole sizing for a display size argument (0: captioned at natural size).
struct ViewerLayout {
    ViewerSize display;  // the picture, drawn at the client area's origin
    ViewerRect window;   // the window's outer rectangle, screen coordinates
    bool thumbnail = false;
};
ViewerLayout LayOutViewer(int32_t imageWidth, int32_t imageHeight, int a, const ViewerMetrics& m,
                          int32_t listRight, int32_t listBottom, const SavedRect& saved);

}  // namespace kv
