// The staff information dialog EDITSINFO on the real main window with the sample catalogue:
// opened by command 40026 for the person index's person, a rename that every movie and pane
// follows, a merge into the person of the typed names after message 37 (the panes, the person
// index and the staff movie list following, the file reloaded), the refusals with their
// messages and focus, Cancel after a change, and OK without a change writing nothing.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/profile.h"
#include "base/win/shell_state.h"
#include "browse/movie_display.h"
#include "browse/resource_ids.h"
#include "browse/staff_movie_list.h"
#include "edit/resource_ids.h"
#include "gui/harness.h"
#include "gui/persons_fixture.h"
#include "store/file.h"

namespace kvtest {
namespace {

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The movies a person appears in (each once).
std::vector<kv::Handle> MoviesOfPerson(kv::Handle person) {
    std::vector<kv::Handle> movies;
    for (kv::Handle l = kv::At<kv::PersonNode>(person)->appearances; l != kv::kNull; l = kv::At<kv::AppearanceLink>(l)->next) {
        kv::Handle m = kv::At<kv::AppearanceLink>(l)->movie;
        if (std::find(movies.begin(), movies.end(), m) == movies.end()) movies.push_back(m);
    }
    return movies;
}

std::vector<std::string> TitlesOfPerson(kv::Handle person) {
    std::vector<std::string> titles;
    for (kv::Handle m : MoviesOfPerson(person)) titles.push_back(Title(m));
    std::sort(titles.begin(), titles.end());
    return titles;
}

class StaffInfoDialogTest : public PersonsWindowTest {
protected:
    std::string StaffPaneText() { return WindowText(kv::Pane(kv::kStaffPane).window); }
    // Opens EDITSINFO for the person through the person index (the script answers it).
    void EditPerson(kv::Handle person) {
        PickPerson(person);
        Command(IDM_EDIT_STAFF_INFO);
        DrainMessages();
    }
};

TEST_F(StaffInfoDialogTest, ARenameReachesEveryMovieThePanesAndTheFile) {
    kv::Handle person = PersonNamed("三船敏郎");
    ASSERT_NE(person, kv::kNull);
    std::vector<std::string> titles = TitlesOfPerson(person);
    ASSERT_GE(titles.size(), 3u);
    std::string reading, name;
    ModalScript script;
    script.Then([&](HWND dialog) {
        reading = ControlText(dialog, IDC_EDITSINFO_READING);
        name = ControlText(dialog, IDC_EDITSINFO_NAME);
        SetControlText(dialog, IDC_EDITSINFO_NAME, "三船敏郎（新）");
        PressButton(dialog, IDOK);
    });
    EditPerson(person);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(name, "三船敏郎");
    EXPECT_FALSE(reading.empty());

    EXPECT_EQ(PersonNamed("三船敏郎"), kv::kNull);
    kv::Handle renamed = PersonNamed("三船敏郎（新）");
    ASSERT_NE(renamed, kv::kNull);
    EXPECT_EQ(TitlesOfPerson(renamed), titles);
    EXPECT_EQ(kv::PersonRecord.selected, renamed);  // the index stays on the person
    // a movie of the person shown: its staff pane has the new name
    Command(IDM_STAFF_MOVIES);
    ASSERT_NE(kv::Pane(kv::kStaffMoviesPane).window, nullptr);
    ASSERT_TRUE(PickItem(kv::Pane(kv::kStaffMoviesPane).window, IDC_MOVLIST_LIST, 0));
    EXPECT_NE(StaffPaneText().find("三船敏郎（新）"), std::string::npos);

    Open(path);
    renamed = PersonNamed("三船敏郎（新）");
    ASSERT_NE(renamed, kv::kNull);
    EXPECT_EQ(TitlesOfPerson(renamed), titles);
    EXPECT_EQ(PersonNamed("三船敏郎"), kv::kNull);
}

TEST_F(StaffInfoDialogTest, TheNamesOfAnotherPersonAskAndMergeTheTwo) {
    kv::Handle kitano = PersonNamed("北野武");
    kv::Handle takeshi = PersonNamed("ビートたけし");
    ASSERT_NE(kitano, kv::kNull);
    ASSERT_NE(takeshi, kv::kNull);
    std::vector<std::string> both = TitlesOfPerson(kitano);
    for (const std::string& t : TitlesOfPerson(takeshi)) {
        if (std::find(both.begin(), both.end(), t) == both.end()) both.push_back(t);
    }
    std::sort(both.begin(), both.end());
    // the staff movie list shows the person that will be merged, the panes one of its movies
    PickPerson(kitano);
    Command(IDM_STAFF_MOVIES);
    HWND list = kv::Pane(kv::kStaffMoviesPane).window;
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(PickItem(list, IDC_MOVLIST_LIST, 0));
    ASSERT_NE(StaffPaneText().find("北野武"), std::string::npos);

    int focusAfterNo = 0;
    ModalScript script;
    script.Ignore([w = list](HWND window) { return window == w; }).Then([&](HWND dialog) {
        SetControlText(dialog, IDC_EDITSINFO_READING, "びーとたけし");
        SetControlText(dialog, IDC_EDITSINFO_NAME, "ビートたけし");
        PressButton(dialog, IDOK);  // message 37 asks: No
        focusAfterNo = FocusedControl(dialog);
        PressButton(dialog, IDOK);  // asked again: Yes
    }).Click(IDNO).Click(IDYES);
    Command(IDM_EDIT_STAFF_INFO);
    DrainMessages();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    ASSERT_EQ(script.seen().size(), 2u);
    EXPECT_NE(script.seen()[0].text.find("はすでに登録されています。この名前に統合しますか?"), std::string::npos);
    EXPECT_NE(script.seen()[0].text.find("ビートたけし"), std::string::npos);
    EXPECT_EQ(focusAfterNo, IDC_EDITSINFO_NAME);

    EXPECT_EQ(PersonNamed("北野武"), kv::kNull);
    takeshi = PersonNamed("ビートたけし");
    ASSERT_NE(takeshi, kv::kNull);
    EXPECT_EQ(TitlesOfPerson(takeshi), both);
    EXPECT_FALSE(kv::At<kv::PersonNode>(takeshi)->aliasFlags & kv::kAliasMember);  // a group of one is gone
    // the panes, the index and the list follow
    EXPECT_EQ(StaffPaneText().find("北野武"), std::string::npos);
    EXPECT_NE(StaffPaneText().find("ビートたけし"), std::string::npos);
    EXPECT_EQ(kv::PersonRecord.selected, takeshi);
    DrainMessages();
    EXPECT_EQ(WindowText(list), "ビートたけし");
    EXPECT_EQ(ItemTexts(list, IDC_MOVLIST_LIST).size(), both.size());

    Open(path);
    EXPECT_EQ(PersonNamed("北野武"), kv::kNull);
    takeshi = PersonNamed("ビートたけし");
    ASSERT_NE(takeshi, kv::kNull);
    EXPECT_EQ(TitlesOfPerson(takeshi), both);
}

void CALLBACK CloseMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    EndMenu();
}

TEST_F(StaffInfoDialogTest, TheStaffPanesMenuEditsThePersonUnderThePointer) {
    kv::MovieNode* m = kv::At<kv::MovieNode>(kv::DisplayedMovie());
    ASSERT_GE(m->staffCount, 2);
    kv::Handle person = kv::StaffPerson(m, 1);
    HWND staff = kv::Pane(kv::kStaffPane).window;
    POINT at;
    ASSERT_TRUE(StaffNamePoint(person, &at));
    ClientToScreen(staff, &at);
    SetTimer(nullptr, 0, 300, CloseMenu);  // STEDMENU's own loop runs until it is closed
    SendMessageA(staff, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(staff), MAKELPARAM(at.x, at.y));
    DrainMessages();
    std::string name;
    ModalScript script;
    script.Then([&](HWND dialog) {
        name = ControlText(dialog, IDC_EDITSINFO_NAME);
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    SendMessageA(staff, WM_COMMAND, IDM_EDIT_STAFF_INFO, 0);  // the menu's item
    DrainMessages();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(name, kv::PersonName(kv::At<kv::PersonNode>(person)));
}

TEST_F(StaffInfoDialogTest, RefusalsShowTheirMessageAndFocusTheField) {
    kv::Handle person = PersonNamed("志村喬");
    struct Case {
        const char* reading;
        const char* name;
        const char* message;  // the start of the box's text
        int focus;
    } cases[] = {
        {"", "志村喬", "004 ", IDC_EDITSINFO_READING},
        {"しむらたかし", "", "011 ", IDC_EDITSINFO_NAME},
    };
    for (const Case& c : cases) {
        int focused = 0;
        ModalScript script;
        script.Then([&](HWND dialog) {
            SetControlText(dialog, IDC_EDITSINFO_READING, c.reading);
            SetControlText(dialog, IDC_EDITSINFO_NAME, c.name);
            PressButton(dialog, IDOK);
            focused = FocusedControl(dialog);
            PressButton(dialog, IDCANCEL);  // changed: message 26 asks
        }).Click(IDOK).Click(IDYES);
        EditPerson(person);
        EXPECT_TRUE(script.finished()) << c.message;
        ASSERT_EQ(script.seen().size(), 2u) << c.message;
        EXPECT_EQ(script.seen()[0].text.compare(0, 4, c.message), 0) << script.seen()[0].text;
        EXPECT_EQ(focused, c.focus) << c.message;
        EXPECT_EQ(script.seen()[1].text.compare(0, 4, "026 "), 0);
    }
    EXPECT_EQ(PersonNamed("志村喬"), person);
}

TEST_F(StaffInfoDialogTest, OkWithoutAChangeAndCancelWriteNothing) {
    kv::Handle person = PersonNamed("志村喬");
    std::string before = FileBytes(path);
    {
        ModalScript script;
        script.Then([](HWND dialog) { PressButton(dialog, IDOK); });
        EditPerson(person);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(script.unexpected(), 0);
    }
    {
        // a change, Cancel, and No keeps the dialog; then Yes abandons it
        bool keptAfterNo = false;
        ModalScript script;
        script.Then([&](HWND dialog) {
            SetControlText(dialog, IDC_EDITSINFO_NAME, "志村喬２");
            PressButton(dialog, IDCANCEL);  // message 26: No
            keptAfterNo = IsWindow(dialog) && IsWindowVisible(dialog);
            PressButton(dialog, IDCANCEL);  // Yes
        }).Click(IDNO).Click(IDYES);
        EditPerson(person);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(script.unexpected(), 0);
        EXPECT_TRUE(keptAfterNo);
    }
    EXPECT_EQ(PersonNamed("志村喬"), person);
    SendMessageA(main, WM_CLOSE, 0, 0);  // the header goes back too: nothing may differ
    DrainMessages();
    EXPECT_EQ(FileBytes(path), before);
}

}  // namespace
}  // namespace kvtest
