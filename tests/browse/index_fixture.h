// Helpers of the browsing tests: a model of movies and persons filed by reading, genre and
// staff type definitions, and a list box that records what the index fill gives it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "browse/index_grid.h"
#include "browse/movie_display.h"
#include "browse/title_index.h"
#include "store/model.h"
#include "store/status.h"
#include "support/reading_key.h"

namespace kv {

// The list box of the index: its rows, and what Begin and End were told.
class RecordingView : public IndexListView {
public:
    void Begin() override {
        ++begins;
        rows.clear();
        fillingFlagSeen = (StatusWord & kStatusFilling) != 0;
    }
    void AddRow(const char* text) override { rows.push_back(text); }
    void End(int extent, int row) override {
        ++ends;
        horizontalExtent = extent;
        selectedRow = row;
    }
    std::vector<std::string> rows;
    int begins = 0, ends = 0;
    int horizontalExtent = -1, selectedRow = -2;
    bool fillingFlagSeen = false;
};

inline std::string NamesOf(const std::string& key, const std::string& name) { return key + '\0' + name + '\0'; }

// A movie node filed by the key of its kana reading (model only, no record).
inline Handle ModelMovie(const char* reading, const char* title, uint8_t genre = 0) {
    std::string n = NamesOf(Key(reading), title);
    Handle h = InsertNamed(&Model.movieLists[SlotOfNames(n.c_str())], n.c_str(), kMovieKind, 0, 0);
    At<MovieNode>(h)->summary = static_cast<uint32_t>(genre) << kSummaryGenreShift;
    return h;
}

// A person node; with a movie it gets an appearance in it.
inline Handle ModelPerson(const char* reading, const char* name, Handle movie = kNull) {
    std::string n = NamesOf(Key(reading), name);
    Handle h = InsertNamed(&Model.personLists[SlotOfNames(n.c_str())], n.c_str(), kPersonKind, 0, 0);
    if (movie != kNull) {
        EXPECT_TRUE(AddAppearance(h, 0, movie));
    }
    return h;
}

// Genre number g of a level (0 or 1) named `name`.
inline void DefineGenre(int level, int g, const char* name) {
    Handle node = NewDefinitionNode(name);
    At<DefinitionNode>(node)->code = static_cast<uint8_t>(level == 0 ? g << 4 : g);
    Model.genres[level].byNumber[g] = node;
    Model.genres[level].byOrder[Model.genres[level].count++] = node;
}

// The whole characters of a CP932 text: no lead byte without its trail byte.
inline bool WholeCharsOnly(const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (!IsLeadByte(c)) continue;
        if (i + 1 >= s.size()) return false;
        unsigned char t = static_cast<unsigned char>(s[i + 1]);
        if (t < 0x40 || t == 0x7F || t > 0xFC) return false;
        ++i;
    }
    return true;
}

// The lines of a CR LF text.
inline std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    for (;;) {
        size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) return lines;
        at = end + 2;
    }
}

// Resets what the browsing code and the model keep.
inline void ResetBrowsing() {
    StatusWord = 0;
    GenreFilterFollowsGenre1 = false;
    ResetModel();
    ResetBrowseState();
}

}  // namespace kv
