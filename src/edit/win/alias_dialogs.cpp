// The alias dialogs ALIAS and ALIASCAN.
#include "edit/win/alias_dialogs.h"

#include "base/win/dialogs.h"
#include "base/win/modal_dialog.h"
#include "edit/aliases.h"
#include "edit/resource_ids.h"
#include "index/reading.h"
#include "store/file.h"
#include "store/status.h"

namespace kv {

namespace {

// The controls of one side of ALIAS.
struct AliasSideControls {
    int slots, names, reading;
};
// Indexed by AliasSide, so the order of the entries must match the values of that enum.
constexpr AliasSideControls kSides[2] = {
    {IDC_ALIAS_REP_SLOTS, IDC_ALIAS_REP_NAMES, IDC_ALIAS_REP_READING},
    {IDC_ALIAS_OTHER_SLOTS, IDC_ALIAS_OTHER_NAMES, IDC_ALIAS_OTHER_READING},
};

// Passes each name FillAliasCandidates produces straight to a list box. It only appends, so the
// caller empties the box first, and it does not own the window.
class ListBoxSink : public NameSink {
public:
    explicit ListBoxSink(HWND list) : list_(list) {}
    void AddName(const char* name) override { SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name)); }

private:
    HWND list_;
};

void ShowMembers(HWND dialog, int control, const char* text) {
    SetDlgItemTextA(dialog, control, text);
    SendDlgItemMessageA(dialog, control, EM_LINESCROLL, 0, -0x7FFF);  // scrolled to the top
}

// Tells the form about the new slot, blanks the texts that belonged to the previous name, then
// refills this side's name list. Without a selection LB_GETCURSEL gives -1: the form still
// receives it, but the name list is left as it is.
void OnSlotChosen(HWND dialog, AliasForm* form, AliasSide side) {
    const AliasSideControls& c = kSides[side];
    int slot = static_cast<int>(SendDlgItemMessageA(dialog, c.slots, LB_GETCURSEL, 0, 0));
    ChooseAliasSlot(form, side, slot);
    SetDlgItemTextA(dialog, c.reading, "");
    // Only the representative side has a members box, so a slot change on the other side must
    // leave it alone.
    if (side == kRepresentativeSide) SetDlgItemTextA(dialog, IDC_ALIAS_MEMBERS, "");
    if (slot < 0) return;
    HWND names = GetDlgItem(dialog, c.names);
    // Drawing is off while the list is filled, so a long list does not repaint for each name; the
    // InvalidateRect at the end is what makes the new content appear.
    SendMessageA(names, WM_SETREDRAW, FALSE, 0);
    SendMessageA(names, LB_RESETCONTENT, 0, 0);
    ListBoxSink sink(names);
    FillAliasCandidates(slot, side, &sink);
    SendMessageA(names, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(names, nullptr, TRUE);
}

// The form turns the list row into a person handle, so the rows must stand in the order in which
// the candidates were added. That handle then supplies the reading and, on the representative
// side, the members text.
void OnNameChosen(HWND dialog, AliasForm* form, AliasSide side) {
    const AliasSideControls& c = kSides[side];
    int row = static_cast<int>(SendDlgItemMessageA(dialog, c.names, LB_GETCURSEL, 0, 0));
    Handle person = ChooseAliasName(form, side, row);
    char reading[300];
    AliasReadingText(person, reading, sizeof reading);
    SetDlgItemTextA(dialog, c.reading, reading);
    if (side == kRepresentativeSide) {
        char members[kAliasBoxRoom];
        AliasBoxText(person, members, sizeof members);
        ShowMembers(dialog, IDC_ALIAS_MEMBERS, members);
    }
}

// Runs ALIAS on the AliasForm that RunAliasDialog passes through lParam. Messages that arrive
// before WM_INITDIALOG, such as WM_SETFONT, find no form yet and are left to the default handling.
INT_PTR CALLBACK AliasProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetDialogState(dialog, reinterpret_cast<void*>(lParam));
        for (const AliasSideControls& c : kSides) {
            HWND slots = GetDlgItem(dialog, c.slots);
            // Labels are added in slot order because OnSlotChosen uses the list index directly as
            // the slot number.
            for (int s = 0; s < kSlotCount; ++s) SendMessageA(slots, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(SlotLabels[s]));
        }
        CenterOverOwner(dialog);
        return TRUE;
    }
    AliasForm* form = DialogState<AliasForm>(dialog);
    if (!form || message != WM_COMMAND) return FALSE;
    int id = LOWORD(wParam), code = HIWORD(wParam);
    for (int side = 0; side < 2; ++side) {
        // Both lists of a side report through LBN_SELCHANGE; other notifications, button clicks
        // among them, go on to the switch below.
        if (code != LBN_SELCHANGE) break;
        if (id == kSides[side].slots) OnSlotChosen(dialog, form, static_cast<AliasSide>(side));
        if (id == kSides[side].names) OnNameChosen(dialog, form, static_cast<AliasSide>(side));
    }
    switch (id) {
    case IDOK:
        // The dialog closes only when the check result lets it; otherwise it stays open with the
        // choices kept.
        if (ShowCheckResult(dialog, CheckAliasForm(*form))) EndDialog(dialog, IDOK);
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

void ShowGroupMembers(HWND dialog) {
    int row = static_cast<int>(SendDlgItemMessageA(dialog, IDC_ALIASCAN_GROUPS, LB_GETCURSEL, 0, 0));
    // Starts out empty so that having no selected row, or no group for it, clears the members box
    // instead of leaving the previous group's text.
    char members[kAliasBoxRoom] = {};
    if (Handle group = row >= 0 ? AliasGroupAt(row) : kNull) AliasGroupBoxText(group, members, sizeof members);
    ShowMembers(dialog, IDC_ALIASCAN_MEMBERS, members);
}

// Lets the user pick a group and reports it through the dialog result as row + 1, because 0
// already means that nothing is to be removed. Choosing the first row therefore ends with 1. The
// removal itself is left to OnDeleteAlias.
INT_PTR CALLBACK AliasRemoveProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: {
        HWND list = GetDlgItem(dialog, IDC_ALIASCAN_GROUPS);
        int count = AliasGroupCount();
        for (int i = 0; i < count; ++i)
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(AliasGroupName(AliasGroupAt(i))));
        // LB_SETCURSEL sends no LBN_SELCHANGE, so the members of the first group have to be shown
        // by the explicit call that follows.
        if (count > 0) SendMessageA(list, LB_SETCURSEL, 0, 0);
        ShowGroupMembers(dialog);
        CenterOverOwner(dialog);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_ALIASCAN_GROUPS:
            if (HIWORD(wParam) == LBN_SELCHANGE) ShowGroupMembers(dialog);
            return TRUE;
        case IDC_ALIASCAN_REMOVE: {
            int row = static_cast<int>(SendDlgItemMessageA(dialog, IDC_ALIASCAN_GROUPS, LB_GETCURSEL, 0, 0));
            Handle group = row >= 0 ? AliasGroupAt(row) : kNull;
            if (group == kNull) {
                // With nothing selected there is nothing to confirm and the dialog simply closes.
                // If the confirmation is declined, neither branch ends it and the user can pick
                // another group.
                EndDialog(dialog, 0);
            } else if (ConfirmRemoveAliasGroup(group)) {
                EndDialog(dialog, row + 1);
            }
            return TRUE;
        }
        case IDOK:
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

// Both menu commands test this before opening their dialog: a catalogue file must be open,
// recovery must not be running, and the memo-editing status bit must be clear.
bool CanEdit() { return Catalogue.handle != kNoFile && !InRecovery() && !(StatusWord & kStatusMemoEditing); }

}  // namespace

// The form can live on the stack because the modal call returns only after the dialog has ended.
// The two outputs are written only on IDOK, so a cancelled dialog leaves the caller's values
// alone.
bool RunAliasDialog(Handle* representative, Handle* other) {
    AliasForm form;
    if (RunModalDialog("ALIAS", AliasProc, reinterpret_cast<LPARAM>(&form)) != IDOK) return false;
    *representative = form.chosen[kRepresentativeSide];
    *other = form.chosen[kOtherNameSide];
    return true;
}

Handle RunAliasRemoveDialog() {
    INT_PTR end = RunModalDialog("ALIASCAN", AliasRemoveProc, 0);
    // Undoes the row + 1 encoding: 1 becomes row 0, while zero or a negative result gives kNull.
    // The row is looked up again after the dialog has closed, so the order of the groups must not
    // change in between.
    return end > 0 ? AliasGroupAt(static_cast<int>(end) - 1) : kNull;
}

void OnSetAliases(HWND, WPARAM, LPARAM) {
    if (!CanEdit()) return;
    Handle representative = kNull, other = kNull;
    if (RunAliasDialog(&representative, &other)) AddAliasName(representative, other);
}

void OnDeleteAlias(HWND, WPARAM, LPARAM) {
    if (!CanEdit()) return;
    // A kNull group, from a cancelled dialog or an empty list, skips the removal.
    if (Handle group = RunAliasRemoveDialog()) RemoveAliasGroup(group, false);
}

}  // namespace kv
