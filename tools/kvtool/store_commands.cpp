// kvtool's catalogue commands: export, check, recover, optimise, info.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "browse/statistics.h"
#include "charset.h"
#include "kvtool.h"
#include "output/export.h"
#include "store/commands.h"
#include "store/file.h"
#include "store/loader.h"
#include "store/model.h"
#include "store/status.h"
#include "tool.h"

namespace kvtool {

using namespace kv;

namespace {

// The catalogue commands check their arguments, load a catalogue into the store's process-wide
// state (Model, Catalogue, CurrentPath), run a store routine on it and print the outcome. Export,
// check and info load through LoadForReading and finish with CloseLoaded. Recover forces a load of
// a temporary copy and writes a new file, while optimise opens the given file itself because it
// replaces it.
bool ReadWhole(const char* path, std::string* out) {
    OsFile f;
    if (!Sys().OpenFile(path, kAccessRead, kOpenExisting, kAttrNormal, &f)) return false;
    char buf[1 << 16];
    uint32_t got;
    // A successful read of zero bytes ends the loop with ok true; a failed read ends it with ok
    // false, and out keeps what was read before.
    bool ok = true;
    while ((ok = Sys().ReadFile(f, buf, sizeof buf, &got)) && got) out->append(buf, got);
    Sys().CloseFile(f);
    return ok;
}

bool WriteWhole(const char* path, const std::string& bytes) {
    OsFile f;
    if (!Sys().OpenFile(path, kAccessReadWrite, kCreateAlways, kAttrNormal, &f)) return false;
    uint32_t put = 0;
    // A short write counts as a failure, so the byte count is compared as well as the result.
    bool ok = Sys().WriteFile(f, bytes.data(), static_cast<uint32_t>(bytes.size()), &put) && put == bytes.size();
    // CloseFile stands on the left of && so that the file is closed even after a failed write.
    return Sys().CloseFile(f) && ok;
}

// Filled by CollectLightError during a load; it is global because that callback has no context
// argument.
std::vector<std::string> g_lightErrors;

void CollectLightError(int code, const char* text) {
    char line[400];
    // Code 42 becomes "042 text"; a line longer than 399 bytes is cut.
    std::snprintf(line, sizeof line, "%03d %s", code, text);
    g_lightErrors.push_back(line);
}

}  // namespace

int CmdExport(int argc, char** argv) {
    const char* catalogue = nullptr;
    const char* out = nullptr;
    bool memos = true, persons = true, utf8 = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--no-memo")) {
            memos = false;
        } else if (!std::strcmp(argv[i], "--no-persons")) {
            persons = false;
        } else if (!std::strcmp(argv[i], "--utf8")) {
            utf8 = true;
        } else if (argv[i][0] == '-' && argv[i][1]) {
            // A lone "-" does not come here: it is taken as a path.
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
    // the export reads the records in index order from a copy in memory: the load reads it too
    HoldWholeCatalogueOnOpen(true);
    int loaded = LoadForReading(catalogue);
    // Switched off before the result is tested, so the setting covers this one open whether or not
    // it worked.
    HoldWholeCatalogueOnOpen(false);
    if (loaded) return 1;
    // ExportText writes CP932. For UTF-8 it writes to a temporary file, which is then converted
    // into OUT.
    std::string target = utf8 ? TemporaryPath() : std::string(out);
    if (target.empty()) {
        CloseLoaded();
        return 1;
    }
    int r = ExportText(target.c_str(), memos, persons);
    // Closed before r is tested, so success and failure both release the catalogue.
    CloseLoaded();
    if (r) {
        RemoveFile(utf8 ? target : std::string());
        return Fail("cannot write %s", out);
    }
    if (utf8) {
        std::string text;
        // OUT is created only after the temporary file was read completely, so a failed read
        // leaves an existing OUT untouched.
        bool ok = ReadWhole(target.c_str(), &text) && WriteWhole(out, Cp932ToUtf8(text));
        RemoveFile(target);
        if (!ok) return Fail("cannot write %s", out);
    }
    return 0;
}

int CmdCheck(int argc, char** argv) {
    if (argc != 2) return UsageError(argv[0]);
    g_lightErrors.clear();
    // The observer is set only around the load. With quietLightErrors on, ShowBox no longer prints
    // messages 42 and 43, which would otherwise appear twice.
    LightErrorObserver = CollectLightError;
    Tool().quietLightErrors = true;
    int r = LoadForReading(argv[1]);
    LightErrorObserver = nullptr;
    // Printed before r is tested, so the errors found ahead of a failed load are still listed.
    for (const std::string& e : g_lightErrors) std::printf("%s\n", ForTerminal(e).c_str());
    if (r) return 1;
    std::printf("movies: %u\npersons: %u\nfree bytes: %u\nlight errors: %d\n", Model.movieCount,
                PersonsWithAppearances(), FreeRecordBytes(), LightErrorCount);
    // changes a stop left part way (intent records), which the load finished in memory
    if (IntentsFinished) std::printf("unfinished changes completed by the load: %d\n", IntentsFinished);
    CloseLoaded();
    return 0;
}

int CmdInfo(int argc, char** argv) {
    if (argc != 2) return UsageError(argv[0]);
    if (LoadForReading(argv[1])) return 1;
    char text[512];
    FormatFileInfo(text, sizeof text);
    // The text goes through "%s" because a percent sign in it must not be read as a format.
    std::printf("%s", ForTerminal(text).c_str());
    CloseLoaded();
    return 0;
}

int CmdRecover(int argc, char** argv) {
    if (argc != 3) return UsageError(argv[0]);
    std::string full = AbsolutePath(argv[1]);
    // the damaged file is only read, through a copy; nothing can touch it
    std::string copy = TemporaryCopy(argv[1]);
    if (copy.empty()) return 1;
    ResetStore();
    StatusWord |= kStatusRecovery;
    if (OpenFile(&Catalogue, copy.c_str(), kOpenExisting, 0)) {
        RemoveFile(copy);
        return Fail("cannot open the copy of %s", argv[1]);
    }
    // AskLoadError now answers kLoadForce instead of abandoning the load.
    Tool().forceReading = true;
    int r = LoadCatalogue();
    // A load that finds no movie is a failure too, so no empty catalogue is written to OUT.
    if (r != 0 || Model.movieCount == 0) {
        CloseLoaded();
        RemoveFile(copy);
        return Fail(r ? "%s could not be read" : "no movie was found in %s", argv[1]);
    }
    ApplyOpenedFile();
    // The current path names the damaged original, not the temporary copy that is open.
    std::snprintf(CurrentPath, sizeof CurrentPath, "%s", full.c_str());
    // Taken before the compacted copy is written, for the message that follows it.
    uint32_t movies = Model.movieCount, persons = PersonsWithAppearances();
    r = WriteCompactedCopy(argv[2]);
    RemoveFile(copy);
    if (r) return Fail("cannot write %s", argv[2]);
    std::printf("recovered %u movies and %u persons into %s\n", movies, persons, argv[2]);
    return 0;
}

int CmdOptimise(int argc, char** argv) {
    if (argc != 2) return UsageError(argv[0]);
    std::string full = AbsolutePath(argv[1]);
    if (full.empty()) return Fail("the path %s is too long", argv[1]);
    // the optimiser reads the records in index order from a copy in memory: the load reads it too
    HoldWholeCatalogueOnOpen(true);
    int opened = OpenCatalogueAt(full.c_str());
    HoldWholeCatalogueOnOpen(false);
    if (opened) return Fail("%s is not a catalogue that loads (try 'kvtool recover')", argv[1]);
    // Set only after the open, so an OK/Cancel question raised while opening is still declined;
    // from here on ShowBox answers OK.
    Tool().acceptConfirmations = true;
    uint32_t movies = Model.movieCount;
    char bak[260] = "";
    // Both calls return nonzero on failure. The .bak name is made first, and without it the
    // optimiser does not run.
    if (MakeOutputName(bak, ".bak") || OptimiseCatalogue()) return Fail("%s was not optimised", argv[1]);
    std::printf("optimised %s (%u movies); the old file is %s\n", argv[1], movies, bak);
    return 0;
}

}  // namespace kvtool
