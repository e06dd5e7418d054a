// The movie display: the texts of the title, information and staff panes with every option, the
// pane layout, the StaffHitList, a failed read that leaves everything as it was, large movies,
// and the toolbar date and other small rules.
#include "browse/movie_display.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "browse/index_fixture.h"
#include "browse/history.h"
#include "store/store_fixture.h"

namespace kv {
namespace {

// Writes movies through the store, prepares their display and compares the texts, pane places and
// hit list with values worked out by hand. Movie builds and commits a record, Show prepares it and
// expects success, and the tests change the shared options and inputs between calls. Widths are
// counted in columns of one byte each, so a double-byte character takes two. The displayed movie,
// its record, the hit list and the history are kept outside the returned struct, and several tests
// read them back after a failure, a deletion or a rewrite.
enum StaffCode : uint8_t { kDirector = 0, kWriter = 1, kCast = 2, kLongType = 5, kUndefinedType = 9 };

// The memo is the annotation shown in brackets after the name; null means none.
struct Staff {
    uint8_t type;
    Handle person;
    const char* memo = nullptr;
};

class MovieDisplayTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        ResetBrowseState();
        ReleaseMovieDisplay();
        int r;
        // The low byte is the staff type's code, by which a movie's staff entries name it. Type 9
        // is left undefined on purpose for the test of the question mark label.
        InsertDefinition(&Model.staffTypes, "監督", 0x0000 | kDirector, &r);
        InsertDefinition(&Model.staffTypes, "脚本", 0x0100 | kWriter, &r);
        InsertDefinition(&Model.staffTypes, "出演", 0x0200 | kCast, &r);
        InsertDefinition(&Model.staffTypes, "撮影監督補佐助手代理人物", 0x0300 | kLongType, &r);
        // The low four bits match the control byte that starts an item in a supplement: 1 for byte
        // 0x11 and 2 for 0x12. Items after 0x10 have no name, and 0x15 is not defined here.
        InsertDefinition(&Model.movieItems, "上映時間", 0x00C1, &r);
        InsertDefinition(&Model.movieItems, "原題", 0x0182, &r);
        DefineGenre(0, 1, "SF");
        DefineGenre(1, 2, "ドラマ");
        // Genre 3 of level 1 shares its name with genre 1 of level 0, so that genre code 0x13
        // meets two equal names.
        DefineGenre(1, 3, "SF");
        kurosawa = AddPerson("ｸﾛｻﾜｱｷﾗ", "黒澤明");
        mifune = AddPerson("ﾐﾌﾈﾄｼﾛｳ", "三船敏郎");
        shimura = AddPerson("ｼﾑﾗﾀｶｼ", "志村喬");
        hashimoto = AddPerson("ﾊｼﾓﾄｼﾉﾌﾞ", "橋本忍");

        // The display holds a pointer to the options and writes the limited number of staff pane
        // lines back through it, so a Show may change options.staffPaneLines.
        in.options = &options;
        DisplayMetrics& m = in.metrics;
        // Each pair is the width of a single-byte character and the height of a line, in pixels.
        m.panes[kPaneTitle] = {8, 17};
        m.panes[kPaneInfo] = {6, 14};
        m.panes[kPaneStaff] = {6, 14};
        m.panes[kPaneMemo] = {6, 14};
        m.scrollBarWidth = 16;
        m.frameWidth = 4;
        m.frameHeight = 4;
        m.areaLeft = 177;
        m.areaTop = 26;
        m.areaWidth = 600;  // staff lines of (600 - 16 - 8) / 6 = 96 columns
        m.areaHeight = 500;
        options.staffPaneLines = 8;
    }
    void TearDown() override {
        ReleaseMovieDisplay();
        ResetBrowseState();
        StoreTest::TearDown();
    }
    // A movie written through the store.
    Handle Movie(const char* title, const std::vector<Staff>& staff = {}, const char* yearCountry = "",
                 uint8_t genre = 0, const char* supplement = nullptr, const std::string& memo = std::string(),
                 uint32_t date = 0, const char* reading = "ｴｲｶﾞ") {
        // The spec only points at the staff array and the memo, so both have to stay alive until
        // the record is built.
        std::vector<MovieStaffSpec> s;
        for (const Staff& e : staff) s.push_back({e.type, e.person, e.memo});
        MovieSpec spec;
        spec.reading = reading;
        spec.title = title;
        spec.date = date;
        spec.genreCode = genre;
        spec.staff = s.data();
        spec.staffCount = static_cast<int>(s.size());
        spec.yearCountry = yearCountry;
        spec.supplement = supplement;
        spec.memo = memo.c_str();
        // A size of 0 would mean that no record was built. CommitMovie is given no record, so the
        // build into MovieRecordBuffer has to come directly before it.
        EXPECT_GT(BuildMovieRecord(MovieRecordBuffer, sizeof MovieRecordBuffer, spec), 0u) << title;
        Handle h = CommitMovie(0, 0);
        EXPECT_NE(h, kNull);
        return h;
    }
    MovieDisplay Show(Handle movie) {
        MovieDisplay d;
        EXPECT_EQ(PrepareMovieDisplay(movie, 4, in, &d), kDisplayShown);
        return d;
    }
    // Staff usable width for a number of columns of the staff font.
    void StaffColumns(int columns) { in.metrics.areaWidth = columns * 6 + 16 + 8; }

    Handle kurosawa = kNull, mifune = kNull, shimura = kNull, hashimoto = kNull;
    DisplayOptions options;
    DisplayInputs in;
};

TEST_F(MovieDisplayTest, InfoPaneItemsWithTheOptions) {
    // A genre code holds the genre of level 0 in its high four bits and that of level 1 in its low
    // four: 0x12 is SF and ドラマ. The supplements are split into several literals because a hex
    // escape takes in every hex digit that follows, so the digits of 120 would otherwise become
    // part of the control byte.
    struct Case {
        const char* what;
        const char* yearCountry;
        uint8_t genre;
        const char* supplement;
        bool oneItemPerLine, hideGenres, hideSupplement, yearCountryInTitle;
        const char* info;
        const char* title;
    } cases[] = {
        {"on one line", "1999/日本", 0x12, nullptr, false, false, false, false, "1999/日本／SF-ドラマ", "題"},
        {"one item per line", "1999/日本", 0x12, nullptr, true, false, false, false,
         "製作年/国：1999/日本\r\nジャンル：SF/ドラマ", "題"},
        {"genre 2 named as genre 1", "1999/日本", 0x13, nullptr, false, false, false, false, "1999/日本／SF", "題"},
        {"genre 1 alone", "", 0x10, nullptr, true, false, false, false, "ジャンル：SF", "題"},
        {"genres hidden", "1999/日本", 0x12, nullptr, false, true, false, false, "1999/日本", "題"},
        {"year and country in the title", "1999/日本", 0x12, nullptr, false, false, false, true, "SF-ドラマ",
         "題(1999/日本)"},
        {"equal item codes joined", "1999/日本", 0, "\x11" "120" "\x11" "130" "\x12" "Ran", false, false, false, false,
         "1999/日本／上映時間：120、130／原題：Ran", "題"},
        {"joined, one per line", "1999/日本", 0, "\x11" "120" "\x11" "130" "\x12" "Ran", true, false, false, false,
         "製作年/国：1999/日本\r\n上映時間：120、130\r\n原題：Ran", "題"},
        {"unnamed items are never joined", "", 0, "\x10" "a" "\x10" "b", false, false, false, false, "a／b", "題"},
        {"an undefined item shows its value", "", 0, "\x15" "x" "\x15" "y", false, false, false, false, "x、y", "題"},
        {"text before the first code", "", 0, "free" "\x11" "90", false, false, false, false, "free／上映時間：90", "題"},
        {"an empty item is skipped", "", 0, "\x11" "\x12" "Ran", false, false, false, false, "原題：Ran", "題"},
        {"supplement hidden", "1999/日本", 0, "\x11" "120", false, false, true, false, "1999/日本", "題"},
        {"nothing", "", 0, nullptr, false, false, false, false, "", "題"},
    };
    for (const Case& c : cases) {
        // All four options are set for each case, so none carries over from the case before.
        options.oneItemPerLine = c.oneItemPerLine;
        options.hideGenres = c.hideGenres;
        options.hideSupplement = c.hideSupplement;
        options.yearCountryInTitle = c.yearCountryInTitle;
        MovieDisplay d = Show(Movie("題", {}, c.yearCountry, c.genre, c.supplement));
        EXPECT_STREQ(d.infoText, c.info) << c.what;
        EXPECT_STREQ(d.titleText, c.title) << c.what;
        // Without any item the pane is left out altogether and not shown as an empty line.
        EXPECT_EQ(d.panes[kPaneInfo].shown, c.info[0] != 0) << c.what;
        EXPECT_FALSE(StatusWord & kStatusUnnamedItems) << c.what;
    }
}

TEST_F(MovieDisplayTest, ALongItemValueIsCutByWholeCharactersToItsBuffer) {
    std::string value;
    for (int i = 0; i < 100; ++i) value += "あ";
    std::string supplement = "\x11" + value;
    MovieDisplay d = Show(Movie("題", {}, "", 0, supplement.c_str()));
    // 128 bytes with the NUL: the label's 10 bytes and 58 whole characters
    std::string expected = "上映時間：" + value.substr(0, 116);
    EXPECT_EQ(d.infoText, expected);
}

TEST_F(MovieDisplayTest, AMovieWithOnlyATitleShowsTheTitleAndTheMemo) {
    MovieDisplay d = Show(Movie("七人の侍", {}, "", 0, nullptr, "メモ\r\n二行目"));
    EXPECT_STREQ(d.titleText, "七人の侍");
    EXPECT_FALSE(d.panes[kPaneInfo].shown);
    EXPECT_FALSE(d.panes[kPaneStaff].shown);
    EXPECT_EQ(d.staffHeight, 0);
    // The memo pane is placed but not counted here; the title is the one block.
    EXPECT_EQ(d.shownBlocks, 1);
    EXPECT_STREQ(d.memoText, "メモ\r\n二行目");
    EXPECT_TRUE(d.setMemoText);
    EXPECT_EQ(d.hitCount, 0);
    // the title is centred: 8 bytes of 8 pixels in 600
    const PanePlace& t = d.panes[kPaneTitle];
    EXPECT_TRUE(d.titleCentred);
    // The title's 64 pixels leave 536 free, half of it on each side: 177 + 268 = 445. The pane is
    // 8 pixels wider than its text.
    EXPECT_EQ(t.x, 177 + (600 - 64) / 2);
    EXPECT_EQ(t.width, 64 + 8);
    EXPECT_EQ(t.y, 26);
    EXPECT_EQ(t.height, 17 + 2);
    const PanePlace& m = d.panes[kPaneMemo];
    EXPECT_EQ(m.x, 177);
    EXPECT_EQ(m.y, 26 + 19);
    EXPECT_EQ(m.width, 600);
    EXPECT_EQ(m.height, 500 - 19);
    EXPECT_EQ(d.memoTop, 45);
}

TEST_F(MovieDisplayTest, PanesStackFromTheTopOfTheDisplayArea) {
    options.oneItemPerLine = true;
    // six items: four lines shown, with the scroll bar
    const char* supplement = "\x11" "1" "\x12" "2" "\x10" "3" "\x10" "4" "\x10" "5";
    MovieDisplay d = Show(Movie("題", {{kDirector, kurosawa}}, "1999/日本", 0, supplement));
    const PanePlace& info = d.panes[kPaneInfo];
    // The year and country item and five supplement items take a line each. Above four lines the
    // pane stops growing and gets a scroll bar.
    EXPECT_EQ(d.infoLines, 6);
    EXPECT_TRUE(info.shown);
    EXPECT_TRUE(info.scrollBar);
    EXPECT_EQ(info.x, 177 + 6);
    // The pane is inset by 6 pixels on both sides, which gives 588; with a scroll bar it reaches 6
    // further to the right, 594.
    EXPECT_EQ(info.width, 600 - 12 + 6);
    EXPECT_EQ(info.y, 26 + 19);
    EXPECT_EQ(info.height, 4 * 14 + 2);
    const PanePlace& staff = d.panes[kPaneStaff];
    EXPECT_EQ(staff.x, 177);
    // Each pane starts where the one above ends: title 26 to 45, information 45 to 103, staff 103
    // to 125, and the memo takes the rest.
    EXPECT_EQ(staff.y, info.y + info.height);
    EXPECT_EQ(staff.width, 600);
    EXPECT_EQ(staff.height, 14 + 8);
    EXPECT_FALSE(staff.scrollBar);
    EXPECT_EQ(d.staffHeight, staff.height);
    EXPECT_EQ(d.memoTop, staff.y + staff.height);
    EXPECT_EQ(d.shownBlocks, 3);

    // the same background leaves a gap of two pixels; two lines need no scroll bar
    options.oneItemPerLine = false;
    in.metrics.titleInfoSameBackground = true;
    d = Show(Movie("題", {}, "1999/日本", 0x12));
    EXPECT_EQ(d.panes[kPaneInfo].y, 26 + 19 + 2);
    EXPECT_EQ(d.panes[kPaneInfo].height, 14 + 2);
    EXPECT_FALSE(d.panes[kPaneInfo].scrollBar);
    EXPECT_EQ(d.panes[kPaneInfo].width, 588);
}

TEST_F(MovieDisplayTest, TheMemoPaneNeverStartsBelowTheClientArea) {
    std::vector<Staff> staff;
    for (Handle p : {kurosawa, mifune, shimura, hashimoto}) staff.push_back({kCast, p});
    in.metrics.areaHeight = 60;
    options.staffPaneLines = 20;
    MovieDisplay d = Show(Movie("題", staff, "1999/日本"));
    EXPECT_EQ(options.staffPaneLines, 6);  // (60 / 2) / 14 = 2 lines is too few
    EXPECT_EQ(d.panes[kPaneStaff].height, 4 * 14 + 8);
    // The title's 19, the information pane's 16 and the staff pane's 64 pixels add up to 99, more
    // than the area's 60. The memo's top is therefore held at the lower edge, 86, and its height
    // comes out as 0 and not negative.
    EXPECT_EQ(d.memoTop, 26 + 60);
    EXPECT_EQ(d.panes[kPaneMemo].height, 0);
}

TEST_F(MovieDisplayTest, TitlesTooLongForTheirLineAreNotCentred) {
    std::string title;
    while (title.size() < 254) title += "題";
    title += "x";  // 255 bytes
    MovieDisplay d = Show(Movie(title.c_str()));
    EXPECT_EQ(d.titleText, title);
    EXPECT_FALSE(d.titleCentred);
    // 75 columns of 8 pixels: 255 bytes take four lines
    EXPECT_EQ(d.panes[kPaneTitle].height, 4 * 17 + 2);
    EXPECT_EQ(d.panes[kPaneTitle].x, 177);
    EXPECT_EQ(d.panes[kPaneTitle].width, 600);
    // one line whose width with two characters to spare does not fit is not centred either
    in.metrics.areaWidth = 8 * 10;
    d = Show(Movie("十文字の題名"));  // 12 bytes: two lines in 10 columns
    EXPECT_FALSE(d.titleCentred);
    d = Show(Movie("八文字題名"));  // 10 bytes: one line, but without room to spare
    EXPECT_FALSE(d.titleCentred);
    // The 10 bytes fill the 80 pixels exactly and still make one line; centring asks for 80 + 16 =
    // 96.
    EXPECT_EQ(d.panes[kPaneTitle].height, 19);
    d = Show(Movie("四字題名"));  // 8 bytes + 16 = 80: centred
    EXPECT_TRUE(d.titleCentred);
}

TEST_F(MovieDisplayTest, TheWindowCanCountThePaneLines) {
    // The lambda captures nothing, so it converts to a plain function pointer; the counter reaches
    // it through countContext and has to live as long as the inputs are used.
    in.metrics.countLines = [](void* context, MoviePane pane, const char* text, int width) {
        ++*static_cast<int*>(context);
        return pane == kPaneTitle ? 2 : 5;
    };
    int calls = 0;
    in.metrics.countContext = &calls;
    MovieDisplay d = Show(Movie("題", {}, "1999/日本"));
    // One call each for the title and the information pane. Their line counts are taken as given:
    // the one-character title is treated as two lines and not centred, and five information lines
    // bring the scroll bar.
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(d.titleCentred);
    EXPECT_EQ(d.panes[kPaneTitle].height, 2 * 17 + 2);
    EXPECT_TRUE(d.panes[kPaneInfo].scrollBar);
}

TEST_F(MovieDisplayTest, StaffTexts) {
    // Names of one staff type follow a single label, and further lines are indented by the label's
    // width. Two types merge under a joint label if they list the same persons in the same order
    // with the same annotations, even with another type between them. At 14 columns 監督･脚本: takes
    // 10 and the name 6, 16 in all, so the types stay apart.
    Staff director{kDirector, kurosawa}, writer{kWriter, kurosawa}, castA{kCast, mifune}, castB{kCast, shimura};
    struct Case {
        const char* what;
        std::vector<Staff> staff;
        const char* delimiter;
        int columns;
        const char* text;
    } cases[] = {
        {"one name per line without a delimiter", {director, castA, castB}, "", 96,
         "監督:黒澤明\r\n出演:三船敏郎\r\n     志村喬"},
        {"joined by the delimiter", {director, castA, castB}, "･", 96, "監督:黒澤明\r\n出演:三船敏郎･志村喬"},
        {"a double-byte delimiter", {castA, castB}, "、", 96, "出演:三船敏郎、志村喬"},
        {"監督 and 脚本 merged", {director, writer, castA}, "･", 96, "監督･脚本:黒澤明\r\n出演:三船敏郎"},
        {"a later run merged", {director, castA, writer}, "･", 96, "監督･脚本:黒澤明\r\n出演:三船敏郎"},
        {"runs of two merged", {director, {kDirector, hashimoto}, writer, {kWriter, hashimoto}}, "･", 96,
         "監督･脚本:黒澤明･橋本忍"},
        {"no merging without a delimiter", {director, writer}, "", 96, "監督:黒澤明\r\n脚本:黒澤明"},
        {"no merging of other annotations", {{kDirector, kurosawa, "a"}, writer}, "･", 96,
         "監督:黒澤明(a)\r\n脚本:黒澤明"},
        {"no merging of another order", {director, {kDirector, hashimoto}, {kWriter, hashimoto}, writer}, "･", 96,
         "監督:黒澤明･橋本忍\r\n脚本:橋本忍･黒澤明"},
        {"no merging of another count", {director, writer, {kWriter, hashimoto}}, "･", 96,
         "監督:黒澤明\r\n脚本:黒澤明･橋本忍"},
        {"merging stops when the name would not fit", {director, writer}, "･", 14, "監督:黒澤明\r\n脚本:黒澤明"},
        {"an annotation", {{kCast, mifune, "菊千代"}}, "", 96, "出演:三船敏郎(菊千代)"},
        {"the next name on a continuation line", {castA, castB}, "･", 16, "出演:三船敏郎\r\n     志村喬"},
        {"an undefined staff type", {{kUndefinedType, mifune}}, "", 96, "?:三船敏郎"},
        {"a long type name cut to leave three characters", {{kLongType, mifune}}, "", 16,
         "撮影監督補佐:三\r\n             船\r\n             敏\r\n             郎"},
    };
    for (const Case& c : cases) {
        StaffColumns(c.columns);
        // At 16 columns the first cast line takes 5 + 8 = 13 and the delimiter with the next name
        // 7 more, so that name moves down and the delimiter is dropped. The long type name is cut
        // to 12 bytes and a colon, which leaves 3 columns, room for one double-byte character per
        // line.
        in.staffNameDelimiter = c.delimiter;
        MovieDisplay d = Show(Movie("題", c.staff));
        EXPECT_STREQ(d.staffText, c.text) << c.what;
        EXPECT_TRUE(d.panes[kPaneStaff].shown) << c.what;
        for (const std::string& line : LinesOf(d.staffText))
            EXPECT_LE(static_cast<int>(line.size()), c.columns) << c.what << ": " << line;
    }
}

TEST_F(MovieDisplayTest, ALongNameWrapsUnderTheLabelByWholeCharacters) {
    Handle longName = AddPerson("ﾅｶﾞｲﾅﾏｴ", "寿限無寿限無五劫の擦り切れ");  // 26 bytes
    // After the label's 5 columns 11 remain, which hold five double-byte characters. The 13
    // characters of the name therefore break into 5, 5 and 3, and the annotation still fits behind
    // the last part.
    StaffColumns(16);
    in.staffNameDelimiter = "･";
    MovieDisplay d = Show(Movie("題", {{kCast, mifune}, {kCast, longName, "役"}}));
    EXPECT_STREQ(d.staffText,
                 "出演:三船敏郎\r\n"
                 "     寿限無寿限\r\n"
                 "     無五劫の擦\r\n"
                 "     り切れ(役)");
    EXPECT_EQ(d.staffLines, 4);
    // one hit per line of the name, none for the annotation
    ASSERT_EQ(d.hitCount, 4);
    EXPECT_EQ(d.hits[1].person, longName);
    EXPECT_EQ(d.hits[1].left, 5 * 6);
    EXPECT_EQ(d.hits[1].right, 15 * 6);
    EXPECT_EQ(d.hits[1].top, 14);
    EXPECT_EQ(d.hits[3].left, 5 * 6);
    EXPECT_EQ(d.hits[3].right, 11 * 6);
    EXPECT_EQ(d.hits[3].top, 3 * 14);
    EXPECT_EQ(d.hits[3].bottom, 4 * 14);
}

TEST_F(MovieDisplayTest, ControlBytesAndHalfCharactersOfADamagedFileStartNoLine) {
    Handle broken = AddPerson("ｺﾜﾚ", "改\r\n行");
    // 0x82 is the first byte of a double-byte character whose second byte is missing.
    Handle cut = AddPerson("ｷﾚ", "名\x82");
    in.staffNameDelimiter = "･";
    MovieDisplay d = Show(Movie("題", {{kCast, broken}, {kCast, cut}, {kDirector, kurosawa}}));
    // CR and LF each become a space, so the name keeps its length without breaking the line. The
    // lone lead byte is dropped, which the hit's width of two columns below confirms.
    EXPECT_STREQ(d.staffText, "出演:改  行･名\r\n監督:黒澤明");
    EXPECT_EQ(d.staffLines, 2);
    EXPECT_EQ(d.hits[1].right - d.hits[1].left, 2 * 6);
    // a delimiter of half a character is none
    in.staffNameDelimiter = "\x82";
    d = Show(Movie("題", {{kCast, mifune}, {kCast, shimura}}));
    // With that delimiter discarded the names go one to a line, just as with an empty one.
    EXPECT_STREQ(d.staffText, "出演:三船敏郎\r\n     志村喬");
}

TEST_F(MovieDisplayTest, TheStaffHitListFindsThePersonUnderAPoint) {
    in.staffNameDelimiter = "･";
    // The hit list is kept by the display code, not in the returned struct: StaffPersonAt answers
    // for the movie prepared last.
    MovieDisplay d = Show(Movie("題", {{kDirector, kurosawa}, {kCast, mifune, "菊千代"}, {kCast, shimura}}));
    ASSERT_STREQ(d.staffText, "監督:黒澤明\r\n出演:三船敏郎(菊千代)･志村喬");
    ASSERT_EQ(d.hitCount, 3);
    struct {
        int x, y, firstLine;
        Handle person;
    } cases[] = {
        {5 * 6, 0, 0, kurosawa},
        {11 * 6 - 1, 13, 0, kurosawa},
        {11 * 6, 0, 0, kNull},          // right of the name
        {4 * 6, 0, 0, kNull},           // the label
        {5 * 6, 14, 0, mifune},
        {13 * 6, 14, 0, kNull},         // the annotation is no part of the name
        {22 * 6, 20, 0, shimura},       // after "(菊千代)･"
        {5 * 6, 0, 1, mifune},          // scrolled by a line
        {5 * 6, 30, 0, kNull},
    };
    for (auto& c : cases)
        EXPECT_EQ(StaffPersonAt(c.x, c.y, c.firstLine, 14), c.person) << c.x << "," << c.y << " " << c.firstLine;
    // Clearing drops the hit list together with the displayed movie, so a point that hit before
    // finds nobody.
    ClearMovieDisplay();
    EXPECT_EQ(StaffPersonAt(5 * 6, 0, 0, 14), kNull);
    EXPECT_EQ(DisplayedMovie(), kNull);
}

TEST_F(MovieDisplayTest, StaffPaneLinesAreLimitedAndStoredBack) {
    std::vector<Staff> staff;
    for (Handle p : {kurosawa, mifune, shimura, hashimoto}) staff.push_back({kCast, p});
    Handle movie = Movie("題", staff);
    // The stored number is first limited to the lines that fit in half the area, and a result
    // below three is replaced by six. With 8 stored and a height of 100, 50 / 14 gives 3; with 70,
    // 35 / 14 gives 2 and so 6. The pane then shows that many lines or the text's four, whichever
    // is less.
    struct {
        int stored, areaHeight;
        int expectStored, shownLines;
        bool scroll;
    } cases[] = {
        {2, 500, 6, 4, false},    // below three: six
        {8, 500, 8, 4, false},    // the text's four lines
        {3, 500, 3, 3, true},     // more lines than that: the scroll bar
        {8, 100, 3, 3, true},     // (100 / 2) / 14 = 3
        {8, 70, 6, 4, false},     // (70 / 2) / 14 = 2: six
        {0, 500, 6, 4, false},
    };
    for (auto& c : cases) {
        options.staffPaneLines = static_cast<uint8_t>(c.stored);
        in.metrics.areaHeight = c.areaHeight;
        MovieDisplay d = Show(movie);
        EXPECT_EQ(options.staffPaneLines, c.expectStored) << c.stored << " " << c.areaHeight;
        EXPECT_EQ(d.panes[kPaneStaff].height, c.shownLines * 14 + 8) << c.stored << " " << c.areaHeight;
        EXPECT_EQ(d.panes[kPaneStaff].scrollBar, c.scroll) << c.stored << " " << c.areaHeight;
        EXPECT_EQ(d.staffLines, 4);
    }
}

TEST_F(MovieDisplayTest, AFailedReadLeavesEverythingAsItWas) {
    Handle shown = Movie("表示中", {{kDirector, kurosawa}}, "1999/日本", 0, nullptr, "前のメモ");
    Handle other = Movie("別の映画", {{kCast, mifune}}, "2000/米", 0, nullptr, "別のメモ");
    MovieDisplay before = Show(shown);
    // Copied into strings, so that the comparisons at the end would notice a text overwritten in
    // place.
    std::string title = before.titleText, info = before.infoText, staff = before.staffText;
    CurrentRecord record = CurrentRecordArea;
    DisplayHistoryRing history = DisplayHistory;
    // A successful display would raise this value to six and store it back; finding 2 afterwards
    // proves that the options were not touched before the read failed.
    options.staffPaneLines = 2;

    // The record could otherwise still be in the read window, and no file read would take place
    // for the fault to hit.
    DropReadWindow();
    sys.FailNth(FileOp::Read, 1, kErrReadFault);
    // The error message waits for an answer, so it is queued before the call.
    sys.QueueAnswer(kIdOk);
    MovieDisplay after;
    EXPECT_EQ(PrepareMovieDisplay(other, 4, in, &after), kDisplayFailed);
    ASSERT_EQ(sys.boxes.size(), 1u);
    EXPECT_EQ(sys.boxes[0].text.substr(0, 4), "062 ");
    EXPECT_TRUE(StatusWord & kStatusFatalIo);
    EXPECT_EQ(DisplayedMovie(), shown);
    EXPECT_EQ(CurrentRecordArea.infoLength, record.infoLength);
    EXPECT_EQ(CurrentRecordArea.staffMemoLength, record.staffMemoLength);
    EXPECT_EQ(CurrentRecordArea.flags, record.flags);
    EXPECT_EQ(std::memcmp(record.text, CurrentRecordArea.text, sizeof record.text), 0);
    // The area holds the information text and, from infoLength on, the memo, which has to be the
    // old movie's still.
    EXPECT_STREQ(CurrentRecordArea.text + CurrentRecordArea.infoLength, "前のメモ");
    EXPECT_EQ(std::memcmp(&history, &DisplayHistory, sizeof history), 0);
    EXPECT_EQ(options.staffPaneLines, 2);
    EXPECT_EQ(before.titleText, title);
    EXPECT_EQ(before.infoText, info);
    EXPECT_EQ(before.staffText, staff);
    // The hit list is part of what must survive: the point still finds the director of the movie
    // shown before.
    EXPECT_EQ(StaffPersonAt(5 * 6, 0, 0, 14), kurosawa);
}

TEST_F(MovieDisplayTest, NoMemoryForTheTextsLeavesEverythingAsItWas) {
    Handle shown = Movie("表示中", {{kDirector, kurosawa}});
    MovieDisplay before = Show(shown);
    std::string staff = before.staffText;
    std::vector<Staff> many;
    // Forty entries need more room than the single one of the movie on display, so its buffers do
    // not suffice and memory has to be allocated.
    for (int i = 0; i < 40; ++i) many.push_back({kCast, i % 2 ? mifune : shimura});
    Handle other = Movie("別の映画", many);
    sys.FailAlways(FileOp::Alloc);
    sys.QueueAnswer(kIdOk);
    MovieDisplay after;
    EXPECT_EQ(PrepareMovieDisplay(other, 4, in, &after), kDisplayFailed);
    ASSERT_EQ(sys.boxes.size(), 1u);
    EXPECT_EQ(sys.boxes[0].text.substr(0, 4), "085 ");
    EXPECT_EQ(DisplayedMovie(), shown);
    EXPECT_EQ(before.staffText, staff);
    sys.ClearFaults();
    // The same call succeeds once memory is available, so the failed attempt left nothing behind
    // that blocks it.
    EXPECT_EQ(PrepareMovieDisplay(other, 4, in, &after), kDisplayShown);
}

TEST_F(MovieDisplayTest, DisplayingRecordsHistoryAndFollowsTheMemoEditing) {
    Handle a = Movie("甲", {}, "", 0, nullptr, "甲のメモ");
    Handle b = Movie("乙", {}, "", 0, nullptr, "乙のメモ");
    MovieDisplay d;
    // Neither a null movie nor a relayout with no movie on display counts as a failure; both
    // report that there is nothing to show.
    EXPECT_EQ(PrepareMovieDisplay(kNull, 4, in, &d), kDisplayNothing);
    EXPECT_EQ(RelayoutMovieDisplay(in, &d), kDisplayNothing);
    d = Show(a);
    EXPECT_TRUE(d.firstShow);
    EXPECT_TRUE(StatusWord & kStatusPanesVisible);
    EXPECT_EQ(DisplayHistory.entries[DisplayHistory.current], a);
    EXPECT_EQ(DisplayedMovie(), a);
    EXPECT_EQ(DisplayedSourcePane(), 4);

    // The flag works for one display only: the display of 乙 stays out of the history and clears
    // the flag, so the history still points at 甲.
    StatusWord |= kStatusNoHistory;
    MovieDisplay e;
    ASSERT_EQ(PrepareMovieDisplay(b, 6, in, &e), kDisplayShown);
    EXPECT_FALSE(e.firstShow);
    EXPECT_FALSE(StatusWord & kStatusNoHistory);
    EXPECT_EQ(DisplayHistory.entries[DisplayHistory.current], a);
    EXPECT_EQ(DisplayedSourcePane(), 6);
    EXPECT_STREQ(e.memoText, "乙のメモ");
    EXPECT_STREQ(CurrentRecordArea.text + CurrentRecordArea.infoLength, "乙のメモ");

    // while the memo is edited only the memo pane's own relayout runs, and leaves the memo
    StatusWord |= kStatusMemoEditing;
    // Another movie must not replace the one whose memo is being edited, so the call does nothing
    // and 乙 stays.
    EXPECT_EQ(PrepareMovieDisplay(a, 4, in, &d), kDisplayNothing);
    EXPECT_EQ(DisplayedMovie(), b);
    in.metrics.areaWidth = 300;
    ASSERT_EQ(RelayoutMovieDisplay(in, &d), kDisplayShown);
    // The relayout gives new places to the panes but tells the window not to set the memo text,
    // which would overwrite what the user has typed.
    EXPECT_FALSE(d.setMemoText);
    EXPECT_STREQ(d.titleText, "乙");
    EXPECT_EQ(d.panes[kPaneMemo].width, 300);
}

TEST_F(MovieDisplayTest, TheDisplayAndTheSelectionFollowTheStoresChanges) {
    Handle a = Movie("甲", {{kDirector, kurosawa}}, "", 0, nullptr, "甲のメモ");
    Handle b = Movie("乙");
    Show(a);
    TitleRecord.selected = a;
    // A rewrite may hand back a different handle, so the displayed movie and the selected entry
    // are compared with the returned one and not with the old.
    Handle rewritten = RewriteWithMemo(a, 20);
    ASSERT_NE(rewritten, kNull);
    EXPECT_EQ(DisplayedMovie(), rewritten);
    EXPECT_EQ(TitleRecord.selected, rewritten);
    MovieDisplay d;
    // The relayout still finds the record under the handle that the rewrite returned.
    EXPECT_EQ(RelayoutMovieDisplay(in, &d), kDisplayShown);

    // Deletion asks for confirmation, and the answer has to be waiting before the call.
    sys.QueueAnswer(kIdYes);
    DeleteMovie(rewritten);
    EXPECT_EQ(DisplayedMovie(), kNull);
    EXPECT_EQ(TitleRecord.selected, kNull);
    EXPECT_EQ(RelayoutMovieDisplay(in, &d), kDisplayNothing);
    // another movie's rewrite does not bring the deleted one back
    RewriteWithMemo(b, 10);
    EXPECT_EQ(DisplayedMovie(), kNull);
    EXPECT_EQ(TitleRecord.selected, kNull);
}

TEST_F(MovieDisplayTest, TheImageButtonFollowsTheImageName) {
    // The record is built by hand because the Movie helper takes no image name.
    MovieSpec spec;
    spec.reading = "ｶﾞｿﾞｳ";
    spec.title = "画像";
    spec.yearCountry = "1999";
    spec.imageName = "a.jpg";
    ASSERT_GT(BuildMovieRecord(MovieRecordBuffer, sizeof MovieRecordBuffer, spec), 0u);
    Handle withImage = CommitMovie(0, 0);
    EXPECT_TRUE(Show(withImage).hasImage);
    EXPECT_FALSE(Show(Movie("無し")).hasImage);
}

TEST_F(MovieDisplayTest, LargeMoviesDisplayWithoutCutCharacters) {
    std::string title;
    while (title.size() < 254) title += "長";
    title += "x";
    std::vector<Handle> persons;
    std::vector<Staff> staff;
    for (int i = 0; i < 200; ++i) {
        std::string name = "人名" + std::to_string(i) + "番目の方";
        std::string reading = "ｼﾞﾝﾒｲ" + std::to_string(i);
        persons.push_back(AddPerson(reading.c_str(), name.c_str()));
        // The first hundred persons are cast and the rest have the long type name, which has to be
        // cut in the narrow layouts. Every seventh entry carries an annotation, starting with the
        // first.
        staff.push_back({static_cast<uint8_t>(i < 100 ? kCast : kLongType), persons.back(), i % 7 ? nullptr : "役名"});
    }
    std::string memo;
    while (memo.size() < 3600) memo += "メモの一行\r\n";
    in.staffNameDelimiter = "、";
    // 96 columns hold several names to a line, 30 leave little beside the long label, and 9 break
    // nearly everything.
    for (int columns : {96, 30, 9}) {
        StaffColumns(columns);
        MovieDisplay d = Show(Movie(title.c_str(), staff, "1999/日本", 0x12, nullptr, memo));
        EXPECT_EQ(d.titleText, title);
        EXPECT_EQ(d.memoText, memo);
        std::string text = d.staffText;
        EXPECT_TRUE(WholeCharsOnly(text)) << columns;
        std::vector<std::string> lines = LinesOf(text);
        // Splitting the text at CR LF must give the same count as staffLines, from which the
        // pane's height and scroll bar are derived.
        EXPECT_EQ(static_cast<int>(lines.size()), d.staffLines) << columns;
        for (const std::string& line : lines) {
            EXPECT_TRUE(WholeCharsOnly(line)) << columns << ": " << line;
            EXPECT_LE(static_cast<int>(line.size()), columns) << columns << ": " << line;
        }
        // every person is shown and can be hit
        std::vector<bool> hit(persons.size());
        for (int i = 0; i < d.hitCount; ++i) {
            for (size_t p = 0; p < persons.size(); ++p) hit[p] = hit[p] || d.hits[i].person == persons[p];
        }
        for (size_t p = 0; p < persons.size(); ++p) {
            EXPECT_TRUE(hit[p]) << columns << " " << p;
            // In the narrower layouts a name may be split by a line break, so only the widest text
            // is searched for it in one piece.
            if (columns == 96) {
                EXPECT_NE(text.find("人名" + std::to_string(p) + "番"), std::string::npos);
            }
        }
    }
}

TEST_F(MovieDisplayTest, AThirtyThousandByteMemoCountsItsLinesByWholeCharacters) {
    std::string memo;
    while (memo.size() < 30000) memo += "あいうえおかきくけこ";  // 20 bytes
    // 1500 repeats make 15000 characters. 30 columns take 15 to a line and give 1000 lines; 32
    // take 16, and 937.5 is rounded up to 938.
    EXPECT_EQ(CountTextLines(memo.c_str(), 6 * 30, 6), 1000);
    EXPECT_EQ(CountTextLines(memo.c_str(), 6 * 31, 6), 1000);  // no half character on a line
    EXPECT_EQ(CountTextLines(memo.c_str(), 6 * 32, 6), 938);
    EXPECT_TRUE(MemoScrollBarShown(1000, 400, 14));
}

TEST_F(MovieDisplayTest, SmallRules) {
    // Every text is eight columns wide. Only a complete date shortens the year to two digits; a
    // missing day or month keeps all four and leaves its own place blank.
    struct {
        PackedDate date;
        const char* text;
    } dates[] = {
        {PackDate(2004, 12, 25), "04.12.25"},
        {PackDate(1999, 1, 5), "99. 1. 5"},
        {PackDate(2004, 0, 0), "2004    "},
        {PackDate(2004, 5, 0), "2004. 5 "},
        {0, "        "},
    };
    // Eight characters and the NUL.
    char out[9];
    for (auto& d : dates) {
        ViewingDateText(out, d.date);
        EXPECT_STREQ(out, d.text) << d.date;
    }
    // The date stands nine characters of 6 pixels from the right edge, but not left of the third
    // argument: 240 - 54 = 186 is raised to 200.
    EXPECT_EQ(ViewingDateX(400, 6, 200), 400 - 54);
    EXPECT_EQ(ViewingDateX(240, 6, 200), 200);
    EXPECT_EQ(MemoTabStops(kFlagMemoTabWidth4), 16);
    EXPECT_EQ(MemoTabStops(0), 32);
    // The height is divided by the line height and kept between 3 and 255, the most that the
    // one-byte staffPaneLines can store: 14 / 14 = 1 becomes 3, and 10000 / 14 = 714 becomes 255.
    EXPECT_EQ(StaffLinesFromHeight(14, 14), 3);
    EXPECT_EQ(StaffLinesFromHeight(100, 14), 7);
    EXPECT_EQ(StaffLinesFromHeight(10000, 14), 255);
    EXPECT_FALSE(MemoScrollBarShown(28, 400, 14));  // (400 - 2) / 14 = 28
    EXPECT_TRUE(MemoScrollBarShown(29, 400, 14));
    // An empty text is one line, and a CR LF at the end opens another, empty one.
    struct {
        const char* text;
        int columns, lines;
    } counts[] = {
        {"", 10, 1},
        {"abc", 3, 1},
        {"abcd", 3, 2},
        {"ab\r\ncd", 10, 2},
        {"ab\r\n", 10, 2},
        {"aあ", 2, 2},       // the double-byte character goes whole to the next line
        {"あいう", 1, 3},     // narrower than a character: one per line
    };
    for (auto& c : counts) EXPECT_EQ(CountTextLines(c.text, c.columns * 6, 6), c.lines) << c.text;

    Handle movie = Movie("日付", {}, "", 0, nullptr, "", PackDate(2003, 7, 14));
    // Committing a movie does not display it, so there is no date until Show runs.
    EXPECT_EQ(DisplayedViewingDate(), 0u);
    Show(movie);
    EXPECT_EQ(DisplayedViewingDate(), PackDate(2003, 7, 14));
}

}  // namespace
}  // namespace kv
