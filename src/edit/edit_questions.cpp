// The forms and answers of $SELITEMATR and $MSGCHGNAME.
#include "edit/edit_questions.h"

#include "base/text.h"
#include "edit/resource_ids.h"
#include "platform/platform.h"

namespace kv {

namespace {
constexpr int kDialogOk = 1;  // IDOK
}

// A null name is passed on as an empty string, and sizeof on the array member ties the copy limit
// to the field's declared size.
void FillItemAttributeForm(ItemAttributeForm* form, const char* name) {
    CopyWholeChars(form->name, name ? name : "", sizeof form->name);
}

// Each of the four texts may be null on its own and is then copied as empty, so a person without a
// reading needs no special case in the caller.
void FillNameChangeForm(NameChangeForm* form, const char* oldName, const char* oldReading,
                        const char* newName, const char* newReading) {
    CopyWholeChars(form->oldName, oldName ? oldName : "", sizeof form->oldName);
    CopyWholeChars(form->oldReading, oldReading ? oldReading : "", sizeof form->oldReading);
    CopyWholeChars(form->newName, newName ? newName : "", sizeof form->newName);
    CopyWholeChars(form->newReading, newReading ? newReading : "", sizeof form->newReading);
}

// Cancelling is the fall-through, so an end code added to the dialog later changes no name until
// it is tested here; for example 2 (IDCANCEL) matches neither test and gives kNameChangeCancelled.
int NameChangeAnswer(int endCode) {
    if (endCode == kDialogOk) return kNameChangeFix;
    if (endCode == IDC_MSGCHGNAME_NEW_PERSON) return kNameChangeNew;
    return kNameChangeCancelled;
}

}  // namespace kv
