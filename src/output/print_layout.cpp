// The print dialog's checks and the page layout of the title lists.
#include "output/print_layout.h"

#include <cstdio>
#include <cstring>

#include "base/messages.h"
#include "base/text.h"
#include "index/dates.h"
#include "output/export.h"
#include "store/writer.h"

namespace kv {

const char kDefaultPrintFace[] = "ＭＳ 明朝";
const char* const PrintFontSizes[5] = {"9", "10", "11", "12", "14"};

namespace {

// Used when the printer cannot measure "漢" in the print font.
constexpr int kAssumedKanjiExtent = 24;
// The title line's parts are cut to these byte counts.
constexpr int kTitleLimit = 1021;
constexpr int kYearCountryLimit = 1019;

int ClampSlot(int slot) { return slot < 0 ? 0 : slot >= kSlotCount ? kSlotCount - 1 : slot; }

void OrderSlots(int* from, int* to) {
    *from = ClampSlot(*from);
    *to = ClampSlot(*to);
    if (*from > *to) {
        int t = *from;
        *from = *to;
        *to = t;
    }
}

// The layout's state: the printable area, the metrics of the print font and the current
// position on the current logical page.
struct Layout {
    PageSink* sink;
    int left, top;           // margins
    int width, height;       // W and H, the printable area
    int kanjiWidth;          // of "漢"
    int halfWidth;           // (width of "漢" + 1) / 2
    int lineHeight;          // height of "漢" + 3
    int fromPage, toPage;
    int page = 0;            // the logical page being laid out
    int x = 0, y = 0;
    int columnWidth = 0;     // 0 in the detailed form
    bool sheetOpen = false;

    bool Drawn() const { return page >= fromPage && page <= toPage; }

    // One cell at (x, y) up to `right`, then on to the next column or line.
    void DrawCell(const char* text, int length, int right, PrintAlign align, bool newLine) {
        if (Drawn()) {
            PrintBox box{left + x, top + y + 2, left + right, top + y + lineHeight};
            sink->PutText(box, text, length, align);
        }
        int oldX = x;
        x += columnWidth;
        if (newLine || width < oldX + 2 * columnWidth) {
            y += lineHeight;
            x = 0;
        }
    }

    // A cell, opening a new logical page first when the line does not fit: a new sheet when
    // the page before was printed and this one is to be, and the page number at its top.
    int PrintLine(const char* text, int length, int right, PrintAlign align, bool newLine) {
        if (y + lineHeight > height) {
            int previous = page++;
            if (previous >= fromPage && page <= toPage) {
                sheetOpen = false;
                if (!sink->EndPage() || !sink->StartPage()) {
                    ShowMessage(81);
                    return 1;
                }
                sheetOpen = true;
            }
            y = 0;
            // the number spans the whole width; the line keeps its own indent
            int keepX = x;
            x = 0;
            char number[16];
            int n = std::snprintf(number, sizeof number, "%d", page);
            DrawCell(number, n, width, kPrintRight, true);
            x = keepX;
        }
        DrawCell(text, length, right, align, newLine);
        return 0;
    }
    int PrintLine(const char* text, int right, PrintAlign align, bool newLine) {
        return PrintLine(text, static_cast<int>(std::strlen(text)), right, align, newLine);
    }

    bool Fits(long long lines) const { return y + lineHeight * lines <= height; }
    void ForceNewPage() { y = height; }
};

// "title (year and country)", or the title alone when the movie has no year and country.
int TitleLine(const MovieNode* m, const char* yearCountry, char* out, int room) {
    const char* title = MovieTitle(m);
    int titleLength = static_cast<int>(WholeCharPrefix(title, kTitleLimit));
    // the year and country text ends at the TAB before the supplementary information
    size_t ycLength = 0;
    while (yearCountry[ycLength] && yearCountry[ycLength] != '\t') ++ycLength;
    if (ycLength == 0) return std::snprintf(out, static_cast<size_t>(room), "%.*s", titleLength, title);
    size_t ycLimit = ycLength < static_cast<size_t>(kYearCountryLimit) ? ycLength : kYearCountryLimit;
    int ycCut = static_cast<int>(WholeCharPrefix(yearCountry, ycLimit));
    return std::snprintf(out, static_cast<size_t>(room), "%.*s (%.*s)", titleLength, title, ycCut, yearCountry);
}

int PrintDetailedSlot(Layout& l, int slot, const char* heading) {
    l.x = 0;
    l.columnWidth = 0;
    bool headingPending = true;
    // the displayed movie's texts stay in CurrentRecordArea; this one is the printer's own
    static CurrentRecord record;
    static char staff[kStaffTextSize];
    char line[kTitleLimit + kYearCountryLimit + 8];
    for (Handle h = Model.movieLists[slot]; h != kNull; h = At<MovieNode>(h)->next) {
        MovieNode* m = At<MovieNode>(h);
        if (ReadMovieInfo(&record, h, 2)) return 1;
        int titleLength = TitleLine(m, record.text, line, sizeof line);
        int staffLines = BuildStaffLines(h, l.width, l.halfWidth, staff);
        if (headingPending) {
            if (l.Fits(staffLines + 3))
                l.y += l.lineHeight;
            else
                l.ForceNewPage();
            if (l.PrintLine(heading, l.width, kPrintLeft, true)) return 1;
            headingPending = false;
        }
        // a movie and its staff are never split
        if (!l.Fits(staffLines + 1)) l.ForceNewPage();
        if (l.PrintLine(line, titleLength, l.width, kPrintLeft, false)) return 1;
        long long end = static_cast<long long>(titleLength) * l.halfWidth;
        l.x = end > l.width / 2 ? static_cast<int>(end) : l.width / 2;
        char date[40];
        uint32_t d = MovieDate(m);
        std::snprintf(date, sizeof date, "[%4d.%2d.%2d]", DateYear(d), DateMonth(d), DateDay(d));
        if (l.PrintLine(date, l.width, kPrintLeft, true)) return 1;
        for (const char* s = staff; staffLines > 0 && *s;) {
            const char* e = std::strchr(s, '\n');
            int n = e ? static_cast<int>(e - s) : static_cast<int>(std::strlen(s));
            l.x = 2 * l.kanjiWidth;
            if (l.PrintLine(s, n, l.width, kPrintLeft, true)) return 1;
            if (!e) break;
            s = e + 1;
        }
    }
    return 0;
}

int PrintListSlot(Layout& l, int slot, const char* heading) {
    long long widest = 0;
    long long count = 0;
    for (Handle h = Model.movieLists[slot]; h != kNull; h = At<MovieNode>(h)->next, ++count) {
        long long w = static_cast<long long>(std::strlen(MovieTitle(At<MovieNode>(h)))) * l.halfWidth;
        if (w > widest) widest = w;
    }
    long long columns = (l.kanjiWidth + static_cast<long long>(l.width)) / (widest + l.kanjiWidth);
    if (columns < 2) columns = 2;
    l.columnWidth = static_cast<int>(l.width / columns);
    long long rows = (count + columns - 1) / columns;
    // late on a page, a slot that does not fit whole begins on the next one
    if (static_cast<long long>(l.y) * 12 > static_cast<long long>(l.height) * 7 && !l.Fits(rows + 2))
        l.ForceNewPage();
    else
        l.y += l.lineHeight;
    if (l.PrintLine(heading, l.width, kPrintCentre, true)) return 1;
    for (Handle h = Model.movieLists[slot]; h != kNull; h = At<MovieNode>(h)->next) {
        MovieNode* m = At<MovieNode>(h);
        bool last = m->next == kNull;
        if (l.PrintLine(MovieTitle(m), l.x + l.columnWidth - l.kanjiWidth, kPrintLeft, last)) return 1;
    }
    return 0;
}

}  // namespace

int ParsePrintFontSize(const char* text) {
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    int value = 0;
    bool any = false;
    for (; *p >= '0' && *p <= '9'; ++p) {
        any = true;
        value = value * 10 + (*p - '0');
        if (value > 9999) value = 9999;  // refused all the same
    }
    return any ? value : 0;
}

CheckResult CheckPrintRequest(PrintRequest* request) {
    OrderSlots(&request->fromSlot, &request->toSlot);
    bool anyMovie = false;
    for (int s = request->fromSlot; s <= request->toSlot && !anyMovie; ++s) anyMovie = Model.movieLists[s] != kNull;
    if (!anyMovie) return Refuse(82, kPrintFromSlotControl);
    if (request->fontSize < kMinPrintFontSize || request->fontSize > kMaxPrintFontSize)
        return Refuse(84, kPrintFontSizeControl);
    return Accept();
}

void PrintRangeText(int fromSlot, int toSlot, char out[8]) {
    std::snprintf(out, 8, "%s～%s", SlotLabels[ClampSlot(fromSlot)], SlotLabels[ClampSlot(toSlot)]);
}

bool ConfirmPrint(const PrintRequest& request) {
    char range[8];
    PrintRangeText(request.fromSlot, request.toSlot, range);
    return ShowMessage(83, range) == ReplyAccept;
}

int BuildStaffLines(Handle movie, int width, int halfWidth, char* out) {
    MovieNode* m = At<MovieNode>(movie);
    out[0] = 0;
    if (m->staffCount == 0) return 0;
    long long limit = static_cast<long long>(width) - 5LL * halfWidth;
    int used = 0;
    int lineBytes = 0;
    int lines = 1;
    char name[256];
    char piece[kMaxDefinitionName + 2 + 256];
    for (int i = 0; i < m->staffCount; ++i) {
        uint8_t type = StaffType(m, i);
        bool newType = i == 0 || StaffType(m, i - 1) != type;
        const char* person = PersonDisplayName(StaffPerson(m, i), name);
        int n = newType ? std::snprintf(piece, sizeof piece, "%s:%s", DefinitionName(&Model.staffTypes, type), person)
                        : std::snprintf(piece, sizeof piece, "%s", person);
        if (n >= static_cast<int>(sizeof piece)) n = static_cast<int>(WholeCharPrefix(piece, sizeof piece - 1));
        int separator = i == 0 ? 0 : 1;
        if (used + separator + n > kStaffTextLimit) break;
        if (separator) {
            bool breakLine = static_cast<long long>(lineBytes + 1 + n) * halfWidth > limit;
            if (breakLine) {
                out[used++] = '\n';
                ++lines;
                lineBytes = 0;
            } else {
                out[used++] = newType ? ' ' : '/';
                ++lineBytes;
            }
        }
        std::memcpy(out + used, piece, static_cast<size_t>(n));
        used += n;
        lineBytes += n;
    }
    out[used] = 0;
    return lines;
}

int PrintList(const PrintRequest& request, PageSink* sink) {
    int fromSlot = request.fromSlot, toSlot = request.toSlot;
    OrderSlots(&fromSlot, &toSlot);
    Layout l;
    l.sink = sink;
    l.left = request.dotsPerInchX / 2;
    l.top = request.dotsPerInchY / 2;
    l.width = request.pageWidth - request.dotsPerInchX;
    l.height = request.pageHeight - request.dotsPerInchY;
    l.fromPage = request.fromPage < 1 ? 1 : request.fromPage;
    l.toPage = request.toPage;

    char raw[kPrintFaceSize + 1], face[kPrintFaceSize];
    std::memcpy(raw, request.fontFace, kPrintFaceSize);
    raw[kPrintFaceSize] = 0;
    CopyWholeChars(face, raw, kPrintFaceSize);
    if (!face[0]) std::snprintf(face, sizeof face, "%s", kDefaultPrintFace);
    sink->UseFont(face, static_cast<int>(static_cast<long long>(request.dotsPerInchY) * request.fontSize / 72));
    if (!sink->StartPage()) {
        ShowMessage(81);
        return 1;
    }
    l.sheetOpen = true;
    int kanjiWidth = 0, kanjiHeight = 0;
    if (!sink->MeasureText("漢", 2, &kanjiWidth, &kanjiHeight) || kanjiWidth <= 0 || kanjiHeight <= 0)
        kanjiWidth = kanjiHeight = kAssumedKanjiExtent;
    l.kanjiWidth = kanjiWidth;
    l.halfWidth = (kanjiWidth + 1) / 2;
    l.lineHeight = kanjiHeight + 3;

    // the first line opens page 1
    l.y = l.height;
    for (int s = fromSlot; s <= toSlot; ++s) {
        if (Model.movieLists[s] == kNull) continue;
        char heading[16];
        std::snprintf(heading, sizeof heading, "《 %.2s 》", SlotLabels[s]);
        int failed = request.detailed ? PrintDetailedSlot(l, s, heading) : PrintListSlot(l, s, heading);
        if (failed) {
            // a page the printer refused is reported; a movie that could not be read was
            // reported by the file layer, and the sheet begun is ended
            if (l.sheetOpen) sink->EndPage();
            return 1;
        }
    }
    if (!sink->EndPage()) {
        ShowMessage(81);
        return 1;
    }
    return 0;
}

}  // namespace kv
