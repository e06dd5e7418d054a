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

}  // namespace kv
