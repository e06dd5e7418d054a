// kvtool import: a list kept elsewhere (the program's own export, a CSV file, a Letterboxd
// diary) into a catalogue, made when it does not exist. The file is checked in full against a
// copy of the catalogue first; the catalogue itself is only opened, after a dated backup, when
// there is something to write.
#include <cstdio>
#include <cstring>
#include <string>

#include "charset.h"
#include "edit/import.h"
#include "index/reading_engine.h"
#include "kvtool.h"
#include "store/commands.h"
#include "store/file.h"
#include "store/model.h"
#include "store/status.h"
#include "tool.h"

namespace kvtool {

using namespace kv;

namespace {

bool ReadBytes(const char* path, std::string* out) {
    OsFile f;
    if (!Sys().OpenFile(path, kAccessRead, kOpenExisting, kAttrNormal, &f)) return false;
    static char buf[1 << 16];
    uint32_t got;
    bool ok = true;
    while ((ok = Sys().ReadFile(f, buf, sizeof buf, &got)) && got) out->append(buf, got);
    Sys().CloseFile(f);
    return ok;
}

// The readings of titles and names the file does not give. None yet: only readings the file
// gives, or texts that are their own reading, are taken.
// Readings of titles and names the file does not give, from the reading dictionary beside kvtool.
int DictionaryReading(const std::string& text, bool isName, std::string& reading) {
    return ReadingOf(text, isName ? ReadingKind::Name : ReadingKind::Title, reading);
}

ReadingSource ToolReadings() { return DictionaryReading; }

void Print(const std::string& text, bool utf8) {
    std::string line = utf8 ? Cp932ToUtf8(text) : text;
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

}  // namespace

int CmdImport(int argc, char** argv) {
    const char* catalogue = nullptr;
    const char* input = nullptr;
    ImportOptions options;
    options.readingOf = ToolReadings();
    bool utf8 = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--skip-bad")) {
            options.skipBad = true;
        } else if (!std::strcmp(argv[i], "--dry-run")) {
            options.dryRun = true;
        } else if (!std::strcmp(argv[i], "--utf8")) {
            utf8 = true;
        } else if (!std::strcmp(argv[i], "--format") && i + 1 < argc) {
            const char* f = argv[++i];
            if (!std::strcmp(f, "kinovar")) options.format = ImportFormat::kKinovar;
            else if (!std::strcmp(f, "csv")) options.format = ImportFormat::kCsv;
            else if (!std::strcmp(f, "letterboxd")) options.format = ImportFormat::kLetterboxd;
            else return UsageError(argv[0]);
        } else if (argv[i][0] == '-' && argv[i][1]) {
            return UsageError(argv[0]);
        } else if (!catalogue) {
            catalogue = argv[i];
        } else if (!input) {
            input = argv[i];
        } else {
            return UsageError(argv[0]);
        }
    }
    if (!catalogue || !input) return UsageError(argv[0]);
    std::string bytes;
    if (!ReadBytes(input, &bytes)) {
        Fail("cannot read %s", input);
        return 2;
    }
    ImportFile file;
    if (ParseImport(bytes, options.format, &file)) {
        Fail("%s: %s", input, file.error.c_str());
        return 2;
    }
    std::string full = AbsolutePath(catalogue);
    if (full.empty() || full.size() > 259) {
        Fail("the path %s is too long", catalogue);
        return 2;
    }
    bool exists = Sys().FileAttributes(full.c_str()) != kInvalidAttributes;

    // the check, against the catalogue opened for reading only (or the empty model of the
    // catalogue to be made)
    if (exists) {
        if (LoadForReading(catalogue)) return 2;
    } else {
        ResetStore();
    }
    CheckImport(&file, options);
    ImportCounts counts = CountImport(file);
    if (exists) CloseLoaded();
    bool write = !options.dryRun && (counts.refused == 0 || options.skipBad) && (counts.imported > 0 || !exists);
    int status = 0;
    if (write) {
        char backup[260] = "";
        if (exists && BackupBeforeImport(full.c_str(), backup)) return Fail("cannot make a backup of %s", catalogue);
        if (exists ? OpenCatalogueAt(full.c_str()) : NewCatalogueForImport(full.c_str())) {
            Fail("cannot open %s", catalogue);
            return 2;
        }
        // the catalogue as opened (a new one has its default names) decides
        CheckImport(&file, options);
        int r = WriteImport(&file, options, &counts);
        if (CloseFile(&Catalogue) || r || (StatusWord & kStatusFatalIo)) status = Fail("cannot write %s", catalogue);
        if (backup[0]) std::fprintf(stderr, "kvtool: the catalogue as it was is %s\n", backup);
    } else if (!options.dryRun) {
        counts.imported = 0;  // nothing was written
    }
    for (const ImportMovie& m : file.movies)
        if (m.status != ImportStatus::kNew) Print(ImportRowText(m), utf8);
    char last[96];
    std::snprintf(last, sizeof last, "%d imported, %d duplicates, %d refused", counts.imported, counts.duplicates,
                  counts.refused);
    Print(last, utf8);
    if (status) return status;
    return counts.refused ? 1 : 0;
}

}  // namespace kvtool
