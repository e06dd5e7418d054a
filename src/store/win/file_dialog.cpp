// The file dialog.
#include "store/win/file_dialog.h"

#include <cstring>

#include "base/messages.h"
#include "base/win/modal_dialog.h"
#include "base/win/shell_state.h"
#include "store/status.h"

namespace kv {

// Runs the common open or save dialog from a form that FillFileDialogForm fills and whose members
// OPENFILENAMEA then points at. Around the call the visible tool windows are hidden, their slots
// kept as bits, and ModalDepth is raised; both are undone before the result is looked at. The
// caller's path is written only when a file was chosen.
const char kCatalogueFilter[] = "標準(*.dat)\0*.dat\0すべて(*.*)\0*.*\0";

namespace {

// The image viewer is hidden with the others only while it is shown as a window of its own.
constexpr uint32_t kStatusImageWindow = 0x00000200;

// Hides the visible modeless windows; returns which, as bits by pane slot.
unsigned HideToolWindows() {
    unsigned hidden = 0;
    for (int slot = kFirstModelessPane; slot < kPaneCount; ++slot) {
        HWND window = Shell.panes[slot].window;
        if (!window || !IsWindowVisible(window)) continue;
        if (slot == kImageViewerPane && !(StatusWord & kStatusImageWindow)) continue;
        ShowWindow(window, SW_HIDE);
        hidden |= 1u << slot;
    }
    return hidden;
}

void ShowToolWindows(unsigned hidden) {
    for (int slot = kFirstModelessPane; slot < kPaneCount; ++slot) {
        HWND window = Shell.panes[slot].window;
        // The handle is tested again because the dialog ran its own message loop, in which a
        // window may have been destroyed. SW_SHOWNOACTIVATE brings the window back without taking
        // the activation.
        if ((hidden & (1u << slot)) && window && IsWindow(window)) ShowWindow(window, SW_SHOWNOACTIVATE);
    }
}

}  // namespace

bool FileDialog(char path[260], uint32_t flags, const char* title, const char* filter,
                const FileDialogExtension* extension) {
    FileDialogForm form;
    FillFileDialogForm(&form, path, flags, title, filter);
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = ModalOwner();
    ofn.hInstance = Shell.instance ? Shell.instance : GetModuleHandleA(nullptr);
    ofn.lpstrFilter = form.filter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = form.path;
    ofn.nMaxFile = sizeof form.path;
    ofn.lpstrInitialDir = form.folder;
    ofn.lpstrTitle = form.title;
    ofn.Flags = form.ofnFlags;
    ofn.lpstrDefExt = form.defaultExtension[0] ? form.defaultExtension : nullptr;
    if (form.custom) {
        if (!extension) {
            ofn.Flags &= ~static_cast<DWORD>(kOfnEnableHook | kOfnEnableTemplate);
        } else {
            ofn.lpTemplateName = extension->templateName;
            ofn.lpfnHook = extension->hook;
        }
    }
    unsigned hidden = HideToolWindows();
    BOOL chosen;
    {
        ScopedModalLevel modal;
        chosen = form.save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
    }
    ShowToolWindows(hidden);
    if (!chosen) {
        FocusActivePane();
        return false;
    }
    std::memcpy(path, form.path, sizeof form.path);
    return true;
}

}  // namespace kv
