// Browsing on the real main window with a small catalogue: the grid and the title list (reading
// order, list keys across slots, empty cells, typed letters, the genre filter), the four movie
// panes' texts and places with each display option, the staff pane's hit test, a record that
// cannot be read, and the longest title, staff list and memo the format holds.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "base/layout.h"
#include "base/profile.h"
#include "browse/movie_display.h"
#include "gui/browse_fixture.h"
#include "shell/win/index_window.h"
#include "shell/win/movie_panes.h"
#include "shell/win/pane_procs.h"
#include "store/status.h"

namespace kvtest {
namespace {

using Strings = std::vector<std::string>;

const char kSamuraiInfo[] = "1954/日本／時代劇-白黒／原題：Seven Samurai／上映時間：207";
const char kSamuraiStaff[] = "監督･脚本:黒澤明\r\n出演:三船敏郎(菊千代)･志村喬(勘兵衛)";

// Whether a text cuts no double-byte character in two (a lead byte is never last, nor right
// before a line break).
bool WholeCharacters(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsDBCSLeadByteEx(932, static_cast<BYTE>(text[i]))) {
            if (i + 1 >= text.size() || text[i + 1] == '\r' || text[i + 1] == '\n') return false;
            ++i;
        }
    }
    return true;
}

class MoviePanesTest : public SmallCatalogueTest {};

TEST_F(MoviePanesTest, AGridClickListsTheSlotInReadingOrderAndAnEmptyCellDoesNothing) {
    ClickCell(kv::CellOfSlot(SlotOf("し")));
    EXPECT_EQ(Rows(), (Strings{"静かなる決闘", "七人の侍"}));
    EXPECT_EQ(Row(), 0);
    EXPECT_EQ(PaneText(IDC_TITLE_PANE), "静かなる決闘");
    EXPECT_EQ(GetFocus(), List());
    ClickCell(kv::CellOfSlot(SlotOf("い")));
    EXPECT_EQ(Rows(), (Strings{"生きものの記録", "生きる"}));
    EXPECT_EQ(PaneText(IDC_TITLE_PANE), "生きものの記録");
    // あ holds nothing: the list and the display stay
    ClickCell(kv::CellOfSlot(SlotOf("あ")));
    EXPECT_EQ(kv::TitleRecord.slot, SlotOf("い"));
    EXPECT_EQ(Rows(), (Strings{"生きものの記録", "生きる"}));
    EXPECT_EQ(PaneText(IDC_TITLE_PANE), "生きものの記録");
}

TEST_F(MoviePanesTest, ListKeysWalkTheRowsAndCrossTheSlotEnds) {
    ClickCell(kv::CellOfSlot(SlotOf("い")));
    struct Step {
        WPARAM key;
        int slot;
        const char* title;
    } steps[] = {
        {VK_DOWN, SlotOf("い"), "生きる"},         // the list box's own move
        {VK_DOWN, SlotOf("し"), "静かなる決闘"},   // past the last row: the next slot's first
        {VK_DOWN, SlotOf("し"), "七人の侍"},
        {VK_DOWN, SlotOf("し"), "七人の侍"},       // the last slot with titles: nothing
        {VK_UP, SlotOf("し"), "静かなる決闘"},
        {VK_UP, SlotOf("い"), "生きる"},           // before the first row: the previous slot's last
        {VK_RIGHT, SlotOf("し"), "静かなる決闘"},
        {VK_LEFT, SlotOf("い"), "生きものの記録"},
        {VK_LEFT, SlotOf("い"), "生きものの記録"}, // the first slot with titles: nothing
    };
    for (const Step& s : steps) {
        SendMessageA(List(), WM_KEYDOWN, s.key, 1);
        DrainMessages();
        EXPECT_EQ(kv::TitleRecord.slot, s.slot) << s.title;
        ASSERT_GE(Row(), 0);
        EXPECT_EQ(Rows()[static_cast<size_t>(Row())], s.title);
        EXPECT_EQ(PaneText(IDC_TITLE_PANE), s.title);
    }
}

TEST_F(MoviePanesTest, TypedLettersNarrowTheSlotAndDeletingTheLastLetterWidensIt) {
    ClickCell(kv::CellOfSlot(SlotOf("し")));
    kv::StatusWord |= kv::kStatusTypedIndex;
    auto enabled40041 = [&] {
        return SendMessageA(kv::Shell.toolbar, TB_ISBUTTONENABLED, IDM_DELETE_LAST_LETTER, 0) != 0;
    };
    EXPECT_FALSE(enabled40041());
    ClickCell(16);  // ち
    EXPECT_STREQ(kv::IndexLetters, "しち");
    EXPECT_EQ(Rows()[static_cast<size_t>(Row())], "七人の侍");
    EXPECT_EQ(PaneText(IDC_TITLE_PANE), "七人の侍");
    EXPECT_TRUE(enabled40041());
    ClickCell(0);  // あ: no title begins with しちあ, the letter is not kept
    EXPECT_STREQ(kv::IndexLetters, "しち");
    EXPECT_EQ(PaneText(IDC_TITLE_PANE), "七人の侍");
    // the button's command reaches the toolbar's holder, as a click sends it
    SendMessageA(GetParent(kv::Shell.toolbar), WM_COMMAND, IDM_DELETE_LAST_LETTER,
                 reinterpret_cast<LPARAM>(kv::Shell.toolbar));
    EXPECT_STREQ(kv::IndexLetters, "し");
    EXPECT_FALSE(enabled40041());
    // the whole slot is reachable again: a letter that matches its other title
    ClickCell(12);  // す
    EXPECT_EQ(Rows()[static_cast<size_t>(Row())], "静かなる決闘");
    kv::StatusWord &= ~kv::kStatusTypedIndex;
}

TEST_F(MoviePanesTest, TheGenreFilterHidesAndShowsTitlesAndNamesTheCaption) {
    struct Case {
        uint16_t filter;
        Strings shi, i;  // the rows of slots し and い
        const char* caption;
    } cases[] = {
        {0x0020, {"静かなる決闘"}, {"生きものの記録"}, "ドラマ"},
        {0x2010, {"七人の侍"}, {}, "時代劇"},
        {0x0000, {"静かなる決闘", "七人の侍"}, {"生きものの記録", "生きる"}, nullptr},
    };
    for (const Case& c : cases) {
        kv::GenreFilter = c.filter;
        kv::SelectTitleSlotInList(SlotOf("し"), kv::kHintKeep);
        EXPECT_EQ(Rows(), c.shi) << c.filter;
        kv::SelectTitleSlotInList(SlotOf("い"), kv::kHintKeep);
        if (c.i.empty()) {
            // nothing to show in い: the first slot with a visible title is taken instead
            EXPECT_EQ(kv::TitleRecord.slot, SlotOf("し")) << c.filter;
        } else {
            EXPECT_EQ(Rows(), c.i) << c.filter;
        }
        std::string caption = WindowText(List());
        if (c.caption) {
            EXPECT_EQ(caption, c.caption);
        } else {
            EXPECT_EQ(caption.substr(caption.size() - 17), "題   名   索   引");
        }
    }
}

TEST_F(MoviePanesTest, ThePanesShowTheMovieAsEachDisplayOptionSays) {
    ShowTitle("し", "七人の侍");
    struct Case {
        uint16_t flags;
        const char* title;
        const char* info;
    } cases[] = {
        {0, "七人の侍", kSamuraiInfo},
        {kv::kProfileOneItemPerLine, "七人の侍",
         "製作年/国：1954/日本\r\nジャンル：時代劇/白黒\r\n原題：Seven Samurai\r\n上映時間：207"},
        {kv::kProfileYearCountryInTitle, "七人の侍(1954/日本)", "時代劇-白黒／原題：Seven Samurai／上映時間：207"},
        {kv::kProfileHideGenres, "七人の侍", "1954/日本／原題：Seven Samurai／上映時間：207"},
        {kv::kProfileHideSupplement, "七人の侍", "1954/日本／時代劇-白黒"},
        {kv::kProfileHideGenres | kv::kProfileHideSupplement | kv::kProfileYearCountryInTitle, "七人の侍(1954/日本)",
         nullptr},
    };
    uint16_t base = kv::ProfileEnv.flags;
    for (const Case& c : cases) {
        kv::ProfileEnv.flags = static_cast<uint16_t>(base | c.flags);
        kv::RelayoutMovie();
        EXPECT_EQ(PaneText(IDC_TITLE_PANE), c.title) << c.flags;
        if (c.info) {
            EXPECT_TRUE(Shown(IDC_INFO_PANE)) << c.flags;
            EXPECT_EQ(PaneText(IDC_INFO_PANE), c.info) << c.flags;
        } else {
            EXPECT_FALSE(Shown(IDC_INFO_PANE)) << c.flags;
        }
        EXPECT_EQ(PaneText(IDC_STAFF_PANE), kSamuraiStaff) << c.flags;
        EXPECT_EQ(PaneText(IDC_MEMO_PANE), "野武士から村を守る七人の侍。\r\n二行目のメモ。") << c.flags;
    }
    kv::ProfileEnv.flags = base;
    kv::RelayoutMovie();
    // a short title is centred: its pane is narrower than the area and starts right of it
    RECT r;
    GetWindowRect(PaneWindow(IDC_TITLE_PANE), &r);
    MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_LT(r.right - r.left, kv::Layout.displayWidth / 2);
    EXPECT_GT(r.left, kv::Layout.displayLeft);
    // the panes stand one below the other, the memo last
    RECT info, staff, memo;
    GetWindowRect(PaneWindow(IDC_INFO_PANE), &info);
    GetWindowRect(PaneWindow(IDC_STAFF_PANE), &staff);
    GetWindowRect(PaneWindow(IDC_MEMO_PANE), &memo);
    EXPECT_LE(info.bottom, staff.top);
    EXPECT_LE(staff.bottom, memo.top);
    EXPECT_TRUE(ReadOnly(IDC_MEMO_PANE));
    // no image: the toolbar's image button is hidden
    EXPECT_NE(SendMessageA(kv::Shell.toolbar, TB_ISBUTTONHIDDEN, IDM_ATTACHED_IMAGE, 0), 0);
}

TEST_F(MoviePanesTest, AMovieWithOnlyATitleShowsTheTitleAndAnEmptyMemo) {
    ShowTitle("い", "生きる");
    EXPECT_EQ(PaneText(IDC_TITLE_PANE), "生きる");
    EXPECT_FALSE(Shown(IDC_INFO_PANE));
    EXPECT_FALSE(Shown(IDC_STAFF_PANE));
    EXPECT_TRUE(Shown(IDC_MEMO_PANE));
    EXPECT_EQ(PaneText(IDC_MEMO_PANE), "");
    EXPECT_FALSE(kv::StaffPaneShowsNames());
    // the memo pane begins right below the title pane
    RECT title, memo;
    GetWindowRect(PaneWindow(IDC_TITLE_PANE), &title);
    GetWindowRect(PaneWindow(IDC_MEMO_PANE), &memo);
    EXPECT_LE(memo.top - title.bottom, 4);
}

TEST_F(MoviePanesTest, WithoutADelimiterEveryNameStandsOnItsOwnLine) {
    FileCatalogue c = SmallCatalogue();
    c.staffNameDelimiter = "";
    path2 = path + "2";
    OpenCatalogue(c, path2);
    ShowTitle("し", "七人の侍");
    EXPECT_EQ(PaneText(IDC_STAFF_PANE), "監督:黒澤明\r\n脚本:黒澤明\r\n出演:三船敏郎(菊千代)\r\n     志村喬(勘兵衛)");
}

TEST_F(MoviePanesTest, TheStaffPaneHitTestFindsThePersonUnderThePoint) {
    ShowTitle("し", "七人の侍");
    HWND staff = PaneWindow(IDC_STAFF_PANE);
    std::string text = PaneText(IDC_STAFF_PANE);
    struct Case {
        const char* at;      // the text at the point
        const char* person;  // the person found there, or null
    } cases[] = {
        {"黒澤明", "黒澤明"}, {"三船敏郎", "三船敏郎"}, {"志村喬", "志村喬"},
        {"出演", nullptr},    {"菊千代", nullptr},      // a label, an annotation
    };
    for (const Case& c : cases) {
        size_t offset = text.find(c.at);
        ASSERT_NE(offset, std::string::npos) << c.at;
        // where the control itself drew the character: the pane's client coordinates
        // (the control counts characters, not bytes)
        int chars = MultiByteToWideChar(932, 0, text.data(), static_cast<int>(offset), nullptr, 0);
        LRESULT pos = SendMessageA(staff, EM_POSFROMCHAR, static_cast<WPARAM>(chars + 1), 0);
        int x = static_cast<short>(LOWORD(pos)) + 1, y = static_cast<short>(HIWORD(pos)) + 2;
        kv::Handle found = kv::StaffPersonAtPoint(x, y);
        if (c.person) {
            ASSERT_NE(found, kv::kNull) << c.at;
            EXPECT_STREQ(kv::kPersonIndex.text(found), c.person);
        } else {
            EXPECT_EQ(found, kv::kNull) << c.at;
        }
    }
    // below the last line there is nobody
    RECT client;
    GetClientRect(staff, &client);
    EXPECT_EQ(kv::StaffPersonAtPoint(5, client.bottom - 1), kv::kNull);
}

TEST_F(MoviePanesTest, ARecordThatCannotBeReadIsReportedAndLeavesThePanesAsTheyWere) {
    ShowTitle("し", "七人の侍");
    std::string before = FileBytes(path);
    const int panes[] = {IDC_TITLE_PANE, IDC_INFO_PANE, IDC_STAFF_PANE, IDC_MEMO_PANE};
    std::vector<std::string> texts;
    for (int id : panes) texts.push_back(PaneText(id));
    kv::Handle shown = kv::DisplayedMovie();
    {
        FailingDisk disk;
        kv::DropReadWindow();
        disk.failReads = true;
        ModalScript script;
        script.PressEnter();

        ASSERT_TRUE(PickItem(main, IDC_TITLE_LIST, 0));  // 静かなる決闘
        ASSERT_EQ(script.seen().size(), 1u);
        EXPECT_NE(script.seen()[0].text.find("入出力エラーが発生しました"), std::string::npos);
        EXPECT_NE(script.seen()[0].text.find("READ"), std::string::npos);
        EXPECT_EQ(disk.exitStatus, 1);  // and the program ends, the settings unsaved
    }
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(PaneText(panes[i]), texts[i]) << panes[i];
    EXPECT_EQ(kv::DisplayedMovie(), shown);
    EXPECT_TRUE(Shown(IDC_STAFF_PANE));
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_EQ(kv::Model.movieCount, 4u);
}

// The longest parts the format holds, each in a movie of its own slot.
class LongPartsTest : public SmallCatalogueTest {
protected:
    FileCatalogue Catalogue() override {
        FileCatalogue c = SmallCatalogue();
        longTitle.clear();
        while (longTitle.size() < 254) longTitle += "長";
        longTitle += "A";  // 255 bytes
        names.reserve(200);
        for (int i = 0; i < 200; ++i) {
            names.push_back("人物" + std::to_string(i) + "号");
            c.persons.push_back({"ひと", names.back().c_str()});
        }
        // a memo as long as the record allows beside the 200 staff entries
        while (memo.size() < 4900) memo += "メモの行です。一二三四五六七八九十。\r\n";
        FileMovie longOne{"ながい", longTitle.c_str(), "2000/日本", nullptr, memo.c_str()};
        for (int i = 0; i < 200; ++i)
            longOne.staff.push_back({static_cast<uint8_t>(i < 100 ? kCast : kWriter), kFirstExtra + i});
        c.movies.push_back(longOne);
        return c;
    }
    std::string longTitle, memo;
    std::vector<std::string> names;
};

TEST_F(LongPartsTest, TheLongestTitleStaffAndMemoAreShownWholeWithScrollBars) {
    ShowTitle("な", longTitle);
    std::string title = PaneText(IDC_TITLE_PANE);
    EXPECT_EQ(title, longTitle);
    // longer than a line: not centred, the area's whole width
    RECT r;
    GetWindowRect(PaneWindow(IDC_TITLE_PANE), &r);
    EXPECT_EQ(r.right - r.left, kv::Layout.displayWidth);
    std::string staff = PaneText(IDC_STAFF_PANE);
    EXPECT_TRUE(WholeCharacters(staff));
    for (const std::string& name : names) EXPECT_NE(staff.find(name), std::string::npos) << name;
    EXPECT_TRUE(ScrollBar(IDC_STAFF_PANE));
    EXPECT_EQ(PaneText(IDC_MEMO_PANE), memo);
    EXPECT_TRUE(ScrollBar(IDC_MEMO_PANE));
    // the memo pane stays inside the client area
    RECT memoRect, client;
    GetWindowRect(PaneWindow(IDC_MEMO_PANE), &memoRect);
    MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&memoRect), 2);
    GetClientRect(main, &client);
    EXPECT_LT(memoRect.top, client.bottom);
    EXPECT_LE(memoRect.bottom, client.bottom);
}

}  // namespace
}  // namespace kvtest
