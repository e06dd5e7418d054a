// The browsing tools' windows on the sample catalogue in the real main window: the statistics
// dialog's lists read back and its selections, the calendar opened, stepped, a day chosen and
// its movie shown, a registration marking its day in the open calendar; the personal
// information pop-up; the multi-level index; window switching.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/profile.h"
#include "base/win/shell_state.h"
#include "browse/calendar.h"
#include "browse/history.h"
#include "browse/index_grid.h"
#include "browse/movie_display.h"
#include "browse/personal_info.h"
#include "browse/resource_ids.h"
#include "browse/statistics.h"
#include "browse/title_index.h"
#include "browse/win/browse_windows.h"
#include "browse/win/list_pane.h"
#include "edit/movie_commands.h"
#include "edit/resource_ids.h"
#include "gui/harness.h"
#include "gui/main_window_fixture.h"
#include "index/dates.h"
#include "resources/resource.h"
#include "shell/win/window_calls.h"
#include "store/format.h"
#include "store/model.h"
#include "store/status.h"
#include "store/writer.h"
#include "support/reading_key.h"

namespace kvtest {
namespace {

using kv::Handle;

// The open calendar is a dialog of this thread too: the scripts leave it alone.
bool IsCalendar(HWND window) { return window == kv::Pane(kv::kCalendarPane).window; }

class BrowseWindowsTest : public CatalogueWindowTest {
protected:
    void Command(unsigned id) {
        SendMessageA(main, WM_COMMAND, id, 0);
        DrainMessages();
    }
    HWND Calendar() { return kv::Pane(kv::kCalendarPane).window; }
    const kv::CalendarState& Cal() { return *kv::ShownCalendar(); }
    // Presses the calendar's left button on a day of the shown month.
    void ClickDay(int day) {
        const kv::CalendarState& c = Cal();
        int cell = kv::CalendarCellOfDay(c, day);
        POINT g = kv::CalendarGridOrigin();
        int x = g.x + (cell % 7) * kv::kCalendarCellSize + 11, y = g.y + (cell / 7) * kv::kCalendarCellSize + 11;
        SendMessageA(Calendar(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        DrainMessages();
    }
    int FirstMarkedDay() {
        for (int d = 1; d <= Cal().days; ++d) {
            if (kv::CalendarDayMarked(Cal(), d)) return d;
        }
        return 0;
    }
    // The movies of the sample in index order.
    std::vector<Handle> Movies() {
        std::vector<Handle> out;
        for (int s = 0; s < kv::kSlotCount; ++s)
            for (Handle h = kv::Model.movieLists[s]; h != kv::kNull; h = kv::At<kv::MovieNode>(h)->next) out.push_back(h);
        return out;
    }
};

// The lines the core makes for the view, as the dialog should hold them.
std::vector<std::string> RankingLines(const kv::StatisticsView& v) {
    std::vector<std::string> out;
    char line[kv::kStatisticsLineSize];
    for (int i = 0; kv::FormatRankingLine(v.ranking, i, line, sizeof line) > 0; ++i) out.push_back(line);
    return out;
}
std::vector<std::string> YearLines(const kv::StatisticsView& v) {
    std::vector<std::string> out;
    char line[kv::kStatisticsLineSize];
    for (int i = 0; kv::FormatYearLine(v.years, i, line, sizeof line) > 0; ++i) out.push_back(line);
    return out;
}

TEST_F(BrowseWindowsTest, StatisticsDialogShowsTheFiguresAndFollowsItsSelections) {
    kv::ProfileEnv.statisticsChoice = 0;
    kv::ProfileEnv.flags &= static_cast<uint16_t>(~kv::kProfileStatisticsOption);
    static kv::StatisticsView first, second, byProduction;
    kv::OpenStatistics(&first, 0, false);
    kv::OpenStatistics(&second, 1, false);
    kv::OpenStatistics(&byProduction, 1, true);
    ASSERT_GE(first.typeCount, 2);
    ASSERT_FALSE(RankingLines(first).empty());
    ASSERT_NE(RankingLines(first), RankingLines(second));
    ASSERT_NE(YearLines(first), YearLines(byProduction));

    std::string caption, info, type;
    std::vector<std::string> ranking, years, types, ranking2, years2;
    int checkedViewing = -1;
    ModalScript script;
    script.Then([&](HWND d) {
        caption = WindowText(d);
        info = ControlText(d, IDC_FILEINFO_TEXT);
        types = ItemTexts(d, IDC_FILEINFO_STAFF_TYPE);
        type = ControlText(d, IDC_FILEINFO_STAFF_TYPE);
        ranking = ItemTexts(d, IDC_FILEINFO_RANKING);
        years = ItemTexts(d, IDC_FILEINFO_YEARS);
        checkedViewing = IsDlgButtonChecked(d, IDC_FILEINFO_BY_VIEWING);
        PickItem(d, IDC_FILEINFO_STAFF_TYPE, 1);
        ranking2 = ItemTexts(d, IDC_FILEINFO_RANKING);
        PressButton(d, IDC_FILEINFO_BY_PRODUCTION);
        years2 = ItemTexts(d, IDC_FILEINFO_YEARS);
        ClickButton(d, IDOK);
    });
    Command(IDM_STATISTICS);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);

    EXPECT_EQ(caption, "統計情報");
    EXPECT_EQ(info, first.fileInfo);
    EXPECT_EQ(info.rfind(" 登録映画本数　：", 0), 0u) << info;
    EXPECT_NE(info.find("62\n"), std::string::npos) << info;
    ASSERT_EQ(static_cast<int>(types.size()), first.typeCount);
    EXPECT_EQ(type, kv::At<kv::DefinitionNode>(first.types[0])->name);
    EXPECT_EQ(checkedViewing, BST_CHECKED);
    EXPECT_EQ(ranking, RankingLines(first));
    EXPECT_EQ(ranking[0].substr(0, 3), " 1(");
    EXPECT_EQ(years, YearLines(first));
    EXPECT_EQ(ranking2, RankingLines(second));
    EXPECT_EQ(years2, YearLines(byProduction));
    // the choices are kept for the next time
    EXPECT_EQ(kv::ProfileEnv.statisticsChoice, 1);
    EXPECT_TRUE(kv::ProfileEnv.flags & kv::kProfileStatisticsOption);
}

TEST_F(BrowseWindowsTest, CalendarOpensStepsChoosesADayAndShowsItsMovie) {
    // a remembered year the catalogue does not have: the newest is shown
    kv::ProfileEnv.calendarYear = 1;
    kv::ProfileEnv.calendarMonth = 0;
    // what the calendar asks the main window to display
    static Handle shownMovie;
    static int shownFrom;
    shownMovie = kv::kNull;
    shownFrom = -1;
    static void (*display)(Handle, int);
    display = kv::ListWindow.displayMovie;
    kv::ListWindow.displayMovie = [](Handle movie, int pane) {
        shownMovie = movie;
        shownFrom = pane;
        display(movie, pane);
    };
    Command(IDM_CALENDAR);
    ASSERT_NE(Calendar(), nullptr);
    ASSERT_TRUE(kv::Model.viewingDatesBuilt);
    EXPECT_TRUE(kv::ProfileEnv.flags & kv::kProfileCalendarOpen);
    EXPECT_EQ(WindowText(Calendar()), "鑑賞日カレンダー");
    // the years newest first, the newest shown, in it the newest month
    uint16_t years[64];
    int n = kv::CalendarYears(years, 64);
    ASSERT_GE(n, 2);
    std::vector<std::string> yearTexts = ItemTexts(Calendar(), IDC_CALEN_YEAR);
    ASSERT_EQ(static_cast<int>(yearTexts.size()), n);
    EXPECT_EQ(yearTexts[0], std::to_string(years[0]));
    EXPECT_EQ(ControlText(Calendar(), IDC_CALEN_YEAR), std::to_string(years[0]));
    EXPECT_EQ(Cal().chosenYear, years[0]);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Calendar(), IDC_CALEN_NEWER)));
    EXPECT_FALSE(PressButton(Calendar(), IDC_CALEN_NEWER));

    // "▼" steps to the next older month with movies, "▲" back
    uint16_t year = Cal().chosenYear, month = Cal().chosenMonth;
    ASSERT_TRUE(PressButton(Calendar(), IDC_CALEN_OLDER));
    EXPECT_TRUE(Cal().chosenYear < year || (Cal().chosenYear == year && Cal().chosenMonth < month));
    EXPECT_EQ(ControlText(Calendar(), IDC_CALEN_YEAR), std::to_string(Cal().chosenYear));
    EXPECT_EQ(ControlText(Calendar(), IDC_CALEN_MONTH), std::to_string(Cal().chosenMonth));
    EXPECT_EQ(kv::ProfileEnv.calendarYear, Cal().chosenYear);
    EXPECT_EQ(kv::ProfileEnv.calendarMonth, Cal().chosenMonth);
    ASSERT_TRUE(PressButton(Calendar(), IDC_CALEN_NEWER));
    EXPECT_EQ(Cal().chosenYear, year);
    EXPECT_EQ(Cal().chosenMonth, month);

    // a marked day chosen: its movies listed, the first selected and displayed from here
    int day = FirstMarkedDay();
    ASSERT_GT(day, 0);
    ClickDay(day);
    EXPECT_EQ(Cal().chosenDay, day);
    std::vector<std::string> titles = ItemTexts(Calendar(), IDC_CALEN_LIST);
    ASSERT_EQ(static_cast<int>(titles.size()), Cal().dayCount);
    ASSERT_GT(Cal().dayCount, 0);
    EXPECT_EQ(titles[0], kv::MovieTitle(kv::At<kv::MovieNode>(Cal().dayMovies[0])));
    EXPECT_EQ(SelectedItem(Calendar(), IDC_CALEN_LIST), 0);
    EXPECT_EQ(shownMovie, Cal().dayMovies[0]);
    EXPECT_EQ(shownFrom, kv::kCalendarPane);
    EXPECT_EQ(kv::DisplayedMovie(), Cal().dayMovies[0]);
    EXPECT_EQ(kv::DisplayedSourcePane(), kv::kCalendarPane);

    // back in the history from another movie: the calendar, which lists it, shows it again
    Handle fromCalendar = Cal().dayMovies[0];
    std::vector<Handle> all = Movies();
    Handle other = all[0] == fromCalendar ? all[1] : all[0];
    kv::DisplaySelectedMovie(other, kv::kTitleListPane);
    SendDlgItemMessageA(Calendar(), IDC_CALEN_LIST, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    Command(IDM_HISTORY_BACK);
    EXPECT_EQ(kv::DisplayedMovie(), fromCalendar);
    EXPECT_EQ(kv::DisplayedSourcePane(), kv::kCalendarPane);
    EXPECT_EQ(SelectedItem(Calendar(), IDC_CALEN_LIST), 0);
    EXPECT_EQ(kv::Pane(kv::kCalendarPane).count, static_cast<uint32_t>(Cal().dayCount));

    // a day without movies is ignored
    for (int d = 1; d <= Cal().days; ++d) {
        if (kv::CalendarDayMarked(Cal(), d)) continue;
        ClickDay(d);
        EXPECT_EQ(Cal().chosenDay, day);
        break;
    }

    // a month chosen in the combo empties the day list
    if (SendDlgItemMessageA(Calendar(), IDC_CALEN_MONTH, CB_GETCOUNT, 0, 0) > 1) {
        PickItem(Calendar(), IDC_CALEN_MONTH, 1);
        EXPECT_EQ(Cal().chosenDay, 0);
        EXPECT_TRUE(ItemTexts(Calendar(), IDC_CALEN_LIST).empty());
    }

    // Cancel closes it and frees the index
    SendMessageA(Calendar(), WM_COMMAND, IDCANCEL, 0);
    DrainMessages();
    EXPECT_EQ(Calendar(), nullptr);
    EXPECT_FALSE(kv::Model.viewingDatesBuilt);
    EXPECT_FALSE(kv::ProfileEnv.flags & kv::kProfileCalendarOpen);
}

TEST_F(BrowseWindowsTest, WithFreshSettingsTheCalendarOpensOnTheNewestMonthWithMovies) {
    ASSERT_EQ(kv::ProfileEnv.calendarYear, 0);
    ASSERT_EQ(kv::ProfileEnv.calendarMonth, 0);
    Command(IDM_CALENDAR);
    ASSERT_NE(Calendar(), nullptr);
    uint16_t years[64];
    ASSERT_GE(kv::CalendarYears(years, 64), 2);
    ASSERT_NE(years[0], 0);
    EXPECT_EQ(ControlText(Calendar(), IDC_CALEN_YEAR), std::to_string(years[0]));
    uint16_t months[16];
    ASSERT_GE(kv::CalendarMonths(Cal(), months, 16), 1);
    EXPECT_EQ(ControlText(Calendar(), IDC_CALEN_MONTH), std::to_string(months[0]));
}

TEST_F(BrowseWindowsTest, ACalendarOpenWhenTheCatalogueClosesOpensAgainWithTheNext) {
    Command(IDM_CALENDAR);
    ASSERT_NE(Calendar(), nullptr);
    HWND first = Calendar();
    Open(path);
    DrainMessages();
    ASSERT_NE(Calendar(), nullptr);
    EXPECT_NE(Calendar(), first);
    EXPECT_TRUE(kv::Model.viewingDatesBuilt);
    EXPECT_TRUE(kv::ProfileEnv.flags & kv::kProfileCalendarOpen);
    uint16_t years[64];
    EXPECT_EQ(ItemTexts(Calendar(), IDC_CALEN_YEAR).size(), static_cast<size_t>(kv::CalendarYears(years, 64)));
}

TEST_F(BrowseWindowsTest, RegisteringThroughTheMovieDialogMarksTheDayInTheOpenCalendar) {
    kv::ProfileEnv.calendarYear = 1;
    kv::ProfileEnv.calendarMonth = 0;
    Command(IDM_CALENDAR);
    ASSERT_NE(Calendar(), nullptr);
    uint16_t year = Cal().chosenYear, month = Cal().chosenMonth;
    int day = 0;
    for (int d = 1; d <= Cal().days && !day; ++d) day = kv::CalendarDayMarked(Cal(), d) ? 0 : d;
    ASSERT_GT(day, 0);
    char date[16];
    std::snprintf(date, sizeof date, "%d.%d.%d", year, month, day);
    ModalScript script;
    script.Ignore(IsCalendar).Then([&](HWND dialog) {
        SetControlText(dialog, IDC_ADDITEM_TITLE, "暦の映画");
        SetControlText(dialog, IDC_ADDITEM_READING, "こよみのえいが");
        SetControlText(dialog, IDC_ADDITEM_VIEWING_DATE, date);
        EXPECT_TRUE(PressButton(dialog, IDOK));
    });
    Command(IDM_REGISTER_MOVIE);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    ASSERT_EQ(kv::Model.movieCount, 63u);
    ASSERT_NE(kv::ShownCalendar(), nullptr);
    EXPECT_EQ(Cal().chosenYear, year);
    EXPECT_EQ(Cal().chosenMonth, month);
    EXPECT_TRUE(kv::CalendarDayMarked(Cal(), day));
    ClickDay(day);
    EXPECT_EQ(ItemTexts(Calendar(), IDC_CALEN_LIST), std::vector<std::string>{"暦の映画"});
}

TEST_F(BrowseWindowsTest, ARegistrationWhileTheCalendarIsOpenMarksItsDay) {
    kv::ProfileEnv.calendarYear = 1;
    kv::ProfileEnv.calendarMonth = 0;
    Command(IDM_CALENDAR);
    ASSERT_NE(Calendar(), nullptr);
    uint16_t year = Cal().chosenYear, month = Cal().chosenMonth;
    int day = 0;
    for (int d = Cal().days; d >= 1; --d) {
        if (!kv::CalendarDayMarked(Cal(), d)) {
            day = d;
            break;
        }
    }
    ASSERT_GT(day, 0) << "every day of the month has movies";
    std::string key = kv::Key("かれんだーてすと");
    kv::MovieSpec record;
    record.reading = key.c_str();
    record.title = "カレンダーテスト";
    record.date = kv::PackDate(year, month, day);
    record.yearCountry = "2001/日本";
    uint32_t length = kv::BuildMovieRecord(kv::MovieRecordBuffer, sizeof kv::MovieRecordBuffer, record);
    ASSERT_GT(length, 0u);
    kv::StoredMovie stored = kv::StoreRegisteredMovie(length);
    ASSERT_NE(stored.movie, kv::kNull);
    DrainMessages();

    ASSERT_NE(kv::ShownCalendar(), nullptr);
    EXPECT_EQ(Cal().chosenYear, year);
    EXPECT_EQ(Cal().chosenMonth, month);
    EXPECT_TRUE(kv::CalendarDayMarked(Cal(), day));
    ClickDay(day);
    EXPECT_EQ(ItemTexts(Calendar(), IDC_CALEN_LIST), std::vector<std::string>{"カレンダーテスト"});

    // deleting it unmarks the day again and empties the list
    ModalScript script;
    script.Ignore(IsCalendar).Click(IDYES);
    EXPECT_EQ(kv::DeleteMovie(stored.movie), 0);
    DrainMessages();
    EXPECT_FALSE(kv::CalendarDayMarked(Cal(), day));
    EXPECT_TRUE(ItemTexts(Calendar(), IDC_CALEN_LIST).empty());
    EXPECT_EQ(kv::Pane(kv::kCalendarPane).count, 0u);
}


// The window is narrowed around the 168-pixel list: "▲" and "▼" stay whole inside it, right
// of the month combo's label and no further right than the list.
TEST_F(BrowseWindowsTest, TheCalendarsStepButtonsLieWholeInsideTheWindow) {
    Command(IDM_CALENDAR);
    ASSERT_NE(Calendar(), nullptr);
    RECT client;
    GetClientRect(Calendar(), &client);
    auto place = [&](int id) {
        RECT r;
        GetWindowRect(GetDlgItem(Calendar(), id), &r);
        MapWindowPoints(nullptr, Calendar(), reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    RECT list = place(IDC_CALEN_LIST), label = place(IDC_CALEN_MONTH_LABEL);
    EXPECT_EQ(list.right - list.left, 168);
    for (int id : {IDC_CALEN_NEWER, IDC_CALEN_OLDER}) {
        RECT b = place(id);
        SCOPED_TRACE(id);
        EXPECT_LE(b.right, list.right) << "client width " << client.right;
        EXPECT_LE(b.right, client.right);
        EXPECT_GE(b.left, label.right);
        EXPECT_GT(b.right - b.left, 0);
    }
}

void CALLBACK CloseContextMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    EndMenu();
}

// The calendar's day list behaves as every list window's: the keys move the selection without
// history entries, Enter and a double click open the movie for change, Delete offers to delete
// the selected movie, the context menu works on the entry under it, a changed memo refuses the
// choice, and activation puts the focus on the list.
TEST_F(BrowseWindowsTest, TheCalendarsDayListTakesTheKeysAndCommandsOfAListWindow) {
    Command(IDM_CALENDAR);
    ASSERT_NE(Calendar(), nullptr);
    // the movies without a viewing date: the last year (0), its month 1, day 1
    int years = static_cast<int>(SendDlgItemMessageA(Calendar(), IDC_CALEN_YEAR, CB_GETCOUNT, 0, 0));
    ASSERT_TRUE(PickItem(Calendar(), IDC_CALEN_YEAR, years - 1));
    ASSERT_EQ(Cal().chosenYear, 0);
    ClickDay(1);
    ASSERT_GE(Cal().dayCount, 3) << "the sample has at least three movies without a date";
    HWND list = GetDlgItem(Calendar(), IDC_CALEN_LIST);
    ASSERT_EQ(SelectedItem(Calendar(), IDC_CALEN_LIST), 0);
    std::vector<Handle> day(Cal().dayMovies, Cal().dayMovies + Cal().dayCount);
    ASSERT_EQ(kv::DisplayedMovie(), day[0]);

    // Down, Down: the third entry, displayed; neither move is recorded in the history
    SetFocus(list);
    kv::DisplayHistoryRing before = kv::DisplayHistory;
    for (int i = 1; i <= 2; ++i) {
        SendMessageA(list, WM_KEYDOWN, VK_DOWN, 0);
        DrainMessages();
        EXPECT_EQ(SelectedItem(Calendar(), IDC_CALEN_LIST), i);
        EXPECT_EQ(kv::DisplayedMovie(), day[i]);
    }
    EXPECT_EQ(kv::DisplayHistory.newest, before.newest);
    EXPECT_EQ(kv::DisplayHistory.current, before.current);
    SendMessageA(list, WM_KEYDOWN, VK_END, 0);
    DrainMessages();
    EXPECT_EQ(SelectedItem(Calendar(), IDC_CALEN_LIST), static_cast<int>(day.size()) - 1);
    EXPECT_EQ(kv::DisplayedMovie(), day.back());

    // a double click, and Enter with the focus on the list, open the movie dialog on it
    for (bool enter : {false, true}) {
        SCOPED_TRACE(enter ? "Enter" : "double click");
        std::string seenTitle;
        ModalScript script;
        script.Ignore(IsCalendar).Then([&](HWND dialog) {
            seenTitle = ControlText(dialog, IDC_ADDITEM_TITLE);
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        if (enter) {
            ASSERT_TRUE(PickItem(Calendar(), IDC_CALEN_LIST, 1));
            SetFocus(list);
            SendMessageA(Calendar(), WM_COMMAND, IDOK, 0);
        } else {
            ASSERT_TRUE(DoubleClickItem(Calendar(), IDC_CALEN_LIST, 0));
        }
        DrainMessages();
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(seenTitle, kv::MovieTitle(kv::At<kv::MovieNode>(day[enter ? 1 : 0])));
    }

    // Delete: the selected movie is displayed and its deletion asked (declined here)
    ASSERT_TRUE(PickItem(Calendar(), IDC_CALEN_LIST, 2));
    kv::DisplaySelectedMovie(day[0], kv::kTitleListPane);
    {
        Handle shownAtQuestion = kv::kNull;
        ModalScript script;
        script.Ignore(IsCalendar).Then([&](HWND box) {
            shownAtQuestion = kv::DisplayedMovie();
            PostMessageA(box, WM_COMMAND, IDNO, 0);
        });
        SetFocus(list);
        SendMessageA(list, WM_KEYDOWN, VK_DELETE, 0);
        DrainMessages();
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(shownAtQuestion, day[2]);
        EXPECT_EQ(kv::Model.movieCount, 62u);
    }

    // the context menu over the second entry selects and displays it
    RECT item;
    SendMessageA(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    POINT at = {item.left + 5, (item.top + item.bottom) / 2};
    ClientToScreen(list, &at);
    SetTimer(nullptr, 0, 300, CloseContextMenu);
    SendMessageA(Calendar(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), MAKELPARAM(at.x, at.y));
    DrainMessages();
    EXPECT_EQ(SelectedItem(Calendar(), IDC_CALEN_LIST), 1);
    EXPECT_EQ(kv::DisplayedMovie(), day[1]);

    // a memo with unsaved changes: a choice in the list is refused with message 34
    kv::StatusWord |= kv::kStatusMemoChanged;
    {
        ModalScript script;
        script.Ignore(IsCalendar).Click(IDOK);
        PickItem(Calendar(), IDC_CALEN_LIST, 0);
        DrainMessages();
        kv::StatusWord &= ~kv::kStatusMemoChanged;
        EXPECT_EQ(script.seen().size(), 1u);
        if (!script.seen().empty()) {
            EXPECT_NE(script.seen()[0].text.find("メモの編集中です"), std::string::npos) << script.seen()[0].text;
        }
        EXPECT_EQ(kv::DisplayedMovie(), day[1]);
    }

    // activated (not by a click) with an entry selected: the list gets the focus
    // (the dialog itself would give the focus back to the year combo it had last)
    SetFocus(GetDlgItem(Calendar(), IDC_CALEN_YEAR));
    SetActiveWindow(main);
    DrainMessages();
    SetActiveWindow(Calendar());
    DrainMessages();
    EXPECT_EQ(GetFocus(), list);
    EXPECT_EQ(kv::Shell.activePane, &kv::Pane(kv::kCalendarPane));
}


// A person of the sample whose personal information is (or is not) empty.
Handle PersonWithInfo(bool wanted) {
    static char text[kv::kPersonalInfoSize];
    for (int s = 0; s < kv::kSlotCount; ++s) {
        for (Handle h = kv::Model.personLists[s]; h != kv::kNull; h = kv::At<kv::PersonNode>(h)->next) {
            if (kv::FormatPersonalInfo(h, text, sizeof text) != 0) continue;
            if ((std::string(text) != "個人情報はありません") == wanted) return h;
        }
    }
    return kv::kNull;
}

TEST_F(BrowseWindowsTest, PersonalInformationPopUp) {
    for (bool withInfo : {true, false}) {
        SCOPED_TRACE(withInfo ? "with information" : "without");
        Handle person = PersonWithInfo(withInfo);
        ASSERT_NE(person, kv::kNull);
        char expected[kv::kPersonalInfoSize];
        ASSERT_EQ(kv::FormatPersonalInfo(person, expected, sizeof expected), 0);
        std::string caption, text;
        HWND popup = nullptr;
        ModalScript script;
        script.Then([&](HWND d) {
            popup = d;
            caption = WindowText(d);
            text = ControlText(d, IDC_PERSONAL_TEXT);
            ClickButton(d, IDCANCEL);
        });
        EXPECT_TRUE(kv::ShowPersonalInfo(person, false));
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(caption, kv::PersonName(kv::At<kv::PersonNode>(person)));
        EXPECT_EQ(text, expected);
        if (!withInfo) EXPECT_EQ(text, "個人情報はありません");
        EXPECT_EQ(GetWindow(popup, GW_OWNER), nullptr);
    }
    // a selection without the Shift key shows nothing and leaves the request to the caller
    ModalScript none;
    EXPECT_FALSE(kv::ShowPersonalInfo(PersonWithInfo(true), true));
    EXPECT_EQ(none.unexpected(), 0);
}

TEST_F(BrowseWindowsTest, OnFirstUseThePopUpOpensOverThePanesClearOfTheIndex) {
    RECT client;
    GetClientRect(main, &client);
    RECT index = {0, 0, kv::ProfileEnv.indexPaneWidth, client.bottom};
    MapWindowPoints(main, nullptr, reinterpret_cast<POINT*>(&index), 2);
    RECT seen{}, mainRect;
    GetWindowRect(main, &mainRect);
    ModalScript script;
    script.Then([&](HWND d) {
        GetWindowRect(d, &seen);
        ClickButton(d, IDCANCEL);
    });
    EXPECT_TRUE(kv::ShowPersonalInfo(PersonWithInfo(true), false));
    EXPECT_TRUE(script.finished());
    RECT overlap;
    EXPECT_FALSE(IntersectRect(&overlap, &seen, &index));
    EXPECT_TRUE(IntersectRect(&overlap, &seen, &mainRect));
}

TEST_F(BrowseWindowsTest, Command40038ShowsThePersonIndexSelection) {
    Handle person = PersonWithInfo(true);
    ASSERT_NE(person, kv::kNull);
    kv::PersonRecord.selected = person;
    {
        // in the title index it does nothing
        ModalScript none;
        Command(IDM_PERSONAL_INFO);
        EXPECT_EQ(none.unexpected(), 0);
    }
    kv::StatusWord |= kv::kStatusPersonIndex;
    std::string caption;
    ModalScript script;
    script.Then([&](HWND d) {
        caption = WindowText(d);
        ClickButton(d, IDOK);
    });
    Command(IDM_PERSONAL_INFO);
    kv::StatusWord &= ~kv::kStatusPersonIndex;
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(caption, kv::PersonName(kv::At<kv::PersonNode>(person)));
}

TEST_F(BrowseWindowsTest, ThePopUpClosesWhenAnotherWindowIsActivated) {
    Handle person = PersonWithInfo(true);
    ASSERT_NE(person, kv::kNull);
    bool shown = false;
    ModalScript script(10);
    script.Then([&](HWND d) {
        shown = IsWindowVisible(d) != FALSE;
        SetActiveWindow(main);  // as a click on the main window does
    });
    EXPECT_TRUE(kv::ShowPersonalInfo(person, false));
    EXPECT_TRUE(shown);
    EXPECT_FALSE(script.watchdogFired());
    EXPECT_EQ(script.unexpected(), 0);
}

TEST_F(BrowseWindowsTest, MultiLevelIndexSwitchesTheTypedCellsOnAndOff) {
    ASSERT_NE(kv::IndexLetters[0], 0) << "the open selected a slot";
    HMENU menu = GetMenu(main);
    Command(IDM_MULTI_LEVEL_INDEX);
    EXPECT_TRUE(kv::StatusWord & kv::kStatusTypedIndex);
    EXPECT_TRUE(GetMenuState(menu, IDM_MULTI_LEVEL_INDEX, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_EQ(std::string(kv::KanaGrid + 2 * 47, 6), "をんー");
    Command(IDM_MULTI_LEVEL_INDEX);
    EXPECT_FALSE(kv::StatusWord & kv::kStatusTypedIndex);
    EXPECT_FALSE(GetMenuState(menu, IDM_MULTI_LEVEL_INDEX, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_EQ(std::string(kv::KanaGrid + 2 * 47, 6), "      ");
    // with no slot letter the command only ends the mode
    kv::IndexLetters[0] = 0;
    Command(IDM_MULTI_LEVEL_INDEX);
    EXPECT_FALSE(kv::StatusWord & kv::kStatusTypedIndex);
}

TEST_F(BrowseWindowsTest, WindowSwitchingGoesToTheNextPaneThatTakesIt) {
    Command(IDM_CALENDAR);
    ASSERT_NE(Calendar(), nullptr);
    // from the memo pane with the staff pane hidden: the title index list comes next
    // (another movie displayed first: the switch shows the list's selection again, unrecorded)
    ASSERT_NE(kv::TitleRecord.selected, kv::kNull);
    std::vector<Handle> all = Movies();
    Handle other = all[0] == kv::TitleRecord.selected ? all[1] : all[0];
    kv::DisplaySelectedMovie(other, kv::kTitleListPane);
    kv::DisplayHistoryRing before = kv::DisplayHistory;
    ShowWindow(kv::Pane(kv::kStaffPane).window, SW_HIDE);
    kv::Shell.activePane = &kv::Pane(kv::kMemoPane);
    Command(IDM_SWITCH_WINDOW);
    EXPECT_EQ(kv::Shell.activePane, &kv::Pane(kv::kTitleListPane));
    EXPECT_EQ(kv::DisplayedMovie(), kv::TitleRecord.selected);
    EXPECT_EQ(kv::DisplayHistory.newest, before.newest);
    EXPECT_EQ(kv::DisplayHistory.entries[before.newest], other);
    EXPECT_FALSE(kv::StatusWord & kv::kStatusNoHistory);
    // then, past the panes that do not exist, the calendar's list
    Command(IDM_SWITCH_WINDOW);
    EXPECT_EQ(kv::Shell.activePane, &kv::Pane(kv::kCalendarPane));
    EXPECT_EQ(GetFocus(), kv::Pane(kv::kCalendarPane).list);
    // and round from the last slot to the title pane
    Command(IDM_SWITCH_WINDOW);
    EXPECT_EQ(kv::Shell.activePane, &kv::Pane(kv::kTitlePane));
    // the staff pane is passed while hidden, taken when shown
    kv::Shell.activePane = &kv::Pane(kv::kInfoPane);
    ShowWindow(kv::Pane(kv::kStaffPane).window, SW_SHOW);
    Command(IDM_SWITCH_WINDOW);
    EXPECT_EQ(kv::Shell.activePane, &kv::Pane(kv::kStaffPane));
}

TEST_F(BrowseWindowsTest, HistoryWalksBackAndForwardAcrossADeletedMovie) {
    std::vector<Handle> movies = Movies();
    ASSERT_GE(movies.size(), 3u);
    // three movies displayed from the title list
    Handle a = movies[0], b = movies[1];
    kv::ClearHistory();  // the open displayed a movie too
    for (int i = 0; i < 3; ++i) {
        kv::DisplaySelectedMovie(movies[i], kv::kTitleListPane);
        DrainMessages();
    }
    ASSERT_EQ(kv::DisplayedMovie(), movies[2]);
    ASSERT_EQ(kv::HistoryNeighbour(-1), b);
    {
        ModalScript script;
        script.Click(IDYES);
        ASSERT_EQ(kv::DeleteMovie(b), 0) << (script.seen().empty() ? "" : script.seen()[0].text);
        DrainMessages();
    }
    Handle shown = kv::DisplayedMovie();
    ASSERT_NE(shown, kv::kNull);

    // back goes over the deleted movie to the first one, each step displayed and selected
    std::vector<Handle> walked{shown};
    for (int i = 0; i < 4 && kv::CanStepHistory(-1); ++i) {
        Handle expected = kv::HistoryNeighbour(-1);
        Command(IDM_HISTORY_BACK);
        EXPECT_EQ(kv::DisplayedMovie(), expected);
        EXPECT_EQ(kv::TitleRecord.selected, expected);
        walked.push_back(expected);
    }
    EXPECT_EQ(walked.back(), a);
    EXPECT_EQ(std::find(walked.begin(), walked.end(), b), walked.end());
    EXPECT_FALSE(kv::CanStepHistory(-1));
    // and forward comes back to where the walk began
    while (kv::CanStepHistory(+1)) Command(IDM_HISTORY_FORWARD);
    EXPECT_EQ(kv::DisplayedMovie(), shown);
}

}  // namespace
}  // namespace kvtest
