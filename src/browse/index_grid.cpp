// The index grid: its letter tables, cell geometry, hit test, click and `IndexLetters`.
#include "browse/index_grid.h"

#include <cstring>

#include "index/reading.h"
#include "store/status.h"

namespace kv {

// Left half row by row, then the right half.
#define KV_KANA_CELLS \
    "あいうえお" "かきくけこ" "さしすせそ" "たちつてと" "なにぬねの" \
    "はひふへほ" "まみむめも" "や  ゆ  よ" "らりるれろ" "わ他      "

namespace {

// Maps the letter grid between pixels, cells and index slots, and turns clicks into a slot choice
// or a narrower search. ClickGrid first asks HitTestGrid for a usable cell; in typed-index mode
// the letter then goes to TypeIndexLetter, otherwise the cell becomes a slot for the caller to
// select. IndexLetters is the shared state: its first two bytes are the slot's letter, typed
// letters follow, and while it is empty no cell accepts a click. StatusWord decides which grid is
// shown and which mode applies.
const char kKanaCells[] = KV_KANA_CELLS;
static_assert(sizeof kKanaCells == 2 * kGridCells + 1, "50 cells of two bytes");

const char kTypedCells[] = "をんー";  // cells 47-49 in `typed-index mode`
static_assert(sizeof kTypedCells == 7, "three double-byte letters");

// Byte capacity for the normalised letters (a key is never longer than its reading).
constexpr int kTypedKeyCapacity = 323;
// The letters may be appended to while they hold fewer bytes.
constexpr size_t kTypedLettersLimit = 31;

}  // namespace

// Writable because SetTypedGridCells changes its last cells; ResetIndexGrid restores it from the
// constant copy.
char KanaGrid[2 * kGridCells + 1] = KV_KANA_CELLS;
const char AlphabetGrid[2 * kGridCells + 1] =
    "ＡＢＣＤＥ" "ＫＬＭＮＯ" "ＵＶＷＸＹ" "１２３４５" "- . =     "
    "ＦＧＨＩＪ" "ＰＱＲＳＴ" "Ｚ        " "６７８９０" "          ";
static_assert(sizeof AlphabetGrid == 2 * kGridCells + 1, "50 cells of two bytes");

char IndexLetters[kIndexLettersSize];

const char* ShownGrid() { return (StatusWord & kStatusAlphabetGrid) ? AlphabetGrid : KanaGrid; }

// Cells 36 and 38 are the blanks, so 37 becomes slot 36, 39 becomes 37 and 46 becomes 44. A blank
// cell gets a neighbour's slot (36 gives 35, like や), so blanks must be ruled out before the call.
int SlotOfCell(int cell) { return cell - (cell > 35 ? 1 : 0) - (cell > 38 ? 1 : 0); }

// The second test looks at the already shifted cell: slot 37 becomes 38, then 39, while slot 36
// stops at 37.
int CellOfSlot(int slot) {
    int cell = slot + (slot > 35 ? 1 : 0);
    return cell + (cell > 37 ? 1 : 0);
}

GridPoint CellTextOrigin(int cell, int w, int h) {
    // The right half starts five columns further on: with 20-pixel cells, cell 46 is at x = 20 +
    // 100 + 5 = 125 and y = 80 + 5 = 85.
    return {(cell % 5) * w + (cell / 25) * 5 * w + 5, ((cell / 5) % 5) * h + 5};
}

GridRect CellRect(int cell, int w, int h) {
    int left = kGridOrigin + CellColumn(cell) * w, top = kGridOrigin + CellRow(cell) * h;
    return {left + 1, top + 1, left + w, top + h};
}

GridDivider HalvesDivider(int w, int h) { return {5 * w + kGridOrigin, 4, 5 * h + kGridOrigin}; }

namespace {

// The shown index's current slot has an entry it shows.
bool SlotShowsEntries(int slot, const TitleFilter& filter) {
    return FirstVisibleEntry(ShownIndex(), slot, filter) != kNull;
}

}  // namespace

int HitTestGrid(int x, int y, int w, int h, const TitleFilter& filter) {
    // Sizes of zero would divide by zero below.
    if (w <= 0 || h <= 0) return kHitOutside;
    // as unsigned numbers, so points left of or above the grid are outside too
    uint32_t gx = static_cast<uint32_t>(x - kGridOrigin), gy = static_cast<uint32_t>(y - kGridOrigin);
    if (gx >= static_cast<uint32_t>(kGridColumns * w) || gy >= static_cast<uint32_t>(kGridRows * h)) return kHitOutside;
    if (IndexLetters[0] == 0) return kHitNotClickable;
    int column = static_cast<int>(gx) / w, row = static_cast<int>(gy) / h;
    // Cells are numbered half by half, not across the whole row: column 7 in row 2 is 2 + 25 + 10
    // = 37.
    int cell = column % 5 + (column / 5) * 25 + row * 5;
    if (IsBlankCell(GridCell(ShownGrid(), cell))) return kHitNotClickable;
    bool typed = (StatusWord & kStatusTypedIndex) != 0;
    if (typed) return cell == kOtherCell ? kHitNotClickable : cell;
    return SlotShowsEntries(SlotOfCell(cell), filter) ? cell : kHitNotClickable;
}

HighlightChange MoveHighlight(GridHighlight* state, int hit) {
    HighlightChange c;
    int now = hit >= 0 ? hit : -1;
    // When the cell is unchanged nothing needs normal redrawing, but the highlighted cell is still
    // reported.
    if (state->cell != now) c.normal = state->cell;
    c.highlight = now;
    state->cell = now;
    return c;
}

void SetSlotLetter(int slot) {
    IndexLetters[0] = 0;
    if (slot < 0 || slot >= kSlotCount) return;
    // Taken from KanaGrid even while the other grid is shown, so the slot letter does not depend
    // on SwitchGrid.
    std::memcpy(IndexLetters, GridCell(KanaGrid, CellOfSlot(slot)), 2);
    IndexLetters[2] = 0;
}

void CutToSlotLetter() {
    if (std::strlen(IndexLetters) > 2) IndexLetters[2] = 0;
}

DeleteLetterResult DeleteLastLetter() {
    size_t n = std::strlen(IndexLetters);
    // Two bytes or fewer means at most the slot letter, which is not deleted here.
    if (n < 3) return kNothingDeleted;
    IndexLetters[n - 2] = 0;
    return n - 2 <= 2 ? kLastLetterDeleted : kLetterDeleted;
}

int TypeIndexLetter(int cell, const TitleFilter& filter, Handle* entry) {
    if (entry) *entry = kNull;
    size_t had = std::strlen(IndexLetters);
    if (cell < 0 || cell >= kGridCells || cell == kOtherCell || had >= kTypedLettersLimit) return -1;
    std::memcpy(IndexLetters + had, GridCell(ShownGrid(), cell), 2);
    // At most 30 bytes of whole letters pass the limit, so two more and the terminator just fill
    // the 33-byte buffer. The letter is added before the search because the key is built from the
    // complete string.
    IndexLetters[had + 2] = 0;

    const IndexAccessors& index = ShownIndex();
    int slot = index.record->slot;
    // 他 is no reading: in its slot only the typed letters are normalised
    const char* reading = (slot == kOtherSlot && had >= 2) ? IndexLetters + 2 : IndexLetters;
    char key[kTypedKeyCapacity];
    int length = NormalizeReading(key, reading, sizeof key, 0);
    // An empty key would compare equal to every entry, so it counts as no match.
    if (length > 0) {
        // Rows count only entries that pass the filter, matching the positions in the visible
        // list.
        int row = 0;
        for (Handle h = FirstVisibleEntry(index, slot, filter); h != kNull;
             h = NextVisibleEntry(index, h, filter), ++row) {
            int c = std::strncmp(index.key(h), key, static_cast<size_t>(length));
            if (c == 0) {
                if (entry) *entry = h;
                return row;
            }
            if (c > 0) break;  // the keys are in order: nothing later can begin with the letters
        }
    }
    // Cuts the string back to its former length; a match returns earlier and keeps the letter.
    IndexLetters[had] = 0;
    return -1;
}

GridClick ClickGrid(int x, int y, int w, int h, const TitleFilter& filter) {
    GridClick c;
    int hit = HitTestGrid(x, y, w, h, filter);
    if (hit == kHitOutside) return c;
    c.action = GridClick::kNotClickable;
    if (hit < 0) return c;
    c.cell = hit;
    if ((StatusWord & kStatusTypedIndex) && IndexLetters[0] != 0) {
        // Tested before typing because TypeIndexLetter returns -1 both for a refused letter and
        // for no match, while the caller is told which it was.
        if (hit == kOtherCell || std::strlen(IndexLetters) >= kTypedLettersLimit) {
            c.action = GridClick::kIgnored;
            return c;
        }
        c.row = TypeIndexLetter(hit, filter, &c.entry);
        c.action = c.row >= 0 ? GridClick::kNarrowed : GridClick::kNotMatched;
        return c;
    }
    c.action = GridClick::kSelectSlot;
    c.slot = SlotOfCell(hit);
    return c;
}

bool SwitchGrid() {
    StatusWord ^= kStatusAlphabetGrid;
    return (StatusWord & kStatusAlphabetGrid) != 0;
}

void SetTypedGridCells(bool on) {
    if (on) {
        // Six bytes from offset 94 cover cells 47-49 and leave the terminator at offset 100 alone.
        std::memcpy(KanaGrid + 2 * 47, kTypedCells, 6);
    } else {
        std::memset(KanaGrid + 2 * 47, ' ', 6);
    }
}

GridPoint TypedLettersOrigin(int minPaneWidth, int frameHeight, int captionHeight) {
    // Multiplying first keeps the precision: a width of 125 gives 2125 / 10 = 212.
    return {minPaneWidth * 17 / 10, 2 * frameHeight + captionHeight};
}

void ResetIndexGrid() {
    std::memcpy(KanaGrid, kKanaCells, sizeof kKanaCells);
    IndexLetters[0] = 0;
}

}  // namespace kv
