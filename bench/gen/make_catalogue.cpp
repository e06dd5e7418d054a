// Writes a generated catalogue (bench/gen) to a file, for the benchmarks that run the Windows
// program on one (scripts/bench-startup, scripts/bench-persons; --prolific: two persons of N
// movies each, as the persons benchmark makes them):
//   bench_make_catalogue OUT.dat [--movies N] [--persons N] [--prolific N]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gen/catalogue_gen.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_make_catalogue OUT.dat [--movies N] [--persons N] [--prolific N]\n");
        return 2;
    }
    kvbench::GenOptions o;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--movies")) o.movies = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--persons")) o.persons = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--prolific")) o.prolific = std::atoi(argv[i + 1]);
    }
    uint64_t size = kvbench::WriteCatalogue(kvbench::GenerateContents(o), o, argv[1]);
    if (!size) return 1;
    std::printf("%s: %d movies, %d persons, %llu bytes\n", argv[1], o.movies, o.persons,
                static_cast<unsigned long long>(size));
    return 0;
}
