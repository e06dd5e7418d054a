// The reading engine's quality and speed: on the list of film titles and film people with their
// known readings (tests/index/reading_quality.tsv), the share whose derived reading gives the
// same reading key as the known one, then readings per second and the time to load the table.
//   bench_reading_engine LIST [TABLE] [--misses]
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "index/reading.h"
#include "index/reading_engine.h"
#include "platform/platform.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// Output space of twice the input plus four bytes is ample, since a character of two or three
// UTF-8 bytes becomes at most two in CP932. The extra four also keep &out[0] pointing at real
// storage when the field is empty.
std::string ToCp932(const std::string& utf8) {
    // the list is UTF-8; the engine reads CP932, converted as the import converts its files
    std::string out(utf8.size() * 2 + 4, '\0');
    int n = kv::Sys().Utf8ToCp932(utf8.data(), static_cast<uint32_t>(utf8.size()), &out[0],
                                  static_cast<uint32_t>(out.size()));
    // A negative result means the conversion failed; the text then becomes empty, but its case
    // stays in the list and still counts in the totals.
    out.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return out;
}

std::string Key(const std::string& reading) {
    char key[600];
    int n = kv::NormalizeReading(key, reading.c_str(), sizeof key, 0);
    // The string is built from the returned length, not from a terminator. The marker stands in
    // for a key when normalising fails.
    return n < 0 ? std::string("\x01unconvertible") : std::string(key, n);
}

struct Case {
    // True when the list line starts with N; every other first letter makes the case a title.
    bool name;
    std::string text, reading;  // CP932
    std::string utf8;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_reading_engine LIST [TABLE] [--misses]\n");
        return 2;
    }
    bool misses = false;
    std::string table;
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--misses")) misses = true; else table = argv[i];
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<Case> cases;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        // With no tab at all, a + 1 wraps round to 0, so the second search is still valid and also
        // finds nothing; the check below drops the line.
        size_t a = line.find('\t'), b = line.find('\t', a + 1);
        if (a == std::string::npos || b == std::string::npos) continue;
        // For "N", tab, "AB", tab, "CD", a is 1 and b is 4: the text is the 2 bytes from 2, the
        // reading everything from 5.
        cases.push_back({line[0] == 'N', ToCp932(line.substr(a + 1, b - a - 1)), ToCp932(line.substr(b + 1)),
                         line.substr(a + 1, b - a - 1)});
    }
    // The first reading below takes cases[0], so an empty list has to stop here.
    if (cases.empty()) {
        std::fprintf(stderr, "bench_reading_engine: no cases in %s\n", argv[1]);
        return 1;
    }

    kv::SetReadingTablePath(table);
    auto t = std::chrono::steady_clock::now();
    if (!kv::LoadReadingTable()) {
        std::fprintf(stderr, "bench_reading_engine: %s\n", kv::ReadingTableError().c_str());
        return 1;
    }
    double load = Seconds(t);
    // the first reading pays for the pages of a mapped table it touches
    t = std::chrono::steady_clock::now();
    std::string first;
    kv::ReadingOf(cases[0].text, cases[0].name ? kv::ReadingKind::Name : kv::ReadingKind::Title, first);
    double firstReading = Seconds(t);

    int titles = 0, titleHits = 0, names = 0, nameHits = 0;
    for (const Case& c : cases) {
        std::string r;
        kv::ReadingOf(c.text, c.name ? kv::ReadingKind::Name : kv::ReadingKind::Title, r);
        // Keys are compared instead of the readings themselves, so differences in spelling that
        // normalising removes still count as a match.
        bool hit = Key(r) == Key(c.reading);
        (c.name ? names : titles) += 1;
        (c.name ? nameHits : titleHits) += hit;
        if (misses && !hit) {
            std::string shown = c.name ? "N " : "T ";
            std::printf("miss %s%s -> %s\n", shown.c_str(), c.utf8.c_str(), r.c_str());
        }
    }
    std::printf("titles: %d of %d keys match (%.1f%%, goal 90%%)\n", titleHits, titles,
                titles ? 100.0 * titleHits / titles : 0.0);
    std::printf("names:  %d of %d keys match (%.1f%%, goal 95%%)\n", nameHits, names,
                names ? 100.0 * nameHits / names : 0.0);

    const int rounds = 50;
    std::string r;
    // The summed lengths make use of every timed result and decide the exit code: 1 if all
    // readings came out empty. Missing a goal does not change it.
    long chars = 0;
    t = std::chrono::steady_clock::now();
    // With 2,000 cases, for instance, 50 rounds time 100,000 readings.
    for (int k = 0; k < rounds; ++k) {
        for (const Case& c : cases) {
            kv::ReadingOf(c.text, c.name ? kv::ReadingKind::Name : kv::ReadingKind::Title, r);
            chars += long(r.size());
        }
    }
    double s = Seconds(t);
    std::printf("speed:  %.0f readings/s (%d readings in %.3f s; goal 10,000/s)\n",
                rounds * cases.size() / s, int(rounds * cases.size()), s);
    std::printf("table:  loaded in %.1f ms, then the first reading in %.1f ms (goal under 200 ms under Wine)\n",
                load * 1000, firstReading * 1000);
    return chars > 0 ? 0 : 1;
}
