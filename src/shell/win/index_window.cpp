// The index on the main window.
#include "shell/win/index_window.h"

#include <commctrl.h>

#include <cstring>

#include "base/display_areas.h"
#include "base/layout.h"
#include "base/profile.h"
#include "base/win/drawing.h"
#include "base/win/shell_state.h"
#include "browse/index_grid.h"
#include "browse/title_index.h"
#include "resources/resource.h"
#include "shell/win/command_handlers.h"
#include "shell/win/window_calls.h"
#include "shell/win/title_list.h"
#include "shell/win/toolbar.h"
#include "store/file.h"
#include "store/model.h"
#include "store/status.h"

namespace kv {

namespace {

// The cell under the mouse, highlighted.
GridHighlight g_highlight;

// A COLORREF keeps red in its lowest byte, so full green and blue read as 0xFFFF00, which is cyan
// here.
constexpr COLORREF kHighlightBackground = RGB(0, 0xFF, 0xFF);  // the Windows value 0xFFFF00

int CellWidth() { return Layout.cellWidth; }
int CellHeight() { return Layout.cellHeight; }

// One cell's letters on its background.
void PaintCell(HDC dc, int cell, COLORREF background) {
    // A negative cell stands for no cell; the check also keeps the index within the grid for
    // CellRect and GridCell.
    if (cell < 0 || cell >= kGridCells) return;
    GridRect inside = CellRect(cell, CellWidth(), CellHeight());
    RECT r = {inside.left, inside.top, inside.right, inside.bottom};
    HBRUSH brush = CreateSolidBrush(background);
    FillRect(dc, &r, brush);
    // The brush was never selected into the DC, so it can go at once; without this each painted
    // cell would leak a GDI object.
    DeleteObject(brush);
    GridPoint at = CellTextOrigin(cell, CellWidth(), CellHeight());
    HGDIOBJ oldFont = SelectObject(dc, Shared.gridFont);
    SetTextColor(dc, RGB(0, 0, 0));
    // the cell is filled already; an opaque text box would cover the line below it
    SetBkMode(dc, TRANSPARENT);
    // The length is given in bytes, so exactly two are drawn and no terminator is looked for.
    TextOutA(dc, at.x, at.y, GridCell(ShownGrid(), cell), 2);
    SelectObject(dc, oldFont);
}

// Paints straight into the window instead of invalidating it, so a mouse move redraws just the
// cells whose highlight changes.
void RepaintCell(int cell, COLORREF background) {
    if (cell < 0 || !Shell.main) return;
    HDC dc = GetDC(Shell.main);
    if (!dc) return;
    PaintCell(dc, cell, background);
    ReleaseDC(Shell.main, dc);
}

// The index list as the fill sees it.
class TitleListView : public IndexListView {
public:
    explicit TitleListView(HWND list) : list_(list) {}
    // Redrawing goes off before the list is emptied (a visible list repaints for that) and
    // comes on again only once the row is selected, so the fill is painted once.
    void Begin() override {
        SendMessageA(list_, WM_SETREDRAW, FALSE, 0);
        SendMessageA(list_, LB_RESETCONTENT, 0, 0);
    }
    void AddRow(const char* text) override { SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); }
    void End(int horizontalExtent, int selectRow) override {
        SendMessageA(list_, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(horizontalExtent), 0);
        // LB_SETCURSEL sends no LBN_SELCHANGE, so filling the list does not run the title list's
        // command handler.
        SendMessageA(list_, LB_SETCURSEL, static_cast<WPARAM>(selectRow), 0);
        SendMessageA(list_, WM_SETREDRAW, TRUE, 0);
        // Rows added while redrawing was off are not on the screen yet; erasing also clears what
        // the old rows left below a shorter list.
        InvalidateRect(list_, nullptr, TRUE);
    }

private:
    HWND list_;
};

// An open file is not enough: the index may be used only once the catalogue has been loaded from
// it too.
bool CatalogueOpen() { return Catalogue.handle != kNoFile && Shell.catalogueLoaded; }

}  // namespace

// Paints from back to front: the field, the two edge lines above it, the grid lines and divider,
// then the cells. The field starts at y = 2 because rows 0 and 1 belong to the grey and white edge
// lines.
void PaintIndexGrid(HDC dc) {
    int w = CellWidth(), h = CellHeight();
    int paneWidth = ProfileEnv.indexPaneWidth;
    RECT field = {0, 2, paneWidth, Layout.topHeight};
    FillRect(dc, &field, Shared.gridBrush);
    HGDIOBJ oldPen = SelectObject(dc, Shared.greyPen);
    DrawLineBetween(dc, 0, 0, paneWidth, 0);
    SelectObject(dc, GetStockObject(WHITE_PEN));
    DrawLineBetween(dc, 0, 1, paneWidth, 1);
    SelectObject(dc, Shared.greyPen);
    DrawGridLines(dc, kGridOrigin, kGridOrigin, kGridColumns * w, kGridRows * h, w, h);
    GridDivider divider = HalvesDivider(w, h);
    SelectObject(dc, Shared.bluePen);
    DrawLineBetween(dc, divider.x, divider.top, divider.x, divider.bottom);
    // The original pen goes back before the DC returns to the caller, so no shared pen stays
    // selected in it.
    SelectObject(dc, oldPen);
    for (int cell = 0; cell < kGridCells; ++cell)
        PaintCell(dc, cell, cell == g_highlight.cell ? kHighlightBackground : kGridBackground);
}

// Hit tests use the title filter in force at the time of the message, since the filter has a say
// in which cells can be clicked.
void IndexGridMouse(UINT message, int x, int y) {
    int w = CellWidth(), h = CellHeight();
    TitleFilter filter = CurrentTitleFilter();
    switch (message) {
    case WM_MOUSEMOVE: {
        if (!CatalogueOpen()) return;
        // A result of 0 or more is a clickable cell; kHitOutside is kept apart from the other
        // misses, which still lie inside the grid.
        int hit = HitTestGrid(x, y, w, h, filter);
        if (hit >= 0) SetCursor(Shared.handCursor);
        // Updates g_highlight and tells which cell loses the highlight and which gains it;
        // RepaintCell skips a negative one. As the state is stored, a later PaintIndexGrid draws
        // the same highlight.
        HighlightChange change = MoveHighlight(&g_highlight, hit);
        RepaintCell(change.normal, kGridBackground);
        RepaintCell(change.highlight, kHighlightBackground);
        return;
    }
    case WM_LBUTTONDOWN: {
        if (!CatalogueOpen()) return;
        // a click that will do something first settles an edit of the memo
        if (HitTestGrid(x, y, w, h, filter) != kHitOutside && MemoEditKeptBeforeIndexChange()) {
            // The edit goes on, so the click is dropped and the focus returns to the memo.
            if (HWND memo = Pane(kMemoPane).window) SetFocus(memo);
            return;
        }
        // Must follow the memo check: when this reports kNarrowed, the narrowing is done and only
        // the list and the letters are left to update.
        GridClick click = ClickGrid(x, y, w, h, filter);
        if (click.action == GridClick::kOutside) return;
        HWND list = Pane(kTitleListPane).window;
        if (list && IsWindowVisible(list)) SetFocus(list);
        // Depends on the order of the enumerators: kIgnored and those after it show the hand.
        if (click.action >= GridClick::kIgnored) SetCursor(Shared.handCursor);
        switch (click.action) {
        case GridClick::kNarrowed:
            if (!list) return;
            SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(click.row), 0);
            // Selecting a row by message notifies nobody, so the notification is sent by hand and
            // the title list's handler runs as if the user had chosen the row. It has finished
            // before the letters are drawn.
            if (Shell.main)
                SendMessageA(Shell.main, WM_COMMAND, MAKEWPARAM(IDC_TITLE_LIST, LBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(list));
            if (Shell.toolbar) SendMessageA(Shell.toolbar, TB_ENABLEBUTTON, IDM_DELETE_LAST_LETTER, TRUE);
            DrawTypedLetters(false);
            return;
        case GridClick::kSelectSlot:
            if (StatusWord & kStatusPersonIndex) {
                SelectPersonSlotInList(click.slot, kHintFirst);
            } else {
                SelectTitleSlotInList(click.slot, kHintFirst);
            }
            return;
        default:
            return;
        }
    }
    case WM_RBUTTONDOWN:
        // Cells that cannot be clicked count too, as only a point outside the grid is refused.
        if (CatalogueOpen() && HitTestGrid(x, y, w, h, filter) != kHitOutside && Shell.main)
            SendMessageA(Shell.main, WM_COMMAND, IDM_MULTI_LEVEL_INDEX, 0);
        return;
    }
}

// Resets the state but paints nothing; the next paint of the grid shows the cell in its normal
// colour.
void ForgetGridHighlight() { g_highlight = GridHighlight(); }

int MoveListAcrossSlots(int action, int caretRow) {
    bool personIndex = (StatusWord & kStatusPersonIndex) != 0;
    // Turns the key into a target slot and a row hint, working from the caret row and the rows of
    // the index shown.
    ListKeyMove move = ListKeyTarget(action, caretRow, ShownIndex().record->rows, CurrentTitleFilter());
    switch (move.kind) {
    case ListKeyMove::kDefault: return -1;
    case ListKeyMove::kNothing: return -2;
    case ListKeyMove::kSelect: break;
    }
    // Returning -2 also stops the list box from moving its caret while the memo edit stays open.
    if (!personIndex && MemoEditKeptBeforeIndexChange()) return -2;
    if (personIndex) {
        SelectPersonSlotInList(move.slot, move.hint);
        return -2;
    }
    StatusWord |= kStatusNoHistory;  // moving across slots is not a choice of a movie
    SelectTitleSlotInList(move.slot, move.hint);
    StatusWord &= ~kStatusNoHistory;  // also when no movie was displayed
    return -2;
}

// SelectTitleSlot fills the list through the view and reports what changed; the rest of this
// method brings the pane record, genre tree, toolbar, caption and grid into line. The movie is
// displayed last, when all of these already match the new slot.
void SelectTitleSlotInList(int slot, uint32_t hint) {
    HWND list = Pane(kTitleListPane).window;
    if (!list) return;
    TitleListView view(list);
    IndexListEnv env;
    env.genreTreeOpen = Pane(kGenreTreePane).window != nullptr;
    env.listCharWidth = AreaColours[kAreaIndexList].charWidth;
    // The view lives on this stack frame, so the pointer is good only until this method returns.
    env.view = &view;
    SlotSelection selection = SelectTitleSlot(slot, hint, env);
    Pane(kTitleListPane).selected = TitleRecord.selected;
    if (selection.filterCleared) ResetGenreTreeFilter();
    if (selection.letterChanged) {
        if (Shell.toolbar) SendMessageA(Shell.toolbar, TB_ENABLEBUTTON, IDM_DELETE_LAST_LETTER, FALSE);
        UpdateIndexCaption();
    }
    if (Shell.main) InvalidateRect(Shell.main, nullptr, FALSE);  // the grid's slot letters
    if (selection.display != kNull) DisplaySelectedMovie(selection.display, kTitleListPane);
}

// Fills the same list box as the title index, but records the selection under kPersonListPane, so
// the two indexes keep separate selections.
void SelectPersonSlotInList(int slot, uint32_t hint) {
    HWND list = Pane(kTitleListPane).window;
    if (!list) return;
    TitleListView view(list);
    IndexListEnv env;
    env.listCharWidth = AreaColours[kAreaIndexList].charWidth;
    env.view = &view;
    SlotSelection selection = SelectPersonSlot(slot, hint, env);
    Pane(kPersonListPane).selected = PersonRecord.selected;
    // While the title index is shown, the caption, the grid and the button belong to it, so only
    // the recorded selection changes.
    if (!(StatusWord & kStatusPersonIndex)) return;
    if (selection.letterChanged) {
        if (Shell.toolbar) SendMessageA(Shell.toolbar, TB_ENABLEBUTTON, IDM_DELETE_LAST_LETTER, FALSE);
        UpdateIndexCaption();
    }
    if (Shell.main) InvalidateRect(Shell.main, nullptr, FALSE);
    if (PersonRecord.selected != kNull) FollowSelectedPerson(PersonRecord.selected);
}

// The header knows the movie by its file offset, while a selection needs a node handle, so the
// slot's list is walked until the offsets match. The hint is then either that handle or kHintLast.
void ShowLastMovieSlot() {
    int slot = CurrentHeader.lastMovieSlot;
    uint32_t hint = kHintLast;  // a movie that is not there selects the last row
    // Guards the index into movieLists, as the slot number comes from the header.
    if (slot >= 0 && slot < kSlotCount) {
        for (Handle h = Model.movieLists[slot]; h != kNull; h = At<MovieNode>(h)->next) {
            if (At<MovieNode>(h)->fileOffset == CurrentHeader.lastMovieOffset) {
                hint = h;
                break;
            }
        }
    }
    SelectTitleSlotInList(slot, hint);
}

// Gathers the widths IndexCaption needs to lay out the text. If the system metrics, the font or
// the DC cannot be had, the text widths keep their defaults and the caption is still set.
void UpdateIndexCaption() {
    HWND list = Pane(kTitleListPane).window;
    if (!list) return;
    CaptionMetrics m;
    m.frameWidth = GetSystemMetrics(SM_CXFRAME);
    m.paneWidth = ProfileEnv.indexPaneWidth;
    NONCLIENTMETRICSA metrics{};
    // The call fails unless the structure's size is filled in first.
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        HFONT font = CreateFontIndirectA(&metrics.lfCaptionFont);
        HDC dc = GetDC(list);
        if (font && dc) {
            HGDIOBJ old = SelectObject(dc, font);
            SIZE size;
            if (GetTextExtentPoint32A(dc, kIndexHeading, static_cast<int>(std::strlen(kIndexHeading)), &size))
                m.headingWidth = size.cx;
            if (GetTextExtentPoint32A(dc, " ", 1, &size)) m.blankWidth = size.cx;
            // The font has to leave the DC before it is deleted below.
            SelectObject(dc, old);
        }
        if (dc) ReleaseDC(list, dc);
        if (font) DeleteObject(font);
    }
    char caption[128];
    IndexCaption(caption, sizeof caption, (StatusWord & kStatusPersonIndex) != 0, CurrentTitleFilter(), m);
    SetWindowTextA(list, caption);
}

void DrawTypedLetters(bool clearAfter) {
    if (!(StatusWord & kStatusTypedIndex) || !Shell.main) return;
    // The menu bar lies outside the client area, so this takes the DC of the whole window, whose
    // origin is the window's top left corner.
    HDC dc = GetWindowDC(Shell.main);
    if (!dc) return;
    HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "ＭＳ Ｐゴシック");
    // Without the font the letters are drawn in the DC's default one, and there is nothing to put
    // back afterwards.
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    GridPoint at = TypedLettersOrigin(Layout.minPaneWidth, Layout.frameHeight2 / 2, Layout.captionHeight);
    SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
    SetBkColor(dc, GetSysColor(COLOR_MENU));
    // An opaque background lets new letters replace the old ones in the same place without erasing
    // first.
    SetBkMode(dc, OPAQUE);
    int length = static_cast<int>(std::strlen(IndexLetters));
    TextOutA(dc, at.x, at.y, IndexLetters, length);
    if (clearAfter) {
        // what a deleted letter left is covered
        SIZE drawn{};
        GetTextExtentPoint32A(dc, IndexLetters, length, &drawn);
        // Two full-width blanks, at two bytes each in Shift-JIS, make the length 4; they start
        // where the remaining letters end.
        TextOutA(dc, at.x + drawn.cx, at.y, "　　", 4);
    }
    if (old) SelectObject(dc, old);
    if (font) DeleteObject(font);
    ReleaseDC(Shell.main, dc);
}

// Does not switch the mode itself: outside typed-index mode DrawTypedLetters returns at once.
void OnTypedIndex(HWND, WPARAM, LPARAM) { DrawTypedLetters(false); }

// The letters are redrawn after each deletion, but the button is disabled only when no letter is
// left to delete.
void OnDeleteLastLetter(HWND, WPARAM, LPARAM) {
    ReleaseToolbarButton(IDM_DELETE_LAST_LETTER);
    DeleteLetterResult r = DeleteLastLetter();
    if (r == kNothingDeleted) return;
    DrawTypedLetters(true);
    if (r == kLastLetterDeleted && Shell.toolbar)
        SendMessageA(Shell.toolbar, TB_ENABLEBUTTON, IDM_DELETE_LAST_LETTER, FALSE);
}

void OnSwitchGrid(HWND, WPARAM, LPARAM) {
    ReleaseToolbarButton(IDM_ALPHABET_GRID);
    bool alphabet = SwitchGrid();
    if (Shell.main) {
        // Only the grid's area is repainted, and without erasing, since PaintIndexGrid covers it
        // itself.
        RECT grid = {0, 0, ProfileEnv.indexPaneWidth, Layout.topHeight};
        InvalidateRect(Shell.main, &grid, FALSE);
    }
    SetGridButton(alphabet);
    HWND list = Pane(kTitleListPane).window;
    // As after a click on the grid, the keyboard goes back to the list.
    if (list && IsWindowVisible(list)) SetFocus(list);
}

}  // namespace kv
