// Dated backups of a catalogue: whole-file copies in a backup folder ("バックアップ" beside the
// catalogue unless the user chose another), named "NAME-YYYYMMDD-HHMMSS.dat" after the local
// time they were made. A copy is written under a temporary name, flushed and only then renamed,
// so a stop never leaves a partial file under a backup's name; a copy identical to the newest
// backup is not made again; the newest ones and the oldest of each recent month are kept.
//
// A failed backup never stops the work it was made for: it is reported once per run and the
// caller goes on. The routines read the catalogue through their own handle and never write it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace kv {

// Why a backup is made. Automatic ones (all but kBackupManual) are made only while
// AutomaticBackups is on; kBackupOnOpen at most once per calendar day and file.
enum class BackupReason { kBackupOnOpen, kBackupOptimise, kBackupImport, kBackupPersonMerge,
                          kBackupOptions, kBackupRestore, kBackupManual };

// Outcomes of BackupCatalogue.
enum : int {
    kBackupMade = 0,
    kBackupFailed = 1,
    kBackupNotNeeded = 2,   // off, already made today on opening, or the newest is identical
};

struct BackupSettings {
    // Backups kept in any case, newest first; 0 turns backups off.
    int keepNewest;
    // Months, this one and those before it, of which the oldest backup is also kept.
    int keepMonths;
    // The backup folder; empty: kDefaultBackupFolder beside the catalogue.
    char folder[260];
};
constexpr int kDefaultKeepNewest = 10;
constexpr int kDefaultKeepMonths = 12;
constexpr int kMaxKeepNewest = 999;
constexpr int kMaxKeepMonths = 120;
extern const char kDefaultBackupFolder[];   // "バックアップ"

// The settings in use; the program reads them from the registry at start-up.
extern BackupSettings Backups;
// The settings from stored values: a missing value (folder null, a number below 0) or a number
// above its maximum keeps the default; a folder longer than 258 bytes is not taken.
BackupSettings BackupSettingsFrom(const char* folder, long keepNewest, long keepMonths);
// Whether the automatic backups are made: the program turns it on, tools and tests leave it off.
extern bool AutomaticBackups;

struct BackupEntry {
    std::string name;   // file name in the folder
    std::string path;   // folder + name
    LocalTime made;     // from the name
    int sequence;       // 0, or N of a "-N" suffix when two were made within one second
    uint32_t size;
    int movies;         // movie records found in it; -1 when not counted or not a catalogue
};

// The backup folder of a catalogue under the given settings (at most 259 bytes); false when
// the path would be too long.
bool BackupFolderOf(const char* cataloguePath, const BackupSettings& settings, char out[260]);
// The catalogue's backups in `folder`, newest first; with countMovies each file is read for
// its movie count. Empty when the folder cannot be listed.
std::vector<BackupEntry> ListBackups(const char* cataloguePath, const char* folder,
                                     bool countMovies);
// Which of the backups (made at these times, newest first) the keep rule keeps at `now`: the
// first keepNewest, and the oldest of each of the keepMonths calendar months that end with the
// month of `now`.
std::vector<bool> KeepBackups(const std::vector<LocalTime>& newestFirst, int keepNewest,
                              int keepMonths, const LocalTime& now);
// The columns a backup is listed with (the restore dialog, kvtool): "YYYY/MM/DD", "HH:MM:SS",
// the size in bytes with thousands separators, the movie count ("?" when unknown).
struct BackupRowTexts {
    char date[16];
    char time[16];
    char size[24];
    char movies[16];
};
BackupRowTexts FormatBackupRow(const BackupEntry& entry);
// Movie records of a catalogue file (walked by record words, up to the first word that is not
// valid); -1 when the file cannot be read or is not a catalogue.
int CountMoviesInFile(const char* path);

// Makes a backup of the catalogue at `path` (as it is on disk) now, in the folder of `Backups`
// or in `folder` when not null, and deletes the backups the keep rule no longer keeps.
// kBackupMade (the new file's path in *madePath when given), kBackupNotNeeded, or
// kBackupFailed after message 93, which is shown once per run.
int BackupCatalogue(const std::string& path, BackupReason why, std::string* madePath,
                    const char* folder = nullptr);
// The same for the open catalogue (CurrentPath); kBackupNotNeeded when none is open.
int BackupOpenCatalogue(BackupReason why);
// Whether message 93 has been shown in this run (tests reset it).
extern bool BackupFailureShown;

// Copies a backup over a catalogue that is not open: first a backup of the catalogue as it is
// (reason kBackupRestore; if that fails nothing is replaced), then the chosen copy to a
// temporary name beside the catalogue, flushed, and swapped in by renames, so that a stop
// leaves the old or the restored file under the catalogue's name, or both beside it.
// 0 on success; 1 after message 93 or 95.
int RestoreBackup(const char* backupPath, const char* cataloguePath);

// The restore command after its dialog, for the open catalogue: asks with message 94 (the
// backup's date, time and movie count), closes the catalogue, restores, and opens the
// catalogue again: the restored file, or the old one when the restore failed. 0 when the
// backup was put in place; 1 when the user declined or it failed.
int RestoreOpenCatalogue(const BackupEntry& backup);
// The text message 94 names the backup by: "YYYY/MM/DD HH:MM:SS（映画 N本）".
std::string BackupDescription(const BackupEntry& backup);

}  // namespace kv
