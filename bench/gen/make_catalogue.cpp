// Writes a generated catalogue (bench/gen) to a file, for the benchmarks that run the Windows
// program on one (scripts/bench-startup, scripts/bench-browse, scripts/bench-persons):
//   bench_make_catalogue OUT.dat [--movies N] [--persons N] [--big-slot N] [--heavy] [--prolific N]
// --big-slot N files N more movies under あ (one slot of the title index that long); --heavy
// adds, also under あ, a movie of 50 staff entries and a memo as long as its record allows;
// --prolific N makes two persons of N movies each, as the persons benchmark does.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gen/catalogue_gen.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_make_catalogue OUT.dat [--movies N] [--persons N] [--big-slot N] [--heavy] [--prolific N]\n");
        return 2;
    }
    kvbench::GenOptions o;
    int bigSlot = 0;
    bool heavy = false;
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--heavy")) heavy = true;
        if (i + 1 >= argc) continue;
        if (!std::strcmp(argv[i], "--movies")) o.movies = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--persons")) o.persons = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--prolific")) o.prolific = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--big-slot")) bigSlot = std::atoi(argv[i + 1]);
    }
    kvbench::GenCatalogue c = kvbench::GenerateContents(o);
    // the first movies' readings begin with あ: the slot holds them besides its own
    for (int i = 0; i < bigSlot && i < o.movies; ++i) c.movies[static_cast<size_t>(i)].reading.insert(0, "あ");
    if (heavy && o.persons >= 50) {
        kvbench::GenMovie m;
        m.reading = "ああああ";
        m.title = "五十人のスタッフと長いメモの映画";
        m.yearCountry = "2000/日本";
        m.date = (2020u << 9) | (4u << 5) | 1u;
        m.genre = 0x10;
        for (int i = 0; i < 50; ++i) m.staff.push_back({static_cast<uint8_t>(i == 0 ? 0 : i < 5 ? 2 : 1), i, i % 5 ? "" : "役"});
        while (m.memo.size() < 6000) m.memo += "長いメモの一行、スクロールして読む。\r\n";
        c.movies.push_back(m);
        ++o.movies;
    }
    uint64_t size = kvbench::WriteCatalogue(c, o, argv[1]);
    if (!size) return 1;
    std::printf("%s: %d movies, %d persons, %llu bytes\n", argv[1], o.movies, o.persons,
                static_cast<unsigned long long>(size));
    return 0;
}
