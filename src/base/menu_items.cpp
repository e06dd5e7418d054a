// Texts of the items built into menus.
#include "base/menu_items.h"

#include <cstdio>

#include "base/text.h"

namespace kv {

// Builds an item's text from the name, cut at a whole character, and adds an access key for
// numbers 0 to 35: 25 gives Z, 27 gives 1.
void NumberedItemText(const char* name, int number, char* out, int size) {
    int shown = static_cast<int>(WholeCharPrefix(name, kBuiltItemNameBytes));
    if (number >= 0 && number < 36) {
        char key = number < 26 ? static_cast<char>('A' + number) : static_cast<char>('0' + number - 26);
        std::snprintf(out, static_cast<size_t>(size), "%.*s\t&%c", shown, name, key);
    } else {
        std::snprintf(out, static_cast<size_t>(size), "%.*s", shown, name);
    }
}

}  // namespace kv
