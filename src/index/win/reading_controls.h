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

// Fills one or two combo boxes (or list boxes) of a dialog with the 45 slot labels and
// selects an item in each; a second control of 0 is none.
void FillSlotLabelBoxes(HWND dialog, bool comboBox, int first, int firstSelect, int second, int secondSelect);

}  // namespace kv
