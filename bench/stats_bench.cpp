// Statistics and calendar on the loaded 100,000-movie catalogue: the statistics dialog's
// figures as it opens (staff types, ranking, file information, movies per year) and after each
// of its selections; the ranking again with alias groups; the calendar's index built and freed,
// its month computed, every month stepped through, and a movie taken out and put back as the
// store does on a change. Each figure is the best of several runs, in milliseconds.
//   bench_stats [DIR] [--movies N] [--persons N] [--groups N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "browse/calendar.h"
#include "browse/statistics.h"
#include "gen/catalogue_gen.h"
#include "store/commands.h"
#include "store/model.h"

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

// Alias groups of three persons that appear in movies, made in memory as the alias dialog does.
int MakeAliasGroups(int groups) {
    std::vector<Handle> persons;
    for (int s = 0; s < kSlotCount; ++s) {
        for (Handle h = Model.personLists[s]; h != kNull; h = At<PersonNode>(h)->next) {
            if (At<PersonNode>(h)->appearances != kNull) persons.push_back(h);
        }
    }
    int made = 0;
    for (size_t i = 0; made < groups && i + 3 <= persons.size(); i += 97, ++made) {
        Handle g = ArenaAlloc(AliasGroupSize(3));
        if (g == kNull) break;
        At<AliasGroup>(g)->memberCount = 3;
        for (int k = 0; k < 3; ++k) {
            Handle p = persons[i + static_cast<size_t>(k)];
            SetAliasMember(At<AliasGroup>(g), k, p);
            At<PersonNode>(p)->aliasFlags |= k == 0 ? (kAliasMember | kAliasFirst) : kAliasMember;
        }
        LinkAliasGroup(g);
    }
    return made;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = "build/bench-data";
    kvbench::GenOptions o;
    int groups = 2000;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--movies" && i + 1 < argc) o.movies = std::atoi(argv[++i]);
        else if (a == "--persons" && i + 1 < argc) o.persons = std::atoi(argv[++i]);
        else if (a == "--groups" && i + 1 < argc) groups = std::atoi(argv[++i]);
        else dir = a;
    }
    std::error_code dirError;
    std::filesystem::create_directories(dir, dirError);  // also where no shell has mkdir -p (Wine)
    if (dirError) return 1;
    std::string path = dir + "/stats.dat";
    kvbench::GenCatalogue c = kvbench::GenerateContents(o);
    if (!kvbench::WriteCatalogue(c, o, path) || OpenCatalogueAt(path.c_str())) {
        std::fprintf(stderr, "cannot make or open %s\n", path.c_str());
        return 1;
    }
    std::printf("catalogue: %u movies, %d persons\n", Model.movieCount, o.persons);
    const int runs = 7;

    static StatisticsView view;
    double open = BestMs(runs, [] { OpenStatisticsForYear(&view, 1, false, 2024); });
    double type = BestMs(runs, [] { StatisticsSelection(&view, kStatsStaffTypeId, 0, false, 2024); });
    double years = BestMs(runs, [] { StatisticsSelection(&view, kStatsByProductionId, 0, false, 2024); });
    double info = BestMs(runs, [] {
        char text[kFileInfoSize];
        FormatFileInfo(text, sizeof text);
    });
    double lines = BestMs(runs, [] {
        char line[kStatisticsLineSize];
        for (int i = 0; i < view.ranking.lines; ++i) FormatRankingLine(view.ranking, i, line, sizeof line);
        for (int i = 0; i < view.years.lines; ++i) FormatYearLine(view.years, i, line, sizeof line);
    });
    std::printf("statistics dialog opens (all its figures)     %8.2f ms\n", open);
    std::printf("  another staff type (ranking)                 %8.2f ms\n", type);
    std::printf("  movies per production year                   %8.2f ms\n", years);
    std::printf("  file information alone                       %8.2f ms\n", info);
    std::printf("  the lists' %3d lines formatted                %8.2f ms\n", view.ranking.lines + view.years.lines, lines);
    int made = MakeAliasGroups(groups);
    double aliased = BestMs(runs, [] { StatisticsSelection(&view, kStatsStaffTypeId, 1, false, 2024); });
    std::printf("  ranking with %d alias groups of 3           %8.2f ms\n", made, aliased);

    double build = 1e30, freeing = 1e30;
    for (int i = 0; i < runs; ++i) {
        auto t = Clock::now();
        if (BuildViewingDateIndex()) return 1;
        build = std::min(build, std::chrono::duration<double, std::milli>(Clock::now() - t).count());
        t = Clock::now();
        FreeViewingDateIndex();
        freeing = std::min(freeing, std::chrono::duration<double, std::milli>(Clock::now() - t).count());
    }
    if (BuildViewingDateIndex()) return 1;
    static CalendarState cal;
    double month = BestMs(runs, [] { OpenCalendar(&cal, 2005, 6); });
    int stepped = 0;
    double walk = BestMs(runs, [&] {
        OpenCalendar(&cal, 0xFFFF, 1);
        stepped = 0;
        while (CalendarStep(&cal, +1)) ++stepped;
    });
    // a change: the store takes a movie out of the index and files it again, then the calendar
    // refreshes; the movies of one month are changed in turn
    std::vector<Handle> some;
    OpenCalendar(&cal, 2005, 6);
    for (Handle l = At<MonthNode>(cal.month)->movies; l != kNull; l = At<MovieLink>(l)->next) some.push_back(At<MovieLink>(l)->movie);
    double change = BestMs(runs, [&] {
        for (Handle m : some) {
            ViewingDateIndexRemove(m);
            ViewingDateIndexAdd(m);
            RefreshCalendar(&cal);
        }
    }) / static_cast<double>(some.size());
    std::printf("calendar index built (100,000 movies)         %8.2f ms\n", build);
    std::printf("  index freed                                  %8.2f ms\n", freeing);
    std::printf("  a month computed                             %8.3f ms\n", month);
    std::printf("  all %3d months stepped through               %8.2f ms\n", stepped + 1, walk);
    std::printf("  one movie changed (out, in, refresh)         %8.3f ms\n", change);
    FreeViewingDateIndex();
    return 0;
}
