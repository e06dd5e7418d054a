// The statistics window's figures: file information, ranking, movies per year.
#include "browse/statistics.h"

#include <cstdio>
#include <algorithm>
#include <cstring>

#include "base/text.h"
#include "browse/slot_walk.h"
#include "index/dates.h"
#include "platform/platform.h"
#include "store/file.h"
#include "store/model.h"

namespace kv {

uint32_t PersonsWithAppearances() {
    uint32_t n = 0;
    WalkSlotsInStep<PersonNode>(Model.personLists, [&](Handle h, int, uint32_t) { n += At<PersonNode>(h)->appearances != kNull; });
    return n;
}

uint32_t FreeRecordBytes() {
    uint32_t n = 0;
    for (Handle h = Model.freeRecords; h != kNull; h = At<FreeNode>(h)->next) n += At<FreeNode>(h)->length;
    return n;
}

void FormatFileInfoWith(char* out, int size, uint32_t personsWithAppearances) {
    char digits[16];
    int width = std::snprintf(digits, sizeof digits, "%u", CatalogueSize);
    std::snprintf(out, static_cast<size_t>(size),
                  " 登録映画本数　：%*u\n 登録人名数　　：%*u\n ファイルサイズ：%u\n 削除領域サイズ：%*u\n", width,
                  Model.movieCount, width, personsWithAppearances, CatalogueSize, width, FreeRecordBytes());
}

void FormatFileInfo(char* out, int size) { FormatFileInfoWith(out, size, PersonsWithAppearances()); }

namespace {

int DecimalWidth(uint32_t n) {
    int w = 1;
    while (n >= 10) {
        n /= 10;
        ++w;
    }
    return w;
}

// Better: more appearances, or as many and earlier in the person index.
bool Better(const RankingEntry& a, const RankingEntry& b) {
    return a.count != b.count ? a.count > b.count : a.indexPlace < b.indexPlace;
}

// Keeps the table ordered from the worst entry up and holds the best 40 seen. Entered in index
// order this is the plain rule: a full table drops a count not above its smallest, else loses
// its smallest entry (the latest of the index among equals).
void Enter(Ranking* r, const RankingEntry& e) {
    if (e.count == 0) return;
    if (r->kept == kRankingKept) {
        if (!Better(e, r->entries[0])) return;
        std::memmove(r->entries, r->entries + 1, sizeof(RankingEntry) * (kRankingKept - 1));
        --r->kept;
    }
    int at = 0;
    while (at < r->kept && Better(e, r->entries[at])) ++at;
    std::memmove(r->entries + at + 1, r->entries + at, sizeof(RankingEntry) * static_cast<size_t>(r->kept - at));
    r->entries[at] = e;
    ++r->kept;
}

struct GroupOfFirst {
    Handle first;  // the representative
    Handle group;
};

// The alias groups by representative, for a binary search; null (look each one up in the
// list instead) when no memory is to be had.
GroupOfFirst* GroupsByFirst(uint32_t* count) {
    uint32_t n = 0;
    for (Handle g = Model.aliasGroups; g != kNull; g = At<AliasGroup>(g)->next) n += At<AliasGroup>(g)->memberCount > 0;
    *count = n;
    if (n == 0) return nullptr;
    auto* table = static_cast<GroupOfFirst*>(Sys().AllocMemory(n * static_cast<uint32_t>(sizeof(GroupOfFirst))));
    if (!table) return nullptr;
    uint32_t i = 0;
    for (Handle g = Model.aliasGroups; g != kNull; g = At<AliasGroup>(g)->next) {
        if (At<AliasGroup>(g)->memberCount > 0) table[i++] = {AliasMember(At<AliasGroup>(g), 0), g};
    }
    std::sort(table, table + n, [](const GroupOfFirst& a, const GroupOfFirst& b) { return a.first < b.first; });
    return table;
}

Handle GroupLedBy(Handle person, const GroupOfFirst* table, uint32_t n) {
    if (!table) return AliasGroupOf(person);
    const GroupOfFirst* end = table + n;
    const GroupOfFirst* at = std::lower_bound(table, end, person, [](const GroupOfFirst& g, Handle p) { return g.first < p; });
    return at != end && at->first == person ? at->group : kNull;
}

// The counts of one staff type per person, taken from the movies' staff entries (each entry
// is one appearance) into an open-addressing table: a handful of reads per movie instead of one
// per appearance link, which lie all over the arena.
class TypeCounts {
public:
    struct Slot {
        Handle person;  // kNull: empty
        uint32_t count;
    };
    // False when the memory for the table cannot be had.
    bool Make(uint8_t staffType) {
        uint32_t entries = 0;
        WalkSlotsInStep<MovieNode, 192>(Model.movieLists, [&](Handle h, int, uint32_t) {
            MovieNode* m = At<MovieNode>(h);
            for (int i = 0; i < m->staffCount; ++i) entries += StaffType(m, i) == staffType;
        });
        bits_ = 4;
        while (bits_ < 30 && (1u << bits_) < 2 * entries) ++bits_;
        slots_ = static_cast<Slot*>(Sys().AllocMemory((1u << bits_) * static_cast<uint32_t>(sizeof(Slot))));
        if (!slots_) return false;
        std::memset(slots_, 0, (1u << bits_) * sizeof(Slot));
        WalkSlotsInStep<MovieNode, 192>(Model.movieLists, [&](Handle h, int, uint32_t) {
            MovieNode* m = At<MovieNode>(h);
            for (int i = 0; i < m->staffCount; ++i) {
                if (StaffType(m, i) == staffType) ++Find(StaffPerson(m, i))->count;
            }
        });
        return true;
    }
    ~TypeCounts() {
        if (slots_) Sys().FreeMemory(slots_);
    }
    uint32_t Of(Handle person) const { return const_cast<TypeCounts*>(this)->Find(person, false)->count; }

private:
    // The person's slot, claimed when it is empty (or, without claiming, an empty one).
    Slot* Find(Handle person, bool claim = true) {
        uint32_t mask = (1u << bits_) - 1;
        for (uint32_t i = (person * 0x9E3779B1u) >> (32 - bits_);; i = (i + 1) & mask) {
            Slot* s = &slots_[i];
            if (s->person == person) return s;
            if (s->person == kNull) {
                if (claim) s->person = person;
                return s;
            }
        }
    }
    Slot* slots_ = nullptr;
    uint32_t bits_ = 0;
};

bool CountedForRepresentative(const PersonNode* p) { return (p->aliasFlags & (kAliasMember | kAliasFirst)) == kAliasMember; }

bool RankFromMovies(Ranking* r, const GroupOfFirst* byFirst, uint32_t groups) {
    TypeCounts counts;
    if (!counts.Make(r->staffType)) return false;
    WalkSlotsInStep<PersonNode>(Model.personLists, [&](Handle h, int slot, uint32_t place) {
        const PersonNode* p = At<PersonNode>(h);
        r->personsWithAppearances += p->appearances != kNull;
        if (CountedForRepresentative(p)) return;
        Handle group = (p->aliasFlags & kAliasMember) ? GroupLedBy(h, byFirst, groups) : kNull;
        uint32_t n = 0;
        if (group == kNull) {
            n = counts.Of(h);
        } else {
            const AliasGroup* g = At<AliasGroup>(group);
            for (int i = 0; i < g->memberCount; ++i) n += counts.Of(AliasMember(g, i));
        }
        Enter(r, {n, h, static_cast<uint64_t>(slot) << 32 | place});
    });
    return true;
}

// One slot list's walk along the appearance links: the person in hand, the name whose
// appearances are being counted (the person itself, or each member of its group in turn) and
// the link reached.
struct RankCursor {
    Handle person;
    Handle group;
    int member;
    Handle link;
    uint32_t count;
    uint32_t place;
};

// The same from the persons' appearance links, when there is no memory for the table. Every
// list advances one node or link per round, so the reads of all lists overlap.
void RankFromLinks(Ranking* r, const GroupOfFirst* byFirst, uint32_t groups) {
    RankCursor cursor[kSlotCount];
    int active[kSlotCount];
    int n = 0;
    auto start = [&](RankCursor* c, Handle person) {
        const PersonNode* p = At<PersonNode>(person);
        c->person = person;
        c->group = kNull;
        c->member = 0;
        c->count = 0;
        c->link = p->appearances;
        r->personsWithAppearances += p->appearances != kNull;
        if (CountedForRepresentative(p)) {
            c->link = kNull;  // entered with a count of 0, which is left out
        } else if (p->aliasFlags & kAliasMember) {
            c->group = GroupLedBy(person, byFirst, groups);
            if (c->group != kNull) c->link = At<PersonNode>(AliasMember(At<AliasGroup>(c->group), 0))->appearances;
        }
    };
    for (int s = 0; s < kSlotCount; ++s) {
        if (Model.personLists[s] == kNull) continue;
        cursor[s].place = 0;
        start(&cursor[s], Model.personLists[s]);
        active[n++] = s;
    }
    while (n > 0) {
        for (int i = 0; i < n;) {
            int s = active[i];
            RankCursor* c = &cursor[s];
            if (c->link != kNull) {
                const AppearanceLink* l = At<AppearanceLink>(c->link);
                c->count += l->staffType == r->staffType;
                c->link = l->next;
            } else if (c->group != kNull && ++c->member < At<AliasGroup>(c->group)->memberCount) {
                c->link = At<PersonNode>(AliasMember(At<AliasGroup>(c->group), c->member))->appearances;
            } else {
                Enter(r, {c->count, c->person, static_cast<uint64_t>(s) << 32 | c->place});
                Handle next = At<PersonNode>(c->person)->next;
                if (next == kNull) {
                    active[i] = active[--n];
                    continue;
                }
                ++c->place;
                start(c, next);
            }
            ++i;
        }
    }
}

}  // namespace

void BuildRanking(Ranking* r, uint8_t staffType) {
    r->staffType = staffType;
    r->kept = 0;
    r->personsWithAppearances = 0;
    uint32_t groups = 0;
    GroupOfFirst* byFirst = Model.aliasGroups != kNull ? GroupsByFirst(&groups) : nullptr;
    if (!RankFromMovies(r, byFirst, groups)) RankFromLinks(r, byFirst, groups);
    if (byFirst) Sys().FreeMemory(byFirst);

    // the first 30 lines, and after them the lines tied with the line above
    int lines = 0;
    while (lines < r->kept) {
        int at = r->kept - 1 - lines;
        if (lines >= kRankingListed && r->entries[at].count != r->entries[at + 1].count) break;
        ++lines;
    }
    r->lines = lines;
    r->countWidth = DecimalWidth(r->kept ? r->entries[r->kept - 1].count : 0);
}

const RankingEntry* RankingLine(const Ranking& r, int line) {
    if (line < 0 || line >= r.lines) return nullptr;
    return &r.entries[r.kept - 1 - line];
}

int RankedPersons(uint8_t staffType, uint32_t* counts, Handle* persons, int room) {
    static Ranking r;  // a few hundred bytes, kept off the stack of the window's callers
    BuildRanking(&r, staffType);
    int n = 0;
    for (; n < r.lines && n < room; ++n) {
        const RankingEntry* e = RankingLine(r, n);
        counts[n] = e->count;
        persons[n] = e->person;
    }
    return n;
}

int FormatRankingLine(const Ranking& r, int line, char* out, int size) {
    const RankingEntry* e = RankingLine(r, line);
    if (!e || size <= 0) {
        if (size > 0) out[0] = 0;
        return 0;
    }
    bool tied = line > 0 && RankingLine(r, line - 1)->count == e->count;
    int n = tied ? std::snprintf(out, static_cast<size_t>(size), "  (%*u)", r.countWidth, e->count)
                 : std::snprintf(out, static_cast<size_t>(size), "%2d(%*u)", line + 1, r.countWidth, e->count);
    if (n < 0 || n >= size) {
        out[0] = 0;
        return 0;
    }
    CopyWholeChars(out + n, PersonName(At<PersonNode>(e->person)), size - n);
    return static_cast<int>(std::strlen(out));
}

void CountMoviesPerYear(YearCounts* y, bool byProduction, int thisYear) {
    y->byProduction = byProduction;
    y->nextYear = thisYear + 1;
    std::memset(y->counters, 0, sizeof y->counters);
    WalkSlotsInStep<MovieNode>(Model.movieLists, [y, byProduction](Handle h, int, uint32_t) {
        const MovieNode* m = At<MovieNode>(h);
        int year = byProduction ? m->productionYear : DateYear(MovieDate(m));
        int i = y->nextYear - year;
        // no year at all is unknown even if the clock stood before the counters' span
        if (year == 0 || i < 0 || i >= kUnknownYearCounter) i = kUnknownYearCounter;
        ++y->counters[i];
    });
    uint32_t largest = 0;
    y->lines = 0;
    for (int i = 0; i < kYearCounters; ++i) {
        if (y->counters[i] == 0) continue;
        y->lineCounter[y->lines++] = static_cast<uint16_t>(i);
        if (y->counters[i] > largest) largest = y->counters[i];
    }
    y->countWidth = DecimalWidth(largest);
}

int FormatYearLine(const YearCounts& y, int line, char* out, int size) {
    if (size <= 0) return 0;
    out[0] = 0;
    if (line < 0 || line >= y.lines) return 0;
    int i = y.lineCounter[line];
    int n = i == kUnknownYearCounter
                ? std::snprintf(out, static_cast<size_t>(size), "不  明：%*u本", y.countWidth, y.counters[i])
                : std::snprintf(out, static_cast<size_t>(size), "%d年：%*u本", y.nextYear - i, y.countWidth, y.counters[i]);
    if (n < 0 || n >= size) {
        out[0] = 0;
        return 0;
    }
    return n;
}

namespace {

void RankChosenType(StatisticsView* v) {
    if (v->typeIndex < 0) {
        std::memset(&v->ranking, 0, sizeof v->ranking);
        return;
    }
    BuildRanking(&v->ranking, At<DefinitionNode>(v->types[v->typeIndex])->code);
}

StatisticsReply ChooseType(StatisticsView* v, int index, bool, int) {
    StatisticsReply r{};
    if (index < 0 || index >= v->typeCount) return r;
    v->typeIndex = index;
    RankChosenType(v);
    r.refillRanking = r.storeSettings = true;
    return r;
}

StatisticsReply ChooseRankedPerson(StatisticsView* v, int line, bool staffListOpen, int) {
    StatisticsReply r{};
    const RankingEntry* e = RankingLine(v->ranking, line);
    if (!staffListOpen || !e) return r;
    r.refillStaffList = true;
    r.request = {e->person, v->ranking.staffType, true};
    return r;
}

StatisticsReply CountBy(StatisticsView* v, bool byProduction, int thisYear) {
    StatisticsReply r{};
    CountMoviesPerYear(&v->years, byProduction, thisYear);
    r.refillYears = r.storeSettings = true;
    return r;
}
StatisticsReply ByViewing(StatisticsView* v, int, bool, int thisYear) { return CountBy(v, false, thisYear); }
StatisticsReply ByProduction(StatisticsView* v, int, bool, int thisYear) { return CountBy(v, true, thisYear); }

struct SelectionRow {
    int control;
    StatisticsReply (*handle)(StatisticsView* v, int index, bool staffListOpen, int thisYear);
};
const SelectionRow kSelections[] = {
    {kStatsStaffTypeId, ChooseType},
    {kStatsRankingId, ChooseRankedPerson},
    {kStatsByViewingId, ByViewing},
    {kStatsByProductionId, ByProduction},
};

}  // namespace

void OpenStatisticsForYear(StatisticsView* v, int rememberedType, bool byProduction, int thisYear) {
    v->typeCount = 0;
    for (Handle d = Model.staffTypes.head; d != kNull && v->typeCount < kStaffTypeMax; d = At<DefinitionNode>(d)->next) {
        v->types[v->typeCount++] = d;
    }
    v->typeIndex = v->typeCount == 0 ? -1 : (rememberedType >= 0 && rememberedType < v->typeCount ? rememberedType : 0);
    RankChosenType(v);
    if (v->typeIndex >= 0) {
        FormatFileInfoWith(v->fileInfo, sizeof v->fileInfo, v->ranking.personsWithAppearances);
    } else {
        FormatFileInfo(v->fileInfo, sizeof v->fileInfo);
    }
    CountMoviesPerYear(&v->years, byProduction, thisYear);
}

void OpenStatistics(StatisticsView* v, int rememberedType, bool byProduction) {
    OpenStatisticsForYear(v, rememberedType, byProduction, DateYear(TodayDate()));
}

StatisticsReply StatisticsSelection(StatisticsView* v, int control, int index, bool staffListOpen, int thisYear) {
    for (const SelectionRow& row : kSelections) {
        if (row.control == control) return row.handle(v, index, staffListOpen, thisYear);
    }
    return StatisticsReply{};
}

}  // namespace kv
