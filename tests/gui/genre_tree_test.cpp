// The genre tree window on the sample catalogue in the real main window: opened by its
// command, an item selected and the title index filtered with its caption, a genre renamed in
// place (and refused with message 36), a genre moved with Shift+Down, a movie dragged from the
// title index onto a genre, a collapsed item kept across closing and reopening; each change
// found again after the catalogue is opened anew.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "base/profile.h"
#include "base/win/shell_state.h"
#include "browse/calendar.h"
#include "browse/resource_ids.h"
#include "browse/search_engine.h"
#include "browse/search_targets.h"
#include "browse/search_window.h"
#include "browse/title_index.h"
#include "browse/win/browse_windows.h"
#include "edit/genre_tree.h"
#include "edit/resource_ids.h"
#include "gui/harness.h"
#include "gui/main_window_fixture.h"
#include "resources/resource.h"
#include "shell/win/catalogue_window.h"
#include "store/file.h"
#include "store/model.h"

namespace kvtest {
namespace {

struct TreeItem {
    HTREEITEM handle;
    int level;
    std::string text;
    uint32_t value;
};

std::string ItemText(HWND tree, HTREEITEM item, uint32_t* value) {
    char text[128] = {};
    TVITEMA tv{};
    tv.mask = TVIF_TEXT | TVIF_PARAM | TVIF_HANDLE;
    tv.hItem = item;
    tv.pszText = text;
    tv.cchTextMax = sizeof text;
    SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
    if (value) *value = static_cast<uint32_t>(tv.lParam);
    return text;
}

// Every item of the tree, in the order it shows them (collapsed children too).
void Collect(HWND tree, HTREEITEM first, int level, std::vector<TreeItem>* out) {
    for (HTREEITEM h = first; h; h = TreeView_GetNextSibling(tree, h)) {
        uint32_t value = 0;
        std::string text = ItemText(tree, h, &value);
        out->push_back({h, level, text, value});
        Collect(tree, TreeView_GetChild(tree, h), level + 1, out);
    }
}

// The titles the title index shows for a slot under the filter in force.
std::vector<std::string> SlotTitles(int slot) {
    std::vector<std::string> titles;
    kv::TitleFilter filter = kv::CurrentTitleFilter();
    for (kv::Handle h = kv::FirstVisibleEntry(kv::kTitleIndex, slot, filter); h != kv::kNull;
         h = kv::NextVisibleEntry(kv::kTitleIndex, h, filter))
        titles.push_back(kv::kTitleIndex.text(h));
    return titles;
}

kv::Handle MovieTitled(const char* title) {
    for (int s = 0; s < kv::kSlotCount; ++s) {
        for (kv::Handle h = kv::Model.movieLists[s]; h != kv::kNull; h = kv::At<kv::MovieNode>(h)->next) {
            if (std::string(kv::kTitleIndex.text(h)) == title) return h;
        }
    }
    return kv::kNull;
}

class GenreTreeWindowTest : public CatalogueWindowTest {
protected:
    void OpenTree() {
        SendMessageA(main, WM_COMMAND, IDM_GENRE_TREE, 0);
        DrainMessages();
        ASSERT_NE(Window(), nullptr);
    }
    HWND Window() { return kv::Pane(kv::kGenreTreePane).window; }
    HWND Tree() { return GetDlgItem(Window(), IDC_TREE_TREE); }
    HWND List() { return kv::Pane(kv::kTitleListPane).window; }
    std::vector<TreeItem> Items() {
        std::vector<TreeItem> items;
        Collect(Tree(), TreeView_GetRoot(Tree()), 0, &items);
        return items;
    }
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const TreeItem& i : Items()) texts.push_back(std::string(i.level, ' ') + i.text);
        return texts;
    }
    // The first item whose text begins with `prefix`.
    TreeItem Item(const std::string& prefix) {
        for (const TreeItem& i : Items()) {
            if (i.text.compare(0, prefix.size(), prefix) == 0) return i;
        }
        ADD_FAILURE() << "no item " << prefix;
        return TreeItem{};
    }
    void Select(const std::string& prefix) {
        TreeView_SelectItem(Tree(), Item(prefix).handle);
        DrainMessages();
    }
    // The catalogue closed (its header written) and opened again.
    void Reopen() {
        kv::CloseCatalogue(3);
        Open(path);
        DrainMessages();
        ASSERT_NE(kv::Catalogue.handle, kv::kNoFile);
    }
    void Key(WPARAM key, bool shift) {
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
        SendMessageA(Tree(), WM_KEYDOWN, key, 0);
        keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
        DrainMessages();
    }
};

TEST_F(GenreTreeWindowTest, OpensWithTheGenresAndCountsAndTheFocusStaysInTheIndex) {
    SetFocus(List());
    OpenTree();
    EXPECT_EQ(WindowText(Window()), "ジャンル一覧");
    EXPECT_EQ(GetFocus(), List());
    EXPECT_TRUE(kv::ProfileEnv.flags & kv::kProfileGenreTreeOpen);
    std::vector<TreeItem> items = Items();
    ASSERT_GE(items.size(), 4u);
    EXPECT_EQ(items[0].text, "▽ (62)");
    EXPECT_EQ(items[0].handle, TreeView_GetSelection(Tree()));
    EXPECT_EQ(items[1].text.compare(0, 7, "時代劇 "), 0) << items[1].text;
    EXPECT_EQ(Item("侍 ").level, 2);
    // under 時代劇, after its genre 2 names, its movies without genre 2
    EXPECT_EQ(Item("--- ").level, 2);
    EXPECT_EQ(kv::GenreItemCode(Item("--- ").value), kv::GenreItemCode(items[1].value));
    // a second command leaves the one window as it is
    HWND window = Window();
    SendMessageA(main, WM_COMMAND, IDM_GENRE_TREE, 0);
    EXPECT_EQ(Window(), window);
}

TEST_F(GenreTreeWindowTest, SelectingAGenreFiltersTheIndexAndNamesItInTheCaption) {
    OpenTree();
    Select("時代劇 ");
    EXPECT_EQ(kv::GenreFilter, kv::GenreItemFilter(Item("時代劇 ").value));
    EXPECT_NE(WindowText(List()).find("時代劇"), std::string::npos) << WindowText(List());
    std::vector<std::string> rows = ItemTexts(main, IDC_TITLE_LIST);
    EXPECT_FALSE(rows.empty());
    EXPECT_EQ(rows, SlotTitles(kv::TitleRecord.slot));
    for (const std::string& title : rows) {
        kv::Handle movie = MovieTitled(title.c_str());
        ASSERT_NE(movie, kv::kNull) << title;
        EXPECT_EQ(kv::MovieGenre(kv::At<kv::MovieNode>(movie)) >> 4, kv::GenreFilter >> 4 & 0x0F) << title;
    }
    // the root shows every title again
    Select("▽");
    EXPECT_EQ(kv::GenreFilter, 0);
    EXPECT_EQ(WindowText(List()).find("時代劇"), std::string::npos);
    // closing the window drops the filter
    Select("ドラマ ");
    EXPECT_NE(kv::GenreFilter, 0);
    SendMessageA(Window(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(kv::GenreFilter, 0);
    EXPECT_FALSE(kv::ProfileEnv.flags & kv::kProfileGenreTreeOpen);
    EXPECT_EQ(ItemTexts(main, IDC_TITLE_LIST), SlotTitles(kv::TitleRecord.slot));
}

// Renames the item through its label edit: the edit starts with the plain name, gets the new
// text and is accepted with Enter (the window's OK).
void RenameItem(HWND window, HWND tree, HTREEITEM item, const std::string& text, std::string* startedWith) {
    HWND edit = TreeView_EditLabel(tree, item);
    ASSERT_NE(edit, nullptr);
    if (startedWith) *startedWith = WindowText(edit);
    SetWindowTextA(edit, text.c_str());
    SendMessageA(window, WM_COMMAND, IDOK, 0);
    DrainMessages();
}

TEST_F(GenreTreeWindowTest, RenamingAGenreShowsItEverywhereAndIsStored) {
    OpenTree();
    Select("時代劇 ");
    // the movie the filtered index shows is one of 時代劇, and its information names it
    HWND info = kv::Pane(kv::kInfoPane).window;
    EXPECT_NE(WindowText(info).find("時代劇"), std::string::npos) << WindowText(info);
    std::string before = Item("時代劇 ").text;
    std::string started;
    RenameItem(Window(), Tree(), Item("時代劇 ").handle, "チャンバラ", &started);
    EXPECT_EQ(started, "時代劇");
    TreeItem renamed = Item("チャンバラ ");
    EXPECT_EQ(renamed.text, "チャンバラ" + before.substr(std::string("時代劇").size()));
    EXPECT_EQ(renamed.handle, TreeView_GetSelection(Tree()));
    EXPECT_NE(WindowText(List()).find("チャンバラ"), std::string::npos) << WindowText(List());
    EXPECT_NE(WindowText(info).find("チャンバラ"), std::string::npos) << WindowText(info);
    EXPECT_EQ(WindowText(info).find("時代劇"), std::string::npos) << WindowText(info);
    Reopen();
    OpenTree();
    EXPECT_EQ(Item("チャンバラ ").text, renamed.text);
}

TEST_F(GenreTreeWindowTest, RenameRefusalsAndUnchangedNamesLeaveTheTree) {
    OpenTree();
    std::vector<std::string> before = Texts();
    {
        // another genre 1 name: message 36, nothing changes
        ModalScript script;
        script.Click(IDOK);
        RenameItem(Window(), Tree(), Item("時代劇 ").handle, "ドラマ", nullptr);
        ASSERT_EQ(script.seen().size(), 1u);
        EXPECT_EQ(script.seen()[0].text, "036 すでに同じ名前が定義されています");
        EXPECT_EQ(script.unexpected(), 0);
    }
    EXPECT_EQ(Texts(), before);
    // its own name, and an edit cancelled with Esc, change nothing and ask nothing
    RenameItem(Window(), Tree(), Item("時代劇 ").handle, "時代劇", nullptr);
    EXPECT_EQ(Texts(), before);
    HWND edit = TreeView_EditLabel(Tree(), Item("侍 ").handle);
    ASSERT_NE(edit, nullptr);
    SetWindowTextA(edit, "サムライ");
    SendMessageA(Window(), WM_COMMAND, IDCANCEL, 0);  // only the edit ends
    DrainMessages();
    EXPECT_NE(Window(), nullptr);
    EXPECT_EQ(Texts(), before);
    // the root and the special items cannot be edited
    EXPECT_EQ(TreeView_EditLabel(Tree(), Item("▽").handle), nullptr);
    EXPECT_EQ(TreeView_EditLabel(Tree(), Item("--- ").handle), nullptr);
}

TEST_F(GenreTreeWindowTest, ShiftDownMovesAGenreAfterItsNextSiblingAndTheOrderIsStored) {
    OpenTree();
    Select("時代劇 ");
    std::vector<TreeItem> items = Items();
    ASSERT_EQ(items[1].text.compare(0, 7, "時代劇 "), 0);
    Key(VK_DOWN, true);
    std::vector<TreeItem> level1;
    for (const TreeItem& i : Items()) {
        if (i.level == 1) level1.push_back(i);
    }
    ASSERT_GE(level1.size(), 2u);
    EXPECT_EQ(level1[0].text.compare(0, 7, "ドラマ "), 0) << level1[0].text;
    EXPECT_EQ(level1[1].text.compare(0, 7, "時代劇 "), 0) << level1[1].text;
    // the moved genre stays selected, and its filter with it
    EXPECT_EQ(TreeView_GetSelection(Tree()), level1[1].handle);
    EXPECT_EQ(kv::GenreFilter, kv::GenreItemFilter(level1[1].value));
    // a plain Down only moves the selection
    std::vector<std::string> moved = Texts();
    Key(VK_DOWN, false);
    EXPECT_EQ(Texts(), moved);
    Reopen();
    OpenTree();
    EXPECT_EQ(Texts(), moved);
}

TEST_F(GenreTreeWindowTest, ACollapsedGenreStaysCollapsedWhenTheWindowOpensAgain) {
    OpenTree();
    Select("時代劇 ");
    Key(VK_LEFT, false);  // the user closes the item
    EXPECT_FALSE(TreeView_GetItemState(Tree(), Item("時代劇 ").handle, TVIS_EXPANDED) & TVIS_EXPANDED);
    SendMessageA(Window(), WM_COMMAND, IDCANCEL, 0);
    OpenTree();
    EXPECT_FALSE(TreeView_GetItemState(Tree(), Item("時代劇 ").handle, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_TRUE(TreeView_GetItemState(Tree(), Item("ドラマ ").handle, TVIS_EXPANDED) & TVIS_EXPANDED);
}

TEST_F(GenreTreeWindowTest, ATreeOpenAtExitOpensAgainWithTheNextCatalogue) {
    OpenTree();
    End();
    Start(CommandLine());
    EXPECT_EQ(Window(), nullptr);
    Open(path);
    DrainMessages();
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Items()[0].text, "▽ (62)");
    // closed by the user, it stays closed
    SendMessageA(Window(), WM_COMMAND, IDCANCEL, 0);
    End();
    Start(CommandLine());
    Open(path);
    DrainMessages();
    EXPECT_EQ(Window(), nullptr);
}

// A genre dragged within the tree: the tree's begin-drag notification, as a press and move on
// the item give it, then the mouse (captured by the window) moved onto the target and released.
void DragItemOnto(HWND window, HWND tree, HTREEITEM source, HTREEITEM target, UINT release = WM_LBUTTONUP) {
    RECT r;
    TreeView_GetItemRect(tree, source, &r, TRUE);
    NMTREEVIEWA nm{};
    nm.hdr.hwndFrom = tree;
    nm.hdr.idFrom = IDC_TREE_TREE;
    nm.hdr.code = TVN_BEGINDRAGA;
    nm.itemNew.hItem = source;
    nm.itemNew.mask = TVIF_HANDLE | TVIF_PARAM;
    uint32_t value = 0;
    ItemText(tree, source, &value);
    nm.itemNew.lParam = static_cast<LPARAM>(value);
    nm.ptDrag = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    SendMessageA(window, WM_NOTIFY, IDC_TREE_TREE, reinterpret_cast<LPARAM>(&nm));
    TreeView_GetItemRect(tree, target, &r, TRUE);
    POINT at = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    MapWindowPoints(tree, window, &at, 1);
    SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    SendMessageA(window, release, 0, MAKELPARAM(at.x, at.y));
    if (release != WM_LBUTTONUP) SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    DrainMessages();
}

TEST_F(GenreTreeWindowTest, DraggingAGenreOntoOneOfItsLevelMovesItThere) {
    OpenTree();
    std::vector<std::string> before = Texts();
    // onto an item of the other level, or cancelled with the right button: nothing moves
    DragItemOnto(Window(), Tree(), Item("時代劇 ").handle, Item("家族 ").handle);
    EXPECT_EQ(Texts(), before);
    DragItemOnto(Window(), Tree(), Item("時代劇 ").handle, Item("犯罪 ").handle, WM_RBUTTONDOWN);
    EXPECT_EQ(Texts(), before);
    EXPECT_EQ(GetCapture(), nullptr);
    // the root and "---" are not dragged
    DragItemOnto(Window(), Tree(), Item("--- ").handle, Item("家族 ").handle);
    EXPECT_EQ(Texts(), before);
    // 時代劇 onto 犯罪 (the fourth genre 1 name) takes its place; those between move up
    DragItemOnto(Window(), Tree(), Item("時代劇 ").handle, Item("犯罪 ").handle);
    std::vector<std::string> level1;
    for (const TreeItem& i : Items()) {
        if (i.level == 1) level1.push_back(i.text.substr(0, i.text.find(' ')));
    }
    ASSERT_GE(level1.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(level1.begin(), level1.begin() + 4),
              (std::vector<std::string>{"ドラマ", "アニメ", "犯罪", "時代劇"}));
    EXPECT_EQ(kv::GenreFilter, kv::GenreItemFilter(Item("時代劇 ").value));
    std::vector<std::string> moved = Texts();
    Reopen();
    OpenTree();
    EXPECT_EQ(Texts(), moved);
}

TEST_F(GenreTreeWindowTest, TheEditMenusRenameCommandStartsTheEditOnTheSelectedGenre) {
    OpenTree();
    Select("ドラマ ");
    SendMessageA(main, WM_COMMAND, IDM_RENAME_GENRE, 0);
    DrainMessages();
    HWND edit = TreeView_GetEditControl(Tree());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(WindowText(edit), "ドラマ");
    EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 27);
    SendMessageA(Window(), WM_COMMAND, IDCANCEL, 0);
    DrainMessages();
    EXPECT_EQ(TreeView_GetEditControl(Tree()), nullptr);
    EXPECT_NE(Window(), nullptr);
}

// A press on a title index row, the mouse moved onto a tree item and released there, as the
// list gets them while it drags.
void DragRowOnto(HWND list, int row, HWND tree, HTREEITEM item) {
    RECT r;
    SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    POINT press = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
    RECT target;
    TreeView_GetItemRect(tree, item, &target, TRUE);
    POINT drop = {(target.left + target.right) / 2, (target.top + target.bottom) / 2};
    MapWindowPoints(tree, list, &drop, 1);
    LPARAM at = MAKELPARAM(static_cast<short>(drop.x), static_cast<short>(drop.y));
    SendMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, at);
    SendMessageA(list, WM_LBUTTONUP, 0, at);
    DrainMessages();
}

TEST_F(GenreTreeWindowTest, AMovieDroppedOnAGenreIsFiledThereAndStaysAfterAReload) {
    OpenTree();
    // a movie of ドラマ from the index, dropped on 時代劇
    std::vector<std::string> rows = ItemTexts(main, IDC_TITLE_LIST);
    int row = -1;
    for (size_t i = 0; i < rows.size() && row < 0; ++i) {
        kv::Handle m = MovieTitled(rows[i].c_str());
        if (m != kv::kNull && kv::MovieGenre(kv::At<kv::MovieNode>(m)) >> 4 !=
                                  (kv::GenreItemCode(Item("時代劇 ").value) >> 4))
            row = static_cast<int>(i);
    }
    ASSERT_GE(row, 0) << "no title of another genre in the shown slot";
    std::string title = rows[row];
    std::string countBefore = Item("時代劇 ").text;
    uint8_t target = kv::GenreItemCode(Item("時代劇 ").value);
    HWND window = Window();
    SetForegroundWindow(window);
    DragRowOnto(List(), row, Tree(), Item("時代劇 ").handle);
    EXPECT_EQ(SelectedItem(main, IDC_TITLE_LIST), row);
    kv::Handle movie = MovieTitled(title.c_str());
    ASSERT_NE(movie, kv::kNull);
    EXPECT_EQ(kv::MovieGenre(kv::At<kv::MovieNode>(movie)), target);
    EXPECT_NE(Item("時代劇 ").text, countBefore);
    // shown again with its new genre
    std::string info = WindowText(kv::Pane(kv::kInfoPane).window);
    EXPECT_NE(info.find("時代劇"), std::string::npos) << info;
    // dropped where it is already, nothing is written
    std::vector<std::string> texts = Texts();
    DragRowOnto(List(), SelectedItem(main, IDC_TITLE_LIST), Tree(), Item("時代劇 ").handle);
    EXPECT_EQ(Texts(), texts);
    Reopen();
    movie = MovieTitled(title.c_str());
    ASSERT_NE(movie, kv::kNull);
    EXPECT_EQ(kv::MovieGenre(kv::At<kv::MovieNode>(movie)), target);
}

// The tool windows that list movies offer them to the tree as the title index does: the staff
// movie list, the search results and the calendar's day list.
TEST_F(GenreTreeWindowTest, AMovieDraggedFromEachToolWindowsListIsFiledUnderTheGenre) {
    kv::LastSearchFlags = kv::kInitialSearchFlags;
    kv::LastSearchWord[0] = 0;
    struct Source {
        const char* name;
        kv::PaneSlot pane;
        int command;
    };
    const Source sources[] = {{"staff movie list", kv::kStaffMoviesPane, IDM_STAFF_MOVIES},
                              {"search window", kv::kSearchPane, IDM_SEARCH},
                              {"calendar", kv::kCalendarPane, IDM_CALENDAR}};
    OpenTree();
    for (const Source& source : sources) {
        SCOPED_TRACE(source.name);
        SendMessageA(main, WM_COMMAND, source.command, 0);
        DrainMessages();
        HWND window = kv::Pane(source.pane).window;
        ASSERT_NE(window, nullptr);
        int control = kv::Pane(source.pane).listControl;
        if (source.pane == kv::kSearchPane) {
            SetFocus(GetDlgItem(window, IDC_FIND_WORD));
            SetControlText(window, IDC_FIND_WORD, "映画");
            ASSERT_TRUE(PressButton(window, IDOK));
            DrainMessages();
        } else if (source.pane == kv::kCalendarPane) {
            // the movies without a viewing date, listed under year 0, day 1
            int years = static_cast<int>(SendDlgItemMessageA(window, IDC_CALEN_YEAR, CB_GETCOUNT, 0, 0));
            ASSERT_TRUE(PickItem(window, IDC_CALEN_YEAR, years - 1));
            POINT g = kv::CalendarGridOrigin();
            const kv::CalendarState& cal = *kv::ShownCalendar();
            int cell = kv::CalendarCellOfDay(cal, 1);
            SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON,
                         MAKELPARAM(g.x + (cell % 7) * kv::kCalendarCellSize + 11, g.y + (cell / 7) * kv::kCalendarCellSize + 11));
            DrainMessages();
        }
        HWND list = GetDlgItem(window, control);
        std::vector<std::string> rows = ItemTexts(window, control);
        uint8_t target = kv::GenreItemCode(Item("時代劇 ").value);
        int row = -1;
        for (size_t i = 0; i < rows.size() && row < 0; ++i) {
            kv::Handle m = MovieTitled(rows[i].c_str());
            if (m != kv::kNull && kv::MovieGenre(kv::At<kv::MovieNode>(m)) >> 4 != target >> 4) row = static_cast<int>(i);
        }
        ASSERT_GE(row, 0) << "no listed movie outside 時代劇";
        std::string title = rows[row];
        // the drop lands only where the tree is seen: over the window that just opened
        SetWindowPos(Window(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        DragRowOnto(list, row, Tree(), Item("時代劇 ").handle);
        EXPECT_EQ(SelectedItem(window, control), row);
        kv::Handle movie = MovieTitled(title.c_str());
        ASSERT_NE(movie, kv::kNull);
        EXPECT_EQ(kv::MovieGenre(kv::At<kv::MovieNode>(movie)), target) << title;
        SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
        DrainMessages();
        EXPECT_EQ(kv::Pane(source.pane).window, nullptr);
    }
}

// The search window's 現在のジャンルで検索 (40078) is offered while the tree filters the title
// index, and no longer once the tree drops its filter, by a selection or by closing.
TEST_F(GenreTreeWindowTest, TheSearchWindowsGenreOptionFollowsTheTreesFilter) {
    kv::LastSearchFlags = kv::kInitialSearchFlags;
    kv::LastSearchWord[0] = 0;
    SendMessageA(main, WM_COMMAND, IDM_SEARCH, 0);
    DrainMessages();
    HWND find = kv::Pane(kv::kSearchPane).window;
    ASSERT_NE(find, nullptr);
    auto offered = [&] {
        UINT state = GetMenuState(GetMenu(find), IDM_FIND_GENRE, MF_BYCOMMAND);
        HWND bar = FindWindowExA(find, nullptr, TOOLBARCLASSNAMEA, nullptr);
        bool button = bar && SendMessageA(bar, TB_ISBUTTONENABLED, IDM_FIND_GENRE, 0) != 0;
        bool item = !(state & (MF_GRAYED | MF_DISABLED));
        EXPECT_EQ(item, button) << "the menu item and the toolbar button disagree";
        return item;
    };
    EXPECT_FALSE(offered());
    OpenTree();
    Select("ドラマ ");
    EXPECT_TRUE(offered());
    Select("▽");
    EXPECT_FALSE(offered());
    Select("時代劇 ");
    EXPECT_TRUE(offered());
    SendMessageA(Window(), WM_COMMAND, IDCANCEL, 0);
    DrainMessages();
    ASSERT_EQ(Window(), nullptr);
    EXPECT_FALSE(offered());
}

}  // namespace
}  // namespace kvtest
