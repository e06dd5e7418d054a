// The genre tree's items, renaming, reordering and filing movies by genre.
#include "edit/detail_items.h"
#include "edit/genre_tree.h"

#include <cstdio>
#include <cstring>

#include "base/messages.h"
#include "base/text.h"
#include "platform/platform.h"
#include "store/file.h"
#include "store/status.h"
#include "store/writer.h"

namespace kv {

namespace {

constexpr int kLevel1 = 0, kLevel2 = 1;

// Movies per genre 1 number (any genre 2), and per genre 2 number (any genre 1, as the title
// index shows them for a genre 2 filter while the genre-2 setting is off).
void SumCounts(uint32_t byGenre1[16], uint32_t byGenre2[16]) {
    std::memset(byGenre1, 0, 16 * sizeof(uint32_t));
    std::memset(byGenre2, 0, 16 * sizeof(uint32_t));
    for (int code = 0; code < 256; ++code) {
        byGenre1[code >> 4] += Model.genreCodeCounts[code];
        byGenre2[code & 0x0F] += Model.genreCodeCounts[code];
    }
}

void AddItem(GenreTree* tree, int level, uint32_t value, const char* name, uint32_t first, const uint32_t* second) {
    GenreTreeItem& item = tree->items[tree->count++];
    item.level = level;
    item.expand = false;
    item.value = value;
    int cut = static_cast<int>(WholeCharPrefix(name, kMaxDefinitionName));
    if (second) {
        std::snprintf(item.text, sizeof item.text, "%.*s (%u/%u)", cut, name, first, *second);
    } else {
        std::snprintf(item.text, sizeof item.text, "%.*s (%u)", cut, name, first);
    }
}

const DefinitionNode* Node(Handle h) { return At<DefinitionNode>(h); }

// The level (0 or 1) and number of the genre a name item stands for.
void LevelAndNumber(uint32_t value, int* level, int* number) {
    uint8_t code = GenreItemCode(value);
    *level = (code & 0x0F) ? kLevel2 : kLevel1;
    *number = (code & 0x0F) ? (code & 0x0F) : code >> 4;
}

// The code a level's definition node carries for a genre number.
uint8_t DefinitionCode(int level, int number) {
    return static_cast<uint8_t>(level == kLevel1 ? number << 4 : number);
}

}  // namespace

GenreItemKind GenreItemKindOf(uint32_t value) {
    if (!(value & kGenreItemGenre)) return kGenreRootItem;
    if (value & kGenreItemSpecial) return (value & kGenreItemFirstLevel) ? kUndefinedGenreItem : kNoGenre2Item;
    return (value & kGenreItemFirstLevel) ? kGenre1Item : kGenre2Item;
}

bool GenreTreeAvailable() { return Model.genres[kLevel1].count > 0; }

void BuildGenreTree(uint16_t filter, uint16_t collapseMask, GenreTree* tree) {
    tree->count = 0;
    uint32_t byGenre1[16], byGenre2[16];
    SumCounts(byGenre1, byGenre2);
    const uint16_t* counts = Model.genreCodeCounts;
    const GenreLevel& level1 = Model.genres[kLevel1];
    const GenreLevel& level2 = Model.genres[kLevel2];

    AddItem(tree, 0, 0, "▽", Model.movieCount, nullptr);
    tree->items[0].expand = true;
    for (int i = 0; i < level1.count; ++i) {
        const DefinitionNode* d1 = Node(level1.byOrder[i]);
        int g = d1->code >> 4;
        if (byGenre1[g] == 0) continue;
        int parent = tree->count;
        uint32_t base = static_cast<uint32_t>(g) << 4;
        AddItem(tree, 1, static_cast<uint32_t>(i) << kGenreItemPositionShift | kGenreItemGenre | kGenreItemFirstLevel | base,
                d1->name, byGenre1[g], nullptr);
        int children = 0;
        for (int j = 0; j < level2.count; ++j) {
            const DefinitionNode* d2 = Node(level2.byOrder[j]);
            int h = d2->code & 0x0F;
            uint32_t pair = counts[base | h];
            if (pair == 0) continue;
            AddItem(tree, 2, static_cast<uint32_t>(j) << kGenreItemPositionShift | kGenreItemGenre | base | h, d2->name,
                    pair, &byGenre2[h]);
            ++children;
        }
        if (children) {
            if (counts[base]) {
                AddItem(tree, 2,
                        static_cast<uint32_t>(level2.count) << kGenreItemPositionShift | kGenreItemGenre | kGenreItemSpecial | base,
                        "---", counts[base], nullptr);
            }
            tree->items[parent].expand = !(collapseMask & (1u << g));
        }
    }
    if (counts[0]) {
        AddItem(tree, 1,
                static_cast<uint32_t>(level1.count) << kGenreItemPositionShift | kGenreItemGenre | kGenreItemSpecial |
                    kGenreItemFirstLevel,
                "ジャンル未定義", counts[0], nullptr);
    }

    int found = filter ? FindGenreTreeItem(*tree, filter) : 0;
    tree->selected = found > 0 ? found : 0;
    tree->filter = found > 0 ? filter : 0;
    tree->filterCleared = filter != 0 && found <= 0;
}

int FindGenreTreeItem(const GenreTree& tree, uint16_t filter) {
    for (int i = 0; i < tree.count; ++i) {
        if (GenreItemFilter(tree.items[i].value) == filter) return i;
    }
    return -1;
}

uint16_t CollapseMaskAfter(uint16_t mask, uint32_t value, bool expanded) {
    if (GenreItemKindOf(value) != kGenre1Item) return mask;
    uint16_t bit = static_cast<uint16_t>(1u << (GenreItemCode(value) >> 4));
    return expanded ? static_cast<uint16_t>(mask & ~bit) : static_cast<uint16_t>(mask | bit);
}

// ---------------------------------------------------------------------------------------------
// Renaming
// ---------------------------------------------------------------------------------------------

bool CanRenameGenreItem(uint32_t value) {
    GenreItemKind kind = GenreItemKindOf(value);
    return (kind == kGenre1Item || kind == kGenre2Item) && !InRecovery();
}

const char* GenreItemName(uint32_t value) {
    GenreItemKind kind = GenreItemKindOf(value);
    if (kind != kGenre1Item && kind != kGenre2Item) return "";
    int level, number;
    LevelAndNumber(value, &level, &number);
    return GenreName(Model.genres[level].byNumber, number);
}

RenameResult RenameGenre(uint32_t value, const char* text) {
    if (!CanRenameGenreItem(value) || text == nullptr || text[0] == 0) return kRenameCancelled;
    if (std::strlen(text) > static_cast<size_t>(kMaxDefinitionName) || !NameRoundTrips(text, false)) {
        ShowMessage(8);
        return kRenameRefused;
    }
    int level, number;
    LevelAndNumber(value, &level, &number);
    GenreLevel& genres = Model.genres[level];
    Handle old = genres.byNumber[number];
    if (old == kNull) return kRenameCancelled;  // the item outlived its genre
    if (!std::strcmp(Node(old)->name, text)) return kRenameUnchanged;
    if (FindGenreByName(genres.byNumber, text) <= kMaxGenres) {
        ShowMessage(36);
        return kRenameRefused;
    }
    Handle node = NewDefinitionNode(text);
    if (node == kNull) return kRenameFailed;  // the arena has asked the main window to close
    DefinitionNode* d = At<DefinitionNode>(node);
    d->code = Node(old)->code;
    d->order = Node(old)->order;
    if (WriteDefinition(&Catalogue, node, kBitsGenre) == kWriteFailed) {
        ArenaFree(node, sizeof(DefinitionNode));
        User().RequestClose();
        return kRenameFailed;
    }
    // The new record stands, so the old one can go: a stop in between leaves both, and the
    // load keeps the first of two genres with one code.
    genres.byNumber[number] = node;
    for (int i = 0; i < genres.count; ++i) {
        if (genres.byOrder[i] == old) genres.byOrder[i] = node;
    }
    DeleteDefinition(old, kBitsGenre);
    return kRenameDone;
}

// ---------------------------------------------------------------------------------------------
// Reordering
// ---------------------------------------------------------------------------------------------

bool CanDragGenreItem(uint32_t value) { return CanRenameGenreItem(value); }

namespace {

// Whether the item's position names its genre in the level's display order.
bool PositionHolds(const GenreLevel& genres, int level, uint32_t value) {
    int position = GenreItemPosition(value);
    if (position >= genres.count) return false;
    int itemLevel, number;
    LevelAndNumber(value, &itemLevel, &number);
    return genres.byOrder[position] != kNull && Node(genres.byOrder[position])->code == DefinitionCode(level, number);
}

}  // namespace

MoveResult MoveGenre(uint32_t source, uint32_t target, uint16_t* filter) {
    if (!CanDragGenreItem(source)) return kMoveNothing;
    GenreItemKind from = GenreItemKindOf(source), onto = GenreItemKindOf(target);
    int level = from == kGenre1Item ? kLevel1 : kLevel2;
    GenreLevel& genres = Model.genres[level];
    int to;
    if ((from == kGenre1Item && onto == kGenre1Item) || (from == kGenre2Item && onto == kGenre2Item)) {
        if (!PositionHolds(genres, level, target)) {
            ShowMessage(200, 13);
            return kMoveFailed;
        }
        to = GenreItemPosition(target);
    } else if ((from == kGenre1Item && onto == kUndefinedGenreItem) || (from == kGenre2Item && onto == kNoGenre2Item)) {
        to = genres.count - 1;
    } else {
        // the root; a name of one level onto an item of the other; a genre 1 name onto "---"
        // and a genre 2 name onto the undefined item, whose positions count the other level
        return kMoveNothing;
    }
    if (!PositionHolds(genres, level, source)) {
        ShowMessage(200, 13);
        return kMoveFailed;
    }
    int at = GenreItemPosition(source);
    if (at == to) return kMoveNothing;
    Handle moved = genres.byOrder[at];
    if (at < to) {
        for (int i = at; i < to; ++i) genres.byOrder[i] = genres.byOrder[i + 1];
    } else {
        for (int i = at; i > to; --i) genres.byOrder[i] = genres.byOrder[i - 1];
    }
    genres.byOrder[to] = moved;
    // Every name whose order byte is not its position gets it: the names of the range moved,
    // and any that a stop in an earlier reordering left out of step.
    for (int i = 0; i < genres.count; ++i) {
        DefinitionNode* d = At<DefinitionNode>(genres.byOrder[i]);
        if (d->order == i) continue;
        d->order = static_cast<uint8_t>(i);
        if (RewriteDefinitionCode(genres.byOrder[i], kBitsGenre)) {
            User().RequestClose();
            return kMoveFailed;
        }
    }
    *filter = GenreItemFilter(source);
    return kMoveDone;
}

int GenreSiblingTarget(const GenreTree& tree, int item, int direction) {
    if (item < 0 || item >= tree.count || !CanDragGenreItem(tree.items[item].value)) return -1;
    int level = tree.items[item].level;
    for (int k = item + direction; k >= 0 && k < tree.count; k += direction) {
        if (tree.items[k].level < level) return -1;  // the parent, or past the last child
        if (tree.items[k].level > level) continue;   // the children of a sibling
        // "---" and the undefined item always come last: past them is the end
        return CanDragGenreItem(tree.items[k].value) ? k : -1;
    }
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Dropping a movie
// ---------------------------------------------------------------------------------------------

DropResult DropMovieOnGenre(Handle movie, uint32_t target) {
    if (movie == kNull || InRecovery() || (StatusWord & kStatusMemoEditing)) return kDropNothing;
    MovieNode* m = At<MovieNode>(movie);
    uint8_t before = MovieGenre(m);
    uint8_t after = GenreItemCode(target);
    if (after == before) return kDropNothing;
    uint8_t fixed[kMovieHeadSize + kStaffEntrySize * kMaxStaff];
    if (ReadMovieFixedPart(fixed, movie, kNull) < 0) {
        User().RequestClose();
        return kDropFailed;
    }
    // One byte of the record: the file holds the old or the new genres, never anything else.
    // Memory follows only once the file has it.
    if (WriteAt(&Catalogue, &after, 1, m->fileOffset + kMovieGenreAt)) {
        User().RequestClose();
        return kDropFailed;
    }
    --Model.genreCodeCounts[before];
    ++Model.genreCodeCounts[after];
    m->summary = (m->summary & ~(0xFFu << kSummaryGenreShift)) | static_cast<uint32_t>(after) << kSummaryGenreShift;
    Model.usage[after >> 4] |= kUsageGenreUsed;
    Model.usage[16 + (after & 0x0F)] |= kUsageGenreUsed;
    return kDropChanged;
}

}  // namespace kv
