// A fixture for the person, alias and item-name tests: an open catalogue with staff types,
// detail items, persons and movies written through the store's writers, lookups by name and
// title, a reload of the file, and pictures of the model that compare what the edits left in
// memory with what a load of the file gives.
#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "edit/person_records.h"
#include "index/production_year.h"
#include "store/loader.h"
#include "store/model_dump.h"
#include "store/store_fixture.h"

namespace kv {

struct StaffSpec {
    uint8_t type;
    Handle person;
    const char* memo = nullptr;
};

class PersonTest : public StoreTest {
public:
    void SetUp() override {
        StoreTest::SetUp();
        PersonEditNotify = PersonEditNotifications();
    }
    void TearDown() override {
        PersonEditNotify = PersonEditNotifications();
        StoreTest::TearDown();
    }

    // A definition written to the file, as a dialog leaves it.
    Handle AddDefinition(DefinitionTable* table, const char* name, uint8_t code) {
        int order = 0;
        for (Handle h = table->head; h != kNull; h = At<DefinitionNode>(h)->next) ++order;
        int r;
        Handle d = InsertDefinition(table, name, static_cast<uint16_t>(code | order << 8), &r);
        EXPECT_EQ(r, 0) << name;
        At<DefinitionNode>(d)->code = code;
        Model.usage[code & table->codeMask] |= table->definedBit | table->usedBit;
        EXPECT_NE(WriteDefinition(&Catalogue, d, kBitsStaffOrItem), kWriteFailed);
        return d;
    }
    Handle AddStaffType(const char* name, uint8_t code) { return AddDefinition(&Model.staffTypes, name, code); }

    // A movie with staff (and staff memos), a production year and a viewing date.
    Handle AddFilm(const char* reading, const char* title, const std::vector<StaffSpec>& staff, int year = 2000,
                   uint32_t date = 0, const std::string& memo = "memo", const char* supplement = "\x10" "補足") {
        std::vector<MovieStaffSpec> s;
        for (const StaffSpec& e : staff) s.push_back({e.type, e.person, e.memo});
        std::string yc = std::to_string(year) + "/日本";
        MovieSpec m;
        m.reading = reading;
        m.title = title;
        m.staff = s.data();
        m.staffCount = static_cast<int>(s.size());
        m.yearCountry = yc.c_str();
        m.date = date;
        m.memo = memo.c_str();
        m.supplement = supplement;
        EXPECT_GT(BuildMovieRecord(MovieRecordBuffer, sizeof MovieRecordBuffer, m), 0u) << title;
        Handle h = CommitMovie(0, 0);
        EXPECT_NE(h, kNull) << title;
        return h;
    }

    // An alias group written as the load would find it.
    Handle AddGroup(const std::vector<Handle>& members) {
        uint32_t size;
        Handle g = ArenaAlloc(AliasGroupSize(static_cast<int>(members.size())));
        At<AliasGroup>(g)->memberCount = static_cast<uint16_t>(members.size());
        for (size_t i = 0; i < members.size(); ++i) {
            SetAliasMember(At<AliasGroup>(g), static_cast<int>(i), members[i]);
            if (i) At<PersonNode>(members[i])->aliasFlags |= kAliasMember;
        }
        InsertAliasGroup(members[0], g, &size);
        At<AliasGroup>(g)->fileOffset = WriteRecordAt(SmallRecordBuffer, BuildAliasRecord(g, false), kPlaceChoose);
        return g;
    }

    static Handle FindMovie(const char* title) {
        for (int s = 0; s < kSlotCount; ++s)
            for (Handle h = Model.movieLists[s]; h != kNull; h = At<MovieNode>(h)->next)
                if (!std::strcmp(MovieTitle(At<MovieNode>(h)), title)) return h;
        return kNull;
    }
    static Handle FindPerson(const char* name) {
        for (int s = 0; s < kSlotCount; ++s)
            for (Handle h = Model.personLists[s]; h != kNull; h = At<PersonNode>(h)->next)
                if (!std::strcmp(PersonName(At<PersonNode>(h)), name)) return h;
        return kNull;
    }

    // "type:name type:name" of a movie's staff, in record order.
    static std::string Staff(Handle movie) {
        std::string s;
        MovieNode* m = At<MovieNode>(movie);
        for (int i = 0; i < m->staffCount; ++i) {
            if (i) s += ' ';
            s += std::to_string(StaffType(m, i)) + ":" + PersonName(At<PersonNode>(StaffPerson(m, i)));
        }
        return s;
    }
    static std::string Staff(const char* title) {
        Handle m = FindMovie(title);
        return m == kNull ? "(none)" : Staff(m);
    }
    // The alias groups: "representative=other,other;..." in list order.
    static std::string Groups() {
        std::string s;
        for (Handle g = Model.aliasGroups; g != kNull; g = At<AliasGroup>(g)->next) {
            const AliasGroup* a = At<AliasGroup>(g);
            if (!s.empty()) s += ';';
            for (int i = 0; i < a->memberCount; ++i) {
                s += i == 0 ? "" : i == 1 ? "=" : ",";
                s += PersonName(At<PersonNode>(AliasMember(a, i)));
            }
        }
        return s;
    }
    // Every movie: "title|staff", sorted.
    static std::vector<std::string> MoviesAndStaff() {
        std::vector<std::string> v;
        for (int s = 0; s < kSlotCount; ++s)
            for (Handle h = Model.movieLists[s]; h != kNull; h = At<MovieNode>(h)->next)
                v.push_back(std::string(MovieTitle(At<MovieNode>(h))) + "|" + Staff(h));
        std::sort(v.begin(), v.end());
        return v;
    }

    // Closes the file and loads it again; 0 on success. The boxes shown are in sys.boxes.
    int Reload() {
        sys.ClearFaults();
        StatusWord = 0;
        CloseFile(&Catalogue);
        ResetModel();
        ClearHistory();
        EXPECT_EQ(OpenFile(&Catalogue, path.c_str(), kOpenExisting, kFlagWriteThrough), 0);
        return LoadCatalogue();
    }

    // The model as DumpModel pictures it, with each person's appearances in a fixed order (the
    // writers link new appearances at the front, a load in file order).
    static std::string CanonicalDump() {
        ArrangeKnownCountries();
        std::istringstream in(DumpModel());
        std::string out, line;
        while (std::getline(in, line)) {
            if (line.size() > 1 && line[0] == 'P') {
                size_t colon = line.find(':');
                std::istringstream items(line.substr(colon + 1));
                std::vector<std::string> links;
                for (std::string t; items >> t;) links.push_back(t);
                std::sort(links.begin(), links.end());
                line = line.substr(0, colon + 1);
                for (const std::string& t : links) line += " " + t;
            }
            out += line + "\n";
        }
        return out;
    }

    // Writes nothing more, then checks that the model the edits left equals the model a load
    // of the file gives, without a message.
    void ExpectReloadMatches() {
        ASSERT_FALSE(StatusWord & kStatusFatalIo);
        ExpectConsistent();
        Model.undoOffset = 0;
        std::string before = CanonicalDump();
        size_t boxes = sys.boxes.size();
        ASSERT_EQ(Reload(), 0);
        EXPECT_EQ(sys.boxes.size(), boxes) << sys.Texts().back();
        EXPECT_EQ(CanonicalDump(), before);
    }
};

}  // namespace kv
