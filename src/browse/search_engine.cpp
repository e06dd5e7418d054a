// The search engine: candidates, per-target tests, record reads, the co-staff walk and the growth
// of the result array.
#include "browse/search_engine.h"

#include <algorithm>
#include <cstring>

#include "browse/title_index.h"
#include "base/messages.h"
#include "index/dates.h"
#include "platform/platform.h"
#include "store/format.h"
#include "store/writer.h"

namespace kv {

// Runs a parsed query over movies or persons and leaves the hits in SearchResults. RunSearch
// settles whether the current results are the candidates, then CollectHits picks one of three
// paths: a walk along one searcher's appearances, tests in file order for queries that read
// records, or tests in candidate order. The last two pull nodes from Candidates and judge them
// through Test, and they combine the verdict with the negate flag before Hits stores or merely
// counts the node. The record buffers and SearchResults are shared globals, so one search must
// finish before another begins.
SearchResultList SearchResults;
int SearchInFileOrder = 0;

namespace {

constexpr int32_t kHighestNumber = 2147483647;

// The texts of the record being searched; never the displayed movie's CurrentRecordArea.
CurrentRecord g_record;
// TestPerson refills this buffer for each candidate, so no pointer into it may be kept beyond the
// test of that person.
char g_personInfo[kMaxRecordLength + 2];

// kNoMatch and kSkip differ under kSearchNegate: a negated search turns kNoMatch into a hit, while
// kSkip leaves the candidate out either way. kStop ends the whole search after a failed read.
enum Verdict { kNoMatch, kMatch, kSkip, kStop };

// Where the hits go: at most `capacity` are stored, all are counted.
struct Hits {
    ResultItem* items;
    int capacity;
    int found;
    void Add(Handle node, uint32_t key) {
        if (found < capacity) items[found] = {node, key};
        // Counting goes on when the array is full, because RunSearch uses the total to size the
        // array for its second run.
        ++found;
    }
};

// The candidates: the current results, or every movie (person) in index order.
struct Candidates {
    const ResultItem* items;
    int count;
    bool within;
    bool persons;
    int index = 0;
    int slot = 0;
    Handle next = kNull;

    Candidates(const ResultItem* i, int c, bool w, bool p) : items(i), count(c), within(w), persons(p) {
        // Primes the walk with the first list. When searching within results the lists are not
        // touched and Next works from items alone.
        if (!within) next = ListHead(0);
    }
    Handle ListHead(int s) const { return persons ? Model.personLists[s] : Model.movieLists[s]; }
    bool Next(Handle* node, uint32_t* key) {
        if (within) {
            if (index >= count) return false;
            *node = items[index].node;
            *key = items[index].key;
            // The entry is copied out before the caller can add a hit. Each candidate yields at
            // most one hit, so writing into the same array never overtakes this index.
            ++index;
            return true;
        }
        // Passes over empty slots. Once the last slot is used up, next stays kNull and the walk
        // ends.
        while (next == kNull) {
            if (++slot >= kSlotCount) return false;
            next = ListHead(slot);
        }
        *node = next;
        *key = 0;
        next = persons ? At<PersonNode>(next)->next : At<MovieNode>(next)->next;
        return true;
    }
};

bool InRange(int32_t value, const ValueRange& r) { return value >= r.low && value <= r.high; }

// The stored value of a number item: its leading digits (0 when there are none).
int32_t NumberValue(const char* text, size_t length) {
    int64_t v = 0;
    for (size_t i = 0; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        // Clamping inside the loop also keeps v from overflowing on long digit strings:
        // 99999999999 gives 2147483647, while "120x" gives 120 and "-5" gives 0.
        if (v > kHighestNumber) return kHighestNumber;
    }
    return static_cast<int32_t>(v);
}

// The stored value of a date item as a `PackedDate` of the parts it gives (0 when it is no date).
int32_t DateValue(const char* text, size_t length) {
    char buf[kMaxRecordLength + 1];
    if (length > kMaxRecordLength) length = kMaxRecordLength;
    // The value is a slice of a longer text with no NUL at its end, so it is copied and terminated
    // before ParseDate sees it. Overlong text is cut to the buffer.
    std::memcpy(buf, text, length);
    buf[length] = 0;
    int32_t d = ParseDate(buf);
    return d < 0 ? 0 : d;
}

// Finds the end of a value: the first byte below 0x20, or length. The cast to unsigned matters,
// because bytes from 0x80 up in multibyte text would be negative in a signed char and would end
// the value too early.
size_t SegmentEnd(const char* text, size_t from, size_t length) {
    while (from < length && static_cast<unsigned char>(text[from]) >= 0x20) ++from;
    return from;
}

bool MatchWord(const char* text, size_t length, const SearchQuery& q) {
    return MatchText(text, length, q.word, static_cast<size_t>(q.wordLength), q.flags);
}

// Walks the person's appearance links and stops at the first one of the wanted type.
bool HasStaffType(const PersonNode* p, uint8_t type) {
    for (Handle l = p->appearances; l != kNull; l = At<AppearanceLink>(l)->next) {
        if (At<AppearanceLink>(l)->staffType == type) return true;
    }
    return false;
}

bool TypeQualifies(uint8_t staffType, uint8_t chosen) { return chosen == kSubItemAllTypes || staffType == chosen; }

// Whether the movie's staff holds an entry of the chosen type for the searcher (or any name of
// the searcher's alias group).
bool StaffHolds(MovieNode* m, const Searcher& s, uint8_t chosen) {
    // Without a group only the person's own handle is compared. With one, a movie crediting any
    // member counts for the searcher.
    const AliasGroup* g = s.group != kNull ? At<AliasGroup>(s.group) : nullptr;
    for (int i = 0; i < m->staffCount; ++i) {
        if (!TypeQualifies(StaffType(m, i), chosen)) continue;
        Handle p = StaffPerson(m, i);
        if (p == s.person) return true;
        if (g) {
            for (int k = 0; k < g->memberCount; ++k) {
                if (AliasMember(g, k) == p) return true;
            }
        }
    }
    return false;
}

// Demands that each searcher from index `from` on is on the staff. It is true when none are left,
// so a co-staff walk with a single searcher accepts each movie of that searcher that passes the
// other filters.
bool HoldsOtherSearchers(MovieNode* m, const SearcherList& list, uint8_t chosen, int from) {
    for (int i = from; i < list.count; ++i) {
        if (!StaffHolds(m, list.entries[i], chosen)) return false;
    }
    return true;
}

// Movies met once already in the co-staff walk (open addressing over movie handles).
struct MovieSet {
    Handle* slots = nullptr;
    uint32_t mask = 0;
    bool Make(uint32_t expected) {
        // The table is at least twice the expected count, up to the cap of 2^28 slots, so Insert
        // finds a free slot and its probing ends. Nine expected movies give 32 slots and a mask of
        // 31.
        uint32_t size = 16;
        while (size < expected * 2 && size < (1u << 28)) size *= 2;
        slots = static_cast<Handle*>(Sys().AllocMemory(size * sizeof(Handle)));
        if (!slots) return false;
        // Insert takes kNull as a free slot, so the zeroed entries must read as kNull.
        std::memset(slots, 0, size * sizeof(Handle));
        mask = size - 1;
        return true;
    }
    ~MovieSet() {
        if (slots) Sys().FreeMemory(slots);
    }
    // False when the movie was in the set already.
    bool Insert(Handle h) {
        uint32_t i = (h * 2654435761u) & mask;
        while (slots[i] != kNull) {
            if (slots[i] == h) return false;
            // On a collision the probe moves to the next slot, and the mask wraps it to the start.
            // This works because size is a power of two.
            i = (i + 1) & mask;
        }
        slots[i] = h;
        return true;
    }
};

// The names walked for a searcher: the members of its alias group, or the person alone.
int SearcherNames(const Searcher& s, const Handle** names, Handle* single) {
    if (s.group != kNull) {
        const AliasGroup* g = At<AliasGroup>(s.group);
        *names = reinterpret_cast<const Handle*>(reinterpret_cast<const uint8_t*>(g) + kAliasGroupHead);
        return g->memberCount;
    }
    *single = s.person;
    *names = single;
    return 1;
}

// Finds co-staff movies without testing the whole catalogue: a hit must credit the first searcher,
// so only that searcher's appearances are followed and the others are checked on each movie. Hits
// therefore come in appearance order. The list must hold at least one searcher, which CollectHits
// checks.
SearchOutcome CoStaffWalk(const SearchQuery& q, Hits* hits) {
    const SearcherList& list = *q.searchers;
    const Handle* names;
    Handle single;
    int count = SearcherNames(list.entries[0], &names, &single);
    // The number of links is an upper bound for the number of distinct movies and sizes the set. A
    // person may be linked to one movie several times.
    uint32_t appearances = 0;
    for (int n = 0; n < count; ++n) {
        Handle name = ReadU32(names + n);
        for (Handle l = At<PersonNode>(name)->appearances; l != kNull; l = At<AppearanceLink>(l)->next) ++appearances;
    }
    MovieSet seen;
    if (!seen.Make(appearances)) {
        ShowMessage(85);
        return {hits->found, true};
    }
    bool genre = (q.flags & kSearchGenreFilter) != 0;
    for (int n = 0; n < count; ++n) {
        Handle name = ReadU32(names + n);
        for (Handle l = At<PersonNode>(name)->appearances; l != kNull; l = At<AppearanceLink>(l)->next) {
            const AppearanceLink* link = At<AppearanceLink>(l);
            // The type test must come before Insert. If a link of another type entered the movie
            // into the set, a later link of the chosen type to the same movie would be passed over
            // as already seen.
            if (!TypeQualifies(link->staffType, q.subItem) || !seen.Insert(link->movie)) continue;
            MovieNode* m = At<MovieNode>(link->movie);
            if (genre && !PassesGenreFilter(m)) continue;
            // Starts at 1 because the link being followed already proves searcher 0.
            if (HoldsOtherSearchers(m, list, q.subItem, 1)) hits->Add(link->movie, 0);
        }
    }
    return {hits->found, false};
}

Verdict TestStaffMemos(const SearchQuery& q) {
    // The staff memos are the last staffMemoLength bytes of the info part.
    const uint8_t* block = reinterpret_cast<const uint8_t*>(g_record.text) + g_record.infoLength - g_record.staffMemoLength;
    uint32_t d = g_record.staffMemoLength;
    bool any = false;
    // Entries start at offset 2. The low five bits of an entry's second byte give its text length
    // k, and the text follows. With k = 3 at i = 2, the text is bytes 4 to 6 and the next entry
    // starts at 7.
    for (uint32_t i = 2; i + 2 <= d;) {
        uint32_t k = block[i + 1] & 0x1F;
        // An empty entry or one reaching past the block ends the walk, so nothing outside the
        // block is compared.
        if (k == 0 || i + 2 + k > d) break;
        any = true;
        if (MatchWord(reinterpret_cast<const char*>(block + i + 2), k, q)) return kMatch;
        i += 2 + k;
    }
    // A movie without a usable memo is skipped and so stays out of negated searches too.
    return any ? kNoMatch : kSkip;
}

// Targets answered from the node return from the first switch. The others fall through to
// ReadMovieInfo, which fills g_record, and are decided in the second switch.
Verdict TestMovie(const SearchQuery& q, Handle h, uint32_t* key) {
    MovieNode* m = At<MovieNode>(h);
    if ((q.flags & kSearchGenreFilter) && !PassesGenreFilter(m)) return kSkip;
    int target = TargetIndexOf(q.flags);
    switch (target) {
    case kTargetYear:
        return InRange(m->productionYear, q.range) ? kMatch : kNoMatch;
    case kTargetViewingDate:
        // The mask is applied to the movie's date before the comparison, so only the date parts it
        // keeps take part.
        return InRange(static_cast<int32_t>(MovieDate(m) & q.range.mask), q.range) ? kMatch : kNoMatch;
    case kTargetTitle: {
        const char* text = (q.flags & kSearchReadings) ? MovieReading(m) : MovieTitle(m);
        return MatchWord(text, std::strlen(text), q) ? kMatch : kNoMatch;
    }
    case kTargetCoStaff:
        // Reached for searches within results. The candidate did not come from a searcher's
        // appearances, so all searchers are checked, from 0.
        return HoldsOtherSearchers(m, *q.searchers, q.subItem, 0) ? kMatch : kNoMatch;
    case kTargetStaffMemo:
        if (!(m->summary & kSummaryStaffMemo)) return kSkip;
        break;
    case kTargetMemo:
    case kTargetCountry:
    case kTargetImageName:
    case kTargetSupplement:
        break;
    default:
        return kSkip;
    }
    int mode = target == kTargetMemo ? 0 : target == kTargetStaffMemo ? 1 : 2;
    if (ReadMovieInfo(&g_record, h, mode)) return kStop;
    const char* text = g_record.text;
    switch (target) {
    case kTargetMemo: {
        // The memo follows the info part and fills the rest of the record. The comparison before
        // the subtraction keeps the unsigned length from wrapping when there is no memo.
        uint32_t rest = m->recordLength - kMovieHeadSize - m->fixedLength;
        uint32_t length = rest > g_record.infoLength ? rest - g_record.infoLength : 0;
        return MatchWord(text + g_record.infoLength, length, q) ? kMatch : kNoMatch;
    }
    case kTargetCountry: {
        // The country is the text up to the first tab, or all of it when there is none.
        size_t length = 0;
        while (text[length] && text[length] != '\t') ++length;
        return MatchWord(text, length, q) ? kMatch : kNoMatch;
    }
    case kTargetImageName: {
        // A missing image name is kNoMatch, not kSkip, so a negated search lists the movies
        // without an image.
        if (Model.imageFolder == kNull || !(g_record.flags & kHasImageName) || !g_record.imageNameAt) return kNoMatch;
        const char* name = text + g_record.imageNameAt;
        return MatchWord(name, std::strlen(name), q) ? kMatch : kNoMatch;
    }
    case kTargetSupplement: {
        if (!(g_record.flags & kHasSupplement)) return kSkip;
        const char* s = text + g_record.supplementAt;
        return MatchDetailItems(s, std::strlen(s), q, key) ? kMatch : kNoMatch;
    }
    default:  // kTargetStaffMemo
        return TestStaffMemos(q);
    }
}

Verdict TestPerson(const SearchQuery& q, Handle h, uint32_t* key) {
    const PersonNode* p = At<PersonNode>(h);
    // A person without appearances is left out of each person search, negated or not.
    if (p->appearances == kNull) return kSkip;
    if (TargetIndexOf(q.flags) == kTargetPersonInfo) {
        int n = ReadPersonInfo(h, g_personInfo);
        if (n < 0) return kStop;
        return MatchDetailItems(g_personInfo, static_cast<size_t>(n), q, key) ? kMatch : kNoMatch;
    }
    // Skipping keeps a negated name search among the persons who hold the chosen staff type.
    if (q.subItem != kSubItemAllTypes && !HasStaffType(p, q.subItem)) return kSkip;
    const char* text = (q.flags & kSearchReadings) ? PersonReading(p) : PersonName(p);
    return MatchWord(text, std::strlen(text), q) ? kMatch : kNoMatch;
}

bool ReadsRecords(const SearchQuery& q) {
    // The personal information target lacks the kTargetReadsRecord bit, which is defined for movie
    // records, so it is named here.
    return (q.flags & kTargetReadsRecord) || TargetIndexOf(q.flags) == kTargetPersonInfo;
}

Verdict Test(const SearchQuery& q, bool persons, Handle node, uint32_t* key) {
    return persons ? TestPerson(q, node, key) : TestMovie(q, node, key);
}

// The candidates in their own order, tested one after the other.
SearchOutcome CollectInOrder(const SearchQuery& q, Candidates& c, bool persons, Hits* hits) {
    bool within = (q.flags & kSearchWithin) != 0;
    bool negate = (q.flags & kSearchNegate) != 0;
    Handle node;
    uint32_t oldKey;
    while (c.Next(&node, &oldKey)) {
        // Targets that set no sort key leave this 0.
        uint32_t key = 0;
        Verdict v = Test(q, persons, node, &key);
        if (v == kStop) return {hits->found, true};
        if (v == kSkip) continue;
        // Negation applies to kMatch and kNoMatch alone. A search within results keeps the old
        // key, so entries still sort by the value that the earlier search gave them.
        if ((v == kMatch) != negate) hits->Add(node, within ? oldKey : key);
    }
    return {hits->found, false};
}

// A candidate of a search that reads records: tested in file order, added in its own order.
struct Pending {
    Handle node;
    uint32_t oldKey;
    uint32_t key;     // the record's file offset until it is tested, then the new sort key
    uint8_t verdict;  // a Verdict, or kUntested
};
// Marks candidates not reached before a read error. It must differ from each Verdict value.
constexpr uint8_t kUntested = 0xFF;

uint32_t RecordOffset(bool persons, Handle node) {
    return persons ? At<PersonNode>(node)->fileOffset : At<MovieNode>(node)->fileOffset;
}

// Records read in index order lie all over the file, so that nearly every read is a system
// read of its own; read in file order they stream through the file layer's read window. So the
// candidates are tested in the order of their records and then added in their own order. A read
// error leaves the candidates after it untested: the hits among those tested remain. False when
// the working memory cannot be had (the caller then tests in candidate order).
bool CollectInFileOrder(const SearchQuery& q, const ResultItem* items, int candidates, bool persons, Hits* hits,
                        SearchOutcome* outcome) {
    bool within = (q.flags & kSearchWithin) != 0;
    // room for every movie, or for the current results; a person search grows it as it goes
    uint32_t room = within ? static_cast<uint32_t>(candidates) : persons ? 4096u : Model.movieCount;
    if (room < 16) room = 16;
    auto* pending = static_cast<Pending*>(Sys().AllocMemory(room * static_cast<uint32_t>(sizeof(Pending))));
    if (!pending) return false;
    uint32_t n = 0;
    Candidates c(items, candidates, within, persons);
    Handle node;
    uint32_t oldKey;
    while (c.Next(&node, &oldKey)) {
        if (n == room) {
            // The limit keeps the byte count within 32 bits: with a 16-byte Pending, doubling
            // fewer than 0x4000000 entries stays below 2^31 bytes.
            auto* more = room < 0x4000000u ? static_cast<Pending*>(Sys().AllocMemory(2 * room * static_cast<uint32_t>(sizeof(Pending)))) : nullptr;
            if (!more) {
                Sys().FreeMemory(pending);
                return false;
            }
            std::memcpy(more, pending, room * sizeof(Pending));
            Sys().FreeMemory(pending);
            pending = more;
            room *= 2;
        }
        pending[n++] = {node, oldKey, RecordOffset(persons, node), kUntested};
    }
    // Asks for at least one element, so an empty candidate list does not become a request for zero
    // bytes.
    auto* order = static_cast<uint64_t*>(Sys().AllocMemory((n ? n : 1) * static_cast<uint32_t>(sizeof(uint64_t))));
    if (!order) {
        Sys().FreeMemory(pending);
        return false;
    }
    // The offset sits in the high half and the candidate's index in the low half, so sorting plain
    // integers orders by offset. Offset 0x200 of candidate 5 becomes 0x0000020000000005, and the
    // cast to 32 bits gives 5 back.
    for (uint32_t i = 0; i < n; ++i) order[i] = static_cast<uint64_t>(pending[i].key) << 32 | i;
    std::sort(order, order + n);
    bool stopped = false;
    for (uint32_t k = 0; k < n; ++k) {
        // the nodes lie all over the arena: ask for the next ones early
        if (k + 8 < n) __builtin_prefetch(ArenaPtr(pending[static_cast<uint32_t>(order[k + 8])].node));
        Pending& p = pending[static_cast<uint32_t>(order[k])];
        // The offset is no longer needed once the order is fixed. Left in place, it would pass for
        // a sort key with targets that set none.
        p.key = 0;
        Verdict v = Test(q, persons, p.node, &p.key);
        if (v == kStop) {
            stopped = true;
            break;
        }
        p.verdict = static_cast<uint8_t>(v);
    }
    bool negate = (q.flags & kSearchNegate) != 0;
    // The array is still in candidate order, as only `order` was sorted.
    for (uint32_t i = 0; i < n; ++i) {
        const Pending& p = pending[i];
        if (p.verdict == kUntested || p.verdict == kSkip) continue;
        if ((p.verdict == kMatch) != negate) hits->Add(p.node, within ? p.oldKey : p.key);
    }
    Sys().FreeMemory(pending);
    Sys().FreeMemory(order);
    *outcome = {hits->found, stopped};
    return true;
}

}  // namespace

// An entry is a code byte followed by its value up to the next byte below 0x20. For values 5 and
// 12 of the chosen item and a range of 10 to 20, the key is first 5, then 12 on the match. With a
// range of 30 to 40 the result is false and the key stays 5, which a negated search then sorts by.
bool MatchDetailItems(const char* text, size_t length, const SearchQuery& q, uint32_t* key) {
    *key = 0;
    if (q.subItem == kSubItemWhole) {
        if (!(q.flags & kSearchPrefix)) return MatchWord(text, length, q);
        // A prefix can match only at the start of the text it is given, so each value is passed
        // separately. Code bytes give empty segments, which are stepped over.
        for (size_t i = 0; i < length;) {
            size_t end = SegmentEnd(text, i, length);
            if (end > i && MatchWord(text + i, end - i, q)) return true;
            i = end + 1;
        }
        return false;
    }
    // The marker in the text carries only the slot. Whether the value is a number or a date comes
    // from the query's flags.
    unsigned char marker = static_cast<unsigned char>(kItemCodeBase | (q.subItem & kDetailSlotMask));
    bool valued = IsNumericWord(q.flags);
    bool date = (q.flags & kTargetDateWord) != 0;
    bool empty = q.wordLength == 0;
    bool first = true;
    auto examine = [&](size_t start) {
        size_t end = SegmentEnd(text, start, length);
        if (!valued) return empty || MatchWord(text + start, end - start, q);
        int32_t v = date ? DateValue(text + start, end - start) : NumberValue(text + start, end - start);
        if (first) *key = static_cast<uint32_t>(v);
        first = false;
        // The mask serves the comparison alone. The key receives the full date, so entries that
        // match on the same parts still sort by the rest.
        int32_t compared = date ? static_cast<int32_t>(static_cast<uint32_t>(v) & q.range.mask) : v;
        if (!empty && !InRange(compared, q.range)) return false;
        *key = static_cast<uint32_t>(v);
        return true;
    };
    // a list that begins with text and no code byte begins with an entry of the unnamed item
    if (marker == kItemUnnamed && length && static_cast<unsigned char>(text[0]) >= 0x20 && examine(0)) return true;
    for (size_t at = 0; at < length; ++at) {
        if (static_cast<unsigned char>(text[at]) == marker && examine(at + 1)) return true;
    }
    return false;
}

SearchOutcome CollectHits(const SearchQuery& q, ResultItem* items, int capacity, int candidates) {
    Hits hits{items, capacity, 0};
    bool within = (q.flags & kSearchWithin) != 0;
    bool persons = !ResultsAreMovies(q.flags);
    int target = TargetIndexOf(q.flags);
    // The index mask lets through values up to 15, so those beyond the last target are refused
    // here.
    if (target >= kSearchTargetCount) return {0, false};
    if (target == kTargetCoStaff && (!q.searchers || q.searchers->count <= 0)) return {0, false};
    if (target == kTargetCoStaff && !within) return CoStaffWalk(q, &hits);
    SearchOutcome outcome;
    // When the working memory is refused, control falls through to the search in candidate order
    // with hits still empty.
    if (ReadsRecords(q) && SearchInFileOrder >= 0 &&
        CollectInFileOrder(q, items, within ? candidates : 0, persons, &hits, &outcome))
        return outcome;
    Candidates c(items, within ? candidates : 0, within, persons);
    return CollectInOrder(q, c, persons, &hits);
}

int RunSearch(const SearchQuery& query) {
    SearchQuery q = query;
    // Results of the other kind cannot serve as candidates, since their handles would be read as
    // the wrong node type. In that case the flag is cleared and everything is searched.
    bool within = (q.flags & kSearchWithin) && SearchResults.items && SearchResults.count > 0 &&
                  ResultsAreMovies(SearchResults.flags) == ResultsAreMovies(q.flags);
    if (!within) q.flags &= ~kSearchWithin;
    SearchResults.passes = 0;
    if (!SearchResults.items) {
        SearchResults.items = AllocItemArray(1);
        if (!SearchResults.items) {
            ClearSearchResults();
            return -1;
        }
    }
    int capacity = ItemArrayCapacity();
    SearchOutcome o = CollectHits(q, SearchResults.items, capacity, within ? SearchResults.count : 0);
    SearchResults.passes = 1;
    // Only a search of everything gets here: one within results has at most `count` candidates,
    // and count does not exceed the capacity. With room for 512 and 700 hits, the array is
    // enlarged and the search repeated with no candidates passed. A stopped search is not
    // repeated, so its partial hits remain.
    if (!o.stopped && o.found > capacity) {
        SearchResults.items = AllocItemArray(o.found);
        if (!SearchResults.items) {
            ClearSearchResults();
            return -1;
        }
        // The capacity is read again because the array may have grown to less than the number
        // asked for.
        capacity = ItemArrayCapacity();
        o = CollectHits(q, SearchResults.items, capacity, 0);
        SearchResults.passes = 2;
        if (!o.stopped && o.found > capacity) ShowMessage(29);
    }
    SearchResults.count = o.found < capacity ? o.found : capacity;
    // The stored flags tell the next search whether these results are movies or persons.
    SearchResults.flags = q.flags;
    return SearchResults.count;
}

void ClearSearchResults() {
    SearchResults.count = 0;
    SearchResults.flags = 0;
}

void ReplaceInSearchResults(Handle node, Handle replacement) {
    int kept = 0;
    for (int i = 0; i < SearchResults.count; ++i) {
        ResultItem item = SearchResults.items[i];
        if (item.node == node) {
            if (replacement == kNull) continue;
            item.node = replacement;
        }
        // kept never exceeds i, so the entries close up in place without overwriting one not yet
        // read. A replaced entry keeps its sort key.
        SearchResults.items[kept++] = item;
    }
    SearchResults.count = kept;
}

}  // namespace kv
