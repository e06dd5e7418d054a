// The statistics dialog FILEINFO (command 40034): the file information, the ranking of one
// staff type and the movies per year, all computed by browse/statistics.h; the procedure only
// copies the view's lines into the controls and passes each selection back to the core.
#include <windows.h>

#include <initializer_list>
#include <new>

#include "base/messages.h"
#include "base/profile.h"
#include "base/win/dialogs.h"
#include "base/win/drawing.h"
#include "base/win/modal_dialog.h"
#include "base/win/shell_state.h"
#include "browse/resource_ids.h"
#include "browse/statistics.h"
#include "browse/staff_movie_list.h"
#include "browse/win/browse_windows.h"
#include "browse/win/staff_movies_window.h"
#include "index/dates.h"
#include "store/model.h"

namespace kv {


namespace {

int ThisYear() { return DateYear(TodayDate()); }

// Rebuilds the ranking rows from the view and measures each one on the way, because a list box
// does not work out its horizontal scroll range itself.
void FillRanking(HWND dialog, const StatisticsView& v) {
    HWND list = GetDlgItem(dialog, IDC_FILEINFO_RANKING);
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    char line[kStatisticsLineSize];
    HDC dc = GetDC(list);
    // A fresh device context carries the system font, so the list's own font is selected;
    // otherwise the widths would not match what the list draws. The old font goes back before the
    // context is released.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(list, WM_GETFONT, 0, 0)));
    int extent = 0;
    for (int i = 0; i < v.ranking.lines; ++i) {
        int length = FormatRankingLine(v.ranking, i, line, sizeof line);
        // A line of length 0 ends the list early, even when the view counts more lines.
        if (length == 0) break;
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
        SIZE size{};
        // Keeps the widest line: widths of 120, 310 and 200 give 310, and the scroll range below
        // becomes 314.
        if (GetTextExtentPoint32A(dc, line, length, &size) && size.cx > extent) extent = size.cx;
    }
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    // long names scroll sideways
    SendMessageA(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(extent + 4), 0);
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

void FillYears(HWND dialog, const StatisticsView& v) {
    HWND list = GetDlgItem(dialog, IDC_FILEINFO_YEARS);
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    char line[kStatisticsLineSize];
    for (int i = 0; i < v.years.lines; ++i) {
        if (FormatYearLine(v.years, i, line, sizeof line) == 0) break;
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    }
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

void Apply(HWND dialog, StatisticsView* v, const StatisticsReply& r) {
    if (r.storeSettings) {
        if (v->typeIndex >= 0) ProfileEnv.statisticsChoice = static_cast<uint8_t>(v->typeIndex);
        if (v->years.byProduction) {
            ProfileEnv.flags |= kProfileStatisticsOption;
        } else {
            ProfileEnv.flags &= static_cast<uint16_t>(~kProfileStatisticsOption);
        }
    }
    if (r.refillRanking) FillRanking(dialog, *v);
    if (r.refillYears) FillYears(dialog, *v);
    if (r.refillStaffList)
        RefillStaffMovieListWith(r.request.person, r.request.staffType == kAllStaffTypes ? kAllTypes : r.request.staffType,
                                 r.request.includeAliases);
}

// Common path of all the selections: the core gets the control, the row and whether the staff
// movie list is open, and answers with what has to be redrawn.
void Select(HWND dialog, int control, int index) {
    StatisticsView* v = DialogState<StatisticsView>(dialog);
    // Notifications can arrive before InitStatistics has attached the view to the dialog.
    if (!v) return;
    bool staffListOpen = Pane(kStaffMoviesPane).window != nullptr;
    Apply(dialog, v, StatisticsSelection(v, control, index, staffListOpen, ThisYear()));
}

void InitStatistics(HWND dialog, StatisticsView* v) {
    // Attached before any control is touched, since filling them can already send notifications
    // that look for the view.
    SetDialogState(dialog, v);
    for (int id : {IDC_FILEINFO_TEXT, IDC_FILEINFO_RANKING, IDC_FILEINFO_YEARS}) {
        if (Shared.listFont) SendDlgItemMessageA(dialog, id, WM_SETFONT, reinterpret_cast<WPARAM>(Shared.listFont), FALSE);
    }
    // Holds only pointers to the names inside the definition nodes, so it is good for this call
    // alone; typeCount must not exceed kStaffTypeMax.
    const char* names[kStaffTypeMax];
    for (int i = 0; i < v->typeCount; ++i) names[i] = At<DefinitionNode>(v->types[i])->name;
    FillComboBox(GetDlgItem(dialog, IDC_FILEINFO_STAFF_TYPE), names, v->typeCount, v->typeIndex);
    SetDlgItemTextA(dialog, IDC_FILEINFO_TEXT, v->fileInfo);
    FillRanking(dialog, *v);
    CheckRadioButton(dialog, IDC_FILEINFO_BY_VIEWING, IDC_FILEINFO_BY_PRODUCTION,
                     v->years.byProduction ? IDC_FILEINFO_BY_PRODUCTION : IDC_FILEINFO_BY_VIEWING);
    FillYears(dialog, *v);
    CenterOverOwner(dialog);
}

INT_PTR CALLBACK StatisticsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        InitStatistics(dialog, reinterpret_cast<StatisticsView*>(lParam));
        return TRUE;
    case WM_CTLCOLORLISTBOX:
        // Only the ranking list gets the area colours; the years list falls through to FALSE and
        // keeps the system's. The brush is returned directly, as dialog procedures do for the
        // WM_CTLCOLOR messages.
        if (reinterpret_cast<HWND>(lParam) == GetDlgItem(dialog, IDC_FILEINFO_RANKING))
            return reinterpret_cast<INT_PTR>(PaintInAreaColours(reinterpret_cast<HDC>(wParam), 0));
        break;
    case WM_COMMAND: {
        int control = LOWORD(wParam), code = HIWORD(wParam);
        HWND from = reinterpret_cast<HWND>(lParam);
        switch (control) {
        case IDOK:
        case IDCANCEL:
            EndDialog(dialog, control);
            return TRUE;
        case IDC_FILEINFO_STAFF_TYPE:
            if (code == CBN_SELCHANGE) Select(dialog, control, static_cast<int>(SendMessageA(from, CB_GETCURSEL, 0, 0)));
            return TRUE;
        case IDC_FILEINFO_RANKING:
            if (code == LBN_SELCHANGE) Select(dialog, control, static_cast<int>(SendMessageA(from, LB_GETCURSEL, 0, 0)));
            return TRUE;
        case IDC_FILEINFO_BY_VIEWING:
        case IDC_FILEINFO_BY_PRODUCTION:
            // The radio buttons have no row, so 0 is passed and the control id alone tells the
            // choice.
            if (code == BN_CLICKED) Select(dialog, control, 0);
            return TRUE;
        }
        break;
    }
    }
    return FALSE;
}

}  // namespace

void RunStatisticsDialog() {
    StatisticsView* view = new (std::nothrow) StatisticsView;
    if (!view) {
        ShowMessage(85);
        return;
    }
    OpenStatistics(view, ProfileEnv.statisticsChoice, (ProfileEnv.flags & kProfileStatisticsOption) != 0);
    bool includeAliases = (ProfileEnv.flags & kProfileIncludeAliases) != 0;
    RunModalDialog("FILEINFO", StatisticsProc, reinterpret_cast<LPARAM>(view));
    delete view;
    // a ranked person shown in the staff movie list switched its alias choice on for the while
    if (includeAliases) {
        ProfileEnv.flags |= kProfileIncludeAliases;
    } else {
        ProfileEnv.flags &= static_cast<uint16_t>(~kProfileIncludeAliases);
    }
    Handle person = kNull;
    int filter = kAllTypes;
    if (StaffMovieListShown(&person, &filter)) RefillStaffMovieListWith(person, filter, includeAliases);
}

void OnStatistics(HWND, WPARAM, LPARAM) {
    if (!Shell.catalogueLoaded) return;
    RunStatisticsDialog();
}

}  // namespace kv
