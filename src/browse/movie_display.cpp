// The movie information display: pane texts, layout, the displayed movie, the toolbar date.
#include "browse/movie_display.h"

#include <cstdio>
#include <cstring>

#include "base/messages.h"
#include "base/text.h"
#include "browse/display_texts.h"
#include "browse/history.h"
#include "browse/title_index.h"
#include "store/status.h"

namespace kv {

namespace {

// The display buffers: the front pair is what the panes show, the other one is built into.
DisplayBuffers g_buffers[2];
// Index of the pair on show. Only Commit flips it, so a layout that fails halfway has written to
// the hidden pair alone and the shown texts stay intact.
int g_front = 0;
Handle g_displayed = kNull;
int g_sourcePane = -1;
// The displayed movie when the store announced its removal, until its rewrite names it.
Handle g_removedDisplayed = kNull;
// The detail record is read here first, so that a failed read leaves CurrentRecordArea alone.
CurrentRecord g_readRecord;

constexpr int kInfoPaneMaxLines = 4;
// A supplementary item is formatted into a buffer of this size.
constexpr int kItemBuffer = 128;

DisplayBuffers& Front() { return g_buffers[g_front]; }
DisplayBuffers& Back() { return g_buffers[1 - g_front]; }

void BuildTitleText(TextBuffer* out, const MovieNode* movie, const CurrentRecord& record,
                    const DisplayOptions& o) {
    out->Clear();
    out->Append(MovieTitle(movie));
    // record.text begins with the year and country as a NUL-terminated string; when that is empty,
    // no bare "()" is added.
    if (o.yearCountryInTitle && record.text[0]) {
        out->Append("(");
        out->Append(record.text);
        out->Append(")");
    }
}

void BuildInfoText(TextBuffer* out, const MovieNode* movie, const CurrentRecord& record, const DisplayOptions& o) {
    out->Clear();
    const char* separator = o.oneItemPerLine ? "\r\n" : "／";
    bool any = false;
    // Puts the separator before each item except the first. The blocks below call it only once
    // they have something to show, so no separator is left dangling when an item is missing or
    // hidden.
    auto startItem = [&] {
        if (any) out->Append(separator);
        any = true;
    };

    const char* yearCountry = record.text;
    if (yearCountry[0] && !o.yearCountryInTitle) {
        startItem();
        if (o.oneItemPerLine) out->Append("製作年/国：");
        out->Append(yearCountry);
    }

    // Two genres share one byte: the high four bits number the first list, the low four the
    // second. 0x23 is entry 2 of the first and entry 3 of the second; a low half of 0 means no
    // second genre.
    uint8_t genre = MovieGenre(movie);
    if (genre != 0 && !o.hideGenres) {
        const char* name1 = GenreName(Model.genres[0].byNumber, genre >> 4);
        int g2 = genre & 0x0F;
        const char* name2 = g2 ? GenreName(Model.genres[1].byNumber, g2) : "";
        // The lists may hold the same name; it is then shown once instead of as a pair.
        bool second = g2 != 0 && std::strcmp(name1, name2) != 0;
        startItem();
        if (o.oneItemPerLine) out->Append("ジャンル：");
        out->Append(name1, WholeCharPrefix(name1, kMaxDefinitionName));
        if (second) {
            out->Append(o.oneItemPerLine ? "/" : "-");
            out->Append(name2, WholeCharPrefix(name2, kMaxDefinitionName));
        }
    }

    // supplementAt is an offset into record.text, so it is checked against the array's size before
    // it is used as a pointer.
    if ((record.flags & kHasSupplement) && !o.hideSupplement && record.supplementAt < sizeof record.text) {
        // unnamed entries are shown as their value alone, without the "："
        uint32_t unnamed = StatusWord & kStatusUnnamedItems;
        // The bit is set only while this loop formats. Its earlier state is saved above and put
        // back after the loop, so an early return added in between would leave it set for other
        // code.
        StatusWord |= kStatusUnnamedItems;
        const char* p = record.text + record.supplementAt;
        int previousCode = -1;
        char item[kItemBuffer];
        while (*p) {
            unsigned char first = static_cast<unsigned char>(*p);
            // A first byte below 0x20 is the item's code; text that starts with any other byte
            // counts as code 0.
            int code = first < 0x20 ? first : 0;
            int labelLength, length;
            p = FormatTextItem(item, p, kItemBuffer, &labelLength, &length);
            // An empty item leaves previousCode alone, so two items of one code still join across
            // it.
            if (length == 0) continue;
            // Consecutive items of the same code share one label: a second value is added after
            // "、" with its label skipped. Code 0 and unnamed items don't join; each starts an item
            // of its own.
            if (code != 0 && code != kItemUnnamed && code == previousCode) {
                out->Append("、");
                out->Append(item + labelLength, static_cast<size_t>(length - labelLength));
            } else {
                startItem();
                out->Append(item, static_cast<size_t>(length));
            }
            previousCode = code;
        }
        StatusWord = (StatusWord & ~kStatusUnnamedItems) | unnamed;
    }
}

int PaneLines(const DisplayMetrics& m, MoviePane pane, const char* text, int width) {
    if (m.countLines) {
        int n = m.countLines(m.countContext, pane, text, width);
        // At least one line, so that a pane being placed doesn't collapse when the counter answers
        // 0.
        return n > 0 ? n : 1;
    }
    return CountTextLines(text, width, m.panes[pane].charWidth);
}

// Builds every text into the back buffers and places the panes. False when memory ran out.
bool Layout(Handle movie, const CurrentRecord& record, const DisplayInputs& in, MovieDisplay* out,
            uint8_t* staffPaneLines) {
    MovieNode* m = At<MovieNode>(movie);
    const DisplayOptions& o = *in.options;
    const DisplayMetrics& mt = in.metrics;
    DisplayBuffers& b = Back();
    MovieDisplay d;

    BuildTitleText(&b.title, m, record, o);
    BuildInfoText(&b.info, m, record, o);
    b.staff.Clear();
    b.hits.Clear();
    // The scroll bar's width is taken off whether or not the bar appears, because the line count
    // that decides on it depends on this width. With an area of 640, a bar of 16 and a frame of 4,
    // 616 pixels remain.
    int usable = mt.areaWidth - mt.scrollBarWidth - 2 * mt.frameWidth;
    if (m->staffCount > 0)
        d.staffLines = BuildStaffText(&b, m, record, in.staffNameDelimiter, usable, mt.panes[kPaneStaff]);
    // Failures of the appends above are collected here, before out or staffPaneLines is written,
    // so the caller gets nothing half-built.
    if (b.title.Failed() || b.info.Failed() || b.staff.Failed() || b.hits.Failed()) return false;

    int left = mt.areaLeft, width = mt.areaWidth, y = mt.areaTop;
    int bottom = mt.areaTop + mt.areaHeight;

    // TitlePane: one line of the full width, centred when the text fits with a character to spare
    const PaneFont& tf = mt.panes[kPaneTitle];
    int lines = PaneLines(mt, kPaneTitle, b.title.Text(), width);
    PanePlace& title = d.panes[kPaneTitle];
    title = {true, left, y, width, lines * tf.lineHeight + 2, false};
    int textWidth = static_cast<int>(b.title.Length()) * tf.charWidth;
    // With 8-pixel characters, a 20-byte title is 160 wide; in a 400-pixel area 176 fits, so the
    // pane moves 120 to the right and becomes 168 wide.
    if (lines == 1 && textWidth + 2 * tf.charWidth <= width) {
        title.x = left + (width - textWidth) / 2;
        title.width = textWidth + tf.charWidth;
        d.titleCentred = true;
    }
    y += title.height;
    d.shownBlocks = 1;

    // InfoPane: indented by a character on each side, at most four lines
    if (b.info.Length() > 0) {
        const PaneFont& f = mt.panes[kPaneInfo];
        if (mt.titleInfoSameBackground) y += 2;
        int w = width - 2 * f.charWidth;
        // Lines are counted at the width without a scroll bar; only when there are too many is the
        // pane widened by a character.
        d.infoLines = PaneLines(mt, kPaneInfo, b.info.Text(), w);
        bool scroll = d.infoLines > kInfoPaneMaxLines;
        if (scroll) w += f.charWidth;
        int shown = scroll ? kInfoPaneMaxLines : d.infoLines;
        d.panes[kPaneInfo] = {true, left + f.charWidth, y, w, shown * f.lineHeight + 2, scroll};
        y += d.panes[kPaneInfo].height;
        ++d.shownBlocks;
    }

    // StaffPane: `StaffPaneLines` lines at most, no more than half the display area
    if (m->staffCount > 0) {
        const PaneFont& f = mt.panes[kPaneStaff];
        int limit = o.staffPaneLines;
        // Half the area caps the setting: 400 pixels with 16-pixel lines allow 12 lines, so a
        // setting of 20 becomes 12. The result goes back to the options in Commit.
        if (f.lineHeight > 0 && (mt.areaHeight / 2) / f.lineHeight < limit) limit = (mt.areaHeight / 2) / f.lineHeight;
        if (limit < 3) limit = 6;
        *staffPaneLines = static_cast<uint8_t>(limit);
        bool scroll = d.staffLines > limit;
        int shown = scroll ? limit : d.staffLines;
        d.panes[kPaneStaff] = {true, left, y, width, shown * f.lineHeight + 2 * mt.frameHeight, scroll};
        d.staffHeight = d.panes[kPaneStaff].height;
        y += d.staffHeight;
        ++d.shownBlocks;
    } else {
        *staffPaneLines = o.staffPaneLines;
    }

    // MemoPane: the rest of the client area, never starting below its bottom
    if (y > bottom) y = bottom;
    // y was clamped to bottom above, so the height can reach 0 but not go negative.
    d.panes[kPaneMemo] = {true, left, y, width, bottom - y, false};
    d.memoTop = y;
    *out = d;
    return true;
}

// Makes the back buffers the shown ones and points the display at them.
void Commit(const DisplayInputs& in, uint8_t staffPaneLines, MovieDisplay* out) {
    // The flip comes first: Front() below must already be the pair that Layout has just filled.
    g_front = 1 - g_front;
    in.options->staffPaneLines = staffPaneLines;
    DisplayBuffers& b = Front();
    out->titleText = b.title.Text();
    out->infoText = b.info.Text();
    out->staffText = b.staff.Text();
    // The memo text follows at infoLength in the same record text. The pointer goes straight into
    // CurrentRecordArea, so that area must hold the new record before Commit runs.
    out->memoText = CurrentRecordArea.infoLength < sizeof CurrentRecordArea.text
                        ? CurrentRecordArea.text + CurrentRecordArea.infoLength
                        : "";
    out->hits = reinterpret_cast<const StaffHit*>(b.hits.Text());
    // The hit buffer holds raw StaffHit structures, so its length in bytes is divided by their
    // size.
    out->hitCount = static_cast<int>(b.hits.Length() / sizeof(StaffHit));
    out->hasImage = (CurrentRecordArea.flags & kHasImageName) != 0;
    out->setMemoText = !(StatusWord & kStatusMemoEditing);
    // Read before the bit is set on the next line; the other way round, firstShow would never be
    // true.
    out->firstShow = !(StatusWord & kStatusPanesVisible);
    StatusWord |= kStatusPanesVisible;
}

}  // namespace

// Reads into g_readRecord and lays out from it, then changes the shared state only once both have
// succeeded. A failure therefore leaves the displayed movie, its record and its texts as they
// were.
int PrepareMovieDisplay(Handle movie, int sourcePane, const DisplayInputs& in, MovieDisplay* out) {
    ListenIndexesToStore();
    if (movie == kNull || !in.options) return kDisplayNothing;
    // A new movie would replace CurrentRecordArea, the source of the memo text, in the middle of
    // the edit.
    if (StatusWord & kStatusMemoEditing) return kDisplayNothing;
    if (ReadMovieInfo(&g_readRecord, movie, 0)) return kDisplayFailed;
    MovieDisplay d;
    uint8_t lines;
    if (!Layout(movie, g_readRecord, in, &d, &lines)) {
        ShowMessage(85);
        return kDisplayFailed;
    }
    // Must come before Commit, which takes the memo text and the image flag from
    // CurrentRecordArea.
    CurrentRecordArea = g_readRecord;
    g_displayed = movie;
    g_sourcePane = sourcePane;
    Commit(in, lines, &d);
    if (!(StatusWord & kStatusNoHistory)) RecordInHistory(movie);
    // The bit holds for one successful display only; a refused or failed one leaves it set for the
    // next attempt.
    StatusWord &= ~kStatusNoHistory;
    *out = d;
    return kDisplayShown;
}

// Shares Layout and Commit with PrepareMovieDisplay but leaves the source pane and the history
// alone, since the movie stays the same.
int RelayoutMovieDisplay(const DisplayInputs& in, MovieDisplay* out) {
    if (g_displayed == kNull || !in.options) return kDisplayNothing;
    MovieDisplay d;
    uint8_t lines;
    if (!Layout(g_displayed, CurrentRecordArea, in, &d, &lines)) {
        ShowMessage(85);
        return kDisplayFailed;
    }
    Commit(in, lines, &d);
    *out = d;
    return kDisplayShown;
}

Handle DisplayedMovie() { return g_displayed; }
int DisplayedSourcePane() { return g_sourcePane; }
PackedDate DisplayedViewingDate() { return g_displayed != kNull ? MovieDate(At<MovieNode>(g_displayed)) : 0; }

// First half of following a rewrite, which reaches the display as a removal and then a new handle.
// In between nothing is displayed, and RelayoutMovieDisplay answers kDisplayNothing.
void DisplayedMovieRemoved(Handle movie) {
    if (movie == kNull || movie != g_displayed) return;
    g_removedDisplayed = movie;
    g_displayed = kNull;
}

// Second half: takes up the new handle only if the old one was on display when it was removed.
// After a removal with no rewrite, the display stays without a movie.
void DisplayedMovieRewritten(Handle movie, Handle previous) {
    if (previous == kNull || previous != g_removedDisplayed) return;
    g_displayed = movie;
    g_removedDisplayed = kNull;
}

void ClearMovieDisplay() {
    g_displayed = kNull;
    g_removedDisplayed = kNull;
    g_sourcePane = -1;
    // Both pairs are emptied, so StaffPersonAt finds no one whichever pair is in front.
    for (DisplayBuffers& b : g_buffers) {
        b.title.Clear();
        b.info.Clear();
        b.staff.Clear();
        b.hits.Clear();
    }
}

void ReleaseMovieDisplay() {
    ClearMovieDisplay();
    for (DisplayBuffers& b : g_buffers) {
        b.title.Release();
        b.info.Release();
        b.staff.Release();
        b.hits.Release();
    }
}

Handle StaffPersonAt(int x, int y, int firstVisibleLine, int lineHeight) {
    const DisplayBuffers& b = Front();
    const StaffHit* hits = reinterpret_cast<const StaffHit*>(b.hits.Text());
    int count = static_cast<int>(b.hits.Length() / sizeof(StaffHit));
    int32_t ty = firstVisibleLine * lineHeight + y;
    for (int i = 0; i < count; ++i) {
        const StaffHit& h = hits[i];
        if (x >= h.left && x < h.right && ty >= h.top && ty < h.bottom) return h.person;
    }
    return kNull;
}

int CountTextLines(const char* text, int width, int charWidth) {
    // Whole columns only: 100 pixels at 8 per character give 12.
    int columns = charWidth > 0 ? width / charWidth : width;
    if (columns < 1) columns = 1;
    int lines = 1, column = 0;
    for (const char* p = text; *p;) {
        // A CR LF at the very end still counts the empty line after it, and a lone CR or LF is
        // treated as an ordinary character.
        if (p[0] == '\r' && p[1] == '\n') {
            ++lines;
            column = 0;
            p += 2;
            continue;
        }
        int c = CharLength(p);
        // A two-byte character at column 11 of 12 would reach 13, so it moves to the next line
        // whole. The column > 0 test keeps a character wider than the pane from adding an empty
        // line before itself.
        if (column > 0 && column + c > columns) {
            ++lines;
            column = 0;
        }
        column += c;
        p += c;
    }
    return lines;
}

uint8_t StaffLinesFromHeight(int height, int lineHeight) {
    int lines = lineHeight > 0 ? height / lineHeight : 3;
    if (lines < 3) lines = 3;
    // The upper limit keeps the cast to uint8_t from wrapping.
    if (lines > 255) lines = 255;
    return static_cast<uint8_t>(lines);
}

bool MemoScrollBarShown(int lineCount, int clientHeight, int lineHeight) {
    if (lineHeight <= 0) return false;
    // Two pixels of the height are not available for text: 98 pixels with 16-pixel lines hold 6,
    // so the bar appears from the seventh line.
    return lineCount > (clientHeight - 2) / lineHeight;
}

// A dialog unit is a quarter of the average character width, so these are tabs of 4 and 8
// characters.
int MemoTabStops(uint16_t catalogueFlags) { return (catalogueFlags & kFlagMemoTabWidth4) ? 16 : 32; }

void ViewingDateText(char out[9], PackedDate date) {
    char s[16];
    int year = DateYear(date), month = DateMonth(date), day = DateDay(date);
    std::snprintf(s, sizeof s, "%4d.%2d.%2d", year, month, day);
    // year [0,4) "." month [5,7) "." day [8,10): a zero part goes with the character before it
    if (year == 0) std::memset(s, ' ', 4);
    if (month == 0) std::memset(s + 4, ' ', 3);
    if (day == 0) std::memset(s + 7, ' ', 3);
    // 1999, 3, 5 formats as "1999. 3. 5" and gives "99. 3. 5"; without a day, the full year fits
    // and gives "1999. 3 ".
    std::memcpy(out, day != 0 ? s + 2 : s, 8);
    out[8] = 0;
}

int ViewingDateX(int toolbarWidth, int charWidth, int buttonsEnd) {
    // Eight characters of date and one to spare at the right edge.
    int x = toolbarWidth - 9 * charWidth;
    return x < buttonsEnd ? buttonsEnd : x;
}

}  // namespace kv
