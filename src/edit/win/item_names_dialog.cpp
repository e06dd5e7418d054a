// The item-name dialog EDITSTYPE.
#include "edit/win/item_names_dialog.h"

#include <windows.h>
#include <commctrl.h>

#include "base/win/dialogs.h"
#include "base/win/modal_dialog.h"
#include "edit/resource_ids.h"

namespace kv {

namespace {

// One instance lives on the stack of RunItemNamesDialog for as long as the modal loop runs. The
// procedure works on form, and commit keeps its initial value unless OK writes something.
struct ItemNamesState {
    ItemNameForm form;
    ItemNameCommit commit;
    bool filling = false;  // the program sets the edit's text: not the user's change
    // The row the running drag started from, -1 while there is none; the drop and the cancel both
    // reset it.
    int dragFrom = -1;
};

// The number is assigned by the system at run time, so it cannot be a case label; ItemNamesProc
// compares it before its switch. The static registers it once.
UINT DragListMessage() {
    static const UINT message = RegisterWindowMessageA(DRAGLISTMSGSTRING);
    return message;
}

HWND NameList(HWND dialog) { return GetDlgItem(dialog, IDC_EDITSTYPE_NAMES); }

// Setting the text sends EN_CHANGE before the call returns, and filling makes ItemNamesProc ignore
// that notice. Without it, selecting a name would count as an edit and enable the rename button,
// which is disabled here because nothing has been typed yet.
void SetEditText(HWND dialog, ItemNamesState* state, const char* text) {
    state->filling = true;
    SetDlgItemTextA(dialog, IDC_EDITSTYPE_EDIT, text);
    state->filling = false;
    EnableWindow(GetDlgItem(dialog, IDC_EDITSTYPE_RENAME), FALSE);
}

// The form's names into the list, the selected one selected; the controls its state allows.
void ShowForm(HWND dialog, ItemNamesState* state) {
    const ItemNameForm& form = state->form;
    HWND list = NameList(dialog);
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < form.count; ++i) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(form.entries[i].name));
    // A selected value of -1 clears the list's selection. LB_SETCURSEL sends no LBN_SELCHANGE, so
    // refilling does not run Select again.
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(form.selected), 0);
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    EnableWindow(GetDlgItem(dialog, IDC_EDITSTYPE_TARGET), ItemNameTargetEnabled(form));
    // The loop needs the ids from TEXT to DATE to be consecutive, as do the radio button calls in
    // Select.
    for (int id = IDC_EDITSTYPE_TEXT; id <= IDC_EDITSTYPE_DATE; ++id)
        EnableWindow(GetDlgItem(dialog, id), ItemAttributesEnabled(form));
}

void Select(HWND dialog, ItemNamesState* state, int index) {
    int button = SelectItemName(&state->form, index);
    CheckRadioButton(dialog, IDC_EDITSTYPE_TEXT, IDC_EDITSTYPE_DATE, button);
    // SelectItemName answers 0 when no attribute button applies; then all of them are left
    // unchecked.
    if (button == 0) {
        for (int id = IDC_EDITSTYPE_TEXT; id <= IDC_EDITSTYPE_DATE; ++id) CheckDlgButton(dialog, id, BST_UNCHECKED);
    }
    const ItemNameForm& form = state->form;
    SetEditText(dialog, state, form.selected >= 0 ? form.entries[form.selected].name : "");
}

void Rename(HWND dialog, ItemNamesState* state) {
    char text[64];
    GetDlgItemTextA(dialog, IDC_EDITSTYPE_EDIT, text, sizeof text);
    CheckResult r = RenameItemName(&state->form, text);
    if (!ShowCheckResult(dialog, r)) return;
    if (r.control == 0) return;  // no name selected, or nothing typed
    // The list is refilled without calling Select, so the edit keeps the text just typed, and the
    // rename button stays disabled until the next change.
    ShowForm(dialog, state);
    EnableWindow(GetDlgItem(dialog, IDC_EDITSTYPE_RENAME), FALSE);
}

// The target row is not checked here: Shift+Up on row 0 passes to as -1, and the answer of
// MoveItemName decides whether anything is shown again. Select then runs on the form's own
// selected index, so that the edit and the radio buttons match the moved name.
void Move(HWND dialog, ItemNamesState* state, int from, int to) {
    if (!MoveItemName(&state->form, from, to)) return;
    ShowForm(dialog, state);
    Select(dialog, state, state->form.selected);
}

// The drag list's notifications; the result goes back through DWLP_MSGRESULT.
LRESULT OnDragList(HWND dialog, ItemNamesState* state, const DRAGLISTINFO* info) {
    HWND list = NameList(dialog);
    switch (info->uNotification) {
    case DL_BEGINDRAG:
        state->dragFrom = LBItemFromPt(list, info->ptCursor, FALSE);
        // A nonzero answer lets the drag begin; a press below the last name gives row -1 and so
        // refuses it.
        return state->dragFrom >= 0;
    case DL_DRAGGING: {
        // TRUE lets the list scroll while the cursor is above or below it, so that rows out of
        // view can be reached.
        int at = LBItemFromPt(list, info->ptCursor, TRUE);
        DrawInsert(dialog, list, at);
        return at >= 0 ? DL_MOVECURSOR : DL_STOPCURSOR;
    }
    case DL_DROPPED: {
        int at = LBItemFromPt(list, info->ptCursor, FALSE);
        // The insertion mark is removed before Move refills the list.
        DrawInsert(dialog, list, -1);
        if (at >= 0 && state->dragFrom >= 0) Move(dialog, state, state->dragFrom, at);
        state->dragFrom = -1;
        return 0;
    }
    case DL_CANCELDRAG:
        DrawInsert(dialog, list, -1);
        state->dragFrom = -1;
        return 0;
    }
    return 0;
}

INT_PTR CALLBACK ItemNamesProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetDialogState(dialog, reinterpret_cast<void*>(lParam));
        ItemNamesState* state = reinterpret_cast<ItemNamesState*>(lParam);
        FillComboBox(GetDlgItem(dialog, IDC_EDITSTYPE_TARGET), kItemNameTargetTexts, kItemNameTargetCount, 0);
        SendDlgItemMessageA(dialog, IDC_EDITSTYPE_EDIT, EM_LIMITTEXT, kMaxDefinitionName, 0);
        MakeDragList(NameList(dialog));
        ChooseItemNameTarget(&state->form, kTargetStaffTypes);
        ShowForm(dialog, state);
        SetEditText(dialog, state, "");
        CenterOverOwner(dialog);
        return TRUE;
    }
    ItemNamesState* state = DialogState<ItemNamesState>(dialog);
    // Messages that arrive before WM_INITDIALOG has stored the state are left to the default
    // handling.
    if (!state) return FALSE;
    if (message == DragListMessage()) {
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, OnDragList(dialog, state, reinterpret_cast<const DRAGLISTINFO*>(lParam)));
        return TRUE;
    }
    switch (message) {
    // The list asks about each key before acting on it, and the dialog procedure returns this
    // answer directly, not through DWLP_MSGRESULT. The answer -2 means that the key is fully
    // handled, so the selection does not also move; -1 asks for the list's normal action.
    case WM_VKEYTOITEM:
        if (reinterpret_cast<HWND>(lParam) == NameList(dialog) && (GetKeyState(VK_SHIFT) & 0x8000)) {
            int key = LOWORD(wParam), row = HIWORD(wParam);
            if (key == VK_UP || key == VK_DOWN) {
                Move(dialog, state, row, key == VK_UP ? row - 1 : row + 1);
                return -2;
            }
        }
        return -1;
    case WM_COMMAND: {
        int id = LOWORD(wParam), code = HIWORD(wParam);
        switch (id) {
        case IDC_EDITSTYPE_TARGET:
            if (code == CBN_SELCHANGE) {
                int target = static_cast<int>(SendDlgItemMessageA(dialog, IDC_EDITSTYPE_TARGET, CB_GETCURSEL, 0, 0));
                if (ChooseItemNameTarget(&state->form, target)) {
                    ShowForm(dialog, state);
                    Select(dialog, state, -1);
                }
            }
            return TRUE;
        case IDC_EDITSTYPE_NAMES:
            if (code == LBN_SELCHANGE) Select(dialog, state, static_cast<int>(SendMessageA(NameList(dialog), LB_GETCURSEL, 0, 0)));
            return TRUE;
        case IDC_EDITSTYPE_EDIT:
            if (code == EN_CHANGE && !state->filling) {
                NoteItemNameEdited(&state->form);
                EnableWindow(GetDlgItem(dialog, IDC_EDITSTYPE_RENAME), TRUE);
            }
            return TRUE;
        case IDC_EDITSTYPE_RENAME:
            Rename(dialog, state);
            return TRUE;
        case IDC_EDITSTYPE_TEXT:
        case IDC_EDITSTYPE_NUMBER:
        case IDC_EDITSTYPE_DATE:
            if (code == BN_CLICKED && SetItemAttribute(&state->form, ReadItemAttribute(dialog))) ShowForm(dialog, state);
            return TRUE;
        case IDOK:
            // While a rename is pending, OK carries out the rename and keeps the dialog open; the
            // names are committed by a later OK.
            if (ItemNameOk(state->form) == kItemNameRename) {
                Rename(dialog, state);
                return TRUE;
            }
            if (state->form.count > 0) state->commit = CommitItemNames(state->form);
            EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            // Esc (or Cancel) during a rename takes the name back; the dialog stays
            if (RevertItemRename(&state->form)) {
                Select(dialog, state, state->form.selected);
                return TRUE;
            }
            if (ConfirmCancelItemNames(state->form)) EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        break;
    }
    }
    return FALSE;
}

}  // namespace

ItemNameCommit RunItemNamesDialog() {
    ItemNamesState state;
    RunModalDialog("EDITSTYPE", ItemNamesProc, reinterpret_cast<LPARAM>(&state));
    return state.commit;
}

}  // namespace kv
