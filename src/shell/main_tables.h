// The main window's constant tables that are plain data: the keys of the title index list
// (`ListKeyTable`), the thirteen toolbar entries with their images, and the texts that change
// with the index mode (tooltips, button images, the person index's menu item).
#pragma once

#include <cstdint>

namespace kv {

// --- ListKeyTable: keys of the title index list, delivered through WM_VKEYTOITEM ---
// Bit 0 of an action code means "towards the end".
enum : uint8_t {
    kListKeyDelete = 0x80,   // delete the selected movie (not in the person index)
    kListKeyEscape = 0x81,   // while memo editing, Escape goes on to the memo pane
    kListKeyReturn = 0x40,   // modify the movie; in the person index the staff movie list
    kListKeyLeft = 0x20,     // previous non-empty slot
    kListKeyRight = 0x21,    // next non-empty slot
    kListKeyUp = 0x10,       // at the first row: the previous non-empty slot's last row
    kListKeyDown = 0x11,     // at the last row: the next non-empty slot's first row
};
struct ListKeyRow {
    uint8_t virtualKey;      // VK_ value
    uint8_t action;
};
constexpr int kListKeyRows = 7;
extern const ListKeyRow ListKeyTable[kListKeyRows];
// The action of a key, or -1 when the table has none (the list box's own handling).
int ListKeyAction(unsigned virtualKey);

// --- the toolbar ---
constexpr int kToolbarEntries = 13;
constexpr int kToolbarImageCount = 7;   // the count passed at creation (the strip holds nine)
constexpr int kToolbarButtonWidth = 11;
constexpr int kToolbarButtonHeight = 12;
constexpr int kToolbarImageSize = 11;
struct ToolbarEntry {
    int8_t image;       // -1: a separator
    uint16_t command;   // 0 for a separator
};
extern const ToolbarEntry ToolbarEntries[kToolbarEntries];

// Images of the two buttons that change with the mode.
constexpr int kImageKanaGrid = 1;       // 40042 while the AlphabetGrid is shown
constexpr int kImageAlphabetGrid = 2;   // 40042 while the KanaGrid is shown
constexpr int kImageTitleIndex = 3;     // 40030 while the person index is on
constexpr int kImagePersonIndex = 4;    // 40030 while it is off

// The string shown as a button's tooltip: its command id, except 40000 for 40030 while the
// person index is on and 40004 for 40042 while the AlphabetGrid is shown.
unsigned TooltipStringId(unsigned command, bool personIndex, bool alphabetGrid);
// The shared buffer a tooltip text is loaded into.
constexpr int kTooltipBufferSize = 324;

// The View menu's item 40030 for the index that a press would switch to.
const char* PersonIndexMenuText(bool personIndexOn);

}  // namespace kv
