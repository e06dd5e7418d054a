// The person index and the staff movie list on the real main window with the sample
// catalogue: command 40030 switching the index both ways with each side's selection kept, the
// staff movie list opened from the person index and from a name in the staff pane and following
// the person shown, its menu's orders, staff-type filter and aliases, a selection displaying the
// movie, a double click opening it in the movie dialog, a deletion leaving the list, and its
// place and open flag kept in the settings.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/profile.h"
#include "base/win/shell_state.h"
#include "browse/movie_display.h"
#include "browse/movie_order.h"
#include "browse/resource_ids.h"
#include "browse/staff_movie_list.h"
#include "browse/title_index.h"
#include "edit/resource_ids.h"
#include "gui/harness.h"
#include "gui/main_window_fixture.h"
#include "gui/persons_fixture.h"
#include "index/reading.h"
#include "resources/resource.h"
#include "shell/win/index_window.h"
#include "shell/win/pane_procs.h"
#include "store/model.h"
#include "store/status.h"

namespace kvtest {
namespace {

// The titles of a person's movies (each once), sorted as the list sorts them.
std::vector<std::string> MoviesOf(const std::vector<kv::Handle>& persons, int type, kv::MovieOrder order, bool reverse) {
    // The expected titles come from the model's own chains and not from the window, so a test
    // compares what the list shows with what the catalogue holds. Each person's appearance links
    // are walked from the head to the null handle. A person with no links adds nothing, and no
    // persons at all give an empty result.
    std::vector<kv::Handle> movies;
    for (kv::Handle p : persons) {
        for (kv::Handle l = kv::At<kv::PersonNode>(p)->appearances; l != kv::kNull; l = kv::At<kv::AppearanceLink>(l)->next) {
            const kv::AppearanceLink* a = kv::At<kv::AppearanceLink>(l);
            // The type is tested before the duplicate check, so a movie stays in if any one of the
            // person's links to it has the wanted type. With kAllTypes each link passes.
            if (type != kv::kAllTypes && a->staffType != type) continue;
            // One person can have several links to the same movie, say as director and as writer.
            // The list shows such a movie once, so it is kept once here, across all the persons
            // given.
            if (std::find(movies.begin(), movies.end(), a->movie) == movies.end()) movies.push_back(a->movie);
        }
    }
    // The handles are sorted before they become titles, because a title alone tells neither the
    // production year nor the viewing date that the order may need.
    kv::SortMovieHandles(movies.data(), static_cast<int>(movies.size()), order, reverse);
    std::vector<std::string> titles;
    for (kv::Handle m : movies) titles.push_back(Title(m));
    return titles;
}

// Finds a staff type's code by its name in the loaded catalogue, so the tests need no fixed
// numbers. Codes without a name are passed over. -1 means no such type; the caller must rule it
// out before adding the code to a command id.
int StaffTypeCode(const char* name) {
    for (int t = 0; t < kv::kAllTypes; ++t) {
        const char* n = kv::DefinitionName(&kv::Model.staffTypes, t);
        if (n && std::strcmp(n, name) == 0) return t;
    }
    return -1;
}

// Reads the items by position, so they come in the order shown and whatever their ids are. A
// separator gives an empty string, and so does a failed read, since the buffer starts zeroed. A
// null menu has a count of -1, which leaves the result empty.
std::vector<std::string> MenuTexts(HMENU menu) {
    std::vector<std::string> texts;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[64] = {};
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        texts.push_back(text);
    }
    return texts;
}

class StaffMoviesTest : public PersonsWindowTest {
protected:
    // Asked anew at each use, since the window comes and goes within a test. Null means that the
    // list is closed.
    HWND ListWindow() { return kv::Pane(kv::kStaffMoviesPane).window; }
    std::vector<std::string> Rows() { return ItemTexts(ListWindow(), IDC_MOVLIST_LIST); }
    // A high word of 0 is how a menu choice arrives. The command is sent, so its handler has
    // returned before the posted messages are drained, and the rows can be read straight
    // afterwards.
    void ListCommand(int id) { SendMessageA(ListWindow(), WM_COMMAND, MAKEWPARAM(id, 0), 0); DrainMessages(); }
};

TEST_F(StaffMoviesTest, CtrlISwitchesToPersonsAndBackKeepingEachSelection) {
    // Taken before the first switch, as the value the title side must come back to.
    kv::Handle movie = kv::TitleRecord.selected;
    ASSERT_NE(movie, kv::kNull);
    std::vector<std::string> titles = ItemTexts(main, IDC_TITLE_LIST);
    HMENU menu = GetMenu(main);
    char text[64];
    GetMenuStringA(menu, IDM_PERSON_INDEX, text, sizeof text, MF_BYCOMMAND);
    // The item names the index it leads to, not the one shown: with the titles listed it offers
    // the persons, and after the switch the reverse.
    EXPECT_STREQ(text, "人名索引(&X)\tCtrl+I");

    Command(IDM_PERSON_INDEX);
    ASSERT_TRUE(PersonIndexShown());
    GetMenuStringA(menu, IDM_PERSON_INDEX, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "題名索引(&X)\tCtrl+I");
    std::vector<std::string> persons = ItemTexts(main, IDC_TITLE_LIST);
    EXPECT_NE(persons, titles);
    EXPECT_NE(kv::PersonRecord.selected, kv::kNull);
    EXPECT_EQ(GetFocus(), kv::Pane(kv::kTitleListPane).window);
    // The toolbar button must not stay pressed after the switch, although the command changes a
    // lasting mode.
    EXPECT_EQ(SendMessageA(kv::Shell.toolbar, TB_ISBUTTONCHECKED, IDM_PERSON_INDEX, 0), 0);

    // another person chosen, then back to titles: the movie is still the selection
    int row = SelectedItem(main, IDC_TITLE_LIST);
    // Takes the next row, or the one before when the last is selected: with five persons, row 3
    // gives 4 and row 4 gives 3. The choice thus differs from the person selected by the switch
    // itself, and finding it again later proves that it was kept.
    int other = row + 1 < static_cast<int>(persons.size()) ? row + 1 : row - 1;
    ASSERT_TRUE(PickItem(main, IDC_TITLE_LIST, other));
    kv::Handle person = kv::PersonRecord.selected;
    Command(IDM_PERSON_INDEX);
    ASSERT_FALSE(PersonIndexShown());
    EXPECT_EQ(ItemTexts(main, IDC_TITLE_LIST), titles);
    // The record's selection and the movie displayed are checked apart, as choosing a person in
    // between could have moved either one.
    EXPECT_EQ(kv::TitleRecord.selected, movie);
    EXPECT_EQ(kv::DisplayedMovie(), movie);
    GetMenuStringA(menu, IDM_PERSON_INDEX, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "人名索引(&X)\tCtrl+I");

    // and to persons again: the person chosen before
    Command(IDM_PERSON_INDEX);
    EXPECT_EQ(kv::PersonRecord.selected, person);
    // The handle and the highlighted row must agree: the row is compared with the one picked
    // before the list was refilled twice.
    EXPECT_EQ(SelectedItem(main, IDC_TITLE_LIST), other);
}

TEST_F(StaffMoviesTest, ReturnInThePersonIndexOpensTheListAndItFollowsTheSelection) {
    kv::Handle kurosawa = PersonNamed("黒澤明");
    kv::Handle mifune = PersonNamed("三船敏郎");
    ASSERT_NE(kurosawa, kv::kNull);
    ASSERT_NE(mifune, kv::kNull);
    PickPerson(kurosawa);
    // The list must be closed here, or the double click below would not be what opens it.
    ASSERT_EQ(ListWindow(), nullptr);
    HWND focus = GetFocus();
    // The row clicked is the one already selected, so the person does not change and what follows
    // is the effect of the double click alone.
    ASSERT_TRUE(DoubleClickItem(main, IDC_TITLE_LIST, SelectedItem(main, IDC_TITLE_LIST)));
    DrainMessages();
    ASSERT_NE(ListWindow(), nullptr);
    EXPECT_TRUE(IsWindowVisible(ListWindow()));
    EXPECT_EQ(GetFocus(), focus);  // the list opens without taking the focus
    EXPECT_EQ(WindowText(ListWindow()), "黒澤明");
    std::vector<std::string> expected = MoviesOf({kurosawa}, kv::kAllTypes, kv::kOrderProductionYear, false);
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(ControlText(ListWindow(), IDC_MOVLIST_COUNT), std::to_string(expected.size()));
    EXPECT_EQ(ControlText(ListWindow(), IDC_MOVLIST_TYPE), "全種別");
    EXPECT_EQ(SelectedItem(ListWindow(), IDC_MOVLIST_LIST), 0);
    EXPECT_TRUE(kv::ProfileEnv.flags & kv::kProfileStaffListOpen);
    // a person with one staff type has an empty type menu
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(GetMenu(ListWindow()), 1)), 0);

    // another person chosen in the index: the list follows
    PickPerson(mifune);
    EXPECT_EQ(WindowText(ListWindow()), "三船敏郎");
    EXPECT_EQ(Rows(), MoviesOf({mifune}, kv::kAllTypes, kv::kOrderProductionYear, false));
    // 40031 with the list open does nothing
    Command(IDM_STAFF_MOVIES);
    EXPECT_EQ(WindowText(ListWindow()), "三船敏郎");
}

TEST_F(StaffMoviesTest, ANameInTheStaffPaneRefreshesOrOpensTheList) {
    kv::Handle movie = kv::DisplayedMovie();
    ASSERT_NE(movie, kv::kNull);
    kv::MovieNode* m = kv::At<kv::MovieNode>(movie);
    ASSERT_GE(m->staffCount, 2);
    kv::Handle first = kv::StaffPerson(m, 0);
    kv::Handle second = kv::kNull;
    // The first staff entry may be followed by the same person in another function. The search
    // goes on to the first different person, because the list's title could not show a change
    // otherwise.
    for (int i = 1; i < m->staffCount && second == kv::kNull; ++i) {
        if (kv::StaffPerson(m, i) != first) second = kv::StaffPerson(m, i);
    }
    ASSERT_NE(second, kv::kNull);
    HWND staff = kv::Pane(kv::kStaffPane).window;
    POINT at;
    ASSERT_TRUE(StaffNamePoint(first, &at));
    // a single press with the list closed opens nothing
    SendMessageA(staff, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    SendMessageA(staff, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    DrainMessages();
    EXPECT_EQ(ListWindow(), nullptr);
    // Windows turns the second press of a double click into WM_LBUTTONDBLCLK. With the pair sent
    // above, this makes the full sequence of press, release, double click and release.
    SendMessageA(staff, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    SendMessageA(staff, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    DrainMessages();
    ASSERT_NE(ListWindow(), nullptr);
    EXPECT_EQ(WindowText(ListWindow()), kv::PersonName(kv::At<kv::PersonNode>(first)));
    EXPECT_EQ(Rows(), MoviesOf({first}, kv::kAllTypes, kv::kOrderProductionYear, false));
    // a press on another name: the open list shows that person
    ASSERT_TRUE(StaffNamePoint(second, &at));
    // One press is enough now: the same message that opened nothing before refills the list once
    // it is open.
    SendMessageA(staff, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    SendMessageA(staff, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    DrainMessages();
    EXPECT_EQ(WindowText(ListWindow()), kv::PersonName(kv::At<kv::PersonNode>(second)));
    EXPECT_EQ(Rows(), MoviesOf({second}, kv::kAllTypes, kv::kOrderProductionYear, false));
}

TEST_F(StaffMoviesTest, OrdersReverseTypeFilterAndAliasesRefillTheList) {
    kv::Handle kitano = PersonNamed("北野武");
    kv::Handle takeshi = PersonNamed("ビートたけし");
    ASSERT_NE(kitano, kv::kNull);
    ASSERT_NE(takeshi, kv::kNull);
    int writer = StaffTypeCode("脚本");
    ASSERT_GE(writer, 0);
    // The person is picked first because the command opens the list for the index's current
    // selection.
    PickPerson(kitano);
    Command(IDM_STAFF_MOVIES);
    ASSERT_NE(ListWindow(), nullptr);
    HMENU bar = GetMenu(ListWindow());
    // The starting state the steps below build on: by year, aliases left out. A changed default
    // would alter the expected rows of the whole test.
    EXPECT_EQ(GetMenuState(bar, IDM_MOVLIST_BY_YEAR, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(GetMenuState(bar, IDM_MOVLIST_EXCLUDE_ALIASES, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(GetMenuState(bar, IDM_MOVLIST_INCLUDE_ALIASES, MF_BYCOMMAND) & MF_GRAYED, 0u);  // a group member

    // The steps build on one another, since the reverse command is a toggle and outlives a change
    // of order. The second turns it on, the third changes to the viewing date and finds it still
    // on, and the fourth turns it off.
    struct Step {
        int command;
        kv::MovieOrder order;
        bool reverse;
    } steps[] = {
        {IDM_MOVLIST_BY_TITLE, kv::kOrderName, false},
        {IDM_MOVLIST_REVERSE, kv::kOrderName, true},
        {IDM_MOVLIST_BY_DATE, kv::kOrderViewingDate, true},
        {IDM_MOVLIST_REVERSE, kv::kOrderViewingDate, false},
    };
    for (const Step& s : steps) {
        ListCommand(s.command);
        // The rows show that the list was refilled, the two checks after it that the order and
        // direction also reached the settings. The command id is printed to tell which step
        // failed.
        EXPECT_EQ(Rows(), MoviesOf({kitano}, kv::kAllTypes, s.order, s.reverse)) << s.command;
        EXPECT_EQ(kv::ProfileEnv.staffListOrder, s.order);
        EXPECT_EQ((kv::ProfileEnv.flags & kv::kProfileStaffListReverse) != 0, s.reverse);
    }
    // Back to the year for the rest of the test. The last step left the direction forward, so the
    // later expectations pass false for reverse.
    ListCommand(IDM_MOVLIST_BY_YEAR);

    // director and writer: a type menu with both and "all", and a filter by one of them
    std::vector<std::string> menu = MenuTexts(GetSubMenu(bar, 1));
    ASSERT_EQ(menu.size(), 3u);
    EXPECT_EQ(menu.back(), "&0 全種別");
    // A type's command is the first id plus the type's code, so code 3 would be
    // IDM_MOVLIST_TYPE_FIRST + 3.
    ListCommand(IDM_MOVLIST_TYPE_FIRST + writer);
    EXPECT_EQ(Rows(), MoviesOf({kitano}, writer, kv::kOrderProductionYear, false));
    EXPECT_EQ(ControlText(ListWindow(), IDC_MOVLIST_TYPE), "脚本");

    // the actor's name alone was never a writer; with its aliases it lists the director's scripts
    PickPerson(takeshi);  // the index's choice refills with all types
    // The filter has to be chosen again, as picking a person has just put the list back to all
    // types.
    ListCommand(IDM_MOVLIST_TYPE_FIRST + writer);
    EXPECT_TRUE(Rows().empty());
    ListCommand(IDM_MOVLIST_INCLUDE_ALIASES);
    EXPECT_TRUE(kv::ProfileEnv.flags & kv::kProfileIncludeAliases);
    // The writer filter stays in force when the aliases are switched on. The rows are then the
    // union of both persons' movies of that type, each movie once, under the name of the person
    // picked.
    EXPECT_EQ(Rows(), MoviesOf({takeshi, kitano}, writer, kv::kOrderProductionYear, false));
    ListCommand(IDM_MOVLIST_ALL_TYPES);
    // The reverse holds too: going back to all types leaves the aliases included.
    EXPECT_EQ(Rows(), MoviesOf({takeshi, kitano}, kv::kAllTypes, kv::kOrderProductionYear, false));
    EXPECT_EQ(ControlText(ListWindow(), IDC_MOVLIST_TYPE), "全種別");

    // a person in no group: the alias item is greyed
    PickPerson(PersonNamed("黒澤明"));
    EXPECT_EQ(GetMenuState(bar, IDM_MOVLIST_INCLUDE_ALIASES, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
}

TEST_F(StaffMoviesTest, ASelectionDisplaysTheMovieAndADoubleClickOpensItForChange) {
    kv::Handle shimura = PersonNamed("志村喬");
    ASSERT_NE(shimura, kv::kNull);
    PickPerson(shimura);
    Command(IDM_STAFF_MOVIES);
    ASSERT_NE(ListWindow(), nullptr);
    std::vector<std::string> rows = Rows();
    ASSERT_GE(rows.size(), 3u);
    // Row 2 is selected here and row 1 is double clicked below, so the title in the dialog tells
    // which of the two the double click acted on.
    ASSERT_TRUE(PickItem(ListWindow(), IDC_MOVLIST_LIST, 2));
    ASSERT_NE(kv::DisplayedMovie(), kv::kNull);
    EXPECT_EQ(Title(kv::DisplayedMovie()), rows[2]);
    // The displayed movie carries the pane it was chosen in, and that pane's own selection must be
    // the same movie.
    EXPECT_EQ(kv::DisplayedSourcePane(), kv::kStaffMoviesPane);
    EXPECT_EQ(kv::Pane(kv::kStaffMoviesPane).selected, kv::DisplayedMovie());

    std::string seenTitle;
    // The script has to be in place before the double click, because the modal dialog runs inside
    // that call and nothing after it executes until the dialog has ended. The list is a window of
    // its own and must not be taken for the dialog.
    ModalScript script;
    script.Ignore([w = ListWindow()](HWND window) { return window == w; }).Then([&](HWND dialog) {
        seenTitle = ControlText(dialog, IDC_ADDITEM_TITLE);
        // Posted, not sent, so the dialog closes from its own message loop after this callback has
        // returned. Cancel leaves the movie as it was.
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    ASSERT_TRUE(DoubleClickItem(ListWindow(), IDC_MOVLIST_LIST, 1));
    DrainMessages();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(seenTitle, rows[1]);
}

TEST_F(StaffMoviesTest, ADeletedMovieLeavesTheListAndTheWindowKeepsItsPlace) {
    kv::Handle shimura = PersonNamed("志村喬");
    PickPerson(shimura);
    Command(IDM_STAFF_MOVIES);
    ASSERT_NE(ListWindow(), nullptr);
    std::vector<std::string> rows = Rows();
    // Selecting the first row displays that movie, which makes it the one the main window's delete
    // command takes.
    ASSERT_TRUE(PickItem(ListWindow(), IDC_MOVLIST_LIST, 0));
    ModalScript script;
    script.Ignore([w = ListWindow()](HWND window) { return window == w; }).Click(IDYES);  // message 33: delete?
    Command(IDM_DELETE_MOVIE);
    DrainMessages();
    EXPECT_TRUE(script.finished());
    // The expectation is the old list less its first row. The remaining rows must keep their
    // order, and the count shown must fall by one.
    rows.erase(rows.begin());
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(ControlText(ListWindow(), IDC_MOVLIST_COUNT), std::to_string(rows.size()));

    // moved and closed: the place is kept, the open flag cleared; it opens there again
    RECT created;
    GetWindowRect(ListWindow(), &created);
    // The size is derived from the one the window was created with, so it is sure to differ: 300
    // by 200 would become 360 by 280. Reopening at the default size could then not pass for the
    // kept one.
    int width = created.right - created.left + 60, height = created.bottom - created.top + 80;
    SetWindowPos(ListWindow(), nullptr, 40, 50, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    DrainMessages();
    EXPECT_EQ(kv::ProfileEnv.staffList.x, 40);
    EXPECT_EQ(kv::ProfileEnv.staffList.y, 50);
    EXPECT_EQ(kv::ProfileEnv.staffList.width, width);
    EXPECT_EQ(kv::ProfileEnv.staffList.height, height);
    // the list takes the room the window gained
    RECT list;
    GetWindowRect(GetDlgItem(ListWindow(), IDC_MOVLIST_LIST), &list);
    EXPECT_GT(list.bottom - list.top, height / 2);
    // Cancel closes the list as a user's own act, which clears the open flag. The place and size
    // stay in the settings for the next opening.
    SendMessageA(ListWindow(), WM_COMMAND, IDCANCEL, 0);
    DrainMessages();
    EXPECT_EQ(ListWindow(), nullptr);
    EXPECT_FALSE(kv::ProfileEnv.flags & kv::kProfileStaffListOpen);
    Command(IDM_STAFF_MOVIES);
    ASSERT_NE(ListWindow(), nullptr);
    RECT r;
    GetWindowRect(ListWindow(), &r);
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.top, 50);
    EXPECT_EQ(r.right - r.left, width);
    EXPECT_EQ(r.bottom - r.top, height);
}

TEST_F(StaffMoviesTest, AMovieChangedInTheMovieDialogIsShownAnewInTheList) {
    kv::Handle shimura = PersonNamed("志村喬");
    PickPerson(shimura);
    Command(IDM_STAFF_MOVIES);
    HWND window = ListWindow();
    ASSERT_NE(window, nullptr);
    std::vector<std::string> rows = Rows();
    ModalScript script;
    script.Ignore([window](HWND w) { return w == window; }).Then([&](HWND dialog) {
        // The new title is the old one with a suffix, so both can be looked for in the refilled
        // rows.
        SetControlText(dialog, IDC_ADDITEM_TITLE, rows[0] + "（改題）");
        PressButton(dialog, IDOK);
    });
    DrainMessages();
    ASSERT_TRUE(PickItem(window, IDC_MOVLIST_LIST, 0));
    // Sent to the list's window and not to the main one, to show that the list handles the command
    // for its selected row.
    SendMessageA(window, WM_COMMAND, IDM_MODIFY_MOVIE, 0);  // the list's own menu command
    DrainMessages();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(WindowText(window), "志村喬");
    std::vector<std::string> now = Rows();
    ASSERT_EQ(now.size(), rows.size());
    // The changed title is searched for and not expected in row 0; its position is no part of this
    // test. The equal row count and the missing old title show that the entry was replaced and not
    // added.
    EXPECT_NE(std::find(now.begin(), now.end(), rows[0] + "（改題）"), now.end());
    EXPECT_EQ(std::find(now.begin(), now.end(), rows[0]), now.end());
}

// A timer without a window, whose callback the menu's modal loop dispatches. It is stopped first,
// since a timer repeats until it is killed, and its id is known only from the argument. EndMenu
// then closes the menu active in this thread.
void CALLBACK CloseMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    EndMenu();
}

TEST_F(StaffMoviesTest, TheContextMenuSelectsTheEntryUnderItAndItsCommandsActOnIt) {
    PickPerson(PersonNamed("志村喬"));
    Command(IDM_STAFF_MOVIES);
    HWND window = ListWindow();
    ASSERT_NE(window, nullptr);
    std::vector<std::string> rows = Rows();
    ASSERT_GE(rows.size(), 3u);
    HWND list = GetDlgItem(window, IDC_MOVLIST_LIST);
    RECT item;
    SendMessageA(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
    // A point on the third entry, five pixels in and at half its height: a top of 32 and a bottom
    // of 48 give 40. The rectangle is in the list box's client coordinates, while WM_CONTEXTMENU
    // carries screen ones, hence the conversion that follows.
    POINT at = {item.left + 5, (item.top + item.bottom) / 2};
    ClientToScreen(list, &at);
    SetTimer(nullptr, 0, 300, CloseMenu);  // the menu's own loop runs until it is closed
    // This call returns when the menu has closed, so the timer must already be running. No item is
    // chosen: what is checked next comes from the right click alone.
    SendMessageA(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), MAKELPARAM(at.x, at.y));
    DrainMessages();
    EXPECT_EQ(SelectedItem(window, IDC_MOVLIST_LIST), 2);
    ASSERT_NE(kv::DisplayedMovie(), kv::kNull);
    EXPECT_EQ(Title(kv::DisplayedMovie()), rows[2]);

    // 40016 of that menu opens the entry for change, as a double click does
    std::string seenTitle;
    ModalScript script;
    script.Ignore([window](HWND w) { return w == window; }).Then([&](HWND dialog) {
        seenTitle = ControlText(dialog, IDC_ADDITEM_TITLE);
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    SendMessageA(window, WM_COMMAND, IDM_MODIFY_MOVIE, 0);
    DrainMessages();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(seenTitle, rows[2]);
}

TEST_F(StaffMoviesTest, AListOpenWhenTheCatalogueClosesOpensAgainWithTheNext) {
    Command(IDM_STAFF_MOVIES);
    ASSERT_NE(ListWindow(), nullptr);
    Open(path);  // the catalogue closes (the list with it) and opens again
    DrainMessages();
    // Closing with the catalogue leaves the open flag set, unlike a cancel in the list itself, and
    // the next catalogue opens the list because of it.
    EXPECT_TRUE(kv::ProfileEnv.flags & kv::kProfileStaffListOpen);
    ASSERT_NE(ListWindow(), nullptr);
    EXPECT_FALSE(Rows().empty());
}

using EmptyWindowTest = MainWindowTest;

TEST_F(EmptyWindowTest, CtrlIWithoutMoviesOnlyReleasesTheButton) {
    ASSERT_EQ(kv::Model.movieCount, 0u);
    // A check button is already pressed when its command arrives. The test puts it into that state
    // by hand, so that the release below can be seen.
    SendMessageA(kv::Shell.toolbar, TB_CHECKBUTTON, IDM_PERSON_INDEX, TRUE);
    // A high word of 1 marks the command as coming from an accelerator key. With no movies the
    // status bit must stay clear, so the index is not switched.
    SendMessageA(main, WM_COMMAND, MAKEWPARAM(IDM_PERSON_INDEX, 1), 0);
    EXPECT_FALSE(kv::StatusWord & kv::kStatusPersonIndex);
    EXPECT_EQ(SendMessageA(kv::Shell.toolbar, TB_ISBUTTONCHECKED, IDM_PERSON_INDEX, 0), 0);
}

}  // namespace
}  // namespace kvtest
