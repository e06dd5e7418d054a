// The load's windows: the modal question `$ERR_FILE` and the modeless progress window
// `ERR_RECOV`. The program's user side (shell/win/program_user.h) answers the load's
// User().AskLoadError and User().Progress* calls with these routines.
#pragma once

namespace kv {

// Asks the severe-error question over the current modal owner (a beep first) and returns
// kLoadForce or kLoadAbandon.
int RunLoadErrorDialog(const char* text, const char* caption);

// Opens the progress window over the main window (replacing one still open) and shows it at
// once. Its handle is Shell.loadProgress while it exists.
void OpenLoadProgress(const char* caption, const char* text);
// Moves the bar one step and lets the window handle what is waiting for it (paint, Escape):
// the load keeps the thread busy, so this is the only time the window can answer. Escape (or
// the close box) only closes the window; the load goes on and later steps do nothing.
void StepLoadProgress();
// Closes the progress window if it is still open.
void CloseLoadProgress();

}  // namespace kv
