// The two questions the editing core asks the user in the middle of an operation, as plain
// records with the rules of their answers: `$SELITEMATR`, the attribute of a new detail-item
// name, and `$MSGCHGNAME`, what becomes of a registered person whose name was typed anew in a
// staff entry. Their Win32 procedures (edit/win/edit_questions.h) only copy these into their
// controls and end with the button pressed.
#pragma once

#include <cstdint>

namespace kv {

// --- $SELITEMATR ---
struct ItemAttributeForm {
    char name[64];  // the new name (at most 27 bytes are ever asked about)
};
// OK answers with the attribute of the radio button checked (ReadItemAttribute, base/win/
// dialogs.h), "ｷｬﾝｾﾙ" with kItemAttributeDeclined.
void FillItemAttributeForm(ItemAttributeForm* form, const char* name);

// --- $MSGCHGNAME ---
struct NameChangeForm {
    char oldName[512];     // the person's registered name and reading (for display)
    char oldReading[256];
    char newName[512];     // the name and reading typed
    char newReading[256];
};
void FillNameChangeForm(NameChangeForm* form, const char* oldName, const char* oldReading,
                        const char* newName, const char* newReading);
// The answer (kNameChange...) for the code that ended the dialog: "登録名の修正(&R)" (IDOK, also
// Enter) fixes the name, "新しい名前で登録(&N)" (1105) makes a new person, anything else
// (ｷｬﾝｾﾙ, Escape, the close box) cancels.
int NameChangeAnswer(int endCode);

}  // namespace kv
