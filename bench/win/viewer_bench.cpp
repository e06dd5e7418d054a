// The attached-image viewer under Wine (scripts/bench-viewer):
//   bench_viewer.exe CATALOGUE.dat
// The catalogue is the sample with its pictures (kvtool sample --images). In this process the
// program starts with it on its command line; then for each picture, in each form, what a user
// waits for when a movie is displayed: from the viewer being told until the picture is painted
// and every waiting message handled (list, decode, size, paint); beside it the decode alone
// (LoadJpegImage of the same file) and a repaint alone (StretchDIBits at the display size).
// Best and median of the runs, in ms.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/profile.h"
#include "base/win/shell_state.h"
#include "browse/title_index.h"
#include "image/jpeg.h"
#include "image/win/viewer_window.h"
#include "shell/win/program_hooks.h"
#include "shell/win/startup.h"
#include "store/arena.h"
#include "store/model.h"
#include "store/status.h"
#include "store/writer.h"
#include "window_timing.h"

namespace {

using kvbench::Drain;
using kvbench::Now;

constexpr int kRuns = 15;

kv::Handle Find(const char* title) {
    kv::TitleFilter filter = kv::CurrentTitleFilter();
    for (int slot = 0; slot < 45; ++slot) {
        for (kv::Handle h = kv::FirstVisibleEntry(kv::kTitleIndex, slot, filter); h != kv::kNull;
             h = kv::NextVisibleEntry(kv::kTitleIndex, h, filter)) {
            if (!std::strcmp(kv::kTitleIndex.text(h), title)) return h;
        }
    }
    return kv::kNull;
}

struct Figures {
    double best = 0, median = 0;
};
Figures Summarise(std::vector<double> t) {
    std::sort(t.begin(), t.end());
    return {t.front(), t[t.size() / 2]};
}

HWND Viewer() { return kv::Pane(kv::kImageViewerPane).window; }

// The viewer told of the displayed movie until its picture is painted.
double ShowOnce() {
    double t0 = Now();
    kv::ImageViewerFollowsDisplay(true);
    if (HWND v = Viewer()) UpdateWindow(v);
    Drain();
    return Now() - t0;
}

double DecodeOnce(const std::string& path) {
    double t0 = Now();
    kv::OsFile file = kv::kNoFile;
    kv::DecodedImage image;
    if (!kv::Sys().OpenFile(path.c_str(), kv::kAccessRead, kv::kOpenExisting, kv::kAttrNormal, &file)) return -1;
    uint16_t status = kv::LoadJpegImage(file, &image);
    kv::FreeDecodedImage(&image);
    return status == kv::kJpegOk ? Now() - t0 : -1;
}

double RepaintOnce() {
    double t0 = Now();
    HWND v = Viewer();
    InvalidateRect(v, nullptr, FALSE);
    UpdateWindow(v);
    GdiFlush();
    return Now() - t0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_viewer CATALOGUE.dat\n");
        return 2;
    }
    std::string line = std::string("\"") + argv[1] + "\"";
    HWND main = kv::StartProgram(GetModuleHandleA(nullptr), line.c_str(), SW_SHOW);
    if (!main || kv::Model.movieCount == 0 || kv::Model.imageFolder == kv::kNull) {
        std::fprintf(stderr, "bench_viewer: %s did not open with an image folder\n", argv[1]);
        return 1;
    }
    Drain();
    std::string folder = reinterpret_cast<const char*>(kv::ArenaPtr(kv::Model.imageFolder));
    const struct {
        const char* title;
        const char* file;
        const char* what;
    } pictures[] = {
        {"ソナチネ", "sonatine.jpg", "24x18 4:4:4"},
        {"七人の侍", "seven-samurai.jpg", "240x336 grey"},
        {"となりのトトロ", "totoro.jpg", "320x226 4:2:2"},
        {"ゴジラ", "godzilla.jpg", "240x336 4:2:0"},
        {"ブレードランナー", "blade-runner.jpg", "1600x1200 4:2:0"},
    };
    std::printf("%-18s %-10s %9s %9s %9s %9s %9s %9s  (ms: best, median of %d)\n", "picture", "form", "show",
                "median", "decode", "median", "repaint", "median", kRuns);
    for (const auto& p : pictures) {
        kv::Handle movie = Find(p.title);
        if (movie == kv::kNull || kv::ReadMovieInfo(&kv::CurrentRecordArea, movie, 0)) {
            std::fprintf(stderr, "bench_viewer: no movie %s\n", p.file);
            return 1;
        }
        std::string path = folder + "\\" + p.file;
        for (int choice : {0, 4}) {
            kv::ProfileEnv.imageSizeChoice = static_cast<uint8_t>(choice);
            std::vector<double> show, decode, repaint;
            ShowOnce();  // the window made, the file cached
            for (int i = 0; i < kRuns; ++i) {
                show.push_back(ShowOnce());
                decode.push_back(DecodeOnce(path));
                repaint.push_back(RepaintOnce());
            }
            if (!Viewer() || !IsWindowVisible(Viewer())) {
                std::fprintf(stderr, "bench_viewer: %s was not shown\n", p.file);
                return 1;
            }
            Figures s = Summarise(show), d = Summarise(decode), r = Summarise(repaint);
            std::printf("%-18s %-10s %9.2f %9.2f %9.2f %9.2f %9.2f %9.2f\n", p.what, choice ? "thumbnail" : "natural",
                        s.best, s.median, d.best, d.median, r.best, r.median);
        }
    }
    SendMessageA(main, WM_CLOSE, 0, 0);
    Drain();
    kv::ShutDownProgram();
    kv::RemoveProgramHooks();
    return 0;
}
