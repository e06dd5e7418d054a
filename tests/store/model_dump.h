// A text picture of the whole model, naming nodes by their file offsets, so that a model built
// by the writers and the same catalogue loaded back can be compared field by field.
#pragma once

#include <cstdio>
#include <string>

#include "store/productions.h"
#include "store/model.h"

namespace kv {

// Renders the global model as one string. DumpModel walks the movie and person lists slot by slot,
// then the alias groups, definition tables, genres, code counts, fonts, image folder, free records
// and the production lists, appending to the same text. Arena handles are followed but not
// printed, so two models laid out differently in memory give equal text when their fields and list
// orders agree. Hex spells names as digit pairs, which keeps the NUL between reading and name, and
// double-byte characters, visible in a failed comparison.
inline std::string Hex(const char* s, size_t n) {
    std::string out;
    char b[4];
    for (size_t i = 0; i < n; ++i) {
        // The cast stops sign extension: a negative char such as 0x82 would otherwise print as
        // FFFFFF82 and be cut to "FFF" by the four-byte buffer.
        std::snprintf(b, sizeof b, "%02X", static_cast<unsigned char>(s[i]));
        out += b;
    }
    return out;
}

// Changes nothing in the model. Staff persons, the movies of appearances and alias members are
// followed without a null test, so these handles must be set before a dump.
inline std::string DumpModel() {
    std::string d;
    char line[512];
    // One call adds at most 511 bytes, because snprintf cuts the rest; staff, appearances and
    // members therefore go in with one call per element. A Hex temporary in the arguments lives
    // until the whole call ends, so its c_str() stays valid while it is formatted.
    auto add = [&](const char* fmt, auto... args) {
        std::snprintf(line, sizeof line, fmt, args...);
        d += line;
    };
    add("movies %u\n", Model.movieCount);
    for (int s = 0; s < kSlotCount; ++s) {
        for (Handle h = Model.movieLists[s]; h != kNull; h = At<MovieNode>(h)->next) {
            MovieNode* m = At<MovieNode>(h);
            add("M%d @%u %s len=%u fixed=%u sum=%08X year=%u T=%u staffAt=%u rl=%u:", s, m->fileOffset,
                Hex(m->names, NamesLength(m->names)).c_str(), m->recordLength, m->fixedLength, m->summary,
                m->productionYear, m->infoHalf, m->staffOffset, m->readingLength);
            for (int i = 0; i < m->staffCount; ++i)
                add(" %u/%u", StaffType(m, i), At<PersonNode>(StaffPerson(m, i))->fileOffset);
            d += "\n";
        }
    }
    for (int s = 0; s < kSlotCount; ++s) {
        for (Handle h = Model.personLists[s]; h != kNull; h = At<PersonNode>(h)->next) {
            PersonNode* p = At<PersonNode>(h);
            add("P%d @%u %s flags=%02X info=%u rl=%u:", s, p->fileOffset, Hex(p->names, NamesLength(p->names)).c_str(),
                p->aliasFlags, p->infoLength, p->readingLength);
            // Links print in chain order, newest first, so two dumps agree only if the appearances
            // were added in the same order.
            for (Handle l = p->appearances; l != kNull; l = At<AppearanceLink>(l)->next)
                add(" %u/%u", At<AppearanceLink>(l)->staffType, At<MovieNode>(At<AppearanceLink>(l)->movie)->fileOffset);
            d += "\n";
        }
    }
    for (Handle g = Model.aliasGroups; g != kNull; g = At<AliasGroup>(g)->next) {
        AliasGroup* a = At<AliasGroup>(g);
        add("A @%u:", a->fileOffset);
        for (int i = 0; i < a->memberCount; ++i) add(" %u", At<PersonNode>(AliasMember(a, i))->fileOffset);
        d += "\n";
    }
    const DefinitionTable* tables[] = {&Model.staffTypes, &Model.movieItems, &Model.personItems};
    for (const DefinitionTable* t : tables) {
        d += "T";
        for (Handle h = t->head; h != kNull; h = At<DefinitionNode>(h)->next) {
            DefinitionNode* n = At<DefinitionNode>(h);
            add(" %u:%02X/%u:%s", n->fileOffset, n->code, n->order, Hex(n->name, std::strlen(n->name)).c_str());
        }
        d += "\n";
    }
    for (int level = 0; level < 2; ++level) {
        const GenreLevel& g = Model.genres[level];
        add("G%d count=%d:", level + 1, g.count);
        // Number 0 stands for no genre, so the numbers run from 1 to 15. Printing the number
        // beside each node makes a gap visible.
        for (int i = 1; i <= 15; ++i) {
            if (g.byNumber[i]) {
                DefinitionNode* n = At<DefinitionNode>(g.byNumber[i]);
                add(" %d=%u:%02X/%u", i, n->fileOffset, n->code, n->order);
            }
        }
        d += " order:";
        for (int i = 0; i < g.count; ++i) add(" %u", At<DefinitionNode>(g.byOrder[i])->fileOffset);
        d += "\n";
    }
    d += "counts:";
    for (int i = 0; i < 256; ++i) {
        // Codes with a zero count are left out; a count that wrongly stayed above zero still
        // shows.
        if (Model.genreCodeCounts[i]) add(" %02X=%u", i, Model.genreCodeCounts[i]);
    }
    d += "\nfonts:";
    for (Handle h = Model.fonts; h != kNull; h = At<FontNode>(h)->next)
        add(" %u/%u/%s", At<FontNode>(h)->id, At<FontNode>(h)->recordOffset,
            Hex(At<FontNode>(h)->face, std::strlen(At<FontNode>(h)->face)).c_str());
    d += "\nfolder:";
    if (Model.imageFolder) add(" %u %s", Model.imageFolderOffset, reinterpret_cast<char*>(ArenaPtr(Model.imageFolder)));
    d += "\nfree:";
    for (Handle h = Model.freeRecords; h != kNull; h = At<FreeNode>(h)->next)
        add(" %u+%u", At<FreeNode>(h)->offset, At<FreeNode>(h)->length);
    d += "\nyears:";
    for (const YearText& y : KnownProductions().years) add(" %d=%s", y.year, Hex(y.text.data(), y.text.size()).c_str());
    d += "\ncountries:";
    for (const CountryText& c : KnownProductions().countries) add(" %u=%s", c.uses, Hex(c.text.data(), c.text.size()).c_str());
    d += "\nundo: " + std::to_string(Model.undoOffset) + "\n";
    return d;
}

}  // namespace kv
