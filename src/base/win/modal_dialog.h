// RunModalDialog: every modal dialog of the program runs through it, so that ModalDepth counts
// it, the windows beneath it stay disabled until it closes, and the focus comes back to where
// the user was.
#pragma once

#include <windows.h>

namespace kv {

// Runs the dialog template (a resource of the program) modally with the parameter as its
// WM_INITDIALOG value, and returns its end code. The dialog is owned by ModalOwner(). A template
// whose name begins with "$" is a message-like dialog and is announced by the default beep.
INT_PTR RunModalDialog(const char* templateName, DLGPROC procedure, LPARAM parameter);

// The window that owns a new message box or modal dialog: the innermost modal dialog that
// RunModalDialog has open, or the main window when none is open (null before it exists).
HWND ModalOwner();

}  // namespace kv
