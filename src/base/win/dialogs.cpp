// The helpers shared by the dialog procedures.
#include "base/win/dialogs.h"

#include "base/messages.h"
#include "platform/platform.h"

namespace kv {

// Common steps of the dialog procedures: placing the window, reporting a check's verdict, filling
// combo boxes and reading the attribute buttons. Centring uses the work area instead of an owner
// that is missing, hidden or minimized. The right and bottom limits are applied before left and
// top, so a dialog larger than the area keeps its top-left corner visible.
void CenterOverOwner(HWND dialog) {
    RECT area;
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0)) return;
    RECT around = area;
    HWND owner = GetWindow(dialog, GW_OWNER);
    if (owner && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &around);
    RECT box;
    GetWindowRect(dialog, &box);
    int width = box.right - box.left, height = box.bottom - box.top;
    int x = around.left + (around.right - around.left - width) / 2;
    int y = around.top + (around.bottom - around.top - height) / 2;
    if (x + width > area.right) x = area.right - width;
    if (y + height > area.bottom) y = area.bottom - height;
    if (x < area.left) x = area.left;
    if (y < area.top) y = area.top;
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool ShowCheckResult(HWND dialog, const CheckResult& result) {
    if (!result.Accepted()) ShowMessage(result.message, result.argument);
    // The focus moves after the message box has closed, and also for accepted input if the result
    // names a control.
    if (result.control) {
        HWND control = GetDlgItem(dialog, result.control);
        // WM_NEXTDLGCTL keeps the default button and the selection of edit text right
        if (control) SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    }
    return result.Accepted();
}

void FillComboBox(HWND combo, const char* const* strings, int count, int select) {
    // Emptying the list first lets the same combo box be filled again without doubling its
    // entries.
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < count; ++i) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(strings[i]));
    SendMessageA(combo, CB_SETCURSEL, select, 0);
    SendMessageA(combo, CB_SETEXTENDEDUI, TRUE, 0);
}

uint8_t ReadItemAttribute(HWND dialog) {
    if (IsDlgButtonChecked(dialog, kAttributeNumberButton) == BST_CHECKED) return kItemAttributeNumber;
    if (IsDlgButtonChecked(dialog, kAttributeDateButton) == BST_CHECKED) return kItemAttributeDate;
    // The text button is not queried, because text is also the answer when nothing is checked.
    return kItemAttributeText;
}

}  // namespace kv
