// The personal information pop-up PERSONAL: one person's personal information in a read-only
// edit, shown without owner so that a click on any other window deactivates it, which closes
// it. The text comes from browse/personal_info.h.
#include <windows.h>

#include <new>

#include "base/messages.h"
#include "base/profile.h"
#include "base/win/drawing.h"
#include "base/win/saved_windows.h"
#include "base/win/shell_state.h"
#include "browse/personal_info.h"
#include "browse/resource_ids.h"
#include "browse/win/browse_windows.h"
#include "store/model.h"

namespace kv {

namespace {

struct PersonalInfoView {
    const char* caption;
    char text[kPersonalInfoSize];
    bool placed;  // the saved place is taken: moves and sizes from now on are the user's
};

void StorePlace(HWND dialog) {
    RECT r;
    GetWindowRect(dialog, &r);
    ProfileEnv.personalInfo = {static_cast<int16_t>(r.left), static_cast<int16_t>(r.top),
                               static_cast<int16_t>(r.right - r.left), static_cast<int16_t>(r.bottom - r.top)};
}

void FitEdit(HWND dialog) {
    RECT client;
    GetClientRect(dialog, &client);
    MoveWindow(GetDlgItem(dialog, IDC_PERSONAL_TEXT), 0, 0, client.right, client.bottom, TRUE);
}

INT_PTR CALLBACK PersonalInfoProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    PersonalInfoView* v = reinterpret_cast<PersonalInfoView*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        v = reinterpret_cast<PersonalInfoView*>(lParam);
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        SetWindowTextA(dialog, v->caption);
        HWND edit = GetDlgItem(dialog, IDC_PERSONAL_TEXT);
        if (Shared.listFont) SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(Shared.listFont), FALSE);
        SetWindowTextA(edit, v->text);
        POINT first;
        AdoptSavedSize(dialog, &ProfileEnv.personalInfo, FirstToolWindowPlace(dialog, true, &first) ? &first : nullptr);
        FitEdit(dialog);
        v->placed = true;
        return TRUE;
    }
    case WM_CTLCOLORSTATIC:
        // the read-only edit in the window's colours, not greyed
        SetTextColor(reinterpret_cast<HDC>(wParam), Shared.windowText);
        SetBkColor(reinterpret_cast<HDC>(wParam), Shared.window);
        return reinterpret_cast<INT_PTR>(Shared.windowBrush ? Shared.windowBrush : GetSysColorBrush(COLOR_WINDOW));
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        break;
    case WM_MOVE:
        if (v && v->placed) StorePlace(dialog);
        break;
    case WM_SIZE:
        FitEdit(dialog);
        if (v && v->placed) StorePlace(dialog);
        break;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
        case IDCANCEL:
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        case IDC_PERSONAL_TEXT:
            if (HIWORD(wParam) == EN_SETFOCUS) SendMessageA(reinterpret_cast<HWND>(lParam), EM_SETSEL, 0, 0);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

}  // namespace

bool ShowPersonalInfo(Handle person, bool fromSelection) {
    if (fromSelection && !(GetKeyState(VK_SHIFT) & 0x8000)) return false;
    if (person == kNull) return true;
    PersonalInfoView* v = new (std::nothrow) PersonalInfoView;
    if (!v) {
        ShowMessage(85);
        return true;
    }
    v->caption = PersonName(At<PersonNode>(person));
    v->placed = false;
    if (FormatPersonalInfo(person, v->text, sizeof v->text) == 0) {
        // without owner: a click on any other window of the program deactivates it
        DialogBoxParamA(Shell.instance, "PERSONAL", nullptr, PersonalInfoProc, reinterpret_cast<LPARAM>(v));
    }
    delete v;
    return true;
}

}  // namespace kv
