// The production year of a movie's year/country text: Western years, or Meiji, Taisho, Showa
// and Heisei years. The parser only reports what it finds; the open catalogue's lists of year
// texts and countries are kept by the store (store/productions.h).
#pragma once

#include <cstdint>

namespace kv {

// What a year/country text holds.
struct ProductionYear {
    int year;                // 1880 to next year; 0 when the text holds none
    uint32_t textLength;     // the year text: from the start up to the end of the year, a "年"
                             // right after it included (0 without a year)
    uint32_t countryLength;  // the country: the rest after the year text, up to the first
                             // control byte (0 without a year, or when nothing follows)
};

// Finds the production year at the start of a year/country text (which ends at the first
// control byte: a TAB starts the supplementary information).
ProductionYear FindProductionYear(const char* text);

// checkOnly: the byte length of the year part when the text begins with a valid year, else 0.
// Otherwise: the year (1880 to next year), or 0 when the text holds none.
int ParseProductionYear(const char* text, bool checkOnly);

}  // namespace kv
