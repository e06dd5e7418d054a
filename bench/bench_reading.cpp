// Timings of the reading-key and production-year routines at catalogue scale, each beside a
// reference in the same run (a plain byte copy, a sort of the same list), printed as figures.
//   bench_reading [count]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "index/production_year.h"
#include "store/productions.h"
#include "index/reading.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    // The pieces mix full-width and half-width katakana, small kana, a voicing mark, the
    // long-vowel bar and a full-width letter, so the normaliser meets more than plain characters.
    const char* kana[] = {"ア", "カ", "ガ", "サ", "っ", "ヴ", "ー", "ン", "ｽ", "ﾞ", "Ａ", "ょ"};
    std::vector<std::string> readings;
    readings.reserve(static_cast<size_t>(count));
    unsigned seed = 12345;
    // A linear congruential generator with a fixed start gives the same data on every run.
    // Unsigned overflow supplies the modulus, and taking bits 16 to 30 yields 0 to 32767.
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    for (int i = 0; i < count; ++i) {
        std::string r;
        // 4 to 15 pieces. Even at three bytes a piece that is 45 bytes, so neither the copy nor
        // the normaliser reaches the end of the 256-byte buffer.
        int len = 4 + static_cast<int>(next() % 12);
        for (int k = 0; k < len; ++k) r += kana[next() % 12];
        readings.push_back(r);
    }

    char out[256];
    long total = 0;
    auto t = std::chrono::steady_clock::now();
    // The lengths go into total, which decides the exit status at the end; without that use the
    // compiler could drop the timed work.
    for (const std::string& r : readings) total += std::strlen(std::strncpy(out, r.c_str(), 255));
    double copy = Seconds(t);
    t = std::chrono::steady_clock::now();
    for (const std::string& r : readings) total += kv::NormalizeReading(out, r.c_str(), 256, 0);
    double normalize = Seconds(t);
    std::printf("NormalizeReading: %d readings in %.1f ms (%.0f ns each), %.1fx a byte copy\n",
                count, normalize * 1e3, normalize * 1e9 / count, normalize / copy);

    // year/country texts: 150 years, 300 countries of which some extend others
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        // Numbers from 100 up add a second part to one of the first hundred names: 205 gives
        // "/国5/合作2", which extends the "/国5" of number 5.
        int c = static_cast<int>(next() % 300);
        texts.push_back(std::to_string(1880 + next() % 140) + "/国" + std::to_string(c % 100) +
                        (c >= 100 ? "/合作" + std::to_string(c / 100) : ""));
    }
    // Cleared first, so that the year and country counts printed below come from this loop alone.
    kv::ClearKnownProductions();
    t = std::chrono::steady_clock::now();
    for (const std::string& s : texts) total += kv::FileProductionYear(s.c_str());
    double parse = Seconds(t);
    std::printf("FileProductionYear: %d texts in %.1f ms (%.0f ns each), %zu years, "
                "%zu countries\n",
                count, parse * 1e3, parse * 1e9 / count, kv::KnownProductions().years.size(),
                kv::KnownProductions().countries.size());
    kv::ClearKnownProductions();

    // the worst case of the arrangement: every movie with a country of its own
    std::vector<kv::CountryText> countries;
    for (int i = 0; i < count; ++i) {
        // The running number after the slash keeps every text distinct, although the thousand
        // possible first parts repeat.
        std::string text = "国" + std::to_string(next() % 1000) + "/" + std::to_string(i);
        countries.push_back({1 + next() % 5, text});
    }
    // Copied before either timing, so that the sort and ArrangeCountries both start from the same
    // unsorted list.
    std::vector<kv::CountryText> copyList = countries;
    t = std::chrono::steady_clock::now();
    std::sort(copyList.begin(), copyList.end(),
              [](const kv::CountryText& a, const kv::CountryText& b) { return a.text < b.text; });
    double sort = Seconds(t);
    t = std::chrono::steady_clock::now();
    kv::ArrangeCountries(countries);
    double arrange = Seconds(t);
    std::printf("ArrangeCountries: %d distinct countries in %.1f ms, %.1fx a sort by text\n", count,
                arrange * 1e3, arrange / sort);
    return total == 42 ? 1 : 0;
}
