// The alias dialogs: `ALIAS` ("別名の設定", command 40021), where a name is added to the group
// of a representative, and `ALIASCAN` ("別名設定の削除", command 40022), where a group is
// dissolved. Thin procedures over edit/aliases.h; the command handlers run them and carry out
// the choice (the staff movie list hears of the group through PersonEditNotify).
#pragma once

#include <windows.h>

#include "store/arena.h"

namespace kv {

// `ALIAS`: true when OK chose a representative and another name (written into *representative
// and *other).
bool RunAliasDialog(Handle* representative, Handle* other);
// `ALIASCAN`: the group to dissolve (its "削除" confirmed), or kNull.
Handle RunAliasRemoveDialog();

void OnSetAliases(HWND window, WPARAM wParam, LPARAM lParam);
void OnDeleteAlias(HWND window, WPARAM wParam, LPARAM lParam);

}  // namespace kv
