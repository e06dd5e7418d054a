// The production year of a movie's year/country text (Western years, or Meiji, Taisho, Showa and
// Heisei years), and the lists of the year texts and countries met so far, which the movie
// dialog offers as choices. The lists belong to the open catalogue and are emptied with its
// model.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kv {

struct YearText {
    int year;
    std::string text;  // as it stands in the movie's text, e.g. "1999", "S40", "昭和四十年"
};

struct CountryText {
    uint32_t uses;      // movies using it; 0 marks a group leader once the list is arranged
    std::string text;   // the rest of the year/country text after the year, e.g. "/米"
};

struct ProductionLists {
    std::vector<YearText> years;          // descending year, each (year, text) once
    std::vector<CountryText> countries;   // in order of first use until arranged
};

// Finds the production year at the start of a year/country text (which ends at the first
// control byte: a TAB starts the supplementary information).
// checkOnly: returns the byte length of the year part when the text begins with a valid year,
// else 0; the lists are not touched.
// Otherwise: returns the year (1880 to next year), or 0 when the text holds none; a year found
// records its year text (the text up to the end of the year) and the country (the rest, when
// not empty) in the lists.
int ParseProductionYear(const char* text, bool checkOnly);

// The lists kept by ParseProductionYear.
const ProductionLists& KnownProductions();

// Empties both lists (the catalogue model's reset calls it).
void ClearKnownProductions();

// Arranges the countries for the country box after a load: ordered by use count (highest
// first), then by length (shortest first; of equal lengths the later one first); each text
// not yet placed leads a group, gets the use count 0 and pulls behind it every later text that
// begins with it; finally the group leaders come first, followed by the others, in order.
void ArrangeCountries(std::vector<CountryText>& countries);

// Arranges the country list of KnownProductions().
void ArrangeKnownCountries();

}  // namespace kv
