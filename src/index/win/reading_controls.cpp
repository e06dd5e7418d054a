// Reading keys and index slots in dialog controls.
#include "index/win/reading_controls.h"

#include "index/reading.h"

namespace kv {

namespace {
// Large enough for any key: a stored reading holds at most 255 bytes with its NUL.
char g_displayBuffer[256];
}  // namespace

void DisplayKey(HWND dialog, int control, const char* key) {
    DisplayKey(g_displayBuffer, key, sizeof g_displayBuffer);
    SetDlgItemTextA(dialog, control, g_displayBuffer);
}

void AddSlotLabels(HWND dialog, int control, bool comboBox) {
    UINT add = comboBox ? CB_ADDSTRING : LB_ADDSTRING;
    for (const char* label : SlotLabels) {
        SendDlgItemMessageA(dialog, control, add, 0, reinterpret_cast<LPARAM>(label));
    }
}

void FillSlotLabelBoxes(HWND dialog, bool comboBox, int first, int firstSelect, int second, int secondSelect) {
    const int controls[2] = {first, second};
    const int selects[2] = {firstSelect, secondSelect};
    for (int i = 0; i < 2; ++i) {
        if (!controls[i]) continue;
        SendDlgItemMessageA(dialog, controls[i], comboBox ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
        AddSlotLabels(dialog, controls[i], comboBox);
        SendDlgItemMessageA(dialog, controls[i], comboBox ? CB_SETCURSEL : LB_SETCURSEL, selects[i], 0);
    }
}

}  // namespace kv
