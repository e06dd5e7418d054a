// The production years and countries met in the open catalogue's movies, which the movie
// dialog offers as choices: the distinct year texts, most recent year first, and the country
// texts with the number of movies using each. The store files every movie it takes in (the
// load, a registration, a rewrite) and arranges the countries once a load is done; the lists
// are emptied with the model.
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

const ProductionLists& KnownProductions();

// Empties both lists (the model's reset calls it).
void ClearKnownProductions();

// Finds the production year of a movie's year/country text and files its year text (the
// text up to the end of the year; an equal year and text is kept once, a new one goes after
// the texts of the same year) and its country (when not empty: an equal country counts one
// more use, unless it leads a group; a new one goes at the end with one use). Returns the
// year (0 when the text holds none), or -1 when memory ran out ("空きメモリがありません" has
// been shown; what was filed before stays).
int FileProductionYear(const char* text);

// Arranges countries for the country box after a load: ordered by use count (highest first),
// then by length (shortest first; of equal lengths the later one first); each text not yet
// placed leads a group, gets the use count 0 and pulls behind it every later text that begins
// with it; finally the group leaders come first, followed by the others, in order. False when
// memory ran out; the list is then as it was.
bool ArrangeCountries(std::vector<CountryText>& countries);

// Arranges the country list of KnownProductions(). False when memory ran out (the message
// has been shown; when only the new index could not be made, both lists are emptied, as the
// old index no longer agrees with them).
bool ArrangeKnownCountries();

}  // namespace kv
