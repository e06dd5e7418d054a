// The staff information dialog EDITSINFO.
#include "edit/win/staff_info_dialog.h"

#include <windows.h>

#include <new>

#include "base/profile.h"
#include "base/win/dialogs.h"
#include "base/win/modal_dialog.h"
#include "edit/detail_items.h"
#include "edit/resource_ids.h"

namespace kv {

namespace {

// Edits one person's texts in a modal dialog whose whole state lives in one object, created and
// deleted by RunStaffInfoDialog. The form is opened before the window exists; OnInit then copies
// it into the controls, measures the margins and sets `ready`, and until then StaffInfoProc
// ignores size, move and text notifications. OK copies the texts back and lets the check decide
// whether the dialog closes, and the commit runs only after the modal loop has returned IDOK.
// Moves and restored sizes are written to ProfileEnv.staffInfo, which the next opening reads.
struct StaffInfoState {
    StaffInfoForm form;
    bool ready = false;  // the controls are filled: a text change from now on is the user's
    // what the template leaves around the controls, kept as the dialog grows
    int infoRight = 0, infoBottom = 0, buttonBottom = 0;
};

// Converting two points at once treats the RECT as its two corners, so the result is in the
// dialog's client coordinates, as SetWindowPos needs for a child. A missing control gives an
// all-zero rectangle.
RECT ClientRectOf(HWND dialog, int control) {
    RECT r{};
    HWND w = GetDlgItem(dialog, control);
    if (!w) return r;
    GetWindowRect(w, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Minimised and maximised windows are skipped so that the last normal place and size stay
// remembered. A window whose left or top is negative also leaves the earlier value in place.
void StoreRect(HWND dialog) {
    if (IsIconic(dialog) || IsZoomed(dialog)) return;
    RECT r;
    GetWindowRect(dialog, &r);
    if (r.left < 0 || r.top < 0) return;
    ProfileEnv.staffInfo = SavedRect{static_cast<int16_t>(r.left), static_cast<int16_t>(r.top),
                                     static_cast<int16_t>(r.right - r.left), static_cast<int16_t>(r.bottom - r.top)};
}

// The label stays centred, the box grows with the dialog, OK and Cancel keep their distance
// from the bottom, centred on the first and the last quarter of the width.
void LayOut(HWND dialog, const StaffInfoState* state) {
    RECT client;
    GetClientRect(dialog, &client);
    int width = client.right, height = client.bottom;
    RECT label = ClientRectOf(dialog, IDC_EDITSINFO_INFO_LABEL);
    RECT info = ClientRectOf(dialog, IDC_EDITSINFO_INFO);
    RECT ok = ClientRectOf(dialog, IDOK);
    RECT cancel = ClientRectOf(dialog, IDCANCEL);
    int labelWidth = label.right - label.left;
    SetWindowPos(GetDlgItem(dialog, IDC_EDITSINFO_INFO_LABEL), nullptr, (width - labelWidth) / 2, label.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
    int buttonHeight = ok.bottom - ok.top;
    // With a height of 300, a kept margin of 10 and buttons 20 high, the top is 270 and the bottom
    // edge 290.
    int buttonTop = height - state->buttonBottom - buttonHeight;
    // SWP_NOMOVE makes the two zeros irrelevant: the top left corner stays and only the size
    // follows. At width 400 with a right margin of 10 and a left edge of 10, the box becomes 380
    // wide.
    SetWindowPos(GetDlgItem(dialog, IDC_EDITSINFO_INFO), nullptr, 0, 0, width - state->infoRight - info.left,
                 height - state->infoBottom - info.top, SWP_NOMOVE | SWP_NOZORDER);
    int okWidth = ok.right - ok.left, cancelWidth = cancel.right - cancel.left;
    // At width 400 with buttons 80 wide, OK starts at 50 - 40 = 10 and Cancel at 350 - 40 = 310.
    SetWindowPos(GetDlgItem(dialog, IDOK), nullptr, width / 8 - okWidth / 2, buttonTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetWindowPos(GetDlgItem(dialog, IDCANCEL), nullptr, width * 7 / 8 - cancelWidth / 2, buttonTop, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
    InvalidateRect(dialog, nullptr, TRUE);
}

// The state is attached first because StaffInfoProc answers nothing without it. Filling the
// controls can raise EN_CHANGE, which must not count as an edit, so `ready` is set last.
void OnInit(HWND dialog, StaffInfoState* state) {
    SetDialogState(dialog, state);
    const StaffInfoForm& form = state->form;
    // These limits hold for what the user types or pastes; they do not shorten a text set by the
    // program.
    SendDlgItemMessageA(dialog, IDC_EDITSINFO_READING, EM_LIMITTEXT, 254, 0);
    SendDlgItemMessageA(dialog, IDC_EDITSINFO_NAME, EM_LIMITTEXT, 128, 0);
    SendDlgItemMessageA(dialog, IDC_EDITSINFO_INFO, EM_LIMITTEXT, 509, 0);
    SetDlgItemTextA(dialog, IDC_EDITSINFO_READING, form.reading);
    SetDlgItemTextA(dialog, IDC_EDITSINFO_NAME, form.name);
    SetDlgItemTextA(dialog, IDC_EDITSINFO_INFO, form.info);
    RECT client;
    GetClientRect(dialog, &client);
    RECT info = ClientRectOf(dialog, IDC_EDITSINFO_INFO);
    RECT ok = ClientRectOf(dialog, IDOK);
    // The margins must be taken while the dialog still has its template size, before a saved
    // rectangle is applied, because LayOut derives every later position from them.
    state->infoRight = client.right - info.right;
    state->infoBottom = client.bottom - info.bottom;
    state->buttonBottom = client.bottom - ok.bottom;
    const SavedRect& saved = ProfileEnv.staffInfo;
    if (saved.width > 0 && saved.height > 0 && ValidSavedRect(saved, Layout)) {
        SetWindowPos(dialog, nullptr, saved.x, saved.y, saved.width, saved.height, SWP_NOZORDER);
        // The WM_SIZE caused by the call above is ignored while `ready` is false, so the controls
        // have to be arranged here.
        LayOut(dialog, state);
    } else {
        CenterOverOwner(dialog);
    }
    state->ready = true;
}

// Unchanged texts and lack of memory both end as a cancel, so the caller commits nothing. A
// refusal leaves the dialog open with the user's texts still in the controls.
void OnOk(HWND dialog, StaffInfoState* state) {
    StaffInfoForm* form = &state->form;
    GetDlgItemTextA(dialog, IDC_EDITSINFO_READING, form->reading, sizeof form->reading);
    GetDlgItemTextA(dialog, IDC_EDITSINFO_NAME, form->name, sizeof form->name);
    GetDlgItemTextA(dialog, IDC_EDITSINFO_INFO, form->info, sizeof form->info);
    StaffInfoCheck check = CheckStaffInfo(form);
    switch (check.verdict) {
    case kStaffInfoUnchanged:
    case kStaffInfoNoMemory:
        EndDialog(dialog, IDCANCEL);
        break;
    case kStaffInfoAccepted:
        EndDialog(dialog, IDOK);
        break;
    case kStaffInfoRefused:
        ShowCheckResult(dialog, check.check);
        break;
    }
}

// Messages that arrive before WM_INITDIALOG has attached the state get FALSE, which leaves them to
// the default handling.
INT_PTR CALLBACK StaffInfoProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        OnInit(dialog, reinterpret_cast<StaffInfoState*>(lParam));
        return TRUE;
    }
    StaffInfoState* state = DialogState<StaffInfoState>(dialog);
    if (!state) return FALSE;
    switch (message) {
    case WM_SIZE:
        if (wParam == SIZE_RESTORED && state->ready) {
            LayOut(dialog, state);
            StoreRect(dialog);
        }
        return TRUE;
    case WM_MOVE:
        if (state->ready) StoreRect(dialog);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            OnOk(dialog, state);
            return TRUE;
        case IDCANCEL:
            // Escape and the close box arrive here as IDCANCEL too. When the confirmation is
            // declined the dialog simply stays open.
            if (ConfirmCancelStaffInfo(state->form)) EndDialog(dialog, IDCANCEL);
            return TRUE;
        case IDC_EDITSINFO_READING:
        case IDC_EDITSINFO_NAME:
        case IDC_EDITSINFO_INFO:
            if (HIWORD(wParam) == EN_CHANGE && state->ready) NoteStaffInfoChanged(&state->form);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

}  // namespace

// The result starts as "nothing written" with the same person on both sides, so each early return
// is already a valid answer.
StaffInfoResult RunStaffInfoDialog(Handle person) {
    StaffInfoResult result;
    result.edited = result.person = person;
    if (person == kNull) return result;
    StaffInfoState* state = new (std::nothrow) StaffInfoState;
    if (!state) return result;
    if (OpenStaffInfo(&state->form, person) == 0) {
        INT_PTR end = RunModalDialog("EDITSINFO", StaffInfoProc, reinterpret_cast<LPARAM>(state));
        if (end == IDOK) {
            // The form outlives the window because it belongs to `state`; the person must be read
            // after the commit, which may put another one there, and before the delete.
            result.outcome = CommitStaffInfo(&state->form);
            result.person = state->form.person;
        } else {
            // Every end other than IDOK comes here, including a dialog that could not be created.
            RemoveUnwrittenNames();
        }
    }
    delete state;
    return result;
}

}  // namespace kv
