// Browsing benchmarks on the generated 100,000-movie catalogue: filling the title index with a
// slot of 5,000 titles (SelectTitleSlot into a list that copies every row, as a list box
// does), and preparing the display of a movie with 50 staff and the longest memo its record
// holds (PrepareMovieDisplay: the read of its record, the pane texts, the layout).
//   bench_browse [DIR] [--movies N] [--persons N] [--runs N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "browse/movie_display.h"
#include "browse/title_index.h"
#include "gen/catalogue_gen.h"
#include "store/file.h"
#include "store/loader.h"
#include "store/model.h"
#include "store/status.h"
#include "store/writer.h"

using namespace kv;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kFillSlot = 5;  // カ
constexpr int kFillTitles = 5000;
// Its first characters are not among the pieces the generator builds titles from, so no generated
// title can equal it and a plain string comparison finds the movie after loading.
const char kBenchTitle[] = "五十人のスタッフと長いメモの映画";

double Ms(Clock::time_point since) { return std::chrono::duration<double, std::milli>(Clock::now() - since).count(); }

// A list box stand-in: every row is copied, as LB_ADDSTRING copies it.
class CopyingView : public IndexListView {
public:
    // Only the counters go back to zero. The buffer keeps its size, so after the first fills have
    // grown it, later ones measure copying and not allocation.
    void Begin() override {
        used = 0;
        rows = 0;
    }
    void AddRow(const char* text) override {
        size_t n = std::strlen(text) + 1;
        // Growing to twice the need keeps resizes rare while thousands of rows arrive; n includes
        // the terminator, so the rows lie one after another as separate C strings.
        if (used + n > buffer.size()) buffer.resize((used + n) * 2);
        std::memcpy(buffer.data() + used, text, n);
        used += n;
        ++rows;
    }
    void End(int, int) override {}
    std::vector<char> buffer;
    size_t used = 0;
    int rows = 0;
};

// Milliseconds per call.
struct Times {
    double best = 1e9, median = 0;
};
// Calls f runs times and sorts the single timings. It needs at least one run, because the smallest
// element is read without a check; main raises --runs to 1 for this reason.
template <class F>
Times Time(int runs, F f) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        auto start = Clock::now();
        f();
        t.push_back(Ms(start));
    }
    std::sort(t.begin(), t.end());
    // For an even number of runs this is the upper of the two middle values: with 50 runs, t[25],
    // the 26th smallest.
    return {t.front(), t[t.size() / 2]};
}

}  // namespace

// The contents are generated in memory and reshaped there (a full slot, one large movie), then
// written out and loaded through the program's own loader. The timings therefore run on a model
// built from a real file.
int main(int argc, char** argv) {
    std::string dir = "build/bench-data";
    kvbench::GenOptions o;
    int runs = 50;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--movies" && i + 1 < argc) o.movies = std::atoi(argv[++i]);
        else if (a == "--persons" && i + 1 < argc) o.persons = std::atoi(argv[++i]);
        else if (a == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else dir = a;
    }
    std::string mk = "mkdir -p '" + dir + "'";
    if (std::system(mk.c_str()) != 0) return 1;
    kvbench::GenCatalogue c = kvbench::GenerateContents(o);

    // one slot of 5,000 titles: readings of other slots are moved into it
    int inSlot = 0;
    // The first byte of a reading alone decides the slot, so a movie can be moved by changing that
    // one byte.
    for (const auto& m : c.movies) inSlot += SlotOfKey(static_cast<unsigned char>(m.reading[0])) == kFillSlot;
    for (auto& m : c.movies) {
        if (inSlot >= kFillTitles) break;
        if (SlotOfKey(static_cast<unsigned char>(m.reading[0])) == kFillSlot) continue;
        // 0xB1 + 5 = 0xB6, half-width カ. The rest of the reading stays, so the moved titles still
        // differ in their sort keys. If the slot already holds 5,000 titles or more, nothing is
        // moved, which is why the count is printed from inSlot.
        m.reading[0] = static_cast<char>(0xB1 + kFillSlot);
        ++inSlot;
    }
    // the movie to display: 50 staff, and as much of a 10 kB memo as its record holds
    kvbench::GenMovie& big = c.movies[1];
    big.title = kBenchTitle;
    // (its own staff stay, so that no person is left without a movie)
    for (int i = 0; static_cast<int>(big.staff.size()) < 50 && i < o.persons; ++i) {
        // Types cycle through 0 to 4 while persons are taken in order from 0, and each entry of
        // type 0 also carries a memo.
        kvbench::GenStaff s;
        s.type = static_cast<uint8_t>(i % 5);
        s.person = i;
        if (i % 5 == 0) s.memo = "役名";
        big.staff.push_back(s);
    }
    // entries of one type stand together
    std::stable_sort(big.staff.begin(), big.staff.end(),
                     [](const kvbench::GenStaff& a, const kvbench::GenStaff& b) { return a.type < b.type; });
    big.memo.clear();
    while (big.memo.size() < 10000) big.memo += "長いメモの一行です。\r\n";
    {
        uint8_t buf[kMaxRecordLength + 16];
        std::vector<MovieStaffSpec> spec;
        // The person offset can stay 0 here: the record is built only to learn whether it fits,
        // and WriteCatalogue builds it again with the real offsets.
        for (const auto& s : big.staff) spec.push_back({s.type, 0, s.memo.c_str()});
        for (;;) {
            MovieSpec ms;
            ms.reading = big.reading.c_str();
            ms.title = big.title.c_str();
            ms.staff = spec.data();
            ms.staffCount = static_cast<int>(spec.size());
            ms.yearCountry = big.yearCountry.c_str();
            ms.supplement = big.supplement.c_str();
            ms.memo = big.memo.c_str();
            if (BuildMovieRecord(buf, sizeof buf, ms) > 0) break;
            // Shortened in steps until the builder returns a length. In CP932 a line is ten
            // two-byte characters plus CR LF, 22 bytes, so an even step such as 24 never cuts a
            // character in half.
            big.memo.resize(big.memo.size() - 24);
        }
    }

    std::string path = dir + "/browse.dat";
    if (!kvbench::WriteCatalogue(c, o, path)) return 1;
    StatusWord = 0;
    // The model and the browse state are emptied before loading, so that the lists hold this
    // catalogue alone.
    ResetModel();
    ResetBrowseState();
    if (OpenFile(&Catalogue, path.c_str(), kOpenExisting, kFlagWriteThrough) || LoadCatalogue()) {
        std::fprintf(stderr, "the catalogue did not load\n");
        return 1;
    }
    std::printf("catalogue: %u movies, %d persons; slot %d holds %d titles\n", Model.movieCount, o.persons,
                kFillSlot, inSlot);

    CopyingView view;
    IndexListEnv env;
    // env refers to view by pointer, so view has to live as long as env is used; each fill below
    // goes through it.
    env.listCharWidth = 6;
    env.view = &view;
    std::printf("\nfilling the title index with the slot (%d runs; best, median)\n", runs);
    Times first = Time(runs, [&] { SelectTitleSlot(kFillSlot, kHintFirst, env); });
    std::printf("  first row selected:   %7.3f ms  %7.3f ms  (%d rows)\n", first.best, first.median, view.rows);
    Times last = Time(runs, [&] { SelectTitleSlot(kFillSlot, kHintLast, env); });
    std::printf("  last row selected:    %7.3f ms  %7.3f ms\n", last.best, last.median);
    // Looked up once, outside the timing: the movie halfway down the 5,000 titles, with an empty
    // filter.
    Handle middle = NthVisibleMovie(Model.movieLists[kFillSlot], kFillTitles / 2, {});
    // Each run selects the movie by its handle and then refills with the selection kept, so the
    // figure covers two fills and is to be halved before comparing it with the others.
    Times keep = Time(runs, [&] {
        SelectTitleSlot(kFillSlot, middle, env);
        SelectTitleSlot(kFillSlot, kHintKeep, env);
    });
    std::printf("  by identifier, kept:  %7.3f ms  %7.3f ms  (two fills)\n", keep.best, keep.median);
    // The filter is a global and not an argument of SelectTitleSlot. It has to go back to 0 after
    // the timing, or later fills would still be filtered.
    GenreFilter = 0x2010;
    Times filtered = Time(runs, [&] { SelectTitleSlot(kFillSlot, kHintFirst, env); });
    std::printf("  genre filter 0x2010:  %7.3f ms  %7.3f ms  (%d rows)\n", filtered.best, filtered.median, view.rows);
    GenreFilter = 0;

    // The large movie was number 1 in the generator, but the records are written in another order
    // and handles exist only after loading, so it is searched for by title through all the slots.
    Handle movie = kNull;
    for (int s = 0; s < kSlotCount && movie == kNull; ++s)
        for (Handle h = Model.movieLists[s]; h != kNull; h = At<MovieNode>(h)->next)
            if (!std::strcmp(MovieTitle(At<MovieNode>(h)), kBenchTitle)) {
                movie = h;
                break;
            }
    if (movie == kNull) return 1;
    DisplayOptions options;
    options.staffPaneLines = 8;
    DisplayInputs in;
    in.options = &options;
    in.staffNameDelimiter = "･";
    DisplayMetrics& m = in.metrics;
    for (PaneFont& f : m.panes) f = {7, 16};
    m.scrollBarWidth = 17;
    m.frameWidth = m.frameHeight = 4;
    m.areaLeft = 177;
    m.areaTop = 26;
    m.areaWidth = 600;
    m.areaHeight = 540;
    MovieDisplay d;
    StatusWord |= kStatusNoHistory;
    // An untimed first call: it stops the program if the movie cannot be shown, fills d.memoText
    // for the heading, and leaves the record in the read window for the warm timing.
    if (PrepareMovieDisplay(movie, 4, in, &d) != kDisplayShown) return 1;
    std::printf("\ndisplaying a movie with %d staff and a memo of %zu bytes (%d runs; best, median)\n",
                At<MovieNode>(movie)->staffCount, std::strlen(d.memoText), runs * 4);
    Times warm = Time(runs * 4, [&] { PrepareMovieDisplay(movie, 4, in, &d); });
    std::printf("  record in the read window: %7.3f ms  %7.3f ms  (%d staff lines, %d names)\n", warm.best,
                warm.median, d.staffLines, d.hitCount);
    // Dropping the window inside the timed function forces a file read on every run. The system's
    // file cache can still serve that read, so the figure is not the time of the disk itself.
    Times cold = Time(runs * 4, [&] {
        DropReadWindow();
        PrepareMovieDisplay(movie, 4, in, &d);
    });
    std::printf("  record read from the file: %7.3f ms  %7.3f ms\n", cold.best, cold.median);
    // No movie is passed: the layout works from what the last PrepareMovieDisplay left in d, so
    // this has to follow it.
    Times relayout = Time(runs * 4, [&] { RelayoutMovieDisplay(in, &d); });
    std::printf("  layout again (size change): %6.3f ms  %7.3f ms\n", relayout.best, relayout.median);
    // Built afresh at the full 10 kB, since the movie's own memo was cut down to fit its record.
    std::string memo;
    while (memo.size() < 10000) memo += "長いメモの一行です。\r\n";
    int lines = 0;
    Times count = Time(runs * 4, [&] { lines = CountTextLines(memo.c_str(), 586, 7); });
    std::printf("  lines of a 10 kB memo (%d):  %6.3f ms  %7.3f ms\n", lines, count.best, count.median);

    StatusWord = 0;
    CloseFile(&Catalogue);
    return 0;
}
