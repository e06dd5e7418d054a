// The viewing-date calendar CALEN (pane 8, command 40082): a modeless window over the core of
// browse/calendar.h. It builds the ViewingDateIndex when it opens (the store keeps it up to date
// while it is open), follows the store's changes, draws the month grid with its marked days and
// lists the chosen day's movies; a movie chosen in the list is displayed in the main window.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <new>

#include "base/profile.h"
#include "base/win/dialogs.h"
#include "base/win/drawing.h"
#include "base/win/saved_windows.h"
#include "base/win/shell_state.h"
#include "browse/calendar.h"
#include "browse/movie_display.h"
#include "browse/resource_ids.h"
#include "browse/win/browse_windows.h"
#include "browse/win/list_pane.h"
#include "store/changes.h"
#include "store/model.h"

namespace kv {

namespace {

// Runs the calendar dialog around one CalendarWindow record that is attached to the window, while
// the calendar pane's record holds the window, the list and the selected movie. A user action
// first changes the core state (a step, a combo choice, a clicked cell); the combos, buttons, day
// list and grid are then brought into line with it. The dialog procedure offers messages to
// ListPaneProc first and handles what that leaves over. Store changes come in through Observe,
// which rereads the core state and repaints. The viewing date index must exist before the dialog
// is created, and the store subscription must end before the index is freed.
constexpr COLORREF kCream = RGB(255, 255, 232);
constexpr COLORREF kChosenBlue = RGB(51, 152, 255);
constexpr COLORREF kMarkedOrange = RGB(255, 153, 0);
constexpr int kListWidth = 168;
// Seven rows: the weekday heading and up to six weeks. A month of 31 days that starts on a
// Saturday needs 6 + 31 = 37 cells, more than the 35 of five weeks.
constexpr int kMaxGridHeight = kCalendarCellSize * 7;

// Allocated by OpenCalendarWindow, owned by the dialog from InitCalendar on, and deleted with its
// fonts and brushes in WM_NCDESTROY. A font that could not be made stays null, and its users test
// for that.
struct CalendarWindow {
    CalendarState cal;
    HFONT gridFont = nullptr;    // bold ＭＳ ゴシック 14: the grid
    HFONT buttonFont = nullptr;  // ＭＳ Ｐゴシック 8: "▲" and "▼"
    HBRUSH cream = nullptr;
    HBRUSH blue = nullptr;
    POINT grid{};                // the grid's top-left corner, client coordinates
};

// Null while the calendar is closed. WM_DESTROY clears the pane's window, so this gives null from
// then on although the record itself lives until WM_NCDESTROY.
CalendarWindow* WindowState() {
    HWND window = Pane(kCalendarPane).window;
    return window ? DialogState<CalendarWindow>(window) : nullptr;
}

// A positive height asks for the height of the character cell, not of the glyphs alone.
HFONT MakeFont(int height, int weight, const char* face) {
    return CreateFontA(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
}

// The pane record's view of the day list.
void UpdatePaneItems(const CalendarWindow& w) {
    PaneRecord& pane = Pane(kCalendarPane);
    // The pane record shares the core's day list and holds no copy, so it is set again after each
    // refill and cleared in WM_DESTROY, before the state is deleted.
    pane.items = const_cast<Handle*>(w.cal.dayMovies);
    pane.count = static_cast<uint32_t>(w.cal.dayCount);
    pane.stride = sizeof(Handle);
}

// Item positions must match the core's indexes, because the selection handlers pass CB_GETCURSEL
// straight to it. CB_SETCURSEL sends no CBN_SELCHANGE, so a refill from inside a handler does not
// call that handler again; a `select` of -1 leaves the combo without a choice.
void FillCombo(HWND dialog, int control, const uint16_t* values, int count, int select) {
    HWND combo = GetDlgItem(dialog, control);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    char text[8];
    for (int i = 0; i < count; ++i) {
        std::snprintf(text, sizeof text, "%d", values[i]);
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(select), 0);
    SendMessageA(combo, CB_SETEXTENDEDUI, TRUE, 0);
}

void FillYearCombo(HWND dialog, const CalendarWindow& w) {
    uint16_t years[4096];
    int n = CalendarYears(years, 4096);
    FillCombo(dialog, IDC_CALEN_YEAR, years, n, CalendarYearIndex(w.cal));
}

// The months depend on the calendar's state, so a change of year needs this refill as well.
void FillMonthCombo(HWND dialog, const CalendarWindow& w) {
    uint16_t months[16];
    int n = CalendarMonths(w.cal, months, 16);
    FillCombo(dialog, IDC_CALEN_MONTH, months, n, CalendarMonthIndex(w.cal));
}

void KeepChoice(const CalendarWindow& w) {
    // With no year to show, the settings keep the year and month stored earlier.
    if (w.cal.year == kNull) return;
    ProfileEnv.calendarYear = w.cal.chosenYear;
    ProfileEnv.calendarMonth = w.cal.chosenMonth;
}

void UpdateButtons(HWND dialog, const CalendarWindow& w) {
    EnableWindow(GetDlgItem(dialog, IDC_CALEN_NEWER), w.cal.canStepNewer);
    EnableWindow(GetDlgItem(dialog, IDC_CALEN_OLDER), w.cal.canStepOlder);
}

// Fills the list from the day list; selects the previously selected movie when it is listed,
// else the first one after a click. Returns the row selected, -1 for none.
int FillDayList(HWND dialog, CalendarWindow* w, bool clicked) {
    HWND list = GetDlgItem(dialog, IDC_CALEN_LIST);
    PaneRecord& pane = Pane(kCalendarPane);
    // Read before the refill, because the list box forgets its selection when emptied and
    // pane.selected is overwritten below.
    Handle previous = pane.selected;
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    HDC dc = GetDC(list);
    // A fresh device context has the system font; the titles must be measured in the font the list
    // draws with.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(list, WM_GETFONT, 0, 0)));
    int extent = 0;
    for (int i = 0; i < w->cal.dayCount; ++i) {
        const char* title = MovieTitle(At<MovieNode>(w->cal.dayMovies[i]));
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(title));
        SIZE size{};
        if (GetTextExtentPoint32A(dc, title, static_cast<int>(std::strlen(title)), &size) && size.cx > extent) extent = size.cx;
    }
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    // A list box does not work out its scroll width by itself. A widest title of 210 pixels gives
    // an extent of 214, which scrolls in the list 168 wide.
    SendMessageA(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(extent + 4), 0);
    UpdatePaneItems(*w);
    int row = CalendarDaySelection(w->cal, previous, clicked);
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    // Kept equal to the list box's selection, including kNull when the row is -1.
    pane.selected = row >= 0 ? w->cal.dayMovies[row] : kNull;
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    return row;
}

// Covers the tallest grid, not the present month's, so that the sixth week of the month shown
// before is erased when the new month has only five.
void RedrawGrid(HWND dialog, const CalendarWindow& w) {
    RECT r{w.grid.x, w.grid.y, w.grid.x + kCalendarCellSize * kCalendarColumns + 2, w.grid.y + kMaxGridHeight + 2};
    InvalidateRect(dialog, &r, TRUE);
}

// The month changed (a combo, a step, the store): the buttons, the empty day list, the grid.
void ShowNewMonth(HWND dialog, CalendarWindow* w) {
    // The displayed movie came from the day list that is about to be replaced, so the display
    // first goes back to the main selection. The shell fills in the callback, hence the test.
    if (DisplayedSourcePane() == kCalendarPane && ListWindow.showMainSelection) ListWindow.showMainSelection();
    KeepChoice(*w);
    UpdateButtons(dialog, *w);
    FillDayList(dialog, w, false);
    RedrawGrid(dialog, *w);
}

// Direction -1 is towards newer months, +1 towards older ones. The year is remembered to see
// whether the step crossed into another: from 2005 to 2004 both combos are refilled, within 2005
// only the months. A refused step leaves the window as it was.
void Step(HWND dialog, CalendarWindow* w, int direction) {
    uint16_t year = w->cal.chosenYear;
    if (!CalendarStep(&w->cal, direction)) return;
    if (w->cal.chosenYear != year) FillYearCombo(dialog, *w);
    FillMonthCombo(dialog, *w);
    ShowNewMonth(dialog, w);
}

// Turns client coordinates into grid coordinates. A point outside the cells, or a cell the core
// does not accept, changes nothing.
void ClickAt(HWND dialog, CalendarWindow* w, int x, int y) {
    int cell = CalendarCellAt(w->cal, x - w->grid.x, y - w->grid.y);
    if (cell < 0 || CalendarClickCell(&w->cal, cell) < 0) return;
    RedrawGrid(dialog, *w);
    if (FillDayList(dialog, w, true) >= 0) {
        HWND list = GetDlgItem(dialog, IDC_CALEN_LIST);
        // LB_SETCURSEL sends no notification, so the choice is announced here and takes the same
        // path as a click in the list. It is posted, so it is handled after the present mouse
        // message is finished.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_CALEN_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    }
}

bool OverMarkedDay(HWND dialog, const CalendarWindow& w) {
    // WM_SETCURSOR carries no coordinates, so the cursor's position is asked for and converted.
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(dialog, &p);
    int cell = CalendarCellAt(w.cal, p.x - w.grid.x, p.y - w.grid.y);
    return cell >= 0 && CalendarDayMarked(w.cal, CalendarDayOfCell(w.cal, cell));
}

void Paint(HWND dialog, const CalendarWindow& w) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(dialog, &ps);
    // The lines follow the present month's height, while Layout reserves room for the tallest.
    int height = CalendarGridHeight(w.cal);
    int width = kCalendarCellSize * kCalendarColumns;
    HGDIOBJ oldPen = SelectObject(dc, Shared.bluePen ? Shared.bluePen : GetStockObject(BLACK_PEN));
    DrawGridLines(dc, w.grid.x, w.grid.y, width, height, kCalendarCellSize, kCalendarCellSize);
    SelectObject(dc, oldPen);
    HGDIOBJ oldFont = SelectObject(dc, w.gridFont ? w.gridFont : GetStockObject(SYSTEM_FONT));
    SetBkColor(dc, kCream);
    SetBkMode(dc, TRANSPARENT);
    static const char* const kWeekdays[kCalendarColumns] = {"日", "月", "火", "水", "木", "金", "土"};
    // One row more than the weeks, for the weekday names in cells 0 to 6; day cells start at 7.
    int rows = CalendarWeekRows(w.cal) + 1;
    for (int cell = 0; cell < rows * kCalendarColumns; ++cell) {
        // Cell 17, for example, is column 17 % 7 = 3 and row 17 / 7 = 2, the second week under the
        // heading.
        int left = w.grid.x + (cell % kCalendarColumns) * kCalendarCellSize + 2;
        int top = w.grid.y + (cell / kCalendarColumns) * kCalendarCellSize + 2;
        RECT box{left, top, left + 20, top + 20};
        RECT text{left + 2, top + 4, left + 20, top + 20};
        char number[4];
        const char* s;
        if (cell < kCalendarColumns) {
            s = kWeekdays[cell];
            SetTextColor(dc, RGB(0, 0, 0));
        } else {
            int day = CalendarDayOfCell(w.cal, cell);
            // Cells before the first and after the last day of the month stay empty.
            if (day == 0) continue;
            std::snprintf(number, sizeof number, "%d", day);
            s = number;
            bool marked = CalendarDayMarked(w.cal, day);
            // The chosen day gets the blue box only while it lists movies; otherwise it is drawn
            // like the other days.
            if (day == w.cal.chosenDay && w.cal.dayCount > 0) {
                FillRect(dc, &box, w.blue);
                SetTextColor(dc, kCream);
            } else {
                SetTextColor(dc, marked ? kMarkedOrange : RGB(0, 0, 0));
            }
        }
        DrawTextA(dc, s, -1, &text, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    }
    SelectObject(dc, oldFont);
    EndPaint(dialog, &ps);
}

// Lays the window out around the grid: the list 168 pixels wide beneath it, the window as wide
// as the list and its margins.
void Layout(HWND dialog, CalendarWindow* w) {
    HWND list = GetDlgItem(dialog, IDC_CALEN_LIST);
    HWND older = GetDlgItem(dialog, IDC_CALEN_OLDER);
    RECT listRect, olderRect, windowRect, client;
    GetWindowRect(list, &listRect);
    GetWindowRect(older, &olderRect);
    GetWindowRect(dialog, &windowRect);
    // Screen coordinates become client coordinates, which MoveWindow expects for a child.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&listRect), 2);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&olderRect), 2);
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    // With the list 10 pixels inside the client area and a border of 3, the margin is 13 and the
    // window becomes 168 + 26 = 194 wide.
    int margin = listRect.left + (origin.x - windowRect.left);  // window edge to list edge
    w->grid.x = listRect.left + 3;
    w->grid.y = olderRect.bottom + 10;
    int listHeight = listRect.bottom - listRect.top;
    // Placed below the tallest possible grid, so the list stays where it is when the number of
    // weeks changes.
    int listTop = w->grid.y + kMaxGridHeight + 8;
    MoveWindow(list, listRect.left, listTop, kListWidth, listHeight, FALSE);
    // the step buttons end where the list ends, inside the narrowed window whatever the font
    for (int id : {IDC_CALEN_NEWER, IDC_CALEN_OLDER}) {
        HWND button = GetDlgItem(dialog, id);
        RECT b;
        GetWindowRect(button, &b);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&b), 2);
        int width = b.right - b.left;
        // With the list at 10 the limit is 178: a button 40 wide that ends at 190 moves to 138.
        // One that already ends within the limit is not moved.
        if (b.right > listRect.left + kListWidth)
            SetWindowPos(button, nullptr, listRect.left + kListWidth - width, b.top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    GetClientRect(dialog, &client);
    // Caption and borders, as client.top is zero. SetWindowPos takes the outer size, so this is
    // added to the height of the contents.
    int frameHeight = (windowRect.bottom - windowRect.top) - client.bottom;
    SetWindowPos(dialog, nullptr, 0, 0, kListWidth + 2 * margin, listTop + listHeight + 6 + frameHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Observe(StoreChange change, Handle movie, Handle);

// The state between its allocation and the window's adopting it.
CalendarWindow* PendingWindow = nullptr;

BOOL InitCalendar(HWND dialog, CalendarWindow* w) {
    // From here the dialog owns the state. If creation still fails, WM_NCDESTROY deletes it, and
    // the delete in OpenCalendarWindow must then find null or the record would be freed twice.
    PendingWindow = nullptr;
    // Attached before the layout, since moving and sizing send messages back to CalendarProc,
    // which looks the state up.
    SetDialogState(dialog, w);
    PaneRecord& pane =
        RegisterToolWindow(dialog, kCalendarPane, IDC_CALEN_LIST, kPaneDialog | kPaneListOfMovies | kPaneNoInputWhileMemo,
                           sizeof(Handle), &ProfileEnv.calendar);
    ProfileEnv.flags |= kProfileCalendarOpen;
    ListPaneProc(&pane, WM_INITDIALOG, 0, 0);
    Layout(dialog, w);
    w->gridFont = MakeFont(14, FW_BOLD, "ＭＳ ゴシック");
    w->buttonFont = MakeFont(8, FW_NORMAL, "ＭＳ Ｐゴシック");
    w->cream = CreateSolidBrush(kCream);
    w->blue = CreateSolidBrush(kChosenBlue);
    for (int id : {IDC_CALEN_NEWER, IDC_CALEN_OLDER}) {
        if (w->buttonFont) SendDlgItemMessageA(dialog, id, WM_SETFONT, reinterpret_cast<WPARAM>(w->buttonFont), FALSE);
    }
    if (Shared.listFont) SendMessageA(pane.list, WM_SETFONT, reinterpret_cast<WPARAM>(Shared.listFont), FALSE);
    // Starts from the year and month in the settings; KeepChoice then stores the ones the core
    // settled on.
    OpenCalendar(&w->cal, ProfileEnv.calendarYear, ProfileEnv.calendarMonth);
    KeepChoice(*w);
    FillYearCombo(dialog, *w);
    FillMonthCombo(dialog, *w);
    UpdateButtons(dialog, *w);
    UpdatePaneItems(*w);
    // Subscribed last, so that a change finds the state and controls already filled.
    SubscribeStoreChanges(Observe);
    return TRUE;
}

// Cancel, before ListPaneProc destroys the window: the index goes, the choice of reopening
// is kept.
void Close(CalendarWindow* w) {
    // Comes before the index is freed, otherwise a store change could refresh the calendar from an
    // index that is gone.
    UnsubscribeStoreChanges(Observe);
    // Closed by the user it stays closed next time; closed with the catalogue (which clears
    // `catalogue loaded` first, also at the program's end) it opens again with the next one.
    if (Model.movieCount > 0 && Shell.catalogueLoaded)
        ProfileEnv.flags &= static_cast<uint16_t>(~kProfileCalendarOpen);
    FreeViewingDateIndex();
    // The window still exists for a moment and may be painted, so the state must no longer refer
    // to the freed index.
    w->cal.year = w->cal.month = kNull;
    w->cal.dayCount = 0;
}

void Refresh(HWND dialog, CalendarWindow* w) {
    // The refresh may settle on another month, for instance when the shown one has lost its
    // movies; the settings are written only if the choice moved.
    uint16_t year = w->cal.chosenYear, month = w->cal.chosenMonth;
    RefreshCalendar(&w->cal);
    FillYearCombo(dialog, *w);
    FillMonthCombo(dialog, *w);
    UpdateButtons(dialog, *w);
    if (year != w->cal.chosenYear || month != w->cal.chosenMonth) KeepChoice(*w);
    FillDayList(dialog, w, false);
    RedrawGrid(dialog, *w);
}

void Observe(StoreChange change, Handle movie, Handle) {
    HWND dialog = Pane(kCalendarPane).window;
    CalendarWindow* w = WindowState();
    if (!dialog || !w) return;
    if (change == kCatalogueReset) {
        // every handle is gone with the model, the index too
        w->cal.year = w->cal.month = kNull;
        w->cal.dayCount = 0;
        UpdatePaneItems(*w);
        Pane(kCalendarPane).selected = kNull;
        // Posted, so the window closes after this notification has returned. Closing unsubscribes
        // Observe, which should not happen in the middle of the store's calls to its observers.
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    // Forgotten before Refresh, because FillDayList takes pane.selected as the movie to select
    // again.
    if (change == kMovieRemoved && Pane(kCalendarPane).selected == movie) Pane(kCalendarPane).selected = kNull;
    Refresh(dialog, w);
}

// Messages may arrive before WM_INITDIALOG, when there is no state yet, so each case that uses the
// state tests it. Once WM_DESTROY has cleared the pane's window, ListPaneProc is no longer asked.
INT_PTR CALLBACK CalendarProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return InitCalendar(dialog, reinterpret_cast<CalendarWindow*>(lParam));
    CalendarWindow* w = DialogState<CalendarWindow>(dialog);
    PaneRecord* pane = &Pane(kCalendarPane);
    if (w && pane->window == dialog) {
        // Must run before ListPaneProc, which destroys the window on Cancel. While the list holds
        // the mouse capture, Cancel does not close the calendar, so the index has to stay.
        if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL && GetCapture() != pane->list) Close(w);
        int reply = ListPaneProc(pane, message, wParam, lParam);
        // Replies below this value are final answers to the message; the ones from it upwards ask
        // the dialog to do something more.
        if (reply < kReplySearchSelection) return reply;
        if (reply == kReplyListColours)
            return reinterpret_cast<INT_PTR>(PaintInAreaColours(reinterpret_cast<HDC>(wParam), 0));
        if (reply == kReplyHandled) return TRUE;
    }
    switch (message) {
    case WM_PAINT:
        if (!w) break;
        Paint(dialog, *w);
        return TRUE;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
        if (!w) break;
        SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
        SetBkColor(reinterpret_cast<HDC>(wParam), kCream);
        // The brush stays the state's property; Windows only paints with it.
        return reinterpret_cast<INT_PTR>(w->cream);
    case WM_SETCURSOR:
        // Only for the dialog's own surface: over a child control wParam names that child.
        if (w && LOWORD(lParam) == HTCLIENT && reinterpret_cast<HWND>(wParam) == dialog && Shared.handCursor &&
            OverMarkedDay(dialog, *w)) {
            SetCursor(Shared.handCursor);
            // Tells Windows that the cursor is set; without it default handling would put the
            // ordinary arrow back.
            SetWindowLongPtrA(dialog, DWLP_MSGRESULT, TRUE);
            return TRUE;
        }
        break;
    case WM_LBUTTONDOWN:
        if (!w) break;
        ClickAt(dialog, w, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return TRUE;
    case WM_COMMAND: {
        if (!w) break;
        int control = LOWORD(wParam), code = HIWORD(wParam);
        switch (control) {
        case IDC_CALEN_NEWER:
            if (code == BN_CLICKED) Step(dialog, w, -1);
            return TRUE;
        case IDC_CALEN_OLDER:
            if (code == BN_CLICKED) Step(dialog, w, +1);
            return TRUE;
        case IDC_CALEN_YEAR:
            if (code == CBN_SELCHANGE &&
                CalendarSelectYear(&w->cal, static_cast<int>(SendDlgItemMessageA(dialog, control, CB_GETCURSEL, 0, 0)))) {
                // The list of months belongs to the new year, so it is filled before the rest of
                // the window follows.
                FillMonthCombo(dialog, *w);
                ShowNewMonth(dialog, w);
            }
            return TRUE;
        case IDC_CALEN_MONTH:
            if (code == CBN_SELCHANGE &&
                CalendarSelectMonth(&w->cal, static_cast<int>(SendDlgItemMessageA(dialog, control, CB_GETCURSEL, 0, 0))))
                ShowNewMonth(dialog, w);
            return TRUE;
        }
        break;
    }
    case WM_DESTROY: {
        PaneRecord& pane = Pane(kCalendarPane);
        // The active pane must not remain one whose window is gone, so the title list takes over.
        if (Shell.activePane == &pane) Shell.activePane = &Pane(kTitleListPane);
        pane.window = pane.list = nullptr;
        pane.items = nullptr;
        pane.count = 0;
        pane.selected = kNull;
        break;
    }
    // The last message a window receives. The child controls are already destroyed, so the button
    // font is no longer in use. The unsubscription here covers a window destroyed without a
    // Cancel, for instance along with its owner.
    case WM_NCDESTROY:
        if (w) {
            UnsubscribeStoreChanges(Observe);
            if (w->gridFont) DeleteObject(w->gridFont);
            if (w->buttonFont) DeleteObject(w->buttonFont);
            if (w->cream) DeleteObject(w->cream);
            if (w->blue) DeleteObject(w->blue);
            delete w;
            SetDialogState(dialog, nullptr);
        }
        break;
    }
    return FALSE;
}

}  // namespace

bool OpenCalendarWindow() {
    if (Pane(kCalendarPane).window) return true;
    // A non-zero result means failure. The index comes first because InitCalendar fills the
    // calendar while the dialog is being created.
    if (BuildViewingDateIndex()) return false;  // no memory: the window does not open, no message
    CalendarWindow* w = new (std::nothrow) CalendarWindow;
    if (!w) {
        FreeViewingDateIndex();
        return false;
    }
    PendingWindow = w;
    HWND window = CreateDialogParamA(Shell.instance, "CALEN", Shell.main, CalendarProc, reinterpret_cast<LPARAM>(w));
    // a dialog that got as far as WM_INITDIALOG owns the state (and freed it if it failed)
    delete PendingWindow;
    PendingWindow = nullptr;
    if (!window) {
        FreeViewingDateIndex();
        return false;
    }
    PlaceAtSavedRect(window, ProfileEnv.calendar, nullptr);
    // Shown without being activated, so the keyboard focus stays where it was.
    ShowWindow(window, SW_SHOWNA);
    return true;
}

// Goes through the list's own selection message, so the display works as if the row had been
// clicked. The message is sent, not posted, so it has been handled when this returns true.
bool SelectMovieInCalendar(Handle movie) {
    CalendarWindow* w = WindowState();
    if (!w || movie == kNull) return false;
    for (int i = 0; i < w->cal.dayCount; ++i) {
        if (w->cal.dayMovies[i] != movie) continue;
        HWND dialog = Pane(kCalendarPane).window;
        HWND list = GetDlgItem(dialog, IDC_CALEN_LIST);
        SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_CALEN_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        return true;
    }
    return false;
}

void RefreshCalendarWindow() {
    HWND dialog = Pane(kCalendarPane).window;
    CalendarWindow* w = WindowState();
    if (dialog && w) Refresh(dialog, w);
}

// The pointer is into the window's own state and is valid only until the calendar closes.
const CalendarState* ShownCalendar() {
    CalendarWindow* w = WindowState();
    return w ? &w->cal : nullptr;
}

POINT CalendarGridOrigin() {
    CalendarWindow* w = WindowState();
    return w ? w->grid : POINT{0, 0};
}

void OnCalendar(HWND, WPARAM, LPARAM) {
    // Choosing the command again while the calendar is open does nothing; it does not close it.
    if (!Shell.catalogueLoaded || Pane(kCalendarPane).window) return;
    OpenCalendarWindow();
}

}  // namespace kv
