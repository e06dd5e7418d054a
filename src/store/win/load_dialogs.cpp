// The load's question and progress window: thin procedures over the forms of
// store/load_dialogs.h.
#include "store/win/load_dialogs.h"

#include <windows.h>
#include <commctrl.h>

#include <new>

#include "base/win/dialogs.h"
#include "base/win/modal_dialog.h"
#include "base/win/shell_state.h"
#include "store/resource_ids.h"
#include "store/load_dialogs.h"

namespace kv {

namespace {

// Shows the load's modal error question and its modeless progress window. Each form travels as the
// creation parameter to WM_INITDIALOG, which keeps it as dialog state; the question's form lives
// on the stack of RunLoadErrorDialog, the progress form on the heap. Shell.loadProgress links the
// progress routines: OpenLoadProgress sets it, WM_DESTROY clears it, and while it is null stepping
// and closing do nothing.
HINSTANCE Resources() { return Shell.instance ? Shell.instance : GetModuleHandleA(nullptr); }

// Shows a step of the bar that was left waiting by the interval between its moves.
constexpr UINT_PTR kLoadProgressTimer = 1;

// Moves the bar when its form says so; a step left waiting is shown by the timer.
void MoveLoadProgressBar(HWND dialog, LoadProgressForm* form) {
    if (TakeLoadProgressMove(form, GetTickCount())) {
        SendDlgItemMessageA(dialog, IDC_ERRRECOV_BAR, PBM_SETPOS, form->shown, 0);
        KillTimer(dialog, kLoadProgressTimer);
    } else if (form->shown != form->position) {
        SetTimer(dialog, kLoadProgressTimer, kLoadProgressIntervalMs, nullptr);
    }
}

// $ERR_FILE: the form comes as the initial parameter; the buttons end the dialog with their
// ids, which LoadErrorAnswer turns into the load's answer.
INT_PTR CALLBACK LoadErrorProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        SetDialogState(dialog, reinterpret_cast<void*>(lParam));
        const LoadErrorForm* form = DialogState<LoadErrorForm>(dialog);
        SetWindowTextA(dialog, form->caption);
        SetDlgItemTextA(dialog, IDC_ERRFILE_TEXT, form->text);
        CenterOverOwner(dialog);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_ERRFILE_FORCE:
        case IDC_ERRFILE_ABANDON:
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        break;
    }
    return FALSE;
}

// ERR_RECOV: the form is the window's own (allocated by OpenLoadProgress, freed with the
// window).
INT_PTR CALLBACK LoadProgressProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        SetDialogState(dialog, reinterpret_cast<void*>(lParam));
        const LoadProgressForm* form = DialogState<LoadProgressForm>(dialog);
        SetWindowTextA(dialog, form->caption);
        SetDlgItemTextA(dialog, IDC_ERRRECOV_TEXT, form->text);
        SendDlgItemMessageA(dialog, IDC_ERRRECOV_BAR, PBM_SETRANGE, 0, MAKELPARAM(0, kLoadProgressRange));
        SendDlgItemMessageA(dialog, IDC_ERRRECOV_BAR, PBM_SETPOS, form->position, 0);
        CenterOverOwner(dialog);
        return TRUE;
    }
    case WM_TIMER:
        if (wParam == kLoadProgressTimer) {
            if (LoadProgressForm* form = DialogState<LoadProgressForm>(dialog)) MoveLoadProgressBar(dialog, form);
            return TRUE;
        }
        break;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL) {
            DestroyWindow(dialog);
            return TRUE;
        }
        break;
    case WM_DESTROY:
        if (Shell.loadProgress == dialog) Shell.loadProgress = nullptr;
        break;
    case WM_NCDESTROY:
        delete DialogState<LoadProgressForm>(dialog);
        SetDialogState(dialog, nullptr);
        break;
    }
    return FALSE;
}

}  // namespace

int RunLoadErrorDialog(const char* text, const char* caption) {
    LoadErrorForm form;
    FillLoadErrorForm(&form, text, caption);
    INT_PTR end = RunModalDialog("$ERR_FILE", LoadErrorProc, reinterpret_cast<LPARAM>(&form));
    return LoadErrorAnswer(static_cast<int>(end));
}

void OpenLoadProgress(const char* caption, const char* text) {
    CloseLoadProgress();
    // without memory for its form the load simply runs without a progress window
    LoadProgressForm* form = new (std::nothrow) LoadProgressForm;
    if (!form) return;
    FillLoadProgressForm(form, caption, text);
    HWND window = CreateDialogParamA(Resources(), "ERR_RECOV", Shell.main, LoadProgressProc,
                                     reinterpret_cast<LPARAM>(form));
    if (!window) {
        delete form;
        return;
    }
    Shell.loadProgress = window;
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    form->shownAt = GetTickCount();
}

void StepLoadProgress() {
    HWND window = Shell.loadProgress;
    if (!window) return;
    LoadProgressForm* form = DialogState<LoadProgressForm>(window);
    if (form && AdvanceLoadProgress(form)) MoveLoadProgressBar(window, form);
    MSG msg;
    while (Shell.loadProgress && PeekMessageA(&msg, Shell.loadProgress, 0, 0, PM_REMOVE)) {
        if (!IsDialogMessageA(Shell.loadProgress, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

void CloseLoadProgress() {
    // WM_DESTROY is handled before DestroyWindow returns, so a second call finds null and does
    // nothing.
    if (Shell.loadProgress) DestroyWindow(Shell.loadProgress);
}

}  // namespace kv
