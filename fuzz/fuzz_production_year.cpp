// ParseProductionYear on any bytes: a year lies in 1880..next year, check-only mode gives the
// length of a leading year that reads as the same year again, FindProductionYear's parts lie
// inside the text, and the catalogue's lists that FileProductionYear fills stay ordered, free
// of duplicates and of control bytes, also after the countries are arranged.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "index/production_year.h"
#include "store/productions.h"
#include "platform/platform.h"

namespace {

void CheckLists() {
    const kv::ProductionLists& lists = kv::KnownProductions();
    std::set<std::pair<int, std::string>> years;
    for (size_t i = 0; i < lists.years.size(); ++i) {
        const kv::YearText& y = lists.years[i];
        if (i > 0 && lists.years[i - 1].year < y.year) __builtin_trap();
        if (!years.insert({y.year, y.text}).second || y.text.empty()) __builtin_trap();
    }
    std::set<std::string> countries;
    for (const kv::CountryText& c : lists.countries) {
        if (c.text.empty() || !countries.insert(c.text).second) __builtin_trap();
        for (unsigned char b : c.text) {
            if (b < 0x20) __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int runs = 0;
    if (++runs % 100 == 0) kv::ClearKnownProductions();  // keep the lists small

    std::string text(reinterpret_cast<const char*>(data), size);
    const char* s = text.c_str();
    const int nextYear = kv::Sys().Today().year + 1;

    int length = kv::ParseProductionYear(s, true);
    if (length < 0 || static_cast<size_t>(length) > std::strlen(s)) __builtin_trap();
    const kv::ProductionLists& lists = kv::KnownProductions();
    size_t before = lists.years.size() + lists.countries.size();

    int year = kv::ParseProductionYear(s, false);
    if (year != 0 && (year < 1880 || year > nextYear)) __builtin_trap();
    kv::ProductionYear found = kv::FindProductionYear(s);
    if (found.year != year || found.textLength + found.countryLength > std::strlen(s)) __builtin_trap();
    if (year == 0 && (found.textLength || found.countryLength)) __builtin_trap();
    if (kv::FileProductionYear(s) != year) __builtin_trap();
    if (length > 0) {
        // the year part alone is a year, and the same one the whole text gives
        std::string part(s, static_cast<size_t>(length));
        if (kv::ParseProductionYear(part.c_str(), true) != length) __builtin_trap();
        if (year == 0) __builtin_trap();
    }
    if (year == 0 && lists.years.size() + lists.countries.size() != before) __builtin_trap();
    CheckLists();
    if (size > 0 && data[0] == '#') {
        kv::ArrangeKnownCountries();
        CheckLists();
    }
    return 0;
}
