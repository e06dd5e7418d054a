// What every dialog procedure of the program shares: its state through DWLP_USER, its place
// over its owner, and the one way it shows the verdict of its core check.
#pragma once

#include <windows.h>

#include "base/check.h"

namespace kv {

// The dialog's state record (its form and whatever else it keeps while open), stored by the
// procedure at WM_INITDIALOG and read back in every later message; null before that.
inline void SetDialogState(HWND dialog, void* state) {
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(state));
}
template <class State>
State* DialogState(HWND dialog) {
    return reinterpret_cast<State*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

// Moves the dialog to the middle of its owner (of the screen when it has none), kept inside
// the screen's work area.
void CenterOverOwner(HWND dialog);

// Shows the result's message (with its integer argument) unless the input was accepted, and
// puts the focus on the result's control (an edit control's text is selected, as the dialog
// manager does when the user tabs into it). Returns true when the input was accepted: the
// caller goes on; false: the dialog stays open.
bool ShowCheckResult(HWND dialog, const CheckResult& result);

}  // namespace kv
