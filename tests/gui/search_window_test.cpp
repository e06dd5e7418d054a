// The search window on the real main window with the sample catalogue: a memo word with its
// count and list, a hit selected and shown, a re-search that narrows, a change of the kind of
// results that empties the list, the year typed into 題名, the widened co-staff layout with two
// searchers picked by name completion, and a bad word answered with message 30.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "base/win/shell_state.h"
#include "browse/movie_display.h"
#include "browse/resource_ids.h"
#include "browse/search_engine.h"
#include "browse/search_targets.h"
#include "browse/staff_movie_list.h"
#include "browse/search_window.h"
#include "browse/title_index.h"
#include "browse/win/search_window.h"
#include "browse/win/staff_movies_window.h"
#include "edit/resource_ids.h"
#include "shell/win/window_calls.h"
#include "gui/harness.h"
#include "gui/main_window_fixture.h"
#include "resources/resource.h"
#include "store/model.h"

namespace kvtest {
namespace {

using Texts = std::vector<std::string>;

class SearchWindowTest : public CatalogueWindowTest {
protected:
    void SetUp() override {
        CatalogueWindowTest::SetUp();
        // the last search is remembered for the run of the program: each test starts afresh
        kv::LastSearchFlags = kv::kInitialSearchFlags;
        kv::LastSearchWord[0] = 0;
        ASSERT_NE(kv::DisplayedMovie(), kv::kNull) << "opening the catalogue shows a movie";
        SendMessageA(main, WM_COMMAND, IDM_SEARCH, 0);
        DrainMessages();  // the window posts its first target to itself
        find = kv::Pane(kv::kSearchPane).window;
        ASSERT_NE(find, nullptr);
    }
    void Command(int id) {
        SendMessageA(find, WM_COMMAND, id, 0);
        DrainMessages();
    }
    // Types a word as the user does: the focus in the box, then its text.
    void Type(const std::string& word) {
        SetFocus(GetDlgItem(find, IDC_FIND_WORD));
        SetControlText(find, IDC_FIND_WORD, word);
        DrainMessages();
    }
    void Search(const std::string& word, int button = IDOK) {
        Type(word);
        ASSERT_TRUE(PressButton(find, button));
        DrainMessages();
    }
    Texts Results() { return ItemTexts(find, IDC_FIND_RESULTS); }
    std::string Count() { return ControlText(find, IDC_FIND_COUNT); }
    std::string Caption() { return WindowText(find); }
    std::string DisplayedTitle() {
        kv::Handle m = kv::DisplayedMovie();
        return m ? kv::MovieTitle(kv::At<kv::MovieNode>(m)) : std::string();
    }
    int Width() {
        RECT r;
        GetWindowRect(find, &r);
        return r.right - r.left;
    }
    bool Shown(int control) { return IsWindowVisible(GetDlgItem(find, control)) != FALSE; }
    HWND find = nullptr;
};

const Texts kMemoFilms = {"千と千尋の神隠し", "ダイヤルMを廻せ!", "タクシードライバー", "HANA-BI", "万引き家族", "羅生門"};

TEST_F(SearchWindowTest, AMemoWordListsItsFilmsWithTheCountAndASelectedHitIsShown) {
    EXPECT_EQ(Caption(), "検索：映画メモ");
    // 対象1 holds the eleven targets, the one in force checked
    HMENU targets = GetSubMenu(GetMenu(find), 0);
    Texts items;
    for (int i = 0; i < GetMenuItemCount(targets); ++i) {
        char text[64] = {};
        GetMenuStringA(targets, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        items.push_back(text);
        EXPECT_EQ(GetMenuItemID(targets, i), static_cast<UINT>(IDM_FIND_TARGET_FIRST + i));
    }
    EXPECT_EQ(items, (Texts{"映画メモ(&M)", "題名(&T)", "補足情報(&A)", "製作国(&C)", "製作年(&Y)", "鑑賞日(&S)",
                            "スタッフメモ(&R)", "画像ファイル名(&F)", "共演共作(&T)", "人名(&N)", "個人情報(&P)"}));
    EXPECT_TRUE(GetMenuState(targets, IDM_FIND_TARGET_FIRST, MF_BYCOMMAND) & MF_CHECKED);
    Search("映画");
    EXPECT_EQ(Results(), kMemoFilms);
    EXPECT_EQ(Count(), "6");
    // the first hit is selected and shown, and the list has the focus
    EXPECT_EQ(SelectedItem(find, IDC_FIND_RESULTS), 0);
    EXPECT_EQ(DisplayedTitle(), "千と千尋の神隠し");
    EXPECT_EQ(FocusedControl(find), IDC_FIND_RESULTS);

    ASSERT_TRUE(PickItem(find, IDC_FIND_RESULTS, 3));
    DrainMessages();
    EXPECT_EQ(DisplayedTitle(), "HANA-BI");
    EXPECT_NE(WindowText(kv::Pane(kv::kTitlePane).window).find("HANA-BI"), std::string::npos);
    EXPECT_EQ(kv::DisplayedSourcePane(), kv::kSearchPane);
    EXPECT_EQ(kv::Pane(kv::kSearchPane).selected, kv::DisplayedMovie());

    // closing the window gives the display back to the main list
    SendMessageA(find, WM_COMMAND, IDCANCEL, 0);
    DrainMessages();
    EXPECT_EQ(kv::Pane(kv::kSearchPane).window, nullptr);
    EXPECT_EQ(kv::SearchResults.count, 0);
    EXPECT_EQ(kv::DisplayedSourcePane(), kv::kTitleListPane);
}

TEST_F(SearchWindowTest, AReSearchNarrowsTheResultsAndPersonResultsReplaceThem) {
    Search("映画");
    ASSERT_EQ(Results().size(), 6u);
    Search("の", IDC_FIND_RESEARCH);
    EXPECT_EQ(Results(), (Texts{"HANA-BI", "万引き家族"}));
    EXPECT_EQ(Count(), "2");
    // 検索 with Shift held searches within the results too
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    Search("カンヌ");
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(Results(), (Texts{"万引き家族"}));
    Search("カンヌ");  // without Shift: every film again
    EXPECT_EQ(Results(), (Texts{"タクシードライバー", "万引き家族"}));
    Search("映画");
    Search("の", IDC_FIND_RESEARCH);

    // the order menu sorts them again; reversed, the last comes first
    Command(IDM_FIND_REVERSE);
    EXPECT_EQ(Results(), (Texts{"万引き家族", "HANA-BI"}));
    Command(IDM_FIND_REVERSE);

    // persons are another kind of result: the movies go
    Command(IDM_FIND_TARGET_FIRST + kv::kTargetPersonName);
    EXPECT_EQ(Caption(), "検索：人名-全人名");
    EXPECT_TRUE(Results().empty());
    EXPECT_EQ(Count(), "0");
    Search("明");
    EXPECT_EQ(Results(), (Texts{"黒澤明", "宝田明", "美輪明宏"}));
}

void CALLBACK CloseContextMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    EndMenu();
}

// The movie results are a list window's: Delete displays the selected movie before asking,
// the context menu acts on the entry under it, and Enter on the list opens the movie for change.
TEST_F(SearchWindowTest, MovieResultsTakeDeleteTheContextMenuAndEnterAsAListWindow) {
    Search("映画");
    ASSERT_EQ(Results(), kMemoFilms);
    HWND list = GetDlgItem(find, IDC_FIND_RESULTS);
    ASSERT_TRUE(PickItem(find, IDC_FIND_RESULTS, 3));
    DrainMessages();
    // another movie displayed from the main list meanwhile
    kv::DisplaySelectedMovie(kv::TitleRecord.selected, kv::kTitleListPane);
    ASSERT_NE(DisplayedTitle(), "HANA-BI");
    std::string shownAtQuestion;
    {
        ModalScript script;
        script.Ignore([this](HWND w) { return w == find; }).Then([&](HWND box) {
            shownAtQuestion = DisplayedTitle();
            PostMessageA(box, WM_COMMAND, IDNO, 0);
        });
        SetFocus(list);
        SendMessageA(list, WM_KEYDOWN, VK_DELETE, 0);
        DrainMessages();
        EXPECT_TRUE(script.finished());
    }
    EXPECT_EQ(shownAtQuestion, "HANA-BI");
    EXPECT_EQ(kv::Model.movieCount, 62u);

    // the context menu over the second entry selects and displays it first
    RECT item;
    SendMessageA(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    POINT at = {item.left + 5, (item.top + item.bottom) / 2};
    ClientToScreen(list, &at);
    SetTimer(nullptr, 0, 300, CloseContextMenu);
    SendMessageA(find, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), MAKELPARAM(at.x, at.y));
    DrainMessages();
    EXPECT_EQ(SelectedItem(find, IDC_FIND_RESULTS), 1);
    EXPECT_EQ(DisplayedTitle(), kMemoFilms[1]);

    // Enter with the focus on the list: the movie dialog on the selected entry; the same
    // through the context menu's 40016
    for (bool fromMenu : {false, true}) {
        SCOPED_TRACE(fromMenu ? "40016" : "Enter");
        std::string seenTitle;
        ModalScript script;
        script.Ignore([this](HWND w) { return w == find; }).Then([&](HWND dialog) {
            seenTitle = ControlText(dialog, IDC_ADDITEM_TITLE);
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        SetFocus(list);
        SendMessageA(find, WM_COMMAND, fromMenu ? IDM_MODIFY_MOVIE : IDOK, 0);
        DrainMessages();
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(seenTitle, kMemoFilms[1]);
        EXPECT_EQ(Results(), kMemoFilms) << "Enter on the list does not search";
    }
}

// A person result drives the real staff movie list and personal information.
TEST_F(SearchWindowTest, APersonResultDrivesTheStaffMovieListWithTheChosenStaffType) {
    kv::SubItem types[kv::kMaxSubItems];
    ASSERT_GT(kv::BuildSubItems(kv::kTargetPersonName, types, kv::kMaxSubItems), 1);
    Command(IDM_FIND_TARGET_FIRST + kv::kTargetPersonName);
    Command(IDM_FIND_SUBITEM_FIRST + 1);
    EXPECT_EQ(Caption(), std::string("検索：人名-") + types[1].name);
    Search("明");
    ASSERT_FALSE(Results().empty());
    kv::Handle first = kv::SearchResults.items[0].node;
    int filter = types[1].code;
    // a click leaves a closed list closed; a double click opens it for the person and type
    ASSERT_TRUE(PickItem(find, IDC_FIND_RESULTS, 0));
    DrainMessages();
    EXPECT_FALSE(kv::StaffMovieListOpen());
    ASSERT_TRUE(DoubleClickItem(find, IDC_FIND_RESULTS, 0));
    DrainMessages();
    ASSERT_TRUE(kv::StaffMovieListOpen());
    EXPECT_EQ(kv::StaffMovieListPerson(), first);
    EXPECT_EQ(kv::StaffMovieListFilter(), filter);
    HWND staffList = kv::Pane(kv::kStaffMoviesPane).window;
    // with Shift, the personal information instead
    std::string shownFor;
    {
        ModalScript script;
        script.Ignore([&](HWND w) { return w == find || w == staffList; }).Then([&](HWND popup) {
            shownFor = WindowText(popup);
            PostMessageA(popup, WM_COMMAND, IDCANCEL, 0);
        });
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_SHIFT] = 0x80;
        SetKeyboardState(keys);
        ASSERT_TRUE(PickItem(find, IDC_FIND_RESULTS, 0));
        keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
        DrainMessages();
        EXPECT_TRUE(script.finished());
    }
    EXPECT_EQ(shownFor, kv::PersonName(kv::At<kv::PersonNode>(first)));
    // 全人名 lists every staff type's films in the open list
    Command(IDM_FIND_SUBITEM_FIRST + 0);
    Search("明");
    EXPECT_EQ(kv::StaffMovieListPerson(), kv::SearchResults.items[0].node);
    EXPECT_EQ(kv::StaffMovieListFilter(), kv::kAllTypes);
}

TEST_F(SearchWindowTest, TheWindowOpensAgainWhereItWasMoved) {
    SetWindowPos(find, nullptr, 40, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    DrainMessages();
    SendMessageA(find, WM_COMMAND, IDCANCEL, 0);
    DrainMessages();
    SendMessageA(main, WM_COMMAND, IDM_SEARCH, 0);
    DrainMessages();
    find = kv::Pane(kv::kSearchPane).window;
    ASSERT_NE(find, nullptr);
    RECT r;
    GetWindowRect(find, &r);
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.top, 50);
}

TEST_F(SearchWindowTest, AMemoEditedFromTheResultsIsSearchedAgain) {
    Search("カンヌ");
    ASSERT_EQ(Results(), (Texts{"タクシードライバー", "万引き家族"}));
    ASSERT_EQ(DisplayedTitle(), "タクシードライバー");
    SendMessageA(main, WM_COMMAND, IDM_EDIT_MEMO, 0);
    HWND memo = kv::Pane(kv::kMemoPane).window;
    SendMessageA(memo, EM_SETSEL, 0, -1);
    SendMessageA(memo, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("書き直したメモ"));
    SendMessageA(main, WM_COMMAND, IDM_EDIT_MEMO, 0);  // saved
    DrainMessages();
    EXPECT_EQ(DisplayedTitle(), "タクシードライバー");
    EXPECT_EQ(Results(), (Texts{"万引き家族"}));
    EXPECT_EQ(Count(), "1");
}

TEST_F(SearchWindowTest, FourDigitsTypedForATitleSwitchToTheViewingDate) {
    Command(IDM_FIND_TARGET_FIRST + kv::kTargetTitle);
    EXPECT_EQ(Caption(), "検索：題名");
    Type("2004");
    EXPECT_EQ(Caption(), "検索：鑑賞日");
    Command(IDM_FIND_TARGET_FIRST + kv::kTargetYear);
    Type("1954");
    EXPECT_EQ(Caption(), "検索：製作年");
}

TEST_F(SearchWindowTest, CoStaffWidensTheWindowAndFindsTheFilmsOfTwoSearchers) {
    int narrow = Width();
    EXPECT_FALSE(Shown(IDC_FIND_SEARCHERS));
    Command(IDM_FIND_TARGET_FIRST + kv::kTargetCoStaff);
    EXPECT_GT(Width(), narrow);
    for (int id : {IDC_FIND_ADD_SEARCHER, IDC_FIND_SEARCHERS, IDC_FIND_REMOVE_SEARCHER}) EXPECT_TRUE(Shown(id)) << id;
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(find, IDC_FIND_ADD_SEARCHER)));

    // no searcher yet: message 30 with the parser's number 1
    {
        ModalScript script;
        script.Click(IDOK);
        ASSERT_TRUE(PressButton(find, IDOK));
        ASSERT_EQ(script.seen().size(), 1u);
        EXPECT_EQ(script.seen()[0].text, "030 無効な検索語が指定されました(1)");
    }

    // Esc while the completion list is open only closes the list
    Type("クロサワ");
    ASSERT_TRUE(Shown(IDC_FIND_COMPLETION));
    SendMessageA(find, WM_COMMAND, IDCANCEL, 0);
    DrainMessages();
    EXPECT_FALSE(Shown(IDC_FIND_COMPLETION));
    ASSERT_EQ(kv::Pane(kv::kSearchPane).window, find);

    // a reading typed into the word box opens the completion list; Enter takes its first row
    for (const char* reading : {"クロサワ", "ミフネ"}) {
        Type(reading);
        EXPECT_TRUE(Shown(IDC_FIND_COMPLETION)) << reading;
        SendMessageA(find, WM_COMMAND, IDOK, 0);
        DrainMessages();
        EXPECT_FALSE(Shown(IDC_FIND_COMPLETION));
        EXPECT_EQ(FocusedControl(find), IDC_FIND_ADD_SEARCHER);
        ASSERT_TRUE(PressButton(find, IDC_FIND_ADD_SEARCHER));
        DrainMessages();
        EXPECT_EQ(ControlText(find, IDC_FIND_WORD), "");
        EXPECT_EQ(FocusedControl(find), IDC_FIND_WORD);
    }
    EXPECT_EQ(ItemTexts(find, IDC_FIND_SEARCHERS), (Texts{"黒澤明", "三船敏郎"}));

    ASSERT_TRUE(PressButton(find, IDOK));
    DrainMessages();
    EXPECT_EQ(Results(), (Texts{"七人の侍", "椿三十郎", "用心棒", "羅生門"}));
    EXPECT_EQ(Count(), "4");

    // the second searcher removed: the first one's films
    ASSERT_TRUE(PickItem(find, IDC_FIND_SEARCHERS, 1));
    ASSERT_TRUE(PressButton(find, IDC_FIND_REMOVE_SEARCHER));
    EXPECT_EQ(ItemTexts(find, IDC_FIND_SEARCHERS), (Texts{"黒澤明"}));
    ASSERT_TRUE(PressButton(find, IDOK));
    DrainMessages();
    EXPECT_EQ(Count(), "5");

    // another target: narrow again, the searcher controls hidden
    Command(IDM_FIND_TARGET_FIRST + kv::kTargetMemo);
    EXPECT_EQ(Width(), narrow);
    EXPECT_FALSE(Shown(IDC_FIND_SEARCHERS));
}

TEST_F(SearchWindowTest, ABadWordShowsMessage30WithItsNumberAndEmptiesTheList) {
    Search("映画");
    ASSERT_EQ(Count(), "6");
    Command(IDM_FIND_TARGET_FIRST + kv::kTargetYear);
    ModalScript script;
    script.Click(IDOK);
    Search("19x");
    ASSERT_EQ(script.seen().size(), 1u);
    EXPECT_EQ(script.seen()[0].text, "030 無効な検索語が指定されました(2)");
    EXPECT_TRUE(Results().empty());
    EXPECT_EQ(Count(), "0");
}

}  // namespace
}  // namespace kvtest
