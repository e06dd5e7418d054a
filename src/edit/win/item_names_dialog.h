// The item-name dialog `EDITSTYPE` ("各種項目名の編集", command 40024): the names of the staff
// types and of the two detail-item vocabularies renamed, reordered by dragging or Shift+Up and
// Shift+Down, and (detail items) given another attribute. A thin procedure over the form of
// edit/item_names.h; the run routine commits OK and says what was written.
#pragma once

#include "edit/item_names.h"

namespace kv {

// Runs `EDITSTYPE` and commits OK; what the commit wrote (nothing after Cancel).
ItemNameCommit RunItemNamesDialog();

}  // namespace kv
