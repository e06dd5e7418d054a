// Start-up of the main window on a catalogue, under Wine (scripts/bench-startup):
//   bench_startup.exe [--program Kinovar.exe] CATALOGUE.dat ...
// For each catalogue, in this process: the program's own start-up with the catalogue on its
// command line, from the first call until the opened catalogue is shown and every waiting
// message (the paints) is handled; the first run and the best of the others, in ms. With
// --program also the real Kinovar.exe: from its process start until its title names the
// catalogue. An empty start (no catalogue) is measured first for scale. Then, on each
// catalogue, the search window: from 検索 until its list is filled and shown, for a rare memo
// word, a title word and a staff-memo word.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/win/shell_state.h"
#include "browse/movie_display.h"
#include "browse/resource_ids.h"
#include "browse/search_engine.h"
#include "browse/search_targets.h"
#include "resources/resource.h"
#include "shell/win/program_hooks.h"
#include "shell/win/startup.h"
#include "store/status.h"
#include "window_timing.h"

namespace {

using kvbench::Drain;
using kvbench::Now;

constexpr int kRuns = 5;

void EndProgram(HWND main) {
    SendMessageA(main, WM_CLOSE, 0, 0);
    Drain();
    kv::ShutDownProgram();
    kv::RemoveProgramHooks();
    kv::Shell = kv::ShellState();
    kv::StatusWord = 0;
}

// One start-up in this process; the time until the window is up and idle, or -1.
double StartOnce(const std::string& commandLine) {
    double t0 = Now();
    HWND main = kv::StartProgram(GetModuleHandleA(nullptr), commandLine.c_str(), SW_SHOW);
    if (!main) return -1;
    Drain();
    double t1 = Now();
    EndProgram(main);
    return t1 - t0;
}


// The words of the search window's measurements: words of the generated catalogue's texts that
// stay below the 4,096 hits of a full list, so that message 29 does not wait for an answer.
struct WindowSearch {
    const char* label;
    int target;
    const char* word;
};
const WindowSearch kWindowSearches[] = {
    {"search window, memo", kv::kTargetMemo, "星空夜海"},
    {"search window, title", kv::kTargetTitle, "花子"},
    {"search window, staff memo", kv::kTargetStaffMemo, "美恵"},
};

// The program started on the catalogue, the search window opened with the target: the time
// of one search from its button until the list is filled and every waiting message handled,
// or -1. *hits gets the number listed.
double SearchOnce(const std::string& commandLine, const WindowSearch& s, int* hits) {
    HWND main = kv::StartProgram(GetModuleHandleA(nullptr), commandLine.c_str(), SW_SHOW);
    if (!main) return -1;
    Drain();
    double elapsed = -1;
    SendMessageA(main, WM_COMMAND, IDM_SEARCH, 0);
    Drain();
    HWND find = kv::Pane(kv::kSearchPane).window;
    if (find) {
        SendMessageA(find, WM_COMMAND, IDM_FIND_TARGET_FIRST + s.target, 0);
        SetDlgItemTextA(find, IDC_FIND_WORD, s.word);
        Drain();
        double t0 = Now();
        SendMessageA(find, WM_COMMAND, IDOK, 0);
        Drain();
        elapsed = Now() - t0;
        *hits = static_cast<int>(SendDlgItemMessageA(find, IDC_FIND_RESULTS, LB_GETCOUNT, 0, 0));
    }
    EndProgram(main);
    return elapsed;
}

std::string WindowText(HWND w) {
    char text[600];
    int n = GetWindowTextA(w, text, sizeof text);
    return std::string(text, n > 0 ? n : 0);
}

struct Found {
    DWORD pid;
    HWND window;
};
BOOL CALLBACK FindMain(HWND w, LPARAM p) {
    auto* f = reinterpret_cast<Found*>(p);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    char name[16] = {};
    GetClassNameA(w, name, sizeof name);
    if (pid != f->pid || std::strcmp(name, "Movie")) return TRUE;
    f->window = w;
    return FALSE;
}

// One start of the real program; the time until its title names the catalogue, or -1.
double ProgramOnce(const std::string& program, const std::string& catalogue) {
    std::string line = "\"" + program + "\" \"" + catalogue + "\"";
    std::string title = "Kinovar : " + catalogue;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION info{};
    double t0 = Now();
    if (!CreateProcessA(program.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &info)) return -1;
    double elapsed = -1;
    Found f{info.dwProcessId, nullptr};
    for (int i = 0; i < 60000 && elapsed < 0; ++i) {
        f.window = nullptr;
        EnumWindows(FindMain, reinterpret_cast<LPARAM>(&f));
        if (f.window && WindowText(f.window) == title) {
            elapsed = Now() - t0;
            break;
        }
        if (WaitForSingleObject(info.hProcess, 1) != WAIT_TIMEOUT) break;
    }
    if (f.window) PostMessageA(f.window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(info.hProcess, 60000) != WAIT_OBJECT_0) TerminateProcess(info.hProcess, 1);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return elapsed;
}

void Report(const char* what, const std::string& name, const std::vector<double>& runs) {
    if (runs.empty() || runs[0] < 0) {
        std::printf("%-34s %-26s failed\n", what, name.c_str());
        return;
    }
    double best = *std::min_element(runs.begin() + (runs.size() > 1 ? 1 : 0), runs.end());
    std::printf("%-34s %-26s first %8.1f ms   best of the others %8.1f ms\n", what, name.c_str(), runs[0], best);
    std::fflush(stdout);
}

std::string NameOf(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
    std::string program;
    std::vector<std::string> catalogues;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--program") && i + 1 < argc) {
            program = argv[++i];
        } else {
            catalogues.push_back(argv[i]);
        }
    }
    std::vector<double> empty;
    for (int r = 0; r < kRuns; ++r) empty.push_back(StartOnce(std::string()));
    Report("start-up in process", "(no catalogue)", empty);
    for (const std::string& c : catalogues) {
        std::vector<double> runs;
        for (int r = 0; r < kRuns; ++r) runs.push_back(StartOnce("\"" + c + "\""));
        Report("start-up in process", NameOf(c), runs);
    }
    for (const std::string& c : catalogues) {
        for (const WindowSearch& s : kWindowSearches) {
            std::vector<double> runs;
            int hits = 0;
            for (int r = 0; r < 3; ++r) runs.push_back(SearchOnce("\"" + c + "\"", s, &hits));
            Report(s.label, NameOf(c) + " (" + std::to_string(hits) + " hits)", runs);
        }
    }
    if (program.empty()) return 0;
    for (const std::string& c : catalogues) {
        std::vector<double> runs;
        for (int r = 0; r < kRuns; ++r) runs.push_back(ProgramOnce(program, c));
        Report("Kinovar.exe, process to window", NameOf(c), runs);
    }
    return 0;
}
