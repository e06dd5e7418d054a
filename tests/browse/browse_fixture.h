// A store fixture for the browsing tools: movies with viewing dates and production years,
// persons in numbered reading order, staff types and alias groups.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "store/store_fixture.h"

namespace kv {

class BrowseTest : public StoreTest {
public:
    void SetUp() override {
        StoreTest::SetUp();
        sys.SetToday({2024, 6, 15});  // production years are accepted up to 2025
    }
    // The reading of person or movie n: slot ア, second byte in order, so the index follows n.
    static std::string NumberedReading(int n) {
        return std::string(1, static_cast<char>(0xB1)) + static_cast<char>(0xB1 + n / 44) + static_cast<char>(0xB1 + n % 44);
    }
    Handle NumberedPerson(int n) {
        char name[8];
        std::snprintf(name, sizeof name, "P%02d", n);
        return AddPerson(NumberedReading(n).c_str(), name);
    }
    // A movie through the writer, with a viewing date and a year/country text.
    Handle AddMovieOn(const std::string& reading, const std::string& title, uint32_t date,
                      const std::vector<std::pair<uint8_t, Handle>>& staff = {}, const char* yearCountry = "1999/日本") {
        std::vector<MovieStaffSpec> s;
        for (auto& e : staff) s.push_back({e.first, e.second, nullptr});
        MovieSpec m;
        m.reading = reading.c_str();
        m.title = title.c_str();
        m.date = date;
        m.staff = s.data();
        m.staffCount = static_cast<int>(s.size());
        m.yearCountry = yearCountry;
        EXPECT_GT(BuildMovieRecord(MovieRecordBuffer, sizeof MovieRecordBuffer, m), 0u);
        Handle h = CommitMovie(0, 0);
        EXPECT_NE(h, kNull);
        return h;
    }
    void Delete(Handle movie) {
        sys.QueueAnswer(kIdYes);
        DeleteMovie(movie);
    }
    Handle DefineStaffType(const char* name, uint8_t code) {
        int r;
        Handle d = InsertDefinition(&Model.staffTypes, name, static_cast<uint16_t>(code | code << 8), &r);
        EXPECT_EQ(r, 0);
        Model.usage[code] |= kUsageStaffDefined;
        return d;
    }
    // An alias group in memory, the first member its representative.
    Handle MakeAliasGroup(const std::vector<Handle>& members) {
        Handle g = ArenaAlloc(AliasGroupSize(static_cast<int>(members.size())));
        At<AliasGroup>(g)->memberCount = static_cast<uint16_t>(members.size());
        for (size_t i = 0; i < members.size(); ++i) {
            SetAliasMember(At<AliasGroup>(g), static_cast<int>(i), members[i]);
            At<PersonNode>(members[i])->aliasFlags |= i == 0 ? (kAliasMember | kAliasFirst) : kAliasMember;
        }
        LinkAliasGroup(g);
        return g;
    }
};

}  // namespace kv
