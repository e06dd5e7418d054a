// A store fixture for the genre tree: a catalogue with four genre 1 names (display order not
// that of their numbers, one of them used by no movie unless asked), three genre 2 names, and
// movies in every kind of place the tree shows: pairs, a genre 1 without genre 2 beside pairs,
// a genre 1 with only pairs, one with no pairs, no genre at all.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "edit/genre_tree.h"
#include "store/commands.h"
#include "store/store_fixture.h"

namespace kv {

class GenreTreeTest : public StoreTest {
public:
    Handle DefineGenre(int level, int number, const char* name) {
        GenreLevel& g = Model.genres[level];
        Handle node = NewDefinitionNode(name);
        DefinitionNode* d = At<DefinitionNode>(node);
        d->code = static_cast<uint8_t>(level == 0 ? number << 4 : number);
        d->order = static_cast<uint8_t>(g.count);
        g.byNumber[number] = node;
        g.byOrder[g.count++] = node;
        EXPECT_NE(WriteDefinition(&Catalogue, node, kBitsGenre), kWriteFailed);
        return node;
    }
    Handle AddFilm(const std::string& reading, const char* title, uint8_t genreCode) {
        MovieSpec m;
        m.reading = reading.c_str();
        m.title = title;
        m.genreCode = genreCode;
        m.yearCountry = "1999/日本";
        m.memo = "memo";
        EXPECT_GT(BuildMovieRecord(MovieRecordBuffer, sizeof MovieRecordBuffer, m), 0u);
        Handle h = CommitMovie(0, 0);
        EXPECT_NE(h, kNull);
        return h;
    }
    // Genre 1: ドラマ (2), SF (1), 西部劇 (3), 時代劇 (4) in display order; genre 2: 宇宙 (1),
    // 怪獣 (2), 侍 (3). With `everyGenreUsed` 西部劇 gets a movie too (a reload would otherwise
    // drop it).
    void Populate(bool everyGenreUsed = false) {
        DefineGenre(0, 2, "ドラマ");
        DefineGenre(0, 1, "SF");
        DefineGenre(0, 3, "西部劇");
        DefineGenre(0, 4, "時代劇");
        DefineGenre(1, 1, "宇宙");
        DefineGenre(1, 2, "怪獣");
        DefineGenre(1, 3, "侍");
        space1 = AddFilm("A1", "宇宙1", 0x11);
        AddFilm("A2", "宇宙2", 0x11);
        AddFilm("A3", "SFだけ", 0x10);
        AddFilm("A4", "怪獣1", 0x12);
        AddFilm("B1", "ドラマ1", 0x20);
        AddFilm("B2", "ドラマ2", 0x20);
        AddFilm("C1", "宇宙の侍", 0x41);
        AddFilm("C2", "侍1", 0x43);
        AddFilm("D1", "なし1", 0x00);
        AddFilm("D2", "なし2", 0x00);
        if (everyGenreUsed) AddFilm("E1", "西部1", 0x30);
        ASSERT_FALSE(StatusWord & kStatusFatalIo);
    }
    // Opens the file again as the open command does (a normal load).
    void Reload() {
        sys.ClearFaults();
        StatusWord = 0;
        ASSERT_EQ(OpenCatalogueAt(path.c_str()), 0);
    }
    GenreTree Tree(uint16_t filter = 0, uint16_t collapse = 0) {
        GenreTree t;
        BuildGenreTree(filter, collapse, &t);
        return t;
    }
    // The item whose text begins with `name` followed by " (", under the genre 1 item `parent`
    // when one is given; -1 when none.
    static int ItemNamed(const GenreTree& t, const char* name, const char* parent = nullptr) {
        std::string want = std::string(name) + " (";
        int under = -1;
        for (int i = 0; i < t.count; ++i) {
            const GenreTreeItem& item = t.items[i];
            if (item.level == 1) under = i;
            if (std::strncmp(item.text, want.c_str(), want.size())) continue;
            if (!parent) return i;
            std::string p = std::string(parent) + " (";
            if (item.level == 2 && under >= 0 && !std::strncmp(t.items[under].text, p.c_str(), p.size())) return i;
        }
        return -1;
    }
    static uint32_t ValueOf(const GenreTree& t, const char* name, const char* parent = nullptr) {
        int i = ItemNamed(t, name, parent);
        EXPECT_GE(i, 0) << name;
        return i >= 0 ? t.items[i].value : 0;
    }
    // The names of a level in display order.
    static std::vector<std::string> Order(int level) {
        std::vector<std::string> names;
        const GenreLevel& g = Model.genres[level];
        for (int i = 0; i < g.count; ++i) names.push_back(At<DefinitionNode>(g.byOrder[i])->name);
        return names;
    }
    static Handle MovieTitled(const char* title) {
        for (int s = 0; s < kSlotCount; ++s)
            for (Handle h = Model.movieLists[s]; h != kNull; h = At<MovieNode>(h)->next)
                if (!std::strcmp(MovieTitle(At<MovieNode>(h)), title)) return h;
        return kNull;
    }

    Handle space1 = kNull;  // "宇宙1", SF / 宇宙
};

}  // namespace kv
