// The HTML export of the generated 100,000-movie catalogue without images, with and without
// the memos: the whole folder written (index, slot pages, person pages, statistics), against
// the goal of 5 s. Each figure is the best of a few runs, in seconds, with the pages' size.
//   bench_html [DIR] [--movies N] [--persons N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "browse/statistics.h"
#include "gen/catalogue_gen.h"
#include "output/html_export.h"
#include "store/commands.h"
#include "store/model.h"

using namespace kv;
using Clock = std::chrono::steady_clock;

namespace {

uint64_t FolderBytes(const std::string& dir, uint32_t* files) {
    uint64_t bytes = 0;
    *files = 0;
    for (auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        bytes += e.file_size();
        ++*files;
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = "build/bench-data";
    kvbench::GenOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--movies" && i + 1 < argc) o.movies = std::atoi(argv[++i]);
        else if (a == "--persons" && i + 1 < argc) o.persons = std::atoi(argv[++i]);
        else dir = a;
    }
    std::error_code dirError;
    std::filesystem::create_directories(dir, dirError);
    if (dirError) return 1;
    std::string path = dir + "/html.dat";
    kvbench::GenCatalogue c = kvbench::GenerateContents(o);
    if (!kvbench::WriteCatalogue(c, o, path) || OpenCatalogueAt(path.c_str())) {
        std::fprintf(stderr, "cannot make or open %s\n", path.c_str());
        return 1;
    }
    std::printf("catalogue: %u movies, %d persons\n", Model.movieCount, o.persons);
    for (bool memos : {true, false}) {
        std::string site = dir + "/html-site";
        double best = 1e30;
        HtmlSummary summary;
        for (int run = 0; run < 3; ++run) {
            std::filesystem::remove_all(site);
            HtmlOptions options;
            options.memos = memos;
            options.images = false;
            options.ranking = RankedPersons;
            auto t = Clock::now();
            if (ExportHtml(site.c_str(), options, &summary)) {
                std::fprintf(stderr, "the export failed\n");
                return 1;
            }
            best = std::min(best, std::chrono::duration<double>(Clock::now() - t).count());
        }
        uint32_t files = 0;
        uint64_t bytes = FolderBytes(site, &files);
        std::printf("html export%-12s %6.2f s (goal 5 s)  %u slot pages, %u persons on %u person pages, %u files, %.1f MB\n",
                    memos ? "" : " --no-memos", best, summary.slotPages, summary.personPages, summary.personFiles, files,
                    bytes / 1e6);
        std::filesystem::remove_all(site);
    }
    return 0;
}
