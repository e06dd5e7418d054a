// Named definitions in dialog controls.
#include "store/win/definition_controls.h"

#include "base/text.h"
#include "store/format.h"

namespace kv {

// Empties the control, then walks the table's linked nodes once, sending each name and storing its
// code in the same step, so the returned count bounds the valid part of codes.
int FillDefinitionNames(HWND dialog, int control, bool comboBox, const DefinitionTable& table,
                        uint8_t codes[kMaxFilledCodes]) {
    SendDlgItemMessageA(dialog, control, comboBox ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
    int n = 0;
    // A 65th definition reaches neither the control nor the array: n is then 64 and the walk
    // stops.
    for (Handle h = table.head; h != kNull && n < kMaxFilledCodes; h = At<DefinitionNode>(h)->next) {
        const DefinitionNode* d = At<DefinitionNode>(h);
        char name[kMaxDefinitionName + 1];
        CopyWholeChars(name, d->name, sizeof name);
        SendDlgItemMessageA(dialog, control, comboBox ? CB_ADDSTRING : LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        codes[n++] = d->code;
    }
    return n;
}

}  // namespace kv
