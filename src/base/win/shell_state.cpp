// The record of the program's windows.
#include "base/win/shell_state.h"

namespace kv {

ShellState Shell;

ShellState::ShellState() {
    // Each record knows its slot from the start, before any window is registered in it.
    for (int i = 0; i < kPaneCount; ++i) panes[i].slot = static_cast<uint8_t>(i);
}

PaneRecord* PaneOfWindow(HWND window) {
    if (!window) return nullptr;
    for (PaneRecord& pane : Shell.panes) {
        if (!pane.window) continue;
        // IsChild also matches deeper descendants, so a control nested inside a pane finds its
        // record.
        if (pane.window == window || IsChild(pane.window, window)) return &pane;
    }
    return nullptr;
}

PaneRecord& RegisterToolWindow(HWND window, PaneSlot slot, uint16_t listControl, uint8_t flags, int32_t stride,
                               SavedRect* place) {
    PaneRecord& pane = Pane(slot);
    // Clears what an earlier window left, such as items and selection. The record is overwritten
    // in place, so pointers to it, like Shell.activePane, stay usable.
    pane = PaneRecord();
    pane.window = window;
    HWND list = GetDlgItem(window, listControl);
    pane.list = list ? list : window;
    pane.listControl = listControl;
    pane.slot = static_cast<uint8_t>(slot);
    pane.flags = flags;
    pane.stride = stride;
    pane.savedPosition = place;
    return pane;
}

void FocusActivePane() {
    HWND target = Shell.activePane ? Shell.activePane->window : nullptr;
    // A destroyed or hidden pane cannot usefully take the focus, so the main window gets it.
    if (!target || !IsWindow(target) || !IsWindowVisible(target)) target = Shell.main;
    if (target) SetFocus(target);
}

}  // namespace kv
