// Start-up of Kinovar.exe, the message loop and the ends.
#include "shell/win/startup.h"

#include <commctrl.h>

#include "base/display_areas.h"
#include "base/layout.h"
#include "base/messages.h"
#include "base/profile.h"
#include "base/win/drawing.h"
#include "base/win/shell_state.h"
#include "browse/history.h"
#include "browse/search_window.h"
#include "browse/title_index.h"
#include "resources/resource.h"
#include "shell/command_line.h"
#include "shell/main_layout.h"
#include "shell/win/input_filter.h"
#include "shell/win/main_window.h"
#include "shell/win/menu_update.h"
#include "shell/win/panes.h"
#include "shell/win/program_hooks.h"
#include "shell/win/recent_files.h"
#include "shell/win/settings_registry.h"
#include "shell/win/toolbar.h"
#include "store/arena.h"
#include "store/backup.h"
#include "store/commands.h"
#include "store/model.h"
#include "store/status.h"

namespace kv {

namespace {

// True when one of the modeless panes takes the message.
bool TakenByModelessPane(MSG* msg) {
    for (int slot = kFirstModelessPane; slot < kPaneCount; ++slot) {
        HWND window = Shell.panes[slot].window;
        if (window && IsDialogMessageW(window, msg)) return true;
    }
    return false;
}

// The sizes that follow from the screen.
void MeasureScreen() {
    HDC screen = GetDC(nullptr);
    // Without a screen context, or with a value that is not positive, 96 is used, so LayoutForDpi
    // gets a positive number.
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    if (dpi <= 0) dpi = 96;
    SystemMetrics m;
    m.screenWidth = GetSystemMetrics(SM_CXSCREEN);
    m.screenHeight = GetSystemMetrics(SM_CYSCREEN);
    m.frameWidth = GetSystemMetrics(SM_CXFRAME);
    m.frameHeight = GetSystemMetrics(SM_CYFRAME);
    m.captionHeight = GetSystemMetrics(SM_CYCAPTION);
    m.vScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
    Layout = LayoutForDpi(dpi, m);
    DisplayDpi = dpi;
}

}  // namespace

// The loop takes and hands on messages with the Unicode calls: the ANSI ones split a typed
// double-byte character (a WM_CHAR of an input method or of KEYEVENTF_UNICODE) into two
// single bytes, which the controls then show as two wrong characters. A window subclassed
// with the ANSI calls still gets its ANSI messages, converted by the system.
void ServeMessage(HWND mainWindow, HACCEL accelerators, MSG* msg) {
    if (accelerators && TranslateAcceleratorW(mainWindow, accelerators, msg)) return;
    if (TakenByModelessPane(msg)) return;
    TranslateMessage(msg);
    DispatchMessageW(msg);
}

int RunMessageLoop(HWND mainWindow, HACCEL accelerators) {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) ServeMessage(mainWindow, accelerators, &msg);
    return static_cast<int>(msg.wParam);
}

HWND StartProgram(HINSTANCE instance, const char* commandLine, int show) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    Shell.instance = instance;
    LoadSharedResources(instance);
    MeasureScreen();
    CreateSharedDrawing(Layout);
    ReadProfile();
    ReadBackupSettings();
    InstallProgramHooks();
    InstallInputFilter();

    HWND main = nullptr;
    if (RegisterMainWindowClass(instance)) main = CreateMainWindow(instance);
    if (!main) {
        ShowMessage(100, 0);  // ends the program
        return nullptr;
    }
    Shell.accelerators = LoadAcceleratorsA(instance, "MOVIEACC");
    SetUpRecentFiles(GetSubMenu(GetMenu(main), 0));
    if (!CreateMainToolbar(main)) {
        ShowMessage(100, IDC_TOOLBAR);  // ends the program
        return nullptr;
    }
    // no catalogue yet: the Edit and View menus are greyed
    UpdateMenuStates(kMenuSetBar);
    ShowWindow(main, (ProfileEnv.flags & kProfileMaximized) ? SW_SHOWMAXIMIZED : show);
    UpdateWindow(main);
    if (!CreateMainPanes(main)) return nullptr;
    UpdateDisplayArea(&Layout, ProfileEnv.indexPaneWidth);

    // room for more than a path holds, so that a longer one is refused whole, not cut
    char path[1024];
    CommandLinePath(commandLine, path, sizeof path);
    if (path[0]) SendMessageA(main, WM_COMMAND, IDM_OPEN_PATH, reinterpret_cast<LPARAM>(path));
    return IsWindow(main) ? main : nullptr;
}

int RunProgram(HINSTANCE instance, const char* commandLine, int show) {
    // the program makes its backups; tests that start the windows alone turn them on themselves
    AutomaticBackups = true;
    HWND main = StartProgram(instance, commandLine, show);
    if (!main) return 1;
    int code = RunMessageLoop(main, Shell.accelerators);
    ShutDownProgram();
    return code;
}

void ReleaseSharedObjects() {
    RemoveInputFilter();
    DestroySharedMenus();
    DeleteSharedDrawing();
    // The handle is cleared after the table is destroyed, so that a second call does not destroy
    // it again.
    if (Shell.accelerators) DestroyAcceleratorTable(Shell.accelerators);
    Shell.accelerators = nullptr;
}

void ShutDownProgram() {
    ReleaseSharedObjects();
    WriteProfile();
    WriteBackupSettings();
    ReleaseAreaObjects(AreaColours, AreaObjectMaker());
    ReleaseRecentFiles();
    FreeItemArray();
    ArenaRelease();
    Model = CatalogueModel();  // nothing names the released blocks any more
    ResetProgramState();
}

void ResetProgramState() {
    RemoveProgramHooks();
    Shell = ShellState();
    StatusWord = 0;
    ModalDepth = 0;
    ClearHistory();
    TitleRecord = IndexRecord();
    PersonRecord = IndexRecord();
    GenreFilter = 0;
    LastSearchWord[0] = 0;
    LastSearchFlags = kInitialSearchFlags;
}

}  // namespace kv
