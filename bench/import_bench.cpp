// The import of a CSV file of 10,000 movies with 5 staff each (a title, its reading, year,
// country, viewing date, two genres, a director, a writer and three cast, from a pool of 8,000
// persons, and a memo) into a new catalogue, as `kvtool import` does it: reading and parsing
// the file, the check, making the catalogue, the check again and the writes. The CSV stays in
// DIR for scripts/bench-import, which times kvtool itself natively and under Wine.
//   bench_import [DIR] [--movies N] [--runs N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "edit/import.h"
#include "store/commands.h"
#include "store/file.h"
#include "store/model.h"
#include "store/status.h"

using namespace kv;
using Clock = std::chrono::steady_clock;

namespace {

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

// Half-width katakana names: their own readings, so no reading engine is needed.
std::string KanaName(uint32_t n, int length) {
    std::string s;
    for (int i = 0; i < length; ++i) {
        s += static_cast<char>(0xB1 + n % 43);
        n = n / 43 + 7 * static_cast<uint32_t>(i + 1);
    }
    return s;
}

std::string MakeCsv(int movies) {
    std::string csv = "題名,フリガナ,製作年,製作国,鑑賞日,ジャンル,ジャンル2,監督,脚本,出演,メモ\r\n";
    uint32_t seed = 12345;
    auto next = [&](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    const char* countries[] = {"日本", "米国", "英国", "仏国", "伊国"};
    const char* genres[] = {"ドラマ", "喜劇", "時代劇", "SF", "ホラー", "アニメ"};
    for (int i = 0; i < movies; ++i) {
        std::string reading = KanaName(static_cast<uint32_t>(i) * 2654435761u, 8);
        std::string title = "映画" + reading + std::to_string(i);
        char row[1024];
        std::snprintf(row, sizeof row, "%s,%s,%u,%s,%u-%u-%u,%s,%s,%s,%s,\"%s/%s/%s\",\"memo %d, \"\"quoted\"\"\"\r\n",
                      title.c_str(), reading.c_str(), 1930 + next(90), countries[next(5)], 2000 + next(25),
                      1 + next(12), 1 + next(28), genres[next(6)], next(2) ? "名作" : "", KanaName(next(8000), 6).c_str(),
                      KanaName(next(8000), 6).c_str(), KanaName(next(8000), 6).c_str(),
                      KanaName(next(8000), 6).c_str(), KanaName(next(8000), 6).c_str(), i);
        csv += row;
    }
    return csv;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = "build/bench-data";
    int movies = 10000, runs = 3;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--movies" && i + 1 < argc) movies = std::atoi(argv[++i]);
        else if (a == "--runs" && i + 1 < argc) runs = std::atoi(argv[++i]);
        else dir = a;
    }
    std::string mk = "mkdir -p '" + dir + "'";
    if (std::system(mk.c_str()) != 0) return 1;
    std::string csvPath = dir + "/import.csv", catalogue = dir + "/import.dat";
    std::ofstream(csvPath, std::ios::binary) << MakeCsv(movies);
    std::printf("CSV: %d movies, 5 staff each (%s)\n", movies, csvPath.c_str());
    std::vector<double> totals;
    for (int r = 0; r < runs; ++r) {
        std::remove(catalogue.c_str());
        Clock::time_point start = Clock::now();
        std::ifstream in(csvPath, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        ImportFile file;
        ImportOptions options;
        if (ParseImport(bytes, ImportFormat::kDetect, &file)) return 1;
        double parse = Ms(start);
        Clock::time_point t = Clock::now();
        ResetStore();
        CheckImport(&file, options);
        double check = Ms(t);
        if (CountImport(file).imported != movies) std::printf("the check refused %d\n", CountImport(file).refused);
        t = Clock::now();
        if (NewCatalogueForImport(catalogue.c_str())) return 1;
        CheckImport(&file, options);
        ImportCounts counts;
        if (WriteImport(&file, options, &counts) || CloseFile(&Catalogue)) return 1;
        double write = Ms(t);
        double total = Ms(start);
        totals.push_back(total);
        std::printf("run %d: %d imported, %d refused; parse %.0f ms, check %.0f ms, make + check + write %.0f ms, "
                    "total %.0f ms\n",
                    r + 1, counts.imported, counts.refused, parse, check, write, total);
    }
    std::sort(totals.begin(), totals.end());
    std::printf("%-52s best %8.0f ms, median %8.0f ms\n", "import of the CSV into a new catalogue", totals.front(),
                totals[totals.size() / 2]);
    return 0;
}
