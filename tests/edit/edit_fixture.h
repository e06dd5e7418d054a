// A fixture for the editing core: an open catalogue (the store fixture) with helpers to define
// detail items, find movies and persons, display a movie's texts and load the file again.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browse/history.h"
#include "store/loader.h"
#include "store/store_fixture.h"

namespace kv {

class EditTest : public StoreTest {
public:
    // A detail item with its code (attribute bits and slot) written to the file.
    Handle DefineItem(DefinitionTable* table, const char* name, uint8_t code) {
        int r;
        Handle d = InsertDefinition(table, name, static_cast<uint16_t>(0xFF00 | code), &r);
        EXPECT_EQ(r, 0) << name;
        Model.usage[code & table->codeMask] |= table->definedBit | table->usedBit;
        EXPECT_NE(WriteDefinition(&Catalogue, d, kBitsStaffOrItem), kWriteFailed);
        return d;
    }
    // The staff types 1 and 2 that the fixtures' movies use, written to the file.
    void DefineStaffTypes() {
        int r;
        WriteDefinition(&Catalogue, InsertDefinition(&Model.staffTypes, "監督", 0x0001, &r), kBitsStaffOrItem);
        WriteDefinition(&Catalogue, InsertDefinition(&Model.staffTypes, "出演", 0x0102, &r), kBitsStaffOrItem);
        Model.usage[1] |= kUsageStaffDefined;
        Model.usage[2] |= kUsageStaffDefined;
    }
    // The names of a table in order.
    static std::vector<std::string> Names(const DefinitionTable& t) {
        std::vector<std::string> n;
        for (Handle h = t.head; h != kNull; h = At<DefinitionNode>(h)->next) n.push_back(At<DefinitionNode>(h)->name);
        return n;
    }
    static Handle FindName(const DefinitionTable& t, const char* name) {
        for (Handle h = t.head; h != kNull; h = At<DefinitionNode>(h)->next)
            if (!std::strcmp(At<DefinitionNode>(h)->name, name)) return h;
        return kNull;
    }
    static Handle FindMovie(const char* title) {
        for (int s = 0; s < kSlotCount; ++s)
            for (Handle h = Model.movieLists[s]; h != kNull; h = At<MovieNode>(h)->next)
                if (!std::strcmp(MovieTitle(At<MovieNode>(h)), title)) return h;
        return kNull;
    }
    // Fills the current record area as the display does when it shows the movie.
    void Display(Handle movie) { ASSERT_EQ(ReadMovieInfo(&CurrentRecordArea, movie, 0), 0); }
    // The memo of a movie as the file holds it.
    std::string StoredMemo(Handle movie) {
        const MovieNode* m = At<MovieNode>(movie);
        std::string file = FileBytes();
        uint32_t start = m->fileOffset + kMovieHeadSize + m->fixedLength;
        CurrentRecord r;
        EXPECT_EQ(ReadMovieInfo(&r, movie, 0), 0);
        return file.substr(start + r.infoLength, m->recordLength - kMovieHeadSize - m->fixedLength - r.infoLength);
    }
    // Closes the catalogue and loads it again; the load's result.
    int Reload() {
        sys.ClearFaults();
        StatusWord = 0;
        CloseFile(&Catalogue);
        ResetModel();
        ClearHistory();
        EXPECT_EQ(OpenFile(&Catalogue, path.c_str(), kOpenExisting, kFlagWriteThrough), 0);
        return LoadCatalogue();
    }
};

}  // namespace kv
