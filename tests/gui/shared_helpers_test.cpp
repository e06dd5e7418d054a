// The helpers every window shares, in real controls: combo and list fills, the detail-item
// attribute buttons, the named definitions of a catalogue, menus of numbered names, the
// one-item menu of a list item, grid lines, the saved places of tool windows, the choice of
// aliases, and the painting between the movie panes.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "base/display_areas.h"
#include "base/layout.h"
#include "base/profile.h"
#include "base/win/dialogs.h"
#include "base/win/drawing.h"
#include "base/win/menus.h"
#include "base/win/saved_windows.h"
#include "gui/harness.h"
#include "gui/main_window_fixture.h"
#include "gui/test_resources.h"
#include "index/reading.h"
#include "index/win/reading_controls.h"
#include "store/status.h"
#include "store/win/definition_controls.h"
#include "store/win/item_menus.h"

namespace kvtest {
namespace {

// Returning TRUE for WM_INITDIALOG lets the system set the initial focus. FALSE for every other
// message leaves it to the default dialog handling, so the tests see only what the helpers do to
// the controls.
INT_PTR CALLBACK QuietDialog(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// Each test gets a fresh modeless dialog from the test's own HELPERSDIALOG resource, owned by the
// main window, so that the helpers work on real controls without a modal loop to answer.
class HelpersTest : public CatalogueWindowTest {
protected:
    // The base goes first because the dialog needs main as its owner. A failed ASSERT here skips
    // the test body, but TearDown still runs.
    void SetUp() override {
        CatalogueWindowTest::SetUp();
        dialog = CreateDialogParamA(GetModuleHandleA(nullptr), "HELPERSDIALOG", main, QuietDialog, 0);
        ASSERT_NE(dialog, nullptr);
        ShowWindow(dialog, SW_SHOW);  // a hidden button cannot be pressed
    }
    void TearDown() override {
        // The dialog is null when SetUp failed before or at its creation. It goes before the base
        // takes down the main window that owns it.
        if (dialog) DestroyWindow(dialog);
        CatalogueWindowTest::TearDown();
    }
    HWND dialog = nullptr;
};

TEST_F(HelpersTest, ComboAndSlotFillsSelectWhatTheyAreTold) {
    const char* names[] = {"文字", "数値", "日付"};
    // The last two arguments are the count and the zero-based selection, so 1 selects 数値.
    kv::FillComboBox(GetDlgItem(dialog, IDC_HELPERS_COMBO), names, 3, 1);
    EXPECT_EQ(ItemTexts(dialog, IDC_HELPERS_COMBO), (std::vector<std::string>{"文字", "数値", "日付"}));
    EXPECT_EQ(SelectedItem(dialog, IDC_HELPERS_COMBO), 1);
    // The extended interface is the combo box mode in which the Down arrow opens the list; the
    // fill has to have switched it on.
    EXPECT_TRUE(SendDlgItemMessageA(dialog, IDC_HELPERS_COMBO, CB_GETEXTENDEDUI, 0, 0));
    // filled again, the old items go
    kv::FillComboBox(GetDlgItem(dialog, IDC_HELPERS_COMBO), names, 2, -1);
    // The count limits what is taken from the array: two of the three names go in, and -1 leaves
    // nothing selected.
    EXPECT_EQ(ItemTexts(dialog, IDC_HELPERS_COMBO).size(), 2u);
    EXPECT_EQ(SelectedItem(dialog, IDC_HELPERS_COMBO), -1);

    // The label box gets 45 entries, numbered 0 to 44, so 44 selects the last one, 他. The zeros
    // mean that no second box is named here; the call further down names one and expects item 7
    // selected in it.
    kv::FillSlotLabelBoxes(dialog, true, IDC_HELPERS_SLOTS, 44, 0, 0);
    std::vector<std::string> slots = ItemTexts(dialog, IDC_HELPERS_SLOTS);
    ASSERT_EQ(slots.size(), 45u);
    EXPECT_EQ(slots[0], kv::SlotLabels[0]);
    EXPECT_EQ(slots[44], "他");
    EXPECT_EQ(SelectedItem(dialog, IDC_HELPERS_SLOTS), 44);
    kv::FillSlotLabelBoxes(dialog, false, IDC_HELPERS_SLOT_LIST, 3, IDC_HELPERS_NAMES, 7);
    EXPECT_EQ(ItemTexts(dialog, IDC_HELPERS_SLOT_LIST).size(), 45u);
    EXPECT_EQ(SelectedItem(dialog, IDC_HELPERS_SLOT_LIST), 3);
    EXPECT_EQ(SelectedItem(dialog, IDC_HELPERS_NAMES), 7);
}

TEST_F(HelpersTest, TheAttributeButtonsGiveTheirCodes) {
    // Text is the answer for no checked button as well as for the text button, which is why the
    // presses below pass through number and date before they come back to text.
    EXPECT_EQ(kv::ReadItemAttribute(dialog), kv::kItemAttributeText);  // none checked
    ASSERT_TRUE(PressButton(dialog, IDC_HELPERS_NUMBER));
    EXPECT_EQ(kv::ReadItemAttribute(dialog), kv::kItemAttributeNumber);
    PressButton(dialog, IDC_HELPERS_DATE);
    EXPECT_EQ(kv::ReadItemAttribute(dialog), kv::kItemAttributeDate);
    PressButton(dialog, IDC_HELPERS_TEXT);
    EXPECT_EQ(kv::ReadItemAttribute(dialog), kv::kItemAttributeText);
}

TEST_F(HelpersTest, DefinitionNamesComeInTheirOrderWithTheirCodes) {
    // The codes run parallel to the filled items: codes[i] belongs to the name at position i, so a
    // selected index can be turned back into a definition code.
    uint8_t codes[kv::kMaxFilledCodes];
    int n = kv::FillDefinitionNames(dialog, IDC_HELPERS_NAMES, false, kv::Model.staffTypes, codes);
    std::vector<std::string> texts = ItemTexts(dialog, IDC_HELPERS_NAMES);
    ASSERT_GT(n, 1);
    ASSERT_EQ(texts.size(), static_cast<size_t>(n));
    int i = 0;
    // The chain gives the expected order. The walk ends at the end of the chain or after n
    // entries, whichever comes first, so neither texts nor codes is read past what was filled.
    for (kv::Handle h = kv::Model.staffTypes.head; h != kv::kNull && i < n; h = kv::At<kv::DefinitionNode>(h)->next, ++i) {
        EXPECT_EQ(texts[i], kv::At<kv::DefinitionNode>(h)->name) << i;
        EXPECT_EQ(codes[i], kv::At<kv::DefinitionNode>(h)->code) << i;
    }
}

// Gives the raw item text, with its tab and ampersand. The buffer starts zeroed, so a position
// without an item gives an empty string, and a text over 63 bytes is cut.
std::string MenuText(HMENU menu, UINT position) {
    char text[64] = {};
    GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
    return text;
}

TEST(NumberedMenus, ItemsCarryTheirNumberAndStartColumnsAtTheColumnLength) {
    HMENU menu = CreatePopupMenu();
    // Twelve items with a column length of 5 make columns of 5, 5 and 2. The access letter counts
    // from A, so number 11 gets L.
    for (int n = 0; n < 12; ++n) ASSERT_TRUE(kv::AppendNumberedItem(menu, "監督", n, 5));
    EXPECT_EQ(MenuText(menu, 0), "監督\t&A");
    EXPECT_EQ(MenuText(menu, 11), "監督\t&L");
    for (int n = 0; n < 12; ++n) {
        EXPECT_EQ(GetMenuItemID(menu, n), 41000u + n);
        bool bar = (GetMenuState(menu, n, MF_BYPOSITION) & MF_MENUBARBREAK) != 0;
        // A bar break starts a new column at each multiple of the column length except 0: items 5
        // and 10 here, while item 0 begins the first column without one.
        EXPECT_EQ(bar, n == 5 || n == 10) << n;
    }
    // The menu belongs to no window, so nothing else would free it.
    DestroyMenu(menu);
}

// Runs on the test's own thread from inside the menu's message loop, which is why EndMenu reaches
// the open menu. A timer without a window gets its id from the system, so the id passed in is the
// one to kill; otherwise it would keep firing.
void CALLBACK CloseMenu(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    EndMenu();
}

TEST_F(HelpersTest, TheItemMenuOpensBesideTheItemButNotWhileReadOnly) {
    // A report list with one column and one row is the least that gives item 0 a rectangle for the
    // menu to open beside. As a child of the dialog it is destroyed with it.
    HWND list = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 200, 100, dialog,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
    LVCOLUMNA column{};
    column.mask = LVCF_WIDTH;
    column.cx = 150;
    SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.pszText = const_cast<char*>("監督");
    SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    // Has to be set before the call below, which does not return until its menu is closed.
    SetTimer(nullptr, 0, 200, CloseMenu);
    EXPECT_TRUE(kv::TrackListItemMenu(list, 0, "削除(&D)", 41000));
    // Index -1 stands for no item. CloseMenu has killed its timer by now, so this call and the
    // next must return without opening a menu; nothing would close one.
    EXPECT_FALSE(kv::TrackListItemMenu(list, -1, "削除(&D)", 41000));
    kv::StatusWord |= kv::kStatusRecovery;
    EXPECT_FALSE(kv::TrackListItemMenu(list, 0, "削除(&D)", 41000));
    // StatusWord is shared by the whole program, so the bit must not stay set for the teardown and
    // later tests.
    kv::StatusWord &= ~kv::kStatusRecovery;
}

TEST(GridLines, LinesAtEveryStepToTheEdges) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen's device context, not from dc: a new memory context holds a monochrome
    // bitmap, and one compatible with it would have no colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 20);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    RECT all = {0, 0, 40, 20};
    // The contents of a new bitmap are undefined, so it is painted white before any pixel is
    // compared.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    // Origin (2, 1), size 20 by 10, steps 10 and 5: vertical lines at x = 2, 12 and 22, horizontal
    // ones at y = 1, 6 and 11.
    kv::DrawGridLines(dc, 2, 1, 20, 10, 10, 5);
    auto black = [dc](int x, int y) { return GetPixel(dc, x, y) == RGB(0, 0, 0); };
    for (int x : {2, 12, 22}) EXPECT_TRUE(black(x, 3)) << x;     // vertical lines
    for (int y : {1, 6, 11}) EXPECT_TRUE(black(7, y)) << y;      // horizontal lines
    // A GDI line leaves out its end point. To colour the corner pixel at x = 22 the line must run
    // to 2 + 20 + 1 = 23.
    EXPECT_TRUE(black(22, 11));                                   // to x0 + width + 1
    // These three points lie inside a cell, one step right of the last vertical line, and below
    // the last horizontal one.
    EXPECT_FALSE(black(7, 3));
    EXPECT_FALSE(black(32, 3));
    EXPECT_FALSE(black(7, 14));
    SelectObject(dc, oldPen);
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

// --- the saved places of the tool windows ---

class SavedWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The created size, 200 by 150, is what the tests below measure saved sizes against.
        tool = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "tool", WS_POPUP | WS_VISIBLE | WS_THICKFRAME, 30, 40, 200,
                               150, main, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(tool, nullptr);
    }
    void TearDown() override {
        DestroyWindow(tool);
        MainWindowTest::TearDown();
    }
    // The outer rectangle in screen coordinates, frame included, read anew on each call.
    RECT Place() {
        RECT r;
        GetWindowRect(tool, &r);
        return r;
    }
    HWND tool = nullptr;
};

TEST_F(SavedWindowTest, AToolWindowOpensAtItsSavedPlaceOrBesideTheFallback) {
    kv::PlaceAtSavedRect(tool, kv::SavedRect{100, 120, 400, 300}, nullptr);
    RECT r = Place();
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 120);
    EXPECT_EQ(r.right - r.left, 200);  // its own size stays
    // an empty or invalid place: the bottom-left corner goes to the fallback point
    POINT fallback = {50, 400};
    // A negative x makes the place invalid. The window is 150 high, so putting its bottom-left
    // corner at (50, 400) moves its top to 250.
    kv::PlaceAtSavedRect(tool, kv::SavedRect{-20, 120, 400, 300}, &fallback);
    r = Place();
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.bottom, 400);
    kv::PlaceAtSavedRect(tool, kv::SavedRect{0, 0, 0, 0}, nullptr);  // and without one it stays
    EXPECT_EQ(Place().left, 50);
}

TEST_F(SavedWindowTest, ASavedSizeIsTakenOnlyWhenItIsNoSmallerThanTheCreatedOne) {
    // 300 by 250 is no smaller than the created 200 by 150, so both position and size are taken.
    kv::SavedRect saved = {60, 70, 300, 250};
    kv::AdoptSavedSize(tool, &saved);
    RECT r = Place();
    EXPECT_EQ(r.left, 60);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(r.bottom - r.top, 250);
    MSG msg;
    // Resizing a window sends WM_SIZE straight to its procedure and queues nothing, so a message
    // found here was posted by the helper.
    EXPECT_TRUE(PeekMessageA(&msg, tool, WM_SIZE, WM_SIZE, PM_REMOVE));
    // a smaller one is replaced by what the window has
    kv::SavedRect small = {10, 10, 100, 80};
    // The window is 300 by 250 by now, so 100 by 80 is refused. The record is overwritten with the
    // window's present place, x going from 10 to 60, and the window itself does not change.
    kv::AdoptSavedSize(tool, &small);
    EXPECT_EQ(small.x, 60);
    EXPECT_EQ(small.width, 300);
    EXPECT_EQ(small.height, 250);
    EXPECT_EQ(Place().right - Place().left, 300);
}

TEST_F(SavedWindowTest, ASizeChangeIsStoredAndNeverBelowTheMinimum) {
    kv::SavedRect saved{};
    SetWindowPos(tool, nullptr, 0, 0, 120, 90, SWP_NOMOVE | SWP_NOZORDER);
    // 120 by 90 is under the minimum of 200 by 150, so the window is enlarged first and the record
    // gets the corrected size.
    kv::KeepSavedSize(tool, &saved, 200, 150);
    RECT r = Place();
    EXPECT_EQ(r.right - r.left, 200);
    EXPECT_EQ(r.bottom - r.top, 150);
    EXPECT_EQ(saved.width, 200);
    EXPECT_EQ(saved.height, 150);
    SetWindowPos(tool, nullptr, 0, 0, 260, 180, SWP_NOMOVE | SWP_NOZORDER);
    kv::KeepSavedSize(tool, &saved, 200, 150);
    EXPECT_EQ(saved.width, 260);
    // Neither resize moves the window, so the left edge read before the second one still holds.
    EXPECT_EQ(saved.x, r.left);
}

TEST_F(SavedWindowTest, TheAliasChoiceChecksItsItemAndSetsTheFlag) {
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, kv::kIncludeAliasesItem, "別名を含める");
    AppendMenuA(menu, MF_STRING, kv::kExcludeAliasesItem, "別名を含めない");
    kv::SetIncludeAliases(menu, true);
    EXPECT_TRUE(kv::ProfileEnv.flags & kv::kProfileIncludeAliases);
    EXPECT_TRUE(GetMenuState(menu, kv::kIncludeAliasesItem, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(GetMenuState(menu, kv::kExcludeAliasesItem, MF_BYCOMMAND) & MF_CHECKED);
    // Going from true to false shows that the flag is cleared and the check mark moved, not merely
    // left at a starting value.
    kv::SetIncludeAliases(menu, false);
    EXPECT_FALSE(kv::ProfileEnv.flags & kv::kProfileIncludeAliases);
    EXPECT_TRUE(GetMenuState(menu, kv::kExcludeAliasesItem, MF_BYCOMMAND) & MF_CHECKED);
    DestroyMenu(menu);
}

// --- painting between the panes ---

TEST_F(CatalogueWindowTest, TheGapsBetweenThePanesTakeTheAreasBackgroundsAndTheirLine) {
    const kv::ScreenLayout& l = kv::Layout;
    int cw = kv::AreaColours[kv::kAreaTitle].charWidth;
    HWND title = kv::Pane(kv::kTitlePane).window, info = kv::Pane(kv::kInfoPane).window;
    HWND memo = kv::Pane(kv::kMemoPane).window;
    ShowWindow(kv::Pane(kv::kStaffPane).window, SW_HIDE);  // the fill goes down to the memo pane
    // The title pane covers rows 0 to 29 below displayTop and the information pane starts at row
    // 32, so rows 30 and 31 are a gap that the main window paints itself. The information pane is
    // also one character narrower on each side.
    SetWindowPos(title, nullptr, l.displayLeft, l.displayTop, l.displayWidth, 30, SWP_NOZORDER | SWP_SHOWWINDOW);
    SetWindowPos(info, nullptr, l.displayLeft + cw, l.displayTop + 32, l.displayWidth - 2 * cw, 40,
                 SWP_NOZORDER | SWP_SHOWWINDOW);
    SetWindowPos(memo, nullptr, l.displayLeft, l.displayTop + 100, l.displayWidth, l.clientHeight - l.displayTop - 100,
                 SWP_NOZORDER | SWP_SHOWWINDOW);
    kv::StatusWord |= kv::kStatusPanesVisible;
    // RDW_UPDATENOW paints before the call returns, so the pixels can be read at once.
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // the sample keeps the default colours: title and information on colour 18
    ASSERT_EQ(kv::AreaColours[kv::kAreaTitle].backColour, 18u);
    ASSERT_EQ(kv::AreaColours[kv::kAreaInfo].backColour, 18u);
    HDC dc = GetDC(main);
    COLORREF back = kv::PaletteColour(18);
    // Row 50 lies within the information pane's rows 32 to 71, but x = 1 is left of its
    // one-character indent.
    EXPECT_EQ(GetPixel(dc, l.displayLeft + 1, l.displayTop + 50), back);  // beside the indented pane
    EXPECT_EQ(GetPixel(dc, l.displayLeft + 1, l.displayTop + 31), back);
    EXPECT_EQ(GetPixel(dc, l.displayLeft + cw + 4, l.displayTop + 30), RGB(255, 255, 255));  // the line
    EXPECT_EQ(GetPixel(dc, l.displayLeft + 1, l.displayTop + 30), back);  // it starts a character in
    ReleaseDC(main, dc);
    // without the panes shown nothing is painted there
    kv::StatusWord &= ~kv::kStatusPanesVisible;
    // With the pane hidden, the point tested below belongs to the main window's own surface.
    ShowWindow(info, SW_HIDE);
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    dc = GetDC(main);
    EXPECT_NE(GetPixel(dc, l.displayLeft + cw + 4, l.displayTop + 50), back);
    ReleaseDC(main, dc);
}

}  // namespace
}  // namespace kvtest
