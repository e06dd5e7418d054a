// Search benchmarks on the generated 100,000-movie catalogue (records in random order):
// memo, title, staff-memo and supplementary-information searches as the search window runs them
// (the model's item array, a second run when the hits outgrow it), each the best of several runs.
// To show where the time goes, every movie's record is read without any matching, in index order
// and in file order (and in index order from the whole file held in memory), and the searches
// are timed again with their records read in index order.
//   bench_search [DIR] [--movies N] [--persons N] [--runs N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "browse/search_engine.h"
#include "browse/search_word.h"
#include "gen/catalogue_gen.h"
#include "platform/platform.h"
#include "store/commands.h"
#include "store/file.h"
#include "store/loader.h"
#include "store/model.h"
#include "store/status.h"
#include "store/writer.h"

using namespace kv;
using Clock = std::chrono::steady_clock;

namespace {

// Message 29 comes with every search that finds more than 4096; the benchmark counts it silently.
class Quiet : public UserPlatform {
public:
    int ShowBox(const char*, const char*, uint32_t) override {
        ++boxes;
        return kIdOk;
    }
    int boxes = 0;
};

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

struct Case {
    const char* label;
    int target;
    uint8_t subItem;
    const char* word;
};

// The generator's memos, titles and staff memos are kanji and kana pieces (山, 田, 夜, 海 ...);
// its supplementary information holds the text items 上映時間 (slot 1) and 原題 (slot 2).
const Case kCases[] = {
    {"memo, rare word", kTargetMemo, 0, "星空夜海"},
    {"memo, common word", kTargetMemo, 0, "山田"},
    {"memo, negated", kTargetMemo, 0, "!星空夜海"},
    {"title", kTargetTitle, 0, "花子"},
    {"staff memo", kTargetStaffMemo, 0, "美恵"},
    {"supplement, whole", kTargetSupplement, kSubItemWhole, "夏秋"},
    {"supplement, item", kTargetSupplement, 0x81, "12"},
    {"supplement, prefix", kTargetSupplement, kSubItemWhole, "~12"},
};

bool Parse(const Case& c, SearchQuery* q) {
    SearchRequest r;
    r.targetFlags = TargetFlagsWith(c.target, c.subItem);
    r.word = c.word;
    r.subItem = c.subItem;
    return ParseSearchWord(r, q) == 0;
}

// The best of `runs` window searches.
double TimeSearch(const SearchQuery& q, int runs, int* hits, int* passes) {
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        ClearSearchResults();
        auto t = Clock::now();
        *hits = RunSearch(q);
        best = std::min(best, Seconds(t));
        *passes = SearchResults.passes;
    }
    return best;
}

// Every movie's record read as a memo search reads it, without matching: in index order, in
// file order, or in index order from the whole file held in memory.
enum ReadOrder { kIndexOrder, kFileOrder, kHeldFile };
double TimeReads(ReadOrder how, int runs) {
    static CurrentRecord record;
    std::vector<Handle> movies;
    for (int s = 0; s < kSlotCount; ++s) {
        for (Handle h = Model.movieLists[s]; h != kNull; h = At<MovieNode>(h)->next) movies.push_back(h);
    }
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        DropReadWindow();
        auto t = Clock::now();
        std::vector<Handle> order = movies;
        if (how == kFileOrder) {
            std::sort(order.begin(), order.end(),
                      [](Handle a, Handle b) { return At<MovieNode>(a)->fileOffset < At<MovieNode>(b)->fileOffset; });
        }
        if (how == kHeldFile) HoldWholeCatalogue();
        uint32_t sum = 0;
        for (Handle h : order) {
            if (ReadMovieInfo(&record, h, 0)) return -1;
            sum += static_cast<unsigned char>(record.text[0]);
        }
        if (how == kHeldFile) ReleaseWholeCatalogue();
        best = std::min(best, Seconds(t));
        if (sum == 1) std::puts("");
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = "build/bench-data";
    kvbench::GenOptions o;
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--movies" && i + 1 < argc) o.movies = std::atoi(argv[++i]);
        else if (a == "--persons" && i + 1 < argc) o.persons = std::atoi(argv[++i]);
        else if (a == "--runs" && i + 1 < argc) runs = std::atoi(argv[++i]);
        else dir = a;
    }
    static Quiet quiet;
    SetUser(&quiet);
    std::string path = dir + "/search-random.dat";
    kvbench::GenCatalogue c = kvbench::GenerateContents(o);
    uint64_t size = kvbench::WriteCatalogue(c, o, path);
    if (!size) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    StatusWord = 0;
    ResetModel();
    if (OpenFile(&Catalogue, path.c_str(), kOpenExisting, 0) || LoadCatalogue() != 0) {
        std::fprintf(stderr, "cannot load %s\n", path.c_str());
        return 1;
    }
    ApplyOpenedFile();
    std::printf("catalogue: %d movies, %d persons, %.1f MB, records in random order\n", o.movies, o.persons,
                static_cast<double>(size) / 1e6);
    std::printf("  every movie's record read, no matching: index order %6.3f s | file order %6.3f s | "
                "index order, whole file held %6.3f s\n",
                TimeReads(kIndexOrder, runs), TimeReads(kFileOrder, runs), TimeReads(kHeldFile, runs));
    std::printf("  %-20s %8s %6s %12s %12s\n", "search", "hits", "runs", "file order", "index order");
    int failures = 0;
    for (const Case& k : kCases) {
        SearchQuery q;
        if (!Parse(k, &q)) {
            std::printf("  %-20s the word does not parse\n", k.label);
            ++failures;
            continue;
        }
        int hits = 0, passes = 0, hits2 = 0, passes2 = 0;
        SearchInFileOrder = 0;
        double fileOrder = TimeSearch(q, runs, &hits, &passes);
        SearchInFileOrder = -1;
        double indexOrder = TimeSearch(q, runs, &hits2, &passes2);
        SearchInFileOrder = 0;
        if (hits != hits2) ++failures;
        std::printf("  %-20s %8d %6d %10.3f s %10.3f s\n", k.label, hits, passes, fileOrder, indexOrder);
    }
    StatusWord &= ~kStatusFatalIo;
    CloseFile(&Catalogue);
    return failures ? 1 : 0;
}
