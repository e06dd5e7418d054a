// A generator of large, realistic catalogues for the benchmarks: persons with readings, names
// and some personal information; movies with staff lists, staff memos, detail items, viewing
// dates and memos; genres, staff types and detail items. The records go out either in a
// shuffled order or in the order the optimiser writes (each slot in descending key order).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kvbench {

struct GenOptions {
    int movies = 100000;
    int persons = 300000;
    bool optimisedOrder = false;
    uint32_t seed = 1;
    int freeRecords = 0;  // free records scattered between the others (shuffled order only)
    // Two prolific persons (persons 0 and 1): person 0 directs the first `prolific` movies,
    // person 1 is in `prolific` movies from the middle of those on, as director in every
    // other one; 0 for none.
    int prolific = 0;
};

struct GenPerson {
    std::string reading, name, info;
};
struct GenStaff {
    uint8_t type;
    int person;  // index into persons
    std::string memo;
};
struct GenMovie {
    std::string reading, title, yearCountry, supplement, memo;
    uint32_t date;
    uint8_t genre;
    std::vector<GenStaff> staff;
};

struct GenCatalogue {
    std::vector<GenPerson> persons;
    std::vector<GenMovie> movies;
};

// The contents, without a file.
GenCatalogue GenerateContents(const GenOptions& o);
// Writes the catalogue to a file (POSIX path); returns its size, 0 on failure.
uint64_t WriteCatalogue(const GenCatalogue& c, const GenOptions& o, const std::string& path);

}  // namespace kvbench
