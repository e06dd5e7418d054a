// The resources of Kinovar.exe, linked into this program: the menu against the command table
// and the accelerators, the tooltip strings, the icon and the toolbar strip.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "resources/resource.h"
#include "shell/win/command_table.h"

namespace kvtest {
namespace {

// A null module name gives the handle of the running executable, which is where the resources are
// linked in. The handle is not counted, so nothing has to release it.
HINSTANCE Self() { return GetModuleHandleA(nullptr); }

// The flag decides how item is read, as a position or as a command id.
std::string MenuText(HMENU menu, UINT item, UINT flag) {
    char buf[256];
    int n = GetMenuStringA(menu, item, buf, sizeof buf, flag);
    // The call returns the length without the terminator, and 0 on failure, so a missing item
    // reads as an empty string. Texts beyond 255 bytes would be cut.
    return std::string(buf, n > 0 ? n : 0);
}

// Every command item of the menu and its submenus, with its text.
void CollectItems(HMENU menu, std::map<UINT, std::string>* items, int* duplicates) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        // Popups are tested first because GetMenuItemID gives no usable id for them, only -1.
        if (HMENU sub = GetSubMenu(menu, i)) {
            CollectItems(sub, items, duplicates);
            continue;
        }
        UINT id = GetMenuItemID(menu, i);
        if (id == 0) continue;  // separator
        // Counts repeats, not ids: an id met three times adds 2. The text met last is the one
        // kept.
        if (items->count(id)) ++*duplicates;
        (*items)[id] = MenuText(menu, i, MF_BYPOSITION);
    }
}

class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        menu = LoadMenuA(Self(), "MOVIE_MENU");
        // A fatal failure here keeps the test body from running, so the tests can use the menu
        // without checking it.
        ASSERT_NE(menu, nullptr);
        CollectItems(menu, &items, &duplicates);
    }
    // A loaded menu that belongs to no window is not freed by the system until the process ends,
    // so it is destroyed here.
    void TearDown() override { DestroyMenu(menu); }

    HMENU menu = nullptr;
    std::map<UINT, std::string> items;
    int duplicates = 0;
};

TEST_F(MainMenuTest, TopLevelMenusAreFileEditViewHelpInThatOrder) {
    ASSERT_EQ(GetMenuItemCount(menu), 4);
    // positions 1 and 2 are greyed by position while no catalogue is open
    const char* expected[] = {"ファイル(&F)", "編集(&E)", "表示(&V)", "ヘルプ(&H)"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(MenuText(menu, i, MF_BYPOSITION), expected[i]) << i;
        EXPECT_NE(GetSubMenu(menu, i), nullptr) << i;
    }
    // the File menu ends with the exit (the recent files are appended after it at run time)
    HMENU file = GetSubMenu(menu, 0);
    EXPECT_EQ(GetMenuItemID(file, GetMenuItemCount(file) - 1), UINT(IDM_EXIT));
}

TEST_F(MainMenuTest, HoldsEveryCommandOfTheTableThatHasAMenuText) {
    const std::set<UINT> withoutText = {IDM_OPEN_PATH, IDC_TITLE_LIST, IDC_MEMO_PANE,
                                        IDM_TYPED_INDEX};
    std::set<UINT> expected;
    for (int i = 0; i < kv::kMainCommandCount; ++i) {
        // An id listed here that did turn up in the menu would fail the comparison below too,
        // since it is absent from the expected set.
        if (!withoutText.count(kv::MainCommandTable[i].id)) expected.insert(kv::MainCommandTable[i].id);
    }
    std::set<UINT> inMenu;
    for (const auto& item : items) inMenu.insert(item.first);
    EXPECT_EQ(inMenu, expected);
    // The fixed total catches a command dropped from table and menu together, which the comparison
    // of the two sets would not notice.
    EXPECT_EQ(inMenu.size(), 36u);
    EXPECT_EQ(duplicates, 0);
}

TEST_F(MainMenuTest, ItemTextsAreTheProgramsOwn) {
    const std::map<UINT, std::string> samples = {
        {IDM_OPEN, "ファイルを開く(&O)\tCtrl+O"},
        {IDM_EXPORT_TEXT, "テキスト形式で保存(&T)"},
        {IDM_EXPORT_HTML, "HTML形式で保存(&H)..."},
        {IDM_IMPORT, "インポート(&I)..."},
        {IDM_PERSON_INDEX, "人名索引(&X)\tCtrl+I"},
        {IDM_STATISTICS, "統計情報( &I )"},
        {IDM_CALENDAR, "鑑賞日カレンダー(&C)"},
        {IDM_SWITCH_WINDOW, "ウィンドウ切り替え(&W)\tCtrl+W"},
        {IDM_VERSION, "バージョン(&V)"},
        {IDM_EXIT, "終了(&X)\tCtrl+Q"},
        // keys that are no accelerators are shown too
        {IDM_MODIFY_MOVIE, "映画情報の変更(&M)\tReturn"},
        {IDM_END_MEMO_EDIT, "メモの編集中止(&C)\tEsc"},
        {IDM_MULTI_LEVEL_INDEX, "多段階索引(&M)\t右ｸﾘｯｸ"},
    };
    // Indexing adds an empty text for an id the menu lacks, so a missing item fails as a mismatch
    // and the loop goes on.
    for (const auto& s : samples) EXPECT_EQ(items[s.first], s.second) << s.first;
}

TEST_F(MainMenuTest, AcceleratorsAreCtrlKeysShownOnTheirMenuItems) {
    HACCEL table = LoadAcceleratorsA(Self(), "MOVIEACC");
    ASSERT_NE(table, nullptr);
    ACCEL accels[32];
    int n = CopyAcceleratorTableA(table, accels, 32);
    DestroyAcceleratorTable(table);
    EXPECT_EQ(n, 11);
    std::set<UINT> shortcutItems;
    for (const auto& item : items) {
        // "\tReturn", "\tEsc" and "\t右ｸﾘｯｸ" name keys the windows take, not accelerators
        if (item.second.find("\tCtrl+") != std::string::npos) shortcutItems.insert(item.first);
    }
    std::set<UINT> accelerated;
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(accels[i].cmd);
        // The mask leaves out other flag bits. Equality then demands Ctrl alone, without Shift or
        // Alt.
        EXPECT_EQ(accels[i].fVirt & (FVIRTKEY | FCONTROL | FSHIFT | FALT), FVIRTKEY | FCONTROL);
        ASSERT_TRUE(items.count(accels[i].cmd));
        // The virtual key code of a letter is its capital in ASCII, so key 0x4F gives "\tCtrl+O".
        const std::string suffix = std::string("\tCtrl+") + char(accels[i].key);
        const std::string& text = items[accels[i].cmd];
        // Without this, a text shorter than the suffix would wrap the subtraction below and make
        // substr throw.
        ASSERT_GE(text.size(), suffix.size());
        EXPECT_EQ(text.substr(text.size() - suffix.size()), suffix);
        accelerated.insert(accels[i].cmd);
    }
    // The loop checked accelerators against the menu; this adds the other direction, so a Ctrl
    // text with no accelerator behind it fails as well.
    EXPECT_EQ(accelerated, shortcutItems);
}

TEST(ProgramResources, TooltipStringsIconAndToolbarStrip) {
    const std::pair<UINT, const char*> tips[] = {
        {IDS_TIP_TITLE_INDEX, "題名索引"}, {IDS_TIP_KANA_GRID, "かな索引表"},
        {IDM_PERSON_INDEX, "人名索引"},    {IDM_SEARCH, "検索"},
        {IDM_ATTACHED_IMAGE, "画像の表示"}, {IDM_HISTORY_BACK, "履歴戻る"},
        {IDM_HISTORY_FORWARD, "履歴進む"}, {IDM_DELETE_LAST_LETTER, "最後の文字を削除"},
        {IDM_ALPHABET_GRID, "英字索引表"},
    };
    for (const auto& tip : tips) {
        char buf[128];
        // Returns 0 for a string that does not exist, which then compares as empty and fails with
        // its id.
        int n = LoadStringA(Self(), tip.first, buf, sizeof buf);
        EXPECT_EQ(std::string(buf, n > 0 ? n : 0), tip.second) << tip.first;
    }
    EXPECT_NE(LoadIconA(Self(), MAKEINTRESOURCEA(IDI_MOVIE)), nullptr);
    HBITMAP strip = LoadBitmapA(Self(), MAKEINTRESOURCEA(IDB_TOOLBAR));
    ASSERT_NE(strip, nullptr);
    BITMAP bm;
    ASSERT_TRUE(GetObjectA(strip, sizeof bm, &bm));
    // The strip is 99 pixels wide and 11 high, room for nine square cells side by side.
    EXPECT_EQ(bm.bmWidth, 9 * 11);
    EXPECT_EQ(bm.bmHeight, 11);
    DeleteObject(strip);
}

}  // namespace
}  // namespace kvtest
