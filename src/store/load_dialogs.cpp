// The forms of the load's question and progress window.
#include "store/load_dialogs.h"

#include "base/text.h"
#include "platform/platform.h"
#include "store/resource_ids.h"

namespace kv {

// Fills the forms of the load's question and progress windows and paces the progress bar.
// AdvanceLoadProgress only counts steps; TakeLoadProgressMove compares that count with the one
// last shown and tells when to redraw.
void FillLoadErrorForm(LoadErrorForm* form, const char* text, const char* caption) {
    CopyWholeChars(form->caption, caption ? caption : "", static_cast<int>(sizeof form->caption));
    CopyWholeChars(form->text, text ? text : "", static_cast<int>(sizeof form->text));
}

int LoadErrorAnswer(int endCode) { return endCode == IDC_ERRFILE_FORCE ? kLoadForce : kLoadAbandon; }

void FillLoadProgressForm(LoadProgressForm* form, const char* caption, const char* text) {
    CopyWholeChars(form->caption, caption ? caption : "", static_cast<int>(sizeof form->caption));
    CopyWholeChars(form->text, text ? text : "", static_cast<int>(sizeof form->text));
    form->position = 0;
    form->shown = 0;
    form->shownAt = 0;
}

bool AdvanceLoadProgress(LoadProgressForm* form) {
    if (form->position >= kLoadProgressRange) return false;
    ++form->position;
    return true;
}

bool TakeLoadProgressMove(LoadProgressForm* form, unsigned now) {
    if (form->position == form->shown) return false;
    // The end position skips the wait, so the full bar is not held back. The unsigned difference
    // survives a wrap of the clock: from 0xFFFFFFF0 to 0x10 it is 32.
    if (form->position < kLoadProgressRange && now - form->shownAt < kLoadProgressIntervalMs) return false;
    form->shown = form->position;
    form->shownAt = now;
    return true;
}

}  // namespace kv
