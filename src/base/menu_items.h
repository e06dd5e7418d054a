// The items the program builds into menus from numbered names (genres, staff types and the
// like): their texts, their ids and where a new column starts.
#pragma once

namespace kv {

// Ids of items built into menus: 41000 plus the item's number.
constexpr unsigned kBuiltItemFirstId = 41000;
// The name is cut to this many bytes (whole characters).
constexpr int kBuiltItemNameBytes = 33;

// The name, then for numbers below 36 a tab, "&" and the letter A-Z (0-25) or the digit 0-9
// (26-35), as the item's keyboard access. `out` holds at least 40 bytes.
void NumberedItemText(const char* name, int number, char* out, int size);
// Whether the item starts a new menu column: its number is a non-zero multiple of the
// column length.
inline bool StartsMenuColumn(int number, int columnLength) {
    return columnLength > 0 && number > 0 && number % columnLength == 0;
}

}  // namespace kv
