// Reading keys and index slots in dialog controls.
#pragma once

#include <windows.h>

namespace kv {

// Sets the text of a dialog's control to the key as shown to the user (ｦ and ﾝ for their
// re-coded bytes), through one buffer shared by all callers.
void DisplayKey(HWND dialog, int control, const char* key);

// Adds the 45 slot labels, one item each, to a combo box or list box of a dialog; the caller
// chooses the current item.
void AddSlotLabels(HWND dialog, int control, bool comboBox);

}  // namespace kv
