// The title index and the person index: which entries of a slot list an index shows (the
// `GenreFilter` for titles, persons with at least one movie), the accessors of each index, and
// the walks that choose a slot, fill the list box, find the entry of a row, move across slots
// and build the caption of the list frame. The list box itself is the window's: these routines
// hand it the rows through an IndexListView and say which row to select.
#pragma once

#include <cstdint>

#include "store/model.h"

namespace kv {

// The title index's genre filter is `GenreFilter`, 0 = none:
//   bits 0-3  genre 2 number (0 = none)      bits 4-7  genre 1 number (0 = none)
//   0x2000    genre 1 with any genre 2       0x4000    genre 1 with no genre 2
//   0x8000    a genre node is selected
enum : uint16_t {
    kFilterAnyGenre2 = 0x2000,
    kFilterNoGenre2 = 0x4000,
    kFilterGenreNode = 0x8000,
};

// A genre node is selected and the filter is not "genre 1 with no genre 2": the genre can be
// renamed (command 40023).
inline bool FilterNamesOneGenre(uint16_t filter) {
    return (filter & kFilterGenreNode) && !(filter & kFilterNoGenre2);
}

// The filter as the visible-title test reads it: the filter word and the option that makes a
// genre 2 count only under its own genre 1 (the options' "ジャンル１に従属").
// The filter word the title index shows. The genre tree composes it and hands it back; the shell
// sets it. Cleared whenever the store resets (the index listens to the store's changes).
extern uint16_t GenreFilter;
// The settings' option "ジャンル１に従属" (genre 2 follows genre 1), which the filter obeys. The
// browse core does not read the settings record: the shell sets this from them, at start-up and
// whenever the option changes.
extern bool GenreFilterFollowsGenre1;

struct TitleFilter {
    uint16_t word = 0;
    bool genre2FollowsGenre1 = false;
};
// The filter in force: GenreFilter with GenreFilterFollowsGenre1.
inline TitleFilter CurrentTitleFilter() { return {GenreFilter, GenreFilterFollowsGenre1}; }

// Whether the title index shows the movie under the filter (by default the one in force).
bool PassesGenreFilter(const MovieNode* movie, const TitleFilter& filter);
inline bool PassesGenreFilter(const MovieNode* movie) { return PassesGenreFilter(movie, CurrentTitleFilter()); }
// The n-th movie (from 0) of a slot list that passes the filter, or kNull.
Handle NthVisibleMovie(Handle list, int n, const TitleFilter& filter = CurrentTitleFilter());
// The first slot with a visible movie, or -1.
int FirstVisibleMovieSlot(const TitleFilter& filter = CurrentTitleFilter());
// The n-th person (from 0) of a slot list that has appearances, or kNull.
Handle NthVisiblePerson(Handle list, int n);
int FirstVisiblePersonSlot();

// ---------------------------------------------------------------------------------------------
// The two indexes
// ---------------------------------------------------------------------------------------------

// The part of an index's pane record that the index keeps: its current slot, its selected
// entry and the number of rows it shows. Each index keeps its own while the other is shown.
struct IndexRecord {
    int slot = 0;             // 0-44
    Handle selected = kNull;  // the selected entry, kNull for none
    int rows = 0;
};
extern IndexRecord TitleRecord;   // pane slot 4
extern IndexRecord PersonRecord;  // pane slot 5

// What differs between the title index and the person index. Movie and person nodes share
// their list links, so one walk serves both.
struct IndexAccessors {
    Handle* slotLists;                                      // the 45 slot lists
    bool (*visible)(Handle node, const TitleFilter& filter);  // shown by the index
    const char* (*key)(Handle node);                        // the entry's `ReadingKey`
    const char* (*text)(Handle node);                       // the row's text
    IndexRecord* record;
};
extern const IndexAccessors kTitleIndex;
extern const IndexAccessors kPersonIndex;
// The index the list shows now: the person index while the status word says so.
const IndexAccessors& ShownIndex();

// The first visible entry of a slot (kNull when none or the slot is out of range), and the
// visible entry after `node`.
Handle FirstVisibleEntry(const IndexAccessors& index, int slot, const TitleFilter& filter);
Handle NextVisibleEntry(const IndexAccessors& index, Handle node, const TitleFilter& filter);
// The first slot with a visible entry, or -1.
int FirstVisibleSlot(const IndexAccessors& index, const TitleFilter& filter);

// Selection hints of SelectTitleSlot and SelectPersonSlot. Any other value is the identifier
// of the entry to select: its node handle. Handles are even and at least 16, so they never
// collide with the hints; they stay valid across a refill (a refill only walks the model),
// and an identifier is only compared, never followed, so a stale one simply selects the last
// row.
constexpr uint32_t kHintFirst = 0;            // the first visible entry
constexpr uint32_t kHintKeep = 1;             // keep the selection if still in the slot
constexpr uint32_t kHintLast = 0xFFFFFFFFu;   // the last visible entry

// The list box as the fill sees it. The fill calls Begin, then AddRow for each row in order,
// then End; a silent fill (the index is not shown) calls none of them.
class IndexListView {
public:
    virtual ~IndexListView() = default;
    // Switch the list's redrawing off, then empty it.
    virtual void Begin() = 0;
    virtual void AddRow(const char* text) = 0;
    // Set the horizontal extent, select the row (-1: no row), then switch redrawing on.
    virtual void End(int horizontalExtent, int selectRow) = 0;
};

struct IndexFill {
    int rows = 0;
    int selectedRow = -1;      // -1 when no row was filled
    int horizontalExtent = 0;  // widest row in bytes × the list's character width, + 2
};

// Fills the index from `first` (a visible entry or kNull) to the end of its chain with the
// entries the index shows, selecting the one whose handle is `identifier`, else the last.
// The record gets the row count and the selection. The status word carries kStatusFilling
// meanwhile. `view` null: silent (the record is brought up to date, the list is not touched).
IndexFill FillIndexList(const IndexAccessors& index, Handle first, uint32_t identifier, const TitleFilter& filter,
                        int listCharWidth, IndexListView* view);

// What the window passes to a slot selection.
struct IndexListEnv {
    bool genreTreeOpen = false;
    int listCharWidth = 0;             // the index list font's average character width
    IndexListView* view = nullptr;     // the list box; used only when that index is shown
};

struct SlotSelection {
    int slot = -1;               // the slot made current; -1: the index has no entry to show
    bool filterCleared = false;  // no title passed the filter: GenreFilter is now 0, and the
                                 // genre tree's root item is to be selected
    bool letterChanged = false;  // IndexLetters was set from the slot (or emptied): disable
                                 // 40041 and update the caption
    IndexFill fill;
    Handle display = kNull;      // the movie to display now (kNull: none, or skipped)
};

// Chooses a slot of the title index, works out the entry to select from the hint, makes the
// slot current, sets the slot's index letter when the title index is shown, and fills the
// list (silently while the person index is shown). The selected movie is to be displayed
// unless kStatusSkipRefresh was set; the flag is cleared.
SlotSelection SelectTitleSlot(int slot, uint32_t hint, const IndexListEnv& env);
// The same for the person index (persons with movies); it never displays a movie.
SlotSelection SelectPersonSlot(int slot, uint32_t hint, const IndexListEnv& env);

// A selection change or double click of the list: the row-th visible entry of the shown
// index's current slot becomes its record's selection and is returned (kNull when there is
// no such row; the selection is then left alone).
Handle TakeListRow(int row, const TitleFilter& filter);

// The nearest slot before (direction -1) or after (+1) `slot` that holds an entry the index
// shows, or -1. No wrap-around.
int NeighbourSlot(const IndexAccessors& index, int slot, int direction, const TitleFilter& filter);

// The list keys that move across slots (action codes of the list-key table).
enum : int {
    kListKeyUp = 0x10,
    kListKeyDown = 0x11,
    kListKeyLeft = 0x20,
    kListKeyRight = 0x21,
};
struct ListKeyMove {
    enum Kind { kDefault, kNothing, kSelect } kind = kDefault;  // list box's own handling,
                                                               // handled with no effect, or a move
    int slot = -1;
    uint32_t hint = kHintFirst;
};
// Left and right go to the neighbouring slot's first row; up at the first row and down at the
// last row (or in a one-row list) to the neighbour's last or first row; other up and down keys,
// and those of an empty list, are the list box's own.
ListKeyMove ListKeyTarget(int action, int row, int rows, const TitleFilter& filter);

// The caption of the list frame.
extern const char kIndexHeading[];  // "題   名   索   引", whose width the window measures
struct CaptionMetrics {
    int headingWidth = 0;  // of kIndexHeading in the caption font; 0 or less: not measured
    int blankWidth = 0;    // of one blank; 0 or less: not measured
    int frameWidth = 0;    // the window frame width
    int paneWidth = 0;     // `IndexPaneWidth`
};
// A filtered title index names the genres ("%s / %s", "%s%s", "ジャンル未定義"); otherwise the
// heading is centred with leading blanks (at least one). Returns the length written.
int IndexCaption(char* out, int size, bool personIndex, const TitleFilter& filter, const CaptionMetrics& m);

// Forgets everything the indexes and the display keep about the catalogue: the filter, both
// records, the index letters and grid, the displayed movie.
void ResetBrowseState();
// Subscribes the indexes and the display to the store's changes (store/changes.h; the slot
// selections and the display do it too): a reset of the model forgets everything as
// ResetBrowseState does; a removed movie is no longer the title index's selection nor the
// displayed movie, and a rewritten one is both again as its new node. False only when the
// store's table of observers is full.
bool ListenIndexesToStore();

}  // namespace kv
