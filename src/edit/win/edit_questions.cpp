// $SELITEMATR and $MSGCHGNAME: thin procedures over the forms of edit/edit_questions.h.
#include "edit/win/edit_questions.h"

#include <windows.h>

#include "base/win/dialogs.h"
#include "base/win/modal_dialog.h"
#include "edit/edit_questions.h"
#include "edit/resource_ids.h"
#include "platform/platform.h"

namespace kv {

namespace {

// Ask two modal questions, the attribute of a new detail item and what to do about a changed name.
// Each Run function fills a form on its own stack and hands its address over as the dialog's
// lParam, and the procedure copies the form into the controls at WM_INITDIALOG. The answer travels
// back as the EndDialog value, which the Run function turns into its result.
INT_PTR CALLBACK ItemAttributeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        SetDialogState(dialog, reinterpret_cast<void*>(lParam));
        const ItemAttributeForm* form = DialogState<ItemAttributeForm>(dialog);
        SetDlgItemTextA(dialog, IDC_SELITEMATR_NAME, form->name);
        // Text is the preset, so a plain Enter answers with it; the call clears the other buttons
        // whose ids lie from TEXT to DATE.
        CheckRadioButton(dialog, IDC_SELITEMATR_TEXT, IDC_SELITEMATR_DATE, IDC_SELITEMATR_TEXT);
        CenterOverOwner(dialog);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            EndDialog(dialog, ReadItemAttribute(dialog));
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, kItemAttributeDeclined);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

INT_PTR CALLBACK NameChangeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        SetDialogState(dialog, reinterpret_cast<void*>(lParam));
        const NameChangeForm* form = DialogState<NameChangeForm>(dialog);
        SetDlgItemTextA(dialog, IDC_MSGCHGNAME_OLD_NAME, form->oldName);
        SetDlgItemTextA(dialog, IDC_MSGCHGNAME_OLD_READING, form->oldReading);
        SetDlgItemTextA(dialog, IDC_MSGCHGNAME_NEW_NAME, form->newName);
        SetDlgItemTextA(dialog, IDC_MSGCHGNAME_NEW_READING, form->newReading);
        CenterOverOwner(dialog);
        // the default button has the focus, so that Enter fixes the registered name
        SetFocus(GetDlgItem(dialog, IDOK));
        // FALSE keeps the focus just set; TRUE would let the dialog manager move it to the first
        // tab stop.
        return FALSE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
        case IDCANCEL:
        case IDC_MSGCHGNAME_NEW_PERSON:
            // The button's id itself is the end value, and NameChangeAnswer translates it after
            // the dialog is gone.
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        break;
    }
    return FALSE;
}

}  // namespace

uint8_t RunItemAttributeDialog(const char* name) {
    ItemAttributeForm form;
    FillItemAttributeForm(&form, name);
    INT_PTR end = RunModalDialog("$SELITEMATR", ItemAttributeProc, reinterpret_cast<LPARAM>(&form));
    // A zero or negative end value gives 0. Cast directly, -1 would come out as 255 and pass for
    // an attribute.
    return end > 0 ? static_cast<uint8_t>(end) : static_cast<uint8_t>(0);
}

int RunNameChangeDialog(const char* oldName, const char* oldReading, const char* newName, const char* newReading) {
    NameChangeForm form;
    FillNameChangeForm(&form, oldName, oldReading, newName, newReading);
    INT_PTR end = RunModalDialog("$MSGCHGNAME", NameChangeProc, reinterpret_cast<LPARAM>(&form));
    return NameChangeAnswer(static_cast<int>(end));
}

}  // namespace kv
