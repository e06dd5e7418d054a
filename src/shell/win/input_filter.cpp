// The message-filter hook of the modeless windows.
#include "shell/win/input_filter.h"

#include "base/messages.h"
#include "base/win/shell_state.h"
#include "store/status.h"

namespace kv {

namespace {

HHOOK g_hook = nullptr;

// The modeless pane (records 6 to 10) that a window is or lies in.
PaneRecord* ModelessPaneOf(HWND window) {
    PaneRecord* pane = PaneOfWindow(window);
    return pane && pane->slot >= kFirstModelessPane ? pane : nullptr;
}

bool IsMouseButton(UINT message) { return message >= WM_LBUTTONDOWN && message <= WM_RBUTTONUP; }

// Input refused while a modal level is open.
bool RefusedWhileModal(UINT message) {
    switch (message) {
    case WM_CONTEXTMENU:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_COMMAND:
        return true;
    }
    return IsMouseButton(message);
}

// Input refused by a marked window while the memo is being edited.
bool RefusedWhileMemo(UINT message) {
    switch (message) {
    case WM_CONTEXTMENU:
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return true;
    }
    return false;
}

}  // namespace

LRESULT CALLBACK ModelessInputFilter(int code, WPARAM wParam, LPARAM lParam) {
    if (code == MSGF_DIALOGBOX) {
        const MSG* msg = reinterpret_cast<const MSG*>(lParam);
        if (PaneRecord* pane = ModelessPaneOf(msg->hwnd)) {
            if (ModalDepth > 0) {
                if (RefusedWhileModal(msg->message)) {
                    MessageBeep(0);
                    return 1;
                }
            } else if ((pane->flags & kPaneNoInputWhileMemo) && (StatusWord & kStatusMemoEditing) &&
                       RefusedWhileMemo(msg->message)) {
                ShowMessage(34);
                return 1;
            }
        }
    }
    return CallNextHookEx(g_hook, code, wParam, lParam);
}

void InstallInputFilter() {
    if (!g_hook) g_hook = SetWindowsHookExA(WH_MSGFILTER, ModelessInputFilter, nullptr, GetCurrentThreadId());
}

void RemoveInputFilter() {
    if (g_hook) UnhookWindowsHookEx(g_hook);
    g_hook = nullptr;
}

}  // namespace kv
