// The Win32 implementation of the platform seam. The shell fills in the few hooks that need its
// windows (the owner of message boxes, the focus after a modal level, the load dialogs, the
// release of drawing objects before a fatal exit); until it does, boxes have no owner and the
// load questions are asked with plain message boxes.
#pragma once

#include "platform/platform.h"

namespace kv {

struct Win32Hooks {
    void* mainWindow = nullptr;                       // HWND owning every message box
    void (*restoreFocus)() = nullptr;                 // focus back to the active pane
    void (*releaseDrawingObjects)() = nullptr;        // before the fatal exit
    int (*askLoadError)(const char* text, const char* caption) = nullptr;
    void (*progressOpen)(const char* caption, const char* text) = nullptr;
    void (*progressStep)() = nullptr;
    void (*progressClose)() = nullptr;
};

Win32Hooks& Win32PlatformHooks();

}  // namespace kv
