// Persons on the 100,000-movie catalogue with two persons of 2,000 movies each (half of them
// shared, a quarter under the same staff type) tied into one alias group: the staff movie list
// filled for one of them with and without aliases, by type and in each order, and the merge of
// the two persons into one (every movie patched or rebuilt on the file, which is opened with
// write-through as the program opens it). Figures in milliseconds, the best of several runs.
//   bench_persons [DIR] [--movies N] [--persons N] [--prolific N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "browse/staff_movie_list.h"
#include "edit/aliases.h"
#include "edit/person_merge.h"
#include "edit/person_records.h"
#include "gen/catalogue_gen.h"
#include "store/commands.h"
#include "store/file.h"
#include "store/model.h"
#include "store/status.h"

using namespace kv;
using Clock = std::chrono::steady_clock;

namespace {

template <class F>
double BestMs(int runs, F f) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        auto t = Clock::now();
        f();
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - t).count());
    }
    return best;
}

Handle FindGenerated(const kvbench::GenPerson& p) {
    std::string names = p.reading + '\0' + p.name + '\0';
    return FindPersonByNames(names.c_str(), kNull);
}

int CountLinks(Handle person) {
    int n = 0;
    for (Handle l = At<PersonNode>(person)->appearances; l != kNull; l = At<AppearanceLink>(l)->next) ++n;
    return n;
}

// A fresh working copy for each merge (by streams, so that the program runs the same under Wine).
bool Copy(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    return in.good() && out.good();
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = "build/bench-data";
    kvbench::GenOptions o;
    o.prolific = 2000;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--movies" && i + 1 < argc) o.movies = std::atoi(argv[++i]);
        else if (a == "--persons" && i + 1 < argc) o.persons = std::atoi(argv[++i]);
        else if (a == "--prolific" && i + 1 < argc) o.prolific = std::atoi(argv[++i]);
        else dir = a;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::string source = dir + "/persons.dat", work = dir + "/persons-work.dat";
    kvbench::GenCatalogue c = kvbench::GenerateContents(o);
    if (!kvbench::WriteCatalogue(c, o, source)) return 1;

    int failures = 0;
    double withAliases = 1e30, alone = 1e30, byType = 1e30, byTitle = 1e30, merge = 1e30;
    int listed = 0, linksA = 0, linksB = 0, after = 0;
    for (int run = 0; run < 3; ++run) {
        if (!Copy(source, work) || OpenCatalogueAt(work.c_str())) {
            std::fprintf(stderr, "cannot open %s\n", work.c_str());
            return 1;
        }
        Handle a = FindGenerated(c.persons[0]), b = FindGenerated(c.persons[1]);
        if (a == kNull || b == kNull || AddAliasName(a, b)) {
            std::fprintf(stderr, "the prolific persons are missing\n");
            return 1;
        }
        linksA = CountLinks(a);
        linksB = CountLinks(b);
        if (run == 0) {
            StaffMovieList shownList;  // what the staff movie list would show
            StaffListSettings s;
            s.includeAliases = true;
            withAliases = BestMs(20, [&] { FillStaffMovieList(&shownList, a, kAllTypes, s); });
            listed = shownList.count;
            s.order = kOrderName;
            byTitle = BestMs(20, [&] { FillStaffMovieList(&shownList, a, kAllTypes, s); });
            byType = BestMs(20, [&] { FillStaffMovieList(&shownList, a, 2, s); });
            s.includeAliases = false;
            alone = BestMs(20, [&] { FillStaffMovieList(&shownList, a, kAllTypes, s); });
        }
        merge = std::min(merge, BestMs(1, [&] {
            if (MergePersons(b, a)) ++failures;
        }));
        after = CountLinks(a);
        StatusWord &= ~kStatusFatalIo;
        CloseFile(&Catalogue);
    }
    std::printf("catalogue: %d movies, %d persons; the two persons have %d and %d appearances\n", o.movies,
                o.persons, linksA, linksB);
    std::printf("staff movie list, with aliases (%d listed)  %8.3f ms\n", listed, withAliases);
    std::printf("staff movie list, with aliases, by title     %8.3f ms\n", byTitle);
    std::printf("staff movie list, with aliases, one type     %8.3f ms\n", byType);
    std::printf("staff movie list, one name                   %8.3f ms\n", alone);
    std::printf("merge of the two persons (%d appearances left) %8.1f ms\n", after, merge);
    if (failures) std::printf("%d merges failed\n", failures);
    std::remove(work.c_str());
    return failures ? 1 : 0;
}
