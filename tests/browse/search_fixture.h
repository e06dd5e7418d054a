// A fixture with a small catalogue for the search tests: the records are built with the format's
// record builders, written as a file and loaded by the store's own loader, so that the model
// (appearances, alias groups, definitions, the image folder) is what a user's catalogue gives.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "browse/search_engine.h"
#include "browse/search_word.h"
#include "browse/title_index.h"
#include "index/reading.h"
#include "store/commands.h"
#include "store/file.h"
#include "store/loader.h"
#include "store/model.h"
#include "store/status.h"
#include "support/platform_fixture.h"

namespace kv {

struct FixtureStaff {
    uint8_t type;
    int person;          // index into the persons
    const char* memo;    // staff memo or null
};
struct FixtureMovie {
    const char* reading;     // a kana reading, made a reading key on loading
    const char* title;
    const char* yearCountry;
    const char* supplement;  // TextItemList or null
    const char* image;       // image file name or null
    const char* memo;
    uint32_t date;
    uint8_t genre;
    std::vector<FixtureStaff> staff;
};
struct FixturePerson {
    const char* reading;     // made a reading key (Latin names kept) on loading
    const char* name;
    const char* info;
};
struct FixtureDefinition {
    uint16_t kindBits;
    uint8_t code;
    const char* name;
};
struct FixtureCatalogue {
    std::vector<FixtureDefinition> definitions;
    std::vector<FixturePerson> persons;
    std::vector<FixtureMovie> movies;
    std::vector<std::vector<int>> aliases;  // person indexes, the representative first
    const char* imageFolder = nullptr;
};

class SearchTest : public PlatformTest {
public:
    void SetUp() override {
        PlatformTest::SetUp();
        path = Path("search.dat");
        SearchResults = SearchResultList();
        SearchInFileOrder = 0;
        GenreFilter = 0;
    }
    void TearDown() override {
        sys.ClearFaults();
        StatusWord &= ~kStatusFatalIo;
        CloseFile(&Catalogue);
        StatusWord = 0;
        ResetModel();
        FreeItemArray();
        SearchResults = SearchResultList();
        GenreFilter = 0;
        PlatformTest::TearDown();
    }

    // Writes the catalogue as a file and loads it as the open catalogue.
    void Load(const FixtureCatalogue& c) {
        // the open catalogue is shared for reading only (on Windows it cannot be rewritten)
        StatusWord &= ~kStatusFatalIo;
        CloseFile(&Catalogue);
        std::string file;
        FileHeader h;
        MakeNewHeader(&h, 96);
        file.append(reinterpret_cast<const char*>(&h), sizeof h);
        uint8_t buf[kMaxRecordLength + 16];
        auto add = [&](uint32_t n) {
            ASSERT_GT(n, 0u);
            file.append(reinterpret_cast<const char*>(buf), n);
        };
        // the order byte is the position within the definition's own table
        auto table = [](const FixtureDefinition& d) {
            if (d.kindBits == kBitsGenre) return d.code >= 16 ? 0 : 1;
            if (!(d.code & kDetailItemBit)) return 2;
            return (d.code & kPersonItemBit) ? 4 : 3;
        };
        int order[5] = {};
        for (const FixtureDefinition& d : c.definitions)
            add(BuildDefinitionRecord(buf, d.kindBits, d.code, static_cast<uint8_t>(order[table(d)]++), d.name));
        if (c.imageFolder) add(BuildSettingRecord(buf, kSettingImageFolder, 0, c.imageFolder));
        std::vector<uint32_t> offsets;
        for (const FixturePerson& p : c.persons) {
            offsets.push_back(static_cast<uint32_t>(file.size()));
            std::string key = KeyOf(p.reading, kKeepLatinNames);
            add(BuildPersonRecord(buf, key.c_str(), p.name, p.info, static_cast<uint32_t>(std::strlen(p.info))));
        }
        for (const std::vector<int>& group : c.aliases) {
            std::vector<uint32_t> members;
            for (int i : group) members.push_back(offsets[static_cast<size_t>(i)]);
            add(BuildAliasRecordBytes(buf, members.data(), static_cast<int>(members.size())));
        }
        for (const FixtureMovie& m : c.movies) {
            std::vector<MovieStaffSpec> staff;
            for (const FixtureStaff& s : m.staff) staff.push_back({s.type, offsets[static_cast<size_t>(s.person)], s.memo});
            std::string key = KeyOf(m.reading, 0);
            MovieSpec parts;
            parts.reading = key.c_str();
            parts.title = m.title;
            parts.yearCountry = m.yearCountry;
            parts.supplement = m.supplement;
            parts.imageName = m.image;
            parts.memo = m.memo;
            parts.date = m.date;
            parts.genreCode = m.genre;
            parts.staff = staff.data();
            parts.staffCount = static_cast<int>(staff.size());
            add(BuildMovieRecord(buf, sizeof buf, parts));
        }
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(file.data(), static_cast<std::streamsize>(file.size()));
            ASSERT_TRUE(out.good()) << path;
        }
        OpenAndLoad();
    }
    static std::string KeyOf(const char* reading, unsigned options) {
        char key[256];
        EXPECT_GT(NormalizeReading(key, reading, sizeof key, options), 0) << reading;
        return key;
    }
    void OpenAndLoad() {
        ResetStore();
        ASSERT_EQ(OpenFile(&Catalogue, path.c_str(), kOpenExisting, 0), 0);
        ASSERT_EQ(LoadCatalogue(), 0);
        ApplyOpenedFile();
        ASSERT_EQ(sys.boxes.size(), 0u) << sys.Texts()[0];
    }

    Handle MovieTitled(const char* title) const {
        for (int s = 0; s < kSlotCount; ++s) {
            for (Handle h = Model.movieLists[s]; h != kNull; h = At<MovieNode>(h)->next) {
                if (!std::strcmp(MovieTitle(At<MovieNode>(h)), title)) return h;
            }
        }
        ADD_FAILURE() << "no movie " << title;
        return kNull;
    }
    Handle PersonNamed(const char* name) const {
        for (int s = 0; s < kSlotCount; ++s) {
            for (Handle h = Model.personLists[s]; h != kNull; h = At<PersonNode>(h)->next) {
                if (!std::strcmp(PersonName(At<PersonNode>(h)), name)) return h;
            }
        }
        ADD_FAILURE() << "no person " << name;
        return kNull;
    }

    // The titles (or names) of the current results, in their order.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (int i = 0; i < SearchResults.count; ++i) {
            Handle h = SearchResults.items[i].node;
            out.push_back(ResultsAreMovies(SearchResults.flags) ? MovieTitle(At<MovieNode>(h)) : PersonName(At<PersonNode>(h)));
        }
        return out;
    }
    std::vector<uint32_t> Keys() const {
        std::vector<uint32_t> out;
        for (int i = 0; i < SearchResults.count; ++i) out.push_back(SearchResults.items[i].key);
        return out;
    }

    // Parses and runs a search as the window does; the parser's error number (0 when it ran).
    int Search(int target, const char* word, SearchOptions options = SearchOptions(), uint8_t subItem = 0,
               bool within = false, const SearcherList* searchers = nullptr) {
        SearchRequest r;
        r.targetFlags = TargetFlagsWith(target, subItem);
        r.word = word;
        r.options = options;
        r.subItem = subItem;
        r.searchers = searchers;
        SearchQuery q;
        int e = ParseSearchWord(r, &q);
        if (e) return e;
        if (within) q.flags |= kSearchWithin;
        RunSearch(q);
        return 0;
    }

    std::string path;
};

}  // namespace kv
