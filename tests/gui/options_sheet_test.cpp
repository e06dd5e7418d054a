// The options property sheet (command 40037) over the sample catalogue in the real main window:
// its pages in order, one option of each page changed and taken with OK (seen in the display
// areas, the settings and the header, and again after the catalogue is opened anew), Cancel
// leaving the file byte for byte, and a folder that does not exist keeping the image page open.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/display_areas.h"
#include "base/layout.h"
#include "base/profile.h"
#include "base/win/shell_state.h"
#include "gui/harness.h"
#include "gui/main_window_fixture.h"
#include "options/resource_ids.h"
#include "resources/resource.h"
#include "browse/title_index.h"
#include "shell/win/catalogue_window.h"
#include "shell/win/index_window.h"
#include "shell/win/movie_panes.h"
#include "store/backup.h"
#include "store/file.h"
#include "store/model.h"

namespace kvtest {
namespace {

// The sheet shows page `index` and hands back its window.
HWND ShowPage(HWND sheet, int index) {
    SendMessageA(sheet, PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
    return reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

std::vector<std::string> TabTexts(HWND sheet) {
    HWND tabs = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0));
    std::vector<std::string> texts;
    int n = static_cast<int>(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char text[64] = {};
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(tabs, TCM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        texts.push_back(text);
    }
    return texts;
}

void PressOk(HWND sheet) { SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0); }
void PressCancel(HWND sheet) { SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0); }

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The background colour the index list is painted in, as the main window answers the list.
COLORREF IndexListBackground(HWND main) {
    HWND list = kv::Pane(kv::kTitleListPane).window;
    HDC dc = GetDC(list);
    SendMessageA(main, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(list));
    COLORREF c = GetBkColor(dc);
    ReleaseDC(list, dc);
    return c;
}

class OptionsSheetWindowTest : public CatalogueWindowTest {
protected:
    // Runs command 40037 with the steps answering the sheet (and the boxes it shows).
    void RunSheet(ModalScript& script) {
        SendMessageA(main, WM_COMMAND, IDM_OPTIONS, 0);
        DrainMessages();
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(script.unexpected(), 0);
        EXPECT_EQ(kv::ModalDepth, 0);
        EXPECT_TRUE(IsWindowEnabled(main));
    }
    void Reopen() {
        kv::CloseCatalogue(3);
        Open(path);
        DrainMessages();
        ASSERT_NE(kv::Catalogue.handle, kv::kNoFile);
    }
};

TEST_F(OptionsSheetWindowTest, ThePagesInOrderWithTheCurrentTargetsControls) {
    ModalScript script;
    script.Then([&](HWND sheet) {
        EXPECT_EQ(WindowText(sheet), "Kinovarオプション");
        EXPECT_EQ(kv::ModalDepth, 1);
        EXPECT_EQ(TabTexts(sheet),
                  (std::vector<std::string>{"色/フォント", "画面表示", "画像ファイル", "映画登録", "バックアップ"}));
        EXPECT_EQ(GetDlgItem(sheet, 0x3021 /* the Apply button */) && IsWindowVisible(GetDlgItem(sheet, 0x3021 /* the Apply button */)), false);
        HWND colour = ShowPage(sheet, 0);
        EXPECT_EQ(ControlText(colour, IDC_OPCOLOR_TARGET), "名前索引");
        EXPECT_EQ(SelectedItem(colour, IDC_OPCOLOR_BACKGROUND), static_cast<int>(kv::AreaColours[0].backColour));
        EXPECT_EQ(ItemTexts(colour, IDC_OPCOLOR_SIZE), (std::vector<std::string>{"小", "標準", "中", "大", "特大"}));
        std::vector<std::string> faces = ItemTexts(colour, IDC_OPCOLOR_FACE);
        // the Shift-JIS families; the target's own face selected (when the system has it)
        EXPECT_FALSE(faces.empty());
        auto own = std::find(faces.begin(), faces.end(), std::string(kv::AreaColours[0].face));
        EXPECT_EQ(SelectedItem(colour, IDC_OPCOLOR_FACE), own == faces.end() ? -1 : static_cast<int>(own - faces.begin()));
        // "メモ編集" shows the memo's font and cannot change it
        for (int i = 0; i < 5; ++i) PressButton(colour, IDC_OPCOLOR_TARGET);
        EXPECT_EQ(ControlText(colour, IDC_OPCOLOR_TARGET), "メモ編集");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(colour, IDC_OPCOLOR_SIZE)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(colour, IDC_OPCOLOR_FACE)));
        HWND image = ShowPage(sheet, 2);
        EXPECT_EQ(ItemTexts(image, IDC_OPIMG_SIZE), (std::vector<std::string>{"原寸", "16分の2", "16分の3", "16分の4"}));
        PressCancel(sheet);
    });
    RunSheet(script);
}

TEST_F(OptionsSheetWindowTest, OneOptionOfEachPageTakesEffectWithOkAndIsStored) {
    int biggest = kv::Layout.baseFontHeight + 4 * kv::Layout.fontStep;
    {
    ModalScript script;
    script.Then([&](HWND sheet) {
        HWND colour = ShowPage(sheet, 0);
        ASSERT_TRUE(PickItem(colour, IDC_OPCOLOR_BACKGROUND, 5));  // the index list's background
        PressButton(colour, IDC_OPCOLOR_TARGET);                    // " 題名上 "
        ASSERT_TRUE(PickItem(colour, IDC_OPCOLOR_SIZE, 4));         // "特大"
        HWND display = ShowPage(sheet, 1);
        ASSERT_TRUE(PressButton(display, IDC_OPDSPSEL_HIDEGENRES));
        HWND image = ShowPage(sheet, 2);
        ASSERT_TRUE(PickItem(image, IDC_OPIMG_SIZE, 2));  // "16分の3"
        HWND fields = ShowPage(sheet, 3);
        ASSERT_TRUE(PressButton(fields, IDC_OPADDITM_GENRE1));
        EXPECT_EQ(IsDlgButtonChecked(fields, IDC_OPADDITM_GENRE1), BST_UNCHECKED);
        EXPECT_EQ(IsDlgButtonChecked(fields, IDC_OPADDITM_GENRE2), BST_UNCHECKED);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(fields, IDC_OPADDITM_GENRE2)));
        PressOk(sheet);
    });
    RunSheet(script);
    }
    // at once: the areas, the windows, the settings and the header in memory
    EXPECT_EQ(kv::AreaColours[kv::kAreaIndexList].backColour, 5u);
    EXPECT_EQ(IndexListBackground(main), kv::Palette[5]);
    EXPECT_EQ(kv::AreaColours[kv::kAreaTitle].fontHeight, biggest & ~1);
    EXPECT_EQ(static_cast<kv::DrawingHandle>(SendMessageA(kv::Pane(kv::kTitlePane).window, WM_GETFONT, 0, 0)),
              kv::AreaColours[kv::kAreaTitle].font);
    EXPECT_TRUE(kv::ProfileEnv.flags & kv::kProfileHideGenres);
    EXPECT_EQ(kv::ProfileEnv.imageSizeChoice, 3);
    EXPECT_EQ(kv::CurrentHeader.flags & (kv::kFlagGenre1Field | kv::kFlagGenre2Field), 0);
    // stored with the catalogue's header
    Reopen();
    EXPECT_EQ(kv::CurrentHeader.colourPairs[0] >> 8, 5);
    EXPECT_EQ(kv::CurrentHeader.fontWords[1] & 0xFF, biggest & ~1);
    EXPECT_EQ(kv::CurrentHeader.flags & (kv::kFlagGenre1Field | kv::kFlagGenre2Field), 0);
    EXPECT_EQ(kv::AreaColours[kv::kAreaIndexList].backColour, 5u);
    // and the sheet opens on the stored choices
    ModalScript again;
    again.Then([&](HWND sheet) {
        EXPECT_EQ(SelectedItem(ShowPage(sheet, 2), IDC_OPIMG_SIZE), 2);
        EXPECT_EQ(IsDlgButtonChecked(ShowPage(sheet, 1), IDC_OPDSPSEL_HIDEGENRES), BST_CHECKED);
        PressCancel(sheet);
    });
    RunSheet(again);
}

kv::Handle MovieTitled(const char* title) {
    for (int s = 0; s < kv::kSlotCount; ++s) {
        for (kv::Handle h = kv::Model.movieLists[s]; h != kv::kNull; h = kv::At<kv::MovieNode>(h)->next) {
            if (std::string(kv::kTitleIndex.text(h)) == title) return h;
        }
    }
    return kv::kNull;
}

// Each display option of the sheet changes what the panes show of the displayed movie at once.
TEST_F(OptionsSheetWindowTest, EachDisplayOptionChangesThePaneTextsAtOnce) {
    kv::Handle movie = MovieTitled("七人の侍");
    ASSERT_NE(movie, kv::kNull);
    for (int s = 0; s < kv::kSlotCount; ++s) {
        for (kv::Handle h = kv::Model.movieLists[s]; h != kv::kNull; h = kv::At<kv::MovieNode>(h)->next) {
            if (h == movie) kv::SelectTitleSlotInList(s, movie);
        }
    }
    DrainMessages();
    auto pane = [](kv::PaneSlot slot) { return WindowText(kv::Pane(slot).window); };
    struct Case {
        const char* what;
        int page, control;
        const char* delimiter;  // typed into 1086 instead of a click
        kv::PaneSlot pane;
        const char* before;     // shown before, gone after (null: not checked)
        const char* after;      // shown after, not before
    } cases[] = {
        {"ジャンルを表示しない", 1, IDC_OPDSPSEL_HIDEGENRES, nullptr, kv::kInfoPane, "時代劇", nullptr},
        {"補足情報を表示しない", 1, IDC_OPDSPSEL_HIDESUPPLEMENT, nullptr, kv::kInfoPane, "207", nullptr},
        {"製作年/国を上段に表示", 1, IDC_OPDSPSEL_YEARCOUNTRY, nullptr, kv::kTitlePane, nullptr, "1954/日本"},
        {"１行に１つ表示", 1, IDC_OPDSPSEL_ONEPERLINE, nullptr, kv::kInfoPane, nullptr, "\r\n"},
        {"スタッフ名の区切り文字", 1, IDC_OPDSPSEL_DELIMITER, "＆", kv::kStaffPane, nullptr, "＆"},
    };
    uint16_t flags = kv::ProfileEnv.flags;
    char delimiter[sizeof kv::CurrentHeader.staffNameDelimiter];
    std::memcpy(delimiter, kv::CurrentHeader.staffNameDelimiter, sizeof delimiter);
    for (const Case& c : cases) {
        // each option on its own: the settings and the delimiter as they were, laid out again
        kv::ProfileEnv.flags = flags;
        std::memcpy(kv::CurrentHeader.staffNameDelimiter, delimiter, sizeof delimiter);
        kv::RelayoutMovie();
        std::string before = pane(c.pane);
        if (c.before) {
            EXPECT_NE(before.find(c.before), std::string::npos) << c.what << ": " << before;
        }
        if (c.after) {
            EXPECT_EQ(before.find(c.after), std::string::npos) << c.what << ": " << before;
        }
        ModalScript script;
        script.Then([&](HWND sheet) {
            HWND page = ShowPage(sheet, c.page);
            if (c.delimiter) {
                SetControlText(page, c.control, c.delimiter);
            } else {
                PressButton(page, c.control);
            }
            PressOk(sheet);
        });
        RunSheet(script);
        std::string after = pane(c.pane);
        if (c.before) {
            EXPECT_EQ(after.find(c.before), std::string::npos) << c.what << ": " << after;
        }
        if (c.after) {
            EXPECT_NE(after.find(c.after), std::string::npos) << c.what << ": " << after;
        }
    }
}

TEST_F(OptionsSheetWindowTest, CancelLeavesTheFileByteForByteAndTheAreasAsTheyWere) {
    Reopen();  // the file as a plain close writes it
    kv::CloseCatalogue(3);
    std::string before = FileBytes(path);
    ASSERT_FALSE(before.empty());
    Open(path);
    DrainMessages();
    kv::ColourRecord areas[kv::kAreaCount];
    for (int i = 0; i < kv::kAreaCount; ++i) areas[i] = kv::AreaColours[i];
    uint16_t flags = kv::ProfileEnv.flags;
    ModalScript script;
    script.Then([&](HWND sheet) {
        HWND colour = ShowPage(sheet, 0);
        PickItem(colour, IDC_OPCOLOR_BACKGROUND, 7);
        PickItem(colour, IDC_OPCOLOR_SIZE, 0);
        PressButton(ShowPage(sheet, 1), IDC_OPDSPSEL_TABWIDTH4);
        SetControlText(ShowPage(sheet, 1), IDC_OPDSPSEL_DELIMITER, "・");
        PressButton(ShowPage(sheet, 3), IDC_OPADDITM_SUPPLEMENT);
        PressCancel(sheet);
    });
    RunSheet(script);
    EXPECT_EQ(kv::ProfileEnv.flags, flags);
    for (int i = 0; i < kv::kAreaCount; ++i) {
        EXPECT_EQ(kv::AreaColours[i].backColour, areas[i].backColour) << i;
        EXPECT_EQ(kv::AreaColours[i].font, areas[i].font) << i;
    }
    kv::CloseCatalogue(3);
    EXPECT_EQ(FileBytes(path), before);
}

TEST_F(OptionsSheetWindowTest, AFolderThatDoesNotExistKeepsTheImagePageOpen) {
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, sizeof windows);
    ModalScript script;
    HWND shownSheet = nullptr;
    script.Then([&](HWND sheet) {
        shownSheet = sheet;
        HWND image = ShowPage(sheet, 2);
        SetControlText(image, IDC_OPIMG_FOLDER, "C:\\no\\such\\folder");
        PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);  // the refusal's box comes next
    });
    std::string refusal;
    script.Then([&](HWND box) {
        refusal = Inspect(box).text;
        EXPECT_FALSE(IsWindowEnabled(shownSheet));  // the box is over the sheet
        // the sheet stays on the image page with the folder as typed
        HWND image = reinterpret_cast<HWND>(SendMessageA(shownSheet, PSM_GETCURRENTPAGEHWND, 0, 0));
        EXPECT_EQ(ControlText(image, IDC_OPIMG_FOLDER), "C:\\no\\such\\folder");
        ClickButton(box, IDOK);
        // a folder that exists, given with a trailing backslash, once the box has gone
        SetControlText(image, IDC_OPIMG_FOLDER, std::string(windows) + "\\");
        PostMessageA(shownSheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    });
    RunSheet(script);
    EXPECT_EQ(refusal, "070 フォルダが存在しないか、フォルダではありません");
    ASSERT_NE(kv::Model.imageFolder, kv::kNull);
    EXPECT_STREQ(reinterpret_cast<const char*>(kv::ArenaPtr(kv::Model.imageFolder)), windows);
    Reopen();
    ASSERT_NE(kv::Model.imageFolder, kv::kNull);
    EXPECT_STREQ(reinterpret_cast<const char*>(kv::ArenaPtr(kv::Model.imageFolder)), windows);
}

TEST_F(OptionsSheetWindowTest, TheBackupPageRefusesABadNumberAndOkTakesItsValues) {
    kv::BackupSettings saved = kv::Backups;
    kv::Backups = kv::BackupSettingsFrom(nullptr, 10, 12);
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, sizeof windows);
    HWND shownSheet = nullptr;
    std::string keepShown, monthsShown;
    ModalScript script;
    script.Then([&](HWND sheet) {
        shownSheet = sheet;
        HWND page = ShowPage(sheet, 4);
        keepShown = ControlText(page, IDC_OPBACKUP_KEEP);
        monthsShown = ControlText(page, IDC_OPBACKUP_MONTHS);
        SetControlText(page, IDC_OPBACKUP_MONTHS, "200");
        PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    });
    std::string refusal;
    bool stayed = false;
    script.Then([&](HWND box) {
        refusal = Inspect(box).text;
        ClickButton(box, IDOK);
        HWND page = reinterpret_cast<HWND>(SendMessageA(shownSheet, PSM_GETCURRENTPAGEHWND, 0, 0));
        stayed = GetDlgItem(page, IDC_OPBACKUP_MONTHS) != nullptr && ControlText(page, IDC_OPBACKUP_MONTHS) == "200";
        SetControlText(page, IDC_OPBACKUP_MONTHS, "6");
        SetControlText(page, IDC_OPBACKUP_KEEP, "3");
        SetControlText(page, IDC_OPBACKUP_FOLDER, windows);
        PostMessageA(shownSheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    });
    RunSheet(script);
    EXPECT_EQ(keepShown, "10");
    EXPECT_EQ(monthsShown, "12");
    EXPECT_EQ(refusal, "097 数値は0から120までの範囲で入力してください");
    EXPECT_TRUE(stayed);  // the sheet stays on the page with the number as typed
    EXPECT_EQ(kv::Backups.keepNewest, 3);
    EXPECT_EQ(kv::Backups.keepMonths, 6);
    EXPECT_STREQ(kv::Backups.folder, windows);
    kv::Backups = saved;
}

}  // namespace
}  // namespace kvtest
