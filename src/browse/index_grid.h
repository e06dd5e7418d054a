// The `IndexGrid`: the 10 by 5 grid of index letters (`KanaGrid` or `AlphabetGrid`) at the
// top left of the main window. Here are its tables, the mapping between cells and index slots,
// where cells lie, the hit test with its clickability rule, the highlight, the click, and
// `IndexLetters` with the slot letter, the deletion of the last letter and the narrowing by
// typed letters of `typed-index mode`. The main window draws and calls; nothing here draws.
#pragma once

#include <cstdint>

#include "browse/title_index.h"

namespace kv {

constexpr int kGridCells = 50;
constexpr int kGridColumns = 10;
constexpr int kGridRows = 5;
constexpr int kGridOrigin = 3;       // the grid's top-left corner in the client area
constexpr int kOtherCell = 46;       // 他

// Two bytes per cell: a double-byte letter, two ASCII characters, or two blanks. Cells 0-24
// fill the left half row by row, cells 25-49 the right half. Cells 47-49 of the KanaGrid are
// written by the multi-level index (SetTypedGridCells).
extern char KanaGrid[2 * kGridCells + 1];
extern const char AlphabetGrid[2 * kGridCells + 1];
// The grid shown now (kStatusAlphabetGrid).
const char* ShownGrid();
// The two bytes of cell n of a grid.
inline const char* GridCell(const char* grid, int n) { return grid + 2 * n; }
inline bool IsBlankCell(const char* cell) { return cell[0] == ' ' && cell[1] == ' '; }

// Cell and slot: 他 is cell 46 and slot 44; the blanks after や and ゆ are skipped.
int SlotOfCell(int cell);
int CellOfSlot(int slot);
inline int CellColumn(int cell) { return cell % 5 + 5 * (cell / 25); }
inline int CellRow(int cell) { return (cell / 5) % 5; }

struct GridPoint {
    int x, y;
};
struct GridRect {
    int left, top, right, bottom;  // right and bottom exclusive
};
// Where a cell's two bytes are drawn (cell width w, height h).
GridPoint CellTextOrigin(int cell, int w, int h);
// The inside of a cell, between its grid lines: the area a highlight fills.
GridRect CellRect(int cell, int w, int h);
// The line between the halves: x, and y from top to bottom.
struct GridDivider {
    int x, top, bottom;
};
GridDivider HalvesDivider(int w, int h);

// Hit test results besides a cell number.
enum : int {
    kHitOutside = -2,
    kHitNotClickable = -1,
};
// The cell at a client point, kHitOutside, or kHitNotClickable: nothing is clickable while
// IndexLetters is empty; a blank cell never is, nor 他 in `typed-index mode`; otherwise in
// that mode every cell is, and outside it a cell whose slot holds an entry the shown index
// shows.
int HitTestGrid(int x, int y, int w, int h, const TitleFilter& filter);

// The highlighted cell (-1 none), and what a mouse move changes: the cell to redraw normally
// and the cell to redraw highlighted (-1 when none).
struct GridHighlight {
    int cell = -1;
};
struct HighlightChange {
    int normal = -1;
    int highlight = -1;
};
HighlightChange MoveHighlight(GridHighlight* state, int hit);

// `IndexLetters`: the slot letter (from the KanaGrid, whichever grid is shown), then in
// `typed-index mode` the typed letters; at most 32 bytes.
constexpr int kIndexLettersSize = 33;
extern char IndexLetters[kIndexLettersSize];
// Sets IndexLetters to the slot's letter (slot < 0: empties it).
void SetSlotLetter(int slot);
// Drops the typed letters, keeping the slot letter (when the multi-level index ends).
void CutToSlotLetter();

// Command 40041.
enum DeleteLetterResult {
    kNothingDeleted,       // no typed letter
    kLetterDeleted,        // a typed letter is gone, others remain
    kLastLetterDeleted,    // only the slot letter remains: disable 40041
};
DeleteLetterResult DeleteLastLetter();

// Typing a letter in `typed-index mode`: the cell's letter from the shown grid is appended and
// the current slot of the shown index is searched, in key order and among the entries it
// shows, for the first entry whose key begins with the normalised letters. Returns its row
// (and the entry through `entry`), or -1: the cell is 他, IndexLetters is full (31 bytes or
// more), or no entry matches (the letter is not kept).
int TypeIndexLetter(int cell, const TitleFilter& filter, Handle* entry = nullptr);

// A left button press on the grid, and what the window does with it.
struct GridClick {
    enum Action {
        kOutside,       // nothing
        kNotClickable,  // the list gets the focus; nothing more
        kIgnored,       // typed-index mode: the letter was refused (他, or the letters are full)
        kNotMatched,    // typed-index mode: no entry begins with the letters; none kept
        kNarrowed,      // typed-index mode: select `row`, notify LBN_SELCHANGE, enable 40041,
                        // redraw the typed letters
        kSelectSlot,    // select `slot` in the shown index (SelectTitleSlot / SelectPersonSlot)
    } action = kOutside;
    int cell = -1;
    int slot = -1;
    int row = -1;
    Handle entry = kNull;
};
// Every action but kOutside also gives the list the focus; every action from kIgnored on
// shows the hand cursor.
GridClick ClickGrid(int x, int y, int w, int h, const TitleFilter& filter);

// Command 40042: toggles the AlphabetGrid; true when it is now shown (toolbar image 1, else 2).
bool SwitchGrid();
// The multi-level index writes "を", "ん", "ー" into KanaGrid cells 47-49 while it is on, and
// blanks them when it ends.
void SetTypedGridCells(bool on);
// Where the typed letters are drawn in the frame: 17/10 of the minimum index-pane width, on the
// menu bar line.
GridPoint TypedLettersOrigin(int minPaneWidth, int frameHeight, int captionHeight);

// After a catalogue is reset: the KanaGrid without extra cells, IndexLetters empty.
void ResetIndexGrid();

}  // namespace kv
