// Named definitions (staff types, detail items) in dialog controls.
#pragma once

#include <windows.h>

#include <cstdint>

#include "store/model.h"

namespace kv {

// The most codes one fill collects.
constexpr int kMaxFilledCodes = 64;

// Fills a combo box or list box of a dialog with the names of a definition table in its order
// and collects the codes of the first 64 in `codes` (item i has codes[i]). Returns the number
// of items added.
int FillDefinitionNames(HWND dialog, int control, bool comboBox, const DefinitionTable& table,
                        uint8_t codes[kMaxFilledCodes]);

}  // namespace kv
