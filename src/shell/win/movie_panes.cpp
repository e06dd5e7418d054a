// The movie panes on the main window.
#include "shell/win/movie_panes.h"

#include <cstring>

#include "base/display_areas.h"
#include "base/layout.h"
#include "base/profile.h"
#include "base/win/drawing.h"
#include "base/win/shell_state.h"
#include "browse/movie_display.h"
#include "shell/display_settings.h"
#include "shell/win/command_handlers.h"
#include "shell/win/window_calls.h"
#include "shell/win/toolbar.h"
#include "store/file.h"
#include "store/status.h"

namespace kv {

namespace {

// The display options the last layout used; `StaffPaneLines` comes back corrected.
DisplayOptions g_options;
// Whether the panes show names of the staff list now, and the staff pane's height (0: hidden).
bool g_staffNames = false;
int g_staffHeight = 0;
// Set while the display places the panes.
bool g_placing = false;
// A hidden edit control of the panes' style in which the title and information texts are laid
// out to count their lines as the panes will wrap them (word breaks included), without
// touching the panes before the layout has succeeded.
HWND g_measure = nullptr;

// Indexed by pane number, so the order here must match the numbers used by AreaOf and by the
// places in MovieDisplay; otherwise a text would land in another pane's window.
const PaneSlot kPaneWindows[4] = {kTitlePane, kInfoPane, kStaffPane, kMemoPane};

// Relies on the four areas following one another from kAreaTitle in pane order.
int AreaOf(int pane) { return kAreaTitle + pane; }

HWND PaneWindow(int pane) { return Pane(kPaneWindows[pane]).window; }

// With a null font the screen context's default font is measured. The result is 0 when there is no
// context or no metrics, and the old font is selected back before the context is released.
int FontLineHeight(HFONT font) {
    HDC dc = GetDC(nullptr);
    if (!dc) return 0;
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    TEXTMETRICA tm{};
    int height = GetTextMetricsA(dc, &tm) ? tm.tmHeight : 0;
    if (old) SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return height;
}

HWND MeasuringControl() {
    // The control is a child of the main window and is destroyed with it, so a kept handle is
    // checked and the control created anew if it has gone.
    if (g_measure && IsWindow(g_measure)) return g_measure;
    g_measure = Shell.main ? CreateWindowExA(0, "EDIT", "", WS_CHILD | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY, 0,
                                             0, 100, 100, Shell.main, nullptr, Shell.instance, nullptr)
                           : nullptr;
    return g_measure;
}

int CountPaneLines(void*, MoviePane pane, const char* text, int width) {
    HWND edit = MeasuringControl();
    // Without the control the count is worked out from the area's character width instead of real
    // wrapping.
    if (!edit) return CountTextLines(text, width, AreaColours[AreaOf(pane)].charWidth);
    // Font and width must be set before the count is read, because the edit control wraps by both.
    // It has neither border nor scroll bar, so the given width is its full client width.
    SendMessageA(edit, WM_SETFONT, static_cast<WPARAM>(AreaColours[AreaOf(pane)].font), FALSE);
    SetWindowPos(edit, nullptr, 0, 0, width, 1000, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    SetWindowTextA(edit, text);
    return static_cast<int>(SendMessageA(edit, EM_GETLINECOUNT, 0, 0));
}

DisplayInputs CurrentInputs() {
    // The options live outside this function because the inputs only point to them, and
    // ShowDisplay reads the staff line count back after the layout. Each call overwrites them from
    // the settings.
    g_options = DisplayOptionsFromSettings(ProfileEnv.flags, ProfileEnv.staffPaneLines);
    DisplayInputs in;
    in.options = &g_options;
    in.staffNameDelimiter = CurrentHeader.staffNameDelimiter;
    DisplayMetrics& m = in.metrics;
    for (int pane = 0; pane < 4; ++pane) {
        m.panes[pane].charWidth = AreaColours[AreaOf(pane)].charWidth;
        m.panes[pane].lineHeight = PaneLineHeight(pane);
    }
    m.scrollBarWidth = GetSystemMetrics(SM_CXVSCROLL);
    m.frameWidth = GetSystemMetrics(SM_CXFRAME);
    m.frameHeight = GetSystemMetrics(SM_CYFRAME);
    m.areaLeft = Layout.displayLeft;
    m.areaTop = Layout.displayTop;
    m.areaWidth = Layout.displayWidth;
    // The bottom is an edge, not a height: a top of 40 and a bottom of 440 give 400.
    m.areaHeight = Layout.displayBottom - Layout.displayTop;
    m.titleInfoSameBackground = AreaColours[kAreaTitle].backColour == AreaColours[kAreaInfo].backColour;
    m.countLines = CountPaneLines;
    return in;
}

void ShowVerticalScrollBar(HWND pane, bool shown) {
    // The style bit tells whether the bar is there now, so the pane's client width changes only
    // when the bar really comes or goes.
    bool has = (GetWindowLongA(pane, GWL_STYLE) & WS_VSCROLL) != 0;
    if (has != shown) ShowScrollBar(pane, SB_VERT, shown);
}

// Moves a pane to its place unless it is there (false). Nothing is painted: the display's one
// repaint at the end covers the panes and the gaps between them.
bool MovePane(HWND window, const PanePlace& place) {
    RECT now;
    if (GetWindowRect(window, &now)) {
        MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&now), 2);
        if (now.left == place.x && now.top == place.y && now.right - now.left == place.width &&
            now.bottom - now.top == place.height)
            return false;
    }
    SetWindowPos(window, nullptr, place.x, place.y, place.width, place.height,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    return true;
}

// Moves a pane to its place (or hides it), its text scrolled to the start.
void PlacePane(HWND window, const PanePlace& place, bool panesShown) {
    if (!place.shown) {
        if (IsWindowVisible(window)) ShowWindow(window, SW_HIDE);
        return;
    }
    ShowVerticalScrollBar(window, place.scrollBar);
    MovePane(window, place);
    SendMessageA(window, EM_SETSEL, 0, 0);
    SendMessageA(window, EM_SCROLLCARET, 0, 0);
    if (panesShown && !IsWindowVisible(window)) ShowWindow(window, SW_SHOWNA);
}

// The window's part of `DisplayMovie`, once the core has laid the movie out.
void ShowDisplay(const MovieDisplay& d) {
    ProfileEnv.staffPaneLines = g_options.staffPaneLines;
    g_staffNames = d.hitCount > 0;
    g_staffHeight = d.staffHeight;
    Pane(kMemoPane).selected = DisplayedMovie();
    bool panesShown = (StatusWord & kStatusPanesVisible) != 0;
    g_placing = true;
    const char* texts[3] = {d.titleText, d.infoText, d.staffText};
    for (int pane = kPaneTitle; pane <= kPaneStaff; ++pane) {
        HWND window = PaneWindow(pane);
        if (!window) continue;
        if (d.panes[pane].shown) SetWindowTextA(window, texts[pane]);
        PlacePane(window, d.panes[pane], panesShown);
    }

    HWND memo = PaneWindow(kPaneMemo);
    bool memoMoved = false;
    if (memo) {
        const PanePlace& place = d.panes[kPaneMemo];
        memoMoved = MovePane(memo, place);
        bool editing = (StatusWord & kStatusMemoEditing) != 0;
        // a new text's lines are counted without the bar, which then may come back: the memo
        // is painted once, after that
        bool quiet = d.setMemoText && IsWindowVisible(memo);
        if (quiet) SendMessageA(memo, WM_SETREDRAW, FALSE, 0);
        if (d.setMemoText) {
            ShowVerticalScrollBar(memo, false);
            SetWindowTextA(memo, d.memoText);
        }
        // the scroll bar only when the memo's lines do not fit (counted without the bar)
        RECT client;
        GetClientRect(memo, &client);
        int lines = static_cast<int>(SendMessageA(memo, EM_GETLINECOUNT, 0, 0));
        ShowVerticalScrollBar(memo, MemoScrollBarShown(lines, client.bottom, PaneLineHeight(kPaneMemo)));
        SendMessageA(memo, EM_SETREADONLY, !editing, 0);
        if (quiet) {
            SendMessageA(memo, WM_SETREDRAW, TRUE, 0);
            RedrawWindow(memo, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
        }
        if (d.firstShow || !IsWindowVisible(memo)) ShowWindow(memo, SW_SHOWNA);
    }
    g_placing = false;
    if (d.firstShow) {
        for (int pane = kPaneTitle; pane <= kPaneStaff; ++pane) {
            HWND window = PaneWindow(pane);
            if (window && d.panes[pane].shown) ShowWindow(window, SW_SHOWNA);
        }
        if (Shell.main) RedrawWindow(Shell.main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    } else if (Shell.main) {
        // the panes, their frames and the gaps between them, painted once with the next paint;
        // the memo only when it moved (a new text repaints it by itself)
        RECT area = {Layout.displayLeft, Layout.displayTop, Layout.displayRight,
                     memoMoved ? Layout.displayBottom : d.memoTop};
        RedrawWindow(Shell.main, &area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
}

}  // namespace

int PaneLineHeight(int pane) {
    // A number outside the four panes gives 0 instead of an area that belongs to something else.
    if (pane < 0 || pane > 3) return 0;
    return FontLineHeight(reinterpret_cast<HFONT>(AreaColours[AreaOf(pane)].font));
}

void DisplaySelectedMovie(Handle movie, int sourcePane) {
    MovieDisplay d;
    // Any other result returns before the toolbar or a pane is touched. CurrentInputs also
    // refreshes g_options, which the viewer call below reads.
    if (PrepareMovieDisplay(movie, sourcePane, CurrentInputs(), &d) != kDisplayShown) return;
    // the record was read: the viewer follows the movie, the toolbar shows what it has
    ImageViewerFollowsDisplay(g_options.autoShowImage);
    if (d.hasImage != ((StatusWord & kStatusImageButton) != 0)) ShowImageButton(d.hasImage);
    UpdateHistoryButtons();
    DrawToolbarDate();
    ShowDisplay(d);
}

void RelayoutMovie() {
    MovieDisplay d;
    // The movie stays the same here, so only the panes are placed again; the viewer, image button
    // and date are left alone.
    if (RelayoutMovieDisplay(CurrentInputs(), &d) != kDisplayShown) return;
    ShowDisplay(d);
}

void RedisplayMovie() { RelayoutMovie(); }

// The flag keeps its value from the last layout, so it counts only while a movie is displayed.
bool StaffPaneShowsNames() { return DisplayedMovie() != kNull && g_staffNames; }

bool PlacingMoviePanes() { return g_placing; }

int ShownStaffHeight() { return DisplayedMovie() != kNull ? g_staffHeight : 0; }

void DrawToolbarDate() {
    HWND toolbar = Shell.toolbar;
    if (!toolbar) return;
    // Eight characters and the terminator; TextOutA below draws exactly the eight.
    char text[9];
    ViewingDateText(text, DisplayedViewingDate());
    HDC dc = GetDC(toolbar);
    if (!dc) return;
    HFONT font = reinterpret_cast<HFONT>(AreaColours[kAreaInfo].font);
    HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    // An area without a character width falls back on the average width of the font just selected.
    int charWidth = AreaColours[kAreaInfo].charWidth > 0 ? AreaColours[kAreaInfo].charWidth : tm.tmAveCharWidth;
    RECT client;
    GetClientRect(toolbar, &client);
    int x = ViewingDateX(client.right, charWidth, Layout.buttonsEnd);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    // The opaque background keeps an earlier date from showing through the new characters.
    SetBkMode(dc, OPAQUE);
    // The text stands on the toolbar's lower edge: a client height of 30 and a font height of 16
    // give y 14.
    TextOutA(dc, x, client.bottom - tm.tmHeight, text, 8);
    SelectObject(dc, old);
    ReleaseDC(toolbar, dc);
}

void OnToolbarDate(HWND, WPARAM, LPARAM) { DrawToolbarDate(); }

void SetMemoTabStops() {
    HWND memo = Pane(kMemoPane).window;
    if (!memo) return;
    int stops = MemoTabStops(CurrentHeader.flags);
    // A single stop makes the edit control repeat it at that spacing, in dialog units. The address
    // of a local is enough because the message is sent and handled before this returns.
    SendMessageA(memo, EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stops));
}

}  // namespace kv
