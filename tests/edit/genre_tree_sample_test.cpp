// The genre tree of the sample catalogue (written by kvtool sample, opened as the program opens
// it) against a tree worked out here from the sample's own table: genre names numbered and
// ordered by first use, counts per name and per pair, "---" and the open items.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "edit/genre_tree.h"
#include "kvtool/sample_data.h"
#include "store/commands.h"
#include "support/platform_fixture.h"

namespace kv {
namespace {

using kvtool::kSampleFilmCount;
using kvtool::kSampleFilms;

// One row of the tree in a form that can be compared: level 0 is the root, 1 a genre 1 name or the
// undefined item, 2 a genre 2 name or "---". The equality lets whole vectors be compared, and the
// stream operator lets gtest print them when they differ.
struct Item {
    int level;
    std::string text;
    bool expand;
    bool operator==(const Item& o) const { return level == o.level && text == o.text && expand == o.expand; }
};

std::ostream& operator<<(std::ostream& os, const Item& i) { return os << i.level << " " << i.text << (i.expand ? " +" : ""); }

// Works in two passes: the films are tallied by genre 1, by genre 2 and by pair while the names
// are collected, then the rows are laid out from the tallies. It calls nothing of the tree code,
// so the two results are reached independently. The genre 1 names go back to the caller in display
// order.
std::vector<Item> ExpectedTree(uint16_t collapse, std::vector<std::string>* genre1Names) {
    std::vector<std::string> names1, names2;
    std::map<std::string, int> byGenre1, byGenre2, withoutGenre2;
    std::map<std::pair<std::string, std::string>, int> pairs;
    int none = 0;
    // The linear search keeps the names in order of first use, which a map would lose by sorting
    // them.
    auto note = [](std::vector<std::string>* names, const char* name) {
        for (const std::string& n : *names)
            if (n == name) return;
        names->push_back(name);
    };
    for (int i = 0; i < kSampleFilmCount; ++i) {
        const kvtool::SampleFilm& f = kSampleFilms[i];
        if (!f.genre1) {
            ++none;
            continue;
        }
        note(&names1, f.genre1);
        ++byGenre1[f.genre1];
        if (f.genre2) {
            note(&names2, f.genre2);
            ++byGenre2[f.genre2];
            ++pairs[{f.genre1, f.genre2}];
        } else {
            ++withoutGenre2[f.genre1];
        }
    }
    std::vector<Item> items = {{0, "▽ (" + std::to_string(kSampleFilmCount) + ")", true}};
    for (size_t g = 0; g < names1.size(); ++g) {
        const std::string& n1 = names1[g];
        size_t parent = items.size();
        items.push_back({1, n1 + " (" + std::to_string(byGenre1[n1]) + ")", false});
        bool children = false;
        for (const std::string& n2 : names2) {
            auto p = pairs.find({n1, n2});
            if (p == pairs.end()) continue;
            // The first number counts the pair, the second the genre 2 name under every genre 1: 2
            // films here and 1 elsewhere read "(2/3)".
            items.push_back({2, n2 + " (" + std::to_string(p->second) + "/" + std::to_string(byGenre2[n2]) + ")", false});
            children = true;
        }
        if (children) {
            // Only a genre 1 with genre 2 rows gets "---"; without them its own count already says
            // the same.
            if (withoutGenre2[n1]) items.push_back({2, "--- (" + std::to_string(withoutGenre2[n1]) + ")", false});
            items[parent].expand = !(collapse & (1u << (g + 1)));  // numbered from 1 by first use
        }
    }
    if (none) items.push_back({1, "ジャンル未定義 (" + std::to_string(none) + ")", false});
    *genre1Names = names1;
    return items;
}

class SampleGenreTreeTest : public PlatformTest {};

TEST_F(SampleGenreTreeTest, TheSamplesTreeFollowsItsTable) {
    std::string sample = Path("sample.dat");
    ASSERT_EQ(std::system((std::string(KV_KVTOOL) + " sample " + sample + " >/dev/null").c_str()), 0);
    ASSERT_EQ(OpenCatalogueAt(sample.c_str()), 0);
    EXPECT_TRUE(sys.boxes.empty());
    ASSERT_TRUE(GenreTreeAvailable());
    // Mask 0x0006 has bits 1 and 2 set, so the first two genre 1 names must come out closed even
    // if they have children.
    for (uint16_t collapse : {uint16_t{0}, uint16_t{0x0006}}) {
        SCOPED_TRACE(collapse);
        std::vector<std::string> names1;
        std::vector<Item> want = ExpectedTree(collapse, &names1);
        GenreTree t;
        BuildGenreTree(0, collapse, &t);
        std::vector<Item> got;
        for (int i = 0; i < t.count; ++i) got.push_back({t.items[i].level, t.items[i].text, t.items[i].expand});
        EXPECT_EQ(got, want);
        // the genre 1 items carry their names' positions in the display order
        for (int i = 0; i < t.count; ++i) {
            // The undefined item is at level 1 as well but stands for no name, so the kind and not
            // the level decides what may index names1.
            if (GenreItemKindOf(t.items[i].value) != kGenre1Item) continue;
            int position = GenreItemPosition(t.items[i].value);
            ASSERT_LT(position, static_cast<int>(names1.size()));
            EXPECT_EQ(GenreItemName(t.items[i].value), names1[position]);
        }
    }
    CloseFile(&Catalogue);
}

}  // namespace
}  // namespace kv
