// RunModalDialog.
#include "shell/win/modal_dialog.h"

#include "platform/platform.h"
#include "platform/win32/win32_platform.h"
#include "base/messages.h"

namespace kv {

// Runs a dialog with ModalDepth raised from before the beep until the focus is back.
// IS_INTRESOURCE is tested first because an integer id is no pointer whose first character could
// be read.
INT_PTR RunModalDialog(const char* templateName, DLGPROC procedure, LPARAM parameter) {
    ++ModalDepth;
    HWND focus = GetFocus();
    if (!IS_INTRESOURCE(templateName) && templateName[0] == '$') User().Beep();
    INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), templateName,
                                     static_cast<HWND>(Win32PlatformHooks().mainWindow),
                                     procedure, parameter);
    if (focus) SetFocus(focus);
    --ModalDepth;
    return result;
}

}  // namespace kv
