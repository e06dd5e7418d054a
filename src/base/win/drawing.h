// What every window draws with: the objects made once at start-up for the whole run (the
// list and index grid fonts, brushes, pens, system colours, the cursors and the shared popup
// menus), the fonts and brushes of the display areas made through the core's rules
// (base/display_areas.h), the colours an area's control is painted in, and small drawing
// helpers. The shell makes and deletes them; every window may use them.
#pragma once

#include <windows.h>

#include "base/display_areas.h"

namespace kv {

struct SharedObjectsRecord {
    HCURSOR waitCursor = nullptr;    // IDC_WAIT, during long operations
    HCURSOR handCursor = nullptr;    // ATT_NAME, over what can be clicked
    HMENU staffMenuResource = nullptr;  // STEDMENU as loaded
    HMENU staffMenu = nullptr;       // its first submenu: the staff pane's context menu
    HMENU emptyPopup = nullptr;      // an empty popup menu (the image viewer fills it)
    HFONT listFont = nullptr;        // "ＭＳ ゴシック" of height b: lists of the tool windows
    HFONT gridFont = nullptr;        // "ＭＳ ゴシック" of height b + c: the index grid
    HBRUSH gridBrush = nullptr;      // 0xDCDCDC: the index grid's background
    COLORREF windowText = 0;         // COLOR_WINDOWTEXT
    COLORREF window = 0;             // COLOR_WINDOW
    HBRUSH windowBrush = nullptr;    // of COLOR_WINDOW
    HPEN greyPen = nullptr;          // 0x808080, one pixel
    HPEN bluePen = nullptr;          // 0xFF0000 (blue), one pixel
};
extern SharedObjectsRecord Shared;

// The index grid's background colour.
constexpr COLORREF kGridBackground = RGB(0xDC, 0xDC, 0xDC);

// The cursors and menus, from the program's resources; false when one is missing.
bool LoadSharedResources(HINSTANCE instance);
// The fonts, brushes and pens for the layout's base sizes, and the system colours.
void CreateSharedDrawing(const ScreenLayout& layout);
// Deletes the fonts, brushes and pens (also before a fatal exit).
void DeleteSharedDrawing();
// Destroys the shared popup menus.
void DestroySharedMenus();

// A font of the character height: Shift-JIS, fixed pitch, the weight (0 normal) and face.
HFONT CreateAreaFont(int height, int weight, const char* face);
// Makes the display areas' fonts and brushes (normal weight) and deletes them.
DrawingMaker& AreaObjectMaker();

// The text and background colours of a display area set into the control's device context,
// and the area's brush to paint it with (the answer to WM_CTLCOLOR*).
HBRUSH PaintInAreaColours(HDC dc, int area);

// A line from one point to another (the pen selected in dc; both ends included as LineTo
// draws them: the last point is not).
void DrawLineBetween(HDC dc, int x0, int y0, int x1, int y1);
// Grid lines: vertical ones at x0, x0 + columnStep ... up to x0 + width, from y0 to y0 + height;
// horizontal ones at y0 ... up to y0 + height, from x0 to x0 + width + 1.
void DrawGridLines(HDC dc, int x0, int y0, int width, int height, int columnStep, int rowStep);

// The filter of the font lists (EnumFontFamiliesExA) for a font enumerated: base/font_filter.h.
bool OfferedInFontLists(const LOGFONTA& font);

}  // namespace kv
