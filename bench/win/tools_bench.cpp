// The genre tree and the options sheet on a catalogue, under Wine (scripts/bench-tools):
//   bench_tools.exe CATALOGUE.dat ...
// For each catalogue, opened in the real main window in this process: opening the genre tree
// (command 40033, until every waiting message is handled), choosing each genre 1 item in turn
// (the title index refilled under its filter) and the root again, and the options sheet from
// command 40037 until OK has closed it and its changes are carried out. The first run and the
// best of the others, in ms.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/win/shell_state.h"
#include "edit/resource_ids.h"
#include "resources/resource.h"
#include "shell/win/program_hooks.h"
#include "shell/win/startup.h"
#include "store/status.h"
#include "window_timing.h"

namespace {

using kvbench::Drain;
using kvbench::Now;

constexpr int kRuns = 5;

void Report(const char* what, const std::string& name, const std::vector<double>& runs) {
    if (runs.empty() || runs[0] < 0) {
        std::printf("%-36s %-26s failed\n", what, name.c_str());
        return;
    }
    double best = *std::min_element(runs.begin() + (runs.size() > 1 ? 1 : 0), runs.end());
    std::printf("%-36s %-26s first %8.1f ms   best of the others %8.1f ms\n", what, name.c_str(), runs[0], best);
    std::fflush(stdout);
}

std::string NameOf(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

HWND TreeControl() {
    HWND window = kv::Pane(kv::kGenreTreePane).window;
    return window ? GetDlgItem(window, IDC_TREE_TREE) : nullptr;
}

// The property sheet is pressed OK as soon as it is activated.
HHOOK g_hook = nullptr;
LRESULT CALLBACK PressOkWhenShown(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        HWND w = reinterpret_cast<HWND>(wParam);
        if (SendMessageA(w, PSM_GETTABCONTROL, 0, 0)) PostMessageA(w, PSM_PRESSBUTTON, PSBTN_OK, 0);
    }
    return CallNextHookEx(g_hook, code, wParam, lParam);
}

void Measure(const std::string& catalogue) {
    kv::ModalDepth = 0;
    HWND main = kv::StartProgram(GetModuleHandleA(nullptr), ("\"" + catalogue + "\"").c_str(), SW_SHOW);
    if (!main) {
        std::printf("%s: the program did not start\n", catalogue.c_str());
        return;
    }
    Drain();
    std::string name = NameOf(catalogue);
    std::vector<double> open, choose, sheet;
    for (int r = 0; r < kRuns; ++r) {
        double t0 = Now();
        SendMessageA(main, WM_COMMAND, IDM_GENRE_TREE, 0);
        Drain();
        open.push_back(TreeControl() ? Now() - t0 : -1);
        HWND tree = TreeControl();
        if (!tree) break;
        // every genre 1 item, then the root: the slot refilled each time
        std::vector<HTREEITEM> items;
        HTREEITEM root = TreeView_GetRoot(tree);
        for (HTREEITEM h = TreeView_GetChild(tree, root); h; h = TreeView_GetNextSibling(tree, h)) items.push_back(h);
        items.push_back(root);
        double t1 = Now();
        for (HTREEITEM h : items) {
            TreeView_SelectItem(tree, h);
            Drain();
        }
        choose.push_back((Now() - t1) / static_cast<double>(items.size()));
        SendMessageA(kv::Pane(kv::kGenreTreePane).window, WM_COMMAND, IDCANCEL, 0);
        Drain();
    }
    Report("genre tree: open", name, open);
    Report("genre tree: choose an item (each)", name, choose);
    g_hook = SetWindowsHookExA(WH_CBT, PressOkWhenShown, nullptr, GetCurrentThreadId());
    for (int r = 0; r < kRuns; ++r) {
        double t0 = Now();
        SendMessageA(main, WM_COMMAND, IDM_OPTIONS, 0);
        Drain();
        sheet.push_back(Now() - t0);
    }
    UnhookWindowsHookEx(g_hook);
    Report("options sheet: open, OK, carried out", name, sheet);
    SendMessageA(main, WM_CLOSE, 0, 0);
    Drain();
    kv::ShutDownProgram();
    kv::RemoveProgramHooks();
    kv::Shell = kv::ShellState();
    kv::StatusWord = 0;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) Measure(argv[i]);
    return 0;
}
