// The movie information display: the texts of the four panes (`TitlePane`, `InfoPane`,
// `StaffPane`, `MemoPane`) and where each pane goes, computed from the movie's node, its
// detail record and the panes' character widths; the `StaffHitList` of the names shown; the
// viewing date of the toolbar; the memo's tab stops. The panes are edit controls that the
// window fills and places from a MovieDisplay; nothing here touches a window.
//
// All texts are CP932 with CR LF line ends. Widths follow from fixed-pitch fonts: a text of n
// bytes is n × the pane's average character width wide.
#pragma once

#include <cstdint>

#include "index/dates.h"
#include "store/model.h"
#include "store/writer.h"

namespace kv {

// The display options of the settings. The shell fills this from ProfileEnv and copies
// staffPaneLines back after a layout (it is corrected there).
struct DisplayOptions {
    bool hideGenres = false;
    bool hideSupplement = false;
    bool yearCountryInTitle = false;
    bool oneItemPerLine = false;
    bool autoShowImage = false;   // for the image viewer; not read here
    uint8_t staffPaneLines = 0;   // `StaffPaneLines`
};

enum MoviePane { kPaneTitle, kPaneInfo, kPaneStaff, kPaneMemo };

struct PaneFont {
    int charWidth = 0;   // average character width
    int lineHeight = 0;  // height of one line of the edit control
};

// Counts the lines an edit pane shows for a text at a width in pixels. The window may answer
// with the control itself (EM_GETLINECOUNT); without one the fixed-pitch model of
// CountTextLines is used.
using LineCounter = int (*)(void* context, MoviePane pane, const char* text, int width);

struct DisplayMetrics {
    PaneFont panes[4];           // by MoviePane
    int scrollBarWidth = 0;      // vertical scroll bar (system metric)
    int frameWidth = 0;          // the sizing frame (system metrics), as the staff pane has
    int frameHeight = 0;
    int areaLeft = 0;            // the display area: left edge, top, the panes' width, and
    int areaTop = 0;             // height (down to the client area's bottom)
    int areaWidth = 0;
    int areaHeight = 0;
    bool titleInfoSameBackground = false;  // leaves a 2-pixel gap for the separator line
    LineCounter countLines = nullptr;
    void* countContext = nullptr;
};

struct DisplayInputs {
    DisplayOptions* options = nullptr;
    const char* staffNameDelimiter = "";  // the header's `StaffNameDelimiter` ("" = none)
    DisplayMetrics metrics;
};

// Where a pane goes, in the main window's client coordinates.
struct PanePlace {
    bool shown = false;
    int x = 0, y = 0, width = 0, height = 0;
    bool scrollBar = false;  // show the vertical scroll bar (and scroll to the start)
};

// One `StaffHitList` node: a person name (or the part of it on one line) in the staff pane,
// in the coordinates of the pane's text (line 1 at y = 0, x = 0 where lines start).
struct StaffHit {
    Handle person;
    int32_t left, top, right, bottom;  // right and bottom exclusive
};

// What the panes show. The texts and the hit list stay valid until the next layout after the
// next successful one (a failed layout never touches them); memoText until the next display.
struct MovieDisplay {
    const char* titleText = "";
    const char* infoText = "";
    const char* staffText = "";
    const char* memoText = "";    // from CurrentRecordArea
    PanePlace panes[4];           // by MoviePane
    bool titleCentred = false;
    int infoLines = 0;            // lines of the info text, staff text (before the pane's limit)
    int staffLines = 0;
    int memoTop = 0;              // where the MemoPane begins
    int staffHeight = 0;          // the StaffPane's height, 0 when hidden
    int shownBlocks = 0;          // panes shown above the MemoPane
    bool setMemoText = false;     // put memoText into the MemoPane (not while memo editing)
    bool hasImage = false;        // show toolbar button 40035
    bool firstShow = false;       // the first display since the catalogue was opened: show
                                  // the panes and repaint the main window
    const StaffHit* hits = nullptr;
    int hitCount = 0;
};

// Results of PrepareMovieDisplay and RelayoutMovieDisplay.
enum : int {
    kDisplayShown = 0,
    kDisplayFailed = 1,   // read error or no memory: reported; nothing changed
    kDisplayNothing = 2,  // no movie, or memo editing blocks a new movie
};

// `DisplayMovie` for a movie chosen in a list (pane record `sourcePane`): reads its detail
// record, lays out the panes, and only when all of that succeeded makes it the displayed
// movie, puts its texts into CurrentRecordArea and records it in the display history (unless
// kStatusNoHistory, which is cleared). Refused while the memo is being edited.
int PrepareMovieDisplay(Handle movie, int sourcePane, const DisplayInputs& in, MovieDisplay* out);
// Lays out the displayed movie again (after a size or option change, or for the memo pane's
// record) from CurrentRecordArea, without reading. Allowed while the memo is being edited; the
// memo text is then left alone.
int RelayoutMovieDisplay(const DisplayInputs& in, MovieDisplay* out);
// The displayed movie and the pane record that supplied it (kNull and -1 when none).
Handle DisplayedMovie();
int DisplayedSourcePane();
// The displayed movie's viewing date (0 when none is displayed), for the toolbar.
PackedDate DisplayedViewingDate();
// Closing the catalogue: no displayed movie, an empty StaffHitList.
void ClearMovieDisplay();
// Gives the display's buffers back (at the end of the program).
void ReleaseMovieDisplay();

// The staff pane's person at a point of its client area, given its first visible line, or
// kNull. The point is taken relative to the text's origin (the window subtracts the edit's
// formatting rectangle's left and top).
Handle StaffPersonAt(int x, int y, int firstVisibleLine, int lineHeight);

// Lines of a text in a pane of `width` pixels under the fixed-pitch model: CR LF ends a line,
// and a line wraps before a character that would pass the width (whole characters).
int CountTextLines(const char* text, int width, int charWidth);

// `StaffPaneLines` after the staff pane's frame was dragged to `height`.
uint8_t StaffLinesFromHeight(int height, int lineHeight);
// The MemoPane's scroll bar: shown when its lines do not fit its client height.
bool MemoScrollBarShown(int lineCount, int clientHeight, int lineHeight);
// The MemoPane's tab stops in dialog units: 16 with `MemoTabWidth4`, else 32.
int MemoTabStops(uint16_t catalogueFlags);

// The toolbar's viewing date: "%4d.%2d.%2d" with every zero part blanked together with the
// character before it; the last eight characters when the day is shown, else the first
// eight. `out` receives 8 characters and a NUL.
void ViewingDateText(char out[9], PackedDate date);
// Where the toolbar's date is drawn: 9 characters from the right, not left of the buttons.
int ViewingDateX(int toolbarWidth, int charWidth, int buttonsEnd);

}  // namespace kv
