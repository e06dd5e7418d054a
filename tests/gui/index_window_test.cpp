// The index on the real main window: the grid drawn, hovered and clicked, the title index
// list filled by the slot selection after an open, by a click on the grid and by the list
// keys that move across slots, its caption, and what closing the catalogue leaves.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "base/layout.h"
#include "base/win/drawing.h"
#include "base/win/shell_state.h"
#include "browse/index_grid.h"
#include "browse/title_index.h"
#include "gui/harness.h"
#include "gui/main_window_fixture.h"
#include "resources/resource.h"
#include "shell/win/catalogue_window.h"
#include "store/file.h"
#include "store/model.h"

namespace kvtest {
namespace {

// The titles the title index shows for a slot, in order.
std::vector<std::string> SlotTitles(int slot) {
    std::vector<std::string> titles;
    kv::TitleFilter filter = kv::CurrentTitleFilter();
    for (kv::Handle h = kv::FirstVisibleEntry(kv::kTitleIndex, slot, filter); h != kv::kNull;
         h = kv::NextVisibleEntry(kv::kTitleIndex, h, filter))
        titles.push_back(kv::kTitleIndex.text(h));
    return titles;
}

class IndexWindowTest : public CatalogueWindowTest {
protected:
    HWND List() { return kv::Pane(kv::kTitleListPane).window; }
    std::vector<std::string> Rows() { return ItemTexts(main, IDC_TITLE_LIST); }
    int Row() { return SelectedItem(main, IDC_TITLE_LIST); }
    // The middle of a grid cell in client coordinates.
    POINT CellCentre(int cell) {
        kv::GridRect r = kv::CellRect(cell, kv::Layout.cellWidth, kv::Layout.cellHeight);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void Mouse(UINT message, int cell) {
        POINT p = CellCentre(cell);
        SendMessageA(main, message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(p.x, p.y));
    }
    // The first slot after `from` with a title, and the first one without.
    int SlotWithTitles(int from) {
        for (int s = from; s < kv::kSlotCount; ++s) {
            if (!SlotTitles(s).empty()) return s;
        }
        return -1;
    }
    int EmptySlot() {
        for (int s = 0; s < kv::kSlotCount; ++s) {
            if (SlotTitles(s).empty()) return s;
        }
        return -1;
    }
};

TEST_F(IndexWindowTest, AfterAnOpenTheListShowsTheLastMoviesSlotWithItSelected) {
    int slot = kv::CurrentHeader.lastMovieSlot;
    EXPECT_TRUE(IsWindowVisible(List()));
    EXPECT_EQ(Rows(), SlotTitles(slot));
    EXPECT_EQ(kv::TitleRecord.slot, slot);
    ASSERT_NE(kv::TitleRecord.selected, kv::kNull);
    EXPECT_EQ(kv::At<kv::MovieNode>(kv::TitleRecord.selected)->fileOffset, kv::CurrentHeader.lastMovieOffset);
    EXPECT_EQ(Rows()[Row()], kv::kTitleIndex.text(kv::TitleRecord.selected));
    EXPECT_EQ(kv::Shell.activePane, &kv::Pane(kv::kTitleListPane));
    EXPECT_EQ(GetFocus(), List());
    // the slot's letter, and the caption centred with blanks
    EXPECT_EQ(std::string(kv::IndexLetters), std::string(kv::GridCell(kv::KanaGrid, kv::CellOfSlot(slot)), 2));
    std::string caption = WindowText(List());
    EXPECT_EQ(caption.substr(caption.size() - 17), "題   名   索   引");
    EXPECT_EQ(caption[0], ' ');
}

TEST_F(IndexWindowTest, AClickOnACellWithTitlesShowsItsSlotAndAnEmptyOneDoesNothing) {
    int start = kv::TitleRecord.slot;
    int target = SlotWithTitles(start + 1);
    if (target < 0) target = SlotWithTitles(0);
    ASSERT_GE(target, 0);
    ASSERT_NE(target, start);
    Mouse(WM_LBUTTONDOWN, kv::CellOfSlot(target));
    EXPECT_EQ(kv::TitleRecord.slot, target);
    EXPECT_EQ(Rows(), SlotTitles(target));
    EXPECT_EQ(Row(), 0);
    EXPECT_EQ(GetFocus(), List());

    int empty = EmptySlot();
    ASSERT_GE(empty, 0);
    Mouse(WM_LBUTTONDOWN, kv::CellOfSlot(empty));
    EXPECT_EQ(kv::TitleRecord.slot, target);
    EXPECT_EQ(Rows(), SlotTitles(target));
}

TEST_F(IndexWindowTest, TheCellUnderTheMouseIsHighlightedWhenItCanBeClicked) {
    int cell = kv::CellOfSlot(SlotWithTitles(0));
    Mouse(WM_MOUSEMOVE, cell);
    kv::GridRect r = kv::CellRect(cell, kv::Layout.cellWidth, kv::Layout.cellHeight);
    HDC dc = GetDC(main);
    EXPECT_EQ(GetPixel(dc, r.left + 1, r.top + 1), RGB(0, 0xFF, 0xFF));
    // moving off it draws it normally again
    int empty = kv::CellOfSlot(EmptySlot());
    Mouse(WM_MOUSEMOVE, empty);
    EXPECT_EQ(GetPixel(dc, r.left + 1, r.top + 1), kv::kGridBackground);
    kv::GridRect e = kv::CellRect(empty, kv::Layout.cellWidth, kv::Layout.cellHeight);
    EXPECT_EQ(GetPixel(dc, e.left + 1, e.top + 1), kv::kGridBackground);
    ReleaseDC(main, dc);
}

TEST_F(IndexWindowTest, TheGridIsDrawnWithItsFieldLinesAndDivider) {
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    const kv::ScreenLayout& l = kv::Layout;
    HDC dc = GetDC(main);
    EXPECT_EQ(GetPixel(dc, 1, l.topHeight - 2), kv::kGridBackground);           // the field
    EXPECT_EQ(GetPixel(dc, 2, 0), RGB(0x80, 0x80, 0x80));                        // grey at the top
    EXPECT_EQ(GetPixel(dc, 2, 1), RGB(0xFF, 0xFF, 0xFF));                        // then white
    EXPECT_EQ(GetPixel(dc, 3, 3 + l.cellHeight + 2), RGB(0x80, 0x80, 0x80));     // a grid line
    kv::GridDivider d = kv::HalvesDivider(l.cellWidth, l.cellHeight);
    EXPECT_EQ(GetPixel(dc, d.x, d.top + 5), RGB(0, 0, 0xFF));                    // the blue divider
    ReleaseDC(main, dc);
}

TEST_F(IndexWindowTest, RightAndLeftMoveToTheNeighbouringSlotsWithTitles) {
    int start = kv::TitleRecord.slot;
    int next = SlotWithTitles(start + 1);
    SendMessageA(List(), WM_KEYDOWN, VK_RIGHT, 1);
    if (next < 0) {
        EXPECT_EQ(kv::TitleRecord.slot, start);  // the last slot with titles: nothing
    } else {
        EXPECT_EQ(kv::TitleRecord.slot, next);
        EXPECT_EQ(Rows(), SlotTitles(next));
        EXPECT_EQ(Row(), 0);
        SendMessageA(List(), WM_KEYDOWN, VK_LEFT, 1);
        EXPECT_EQ(kv::TitleRecord.slot, start);
    }
    // up at the first row goes to the previous slot's last row
    int first = SlotWithTitles(0);
    Mouse(WM_LBUTTONDOWN, kv::CellOfSlot(first));
    int second = SlotWithTitles(first + 1);
    ASSERT_GE(second, 0);
    Mouse(WM_LBUTTONDOWN, kv::CellOfSlot(second));
    SendMessageA(List(), WM_KEYDOWN, VK_UP, 1);
    EXPECT_EQ(kv::TitleRecord.slot, first);
    EXPECT_EQ(Row(), static_cast<int>(SlotTitles(first).size()) - 1);
    // and in the first slot with titles left does nothing
    SendMessageA(List(), WM_KEYDOWN, VK_LEFT, 1);
    EXPECT_EQ(kv::TitleRecord.slot, first);
}

TEST_F(IndexWindowTest, ClosingTheCatalogueEmptiesTheListAndTheLetters) {
    Mouse(WM_MOUSEMOVE, kv::CellOfSlot(SlotWithTitles(0)));
    kv::CloseCatalogue(1);
    EXPECT_EQ(Rows().size(), 0u);
    EXPECT_FALSE(IsWindowVisible(List()));
    EXPECT_STREQ(kv::IndexLetters, "");
    // no cell can be clicked or highlighted now
    int start = kv::TitleRecord.slot;
    Mouse(WM_LBUTTONDOWN, kv::CellOfSlot(SlotWithTitles(0)));
    EXPECT_EQ(kv::TitleRecord.slot, start);
    EXPECT_EQ(Rows().size(), 0u);
}

// Whether the list frame's caption is drawn in the active caption colour: the pixel just inside
// its frame at the caption's left end.
bool CaptionDrawnActive(HWND list) {
    RedrawWindow(list, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = GetWindowDC(list);
    int edge = GetSystemMetrics(SM_CXFRAME) + 2;
    COLORREF seen = GetPixel(dc, edge, edge);
    ReleaseDC(list, dc);
    return seen == GetSysColor(COLOR_ACTIVECAPTION);
}

TEST_F(IndexWindowTest, TheCaptionIsDrawnActiveWhenTheListHasTheFocusAfterAnOpenFromTheMenu) {
    SetForegroundWindow(main);
    SetFocus(List());
    DrainMessages();
    ASSERT_EQ(GetFocus(), List());
    EXPECT_TRUE(CaptionDrawnActive(List())) << "after the open by the command line";
    Open(path);
    DrainMessages();
    SetFocus(List());
    EXPECT_TRUE(CaptionDrawnActive(List())) << "after a reopen, as after optimising";
    // the recent file opened from the File menu: the menu's loop, then its command
    PostMessageA(main, WM_COMMAND, IDM_RECENT_FIRST, 0);
    PostMessageA(main, WM_KEYDOWN, VK_ESCAPE, 0);
    SendMessageA(main, WM_SYSCOMMAND, SC_KEYMENU, 'f');
    DrainMessages();
    ASSERT_NE(kv::Catalogue.handle, kv::kNoFile);
    EXPECT_EQ(GetFocus(), List());
    EXPECT_TRUE(CaptionDrawnActive(List())) << "after the open from the menu";
}

}  // namespace
}  // namespace kvtest
