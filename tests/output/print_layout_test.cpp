// The printed title lists, checked on the recorded draw calls: both forms, their columns,
// headings and page breaks, the page range, the slot range, the staff lines, the dialog's
// checks and confirmation, and the printer's refusals.
//
// The recorder's "漢" is 20 x 20, so the half-width character is 10 wide and a line 23 high.
// The test printer has 100 dots per inch and a page of 1100 x 330 dots: margins of 50, a
// printable area of 1000 x 230, and so the page number and 9 lines on each page. A line at
// y has the box top 52 + y and bottom 73 + y.
#include "output/print_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "index/dates.h"
#include "output/export.h"
#include "output/print_recorder.h"
#include "store/store_fixture.h"
#include "support/reading_key.h"

namespace kv {
namespace {

using Lines = std::vector<std::string>;

// The box top of the n-th line of a page (0 is the page number's).
int Top(int line) { return 52 + 23 * line; }

class PrintTest : public StoreTest {
public:
    void SetUp() override {
        StoreTest::SetUp();
        Define("監督", 0x0000);
        Define("出演", 0x0101);
    }
    void Define(const char* name, uint16_t code) {
        int r;
        Handle d = InsertDefinition(&Model.staffTypes, name, code, &r);
        ASSERT_EQ(r, 0);
        WriteDefinition(&Catalogue, d, kBitsStaffOrItem);
    }
    // A reading in slot `slot` (0 to 43), ordered by n within the slot.
    static std::string Reading(int slot, int n) {
        char r[16];
        std::snprintf(r, sizeof r, "%c%03d", static_cast<char>(0xB1 + slot), n);
        return r;
    }
    Handle Film(const std::string& reading, const std::string& title, const char* yearCountry = "",
                std::vector<MovieStaffSpec> staff = {}, uint32_t date = 0) {
        MovieSpec m;
        m.reading = reading.c_str();
        m.title = title.c_str();
        m.yearCountry = yearCountry;
        m.staff = staff.data();
        m.staffCount = static_cast<int>(staff.size());
        m.date = date;
        EXPECT_GT(BuildMovieRecord(MovieRecordBuffer, sizeof MovieRecordBuffer, m), 0u);
        Handle h = CommitMovie(0, 0);
        EXPECT_NE(h, kNull);
        return h;
    }
    // `count` movies in a slot with titles of `bytes` bytes, numbered from `first`.
    void Films(int slot, int count, size_t bytes, int first = 0, std::vector<MovieStaffSpec> staff = {}) {
        for (int i = first; i < first + count; ++i) {
            std::string title = "T" + std::to_string(i);
            title.resize(bytes, 'x');
            Film(Reading(slot, i), title, "", staff);
        }
    }
    // A person whose name is `bytes` bytes long.
    Handle LongNamed(int n, size_t bytes) {
        std::string name = "N" + std::to_string(n);
        name.resize(bytes, 'n');
        return AddPerson(Reading(0, n).c_str(), name.c_str());
    }
    static PrintRequest Request(int from, int to, bool detailed) {
        PrintRequest r;
        r.fromSlot = from;
        r.toSlot = to;
        r.detailed = detailed;
        r.fontSize = 10;
        r.dotsPerInchX = r.dotsPerInchY = 100;
        r.pageWidth = 1100;
        r.pageHeight = 330;
        return r;
    }
    PageRecorder Print(const PrintRequest& request, PageRecorder recorder = PageRecorder()) {
        EXPECT_EQ(MarkSameNames(), 0);
        EXPECT_EQ(PrintList(request, &recorder), 0);
        EXPECT_EQ(recorder.misordered, 0);
        EXPECT_FALSE(recorder.Open());
        return recorder;
    }
};

TEST_F(PrintTest, ListFormFillsLinesWithCellsUnderCentredHeadings) {
    Film(Reading(0, 1), "ABC");
    Film(Reading(0, 2), "DE");
    Film(Reading(0, 3), "F");
    Film(Reading(5, 1), "GHIJ");
    // ア: widest 30, (20 + 1000) / (30 + 20) = 20 columns of 50; カ: widest 40, 17 columns of 58
    EXPECT_EQ(Print(Request(0, 44, false)).calls,
              (Lines{"font ＭＳ 明朝 13", "start",
                     "text 50,52,1050,73 R 1",
                     "text 50,75,1050,96 C 《 ア 》",
                     "text 50,98,80,119 L ABC", "text 100,98,130,119 L DE", "text 150,98,180,119 L F",
                     // one empty line before the next heading
                     "text 50,144,1050,165 C 《 カ 》",
                     "text 50,167,88,188 L GHIJ",
                     "end"}));
}

TEST_F(PrintTest, ListFormColumnsFollowTheWidestTitle) {
    struct {
        size_t widest;  // bytes of the slot's longest title
        int columns;
    } cases[] = {
        {1, 34},    // (20 + 1000) / (10 + 20)
        {30, 3},
        {49, 2},    // 490, just under half the width
        {50, 2},    // 500: one column by the rule, raised to 2
        {60, 2},    // wider than half the width: still 2 columns, each title cut to its cell
        {120, 2},   // wider than the whole width
    };
    for (auto& c : cases) {
        CreateCatalogue();
        Define("出演", 0x0101);
        Films(0, 1, c.widest);
        Films(0, 39, 1, 1);
        PageRecorder r = Print(Request(0, 0, false));
        int columnWidth = 1000 / c.columns;
        std::vector<int> firstRow;
        for (const auto& t : r.texts)
            if (t.sheet == 1 && t.box.top == Top(2)) firstRow.push_back(t.box.left);
        ASSERT_EQ(firstRow.size(), static_cast<size_t>(c.columns)) << c.widest;
        for (int i = 0; i < c.columns; ++i) EXPECT_EQ(firstRow[i], 50 + i * columnWidth) << c.widest;
        std::string title = "T0";
        title.resize(c.widest, 'x');
        const PageRecorder::Text* longest = r.Find(title);
        ASSERT_NE(longest, nullptr);
        EXPECT_EQ(longest->box.right - longest->box.left, columnWidth - 20) << c.widest;
    }
}

TEST_F(PrintTest, DetailedFormTitleLineDateAndStaff) {
    Handle kurosawa = AddPerson(Key("くろさわあきら").c_str(), "黒澤明");
    Handle mifune = AddPerson(Key("みふねとしろう").c_str(), "三船敏郎");
    Handle shimura = AddPerson(Key("しむらたかし").c_str(), "志村喬");
    Film(Reading(0, 1), "七人の侍", "1954/日本", {{0, kurosawa, "総監督"}, {1, mifune, nullptr}, {1, shimura, nullptr}},
         PackDate(2001, 3, 4));
    Film(Reading(0, 2), std::string(60, 'A'));  // no year and country, no date, no staff
    // the displayed movie's texts are not the printer's to change
    std::snprintf(CurrentRecordArea.text, sizeof CurrentRecordArea.text, "displayed");
    EXPECT_EQ(Print(Request(0, 0, true)).calls,
              (Lines{"font ＭＳ 明朝 13", "start",
                     "text 50,52,1050,73 R 1",
                     "text 50,75,1050,96 L 《 ア 》",
                     "text 50,98,1050,119 L 七人の侍 (1954/日本)",
                     // a short title line puts the date at half the width
                     "text 550,98,1050,119 L [2001. 3. 4]",
                     // indented by twice the width of 漢; staff memos are not printed
                     "text 90,121,1050,142 L 監督:黒澤明 出演:三船敏郎/志村喬",
                     "text 50,144,1050,165 L " + std::string(60, 'A'),
                     // a long one puts it at its end
                     "text 650,144,1050,165 L [   0. 0. 0]",
                     "end"}));
    EXPECT_STREQ(CurrentRecordArea.text, "displayed");
}

TEST_F(PrintTest, AMovieWhoseStaffDoesNotFitStartsANewPageWithItsTitle) {
    struct {
        int staffLines;
        int titleSheet, titleLine;
        int sheets;
    } cases[] = {
        {2, 1, 7, 1},    // title and 2 staff lines fill lines 7 to 9
        {3, 2, 1, 2},    // one line too many: all of it moves on
        {12, 2, 1, 3},   // longer than a page: begins on a page of its own and runs on
    };
    for (auto& c : cases) {
        CreateCatalogue();
        Define("出演", 0x0101);
        Films(0, 5, 2);  // the heading and 5 movies take lines 1 to 6
        std::vector<MovieStaffSpec> staff;
        for (int i = 0; i < c.staffLines; ++i) staff.push_back({1, LongNamed(i, 60), nullptr});  // a line each
        Film(Reading(0, 9), "Last", "", staff);
        PageRecorder r = Print(Request(0, 0, true));
        const PageRecorder::Text* title = r.Find("Last");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->sheet, c.titleSheet) << c.staffLines;
        EXPECT_EQ(title->box.top, Top(c.titleLine)) << c.staffLines;
        EXPECT_EQ(r.sheets, c.sheets) << c.staffLines;
        int staffSeen = 0;
        for (const auto& t : r.texts) {
            if (t.text.find("N") != 0 && t.text.find("出演:N") != 0) continue;
            ++staffSeen;
            EXPECT_EQ(t.box.left, 90) << "staff lines keep their indent on every page: " << t.text;
            EXPECT_TRUE(t.sheet > title->sheet || t.box.top > title->box.top) << t.text;
        }
        EXPECT_EQ(staffSeen, c.staffLines);
        EXPECT_EQ(r.Sheet(c.sheets).front().substr(0, 14), "50,52,1050,73 ") << "a page number tops each page";
    }
}

TEST_F(PrintTest, DetailedHeadingStaysWithTheFirstMovieOfItsSlot) {
    struct {
        int staffLines;  // of the first movie of the second slot
        int headingSheet, headingLine;
    } cases[] = {
        {0, 1, 8},  // empty line 7, heading 8, the movie 9
        {1, 2, 1},  // would leave the heading alone: both begin the next page
    };
    for (auto& c : cases) {
        CreateCatalogue();
        Define("出演", 0x0101);
        Films(0, 5, 2);
        std::vector<MovieStaffSpec> staff;
        for (int i = 0; i < c.staffLines; ++i) staff.push_back({1, LongNamed(i, 4), nullptr});
        Film(Reading(5, 1), "Ka", "", staff);
        PageRecorder r = Print(Request(0, 5, true));
        const PageRecorder::Text* heading = r.Find("《 カ 》");
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->sheet, c.headingSheet);
        EXPECT_EQ(heading->box.top, Top(c.headingLine));
        EXPECT_EQ(heading->align, kPrintLeft);
        const PageRecorder::Text* title = r.Find("Ka");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->sheet, c.headingSheet);
        EXPECT_EQ(title->box.top, Top(c.headingLine + 1));
    }
}

TEST_F(PrintTest, ListHeadingLateOnAPageMovesOnWhenItsSlotDoesNotFit) {
    // titles of 60 bytes: 2 columns
    struct {
        int first, second;  // movies in ア and カ
        int headingSheet, headingLine;
    } cases[] = {
        {8, 2, 1, 7},    // past 7/12 of the page; 1 row and 2 lines fit
        {8, 4, 1, 7},    // 2 rows and 2 lines fill the page exactly
        {8, 6, 2, 1},    // 3 rows do not fit: a new page
        {6, 10, 1, 6},   // not past 7/12: one empty line, and the rows run on to the next page
    };
    for (auto& c : cases) {
        CreateCatalogue();
        Films(0, c.first, 60);
        Films(5, c.second, 60, 100);
        PageRecorder r = Print(Request(0, 5, false));
        const PageRecorder::Text* heading = r.Find("《 カ 》");
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->sheet, c.headingSheet) << c.first << "/" << c.second;
        EXPECT_EQ(heading->box.top, Top(c.headingLine)) << c.first << "/" << c.second;
        EXPECT_EQ(heading->align, kPrintCentre);
    }
}

TEST_F(PrintTest, APageRangeLaysOutEveryPageAndPrintsOnlyItsOwn) {
    Handle p = AddPerson("ｱ", "Someone");
    Films(0, 40, 60, 0, {{1, p, nullptr}});
    Films(5, 40, 60, 100, {{1, p, nullptr}});
    for (bool detailed : {false, true}) {
        PageRecorder all = Print(Request(0, 44, detailed));
        int pages = all.sheets;
        ASSERT_GE(pages, 5);
        struct {
            int from, to;
        } ranges[] = {{3, 4}, {1, 1}, {2, kLastPrintPage}, {pages, pages}, {4, pages + 3}};
        for (auto& range : ranges) {
            PrintRequest request = Request(0, 44, detailed);
            request.fromPage = range.from;
            request.toPage = range.to;
            PageRecorder part = Print(request);
            int last = range.to < pages ? range.to : pages;
            ASSERT_EQ(part.sheets, last - range.from + 1) << range.from << "-" << range.to;
            for (int s = 1; s <= part.sheets; ++s)
                EXPECT_EQ(part.Sheet(s), all.Sheet(range.from + s - 1)) << range.from << "-" << range.to << " sheet " << s;
            EXPECT_EQ(part.texts.front().text, std::to_string(range.from));
        }
        PrintRequest zero = Request(0, 44, detailed);
        zero.fromPage = 0;
        EXPECT_EQ(Print(zero).calls, all.calls) << "a range from 0 starts at 1";
        // a range past the last page leaves the one sheet begun for measuring empty
        PrintRequest beyond = Request(0, 44, detailed);
        beyond.fromPage = pages + 1;
        PageRecorder none = Print(beyond);
        EXPECT_EQ(none.sheets, 1);
        EXPECT_TRUE(none.texts.empty());
    }
}

TEST_F(PrintTest, AReversedSlotRangeIsPrintedInOrder) {
    Films(0, 3, 4);
    Films(5, 3, 4, 10);
    Films(6, 3, 4, 20);
    for (bool detailed : {false, true}) {
        PageRecorder forward = Print(Request(0, 5, detailed));
        EXPECT_EQ(Print(Request(5, 0, detailed)).calls, forward.calls);
        ASSERT_NE(forward.Find("《 カ 》"), nullptr);
        EXPECT_EQ(forward.Find("《 キ 》"), nullptr);
    }
    PrintRequest request = Request(5, 0, false);
    EXPECT_TRUE(CheckPrintRequest(&request).Accepted());
    EXPECT_EQ(request.fromSlot, 0);
    EXPECT_EQ(request.toSlot, 5);
}

TEST_F(PrintTest, FontFaceAndHeight) {
    Films(0, 1, 4);
    struct {
        const char* face;
        int dpi, size;
        const char* font;
    } cases[] = {
        {"", 100, 10, "font ＭＳ 明朝 13"},
        {"ＭＳ ゴシック", 300, 12, "font ＭＳ ゴシック 50"},
        {"Courier New", 600, 36, "font Courier New 300"},
    };
    for (auto& c : cases) {
        PrintRequest request = Request(0, 0, false);
        std::snprintf(request.fontFace, sizeof request.fontFace, "%s", c.face);
        request.dotsPerInchY = c.dpi;
        request.pageHeight = 4 * c.dpi;
        request.fontSize = c.size;
        EXPECT_EQ(Print(request).calls.front(), c.font);
    }
}

TEST_F(PrintTest, AFontThatCannotBeMeasuredIsTakenAs24By24) {
    Films(0, 1, 3);
    PageRecorder recorder;
    recorder.measurable = false;
    // half-width 12, lines of 27; (24 + 1000) / (36 + 24) = 17 columns of 58, cells of 34
    EXPECT_EQ(Print(Request(0, 0, false), recorder).calls,
              (Lines{"font ＭＳ 明朝 13", "start", "text 50,52,1050,77 R 1", "text 50,79,1050,104 C 《 ア 》",
                     "text 50,106,84,131 L T0x", "end"}));
}

TEST_F(PrintTest, APrinterThatRefusesASheetEndsTheJobWithMessage81) {
    Films(0, 40, 60);  // 21 lines: 3 sheets
    struct {
        int failStart, failEnd;
        int sheetsDrawn;
        const char* lastCall;
    } cases[] = {
        {1, 0, 0, "start"},  // not even the first sheet
        {3, 0, 2, "start"},
        {0, 1, 1, "end"},
        {0, 3, 3, "end"},    // the last sheet's end
    };
    for (auto& c : cases) {
        sys.boxes.clear();
        sys.QueueAnswer(kIdOk);
        PageRecorder recorder;
        recorder.failStart = c.failStart;
        recorder.failEnd = c.failEnd;
        EXPECT_EQ(PrintList(Request(0, 0, false), &recorder), 1);
        EXPECT_EQ(sys.Texts(), Lines{"081 プリンタに出力できません"});
        EXPECT_EQ(recorder.calls.back(), c.lastCall);
        EXPECT_EQ(recorder.misordered, 0);
        int drawn = recorder.texts.empty() ? 0 : recorder.texts.back().sheet;
        EXPECT_EQ(drawn, c.sheetsDrawn);
    }
}

TEST_F(PrintTest, AMovieThatCannotBeReadEndsTheJobAndTheSheet) {
    Films(0, 3, 4);
    sys.QueueAnswer(kIdOk);
    sys.FailNth(FileOp::Read, 1, kErrReadFault);
    PageRecorder recorder;
    EXPECT_EQ(PrintList(Request(0, 0, true), &recorder), 1);
    ASSERT_EQ(sys.Texts().size(), 1u);
    EXPECT_EQ(sys.Texts()[0].substr(0, 4), "062 ");
    EXPECT_EQ(recorder.calls, (Lines{"font ＭＳ 明朝 13", "start", "end"}));
}

TEST_F(PrintTest, DialogChecks) {
    Films(5, 1, 4);  // only カ holds a movie
    struct {
        int from, to, size;
        int message, control;
        int orderedFrom, orderedTo;
    } cases[] = {
        {0, 44, 10, 0, 0, 0, 44},
        {5, 5, 1, 0, 0, 5, 5},
        {9, 0, 36, 0, 0, 0, 9},                        // reversed, holding カ
        {0, 4, 10, 82, kPrintFromSlotControl, 0, 4},
        {44, 6, 10, 82, kPrintFromSlotControl, 6, 44},  // reversed, without a movie
        {0, 4, 99, 82, kPrintFromSlotControl, 0, 4},    // the range is checked first
        {0, 44, 0, 84, kPrintFontSizeControl, 0, 44},
        {0, 44, 37, 84, kPrintFontSizeControl, 0, 44},
        {0, 44, -1, 84, kPrintFontSizeControl, 0, 44},
    };
    for (auto& c : cases) {
        PrintRequest request = Request(c.from, c.to, false);
        request.fontSize = c.size;
        CheckResult r = CheckPrintRequest(&request);
        EXPECT_EQ(r.message, c.message) << c.from << "-" << c.to << " " << c.size;
        EXPECT_EQ(r.control, c.control) << c.from << "-" << c.to << " " << c.size;
        EXPECT_EQ(request.fromSlot, c.orderedFrom);
        EXPECT_EQ(request.toSlot, c.orderedTo);
    }
    EXPECT_TRUE(sys.boxes.empty()) << "the dialog shows the check's message";
    CreateCatalogue();
    PrintRequest empty = Request(0, 44, false);
    EXPECT_EQ(CheckPrintRequest(&empty).message, 82);
}

TEST(PrintFontSize, TheLeadingDigitsOfTheTypedText) {
    struct {
        const char* text;
        int size;
    } cases[] = {{"10", 10}, {" 9", 9}, {"12pt", 12}, {"", 0}, {"abc", 0}, {"-5", 0}, {"123456789012", 9999}};
    for (auto& c : cases) EXPECT_EQ(ParsePrintFontSize(c.text), c.size) << c.text;
    for (const char* offered : PrintFontSizes) {
        int size = ParsePrintFontSize(offered);
        EXPECT_TRUE(size >= kMinPrintFontSize && size <= kMaxPrintFontSize) << offered;
    }
}

TEST_F(PrintTest, ConfirmationNamesTheSlotRange) {
    char range[8];
    PrintRangeText(5, 14, range);
    EXPECT_STREQ(range, "カ～ソ");
    sys.QueueAnswer(kIdOk);
    EXPECT_TRUE(ConfirmPrint(Request(0, 44, false)));
    sys.QueueAnswer(kIdCancel);
    EXPECT_FALSE(ConfirmPrint(Request(43, 43, true)));
    EXPECT_EQ(sys.Texts(), (Lines{"083 ア～他の題名一覧を印刷します", "083 ワ～ワの題名一覧を印刷します"}));
    ASSERT_EQ(sys.boxes.size(), 2u);
    EXPECT_EQ(sys.boxes[0].style & 0xF, static_cast<uint32_t>(kMbOkCancel));
}

TEST_F(PrintTest, StaffLines) {
    Define("脚本", 0x0202);
    Handle kurosawa = AddPerson(Key("くろさわあきら").c_str(), "黒澤明");
    Handle mifune = AddPerson(Key("みふねとしろう").c_str(), "三船敏郎");
    Handle shimura = AddPerson(Key("しむらたかし").c_str(), "志村喬");
    Handle yamadaS = AddPerson(Key("さんだ").c_str(), "山田");
    Handle yamadaY = AddPerson(Key("やまだ").c_str(), "山田");
    // type 7 is not defined
    Handle movie = Film(Reading(0, 1), "t", "",
                        {{0, kurosawa, nullptr}, {1, mifune, nullptr}, {1, shimura, nullptr}, {7, kurosawa, nullptr},
                         {1, yamadaS, nullptr}, {1, yamadaY, nullptr}});
    Handle none = Film(Reading(0, 2), "u");
    ASSERT_EQ(MarkSameNames(), 0);
    // pieces of 11, 14, 7, 9, 15 and 10 bytes with their separators; a line holds W / 10 - 5 bytes
    struct {
        int width;
        int lines;
        const char* text;
    } cases[] = {
        {1000, 1, "監督:黒澤明 出演:三船敏郎/志村喬 ?:黒澤明 出演:山田(ｻﾝﾀ)/山田(ﾔﾏﾀ)"},
        {380, 2, "監督:黒澤明 出演:三船敏郎/志村喬\n?:黒澤明 出演:山田(ｻﾝﾀ)/山田(ﾔﾏﾀ)"},  // 33 bytes fill the second line
        {370, 3, "監督:黒澤明 出演:三船敏郎/志村喬\n?:黒澤明 出演:山田(ｻﾝﾀ)\n山田(ﾔﾏﾀ)"},  // 32 the first
        {0, 6, "監督:黒澤明\n出演:三船敏郎\n志村喬\n?:黒澤明\n出演:山田(ｻﾝﾀ)\n山田(ﾔﾏﾀ)"},
    };
    char text[kStaffTextSize];
    for (auto& c : cases) {
        EXPECT_EQ(BuildStaffLines(movie, c.width, 10, text), c.lines) << c.width;
        EXPECT_STREQ(text, c.text) << c.width;
    }
    EXPECT_EQ(BuildStaffLines(none, 1000, 10, text), 0);
    EXPECT_STREQ(text, "");
}

TEST_F(PrintTest, StaffLinesStopBeforeTheirLimit) {
    Handle p = LongNamed(1, 60);
    std::vector<MovieStaffSpec> staff(255, MovieStaffSpec{1, p, nullptr});
    Handle movie = Film(Reading(0, 1), "t", "", staff);
    ASSERT_EQ(MarkSameNames(), 0);
    char text[kStaffTextSize];
    // "出演:" and the name, then a line break and the name: 65 + 107 x 61 bytes, the next would pass 6644
    EXPECT_EQ(BuildStaffLines(movie, 1000, 10, text), 108);
    EXPECT_EQ(std::strlen(text), 65u + 107u * 61u);
}

}  // namespace
}  // namespace kv
