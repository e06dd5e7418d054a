// Store benchmarks: inserting 100,000 movies and 300,000 persons into the model one by one (as
// the dialogs do) in random and in optimised order; loading the same catalogue from a file in
// random and in optimised record order against a plain sequential read of the file; and 10,000
// rewrites on the loaded 100,000-movie catalogue.
//   bench_store [DIR] [--movies N] [--persons N] [--rewrites N]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "gen/catalogue_gen.h"
#include "index/reading.h"
#include "store/file.h"
#include "store/loader.h"
#include "store/model.h"
#include "store/status.h"
#include "store/writer.h"

using namespace kv;
using Clock = std::chrono::steady_clock;

namespace {

// The clock is a steady one, so a change of the system time during a run cannot distort a
// measurement.
double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Reads the whole file in 1 MiB pieces, the reference for a load.
double PlainRead(const std::string& path) {
    std::vector<char> buf(1 << 20);
    auto t = Clock::now();
    int fd = ::open(path.c_str(), O_RDONLY);
    uint64_t sum = 0;
    ssize_t n;
    while ((n = ::read(fd, buf.data(), buf.size())) > 0) sum += static_cast<uint64_t>(buf[0]);
    ::close(fd);
    double s = Seconds(t);
    // Printing on one value of the sum keeps the sum in use. It takes only the first byte of each
    // piece, so the loop adds almost nothing to the cost of the reads.
    if (sum == 1) std::puts("");
    return s;
}

// Empties the page cache (root only); false when that is not possible here.
bool DropCaches() {
    ::sync();
    // Writing 1 drops clean pages only, which is why the sync comes first: pages still waiting to
    // be written would stay in memory.
    FILE* f = std::fopen("/proc/sys/vm/drop_caches", "w");
    if (!f) return false;
    bool ok = std::fputs("1\n", f) >= 0;
    // The text sits in the stdio buffer until the close, so a refused write may show up only in
    // the result of fclose. It is called first in the expression so that the file is closed even
    // when fputs failed.
    return std::fclose(f) == 0 && ok;
}

bool CopyFile(const std::string& from, const std::string& to) {
    FILE* in = std::fopen(from.c_str(), "rb");
    FILE* out = std::fopen(to.c_str(), "wb");
    if (!in || !out) return false;
    std::vector<char> buf(1 << 20);
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), in)) > 0) std::fwrite(buf.data(), 1, n, out);
    std::fclose(in);
    return std::fclose(out) == 0;
}

// Closes the previous catalogue and empties the model before the clock starts, so that clearing up
// after an earlier run is not counted. LoadCatalogue runs only if the open succeeded. The model
// stays filled afterwards: main prints its movie count and later walks its lists for the rewrites.
double Load(const std::string& path, bool* ok) {
    StatusWord = 0;
    CloseFile(&Catalogue);
    ResetModel();
    auto t = Clock::now();
    *ok = OpenFile(&Catalogue, path.c_str(), kOpenExisting, kFlagWriteThrough) == 0 && LoadCatalogue() == 0;
    return Seconds(t);
}

double InsertOneByOne(const kvbench::GenCatalogue& c, bool optimised) {
    ResetModel();
    std::vector<std::string> persons, movies;
    // A key is two strings in one buffer, each ended by a NUL: the reading, then the name or
    // title. The keys are built and sorted before the clock starts, so only the inserts are timed.
    for (const auto& p : c.persons) persons.push_back(p.reading + '\0' + p.name + '\0');
    for (const auto& m : c.movies) movies.push_back(m.reading + '\0' + m.title + '\0');
    if (optimised) {
        // the optimiser's order: each slot in descending key order
        auto order = [](const std::string& a, const std::string& b) {
            // Lower slots come first, and within a slot the greatest key, so a later key of the
            // same slot is never greater than those already inserted.
            int sa = SlotOfKey(static_cast<unsigned char>(a[0])), sb = SlotOfKey(static_cast<unsigned char>(b[0]));
            return sa != sb ? sa < sb : a > b;
        };
        std::sort(persons.begin(), persons.end(), order);
        std::sort(movies.begin(), movies.end(), order);
    }
    auto t = Clock::now();
    // No file lies behind these offsets; they are merely distinct. Persons and movies share the
    // counter: after 300,000 persons the first movie gets 300,064.
    uint32_t offset = 64;
    for (const std::string& k : persons)
        InsertNamed(&Model.personLists[SlotOfNames(k.c_str())], k.c_str(), kPersonKind, offset++, 0);
    for (const std::string& k : movies)
        InsertNamed(&Model.movieLists[SlotOfNames(k.c_str())], k.c_str(), kMovieKind, offset++, 8);
    return Seconds(t);
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = "build/bench-data";
    kvbench::GenOptions o;
    int rewrites = 10000;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--movies" && i + 1 < argc) o.movies = std::atoi(argv[++i]);
        else if (a == "--persons" && i + 1 < argc) o.persons = std::atoi(argv[++i]);
        else if (a == "--rewrites" && i + 1 < argc) rewrites = std::atoi(argv[++i]);
        else dir = a;
    }
    std::string mk = "mkdir -p '" + dir + "'";
    if (std::system(mk.c_str()) != 0) return 1;
    std::printf("catalogue: %d movies, %d persons\n", o.movies, o.persons);
    kvbench::GenCatalogue c = kvbench::GenerateContents(o);

    std::printf("\ninserting into the model one by one (InsertNamed)\n");
    std::printf("  random order:    %8.3f s\n", InsertOneByOne(c, false));
    std::printf("  optimised order: %8.3f s\n", InsertOneByOne(c, true));

    std::printf("\nloading (LoadCatalogue) against a plain sequential read of the same file\n");
    std::string paths[2] = {dir + "/random.dat", dir + "/optimised.dat"};
    for (int k = 0; k < 2; ++k) {
        // The same contents are written twice, so the two files differ in the order option alone.
        o.optimisedOrder = k == 1;
        uint64_t size = kvbench::WriteCatalogue(c, o, paths[k]);
        if (!size) return 1;
        std::string copy = paths[k] + ".load";
        CopyFile(paths[k], copy);
        // The best of three runs counts. Each plain read comes just before its load, so the load
        // finds the file in the page cache.
        double plain = 1e9, load = 1e9;
        bool ok = true;
        for (int run = 0; run < 3; ++run) {
            plain = std::min(plain, PlainRead(copy));
            load = std::min(load, Load(copy, &ok));
        }
        std::printf("  %-9s %5.1f MB, file in the page cache: load %6.3f s, plain read %6.3f s, ratio %5.1f%s (%u movies)\n",
                    k ? "optimised" : "random", static_cast<double>(size) / 1e6, load, plain, load / plain,
                    ok ? "" : "  LOAD FAILED", Model.movieCount);
        if (DropCaches()) {
            double coldPlain = PlainRead(copy);
            // The plain read has just brought the file back into memory, so the cache must be
            // emptied again before the load.
            DropCaches();
            double coldLoad = Load(copy, &ok);
            std::printf("  %-9s %5.1f MB, file read from disk:  load %6.3f s, plain read %6.3f s, ratio %5.1f\n",
                        k ? "optimised" : "random", static_cast<double>(size) / 1e6, coldLoad, coldPlain,
                        coldLoad / coldPlain);
        }
    }

    std::printf("\n%d rewrites on the loaded %d-movie catalogue (file written through)\n", rewrites, o.movies);
    std::string work = dir + "/rewrite.dat";
    // The rewrites change their file, so they work on a copy and leave random.dat as generated.
    CopyFile(paths[0], work);
    bool ok;
    Load(work, &ok);
    std::vector<Handle> all;
    for (int s = 0; s < kSlotCount; ++s)
        for (Handle h = Model.movieLists[s]; h != kNull; h = At<MovieNode>(h)->next) all.push_back(h);
    uint32_t sizeBefore = CatalogueSize;
    // The fixed seed gives the same picks and length changes in each run with the same arguments.
    std::mt19937 rng(5);
    auto t = Clock::now();
    int done = 0;
    for (int i = 0; i < rewrites; ++i) {
        size_t at = rng() % all.size();
        MovieNode* m = At<MovieNode>(all[at]);
        // the same movie with a memo some bytes longer or shorter
        if (ReadAt(MovieRecordBuffer, m->recordLength, m->fileOffset)) break;
        uint32_t length = m->recordLength;
        // The info part has an odd length: an infoHalf of 10 gives 21 bytes.
        uint32_t info = 2u * m->infoHalf + 1;
        uint8_t* blockAt = MovieRecordBuffer + kMovieHeadSize + m->fixedLength + info;
        uint32_t block = (m->summary & kSummaryStaffMemo) ? StaffMemoBlockLength(blockAt) : 0;
        // The memo is the tail of the record, whatever remains after head, fixed part, info and
        // staff memo block. Its length can therefore change at the end of the buffer without
        // moving the other parts.
        int memo = static_cast<int>(length - kMovieHeadSize - m->fixedLength - info - block);
        // The change lies between -100 and 99 bytes. A memo of 30 bytes with a draw of -100 is cut
        // by 30 and becomes empty; growth past kMaxRecordLength becomes 0, and the record is
        // rewritten at its old length.
        int delta = static_cast<int>(rng() % 200) - 100;
        if (delta < -memo) delta = -memo;
        if (length + static_cast<uint32_t>(std::max(delta, 0)) > kMaxRecordLength) delta = 0;
        if (delta > 0) std::memset(MovieRecordBuffer + length, 'x', static_cast<size_t>(delta));
        length = static_cast<uint32_t>(static_cast<int>(length) + delta);
        // staff entries hold person handles in the record image
        for (int s = 0; s < m->staffCount; ++s) WriteU32(MovieRecordBuffer + 10 + 5 * s, StaffPerson(m, s));
        // The record image begins with its own length in two bytes, which must match the changed
        // memo before RewriteMovie is called.
        WriteU16(MovieRecordBuffer, static_cast<uint16_t>(length));
        Handle n = RewriteMovie(all[at]);
        if (n == kNull) break;
        // The rewrite returns the movie's handle from now on; storing it lets a later draw of the
        // same entry find the current node.
        all[at] = n;
        ++done;
    }
    double rs = Seconds(t);
    std::printf("  %d rewrites in %.3f s (%.1f us each)%s\n", done, rs, rs / done * 1e6,
                StatusWord & kStatusFatalIo ? "  I/O ERROR" : "");
    // what the rewrites cost in file size until the next optimise
    uint32_t freeRecords = 0, freeBytes = 0;
    for (Handle f = Model.freeRecords; f != kNull; f = At<FreeNode>(f)->next) {
        ++freeRecords;
        freeBytes += At<FreeNode>(f)->length;
    }
    // Growth is relative to the size after loading: 50,000,000 to 51,000,000 bytes prints +2.00%.
    std::printf("  file %u -> %u bytes (%+.2f%%), %u free records of %u bytes in all\n", sizeBefore,
                CatalogueSize, 100.0 * (static_cast<double>(CatalogueSize) - sizeBefore) / sizeBefore,
                freeRecords, freeBytes);
    StatusWord = 0;
    CloseFile(&Catalogue);
    return done == rewrites && ok ? 0 : 1;
}
