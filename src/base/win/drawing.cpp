// The shared drawing objects and the display areas' fonts and brushes.
#include "base/win/drawing.h"

#include <cstring>

#include "base/font_filter.h"

namespace kv {

// Creates, holds and releases the GDI objects, cursors and menus that windows share through this
// one record, and offers the drawing helpers built on them. Fonts, brushes and pens can be remade
// for a new layout, while the menus are loaded once and destroyed separately. The display areas'
// objects are not kept here: they are made through AreaObjectMaker and read back from AreaColours.
SharedObjectsRecord Shared;

namespace {

const char kGothic[] = "ＭＳ ゴシック";

// Clearing the handle makes a second deletion harmless and lets the create function run again.
template <class Object>
void DeleteAndClear(Object* object) {
    if (*object) DeleteObject(*object);
    *object = nullptr;
}

// Stateless adapter that carries GDI handles as DrawingHandle values; whoever receives a handle
// gives it back through Delete.
class Win32DrawingMaker : public DrawingMaker {
public:
    DrawingHandle MakeFont(int height, const char* face) override {
        return reinterpret_cast<DrawingHandle>(CreateAreaFont(height, 0, face));
    }
    DrawingHandle MakeBrush(uint32_t colour) override {
        return reinterpret_cast<DrawingHandle>(CreateSolidBrush(colour));
    }
    void Delete(DrawingHandle object) override {
        if (object) DeleteObject(reinterpret_cast<HGDIOBJ>(object));
    }
};

}  // namespace

bool LoadSharedResources(HINSTANCE instance) {
    Shared.waitCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT));
    Shared.handCursor = LoadCursorA(instance, "ATT_NAME");
    // Menus already loaded are kept, so a repeated call does not leak them.
    if (!Shared.staffMenuResource) Shared.staffMenuResource = LoadMenuA(instance, "STEDMENU");
    Shared.staffMenu = Shared.staffMenuResource ? GetSubMenu(Shared.staffMenuResource, 0) : nullptr;
    if (!Shared.emptyPopup) Shared.emptyPopup = CreatePopupMenu();
    return Shared.waitCursor && Shared.handCursor && Shared.staffMenu && Shared.emptyPopup;
}

void CreateSharedDrawing(const ScreenLayout& layout) {
    // Releases the previous set first, so no window may still have one of those objects selected
    // into a device context.
    DeleteSharedDrawing();
    Shared.listFont = CreateAreaFont(layout.baseFontHeight, 0, kGothic);
    Shared.gridFont = CreateAreaFont(layout.baseFontHeight + layout.fontStep, 0, kGothic);
    Shared.gridBrush = CreateSolidBrush(kGridBackground);
    // System colours are copied here and stay as they are until the next call.
    Shared.windowText = GetSysColor(COLOR_WINDOWTEXT);
    Shared.window = GetSysColor(COLOR_WINDOW);
    Shared.windowBrush = CreateSolidBrush(Shared.window);
    Shared.greyPen = CreatePen(PS_SOLID, 1, RGB(0x80, 0x80, 0x80));
    Shared.bluePen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0xFF));
}

void DeleteSharedDrawing() {
    DeleteAndClear(&Shared.listFont);
    DeleteAndClear(&Shared.gridFont);
    DeleteAndClear(&Shared.gridBrush);
    DeleteAndClear(&Shared.windowBrush);
    DeleteAndClear(&Shared.greyPen);
    DeleteAndClear(&Shared.bluePen);
}

void DestroySharedMenus() {
    if (Shared.staffMenuResource) DestroyMenu(Shared.staffMenuResource);
    if (Shared.emptyPopup) DestroyMenu(Shared.emptyPopup);
    // staffMenu is a submenu destroyed along with its parent, so it is only cleared.
    Shared.staffMenuResource = Shared.staffMenu = Shared.emptyPopup = nullptr;
}

HFONT CreateAreaFont(int height, int weight, const char* face) {
    // The negative height asks for character height without internal leading; a positive one would
    // mean cell height.
    return CreateFontA(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH, face);
}

DrawingMaker& AreaObjectMaker() {
    static Win32DrawingMaker maker;
    return maker;
}

HBRUSH PaintInAreaColours(HDC dc, int area) {
    // The area must be a valid index into AreaColours. The returned brush still belongs to that
    // record, so the caller must not delete it.
    const ColourRecord& r = AreaColours[area];
    SetTextColor(dc, PaletteColour(r.textColour));
    SetBkColor(dc, PaletteColour(r.backColour));
    return reinterpret_cast<HBRUSH>(r.brush);
}

void DrawLineBetween(HDC dc, int x0, int y0, int x1, int y1) {
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

// With x0 0, width 100 and columnStep 50, vertical lines fall at 0, 50 and 100. A step of 0 or
// less skips that direction, which also keeps the loop from running forever.
void DrawGridLines(HDC dc, int x0, int y0, int width, int height, int columnStep, int rowStep) {
    if (columnStep > 0) {
        for (int x = x0; x <= x0 + width; x += columnStep) DrawLineBetween(dc, x, y0, x, y0 + height);
    }
    if (rowStep > 0) {
        // LineTo leaves out its end point, so the extra 1 makes the row line reach the pixel
        // column at x0 + width.
        for (int y = y0; y <= y0 + height; y += rowStep) DrawLineBetween(dc, x0, y, x0 + width + 1, y);
    }
}

bool OfferedInFontLists(const LOGFONTA& font) { return OfferFont(font.lfFaceName, font.lfPitchAndFamily); }

}  // namespace kv
