// The title index: the genre filter, the visible entries of both indexes.
#include "browse/title_index.h"

#include <gtest/gtest.h>

#include <string>

#include "store/status.h"
#include "support/platform_fixture.h"

namespace kv {
namespace {

class TitleIndexTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        StatusWord = 0;
        GenreFilter = 0;
        ResetModel();
    }
    void TearDown() override {
        GenreFilter = 0;
        ResetModel();
        PlatformTest::TearDown();
    }
    static std::string Names(const char* reading, const char* name) {
        return std::string(reading) + '\0' + name + '\0';
    }
    Handle Movie(const char* reading, const char* title, uint8_t genre = 0) {
        std::string n = Names(reading, title);
        Handle h = InsertNamed(&Model.movieLists[SlotOfNames(n.c_str())], n.c_str(), kMovieKind, 0, 0);
        At<MovieNode>(h)->summary = static_cast<uint32_t>(genre) << kSummaryGenreShift;
        return h;
    }
};

TEST_F(TitleIndexTest, GenreFilter) {
    struct {
        uint16_t filter;
        uint8_t genre;
        bool follows;
        bool passes;
    } cases[] = {
        {0x0000, 0x35, false, true},
        {0x0035, 0x35, false, true},
        {0x0030, 0x35, false, false},   // genre 1 alone named, no "any genre 2" bit
        {0x2030, 0x35, false, true},    // genre 1 with any genre 2
        {0x2030, 0x45, false, false},
        {0x0005, 0x45, false, true},    // a genre 2 of any genre 1
        {0x0005, 0x45, true, false},    // ... unless it must follow genre 1
        {0x0005, 0x05, true, true},
        {0x0035, 0x36, false, false},
    };
    for (auto& c : cases) {
        MovieNode m{};
        m.summary = static_cast<uint32_t>(c.genre) << kSummaryGenreShift;
        EXPECT_EQ(PassesGenreFilter(&m, {c.filter, c.follows}), c.passes) << std::hex << c.filter << " " << int(c.genre);
    }
}

TEST_F(TitleIndexTest, VisibleMoviesAndPersonsSkipTheFilteredAndThoseWithoutAppearances) {
    Movie("ｱ", "1", 0x10);
    Handle second = Movie("ｱｱ", "2", 0x20);
    Movie("ｶ", "3", 0x20);
    TitleFilter f{0x20, false};
    EXPECT_EQ(NthVisibleMovie(Model.movieLists[0], 0, f), second);
    EXPECT_EQ(NthVisibleMovie(Model.movieLists[0], 1, f), kNull);
    EXPECT_EQ(FirstVisibleMovieSlot(f), 0);
    f.word = 0x30;
    EXPECT_EQ(FirstVisibleMovieSlot(f), -1);

    std::string a = Names("ｻ", "a"), b = Names("ｻｻ", "b");
    InsertNamed(&Model.personLists[10], a.c_str(), kPersonKind, 70, 0);
    Handle pb = InsertNamed(&Model.personLists[10], b.c_str(), kPersonKind, 80, 0);
    EXPECT_EQ(FirstVisiblePersonSlot(), -1);
    ASSERT_TRUE(AddAppearance(pb, 1, second));
    EXPECT_EQ(NthVisiblePerson(Model.personLists[10], 0), pb);
    EXPECT_EQ(FirstVisiblePersonSlot(), 10);
}

}  // namespace
}  // namespace kv
