// The forms of the load's question and progress window.
#include "store/load_dialogs.h"

#include "base/text.h"
#include "platform/platform.h"
#include "store/resource_ids.h"

namespace kv {

// Fills the plain records behind the load's two windows and interprets the answer and the steps; a
// null text or caption becomes empty, and FillLoadProgressForm must come before
// AdvanceLoadProgress because it zeroes the position.
void FillLoadErrorForm(LoadErrorForm* form, const char* text, const char* caption) {
    CopyWholeChars(form->caption, caption ? caption : "", static_cast<int>(sizeof form->caption));
    CopyWholeChars(form->text, text ? text : "", static_cast<int>(sizeof form->text));
}

int LoadErrorAnswer(int endCode) { return endCode == IDC_ERRFILE_FORCE ? kLoadForce : kLoadAbandon; }

void FillLoadProgressForm(LoadProgressForm* form, const char* caption, const char* text) {
    CopyWholeChars(form->caption, caption ? caption : "", static_cast<int>(sizeof form->caption));
    CopyWholeChars(form->text, text ? text : "", static_cast<int>(sizeof form->text));
    form->position = 0;
}

bool AdvanceLoadProgress(LoadProgressForm* form) {
    // Testing before the increment stops position at 100, so a further step changes nothing.
    if (form->position >= kLoadProgressRange) return false;
    ++form->position;
    return true;
}

}  // namespace kv
