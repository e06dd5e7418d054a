// Menus built from numbered names.
#include "base/win/menus.h"

#include "base/menu_items.h"

namespace kv {

// Builds one numbered menu entry; its command id is kBuiltItemFirstId plus the number, so a
// command handler can subtract to recover the number.
bool AppendNumberedItem(HMENU menu, const char* name, int number, int columnLength) {
    char text[48];
    NumberedItemText(name, number, text, sizeof text);
    UINT flags = MF_STRING;
    if (StartsMenuColumn(number, columnLength)) flags |= MF_MENUBARBREAK;
    return AppendMenuA(menu, flags, kBuiltItemFirstId + static_cast<UINT>(number), text) != FALSE;
}

}  // namespace kv
