// kvtool stats and kvtool calendar: the statistics window's three lists and the viewing-date
// calendar's days of one month, as the windows hold them, from the catalogue loaded
// for reading. Output in CP932, or in UTF-8 with --utf8.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "browse/calendar.h"
#include "browse/statistics.h"
#include "charset.h"
#include "index/dates.h"
#include "kvtool.h"
#include "store/file.h"
#include "store/model.h"
#include "store/status.h"
#include "tool.h"

namespace kvtool {

using namespace kv;

namespace {

// Collects the output, converted at the end when UTF-8 is asked for.
struct Output {
    // Has to hold CP932 throughout, headings included, because Print converts the whole of it in
    // one go; a line already in UTF-8 would be converted twice.
    std::string text;
    void Line(const char* s) {
        text += s;
        text += '\n';
    }
    void Print(bool utf8) const {
        std::string out = utf8 ? Cp932ToUtf8(text) : text;
        std::fwrite(out.data(), 1, out.size(), stdout);
    }
};

// A staff type named on the command line, in CP932 or (from a UTF-8 terminal) in UTF-8.
int FindStaffType(const StatisticsView& v, const char* name) {
    for (int i = 0; i < v.typeCount; ++i) {
        const char* type = At<DefinitionNode>(v.types[i])->name;
        // The stored name is converted, not the argument, so either encoding matches without
        // knowing which one the terminal uses. The result is an index into v.types, the first
        // match winning, or -1.
        if (!std::strcmp(type, name) || Cp932ToUtf8(type) == name) return i;
    }
    return -1;
}

// Accepts a decimal number only if it takes up the whole string and lies within low and high, both
// included; otherwise *out is left alone. For a month (1 to 12), "7" passes, "7x" fails because
// end stops at the x, "13" fails the range and "" fails on !*s.
bool ParseNumber(const char* s, int low, int high, int* out) {
    char* end;
    long n = std::strtol(s, &end, 10);
    if (!*s || *end || n < low || n > high) return false;
    *out = static_cast<int>(n);
    return true;
}

}  // namespace

int CmdStats(int argc, char** argv) {
    const char* catalogue = nullptr;
    const char* type = nullptr;
    bool byProduction = false, utf8 = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--type") && i + 1 < argc) {
            type = argv[++i];
        } else if (!std::strcmp(argv[i], "--by") && i + 1 < argc) {
            const char* by = argv[++i];
            if (!std::strcmp(by, "production")) {
                byProduction = true;
            } else if (std::strcmp(by, "viewing")) {
                return UsageError(argv[0]);
            }
        } else if (!std::strcmp(argv[i], "--utf8")) {
            utf8 = true;
        } else if (argv[i][0] == '-' || catalogue) {
            return UsageError(argv[0]);
        } else {
            catalogue = argv[i];
        }
    }
    if (!catalogue) return UsageError(argv[0]);
    if (LoadForReading(catalogue)) return 1;
    static StatisticsView view;
    OpenStatistics(&view, 0, byProduction);
    if (type) {
        // The lookup reads view.types, so the view has to be opened first.
        int index = FindStaffType(view, type);
        if (index < 0) {
            // The message uses only the command-line strings, so the catalogue can be closed
            // before it.
            CloseLoaded();
            return Fail("%s has no staff type %s", catalogue, type);
        }
        StatisticsSelection(&view, kStatsStaffTypeId, index, false, view.years.nextYear - 1);
    }
    Output out;
    char line[kStatisticsLineSize];
    out.Line("[ファイル情報]");
    // Added without Line, so no newline is put after it here.
    out.text += view.fileInfo;
    // A negative typeIndex means that no type is selected; it must not index view.types, and the
    // heading then ends in an empty name.
    std::snprintf(line, sizeof line, "[作品数ランキング (TOP30)：%s]",
                  view.typeIndex < 0 ? "" : At<DefinitionNode>(view.types[view.typeIndex])->name);
    out.Line(line);
    for (int i = 0; i < view.ranking.lines; ++i) {
        FormatRankingLine(view.ranking, i, line, sizeof line);
        out.Line(line);
    }
    out.Line(byProduction ? "[年別登録映画本数：製作年]" : "[年別登録映画本数：鑑賞年]");
    for (int i = 0; i < view.years.lines; ++i) {
        FormatYearLine(view.years, i, line, sizeof line);
        out.Line(line);
    }
    // Closing waits until the last name has been read through At; out holds copies, so printing
    // can follow.
    CloseLoaded();
    out.Print(utf8);
    return 0;
}

int CmdCalendar(int argc, char** argv) {
    // Catalogue, year and month, in that order; a fourth argument is a usage error.
    const char* args[3] = {};
    int n = 0;
    bool utf8 = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--utf8")) {
            utf8 = true;
        } else if (argv[i][0] == '-' || n == 3) {
            return UsageError(argv[0]);
        } else {
            args[n++] = argv[i];
        }
    }
    int year, month;
    // The count is tested first, since a missing argument is a null pointer that ParseNumber would
    // read through.
    if (n != 3 || !ParseNumber(args[1], 0, kLastYear, &year) || !ParseNumber(args[2], 1, 12, &month))
        return UsageError(argv[0]);
    if (LoadForReading(args[0])) return 1;
    // The index is built from the loaded catalogue, before the calendar is opened; a nonzero
    // result is a failure, and only the catalogue is closed then.
    if (BuildViewingDateIndex()) {
        CloseLoaded();
        return Fail("out of memory");
    }
    CalendarState c;
    OpenCalendar(&c, static_cast<uint16_t>(year), static_cast<uint16_t>(month));
    Output out;
    // Days are listed only when the calendar stands on the very month asked for. If 1999.5 was
    // asked for and it stands on 2001.3, out stays empty and the message at the end is given.
    if (c.year != kNull && c.chosenYear == year && c.chosenMonth == month) {
        for (int day = 1; day <= c.days; ++day) {
            // Called for its effect as well as its result: dayCount and dayMovies, read below,
            // belong to the day clicked last.
            if (CalendarClickCell(&c, CalendarCellOfDay(c, day)) < 0) continue;  // no movies that day
            char line[64];
            FormatDate(line, sizeof line, kDateFormat, PackDate(year, month, day));
            out.Line(line);
            for (int i = 0; i < c.dayCount; ++i) out.Line(("  " + std::string(MovieTitle(At<MovieNode>(c.dayMovies[i])))).c_str());
        }
    }
    // Released in the reverse order of setting up; the titles are already copied into out.
    FreeViewingDateIndex();
    CloseLoaded();
    // An empty month is not an error: the note goes to stderr, stdout stays empty and the status
    // is 0.
    if (out.text.empty()) std::fprintf(stderr, "kvtool: no movie was watched in %d.%d\n", year, month);
    out.Print(utf8);
    return 0;
}

}  // namespace kvtool
