// Menus the program builds at run time from numbered names.
#pragma once

#include <windows.h>

namespace kv {

// Appends the item of a numbered name (base/menu_items.h: the name and its access key, id
// 41000 + number); an item whose number is a non-zero multiple of `columnLength` starts a new
// column with a bar. False when the menu refused it.
bool AppendNumberedItem(HMENU menu, const char* name, int number, int columnLength);

}  // namespace kv
