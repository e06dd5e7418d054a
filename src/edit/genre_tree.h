// The genre tree's core: the items of the two-level tree with their movie counts, the filter
// word each item gives the title index, renaming a genre in place, reordering the genres of a
// level, filing a movie under a genre by dropping it on an item, and the collapse mask kept in
// the settings. The tree window (a tree view) inserts the items and calls these; nothing here
// touches a window, the settings record or the title index: the window passes the filter and
// the collapse mask in and stores what comes back.
#pragma once

#include <cstdint>

#include "store/model.h"

namespace kv {

// An item's value (the tree item's parameter):
//   bits 0-7   the GenreCode it stands for (genre 1 number in bits 4-7, genre 2 in bits 0-3)
//   0x2000     a first-level item of a genre 1 name, or the undefined item
//   0x4000     a special item ("---" or the undefined item): not dragged, not renamed
//   0x8000     a genre item (every item but the root)
//   bits 16-31 the name's position in the display order of its level ("---": the number of
//              genre 2 names; the undefined item: the number of genre 1 names)
// Its low half is the `GenreFilter` the item selects; the title index reads 0x2000 as "genre 1
// with any genre 2" and 0x4000 as "genre 1 with no genre 2".
enum : uint32_t {
    kGenreItemFirstLevel = 0x2000,
    kGenreItemSpecial = 0x4000,
    kGenreItemGenre = 0x8000,
    kGenreItemPositionShift = 16,
};

enum GenreItemKind {
    kGenreRootItem,       // "▽": every movie
    kGenre1Item,          // a genre 1 name
    kGenre2Item,          // a genre 2 name under a genre 1 name
    kNoGenre2Item,        // "---": the movies of a genre 1 without a genre 2
    kUndefinedGenreItem,  // "ジャンル未定義": the movies without genre
};
GenreItemKind GenreItemKindOf(uint32_t value);

inline uint16_t GenreItemFilter(uint32_t value) { return static_cast<uint16_t>(value & 0xFFFF); }
inline uint8_t GenreItemCode(uint32_t value) { return static_cast<uint8_t>(value & 0xFF); }
inline int GenreItemPosition(uint32_t value) { return static_cast<int>(value >> kGenreItemPositionShift); }

// One item, in the order the tree shows them (a genre 1 item is followed by its children).
constexpr int kGenreItemTextSize = 48;  // 27 bytes of name and " (65535/65535)"
struct GenreTreeItem {
    int level = 0;       // 0 the root; 1 under the root; 2 under the level-1 item before it
    bool expand = false; // open it: the root, and a genre 1 item with children that the user
                         // has not collapsed
    uint32_t value = 0;
    char text[kGenreItemTextSize] = {};
};

// Root, 15 genre 1 items with up to 15 genre 2 items and "---" each, the undefined item.
constexpr int kMaxGenreTreeItems = 1 + kMaxGenres * (kMaxGenres + 2) + 1;

struct GenreTree {
    int count = 0;
    GenreTreeItem items[kMaxGenreTreeItems];
    int selected = 0;          // the item to select: the one of the filter, else the root (0)
    uint16_t filter = 0;       // the filter after the rebuild: the one passed in while its item
                               // exists, else 0
    bool filterCleared = false;  // a filter was passed in and its item is gone
};

// Command 40033 opens the tree only when genre 1 names exist.
bool GenreTreeAvailable();

// The tree of the catalogue as it stands: the root with the number of movies; in display order
// each genre 1 name that some movie has, with the genre 2 names it is combined with and "---"
// for its movies without genre 2 (only when it has genre 2 children); "ジャンル未定義" when
// movies without genre exist. Bit G of the collapse mask keeps the item of genre 1 number G
// closed. The item whose filter is `filter` is selected (the root when there is none).
//
// The window builds the tree when it opens and again after every change of genres or movies
// while it is open: it subscribes to the store's changes (store/changes.h), every one of which
// calls for a rebuild (new genre names come with the movie dialog's registrations and rewrites),
// and rebuilds after its own renames, moves and drops, which the store does not announce. The
// rebuild waits until the command that made the change has ended (the window posts itself a
// message): while a change is announced the counts may still be on their way. It then
// refills the tree view with the items, keeping `GenreFilter` = `filter` of the result; when
// `filterCleared`, the filtered genre has gone and the title index is to be refilled without
// filter. While it refills, selection notifications are to be ignored.
void BuildGenreTree(uint16_t filter, uint16_t collapseMask, GenreTree* tree);

// The index of the item whose low half is `filter`, or -1.
int FindGenreTreeItem(const GenreTree& tree, uint16_t filter);

// The collapse mask after the user expanded or collapsed an item (only genre 1 items count).
uint16_t CollapseMaskAfter(uint16_t mask, uint32_t value, bool expanded);

// ---------------------------------------------------------------------------------------------
// Renaming (label editing, F2, the context menu, command 40023)
// ---------------------------------------------------------------------------------------------

// Whether the item's name can be edited: a genre name item, outside recovery mode.
bool CanRenameGenreItem(uint32_t value);
// The plain name the edit starts with ("" for the root and the special items).
const char* GenreItemName(uint32_t value);

enum RenameResult {
    kRenameCancelled,  // no text: nothing happens
    kRenameUnchanged,  // the current name: nothing is written
    kRenameRefused,    // message 8 (longer than 27 bytes) or 36 (the level has the name already)
    kRenameDone,       // the new definition record is written and the old one freed
    kRenameFailed,     // the new name could not be made or written: the main window is asked
                       // to close
};
// Accepts the edited text of a genre name item. The tree is to be rebuilt, the index caption
// updated and the movie shown again afterwards, whatever the result.
RenameResult RenameGenre(uint32_t value, const char* text);

// ---------------------------------------------------------------------------------------------
// Reordering (drag within the tree, Shift+Up and Shift+Down)
// ---------------------------------------------------------------------------------------------

// A drag may start on a genre name item, outside recovery mode.
bool CanDragGenreItem(uint32_t value);

enum MoveResult {
    kMoveNothing,  // the drop does not move anything
    kMoveDone,     // the order bytes are rewritten; *filter is the moved item's filter
    kMoveFailed,   // a rewrite failed (the main window is asked to close), or a position was
                   // impossible (message 200 with 13)
};
// Moves the source item's name to the position the target names in the display order of the
// source's level; the names in between shift by one. A genre 1 name goes onto a genre 1 item
// or, to the last position, onto "ジャンル未定義"; a genre 2 name onto a genre 2 item or, to the
// last position, onto "---". Other drops do nothing. On kMoveDone the tree is to be rebuilt
// with the returned filter and the title index refilled (hint 1).
MoveResult MoveGenre(uint32_t source, uint32_t target, uint16_t* filter);

// The item Shift+Up (direction -1) or Shift+Down (+1) moves the item onto: its previous or
// next sibling, or -1 at the ends and for items that cannot be dragged.
int GenreSiblingTarget(const GenreTree& tree, int item, int direction);

// ---------------------------------------------------------------------------------------------
// Dropping a movie on an item
// ---------------------------------------------------------------------------------------------

enum DropResult {
    kDropNothing,  // the movie has these genres already (or the drop is not allowed now)
    kDropChanged,  // the movie's GenreCode is rewritten in the file and in memory
    kDropFailed,   // the record disagreed with memory (message 46) or the byte could not be
                   // written: the main window is asked to close
};
// Gives the movie the genres of the item: the root and "ジャンル未定義" remove both genres, a
// genre 1 item and "---" set genre 1 and clear genre 2. Nothing happens in recovery mode or while
// the memo is being edited. On kDropChanged the tree is to be rebuilt, the display refresh of
// the next index refill skipped (kStatusSkipRefresh), the title index refilled (hint 1) and the
// movie shown again.
DropResult DropMovieOnGenre(Handle movie, uint32_t target);

}  // namespace kv
