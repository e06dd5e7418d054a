// kvtool html CATALOGUE OUTDIR [--no-memos] [--no-images]: the catalogue as a folder of web
// pages, from a temporary copy of the catalogue; a line per tenth of the way on stderr.
#include <cstdio>
#include <cstring>
#include <string>

#include "browse/statistics.h"
#include "kvtool.h"
#include "output/html_export.h"
#include "store/file.h"
#include "store/status.h"
#include "tool.h"

namespace kvtool {

using namespace kv;

// Reads the arguments, loads the catalogue, has the export write the pages into the output folder
// and prints one line of totals from the summary the export filled in. Usage errors return before
// anything is loaded, and a failed load returns 1; once loading has succeeded, both outcomes of
// the export pass through CloseLoaded.
int CmdHtml(int argc, char** argv) {
    const char* catalogue = nullptr;
    const char* out = nullptr;
    HtmlOptions options;
    options.ranking = RankedPersons;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--no-memos")) {
            options.memos = false;
        } else if (!std::strcmp(argv[i], "--no-images")) {
            options.images = false;
        } else if (argv[i][0] == '-' && argv[i][1]) {
            // A lone "-" does not end up here: with no second character it is taken as a path, in
            // the order catalogue, then folder.
            return UsageError(argv[0]);
        } else if (!catalogue) {
            catalogue = argv[i];
        } else if (!out) {
            out = argv[i];
        } else {
            return UsageError(argv[0]);
        }
    }
    if (!catalogue || !out) return UsageError(argv[0]);
    if (LoadForReading(catalogue)) return 1;
    Tool().progressLines = true;
    HtmlSummary summary;
    int r = ExportHtml(out, options, &summary);
    Tool().progressLines = false;
    // The catalogue is closed before r is looked at, so a failed export releases it too.
    CloseLoaded();
    if (r) return Fail("cannot write the pages into %s", out);
    std::printf("%u movies on %u slot pages, %u persons on %u person pages, %u thumbnails, %u images copied, %u image names skipped\n",
                unsigned(summary.movies), unsigned(summary.slotPages), unsigned(summary.personPages), unsigned(summary.personFiles),
                unsigned(summary.thumbnails), unsigned(summary.imagesCopied), unsigned(summary.imagesSkipped));
    return 0;
}

}  // namespace kvtool
