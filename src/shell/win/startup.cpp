// Start-up of Kinovar.exe and the message loop.
#include "shell/win/startup.h"

#include "platform/win32/win32_platform.h"
#include "shell/command_line.h"
#include "base/messages.h"
#include "shell/win/catalogue_window.h"
#include "shell/win/main_window.h"

namespace kv {

void FocusActivePane() {
    // the panes do not exist yet: the main window stands for the active pane
    HWND main = static_cast<HWND>(Win32PlatformHooks().mainWindow);
    if (main) SetFocus(main);
}

int RunMessageLoop(HWND mainWindow, HACCEL accelerators) {
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (accelerators && TranslateAcceleratorA(mainWindow, accelerators, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}

int RunProgram(HINSTANCE instance, const char* commandLine, int show) {
    Win32PlatformHooks().restoreFocus = FocusActivePane;
    HWND main = nullptr;
    if (RegisterMainWindowClass(instance)) main = CreateMainWindow(instance);
    if (!main) {
        ShowMessage(100, 0);  // ends the program
        return 1;
    }
    HACCEL accelerators = LoadAcceleratorsA(instance, "MOVIEACC");
    ShowWindow(main, show);
    UpdateWindow(main);
    InstallCatalogueHooks(main);
    char path[260];
    CommandLinePath(commandLine, path, sizeof path);
    OpenCatalogueFromPath(path);
    return RunMessageLoop(main, accelerators);
}

}  // namespace kv
