// kvtool html on the sample catalogue: the charts' numbers against kvtool stats (viewing years,
// production years summed by decade, the ranking of every staff type), the progress lines, and
// the thumbnails (with --images) as PNG files a real decoder reads, each linking to its copy.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "tools/kvtool_fixture.h"

namespace kvtest {
namespace {

namespace fs = std::filesystem;

struct Row {
    std::string label;
    long value;
};

// The number table of the chart whose caption has this id.
std::vector<Row> ChartRows(const std::string& page, const std::string& id) {
    std::vector<Row> rows;
    size_t start = page.find("<figcaption id=\"" + id + "\">");
    if (start == std::string::npos) return rows;
    size_t end = page.find("</figure>", start);
    std::string figure = page.substr(start, end - start);
    std::regex row("<tr><th>(?:<a href=\"[^\"]*\">)?([^<]*)(?:</a>)?</th><td class=\"n\">([0-9]+)</td></tr>");
    for (std::sregex_iterator i(figure.begin(), figure.end(), row), e; i != e; ++i)
        rows.push_back({(*i)[1], std::stol((*i)[2])});
    return rows;
}

// The lines of one section of kvtool stats' output, "[heading...]" to the next heading.
std::vector<std::string> Section(const std::string& out, const std::string& heading) {
    std::vector<std::string> lines;
    size_t at = out.find("[" + heading);
    if (at == std::string::npos) return lines;
    at = out.find('\n', at) + 1;
    while (at < out.size() && out[at] != '[') {
        size_t nl = out.find('\n', at);
        lines.push_back(out.substr(at, nl - at));
        at = nl + 1;
    }
    return lines;
}

class KvtoolHtml : public KvtoolFixture {
public:
    std::string site() const { return (dir / "site").string(); }
};

TEST_F(KvtoolHtml, ChartNumbersAreThoseOfTheStatistics) {
    ASSERT_EQ(Run("html " + sample + " " + site() + " --no-images"), 0) << err;
    // a progress line per tenth, in order
    EXPECT_EQ(err, "10%\n20%\n30%\n40%\n50%\n60%\n70%\n80%\n90%\n100%\n");
    EXPECT_FALSE(fs::exists(dir / "site" / "images"));
    std::string stats = Slurp(dir / "site" / "stats.html");

    ASSERT_EQ(Run("stats " + sample + " --utf8"), 0) << err;
    std::vector<Row> expected;
    std::regex yearLine(u8"\\s*([0-9]+年|不  明)：\\s*([0-9]+)本");
    std::smatch m;
    for (const std::string& line : Section(out, u8"年別登録映画本数")) {
        ASSERT_TRUE(std::regex_match(line, m, yearLine)) << line;
        expected.push_back({m[1] == u8"不  明" ? u8"不明" : std::string(m[1]), std::stol(m[2])});
    }
    std::vector<Row> got = ChartRows(stats, "viewing-years");
    ASSERT_EQ(got.size(), expected.size());
    ASSERT_GT(got.size(), 3u);
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].label, expected[i].label) << i;
        EXPECT_EQ(got[i].value, expected[i].value) << got[i].label;
    }

    // production years summed by decade
    ASSERT_EQ(Run("stats " + sample + " --by production --utf8"), 0) << err;
    std::map<std::string, long> decades;
    for (const std::string& line : Section(out, u8"年別登録映画本数")) {
        ASSERT_TRUE(std::regex_match(line, m, yearLine)) << line;
        if (m[1] == u8"不  明") {
            decades[u8"不明"] += std::stol(m[2]);
        } else {
            decades[std::to_string(std::stoi(m[1]) / 10 * 10) + u8"年代"] += std::stol(m[2]);
        }
    }
    std::map<std::string, long> chart;
    for (const Row& r : ChartRows(stats, "decades")) chart[r.label] = r.value;
    EXPECT_EQ(chart, decades);

    // the ranking of every staff type, names and counts in their order
    std::regex caption("<figcaption id=\"(ranking-[0-9]+)\">([^<]*)</figcaption>");
    int types = 0;
    for (std::sregex_iterator i(stats.begin(), stats.end(), caption), e; i != e; ++i, ++types) {
        std::string type = (*i)[2];
        ASSERT_EQ(Run("stats " + sample + " --type '" + type + "' --utf8"), 0) << err;
        std::vector<Row> ranked;
        std::regex rankLine("([ 0-9]{2})\\(\\s*([0-9]+)\\)(.*)");
        std::string position;
        for (const std::string& line : Section(out, u8"作品数ランキング")) {
            ASSERT_TRUE(std::regex_match(line, m, rankLine)) << line;
            if (m[1] != "  ") position = std::to_string(std::stoi(m[1]));
            ranked.push_back({position + ". " + std::string(m[3]), std::stol(m[2])});
        }
        std::vector<Row> bars = ChartRows(stats, (*i)[1]);
        ASSERT_EQ(bars.size(), ranked.size()) << type;
        for (size_t k = 0; k < bars.size(); ++k) {
            EXPECT_EQ(bars[k].label, ranked[k].label) << type;
            EXPECT_EQ(bars[k].value, ranked[k].value) << type << " " << bars[k].label;
        }
    }
    EXPECT_GE(types, 2);
}

TEST_F(KvtoolHtml, ThumbnailsAreReadablePngsLinkingToTheirPictures) {
    fs::path pics = dir / "pics";
    ASSERT_EQ(Run("sample " + sample + " --images " + pics.string()), 0) << err;
    ASSERT_EQ(Run("html " + sample + " " + site()), 0) << err;
    // every picture of the sample, the sub-folder's by its first file
    EXPECT_NE(out.find(" 0 image names skipped"), std::string::npos) << out;
    std::string all;
    for (auto& e : fs::directory_iterator(dir / "site"))
        if (e.path().extension() == ".html") all += Slurp(e.path());
    std::regex thumb("<a class=\"thumb\" href=\"(images/m[0-9]+\\.jpg)\"><img src=\"(images/m[0-9]+\\.png)\" width=\"([0-9]+)\" height=\"([0-9]+)\"");
    int n = 0;
    for (std::sregex_iterator i(all.begin(), all.end(), thumb), e; i != e; ++i, ++n) {
        std::string png = Slurp(dir / "site" / std::string((*i)[2]));
        int w = 0, h = 0, channels = 0;
        unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(png.data()),
                                                      static_cast<int>(png.size()), &w, &h, &channels, 3);
        ASSERT_NE(pixels, nullptr) << (*i)[2] << ": " << stbi_failure_reason();
        EXPECT_EQ(w, std::stoi((*i)[3]));
        EXPECT_EQ(h, std::stoi((*i)[4]));
        EXPECT_LE(std::max(w, h), 160);
        // not a blank picture: the sample's pictures have colour
        long spread = 0;
        for (int k = 3; k < w * h * 3; ++k) spread += std::abs(pixels[k] - pixels[k - 3]);
        EXPECT_GT(spread, 0) << (*i)[2];
        stbi_image_free(pixels);
        // the full picture is a copy of one of the sample's files
        std::string full = Slurp(dir / "site" / std::string((*i)[1]));
        bool found = false;
        for (auto& f : fs::recursive_directory_iterator(pics))
            if (f.is_regular_file() && Slurp(f.path()) == full) found = true;
        EXPECT_TRUE(found) << (*i)[1];
    }
    EXPECT_GE(n, 5);
}

}  // namespace
}  // namespace kvtest
