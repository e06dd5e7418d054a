// The staff memo dialog EDITSMEMO.
#include "edit/win/staff_memo_dialog.h"

#include <windows.h>
#include <commctrl.h>

#include <new>

#include "base/messages.h"
#include "base/win/dialogs.h"
#include "base/win/modal_dialog.h"
#include "edit/resource_ids.h"

namespace kv {

namespace {

// Edits the staff memos of one movie in a modal dialog whose rows mirror the rows of a
// StaffMemoForm. The run routine allocates the state, opens the form and passes the state through
// the creation parameter; WM_INITDIALOG attaches it to the window, where both the dialog procedure
// and the replaced list procedure look it up. Each finished label edit goes into the form at once,
// but only OK commits the form. The code given to EndDialog carries the outcome back to the run
// routine, which then deletes the state.
struct StaffMemoState {
    StaffMemoForm form;
    WNDPROC listProcedure = nullptr;  // the list view's own, while F2 is ours
    bool refusing = false;            // message 27 is shown: commands wait
};

HWND MemoList(HWND dialog) { return GetDlgItem(dialog, IDC_EDITSMEMO_LIST); }

// F2 starts editing the label of the current row.
LRESULT CALLBACK MemoListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    // The state hangs on the dialog, so this works only while the list is its direct child and
    // after SetDialogState has run.
    StaffMemoState* state = DialogState<StaffMemoState>(GetParent(list));
    if (!state) return DefWindowProcA(list, message, wParam, lParam);
    if (message == WM_KEYDOWN && wParam == VK_F2) {
        // Starting at -1 makes the search include row 0; the result is -1 when no row has the
        // focus, and F2 then does nothing.
        int row = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
        if (row >= 0) SendMessageA(list, LVM_EDITLABELA, static_cast<WPARAM>(row), 0);
        return 0;
    }
    return CallWindowProcA(state->listProcedure, list, message, wParam, lParam);
}

bool FillRows(HWND dialog, StaffMemoState* state) {
    HWND list = MemoList(dialog);
    for (int c = 0; c < 3; ++c) {
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = const_cast<char*>(kStaffMemoColumns[c].text);
        column.cx = kStaffMemoColumns[c].width;
        column.iSubItem = c;
        SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
    }
    const StaffMemoForm& form = state->form;
    for (int r = 0; r < form.rows; ++r) {
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        // The list index is also the form's row index: OnEndLabelEdit passes iItem straight back
        // to the form, so the list must keep this order.
        item.iItem = r;
        item.pszText = const_cast<char*>(form.row[r].memo);
        if (SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)) < 0) {
            ShowMessage(13);
            return false;
        }
        const char* texts[2] = {StaffMemoTypeName(form, r), StaffMemoPersonName(form, r)};
        for (int c = 1; c <= 2; ++c) {
            LVITEMA sub{};
            sub.iSubItem = c;
            sub.pszText = const_cast<char*>(texts[c - 1]);
            SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(&sub));
        }
    }
    // Selecting and focusing row 0 gives F2 a row to act on as soon as the dialog opens.
    LVITEMA first{};
    first.stateMask = first.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&first));
    return true;
}

// A label edit ends: an accepted text becomes the row's memo; the result of LVN_ENDLABELEDIT.
BOOL OnEndLabelEdit(HWND dialog, StaffMemoState* state, const NMLVDISPINFOA* info) {
    if (!info->item.pszText) return FALSE;  // the edit was cancelled
    // A message box runs its own message loop, so a command could reach the dialog while this call
    // is still active; the flag makes WM_COMMAND swallow it.
    state->refusing = true;
    CheckResult r = AcceptStaffMemoLabel(&state->form, info->item.iItem, info->item.pszText);
    bool accepted = ShowCheckResult(dialog, r);
    state->refusing = false;
    return accepted;
}

INT_PTR CALLBACK StaffMemoProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        StaffMemoState* state = reinterpret_cast<StaffMemoState*>(lParam);
        SetDialogState(dialog, state);
        HWND list = MemoList(dialog);
        SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
        if (!FillRows(dialog, state)) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        // Replaced only after the rows are filled, so when filling fails listProcedure stays null
        // and WM_DESTROY has nothing to restore.
        state->listProcedure = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MemoListProc)));
        char caption[300];
        StaffMemoCaption(state->form, caption, sizeof caption);
        SetWindowTextA(dialog, caption);
        CenterOverOwner(dialog);
        SetFocus(list);
        // FALSE keeps the focus just set; TRUE would let the dialog manager move it to its default
        // control.
        return FALSE;
    }
    StaffMemoState* state = DialogState<StaffMemoState>(dialog);
    // Some messages arrive before WM_INITDIALOG has attached the state.
    if (!state) return FALSE;
    switch (message) {
    case WM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->idFrom != IDC_EDITSMEMO_LIST) break;
        if (header->code == LVN_BEGINLABELEDITA) {
            if (HWND edit = reinterpret_cast<HWND>(SendMessageA(MemoList(dialog), LVM_GETEDITCONTROL, 0, 0)))
                SendMessageA(edit, EM_LIMITTEXT, kStaffMemoLabelLimit, 0);
            // A dialog procedure's return value only says that the message was handled; the answer
            // goes into DWLP_MSGRESULT, where FALSE lets the edit begin.
            SetWindowLongPtrA(dialog, DWLP_MSGRESULT, FALSE);
            return TRUE;
        }
        if (header->code == LVN_ENDLABELEDITA) {
            SetWindowLongPtrA(dialog, DWLP_MSGRESULT, OnEndLabelEdit(dialog, state, reinterpret_cast<const NMLVDISPINFOA*>(lParam)));
            return TRUE;
        }
        break;
    }
    case WM_COMMAND:
        if (state->refusing) return TRUE;
        switch (LOWORD(wParam)) {
        case IDOK:
            // A refused commit leaves the dialog open for correction. An unchanged form closes as
            // IDCANCEL, which the run routine reports as kStaffMemoUnchanged.
            switch (CommitStaffMemos(&state->form)) {
            case kStaffMemoUnchanged: EndDialog(dialog, IDCANCEL); break;
            case kStaffMemoRefused: break;
            case kStaffMemoStored: EndDialog(dialog, IDOK); break;
            case kStaffMemoFailed: EndDialog(dialog, IDABORT); break;
            }
            return TRUE;
        case IDCANCEL:
            if (ConfirmCancelStaffMemos(state->form)) EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        break;
    case WM_DESTROY:
        // The parent gets WM_DESTROY before its children do, so the list still exists and handles
        // its own destruction with its original procedure.
        if (state->listProcedure)
            SetWindowLongPtrA(MemoList(dialog), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(state->listProcedure));
        break;
    }
    return FALSE;
}

}  // namespace

StaffMemoOutcome RunStaffMemoDialog(Handle movie) {
    StaffMemoState* state = new (std::nothrow) StaffMemoState;
    if (!state) return kStaffMemoUnchanged;
    StaffMemoOutcome outcome = kStaffMemoUnchanged;
    if (OpenStaffMemos(&state->form, movie)) {
        INT_PTR end = RunModalDialog("EDITSMEMO", StaffMemoProc, reinterpret_cast<LPARAM>(state));
        // Any other result, IDCANCEL included, keeps the initial kStaffMemoUnchanged.
        if (end == IDOK) outcome = kStaffMemoStored;
        if (end == IDABORT) outcome = kStaffMemoFailed;
    }
    delete state;
    return outcome;
}

}  // namespace kv
