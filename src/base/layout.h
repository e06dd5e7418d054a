// The sizes the main window and every pane are laid out with: the base values that follow
// from the screen's resolution, the system metrics read at start-up, and the main window's
// current client size, toolbar height and display area (where the movie panes go). One
// record for the whole run, filled by the shell at start-up and after every size change.
#pragma once

namespace kv {

// The system metrics the layout uses (GetSystemMetrics).
struct SystemMetrics {
    int screenWidth = 0;
    int screenHeight = 0;
    int frameWidth = 0;      // SM_CXFRAME
    int frameHeight = 0;     // SM_CYFRAME
    int captionHeight = 0;   // SM_CYCAPTION
    int vScrollWidth = 0;    // SM_CXVSCROLL
};

// The smallest restored size of the main window (its window rectangle).
constexpr int kMinMainWidth = 480;
constexpr int kMinMainHeight = 320;

struct ScreenLayout {
    // --- from the dots per inch ---
    int dpi = 96;
    int baseFontHeight = 12;   // `BaseFontHeight` b
    int fontStep = 2;          // `FontStep` c
    int cellWidth = 17;        // index grid cell: b + c + 3
    int cellHeight = 16;       //                  b + c + 2
    int topHeight = 85;        // T: the area above the index list, 5 (b + c) + 15
    int minPaneWidth = 176;    // the narrowest index pane, 10 (b + c) + 36
    int maxAreaFont = 20;      // the largest character height of a display area, b + 4c

    // --- system metrics ---
    int screenWidth = 0;
    int screenHeight = 0;
    int frameWidth2 = 0;       // the frame width and height, doubled
    int frameHeight2 = 0;
    int captionHeight = 0;
    int vScrollWidth = 0;
    // A saved window's corner must lie left of and above these (ValidSavedRect).
    int savedLimitX = 0;       // screen width − 2 × scroll bar width
    int savedLimitY = 0;       // screen height − 2 × caption height

    // --- the main window now ---
    int clientWidth = 0;       // W
    int clientHeight = 0;      // Hc
    int toolbarHeight = 0;     // H
    int listHeight = 0;        // the index list frame's height, Hc − T
    int buttonsEnd = 0;        // where the toolbar's free area begins (after the last button)
    // The display area, where the movie panes go: (P + 1, H) to (W, Hc); the panes take
    // the width W − P + 1.
    int displayLeft = 0;
    int displayTop = 0;
    int displayRight = 0;
    int displayBottom = 0;
    int displayWidth = 0;
    // The window rectangle of the maximised main window (left, top, right, bottom).
    int maximised[4] = {0, 0, 0, 0};
};

extern ScreenLayout Layout;

// The base values for a screen of `dpi` dots per inch with its `BaseFontHeight` b and
// `FontStep` c, and the system metrics. The main window's part stays zero.
ScreenLayout ComputeScreenLayout(int dpi, int baseFontHeight, int fontStep, const SystemMetrics& metrics);

// The character height a display area gets for a requested height: b + c when the request is
// below b or above b + 4c, then rounded down to an even number.
int AreaFontHeight(const ScreenLayout& layout, int requested);

// The display area for the index pane width P and the main window's client size and toolbar
// height already in the record; also the index list's height.
void UpdateDisplayArea(ScreenLayout* layout, int paneWidth);

}  // namespace kv
