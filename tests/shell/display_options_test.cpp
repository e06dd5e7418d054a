// The options sheet's display options as the movie panes show them: each switch of the
// "画面表示" page (and its delimiter) set in the sheet's copies, applied with OK, turned into the
// panes' display options and laid out by the movie display, against the texts the panes show
// without it.
#include "shell/display_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "browse/index_fixture.h"
#include "browse/movie_display.h"
#include "browse/title_index.h"
#include "options/apply_options.h"
#include "options/resource_ids.h"
#include "store/store_fixture.h"

namespace kv {
namespace {

class DisplayOptionsTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        ResetBrowseState();
        ReleaseMovieDisplay();
        int r;
        InsertDefinition(&Model.staffTypes, "出演", 0x0200 | 2, &r);
        InsertDefinition(&Model.movieItems, "上映時間", 0x00C1, &r);
        DefineGenre(0, 1, "SF");
        DefineGenre(1, 2, "ドラマ");
        Handle a = AddPerson("ﾐﾌﾈﾄｼﾛｳ", "三船敏郎"), b = AddPerson("ｼﾑﾗﾀｶｼ", "志村喬");
        MovieStaffSpec staff[] = {{2, a, nullptr}, {2, b, nullptr}};
        MovieSpec spec;
        spec.reading = "ﾀﾞｲ";
        spec.title = "題";
        spec.genreCode = 0x12;
        spec.staff = staff;
        spec.staffCount = 2;
        spec.yearCountry = "1999/日本";
        spec.supplement = "\x11" "120";
        ASSERT_GT(BuildMovieRecord(MovieRecordBuffer, sizeof MovieRecordBuffer, spec), 0u);
        movie = CommitMovie(0, 0);
        ASSERT_NE(movie, kNull);
    }
    void TearDown() override {
        ReleaseMovieDisplay();
        ResetBrowseState();
        StoreTest::TearDown();
    }
    // What the panes show with the settings word and the header's delimiter as they stand.
    MovieDisplay Show(uint16_t settingsFlags) {
        options = DisplayOptionsFromSettings(settingsFlags, 8);
        DisplayInputs in;
        in.options = &options;
        in.staffNameDelimiter = CurrentHeader.staffNameDelimiter;
        DisplayMetrics& m = in.metrics;
        for (PaneFont& f : m.panes) f = {6, 14};
        m.scrollBarWidth = 16;
        m.areaWidth = 600;
        m.areaHeight = 500;
        MovieDisplay d;
        EXPECT_EQ(PrepareMovieDisplay(movie, 4, in, &d), kDisplayShown);
        return d;
    }

    Handle movie = kNull;
    DisplayOptions options;
};

const OptionSwitch& DisplaySwitch(int control) {
    for (const OptionSwitch& s : kDisplaySwitches) {
        if (s.control == control) return s;
    }
    ADD_FAILURE() << control;
    return kDisplaySwitches[0];
}

TEST_F(DisplayOptionsTest, EachDisplayOptionChangesThePaneTextsAfterOk) {
    struct Case {
        const char* what;
        int control;            // a check box of the page, or the delimiter edit
        const char* delimiter;  // typed into the edit
        const char* title;
        const char* info;
        const char* staff;
    } cases[] = {
        {"as it stands", 0, nullptr, "題", "1999/日本／SF-ドラマ／上映時間：120", "出演:三船敏郎\r\n     志村喬"},
        {"ジャンルを表示しない", IDC_OPDSPSEL_HIDEGENRES, nullptr, "題", "1999/日本／上映時間：120", nullptr},
        {"補足情報を表示しない", IDC_OPDSPSEL_HIDESUPPLEMENT, nullptr, "題", "1999/日本／SF-ドラマ", nullptr},
        {"製作年/国を上段に表示", IDC_OPDSPSEL_YEARCOUNTRY, nullptr, "題(1999/日本)", "SF-ドラマ／上映時間：120", nullptr},
        {"ジャンル/補足情報を１行に１つ表示", IDC_OPDSPSEL_ONEPERLINE, nullptr, "題",
         "製作年/国：1999/日本\r\nジャンル：SF/ドラマ\r\n上映時間：120", nullptr},
        {"ジャンル１に従属: the panes stay", IDC_OPDSPSEL_GENRE2FOLLOWS, nullptr, "題", "1999/日本／SF-ドラマ／上映時間：120",
         nullptr},
        {"a delimiter", IDC_OPDSPSEL_DELIMITER, "・", "題", nullptr, "出演:三船敏郎・志村喬"},
        {"a delimiter of two one-byte characters keeps the first", IDC_OPDSPSEL_DELIMITER, "/,", "題", nullptr,
         "出演:三船敏郎/志村喬"},
    };
    for (const Case& c : cases) {
        std::memset(CurrentHeader.staffNameDelimiter, 0, sizeof CurrentHeader.staffNameDelimiter);
        OptionSettings settings;
        DisplayTarget live[kDisplayTargets];
        DisplayTargetsFromHeader(CurrentHeader, FontMetrics(), live);
        OptionsSheet sheet;
        FillOptionsSheet(settings, live, FontMetrics(), &sheet);
        NotePageOpened(&sheet, kDisplayPage);
        if (c.delimiter) {
            SetDelimiterText(&sheet, c.delimiter);
        } else if (c.control) {
            SetSwitch(&sheet, DisplaySwitch(c.control), true);
        }
        OptionsEffects e = ApplyOptions(sheet, &settings);
        ASSERT_TRUE(e.applied) << c.what;
        // every change that shows in the panes asks for the movie to be laid out again
        if (c.control && c.control != IDC_OPDSPSEL_GENRE2FOLLOWS) EXPECT_TRUE(e.layout) << c.what;
        EXPECT_EQ(e.titleIndexAgain, c.control == IDC_OPDSPSEL_GENRE2FOLLOWS) << c.what;
        MovieDisplay d = Show(settings.flags);
        EXPECT_STREQ(d.titleText, c.title) << c.what;
        if (c.info) EXPECT_STREQ(d.infoText, c.info) << c.what;
        if (c.staff) EXPECT_STREQ(d.staffText, c.staff) << c.what;
    }
}

}  // namespace
}  // namespace kv
