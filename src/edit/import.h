// Importing a list kept elsewhere: the program's own text export, a CSV file whose first row
// names its columns, or a film diary of the Letterboxd service. The file is decoded (UTF-8 with
// or without BOM, or CP932) and parsed into plain movie records (edit/import_parse.cpp); each
// movie is then checked as the movie dialog checks its fields, with the readings the file does
// not give taken from a reading source, and compared with the catalogue for duplicates; the new
// ones are finally written one by one through the movie dialog's OK path, so that new persons,
// staff types, genres and detail items are made as the dialog makes them and each movie stands
// whole or not at all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/arena.h"

namespace kv {

enum class ImportFormat { kDetect, kKinovar, kCsv, kLetterboxd };

// Where readings come from when the file gives none: 0 and the reading (CP932), 1 when the
// text has none, 2 when there is no dictionary. isName: a person's name, else a title.
using ReadingSource = int (*)(const std::string& text, bool isName, std::string& reading);

struct ImportOptions {
    ImportFormat format = ImportFormat::kDetect;
    bool skipBad = false;  // import the good movies when some are refused
    bool dryRun = false;   // write nothing
    ReadingSource readingOf = nullptr;  // null: only readings the file gives or the text is
};

// One staff entry of an imported movie.
struct ImportStaff {
    std::string type;
    std::string name;
    std::string reading;  // as typed (a display reading), empty: to be found
    std::string info;     // personal information as box lines ("name：value" CR LF)
    std::string memo;     // the staff memo
    // a CSV column of another name (type: the column's name, name: the cell): staff of that
    // type when the catalogue has it, else a detail item
    bool column = false;
    // one of several persons of the export's list with the same name and reading (which only
    // their personal information tells apart): its index in the list, else -1
    int person = -1;
};

enum class ImportStatus { kNew, kDuplicate, kRefused };

// One movie of the file, CP932 texts as the movie dialog's fields take them.
struct ImportMovie {
    int line = 0;              // of the file, from 1 (the movie's first line)
    std::string title;
    std::string reading;       // as given, or as found by the check
    std::string yearCountry;   // "1954/日本"
    std::string viewingDate;   // as the date field takes it ("2016.5.3"), empty for none
    std::string genre1, genre2;
    std::string supplement;    // detail-item lines ("name：value" CR LF)
    std::string memo;
    std::string image;         // the image file name, relative to the image folder
    std::vector<ImportStaff> staff;
    // set by the check
    ImportStatus status = ImportStatus::kNew;
    int message = 0;           // the message that refused it (0: a reason of its own)
    std::string reason;        // why it was refused or which movie it duplicates
};

// A person of the export's person list.
struct ImportPerson {
    std::string name;
    std::string reading;  // display reading
    std::string info;     // box lines
};

struct ImportFile {
    ImportFormat format = ImportFormat::kCsv;
    std::vector<ImportMovie> movies;
    std::vector<ImportPerson> persons;              // the export's person list
    std::vector<std::vector<std::string>> aliases;  // the export's alias groups, by plain name
    std::string error;                              // why the file could not be read
};

// --- reading the file (edit/import_parse.cpp) ---
// The file's bytes as CP932 text: a UTF-8 BOM is dropped and the rest converted, text that is
// valid UTF-8 with bytes above 0x7F is converted, anything else is taken as CP932. 0, or 1 when
// UTF-8 text holds a character CP932 lacks.
int DecodeImportText(const std::string& bytes, std::string* text);
// The format a decoded text has: the export's header line, Letterboxd's column names, else CSV.
ImportFormat DetectImportFormat(const std::string& text);
// One RFC 4180 record per row: quoted fields, doubled quotes, line breaks inside quotes, CR LF
// or LF. rowLines receives the line each row starts on. False for an unterminated quote.
bool ParseCsv(const std::string& text, std::vector<std::vector<std::string>>* rows, std::vector<int>* rowLines);
// The names of a staff cell: separated by "/", "、" or ";", blanks around them cut.
std::vector<std::string> SplitStaffNames(const std::string& cell);
// Decodes and parses a file's bytes. 0, or 1 with file->error set.
int ParseImport(const std::string& bytes, ImportFormat format, ImportFile* file);

// --- checking and writing (edit/import.cpp) ---
// Checks every movie against the open catalogue (or the empty model of a catalogue still to be
// made) without writing: readings, the dialog's checks, duplicates. Sets each movie's status.
void CheckImport(ImportFile* file, const ImportOptions& options);

struct ImportCounts {
    int imported = 0;
    int duplicates = 0;
    int refused = 0;
    Handle lastMovie = kNull;  // the movie stored last (WriteImport), to be shown
};
// The counts of a checked file (imported: the new ones).
ImportCounts CountImport(const ImportFile& file);
// The line listed for a refused or duplicate movie.
std::string ImportRowText(const ImportMovie& movie);

// Progress of the writes: called after each movie.
using ImportProgress = void (*)(int done, int total, void* context);
// Writes the movies the check found new, in file order, then the export's alias groups. A movie
// the dialog's checks refuse now (a table filled up by the movies before it) becomes refused.
// counts->imported is what was stored. 0, or 1 when a write failed (the store has reported it;
// the movies stored before stand).
int WriteImport(ImportFile* file, const ImportOptions& options, ImportCounts* counts,
                ImportProgress progress = nullptr, void* context = nullptr);

// --- the preview dialog IMPORT ---
// The list's columns and the texts of a movie's row: title, reading, year and country, viewing
// date, status ("新規", "重複 (...)", "不可: " and the reason).
constexpr int kImportColumns = 5;
extern const char* const kImportColumnHeadings[kImportColumns];
std::string ImportColumnText(const ImportMovie& movie, int column);
// A reading edited for the movie at `index`: it takes the reading, and the whole file is
// checked again (a reading can make a movie new, refused, or another one's duplicate).
void SetImportReading(ImportFile* file, int index, const std::string& reading, const ImportOptions& options);
// The counts as the dialog shows them: before the import what would happen, after it what
// was done.
std::string ImportCountsText(const ImportCounts& counts, bool done);

// Makes a new catalogue for an import (as File > 新規作成 makes one) and opens it again without
// write-through: it holds nothing yet that a power cut could lose, and the writes of thousands
// of movies are not waited for one by one. A stop still leaves each movie whole or absent,
// since the writes reach the file in their order. 0, or 1 when it could not be made.
int NewCatalogueForImport(const char* path);

// The copy of the catalogue made before the first write: a dated backup in its backup folder
// (store/backup.h). 0 (the copy's path in out, 260 bytes; empty when none was needed: backups
// off, or the newest backup is the file as it is), or 1 when it could not be made.
int BackupBeforeImport(const char* path, char* out);

}  // namespace kv
