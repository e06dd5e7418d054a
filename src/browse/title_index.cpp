// The title index and the person index.
#include "browse/title_index.h"

#include <cstdio>
#include <cstring>

#include "browse/index_grid.h"
#include "browse/display_texts.h"
#include "browse/movie_display.h"
#include "base/text.h"
#include "store/changes.h"
#include "store/status.h"

namespace kv {

// Decides which movies and persons the index list shows, and carries a slot choice through to a
// filled list. A slot selection finds the slot's first visible entry, falls back to another slot
// when there is none, turns the hint into a handle to select, and has FillIndexList write the rows
// and selection into that index's own record. Row and key handling then start from the current
// slot in the shown index's record. The filter, the records and StatusWord are shared globals, and
// store changes reach the title record through HearStoreChange once it is subscribed.
uint16_t GenreFilter = 0;
bool GenreFilterFollowsGenre1 = false;

IndexRecord TitleRecord;
IndexRecord PersonRecord;

const char kIndexHeading[] = "題   名   索   引";

// Compares genre bytes with genre 1 in the high half and genre 2 in the low half. Filter 0x0023
// passes a movie with 0x23, and one with 0x53 only while genre 2 does not follow genre 1. With
// genre 1 alone, 0x2020 also passes 0x25, whereas 0x4020 passes just 0x20.
bool PassesGenreFilter(const MovieNode* movie, const TitleFilter& filter) {
    uint16_t f = filter.word;
    if (f == 0) return true;
    uint8_t want = static_cast<uint8_t>(f & 0xFF);
    uint8_t have = MovieGenre(movie);
    if (have == want) return true;
    uint8_t d = have ^ want;
    if (want & 0x0F) {
        if (d & 0x0F) return false;
        if (filter.genre2FollowsGenre1 && (d & 0xF0)) return false;
        return true;
    }
    return (f & kFilterAnyGenre2) && (d & 0xF0) == 0;
}

Handle NthVisibleMovie(Handle list, int n, const TitleFilter& filter) {
    for (Handle h = list; h != kNull; h = At<MovieNode>(h)->next) {
        // The count goes down only for movies that pass, because && skips n-- for the others;
        // swapping the two tests would count hidden movies.
        if (PassesGenreFilter(At<MovieNode>(h), filter) && n-- == 0) return h;
    }
    return kNull;
}

int FirstVisibleMovieSlot(const TitleFilter& filter) {
    for (int s = 0; s < kSlotCount; ++s) {
        if (NthVisibleMovie(Model.movieLists[s], 0, filter) != kNull) return s;
    }
    return -1;
}

Handle NthVisiblePerson(Handle list, int n) {
    for (Handle h = list; h != kNull; h = At<PersonNode>(h)->next) {
        if (At<PersonNode>(h)->appearances != kNull && n-- == 0) return h;
    }
    return kNull;
}

int FirstVisiblePersonSlot() {
    for (int s = 0; s < kSlotCount; ++s) {
        if (NthVisiblePerson(Model.personLists[s], 0) != kNull) return s;
    }
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Accessors
// ---------------------------------------------------------------------------------------------

namespace {

bool MovieVisible(Handle node, const TitleFilter& filter) { return PassesGenreFilter(At<MovieNode>(node), filter); }
bool PersonVisible(Handle node, const TitleFilter&) { return At<PersonNode>(node)->appearances != kNull; }
const char* MovieKey(Handle node) { return MovieReading(At<MovieNode>(node)); }
const char* PersonKey(Handle node) { return PersonReading(At<PersonNode>(node)); }
const char* MovieText(Handle node) { return MovieTitle(At<MovieNode>(node)); }
const char* PersonText(Handle node) { return PersonName(At<PersonNode>(node)); }

// Person handles come through here too, so the next link must stay at the same place in MovieNode
// and PersonNode.
Handle NextOf(Handle node) { return At<MovieNode>(node)->next; }

}  // namespace

const IndexAccessors kTitleIndex = {Model.movieLists, MovieVisible, MovieKey, MovieText, &TitleRecord};
const IndexAccessors kPersonIndex = {Model.personLists, PersonVisible, PersonKey, PersonText, &PersonRecord};

const IndexAccessors& ShownIndex() { return (StatusWord & kStatusPersonIndex) ? kPersonIndex : kTitleIndex; }

Handle NextVisibleEntry(const IndexAccessors& index, Handle node, const TitleFilter& filter) {
    for (Handle h = NextOf(node); h != kNull; h = NextOf(h)) {
        if (index.visible(h, filter)) return h;
    }
    return kNull;
}

Handle FirstVisibleEntry(const IndexAccessors& index, int slot, const TitleFilter& filter) {
    if (slot < 0 || slot >= kSlotCount) return kNull;
    Handle h = index.slotLists[slot];
    // The slot's head has to be tested by itself, since NextVisibleEntry starts with the node
    // after the one it is given.
    if (h == kNull || index.visible(h, filter)) return h;
    return NextVisibleEntry(index, h, filter);
}

int FirstVisibleSlot(const IndexAccessors& index, const TitleFilter& filter) {
    for (int s = 0; s < kSlotCount; ++s) {
        if (FirstVisibleEntry(index, s, filter) != kNull) return s;
    }
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Filling and selecting
// ---------------------------------------------------------------------------------------------

IndexFill FillIndexList(const IndexAccessors& index, Handle first, uint32_t identifier, const TitleFilter& filter,
                        int listCharWidth, IndexListView* view) {
    IndexRecord* record = index.record;
    StatusWord |= kStatusFilling;
    record->rows = 0;
    record->selected = kNull;
    if (view) view->Begin();
    IndexFill fill;
    size_t widest = 0;
    Handle last = kNull;
    for (Handle h = first; h != kNull; h = NextOf(h)) {
        if (!index.visible(h, filter)) continue;
        // The identifier is only compared with handles met on the walk, so a hint value or a stale
        // handle matches nothing and is not followed.
        if (h == identifier && fill.selectedRow < 0) {
            fill.selectedRow = fill.rows;
            record->selected = h;
        }
        if (view) {
            const char* text = index.text(h);
            view->AddRow(text);
            size_t n = std::strlen(text);
            if (n > widest) widest = n;
        }
        ++fill.rows;
        last = h;
    }
    record->rows = fill.rows;
    // No row matched, which is also how kHintLast works: the last visible entry becomes the
    // selection.
    if (fill.rows > 0 && fill.selectedRow < 0) {
        fill.selectedRow = fill.rows - 1;
        record->selected = last;
    }
    if (view) {
        // With a widest row of 20 bytes and a character width of 8 the extent is 162.
        fill.horizontalExtent = fill.rows > 0 ? static_cast<int>(widest) * listCharWidth + 2 : 0;
        // an empty list is redrawn too, or it would keep showing the rows just removed
        view->End(fill.horizontalExtent, fill.selectedRow);
    }
    StatusWord &= ~kStatusFilling;
    return fill;
}

namespace {

// The identifier to select in a slot whose first visible entry is `first`.
uint32_t IdentifierFromHint(const IndexAccessors& index, int slot, uint32_t hint, Handle first,
                            const TitleFilter& filter) {
    if (hint == kHintFirst) return first;
    if (hint != kHintKeep) return hint;
    const IndexRecord* record = index.record;
    // Keeping the selection makes sense only in the slot it belongs to; when the caller has moved
    // to another slot, that slot's first entry is taken.
    if (slot != record->slot || record->selected == kNull) return first;
    // The selection is looked for in the slot's chain rather than followed: a node that has
    // left the model since must not be read.
    for (Handle h = index.slotLists[slot]; h != kNull; h = NextOf(h)) {
        if (h != record->selected) continue;
        if (index.visible(h, filter)) return h;
        // The selected entry is still in the chain but hidden now, so the selection slides to the
        // next visible one, or back to the first if nothing visible follows.
        Handle next = NextVisibleEntry(index, h, filter);
        return next != kNull ? next : first;
    }
    return first;
}

}  // namespace

SlotSelection SelectTitleSlot(int slot, uint32_t hint, const IndexListEnv& env) {
    ListenIndexesToStore();
    SlotSelection r;
    TitleFilter filter = CurrentTitleFilter();
    const IndexAccessors& index = kTitleIndex;
    Handle first = FirstVisibleEntry(index, slot, filter);
    if (first == kNull) {
        int s = FirstVisibleSlot(index, filter);
        // The filter is given up only when no slot at all holds a passing title and the genre tree
        // is open; otherwise the index stays empty under its filter.
        if (s < 0 && GenreFilter != 0 && env.genreTreeOpen) {
            GenreFilter = 0;
            // The local copy must be cleared along with the global, because the second search and
            // the fill below use the copy.
            filter.word = 0;
            r.filterCleared = true;
            s = FirstVisibleSlot(index, filter);
        }
        if (s >= 0) {
            slot = s;
            first = FirstVisibleEntry(index, s, filter);
        }
    }
    // The record's slot is later used as an index into the slot lists, so an out-of-range request
    // that found no entry must not be stored; the former slot stays.
    if (slot < 0 || slot >= kSlotCount) slot = index.record->slot;
    uint32_t identifier = first != kNull ? IdentifierFromHint(index, slot, hint, first, filter) : kHintLast;
    index.record->slot = slot;
    // The reply says -1 for an empty index, while the record still holds a valid slot.
    r.slot = first != kNull ? slot : -1;
    bool shown = !(StatusWord & kStatusPersonIndex);
    if (shown) {
        SetSlotLetter(r.slot);
        r.letterChanged = true;
    }
    r.fill = FillIndexList(index, first, identifier, filter, env.listCharWidth, shown ? env.view : nullptr);
    // The skip flag works once: it suppresses the display for this selection and is cleared
    // whether or not it was set.
    if (!(StatusWord & kStatusSkipRefresh)) r.display = index.record->selected;
    StatusWord &= ~kStatusSkipRefresh;
    return r;
}

// Works like SelectTitleSlot but never touches the genre filter or the skip flag. When no person
// is visible the record keeps its slot, yet the fill still clears its rows and selection.
SlotSelection SelectPersonSlot(int slot, uint32_t hint, const IndexListEnv& env) {
    ListenIndexesToStore();
    SlotSelection r;
    TitleFilter filter = CurrentTitleFilter();
    const IndexAccessors& index = kPersonIndex;
    Handle first = FirstVisibleEntry(index, slot, filter);
    if (first == kNull) {
        slot = FirstVisibleSlot(index, filter);
        if (slot >= 0) first = FirstVisibleEntry(index, slot, filter);
    }
    uint32_t identifier = kHintLast;
    if (first != kNull) {
        identifier = IdentifierFromHint(index, slot, hint, first, filter);
        index.record->slot = slot;
        r.slot = slot;
    }
    bool shown = (StatusWord & kStatusPersonIndex) != 0;
    if (shown) {
        SetSlotLetter(r.slot);
        r.letterChanged = true;
    }
    r.fill = FillIndexList(index, first, identifier, filter, env.listCharWidth, shown ? env.view : nullptr);
    return r;
}

// Walks the visible entries in the same order as FillIndexList, so the row number matches the list
// only if the filter is the one the list was filled with.
Handle TakeListRow(int row, const TitleFilter& filter) {
    const IndexAccessors& index = ShownIndex();
    if (row < 0) return kNull;
    Handle h = FirstVisibleEntry(index, index.record->slot, filter);
    while (h != kNull && row-- > 0) h = NextVisibleEntry(index, h, filter);
    if (h != kNull) index.record->selected = h;
    return h;
}

// The start slot itself is not tested: from slot 10 going back, 9, 8 and so on down to 0 are
// tried. Any negative direction means back, any positive one forward.
int NeighbourSlot(const IndexAccessors& index, int slot, int direction, const TitleFilter& filter) {
    if (direction == 0) return -1;
    for (int s = slot + (direction < 0 ? -1 : 1); s >= 0 && s < kSlotCount; s += direction < 0 ? -1 : 1) {
        if (FirstVisibleEntry(index, s, filter) != kNull) return s;
    }
    return -1;
}

ListKeyMove ListKeyTarget(int action, int row, int rows, const TitleFilter& filter) {
    ListKeyMove m;
    const IndexAccessors& index = ShownIndex();
    // The low bit of the action code gives the direction: 0x10 and 0x20 go back, 0x11 and 0x21 go
    // forward.
    int direction = (action & 1) ? 1 : -1;
    if (action == kListKeyUp || action == kListKeyDown) {
        if (rows <= 0) return m;
        bool atEdge = rows == 1 || (action == kListKeyUp ? row <= 0 : row >= rows - 1);
        if (!atEdge) return m;
    } else if (action != kListKeyLeft && action != kListKeyRight) {
        return m;
    }
    // From here the key is taken away from the list box, even if no neighbouring slot has an entry
    // to move to.
    m.kind = ListKeyMove::kNothing;
    int s = NeighbourSlot(index, index.record->slot, direction, filter);
    if (s < 0) return m;
    m.kind = ListKeyMove::kSelect;
    m.slot = s;
    // Moving up enters the earlier slot at its bottom row, so the selection goes on in reading
    // order across the slot border.
    m.hint = action == kListKeyUp ? kHintLast : kHintFirst;
    return m;
}

// ---------------------------------------------------------------------------------------------
// Caption
// ---------------------------------------------------------------------------------------------

int IndexCaption(char* out, int size, bool personIndex, const TitleFilter& filter, const CaptionMetrics& m) {
    if (size <= 0) return 0;
    int n;
    if (!personIndex && filter.word != 0) {
        int g1 = (filter.word >> 4) & 0x0F, g2 = filter.word & 0x0F;
        const char* name1 = GenreName(Model.genres[0].byNumber, g1);
        if (g2) {
            // When genre 2 counts under every genre 1, naming one would mislead, so asterisks
            // stand in its place.
            const char* shown1 = filter.genre2FollowsGenre1 ? name1 : "***";
            n = std::snprintf(out, static_cast<size_t>(size), "%s / %s", shown1, GenreName(Model.genres[1].byNumber, g2));
        } else if (g1) {
            n = std::snprintf(out, static_cast<size_t>(size), "%s%s", name1,
                              (filter.word & kFilterNoGenre2) ? " / ---" : "");
        } else {
            // The word is not 0 but names neither genre, as with 0x8000 alone; such a filter
            // passes only movies whose genre byte is 0.
            n = std::snprintf(out, static_cast<size_t>(size), "%s", "ジャンル未定義");
        }
    } else {
        int heading = m.headingWidth > 0 ? m.headingWidth : 136;
        int blank = m.blankWidth > 0 ? m.blankWidth : 8;
        // Half the free width, in whole blanks: a pane of 400 with frame 4, heading 136 and blank
        // 8 leaves 256, half is 128, which makes 16 blanks.
        int blanks = (m.paneWidth - 2 * m.frameWidth - heading) / 2 / blank;
        if (blanks < 1) blanks = 1;
        // the rest of the heading after its first character: "   名   索   引"
        const char* rest = kIndexHeading + 2;
        // Room left after the terminating zero, the two bytes of the first character and the rest,
        // so that in a small buffer the blanks give way before the heading does.
        int room = size - 1 - 2 - static_cast<int>(std::strlen(rest));
        if (blanks > room) blanks = room > 0 ? room : 0;
        n = std::snprintf(out, static_cast<size_t>(size), "%*s%s%s", blanks, "", personIndex ? "人" : "題", rest);
    }
    if (n < 0) n = 0;
    // snprintf returns the length the full text would need, so a value of size or more means the
    // text was cut, and n has to be measured again.
    if (n >= size) {
        // cut by whole characters
        CopyWholeChars(out, out, size);
        n = static_cast<int>(std::strlen(out));
    }
    return n;
}

namespace {

// The title index's selection when the store announced its removal: a rewrite then names it as
// the previous node of the movie's new one.
Handle g_removedSelection = kNull;

void HearStoreChange(StoreChange change, Handle movie, Handle previous) {
    switch (change) {
    case kCatalogueReset:
        ResetBrowseState();
        break;
    case kMovieRemoved:
        // Only the title record is adjusted, since the person record holds a person's handle. The
        // removed handle is remembered for comparison alone.
        if (TitleRecord.selected == movie) {
            TitleRecord.selected = kNull;
            g_removedSelection = movie;
        }
        DisplayedMovieRemoved(movie);
        break;
    case kMovieChanged:
        // The test against kNull is needed because g_removedSelection is usually kNull too:
        // without it, a change announced with no previous node would take over the selection.
        if (previous != kNull && previous == g_removedSelection) {
            TitleRecord.selected = movie;
            g_removedSelection = kNull;
        }
        DisplayedMovieRewritten(movie, previous);
        break;
    default:
        break;
    }
}

}  // namespace

bool ListenIndexesToStore() { return SubscribeStoreChanges(HearStoreChange); }

// Also runs on a store reset, when handles kept from the former catalogue must not match anything
// later. Both records return to slot 0 with no selection; GenreFilterFollowsGenre1 is left alone
// because it mirrors a setting, not the catalogue.
void ResetBrowseState() {
    g_removedSelection = kNull;
    GenreFilter = 0;
    TitleRecord = IndexRecord();
    PersonRecord = IndexRecord();
    ResetIndexGrid();
    ClearMovieDisplay();
}

}  // namespace kv
