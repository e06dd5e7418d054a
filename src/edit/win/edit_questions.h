// The message-like dialogs of editing, as the program's user side answers the core's questions
// with them: `$SELITEMATR` (User().AskItemAttribute) and `$MSGCHGNAME` (User().AskNameChange).
// Both run through RunModalDialog, which beeps for their "$" names.
#pragma once

#include <cstdint>

namespace kv {

// The attribute of the new detail-item name: kItemAttributeText, kItemAttributeNumber or
// kItemAttributeDate, or kItemAttributeDeclined when the user cancels.
uint8_t RunItemAttributeDialog(const char* name);

// The registered name and reading of a person and the ones typed (readings for display):
// kNameChangeFix, kNameChangeNew or kNameChangeCancelled.
int RunNameChangeDialog(const char* oldName, const char* oldReading, const char* newName, const char* newReading);

}  // namespace kv
