// The completion list under its field: the two subclass procedures and the list's placing,
// filling and hiding.
#include "edit/win/completion_popup.h"

#include <imm.h>

#include "edit/win/ime.h"

namespace kv {

namespace {

const char kPopupProperty[] = "KvCompletionPopup";
// Posted to the field after it lost the focus with a composition pending: the focus goes to
// the bounce control and back to the window in wParam, so that the IME commits it.
constexpr UINT kBounceMessage = WM_APP + 40;

CompletionPopup* PopupOf(HWND window) { return static_cast<CompletionPopup*>(GetPropA(window, kPopupProperty)); }

const int* LaterControls(const CompletionPopup* p) { return p->state->descriptor->controls + 2; }

void ShowLaterControls(CompletionPopup* p, bool show) {
    for (const int* c = LaterControls(p); *c; ++c) {
        HWND control = GetDlgItem(p->dialog, *c);
        if (control) ShowWindow(control, show ? SW_SHOWNA : SW_HIDE);
    }
}

void SetLabel(CompletionPopup* p) {
    char text[kCompletionTextRoom * 2 + 64];
    CompletionLabel(p->state, text, sizeof text);
    SetDlgItemTextA(p->dialog, p->state->descriptor->labelControl, text);
}

// The highlight follows the state, and the dialog hears of it as the list's own selection
// change (which the command filter turns into the label's text).
void Highlight(CompletionPopup* p) {
    SendMessageA(p->list, LB_SETCURSEL, static_cast<WPARAM>(p->state->row), 0);
    SendMessageA(p->dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(p->list), LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(p->list));
}

void Fill(CompletionPopup* p) {
    SendMessageA(p->list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(p->list, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < p->state->count; ++i)
        SendMessageA(p->list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(CompletionRowText(p->state, i)));
    SendMessageA(p->list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(p->list, nullptr, TRUE);
    Highlight(p);
}

// Under the field, as wide as it, over the controls it takes the place of.
void Place(CompletionPopup* p) {
    RECT r;
    GetWindowRect(p->field, &r);
    MapWindowPoints(nullptr, p->dialog, reinterpret_cast<POINT*>(&r), 2);
    ShowLaterControls(p, false);
    SetWindowPos(p->list, HWND_TOP, r.left, r.bottom + kCompletionListGap, r.right - r.left,
                 p->state->descriptor->listHeight, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (GetFocus() != p->field) SetFocus(p->field);
}

void Hide(CompletionPopup* p) {
    SetLabel(p);
    ShowWindow(p->list, SW_HIDE);
    ShowLaterControls(p, true);
}

int PageRows(const CompletionPopup* p) {
    RECT r;
    GetClientRect(p->list, &r);
    int height = static_cast<int>(SendMessageA(p->list, LB_GETITEMHEIGHT, 0, 0));
    return height > 0 ? (r.bottom - r.top) / height : 1;
}

// The IME settling step: a composition left in an empty field is either dropped (by closing
// and reopening the IME) or committed into it (by moving the focus away and back).
void Settle(CompletionPopup* p, HWND focus) {
    bool open = Ime.isOpen(p->field);
    switch (CompletionSettleStep(p->state->descriptor, LOBYTE(LOWORD(GetVersion())), open)) {
    case kSettleReopenIme:
        Ime.setOpen(p->field, false);
        Ime.setOpen(p->field, true);
        break;
    case kSettleBounce:
        if (Ime.composition(p->field, nullptr, 0) > 0)
            PostMessageA(p->field, kBounceMessage, reinterpret_cast<WPARAM>(focus), 0);
        break;
    case kSettleNothing:
        break;
    }
}

void Choose(CompletionPopup* p, bool settle) {
    bool wasOpen = p->state->open;
    Handle person = ChooseCompletion(p->state);
    if (wasOpen) Hide(p);
    if (p->choose) p->choose(p, person);
    if (settle) Settle(p, GetFocus());
}

CompletionKey KeyOf(WPARAM key) {
    switch (key) {
    case VK_DOWN: return kCompletionDown;
    case VK_UP: return kCompletionUp;
    case VK_NEXT: return kCompletionPageDown;
    case VK_PRIOR: return kCompletionPageUp;
    case VK_TAB: return kCompletionTab;
    case VK_RETURN: return kCompletionReturn;
    case VK_ESCAPE: return kCompletionEscape;
    default: return kCompletionOtherKey;
    }
}

// Does what the core answered to a key, a command or a mouse move; false when it passed.
bool Act(CompletionPopup* p, CompletionAction action, bool settleAfterChoice) {
    switch (action) {
    case kCompletionPass: return false;
    case kCompletionMoved: Highlight(p); return true;
    case kCompletionChoose: Choose(p, settleAfterChoice); return true;
    case kCompletionClose: ShowCompletionChange(p, CloseCompletion(p->state)); return true;
    case kCompletionLabel: SetLabel(p); return true;
    }
    return false;
}

LRESULT CALLBACK FieldProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CompletionPopup* p = PopupOf(window);
    if (!p) return DefWindowProcW(window, message, wParam, lParam);
    CompletionState* s = p->state;
    switch (message) {
    case WM_KEYDOWN:
        // a Tab chooses as a click on the list does
        if (s->open && Act(p, CompletionKeyDown(s, KeyOf(wParam), PageRows(p)), KeyOf(wParam) == kCompletionTab))
            return 0;
        break;
    case WM_KEYUP:
        CompletionKeyUp(s);
        break;
    case WM_IME_COMPOSITION:
        if (CompletionFollowsComposition(s)) {
            if (lParam & GCS_COMPSTR) {
                char text[kCompletionTextRoom];
                int length = Ime.composition(window, text, kCompletionCompositionMax);
                ShowCompletionChange(p, CompletionComposition(s, text, length));
            } else if (lParam == 0) {
                ShowCompletionChange(p, CompletionCompositionCancelled(s));
            }
        }
        break;
    case WM_KILLFOCUS:
        if (s->textLength == 0) Settle(p, reinterpret_cast<HWND>(wParam));
        break;
    case kBounceMessage: {
        HWND bounce = GetDlgItem(p->dialog, s->descriptor->bounceControl);
        HWND back = reinterpret_cast<HWND>(wParam);
        if (bounce && back && IsWindow(back)) {
            SetFocus(bounce);
            SetFocus(back);
        }
        return 0;
    }
    }
    return CallWindowProcW(p->fieldProc, window, message, wParam, lParam);
}

LRESULT CALLBACK ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CompletionPopup* p = PopupOf(window);
    if (!p) return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_LBUTTONDOWN:
        // the list never takes the focus: the caret stays in the field
        Choose(p, true);
        return 0;
    case WM_MOUSEMOVE: {
        LRESULT hit = SendMessageA(window, LB_ITEMFROMPOINT, 0, lParam);
        int row = HIWORD(hit) ? -1 : static_cast<int>(LOWORD(hit));
        Act(p, CompletionHover(p->state, row), false);
        return 0;
    }
    }
    return CallWindowProcA(p->listProc, window, message, wParam, lParam);
}

}  // namespace

void AttachCompletionPopup(CompletionPopup* popup, HWND dialog, CompletionState* state, CompletionChoice choose,
                           void* owner) {
    popup->state = state;
    popup->dialog = dialog;
    popup->choose = choose;
    popup->owner = owner;
    popup->field = GetDlgItem(dialog, state->descriptor->controls[0]);
    popup->list = GetDlgItem(dialog, state->descriptor->controls[1]);
    if (!popup->field || !popup->list) return;
    SetPropA(popup->field, kPopupProperty, popup);
    SetPropA(popup->list, kPopupProperty, popup);
    // the field is subclassed with the Unicode call: the ANSI one would split each typed
    // double-byte character into two single bytes on its way to the edit control
    popup->fieldProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(popup->field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FieldProc)));
    popup->listProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(popup->list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ListProc)));
}

void DetachCompletionPopup(CompletionPopup* popup) {
    if (popup->field && popup->fieldProc) {
        SetWindowLongPtrW(popup->field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(popup->fieldProc));
        RemovePropA(popup->field, kPopupProperty);
    }
    if (popup->list && popup->listProc) {
        ShowWindow(popup->list, SW_HIDE);
        SetWindowLongPtrA(popup->list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(popup->listProc));
        RemovePropA(popup->list, kPopupProperty);
    }
    popup->fieldProc = popup->listProc = nullptr;
}

bool CompletionPopupCommand(CompletionPopup* popup, int command, int notify) {
    if (!popup->state || !popup->field) return false;
    return Act(popup, CompletionCommand(popup->state, command, notify, GetFocus() == popup->field), false);
}

void CompletionPopupTextChanged(CompletionPopup* popup, const char* fieldText) {
    ShowCompletionChange(popup, CompletionTextChanged(popup->state, fieldText));
}

void ShowCompletionChange(CompletionPopup* popup, CompletionChange change) {
    switch (change) {
    case kListUnchanged: break;
    case kListOpened:
        Place(popup);
        Fill(popup);
        break;
    case kListRefilled: Fill(popup); break;
    case kListClosed: Hide(popup); break;
    }
}

}  // namespace kv
