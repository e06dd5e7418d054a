// RunModalDialog and the stack of the modal dialogs it has open.
//
// A dialog opened from a dialog is owned by that dialog, so that the outer one is disabled
// while the inner one is open (owned by the main window, the outer dialog would still take
// clicks and keys and could end itself under the inner one). Each level keeps the enabled state
// of the windows beneath it: Wine enables a dialog's owner when the dialog ends even when
// another level had disabled it, which would leave the main window usable under the outer
// dialog.
#include "base/win/modal_dialog.h"

#include "base/messages.h"
#include "base/win/shell_state.h"
#include "platform/platform.h"

namespace kv {

namespace {

// One open level. The frames live on RunModalDialog's stack and nest strictly.
struct ModalFrame {
    DLGPROC procedure;
    LPARAM parameter;
    HWND window;          // null until WM_INITDIALOG
    ModalFrame* outer;
};

ModalFrame* g_innermost = nullptr;

// The frame of a dialog window: its own, or the one being created for a window not met yet
// (the messages a dialog gets before WM_INITDIALOG).
ModalFrame* FrameOf(HWND dialog) {
    for (ModalFrame* f = g_innermost; f; f = f->outer) {
        if (f->window == dialog) return f;
    }
    for (ModalFrame* f = g_innermost; f; f = f->outer) {
        if (!f->window) return f;
    }
    return nullptr;
}

// Passes every message to the caller's procedure, after binding the frame to its window.
INT_PTR CALLBACK FrameProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    ModalFrame* frame = FrameOf(dialog);
    if (!frame) return FALSE;
    if (message == WM_INITDIALOG) {
        frame->window = dialog;
        lParam = frame->parameter;
    }
    return frame->procedure(dialog, message, wParam, lParam);
}

// Disables the window again when a level that closed enabled it.
bool KeepDisabled(HWND window, bool wasEnabled) {
    if (!window || wasEnabled || !IsWindow(window) || !IsWindowEnabled(window)) return false;
    EnableWindow(window, FALSE);
    return true;
}

}  // namespace

HWND ModalOwner() {
    for (ModalFrame* f = g_innermost; f; f = f->outer) {
        if (f->window && IsWindow(f->window)) return f->window;
    }
    return Shell.main;
}

INT_PTR RunModalDialog(const char* templateName, DLGPROC procedure, LPARAM parameter) {
    ScopedModalLevel modal;
    HWND focus = GetFocus();
    HWND active = GetActiveWindow();
    HWND owner = ModalOwner();
    HWND main = Shell.main;
    bool ownerEnabled = owner && IsWindowEnabled(owner);
    bool mainEnabled = main && IsWindowEnabled(main);
    if (!IS_INTRESOURCE(templateName) && templateName[0] == '$') User().Beep();

    ModalFrame frame{procedure, parameter, nullptr, g_innermost};
    g_innermost = &frame;
    INT_PTR result = DialogBoxParamA(Shell.instance ? Shell.instance : GetModuleHandleA(nullptr),
                                     templateName, owner, FrameProc, 0);
    g_innermost = frame.outer;

    bool redisabled = KeepDisabled(owner, ownerEnabled);
    if (main != owner) redisabled = KeepDisabled(main, mainEnabled) || redisabled;
    if (redisabled && active && IsWindow(active)) SetActiveWindow(active);
    if (focus && IsWindow(focus)) SetFocus(focus);
    return result;
}

}  // namespace kv
