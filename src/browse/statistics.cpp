// The statistics window's figures: file information, ranking, movies per year.
#include "browse/statistics.h"

#include <cstdio>
#include <cstring>

#include "base/text.h"
#include "index/dates.h"
#include "store/file.h"
#include "store/model.h"

namespace kv {

uint32_t PersonsWithAppearances() {
    uint32_t n = 0;
    for (int s = 0; s < kSlotCount; ++s) {
        for (Handle h = Model.personLists[s]; h != kNull; h = At<PersonNode>(h)->next) n += At<PersonNode>(h)->appearances != kNull;
    }
    return n;
}

uint32_t FreeRecordBytes() {
    uint32_t n = 0;
    for (Handle h = Model.freeRecords; h != kNull; h = At<FreeNode>(h)->next) n += At<FreeNode>(h)->length;
    return n;
}

void FormatFileInfo(char* out, int size) {
    char digits[16];
    int width = std::snprintf(digits, sizeof digits, "%u", CatalogueSize);
    std::snprintf(out, static_cast<size_t>(size),
                  " 登録映画本数　：%*u\n 登録人名数　　：%*u\n ファイルサイズ：%u\n 削除領域サイズ：%*u\n", width,
                  Model.movieCount, width, PersonsWithAppearances(), CatalogueSize, width, FreeRecordBytes());
}

namespace {

int DecimalWidth(uint32_t n) {
    int w = 1;
    while (n >= 10) {
        n /= 10;
        ++w;
    }
    return w;
}

uint32_t AppearancesAs(Handle person, uint8_t staffType) {
    uint32_t n = 0;
    for (Handle l = At<PersonNode>(person)->appearances; l != kNull; l = At<AppearanceLink>(l)->next) {
        n += At<AppearanceLink>(l)->staffType == staffType;
    }
    return n;
}

// Keeps the table in ascending order of count; an equal count goes before its equals, so that
// read from the top down, earlier persons of the index come first among equals.
void Enter(Ranking* r, uint32_t count, Handle person) {
    if (count == 0) return;
    if (r->kept == kRankingKept) {
        if (count <= r->entries[0].count) return;
        std::memmove(r->entries, r->entries + 1, sizeof(RankingEntry) * (kRankingKept - 1));
        --r->kept;
    }
    int at = 0;
    while (at < r->kept && r->entries[at].count < count) ++at;
    std::memmove(r->entries + at + 1, r->entries + at, sizeof(RankingEntry) * static_cast<size_t>(r->kept - at));
    r->entries[at] = {count, person};
    ++r->kept;
}

}  // namespace

void BuildRanking(Ranking* r, uint8_t staffType) {
    r->staffType = staffType;
    r->kept = 0;
    for (int s = 0; s < kSlotCount; ++s) {
        for (Handle h = Model.personLists[s]; h != kNull; h = At<PersonNode>(h)->next) {
            uint8_t flags = At<PersonNode>(h)->aliasFlags;
            if ((flags & (kAliasMember | kAliasFirst)) == kAliasMember) continue;  // counted with its representative
            Handle group = (flags & kAliasMember) ? AliasGroupOf(h) : kNull;
            if (group == kNull) {
                Enter(r, AppearancesAs(h, staffType), h);
                continue;
            }
            const AliasGroup* g = At<AliasGroup>(group);
            uint32_t n = 0;
            for (int i = 0; i < g->memberCount; ++i) n += AppearancesAs(AliasMember(g, i), staffType);
            Enter(r, n, h);
        }
    }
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
    for (int s = 0; s < kSlotCount; ++s) {
        for (Handle h = Model.movieLists[s]; h != kNull; h = At<MovieNode>(h)->next) {
            const MovieNode* m = At<MovieNode>(h);
            int year = byProduction ? m->productionYear : DateYear(MovieDate(m));
            int i = y->nextYear - year;
            // no year at all is unknown even if the clock stood before the counters' span
            if (year == 0 || i < 0 || i >= kUnknownYearCounter) i = kUnknownYearCounter;
            ++y->counters[i];
        }
    }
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
    FormatFileInfo(v->fileInfo, sizeof v->fileInfo);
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
