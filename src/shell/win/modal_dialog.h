// RunModalDialog: every modal dialog of the program runs through it, so that ModalDepth counts
// it and the focus comes back to where the user was.
#pragma once

#include <windows.h>

namespace kv {

// Runs the dialog template (a resource of the program) modally, owned by the main window, with
// the parameter as its WM_INITDIALOG value, and returns its end code. A template whose name
// begins with "$" is a message-like dialog and is announced by the default beep.
INT_PTR RunModalDialog(const char* templateName, DLGPROC procedure, LPARAM parameter);

}  // namespace kv
