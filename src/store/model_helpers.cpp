// Display helpers of the model: text items, the viewing-date index, the item array and byte
// moves in code lists.
#include <cstdio>

#include "platform/platform.h"
#include "base/messages.h"
#include "base/text.h"
#include "store/model.h"
#include "store/status.h"

namespace kv {

namespace {
// Formats coded text entries for display, files movies by viewing year and month, manages one
// shared item array and moves bytes within code lists. FormatTextItemList calls FormatTextItem
// entry by entry, each call returning where the next entry starts. The viewing-date index is a
// three-level list of years, months and movies under Model.viewingDates; adding creates missing
// levels and removing drops emptied ones. The item array is a single buffer, so each new
// allocation replaces the one before.
const char kItemSeparator[] = "：";
}

// An entry is an optional code byte below 0x20 and the text up to the next such byte. The returned
// pointer passes the whole entry even when the output was cut or left empty, so a caller's loop
// moves on.
const char* FormatTextItem(char* out, const char* entry, int room, int* labelLength, int* outLength) {
    *labelLength = 0;
    *outLength = 0;
    if (room > 0) out[0] = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(entry);
    bool coded = *p != 0 && *p < 0x20;
    const unsigned char* text = coded ? p + 1 : p;
    const unsigned char* end = text;
    while (*end >= 0x20) ++end;
    if (end == text || room <= 0) return reinterpret_cast<const char*>(end);

    const char* label = "";
    if (coded) {
        const DefinitionTable* table = (*p & kPersonItemBit) ? &Model.personItems : &Model.movieItems;
        // A code whose low three bits are zero has no name. Adding 256 makes DefinitionName answer
        // null instead of "?" for an undefined code, which leaves the label empty.
        const char* name = (*p & 0x07) ? DefinitionName(table, *p + 256) : nullptr;
        if (name) label = name;
    }
    // Text without a label still gets the separator in front unless the status bit turns that off.
    const char* separator = (*label || !(StatusWord & kStatusUnnamedItems)) ? kItemSeparator : "";
    int labelBytes = static_cast<int>(std::strlen(label) + std::strlen(separator));
    // A label is never cut: if it does not fit with its NUL, the output stays empty and both
    // lengths stay 0.
    if (labelBytes >= room) return reinterpret_cast<const char*>(end);
    std::snprintf(out, static_cast<size_t>(room), "%s%s", label, separator);
    // One byte is kept for the NUL: room 20 with 6 label bytes leaves 13 for the text.
    int textRoom = room - 1 - labelBytes;
    int n = static_cast<int>(end - text);
    if (n > textRoom) {
        // cut by whole characters
        n = 0;
        const char* t = reinterpret_cast<const char*>(text);
        while (t + n < reinterpret_cast<const char*>(end)) {
            // With two-byte characters and a textRoom of 5, two characters are kept and n ends at
            // 4.
            int c = CharLength(t + n);
            if (n + c > textRoom) break;
            n += c;
        }
    }
    std::memcpy(out + labelBytes, text, static_cast<size_t>(n));
    out[labelBytes + n] = 0;
    *labelLength = labelBytes;
    *outLength = labelBytes + n;
    return reinterpret_cast<const char*>(end);
}

void FormatTextItemList(char* out, const char* text, int room, const DefinitionTable* definitions, int mode) {
    if (room <= 0) return;
    out[0] = 0;
    if (!text || !*text) return;
    int used = 0;
    int previousCode = -1;
    bool present[16] = {};
    const char* p = text;
    // Three bytes are the least an entry after the first can need: CR, LF and a NUL. With room 10
    // and used 7, the entry gets a room of 1, comes out empty, and the NUL lands on index 9.
    while (*p && room - used >= 3) {
        int code = (static_cast<unsigned char>(*p) < 0x20) ? static_cast<unsigned char>(*p) : 0;
        present[code & 0x0F] |= code != 0;
        int sep = used ? 2 : 0;
        if (used) {
            out[used] = '\r';
            out[used + 1] = '\n';
        }
        int labelLength, length;
        p = FormatTextItem(out + used + sep, p, room - used - sep, &labelLength, &length);
        // The label is overwritten with spaces rather than left out, so the text keeps its
        // distance from the line start. Only directly consecutive entries with the same code are
        // treated this way.
        if (!definitions && code != 0 && code != kItemUnnamed && code == previousCode)
            std::memset(out + used + sep, ' ', static_cast<size_t>(labelLength));
        used += sep + length;
        out[used] = 0;
        previousCode = code;
    }
    if (definitions && mode == 1) {
        for (Handle h = definitions->head; h != kNull; h = At<DefinitionNode>(h)->next) {
            const DefinitionNode* d = At<DefinitionNode>(h);
            if (present[d->code & 0x0F]) continue;
            int need = static_cast<int>(std::strlen(d->name)) + 2 + 2;  // name, "：", CR LF
            int sep = used ? 2 : 0;
            // The first name that does not fit ends the additions, even if a shorter one follows.
            if (used + sep + need >= room) break;
            used += std::snprintf(out + used, static_cast<size_t>(room - used), "%s%s%s", sep ? "\r\n" : "",
                                  d->name, kItemSeparator);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// ViewingDateIndex
// ---------------------------------------------------------------------------------------------

namespace {

// The node lists of the index live in packed arena memory, so links are changed through the
// handle of the previous node rather than through pointers into the nodes.
template <class Node>
void SetNext(Handle* head, Handle prev, Handle value) {
    // Without a previous node only *head changes. A caller that passes a local copy of a head
    // stored in a node must write it back.
    if (prev == kNull) {
        *head = value;
    } else {
        At<Node>(prev)->next = value;
    }
}

void YearMonthOf(Handle movie, uint16_t* year, uint16_t* month) {
    // The year lies above bit 8, the month in bits 5 to 8. For 15 June 2003 the value is 2003 *
    // 512 + 6 * 32 + 15 = 1025743, which gives back 2003 and 6.
    uint32_t date = MovieDate(At<MovieNode>(movie));
    *year = static_cast<uint16_t>(date >> 9);
    *month = static_cast<uint16_t>((date >> 5) & 0xF);
    if (*month == 0) *month = 1;  // a date known only to the year is filed under January
}

}  // namespace

// Years and months both run in descending order, and a movie goes to the front of its month.
// Nothing checks whether the movie is already filed.
int ViewingDateIndexAdd(Handle movie) {
    uint16_t year, month;
    YearMonthOf(movie, &year, &month);
    Handle prev = kNull, y = Model.viewingDates;
    // With 2005, 2003 and 1999 present, 2004 stops at 2003 with prev on 2005, so the new node goes
    // between them.
    while (y != kNull && At<YearNode>(y)->year > year) {
        prev = y;
        y = At<YearNode>(y)->next;
    }
    if (y == kNull || At<YearNode>(y)->year != year) {
        Handle n = ArenaAlloc(sizeof(YearNode));
        if (n == kNull) return 1;
        At<YearNode>(n)->year = year;
        At<YearNode>(n)->next = y;
        SetNext<YearNode>(&Model.viewingDates, prev, n);
        y = n;
    }
    Handle months = At<YearNode>(y)->months;
    Handle mprev = kNull, m = months;
    while (m != kNull && At<MonthNode>(m)->month > month) {
        mprev = m;
        m = At<MonthNode>(m)->next;
    }
    if (m == kNull || At<MonthNode>(m)->month != month) {
        Handle n = ArenaAlloc(sizeof(MonthNode));
        if (n == kNull) return 1;
        At<MonthNode>(n)->month = month;
        At<MonthNode>(n)->next = m;
        SetNext<MonthNode>(&months, mprev, n);
        // SetNext may have changed only the local head, so it is stored back into the year node.
        At<YearNode>(y)->months = months;
        m = n;
    }
    Handle l = ArenaAlloc(sizeof(MovieLink));
    if (l == kNull) return 1;
    At<MovieLink>(l)->movie = movie;
    At<MovieLink>(l)->next = At<MonthNode>(m)->movies;
    At<MonthNode>(m)->movies = l;
    return 0;
}

// The place is worked out from the movie's present date, so a movie has to be removed before its
// date is changed. A false return leaves the index untouched.
bool ViewingDateIndexRemove(Handle movie) {
    uint16_t year, month;
    YearMonthOf(movie, &year, &month);
    Handle yprev = kNull, y = Model.viewingDates;
    while (y != kNull && At<YearNode>(y)->year != year) {
        yprev = y;
        y = At<YearNode>(y)->next;
    }
    if (y == kNull) return false;
    Handle mprev = kNull, m = At<YearNode>(y)->months;
    while (m != kNull && At<MonthNode>(m)->month != month) {
        mprev = m;
        m = At<MonthNode>(m)->next;
    }
    if (m == kNull) return false;
    Handle lprev = kNull, l = At<MonthNode>(m)->movies;
    while (l != kNull && At<MovieLink>(l)->movie != movie) {
        lprev = l;
        l = At<MovieLink>(l)->next;
    }
    if (l == kNull) return false;
    Handle movies = At<MonthNode>(m)->movies;
    SetNext<MovieLink>(&movies, lprev, At<MovieLink>(l)->next);
    At<MonthNode>(m)->movies = movies;
    ArenaFree(l, sizeof(MovieLink));
    // Emptied levels go from the inside out: the month when its last movie leaves, then the year
    // when its last month does. Each node's next is read before the node is freed.
    if (movies == kNull) {
        Handle months = At<YearNode>(y)->months;
        SetNext<MonthNode>(&months, mprev, At<MonthNode>(m)->next);
        At<YearNode>(y)->months = months;
        ArenaFree(m, sizeof(MonthNode));
        if (months == kNull) {
            SetNext<YearNode>(&Model.viewingDates, yprev, At<YearNode>(y)->next);
            ArenaFree(y, sizeof(YearNode));
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Item array
// ---------------------------------------------------------------------------------------------

namespace {
ResultItem* g_items = nullptr;
// Outlives the array itself, so the next allocation starts from the size reached before.
int g_itemCapacity = 512;
}  // namespace


// The previous array is released first, so its pointer and contents are lost even if this call
// fails. Starting at 512, a count of 1500 gives 2048, while 5000 stops at 4096. The result can
// therefore hold fewer than count items, and callers must keep to ItemArrayCapacity.
ResultItem* AllocItemArray(int count) {
    FreeItemArray();
    int capacity = g_itemCapacity ? g_itemCapacity : 512;
    while (capacity < count && capacity < 4096) capacity *= 2;
    g_items = static_cast<ResultItem*>(Sys().AllocMemory(static_cast<uint32_t>(capacity) * sizeof(ResultItem)));
    if (!g_items) {
        // The fallback takes the smallest size, whatever count was asked for.
        capacity = 512;
        g_items = static_cast<ResultItem*>(Sys().AllocMemory(512 * sizeof(ResultItem)));
    }
    if (!g_items) {
        ShowMessage(85);
        // Zero makes the next call begin at 512 again.
        g_itemCapacity = 0;
        return nullptr;
    }
    g_itemCapacity = capacity;
    return g_items;
}

// The pointer is tested because the remembered capacity stays set after the array is freed.
int ItemArrayCapacity() { return g_items ? g_itemCapacity : 0; }

void FreeItemArray() {
    if (g_items) Sys().FreeMemory(g_items);
    g_items = nullptr;
}

// The index `to` counts in the array after the byte was taken out: A B C D with from 0 and to 2
// becomes B C A D. A `to` past the end means the last place.
void MoveByteWithin(uint8_t* array, int from, int to, int length) {
    if (from < 0 || from >= length) return;
    uint8_t b = array[from];
    std::memmove(array + from, array + from + 1, static_cast<size_t>(length - from - 1));
    // After a plain removal the last byte is still there twice; shortening the length is left to
    // the caller.
    if (to < 0) return;
    if (to > length - 1) to = length - 1;
    std::memmove(array + to + 1, array + to, static_cast<size_t>(length - 1 - to));
    array[to] = b;
}

}  // namespace kv
