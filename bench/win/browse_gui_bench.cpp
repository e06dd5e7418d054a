// Browsing on the real main window under Wine (scripts/bench-browse):
//   bench_browse_gui.exe CATALOGUE.dat
// The catalogue is opened by the program's own start-up; then, in ms, with every waiting
// message (the paints) handled each time: the title index filled with its longest slot (the
// slot selected, its list filled and its first movie displayed), and the display of the movie
// with the most staff entries. Each is alternated with another slot or movie so that every
// run does the whole work; the first run and the best of the others are printed.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/win/shell_state.h"
#include "browse/movie_display.h"
#include "browse/title_index.h"
#include "shell/win/index_window.h"
#include "shell/win/movie_panes.h"
#include "shell/win/program_hooks.h"
#include "shell/win/startup.h"
#include "store/model.h"
#include "store/status.h"
#include "window_timing.h"

namespace {

using kvbench::Drain;
using kvbench::Now;

constexpr int kRuns = 12;

void Report(const char* what, const std::vector<double>& runs) {
    double best = *std::min_element(runs.begin() + 1, runs.end());
    std::printf("%-58s first %7.1f ms   best of the others %7.1f ms\n", what, runs[0], best);
    std::fflush(stdout);
}

int SlotLength(int slot) {
    int n = 0;
    for (kv::Handle h = kv::Model.movieLists[slot]; h != kv::kNull; h = kv::At<kv::MovieNode>(h)->next) ++n;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_browse_gui CATALOGUE.dat\n");
        return 2;
    }
    std::string line = std::string("\"") + argv[1] + "\"";
    HWND main = kv::StartProgram(GetModuleHandleA(nullptr), line.c_str(), SW_SHOW);
    if (!main) return 1;
    Drain();
    if (kv::Model.movieCount == 0) {
        std::fprintf(stderr, "bench_browse_gui: %s holds no movie\n", argv[1]);
        return 1;
    }
    // the longest slot, another one to alternate with; the movie with the most staff entries
    int longest = 0, other = -1;
    kv::Handle heavy = kv::kNull, light = kv::kNull;
    for (int slot = 0; slot < kv::kSlotCount; ++slot) {
        if (SlotLength(slot) > SlotLength(longest)) longest = slot;
        for (kv::Handle h = kv::Model.movieLists[slot]; h != kv::kNull; h = kv::At<kv::MovieNode>(h)->next) {
            if (heavy == kv::kNull || kv::At<kv::MovieNode>(h)->staffCount > kv::At<kv::MovieNode>(heavy)->staffCount)
                heavy = h;
            if (light == kv::kNull) light = h;
        }
    }
    for (int slot = 0; slot < kv::kSlotCount && other < 0; ++slot) {
        if (slot != longest && SlotLength(slot) > 0) other = slot;
    }
    if (light == heavy) light = kv::At<kv::MovieNode>(heavy)->next;

    std::vector<double> fill;
    for (int r = 0; r < kRuns; ++r) {
        if (other >= 0) kv::SelectTitleSlotInList(other, kv::kHintFirst);
        Drain();
        double t0 = Now();
        kv::SelectTitleSlotInList(longest, kv::kHintFirst);
        Drain();
        fill.push_back(Now() - t0);
    }
    char what[128];
    std::snprintf(what, sizeof what, "title index filled with a slot of %d titles", SlotLength(longest));
    Report(what, fill);

    std::vector<double> display;
    for (int r = 0; r < kRuns; ++r) {
        if (light != kv::kNull) kv::DisplaySelectedMovie(light, kv::kTitleListPane);
        Drain();
        double t0 = Now();
        kv::DisplaySelectedMovie(heavy, kv::kTitleListPane);
        Drain();
        display.push_back(Now() - t0);
    }
    size_t memo = GetWindowTextLengthA(kv::Pane(kv::kMemoPane).window);
    std::snprintf(what, sizeof what, "movie displayed: %d staff entries, a memo of %u bytes",
                  kv::At<kv::MovieNode>(heavy)->staffCount, static_cast<unsigned>(memo));
    Report(what, display);

    SendMessageA(main, WM_CLOSE, 0, 0);
    Drain();
    kv::ShutDownProgram();
    kv::RemoveProgramHooks();
    return 0;
}
