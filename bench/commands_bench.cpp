// Optimise and text export of the 100,000-movie catalogue against cp of the same file, in one
// run: each step timed after the catalogue is loaded, for a file in random record order and
// one in optimised order.
//   bench_commands [DIR] [--movies N] [--persons N]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gen/catalogue_gen.h"
#include "output/export.h"
#include "platform/platform.h"
#include "store/commands.h"
#include "store/file.h"
#include "store/model.h"
#include "store/status.h"

using namespace kv;
using Clock = std::chrono::steady_clock;

namespace {

// Says OK to the optimiser's question.
class Accepting : public UserPlatform {
public:
    // The answer comes back at once without a window, so the optimiser runs unattended and no
    // waiting enters its time.
    int ShowBox(const char*, const char*, uint32_t) override { return kIdOk; }
};

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Seconds taken, or -1 if the command fails, which Prepare tests for. The time includes starting
// the shell and cp. The quotes keep a path with spaces in one argument.
double Cp(const std::string& from, const std::string& to) {
    auto t = Clock::now();
    std::string c = "cp '" + from + "' '" + to + "'";
    if (std::system(c.c_str()) != 0) return -1;
    return Seconds(t);
}

// Opens a fresh copy, so the source file keeps its record order however often the steps run.
// Callers start their clock after this returns, which leaves copying and loading out of the
// figures.
bool Prepare(const std::string& source, const std::string& work) {
    if (Cp(source, work) < 0) return false;
    return OpenCatalogueAt(work.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = "build/bench-data";
    kvbench::GenOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--movies" && i + 1 < argc) o.movies = std::atoi(argv[++i]);
        else if (a == "--persons" && i + 1 < argc) o.persons = std::atoi(argv[++i]);
        else dir = a;
    }
    // Static, because SetUser receives only its address and the commands use it throughout the
    // run.
    static Accepting user;
    SetUser(&user);
    std::string mk = "mkdir -p '" + dir + "'";
    if (std::system(mk.c_str()) != 0) return 1;
    kvbench::GenCatalogue c = kvbench::GenerateContents(o);
    std::printf("catalogue: %d movies, %d persons\n", o.movies, o.persons);
    int failures = 0;
    for (int k = 0; k < 2; ++k) {
        // The contents are generated once and only the record order differs between the two
        // passes, so their figures can be compared.
        o.optimisedOrder = k == 1;
        std::string source = dir + (k ? "/cmd-optimised.dat" : "/cmd-random.dat");
        uint64_t size = kvbench::WriteCatalogue(c, o, source);
        if (!size) return 1;
        std::string work = dir + "/cmd-work.dat";
        double cp = 1e9, optimise = 1e9, exportTime = 1e9;
        for (int run = 0; run < 3; ++run) {
            cp = std::min(cp, Cp(source, dir + "/cmd-copy.dat"));
            // Clears what an earlier run may have left under this name. The result is ignored,
            // since on a first run there is nothing to remove.
            std::remove((dir + "/cmd-work.bak").c_str());
            if (!Prepare(source, work)) return 1;
            auto t = Clock::now();
            if (OptimiseCatalogue()) ++failures;
            optimise = std::min(optimise, Seconds(t));
            // Copied and loaded again, because the optimiser has worked on the previous copy; the
            // export is to read the order named in its row.
            if (!Prepare(source, work)) return 1;
            t = Clock::now();
            if (ExportText((dir + "/cmd-export.txt").c_str(), true, true)) ++failures;
            exportTime = std::min(exportTime, Seconds(t));
            StatusWord = 0;
            CloseFile(&Catalogue);
        }
        std::printf("  %-9s %5.1f MB: cp %6.3f s | optimise %6.3f s (%4.1fx cp) | export %6.3f s (%4.1fx cp)\n",
                    k ? "optimised" : "random", static_cast<double>(size) / 1e6, cp, optimise, optimise / cp,
                    exportTime, exportTime / cp);
    }
    // A failed optimise or export does not stop the run; it shows only in the exit status.
    return failures ? 1 : 0;
}
