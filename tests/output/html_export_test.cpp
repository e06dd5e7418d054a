// The HTML export against the catalogue it was made from: the counts of the index and of each
// slot page, every movie once on its slot page in title order, escaping of catalogue texts,
// person pages, the memo switch, that every internal link resolves, that nothing is written
// outside the chosen folder, and (natively, with tidy) that every page is valid HTML.
#include "output/html_export.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "browse/statistics.h"
#include "index/dates.h"
#include "index/reading.h"
#include "output/png.h"
#include "support/reading_key.h"
#include "store/commands.h"
#include "store/store_fixture.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// A CP932 literal of the tests as UTF-8, the pages' encoding.
std::string U(const std::string& cp932) {
    // A half-width kana takes one byte in CP932 and three in UTF-8, so three bytes per input byte
    // are enough for the result. The 4 extra keep the buffer non-empty for an empty input. A
    // negative result of the conversion becomes an empty string.
    std::string out(cp932.size() * 3 + 4, '\0');
    int32_t n = Sys().TextToUtf8(cp932.data(), static_cast<uint32_t>(cp932.size()), &out[0], static_cast<uint32_t>(out.size()));
    out.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return out;
}

// Binary mode keeps CR and LF as written, which the memo and PNG-like exact comparisons depend on.
// A file that can't be opened gives an empty string, so a search in it finds nothing.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Counts matches that don't overlap: "aa" is found twice in "aaaa". The part must not be empty, or
// the search would stay at one place and never end.
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// Holds one catalogue and one export folder per test. Fill comes before Export, since the export
// reads the catalogue as it stands at the call; the page helpers have something to read only after
// Export.
class HtmlExportTest : public StoreTest {
public:
    void SetUp() override {
        StoreTest::SetUp();
        std::snprintf(CurrentPath, sizeof CurrentPath, "%s", path.c_str());
        // Only the name is set here. The folder doesn't exist until the export makes it.
        out = dir / "site";
    }
    Handle Define(DefinitionTable* t, const char* name, uint16_t code) {
        int r;
        Handle d = InsertDefinition(t, name, code, &r);
        EXPECT_EQ(r, 0);
        WriteDefinition(&Catalogue, d, kBitsStaffOrItem);
        return d;
    }
    // Builds one movie record in the shared MovieRecordBuffer and commits it, so the build has to
    // come directly before CommitMovie, which gets no record passed. Without a date the movie
    // counts as not dated; without a yearCountry it is a Japanese one of 1954.
    Handle Film(const std::string& reading, const char* title, std::vector<MovieStaffSpec> staff, const char* memo,
                uint32_t date = 0, const char* yearCountry = "1954/日本") {
        MovieSpec m;
        // m.reading may point into this string, so it has to live until the record is built. A
        // reading that gives an empty key is passed on as it was written.
        std::string key = Key(reading.c_str());
        m.reading = key.empty() ? reading.c_str() : key.c_str();
        m.title = title;
        m.staff = staff.data();
        m.staffCount = static_cast<int>(staff.size());
        m.memo = memo;
        m.date = date;
        m.yearCountry = yearCountry;
        EXPECT_GT(BuildMovieRecord(MovieRecordBuffer, sizeof MovieRecordBuffer, m), 0u);
        return CommitMovie(0, 0);
    }
    // A small catalogue with a texts that need escaping, a name that looks like a path, two
    // persons of one name and a person in three movies.
    void Fill() {
        // The staff entries below give 0 for the first of these types and 1 for the second. The
        // ranking charts follow the same split: three movies for 黒澤明 under the first, the other
        // persons under the second.
        Define(&Model.staffTypes, "監督", 0x0000);
        Define(&Model.staffTypes, "出演", 0x0101);
        kurosawa = AddPerson(Key("くろさわあきら").c_str(), "黒澤明");
        mifune = AddPerson(Key("みふねとしろう").c_str(), "三船敏郎");
        // The same name under two readings. Each of the two gets one movie, so neither reaches the
        // two movies a section on a person page takes.
        yamadaS = AddPerson(Key("さんだ").c_str(), "山田");
        yamadaY = AddPerson(Key("やまだ").c_str(), "山田");
        Film("しちにんのさむらい", "七人の侍", {{0, kurosawa, "総監督"}, {1, mifune, "菊千代"}, {1, yamadaY, nullptr}},
             "前半\r\n後半", PackDate(2001, 3, 4));
        // Day 0 stands for a date known to the month only, which the person page shows as 1999.12.
        Film("さんじゅうろう", "椿三十郎", {{0, kurosawa, nullptr}, {1, mifune, nullptr}, {1, yamadaS, nullptr}}, "秘密のメモ",
             PackDate(1999, 12, 0));
        Film("らしょうもん", "羅生門", {{0, kurosawa, nullptr}}, "", PackDate(2005, 1, 2));
        // The yearCountry holds no year, so this is the one movie that the decade chart counts as
        // 不明.
        Film("SCRIPT", "<script>alert(1)</script>", {}, "a < b && c > d", 0, "\"quoted\" 'x'");
        Film("TOM", "Tom & Jerry", {}, "", PackDate(2005, 7, 1));
        Film("DOTS", "../../outside/evil", {}, "", 0);
    }
    // Exports the current catalogue into out and fills summary. The fixed thisYear keeps the
    // result independent of the day the test runs. A failed ASSERT leaves this helper, not the
    // test that called it.
    void Export(bool memos = true) {
        HtmlOptions o;
        o.memos = memos;
        o.images = false;
        o.ranking = RankedPersons;
        o.thisYear = 2020;
        ASSERT_EQ(ExportHtml(out.string().c_str(), o, &summary), 0);
    }
    std::string Page(const std::string& name) { return Slurp(out / name); }
    // The order of a directory iteration is not specified, so the tests search these pages or join
    // them, and don't rely on which comes first.
    std::vector<fs::path> Pages() {
        std::vector<fs::path> pages;
        for (auto& e : fs::recursive_directory_iterator(out))
            if (e.path().extension() == ".html") pages.push_back(e.path());
        return pages;
    }

    fs::path out;
    HtmlSummary summary;
    // These stay kNull until Fill has added the persons.
    Handle kurosawa = kNull, mifune = kNull, yamadaS = kNull, yamadaY = kNull;
};

TEST_F(HtmlExportTest, CountsAndEveryMovieOnceOnItsSlotPageInTitleOrder) {
    Fill();
    Export();
    std::string index = Page(kHtmlIndex);
    int pages = 0;
    uint32_t movies = 0;
    for (int s = 0; s < kSlotCount; ++s) {
        std::vector<std::string> titles;
        // The linked list of the slot gives the expected titles and their order, taken from the
        // model and not from the pages.
        for (Handle h = Model.movieLists[s]; h != kNull; h = At<MovieNode>(h)->next) titles.push_back(MovieTitle(At<MovieNode>(h)));
        std::string label = U(SlotLabels[s]);
        // An empty slot gets no page, and the index shows its label without a link and with a
        // count of 0.
        if (titles.empty()) {
            EXPECT_FALSE(fs::exists(out / HtmlSlotPage(s))) << s;
            EXPECT_NE(index.find("<li class=\"empty\">" + label + "<small>0</small>"), std::string::npos) << s;
            continue;
        }
        ++pages;
        movies += static_cast<uint32_t>(titles.size());
        EXPECT_NE(index.find("<a href=\"" + HtmlSlotPage(s) + "\">" + label + "</a><small>" + std::to_string(titles.size()) + "</small>"),
                  std::string::npos) << s;
        std::string page = Page(HtmlSlotPage(s));
        EXPECT_EQ(Count(page, "<article "), titles.size()) << s;
        // Position of the previous heading. Each title has to be found at or after it; a heading
        // that is missing gives npos, which makes the check for the title after it fail too.
        size_t at = 0;
        for (const std::string& t : titles) {
            std::string escaped;
            // Escaping works on the CP932 bytes, so it comes before the conversion to UTF-8.
            AppendHtmlEscaped(&escaped, t.c_str(), t.size());
            std::string heading = "<h2>" + U(escaped) + "</h2>";
            EXPECT_EQ(Count(page, heading), 1u) << t;
            size_t next = page.find(heading);
            EXPECT_GE(next, at) << "out of title order: " << t;
            at = next;
        }
    }
    EXPECT_EQ(summary.slotPages, static_cast<uint32_t>(pages));
    EXPECT_EQ(summary.movies, movies);
    // The six Film calls of Fill. The fixed number keeps the loop from passing on slots that are
    // all empty.
    EXPECT_EQ(movies, 6u);
    EXPECT_NE(index.find(U("登録映画本数：6本")), std::string::npos);
}

TEST_F(HtmlExportTest, CatalogueTextsAreEscapedEverywhere) {
    Fill();
    Export();
    // All pages are joined, so one raw text in the index, a slot page, a person page or the
    // statistics is enough to fail.
    std::string all;
    for (const fs::path& p : Pages()) all += Slurp(p);
    EXPECT_EQ(all.find("<script"), std::string::npos);
    EXPECT_NE(all.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(all.find("Tom &amp; Jerry"), std::string::npos);
    EXPECT_NE(all.find("a &lt; b &amp;&amp; c &gt; d"), std::string::npos);
    EXPECT_NE(all.find("&quot;quoted&quot; &#39;x&#39;"), std::string::npos);
    EXPECT_EQ(all.find("Tom & Jerry"), std::string::npos);

    // These cases call the escaping directly with CP932 bytes, including broken ones that the
    // catalogue of Fill doesn't hold.
    struct {
        std::string in, out;
    } cases[] = {
        {"a&b<c>d\"e'f", "a&amp;b&lt;c&gt;d&quot;e&#39;f"},
        {"x\x01y\x7Fz\r\n", "xyz\n"},                 // control bytes dropped, LF kept
        {"\x83\x5C" "\\", "\x83\x5C" "\\"},            // a trail byte 0x5C stays part of its character
        {"\x83", "?"},                                 // a lone lead byte
        {"\xA0\xFD", "??"},                            // bytes no character starts with
        {"\xB1\xDD", "\xB1\xDD"},                      // half-width kana
    };
    for (auto& c : cases) {
        std::string got;
        // The function appends to its target, so each case starts with a new string.
        AppendHtmlEscaped(&got, c.in.data(), c.in.size());
        EXPECT_EQ(got, c.out) << c.in;
    }
}

TEST_F(HtmlExportTest, StaffWithSameNameReadingsAndPersonPages) {
    Fill();
    Export();
    // the two persons named 山田 are told apart by their readings, as the text export does
    std::string all;
    for (const fs::path& p : Pages()) all += Slurp(p);
    EXPECT_NE(all.find(U("山田(ﾔﾏﾀ)")), std::string::npos);
    EXPECT_NE(all.find(U("山田(ｻﾝﾀ)")), std::string::npos);
    EXPECT_NE(all.find(U("[総監督]")), std::string::npos);
    // sections for the persons with two or more movies only: 黒澤明 (3) and 三船敏郎 (2), on
    // the person pages of their slots
    EXPECT_EQ(summary.personPages, 2u);
    // The two persons fall into different slots, hence two files. Two persons of one slot would
    // share a file.
    EXPECT_EQ(summary.personFiles, 2u);
    // Group 1 is the anchor of the section, group 2 the name in its heading.
    std::regex section("<section class=\"movie\" id=\"(p[0-9]+)\">\n<h2>([^<]*)</h2>");
    std::map<std::string, std::string> linkOf;
    for (int s = 0; s < kSlotCount; ++s) {
        // A slot without a person who gets a section has no persons page.
        if (!fs::exists(out / HtmlPersonsPage(s))) continue;
        std::string page = Page(HtmlPersonsPage(s));
        for (std::sregex_iterator i(page.begin(), page.end(), section), end; i != end; ++i)
            linkOf[(*i)[2]] = HtmlPersonsPage(s) + "#" + std::string((*i)[1]);
    }
    ASSERT_EQ(linkOf.size(), 2u);
    ASSERT_TRUE(linkOf.count(U("黒澤明")));
    ASSERT_TRUE(linkOf.count(U("三船敏郎")));
    // Cuts the page down to the one section, from its id to the next closing tag, so that titles
    // in other sections can't affect the order checked below. The link has the form file#anchor.
    std::string page = Page(linkOf[U("黒澤明")].substr(0, linkOf[U("黒澤明")].find('#')));
    page = page.substr(page.find("id=\"" + linkOf[U("黒澤明")].substr(linkOf[U("黒澤明")].find('#') + 1) + "\""));
    page = page.substr(0, page.find("</section>"));
    // by viewing date: 1999.12 (椿三十郎), 2001.03.04 (七人の侍), 2005.01.02 (羅生門)
    size_t a = page.find(U("椿三十郎")), b = page.find(U("七人の侍")), c = page.find(U("羅生門"));
    ASSERT_NE(a, std::string::npos);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_NE(page.find("<td>1999.12</td>"), std::string::npos);
    // the staff names link to the sections
    EXPECT_NE(all.find("<a href=\"" + linkOf[U("黒澤明")] + "\">" + U("黒澤明") + "</a>"), std::string::npos);
    EXPECT_NE(all.find("<a href=\"" + linkOf[U("三船敏郎")] + "\">" + U("三船敏郎") + "</a>"), std::string::npos);
}

// The number table of the statistics chart whose caption has this id: "label=value" lines.
std::string ChartNumbers(const std::string& page, const std::string& id) {
    // The text is cut at the end of the figure first, so rows of the charts after it aren't picked
    // up. The row pattern takes the label with or without a link around it.
    size_t start = page.find("<figcaption id=\"" + id + "\">");
    // Returned as text so that a failed comparison names the chart that is missing.
    if (start == std::string::npos) return "(no chart " + id + ")";
    std::string figure = page.substr(start, page.find("</figure>", start) - start);
    std::regex row("<tr><th>(?:<a href=\"[^\"]*\">)?([^<]*)(?:</a>)?</th><td class=\"n\">([0-9]+)</td></tr>");
    std::string out;
    for (std::sregex_iterator i(figure.begin(), figure.end(), row), end; i != end; ++i)
        out += std::string((*i)[1]) + "=" + std::string((*i)[2]) + "\n";
    return out;
}

TEST_F(HtmlExportTest, StatisticsChartsCountTheCatalogue) {
    Fill();
    Export();
    std::string stats = Page(kHtmlStats);
    // 羅生門 and Tom & Jerry were seen in 2005, 七人の侍 in 2001 and 椿三十郎 in 1999; the two movies without
    // a date are 不明. Together that is all six.
    EXPECT_EQ(ChartNumbers(stats, "viewing-years"), U("2005年=2\n2001年=1\n1999年=1\n不明=2\n"));
    // the months of the latest three years with viewings; a date without its month is counted apart
    std::string months2005 = ChartNumbers(stats, "months-2005");
    EXPECT_NE(months2005.find(U("1月=1\n")), std::string::npos) << months2005;
    EXPECT_NE(months2005.find(U("7月=1\n")), std::string::npos);
    EXPECT_NE(months2005.find(U("2月=0\n")), std::string::npos);
    EXPECT_NE(ChartNumbers(stats, "months-2001").find(U("3月=1\n")), std::string::npos);
    EXPECT_NE(ChartNumbers(stats, "months-1999").find(U("12月=1\n")), std::string::npos);
    // Five movies have the default year 1954, and one has no year in its text.
    EXPECT_EQ(ChartNumbers(stats, "decades"), U("1950年代=5\n不明=1\n"));
    EXPECT_EQ(ChartNumbers(stats, "genres"), U("ジャンル未定義=6\n"));
    // the ranking as the statistics window ranks it: ties share the position of the first
    EXPECT_EQ(ChartNumbers(stats, "ranking-1"), U("1. 黒澤明=3\n"));
    // Both persons named 山田 have one movie and share position 2. They stay two rows, since persons
    // are counted apart even when their names are equal.
    EXPECT_EQ(ChartNumbers(stats, "ranking-2"), U("1. 三船敏郎=2\n2. 山田=1\n2. 山田=1\n"));
}

TEST_F(HtmlExportTest, MemosOnlyWhenAsked) {
    Fill();
    Export(true);
    std::string with;
    for (const fs::path& p : Pages()) with += Slurp(p);
    EXPECT_NE(with.find(U("秘密のメモ")), std::string::npos);
    // The memo was stored with CR LF; the page holds LF alone.
    EXPECT_NE(with.find(U("前半\n後半")), std::string::npos);
    // Pages left from the first export would otherwise be read again below and could show memos
    // the second one didn't write.
    fs::remove_all(out);
    Export(false);
    std::string without;
    for (const fs::path& p : Pages()) without += Slurp(p);
    EXPECT_EQ(without.find(U("秘密のメモ")), std::string::npos);
    EXPECT_EQ(without.find("class=\"memo\""), std::string::npos);
}

TEST_F(HtmlExportTest, EveryInternalLinkResolvesAndNothingLeavesTheFolder) {
    Fill();
    auto before = std::set<fs::path>();
    // What the fixture itself put into the folder is noted before the export, so that the loop
    // below looks at new entries only.
    for (auto& e : fs::recursive_directory_iterator(dir)) before.insert(e.path());
    Export();
    // everything new is inside the folder, under a name the export made
    std::regex names("index\\.html|style\\.css|stats\\.html|persons\\.html|slot-[0-9]{2}\\.html|persons-[0-9]{2}\\.html|images(/m[0-9]+\\.(jpg|png))?");
    for (auto& e : fs::recursive_directory_iterator(dir)) {
        if (before.count(e.path())) continue;
        // A path outside the export folder comes out with ".." in front: dir/evil seen from
        // dir/site is ../evil.
        fs::path rel = fs::relative(e.path(), out);
        if (e.path() == out) continue;
        EXPECT_TRUE(!rel.empty() && *rel.begin() != "..") << e.path();
        EXPECT_TRUE(std::regex_match(rel.generic_string(), names)) << rel;
    }
    // The title ../../outside/evil, taken as a path from dir/site, would lead to this place beside
    // dir.
    EXPECT_FALSE(fs::exists(dir.parent_path() / "outside"));

    std::regex ref("(?:href|src)=\"([^\"]*)\"");
    std::regex id("id=\"([^\"]*)\"");
    int links = 0;
    for (const fs::path& p : Pages()) {
        std::string page = Slurp(p);
        for (std::sregex_iterator i(page.begin(), page.end(), ref), end; i != end; ++i) {
            std::string target = (*i)[1];
            ++links;
            // A colon would mean a scheme such as http: or a drive letter, and the exported folder
            // could then not be moved or read offline as a whole.
            EXPECT_EQ(target.find(':'), std::string::npos) << p << ": not relative: " << target;
            ASSERT_FALSE(target.empty()) << p;
            EXPECT_NE(target[0], '/') << p << ": " << target;
            std::string file = target.substr(0, target.find('#'));
            // A link that is only a fragment, such as #p3, means the page it stands on. Other
            // links are resolved from the folder of that page.
            fs::path resolved = file.empty() ? p : p.parent_path() / file;
            ASSERT_TRUE(fs::is_regular_file(resolved)) << p << " links to " << target;
            if (target.find('#') != std::string::npos) {
                std::string frag = target.substr(target.find('#') + 1), other = Slurp(resolved);
                // The closing quote belongs to the search: without it, p1 would also be found in
                // p12.
                EXPECT_NE(other.find("id=\"" + frag + "\""), std::string::npos) << p << " links to " << target;
            }
        }
        // A new set for each page, as an id has to be unique within its page and may occur again
        // in another.
        std::set<std::string> ids;
        for (std::sregex_iterator i(page.begin(), page.end(), id), end; i != end; ++i)
            EXPECT_TRUE(ids.insert((*i)[1]).second) << p << ": id repeated: " << (*i)[1];
    }
    // Shows that the pattern did match; without links the loop would pass with nothing checked.
    EXPECT_GT(links, 50);
}

TEST_F(HtmlExportTest, EveryPageIsValidHtml) {
#ifdef _WIN32
    GTEST_SKIP() << "the validator (tidy) runs in the native build";
#else
    Fill();
    Export();
    // Checked first, because a shell that can't find tidy also returns a nonzero status, which
    // would look like invalid pages.
    ASSERT_EQ(std::system("tidy -v >/dev/null 2>&1"), 0) << "tidy is missing: scripts/install-deps installs it";
    for (const fs::path& p : Pages()) {
        fs::path report = dir / "tidy.txt";
        // tidy returns 0 only when it has neither errors nor warnings, so a warning fails the page
        // too. Its report goes to a file and is shown with the failure.
        int status = std::system(("tidy -errors -q '" + p.string() + "' >'" + report.string() + "' 2>&1").c_str());
        EXPECT_EQ(status, 0) << p << ":\n" << Slurp(report);
    }
    // and the validator does catch a broken page
    std::ofstream(dir / "broken.html") << "<!DOCTYPE html><html lang=\"ja\"><head><title>x</title></head><body><p><div></span></body></html>";
    EXPECT_NE(std::system(("tidy -errors -q '" + (dir / "broken.html").string() + "' >/dev/null 2>&1").c_str()), 0);
#endif
}

TEST_F(HtmlExportTest, AFolderThatCannotBeMadeIsReported) {
    Fill();
    // A plain file stands where the parent folder would have to be, so making the folder fails
    // whatever rights the test runs with. The stream is a temporary and is closed at the end of
    // the statement.
    std::ofstream(dir / "afile") << "x";
    HtmlOptions o;
    o.images = false;
    // The answer has to be queued before the export, which shows its message box during the call.
    sys.QueueAnswer(kIdOk);
    EXPECT_EQ(ExportHtml((dir / "afile" / "site").string().c_str(), o), 1);
    ASSERT_EQ(sys.boxes.size(), 1u);
    EXPECT_EQ(sys.boxes[0].text.substr(0, 3), "070");
}

TEST(HtmlPng, TheWriterGivesAFileOfTheRightShape) {
    // CRC-32 of "IEND" is a constant every PNG ends with
    const uint8_t iend[] = {'I', 'E', 'N', 'D'};
    EXPECT_EQ(PngCrc32(iend, 4), 0xAE426082u);
    uint8_t rgb[2 * 2 * 3] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
    std::string png = EncodePng(rgb, 2, 2);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // The signature takes 8 bytes and the chunk length 4, so the type of the first chunk starts at
    // 12.
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    // The last chunk has no data: its type is followed by the 4 bytes of the CRC, which puts it 8
    // bytes before the end.
    EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
    // the stored block holds the rows, each after its filter byte 0
    std::string rows = std::string(1, '\0') + std::string(reinterpret_cast<char*>(rgb), 6) + '\0' +
                       std::string(reinterpret_cast<char*>(rgb) + 6, 6);
    // Two rows of 1 + 6 bytes have to stand in the file as they are, 14 bytes in one piece. That
    // works because the data is stored and not compressed.
    EXPECT_NE(png.find(rows), std::string::npos);
}

TEST(HtmlPng, ScalingFitsTheBoxAndAverages) {
    // a 4 x 2 bottom-up BGR bitmap: top row white, bottom row black
    const uint32_t stride = 12;
    // Four pixels of 3 bytes fill the stride of 12 exactly, so the rows have no padding.
    uint8_t dib[2 * stride] = {};
    std::memset(dib + stride, 255, stride);  // the second stored row is the top image row
    uint32_t w, h;
    // The box of 2 halves both sides, 4 x 2 to 2 x 1, and each result pixel averages a block of 2
    // x 2: (255 + 255 + 0 + 0) / 4 = 127.5, rounded up to 128.
    std::string rgb = ScaleBitmap(dib, 4, 2, stride, 2, &w, &h);
    EXPECT_EQ(w, 2u);
    EXPECT_EQ(h, 1u);
    ASSERT_EQ(rgb.size(), 6u);
    EXPECT_EQ(static_cast<uint8_t>(rgb[0]), 128);  // half white, half black
    // never enlarged
    rgb = ScaleBitmap(dib, 4, 2, stride, 160, &w, &h);
    EXPECT_EQ(w, 4u);
    EXPECT_EQ(h, 2u);
    // The result runs from the top row down, unlike the bitmap: white comes first, and black
    // starts at byte 12, after one row of four pixels. The cast is needed because a signed char
    // would give -1 for 255.
    EXPECT_EQ(static_cast<uint8_t>(rgb[0]), 255);
    EXPECT_EQ(static_cast<uint8_t>(rgb[4 * 3]), 0);
}

}  // namespace
}  // namespace kv
