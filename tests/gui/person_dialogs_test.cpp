// The alias dialogs ALIAS and ALIASCAN, the item-name dialog EDITSTYPE and the staff memo
// dialog EDITSMEMO on the real main window with the sample catalogue: a group made and one
// dissolved (the staff movie list following, the file reloaded), the candidates each side
// lists and the refusal of one person on both sides; a staff type renamed and showing in the
// panes at once, the refusal of a name already there, the attribute buttons by target; a staff
// memo written through the list view's label.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/win/shell_state.h"
#include "browse/movie_display.h"
#include "browse/resource_ids.h"
#include "edit/resource_ids.h"
#include "gui/harness.h"
#include "gui/persons_fixture.h"
#include "index/reading.h"

namespace kvtest {
namespace {

int RowOf(const std::vector<std::string>& rows, const char* text) {
    auto at = std::find(rows.begin(), rows.end(), text);
    return at == rows.end() ? -1 : static_cast<int>(at - rows.begin());
}

int SlotOf(kv::Handle person) { return kv::SlotOfNames(kv::At<kv::PersonNode>(person)->names); }

// Picks a person on one side of ALIAS: its kana column, then its name; false when the side
// does not list it.
bool PickAliasSide(HWND dialog, int slots, int names, kv::Handle person) {
    if (!PickItem(dialog, slots, SlotOf(person))) return false;
    int row = RowOf(ItemTexts(dialog, names), kv::PersonName(kv::At<kv::PersonNode>(person)));
    return row >= 0 && PickItem(dialog, names, row);
}

using PersonDialogsTest = PersonsWindowTest;

TEST_F(PersonDialogsTest, AliasTiesTwoNamesAndTheStaffMovieListIncludesBoth) {
    kv::Handle kurosawa = PersonNamed("黒澤明");
    kv::Handle miyazaki = PersonNamed("宮崎駿");  // no movie in common with him
    kv::Handle takeshi = PersonNamed("ビートたけし");
    ASSERT_NE(kurosawa, kv::kNull);
    PickPerson(kurosawa);
    Command(IDM_STAFF_MOVIES);
    HWND list = kv::Pane(kv::kStaffMoviesPane).window;
    ASSERT_NE(list, nullptr);
    SendMessageA(list, WM_COMMAND, IDM_MOVLIST_INCLUDE_ALIASES, 0);
    size_t alone = ItemTexts(list, IDC_MOVLIST_LIST).size();

    bool takeshiListed = true;
    std::string reading, members;
    ModalScript script;
    script.Ignore([w = list](HWND window) { return window == w; }).Then([&](HWND dialog) {
        // a name already in a group is not offered as another name
        PickItem(dialog, IDC_ALIAS_OTHER_SLOTS, SlotOf(takeshi));
        takeshiListed = RowOf(ItemTexts(dialog, IDC_ALIAS_OTHER_NAMES), "ビートたけし") >= 0;
        // the same person on both sides is refused
        PickAliasSide(dialog, IDC_ALIAS_REP_SLOTS, IDC_ALIAS_REP_NAMES, kurosawa);
        PickAliasSide(dialog, IDC_ALIAS_OTHER_SLOTS, IDC_ALIAS_OTHER_NAMES, kurosawa);
        reading = ControlText(dialog, IDC_ALIAS_REP_READING);
        members = ControlText(dialog, IDC_ALIAS_MEMBERS);
        PressButton(dialog, IDOK);  // message 31
        PickAliasSide(dialog, IDC_ALIAS_OTHER_SLOTS, IDC_ALIAS_OTHER_NAMES, miyazaki);
        PressButton(dialog, IDOK);
    }).Click(IDOK);
    Command(IDM_SET_ALIASES);
    DrainMessages();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_FALSE(takeshiListed);
    EXPECT_FALSE(reading.empty());
    EXPECT_EQ(members, "");
    ASSERT_EQ(script.seen().size(), 1u);
    EXPECT_EQ(script.seen()[0].text.compare(0, 4, "031 "), 0);

    EXPECT_TRUE(kv::At<kv::PersonNode>(kurosawa)->aliasFlags & kv::kAliasFirst);
    EXPECT_TRUE(kv::At<kv::PersonNode>(miyazaki)->aliasFlags & kv::kAliasMember);
    // the open list, which shows the representative with its aliases, now lists both
    DrainMessages();
    EXPECT_GT(ItemTexts(list, IDC_MOVLIST_LIST).size(), alone);

    Open(path);
    kurosawa = PersonNamed("黒澤明");
    miyazaki = PersonNamed("宮崎駿");
    kv::Handle group = kv::AliasGroupOf(kurosawa);
    ASSERT_NE(group, kv::kNull);
    EXPECT_EQ(kv::AliasGroupOf(miyazaki), group);
}

TEST_F(PersonDialogsTest, AliasRemovalAsksAndDissolvesTheGroup) {
    std::vector<std::string> groups;
    std::string members;
    ModalScript script;
    script.Then([&](HWND dialog) {
        groups = ItemTexts(dialog, IDC_ALIASCAN_GROUPS);
        members = ControlText(dialog, IDC_ALIASCAN_MEMBERS);
        PressButton(dialog, IDC_ALIASCAN_REMOVE);  // message 33: No keeps the dialog
        PressButton(dialog, IDC_ALIASCAN_REMOVE);  // and Yes removes
    }).Click(IDNO).Click(IDYES);
    Command(IDM_DELETE_ALIAS);
    DrainMessages();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(groups, std::vector<std::string>{"北野武"});
    EXPECT_EQ(members, "ビートたけし \r\n");
    ASSERT_EQ(script.seen().size(), 2u);
    EXPECT_NE(script.seen()[0].text.find("を削除してよいですか"), std::string::npos);
    EXPECT_FALSE(kv::At<kv::PersonNode>(PersonNamed("北野武"))->aliasFlags & kv::kAliasMember);
    EXPECT_FALSE(kv::At<kv::PersonNode>(PersonNamed("ビートたけし"))->aliasFlags & kv::kAliasMember);
    Open(path);
    EXPECT_EQ(kv::AliasGroupOf(PersonNamed("北野武")), kv::kNull);
    EXPECT_NE(PersonNamed("ビートたけし"), kv::kNull);
}

TEST_F(PersonDialogsTest, ARenamedStaffTypeShowsInThePanesAtOnce) {
    std::string staff = WindowText(kv::Pane(kv::kStaffPane).window);
    ASSERT_NE(staff.find("監督"), std::string::npos);
    ASSERT_EQ(staff.find("監督者"), std::string::npos);
    bool radiosOffForTypes = false, comboOffAfterChange = false;
    int focusAfterRefusal = 0;
    ModalScript script;
    script.Then([&](HWND dialog) {
        radiosOffForTypes = !IsWindowEnabled(GetDlgItem(dialog, IDC_EDITSTYPE_TEXT));
        int row = RowOf(ItemTexts(dialog, IDC_EDITSTYPE_NAMES), "監督");
        PickItem(dialog, IDC_EDITSTYPE_NAMES, row);
        EXPECT_EQ(ControlText(dialog, IDC_EDITSTYPE_EDIT), "監督");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_EDITSTYPE_RENAME)));
        SetControlText(dialog, IDC_EDITSTYPE_EDIT, "脚本");  // another type's name: message 36
        PressButton(dialog, IDC_EDITSTYPE_RENAME);
        focusAfterRefusal = FocusedControl(dialog);
        // Esc during a rename takes the name back and keeps the dialog
        SetControlText(dialog, IDC_EDITSTYPE_EDIT, "取り消す名前");
        MSG esc = {GetDlgItem(dialog, IDC_EDITSTYPE_EDIT), WM_KEYDOWN, VK_ESCAPE, 1, 0, {0, 0}};
        IsDialogMessageA(dialog, &esc);
        EXPECT_TRUE(IsWindowVisible(dialog));
        EXPECT_EQ(ControlText(dialog, IDC_EDITSTYPE_EDIT), "監督");
        SetControlText(dialog, IDC_EDITSTYPE_EDIT, "監督者");
        PressButton(dialog, IDC_EDITSTYPE_RENAME);
        comboOffAfterChange = !IsWindowEnabled(GetDlgItem(dialog, IDC_EDITSTYPE_TARGET));
        EXPECT_EQ(ItemTexts(dialog, IDC_EDITSTYPE_NAMES)[row], "監督者");
        PressButton(dialog, IDOK);
    }).Click(IDOK);
    Command(IDM_EDIT_ITEM_NAMES);
    DrainMessages();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_TRUE(radiosOffForTypes);
    EXPECT_TRUE(comboOffAfterChange);
    EXPECT_EQ(focusAfterRefusal, IDC_EDITSTYPE_EDIT);
    ASSERT_EQ(script.seen().size(), 1u);
    EXPECT_EQ(script.seen()[0].text.compare(0, 4, "036 "), 0);
    EXPECT_NE(WindowText(kv::Pane(kv::kStaffPane).window).find("監督者"), std::string::npos);

    Open(path);
    bool found = false;
    for (int t = 0; t < 64; ++t) {
        const char* n = kv::DefinitionName(&kv::Model.staffTypes, t);
        if (n && std::string(n) == "監督者") found = true;
    }
    EXPECT_TRUE(found);
}

// Shift held while a key goes to the list, as the keyboard sends it.
void ShiftKey(HWND list, WPARAM key) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    SendMessageA(list, WM_KEYDOWN, key, 1);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
}

TEST_F(PersonDialogsTest, ShiftDownMovesATypeAndTheNewOrderIsStored) {
    std::vector<std::string> before, after;
    ModalScript script;
    script.Then([&](HWND dialog) {
        before = ItemTexts(dialog, IDC_EDITSTYPE_NAMES);
        PickItem(dialog, IDC_EDITSTYPE_NAMES, 0);
        ShiftKey(GetDlgItem(dialog, IDC_EDITSTYPE_NAMES), VK_DOWN);
        after = ItemTexts(dialog, IDC_EDITSTYPE_NAMES);
        EXPECT_EQ(SelectedItem(dialog, IDC_EDITSTYPE_NAMES), 1);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_EDITSTYPE_TARGET)));
        PressButton(dialog, IDOK);
    });
    Command(IDM_EDIT_ITEM_NAMES);
    DrainMessages();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    ASSERT_GE(before.size(), 2u);
    std::vector<std::string> expected = before;
    std::swap(expected[0], expected[1]);
    EXPECT_EQ(after, expected);

    Open(path);
    std::vector<std::string> stored;
    for (kv::Handle h = kv::Model.staffTypes.head; h != kv::kNull; h = kv::At<kv::DefinitionNode>(h)->next)
        stored.push_back(kv::At<kv::DefinitionNode>(h)->name);
    EXPECT_EQ(stored, expected);
}

TEST_F(PersonDialogsTest, DetailItemTargetsOfferTheAttributesAndCancelAsksAfterAChange) {
    bool radiosOn = false;
    ModalScript script;
    script.Then([&](HWND dialog) {
        PickItem(dialog, IDC_EDITSTYPE_TARGET, 1);
        radiosOn = IsWindowEnabled(GetDlgItem(dialog, IDC_EDITSTYPE_NUMBER)) != FALSE;
        if (!ItemTexts(dialog, IDC_EDITSTYPE_NAMES).empty()) {
            PickItem(dialog, IDC_EDITSTYPE_NAMES, 0);
            SetControlText(dialog, IDC_EDITSTYPE_EDIT, "別の項目名");
            PressButton(dialog, IDC_EDITSTYPE_RENAME);
        }
        PressButton(dialog, IDCANCEL);  // message 26: No keeps it
        PressButton(dialog, IDCANCEL);  // Yes
    }).Click(IDNO).Click(IDYES);
    Command(IDM_EDIT_ITEM_NAMES);
    DrainMessages();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_TRUE(radiosOn);
    ASSERT_EQ(script.seen().size(), 2u);
    EXPECT_EQ(script.seen()[0].text.compare(0, 4, "026 "), 0);
}

TEST_F(PersonDialogsTest, AStaffMemoWrittenThroughTheLabelIsStored) {
    kv::Handle movie = kv::DisplayedMovie();
    ASSERT_NE(movie, kv::kNull);
    int staff = kv::At<kv::MovieNode>(movie)->staffCount;
    std::vector<std::vector<std::string>> rows;
    std::string caption;
    ModalScript script;
    script.Then([&](HWND dialog) {
        rows = ListViewRows(dialog, IDC_EDITSMEMO_LIST);
        caption = WindowText(dialog);
        HWND list = GetDlgItem(dialog, IDC_EDITSMEMO_LIST);
        SetFocus(list);
        HWND edit = reinterpret_cast<HWND>(SendMessageA(list, LVM_EDITLABELA, 0, 0));
        ASSERT_NE(edit, nullptr);
        SetWindowTextA(edit, "テスト注釈");
        SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);  // the list view ends the edit
        DrainMessages();
        EXPECT_EQ(ListViewRows(dialog, IDC_EDITSMEMO_LIST)[0][0], "テスト注釈");
        PressButton(dialog, IDOK);
    });
    Command(IDM_EDIT_STAFF_MEMO);
    DrainMessages();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(rows.size(), static_cast<size_t>(staff));
    EXPECT_EQ(caption, "スタッフメモの編集 : " + Title(movie));
    movie = kv::DisplayedMovie();
    EXPECT_NE(WindowText(kv::Pane(kv::kStaffPane).window).find("テスト注釈"), std::string::npos);
}

}  // namespace
}  // namespace kvtest
