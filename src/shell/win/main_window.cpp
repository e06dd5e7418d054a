// The main window procedure. It stays thin: commands go through the command table, and each
// message that needs work calls one small routine.
#include "shell/win/main_window.h"

#include "base/messages.h"
#include "base/win/shell_state.h"
#include "platform/platform.h"
#include "shell/win/catalogue_window.h"
#include "shell/win/command_table.h"
#include "store/status.h"
#include "resources/resource.h"

namespace kv {

const char kMainWindowClass[] = "Movie";

namespace {

bool OnCommand(HWND window, WPARAM wParam, LPARAM lParam) {
    const CommandRow* row = FindCommand(MainCommandTable, kMainCommandCount, LOWORD(wParam));
    if (!row) return false;
    row->handler(window, wParam, lParam);
    // an I/O error met by the command ends the program, the settings unsaved
    if (StatusWord & kStatusFatalIo) Sys().FatalExit(1);
    return true;
}

}  // namespace

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE:
        // boxes shown while the window is being created already have their owner
        Shell.main = window;
        break;
    case WM_COMMAND:
        if (OnCommand(window, wParam, lParam)) return 0;
        break;
    case WM_CLOSE:
        CloseCatalogueWindow(3);
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY:
        if (Shell.main == window) Shell.main = nullptr;
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool RegisterMainWindowClass(HINSTANCE instance) {
    WNDCLASSA wc{};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = MainWindowProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_MOVIE));
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    wc.lpszMenuName = "MOVIE_MENU";
    wc.lpszClassName = kMainWindowClass;
    // a second start-up in the same process (the tests) finds the class registered
    return RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND CreateMainWindow(HINSTANCE instance) {
    return CreateWindowExA(0, kMainWindowClass, kProductName, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                           instance, nullptr);
}

}  // namespace kv
