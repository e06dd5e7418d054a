// gui_screens.exe NAME: shows one window of the program over a real main window, prints the
// window's place on the screen ("x y width height") once it is up, and keeps it open until the
// process is ended, so that scripts/screenshots can take its picture. Every window that has a
// screenshot in docs/screenshots/ has a row in kScreens.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include <string>

#include "base/win/shell_state.h"
#include "resources/resource.h"
#include "shell/win/startup.h"
#include "store/win/load_dialogs.h"
#include <commctrl.h>

namespace {

// Runs the message loop until the process is ended.
void Wait() {
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Prints the place of the active window (the one just shown), once.
void CALLBACK ReportWindow(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    RECT r;
    HWND shown = GetActiveWindow();
    if (!shown || !GetWindowRect(shown, &r)) return;
    std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
    std::fflush(stdout);
}

void ShowLoadError() {
    kv::RunLoadErrorDialog("041 データ・エラー[重傷] (0x1F40)", "Kinovar - sample.dat");
    Wait();
}

void ShowLoadProgress() {
    kv::OpenLoadProgress("Kinovar - sample.dat", "有効なレコードを検索しています");
    for (int i = 0; i < 40; ++i) kv::StepLoadProgress();
    Wait();
}

// The sample catalogue, made by the real kvtool.exe beside this program; empty on failure.
std::string MakeSample() {
    char self[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, self, sizeof self);
    std::string dir(self, n);
    dir.erase(dir.find_last_of('\\') + 1);
    std::string tool = dir + KV_KVTOOL_EXE;
    for (char& c : tool) {
        if (c == '/') c = '\\';
    }
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string out = std::string(temp) + "kv-screens-sample.dat";
    std::string line = "\"" + tool + "\" sample \"" + out + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(tool.c_str(), &line[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &info))
        return std::string();
    WaitForSingleObject(info.hProcess, 60000);
    DWORD code = 1;
    GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return code == 0 ? out : std::string();
}

// The main window with the sample catalogue open in it, as the command line opens it.
void ShowMainWindow() {
    static std::string sample = MakeSample();
    if (!sample.empty()) SendMessageA(kv::Shell.main, WM_COMMAND, IDM_OPEN_PATH, reinterpret_cast<LPARAM>(sample.c_str()));
    Wait();
}

// The genre tree over the sample catalogue, a genre chosen (the title index filtered by it).
void ShowGenreTree() {
    static std::string sample = MakeSample();
    if (sample.empty()) return;
    SendMessageA(kv::Shell.main, WM_COMMAND, IDM_OPEN_PATH, reinterpret_cast<LPARAM>(sample.c_str()));
    SendMessageA(kv::Shell.main, WM_COMMAND, IDM_GENRE_TREE, 0);
    HWND window = kv::Shell.panes[kv::kGenreTreePane].window;
    if (!window) return;
    HWND tree = GetDlgItem(window, 1035);
    HTREEITEM first = TreeView_GetChild(tree, TreeView_GetRoot(tree));
    if (first) TreeView_SelectItem(tree, first);
    SetActiveWindow(window);
    Wait();
}

// The options sheet on one of its pages.
int g_optionsPage = 0;
void CALLBACK TurnOptionsPage(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    if (HWND sheet = GetActiveWindow()) SendMessageA(sheet, PSM_SETCURSEL, static_cast<WPARAM>(g_optionsPage), 0);
}
void ShowOptions(int page) {
    static std::string sample = MakeSample();
    if (!sample.empty()) SendMessageA(kv::Shell.main, WM_COMMAND, IDM_OPEN_PATH, reinterpret_cast<LPARAM>(sample.c_str()));
    g_optionsPage = page;
    SetTimer(nullptr, 0, 200, TurnOptionsPage);
    SendMessageA(kv::Shell.main, WM_COMMAND, IDM_OPTIONS, 0);
    Wait();
}
void ShowOptionsColour() { ShowOptions(0); }
void ShowOptionsDisplay() { ShowOptions(1); }
void ShowOptionsImage() { ShowOptions(2); }
void ShowOptionsFields() { ShowOptions(3); }

struct Screen {
    const char* name;  // the screenshot's file name, without ".png"
    void (*show)();
};
const Screen kScreens[] = {
    {"main_window", ShowMainWindow},
    {"err_file", ShowLoadError},
    {"err_recov", ShowLoadProgress},
    {"genre_tree", ShowGenreTree},
    {"opcolor", ShowOptionsColour},
    {"opdspsel", ShowOptionsDisplay},
    {"opimg", ShowOptionsImage},
    {"opadditm", ShowOptionsFields},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && !std::strcmp(argv[1], "list")) {
        for (const Screen& s : kScreens) std::printf("%s\n", s.name);
        return 0;
    }
    for (const Screen& s : kScreens) {
        if (argc != 2 || std::strcmp(argv[1], s.name)) continue;
        if (!kv::StartProgram(GetModuleHandleA(nullptr), "", SW_SHOW)) return 1;
        SetTimer(nullptr, 0, 500, ReportWindow);  // fires inside the window's own loop
        s.show();
        return 0;
    }
    std::fprintf(stderr, "usage: gui_screens list | NAME\n");
    return 2;
}
