// The statistics window's figures, computed from the in-memory catalogue: the file information
// text, the ranking of persons by their number of appearances under one staff type, and the
// number of movies per viewing or production year; with the lines the window's lists hold and
// what each selection in the window does. The window itself only shows these records.
#pragma once

#include <cstdint>

#include "store/arena.h"

namespace kv {

// Persons that appear in at least one movie.
uint32_t PersonsWithAppearances();
// The bytes of the catalogue's free (deleted) records.
uint32_t FreeRecordBytes();
// The file information text: movies, persons with appearances, file size and free bytes, each
// number right-aligned to the width of the file size.
void FormatFileInfo(char* out, int size);
// The same with the persons already counted (the ranking counts them on its way).
void FormatFileInfoWith(char* out, int size, uint32_t personsWithAppearances);

// Room for one line of the ranking or per-year list (longer person names are cut by whole
// characters).
constexpr int kStatisticsLineSize = 600;
constexpr int kFileInfoSize = 256;

// ---------------------------------------------------------------------------------------------
// Ranking of persons for one staff type
// ---------------------------------------------------------------------------------------------
constexpr int kRankingKept = 40;    // entries the table keeps
constexpr int kRankingListed = 30;  // lines listed before only ties go on

struct RankingEntry {
    uint32_t count;      // appearances under the staff type (all names of an alias group)
    Handle person;       // the person, or the group's representative
    uint64_t indexPlace; // slot and place in the slot's list: equal counts keep index order
};

struct Ranking {
    uint8_t staffType;
    int kept;                             // entries held, in ascending order of count
    RankingEntry entries[kRankingKept];
    int lines;                            // lines listed, from the largest count down
    int countWidth;                       // decimal digits of the largest count
    uint32_t personsWithAppearances;      // counted on the way, for the file information
};

// Ranks every person of the person index by its appearances under the staff type. A member of
// an alias group counts only as the group's representative, and then with the appearances of
// all the group's names. Equal counts keep person-index order. The table holds the best 40.
void BuildRanking(Ranking* r, uint8_t staffType);
// Line `line` (from 0, largest count first): its entry, or null when past the lines listed.
const RankingEntry* RankingLine(const Ranking& r, int line);
// "%2d(%*d)%s": position, count right-aligned to the largest count's width, name; a line tied
// with the line above shows two blanks as its position. Returns the length, 0 past the lines.
int FormatRankingLine(const Ranking& r, int line, char* out, int size);
// The ranking's lines as plain pairs, largest count first (the shape the HTML export asks its
// caller for): at most `room`; returns how many were written.
int RankedPersons(uint8_t staffType, uint32_t* counts, Handle* persons, int room);

// ---------------------------------------------------------------------------------------------
// Movies per year
// ---------------------------------------------------------------------------------------------
constexpr int kYearCounters = 1599;
constexpr int kUnknownYearCounter = 1598;  // no year, later than next year, or very old

struct YearCounts {
    bool byProduction;                   // production year, else viewing year
    int nextYear;                        // counter i counts year nextYear - i (i < 1598)
    uint32_t counters[kYearCounters];
    int lines;                           // non-zero counters, newest year first, unknown last
    uint16_t lineCounter[kYearCounters]; // the counter each line shows
    int countWidth;                      // digits of the largest count
};

// Counts every movie under its viewing year (or production year) with next year = thisYear + 1.
void CountMoviesPerYear(YearCounts* y, bool byProduction, int thisYear);
// "%d年：%*d本", or "不  明：%*d本" for the unknown counter. Returns the length, 0 past the lines.
int FormatYearLine(const YearCounts& y, int line, char* out, int size);

// ---------------------------------------------------------------------------------------------
// The dialog's contents and what its selections do
// ---------------------------------------------------------------------------------------------
constexpr int kStaffTypeMax = 64;

// Control ids of the statistics dialog.
enum : int {
    kStatsFileInfoId = 1040,   // static: the file information text
    kStatsRankingId = 1041,    // list: the ranking lines
    kStatsStaffTypeId = 1042,  // combo: the staff types in list order
    kStatsYearsId = 1043,      // list: the per-year lines
    kStatsByViewingId = 1044,  // radio: count by viewing year
    kStatsByProductionId = 1045,  // radio: count by production year
};

struct StatisticsView {
    int typeCount;                    // staff types of the combo, in list order
    Handle types[kStaffTypeMax];      // their DefinitionNodes
    int typeIndex;                    // the chosen type (the settings keep it); -1 with no types
    Ranking ranking;
    YearCounts years;
    char fileInfo[kFileInfoSize];
};

// Fills the view as the dialog opens: the remembered staff type index (0 when it is not below
// the number of types), the ranking, the file information and the per-year counts (this year
// from the local date).
void OpenStatistics(StatisticsView* v, int rememberedType, bool byProduction);
// The same with the year given.
void OpenStatisticsForYear(StatisticsView* v, int rememberedType, bool byProduction, int thisYear);

// What the staff movie list is asked to show: the person's movies under the staff type, with
// the names of its alias group included.
struct StaffListRequest {
    Handle person;
    uint8_t staffType;
    bool includeAliases;
};

// What the dialog does after a selection.
struct StatisticsReply {
    bool refillRanking;      // fill list 1041 again from the view
    bool refillYears;        // fill list 1043 again
    bool storeSettings;      // the view's typeIndex and years.byProduction go to the settings
    bool refillStaffList;    // the open staff movie list shows `request`
    StaffListRequest request;
};

// A selection in the dialog: control 1042 with the combo's new index, 1041 with the list's
// selected line (a refill is asked only when the staff movie list is open and the line is a
// ranked one), 1044 or 1045 (index unused).
StatisticsReply StatisticsSelection(StatisticsView* v, int control, int index, bool staffListOpen, int thisYear);

}  // namespace kv
