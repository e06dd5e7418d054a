// The persons' windows under Wine on a large catalogue (scripts/bench-persons): the real main
// window started on the catalogue, its two persons with the most appearances tied into one
// alias group, then in ms: the staff movie list opened for one of them with its aliases (the
// window made and filled), filled again for the other name of the group, and the merge of the
// two persons with the list and the panes following (run once: it rewrites the file).
//   bench_persons_window.exe CATALOGUE.dat
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/profile.h"
#include "base/win/shell_state.h"
#include "browse/movie_display.h"
#include "browse/staff_movie_list.h"
#include "browse/win/staff_movies_window.h"
#include "edit/aliases.h"
#include "edit/person_merge.h"
#include "shell/win/movie_panes.h"
#include "shell/win/startup.h"
#include "store/model.h"
#include "window_timing.h"

namespace {

using kvbench::Drain;
using kvbench::Now;

int Links(kv::Handle person) {
    int n = 0;
    for (kv::Handle l = kv::At<kv::PersonNode>(person)->appearances; l != kv::kNull; l = kv::At<kv::AppearanceLink>(l)->next) ++n;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_persons_window CATALOGUE.dat\n");
        return 2;
    }
    std::string line = std::string("\"") + argv[1] + "\"";
    HWND main = kv::StartProgram(GetModuleHandleA(nullptr), line.c_str(), SW_SHOW);
    if (!main || kv::Model.movieCount == 0) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    Drain();
    kv::Handle a = kv::kNull, b = kv::kNull;
    int linksA = 0, linksB = 0;
    for (int s = 0; s < kv::kSlotCount; ++s) {
        for (kv::Handle h = kv::Model.personLists[s]; h != kv::kNull; h = kv::At<kv::PersonNode>(h)->next) {
            int n = Links(h);
            if (n > linksA) {
                b = a, linksB = linksA;
                a = h, linksA = n;
            } else if (n > linksB) {
                b = h, linksB = n;
            }
        }
    }
    if (a == kv::kNull || b == kv::kNull || (kv::AliasGroupOf(a) == kv::kNull && kv::AddAliasName(a, b))) {
        std::fprintf(stderr, "no two persons to group\n");
        return 1;
    }
    kv::ProfileEnv.flags |= kv::kProfileIncludeAliases;

    double open = 1e30, refill = 1e30;
    int listed = 0;
    for (int run = 0; run < 5; ++run) {
        double t0 = Now();
        kv::OpenStaffMovieList(a, kv::kAllTypes);
        Drain();
        open = std::min(open, Now() - t0);
        listed = static_cast<int>(kv::Pane(kv::kStaffMoviesPane).count);
        t0 = Now();
        kv::RefreshStaffMovieList(b, kv::kAllTypes);
        Drain();
        refill = std::min(refill, Now() - t0);
        SendMessageA(kv::Pane(kv::kStaffMoviesPane).window, WM_COMMAND, IDCANCEL, 0);
        Drain();
    }
    kv::OpenStaffMovieList(b, kv::kAllTypes);
    Drain();
    double t0 = Now();
    int failed = kv::MergePersons(b, a);
    Drain();  // the list fills again for the kept person
    if (kv::Handle movie = kv::DisplayedMovie()) kv::DisplaySelectedMovie(movie, kv::DisplayedSourcePane());
    Drain();
    double merge = Now() - t0;

    std::printf("catalogue: %u movies; the two persons have %d and %d appearances\n", kv::Model.movieCount, linksA,
                linksB);
    std::printf("staff movie list opened, with aliases (%d listed)  %8.2f ms\n", listed, open);
    std::printf("staff movie list filled for the other name        %8.2f ms\n", refill);
    std::printf("merge of the two persons, the list following      %8.1f ms%s\n", merge, failed ? " (failed)" : "");
    SendMessageA(main, WM_CLOSE, 0, 0);
    Drain();
    kv::ShutDownProgram();
    return failed;
}
