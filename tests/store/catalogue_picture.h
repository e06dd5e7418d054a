// The whole catalogue as a loaded model holds it, one entry per thing a user can lose: each
// movie (its names, date, genre codes, information part with the supplement, image name and
// staff memo block, its staff as type codes and persons by reading and name, its memo), each
// person that a movie names (its personal information), each alias group, each definition by
// its code (staff types, detail items with their attributes, genres), the fonts, the image
// folder and the header's settings. Nodes are named by what they hold, not by file offsets, so
// that the catalogue before an edit, after it and after a stop part way can be compared entry
// by entry: after a stop every entry must stand as it stood or as the edit leaves it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "store/model.h"
#include "store/writer.h"

namespace kv {

using CataloguePicture = std::map<std::string, std::string>;

inline std::string PersonKey(Handle person) {
    const PersonNode* p = At<PersonNode>(person);
    return std::string(PersonReading(p)) + ":" + PersonName(p);
}

// Adds an entry; a second thing of the same key gets "#2", and so on.
inline void AddPictureEntry(CataloguePicture* picture, const std::string& key, const std::string& value) {
    std::string k = key;
    for (int n = 2; picture->count(k); ++n) k = key + "#" + std::to_string(n);
    (*picture)[k] = value;
}

inline CataloguePicture PictureCatalogue() {
    CataloguePicture picture;
    std::set<Handle> named;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        for (Handle h = Model.movieLists[slot]; h != kNull; h = At<MovieNode>(h)->next) {
            CurrentRecord r;
            EXPECT_EQ(ReadMovieInfo(&r, h, 0), 0);
            MovieNode* m = At<MovieNode>(h);
            std::string v = std::to_string(MovieDate(m)) + "|" + std::to_string(MovieGenre(m)) + "|" +
                            std::string(r.text, r.infoLength) + "|";
            for (int i = 0; i < m->staffCount; ++i) {
                Handle p = StaffPerson(m, i);
                named.insert(p);
                v += "[" + std::to_string(StaffType(m, i)) + " " + PersonKey(p) + "]";
            }
            v += "|" + std::string(r.text + r.infoLength);
            AddPictureEntry(&picture, "movie " + std::string(MovieReading(m)) + "|" + MovieTitle(m), v);
        }
    }
    for (Handle p : named) {
        char info[kMaxRecordLength + 1];
        EXPECT_GE(ReadPersonInfo(p, info), 0);
        AddPictureEntry(&picture, "person " + PersonKey(p), info);
    }
    for (Handle g = Model.aliasGroups; g != kNull; g = At<AliasGroup>(g)->next) {
        std::string names;
        for (int i = 0; i < At<AliasGroup>(g)->memberCount; ++i)
            names += (i ? "=" : "") + PersonKey(AliasMember(At<AliasGroup>(g), i));
        AddPictureEntry(&picture, "group " + names, "");
    }
    const struct {
        const char* label;
        const DefinitionTable* table;
    } tables[] = {{"staff type ", &Model.staffTypes}, {"movie item ", &Model.movieItems}, {"person item ", &Model.personItems}};
    for (const auto& t : tables) {
        for (Handle h = t.table->head; h != kNull; h = At<DefinitionNode>(h)->next) {
            const DefinitionNode* d = At<DefinitionNode>(h);
            // a detail item's code holds its attribute; the order is the table's own
            AddPictureEntry(&picture, t.label + std::to_string(d->code & t.table->codeMask),
                            std::string(d->name) + " " + std::to_string(d->code));
        }
    }
    for (int level = 0; level < 2; ++level) {
        for (int n = 1; n <= kMaxGenres; ++n) {
            const char* name = GenreName(Model.genres[level].byNumber, n);
            if (name && name[0]) AddPictureEntry(&picture, "genre " + std::to_string(level) + "/" + std::to_string(n), name);
        }
    }
    for (int id = 0; id < 256; ++id) {
        Handle f = FindFontById(static_cast<uint8_t>(id));
        if (f != kNull) AddPictureEntry(&picture, "font " + std::to_string(id), At<FontNode>(f)->face);
    }
    if (Model.imageFolder != kNull) {
        AddPictureEntry(&picture, "image folder", reinterpret_cast<const char*>(ArenaPtr(Model.imageFolder)));
    }
    // the header's settings; the last movie shown is where the file's records happen to stand
    FileHeader h = CurrentHeader;
    h.lastMovieSlot = 0;
    h.lastMovieOffset = 0;
    AddPictureEntry(&picture, "header", std::string(reinterpret_cast<const char*>(&h), sizeof h));
    return picture;
}

// After a stop: every entry stands as before or as after (or is one of `between`, a state an
// edit passes through: key and value), and every entry that both hold stands. A second entry of
// a key ("#2") may be any form of the key.
inline void ExpectPictureBetween(const std::string& what, const CataloguePicture& before, const CataloguePicture& after,
                                 const CataloguePicture& now, const CataloguePicture& between = {}) {
    auto holds = [](const CataloguePicture& p, const std::string& k, const std::string& v) {
        auto f = p.find(k);
        return f != p.end() && f->second == v;
    };
    for (const auto& e : now) {
        // a record rewritten elsewhere may stand twice after a stop between its new copy and
        // the freeing of the old one: a second entry of a key is one of the key's forms too
        std::string key = e.first;
        size_t mark = key.rfind('#');
        if (!before.count(key) && !after.count(key) && mark != std::string::npos) key.resize(mark);
        EXPECT_TRUE(holds(before, key, e.second) || holds(after, key, e.second) || holds(between, key, e.second))
            << what << ": " << e.first << " in neither form: " << e.second;
    }
    for (const auto& e : before) {
        if (after.count(e.first)) {
            EXPECT_TRUE(now.count(e.first)) << what << ": " << e.first << " was lost";
        }
    }
}

}  // namespace kv
