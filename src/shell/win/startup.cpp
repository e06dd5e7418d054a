// Start-up of Kinovar.exe and the message loop.
#include "shell/win/startup.h"

#include <commctrl.h>

#include "base/messages.h"
#include "base/win/shell_state.h"
#include "shell/command_line.h"
#include "shell/win/catalogue_window.h"
#include "shell/win/main_window.h"
#include "shell/win/program_hooks.h"

namespace kv {

namespace {

// True when one of the modeless panes takes the message.
bool TakenByModelessPane(MSG* msg) {
    for (int slot = kFirstModelessPane; slot < kPaneCount; ++slot) {
        HWND window = Shell.panes[slot].window;
        if (window && IsDialogMessageA(window, msg)) return true;
    }
    return false;
}

}  // namespace

int RunMessageLoop(HWND mainWindow, HACCEL accelerators) {
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (accelerators && TranslateAcceleratorA(mainWindow, accelerators, &msg)) continue;
        if (TakenByModelessPane(&msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}

HWND StartProgram(HINSTANCE instance, int show) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    Shell.instance = instance;
    InstallProgramHooks();
    HWND main = nullptr;
    if (RegisterMainWindowClass(instance)) main = CreateMainWindow(instance);
    if (!main) {
        ShowMessage(100, 0);  // ends the program
        return nullptr;
    }
    Shell.accelerators = LoadAcceleratorsA(instance, "MOVIEACC");
    ShowWindow(main, show);
    UpdateWindow(main);
    return main;
}

int RunProgram(HINSTANCE instance, const char* commandLine, int show) {
    HWND main = StartProgram(instance, show);
    if (!main) return 1;
    char path[260];
    CommandLinePath(commandLine, path, sizeof path);
    OpenCatalogueFromPath(path);
    int code = RunMessageLoop(main, Shell.accelerators);
    ReleaseSharedObjects();
    return code;
}

void ReleaseSharedObjects() {
    if (Shell.accelerators) DestroyAcceleratorTable(Shell.accelerators);
    Shell.accelerators = nullptr;
}

}  // namespace kv
