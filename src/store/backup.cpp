// Dated backups: the copy, the list, the keep rule and the restore.
#include "store/backup.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/messages.h"
#include "base/text.h"
#include "store/commands.h"
#include "store/file.h"
#include "store/format.h"

namespace kv {

// Makes, lists, thins out and restores whole-file backups whose names carry the time they were
// made. BackupCatalogue lists the backups there are, skips the work when the newest one will do,
// copies under a ".tmp" name, renames the copy to ".dat" and then lets Prune apply KeepBackups.
// The listing depends on file names alone, so FormatStamp and ParseBackupSuffix must stay exact
// inverses. RestoreBackup first runs BackupCatalogue on the file it is about to replace, and
// RestoreOpenCatalogue wraps that in a close and a reopen. Settings and the shown-once failure
// flag are globals shared by these paths.
const char kDefaultBackupFolder[] = "バックアップ";
BackupSettings Backups = {kDefaultKeepNewest, kDefaultKeepMonths, ""};
bool AutomaticBackups = false;
bool BackupFailureShown = false;

namespace {

constexpr uint32_t kCopyChunk = 64 * 1024;

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// dir + separator + name into out; false when it does not fit.
bool JoinPath(const char* dir, const char* name, char out[260]) {
    // A '\\' byte may also be the second half of a double-byte character, so the last byte counts
    // as a separator only if a character really starts there.
    size_t n = std::strlen(dir);
    // a trailing separator of the folder is kept as it is (a drive root "C:\" ends in one)
    bool hasSep = n > 0 && IsSeparator(dir[n - 1]) && WholeCharPrefix(dir, n - 1) == n - 1;
    int len = hasSep ? std::snprintf(out, 260, "%s%s", dir, name)
                     : std::snprintf(out, 260, "%s%c%s", dir, kSeparator, name);
    // snprintf returns the length it wanted to write, so 259 is the longest path accepted; at 260
    // the text was cut and must not be used.
    return len > 0 && len < 260;
}

// The folder part of a path without its final separator ("." for a bare name).
std::string FolderOf(const char* path) {
    // The separator stays when removing it would change the meaning: "D:\films\a.dat" gives
    // "D:\films", but "C:\a.dat" gives "C:\" and "\a.dat" gives "\".
    const char* name = DisplayNameOf(path);
    if (name == path) return ".";
    size_t n = static_cast<size_t>(name - path);
    if (n > 1 && IsSeparator(path[n - 1]) && path[n - 2] != ':') --n;
    return std::string(path, n);
}

// The catalogue's file name without its extension: the stem of every backup's name.
std::string StemOf(const char* path) {
    const char* name = DisplayNameOf(path);
    // Only the last extension goes: "films.2024.dat" has the stem "films.2024". A name without a
    // dot is its own stem.
    const char* dot = FindLastChar(name, '.');
    return dot ? std::string(name, static_cast<size_t>(dot - name)) : std::string(name);
}

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether s starts with prefix ignoring ASCII case (double-byte characters byte for byte).
bool StartsIgnoringCase(const char* s, const std::string& prefix) {
    // Double-byte characters are compared exactly because their second byte can lie in the range
    // of ASCII letters, and folding it would make two different characters equal. A name shorter
    // than the prefix fails at its terminating zero.
    size_t i = 0;
    while (i < prefix.size()) {
        int len = CharLength(prefix.c_str() + i);
        if (len == 2) {
            if (s[i] != prefix[i] || s[i + 1] != prefix[i + 1]) return false;
        } else if (FoldAscii(s[i]) != FoldAscii(prefix[i])) {
            return false;
        }
        i += static_cast<size_t>(len);
    }
    return true;
}

// n decimal digits at p into *value.
bool Digits(const char* p, int n, int* value) {
    // *value is written only when all n characters are digits. The terminating zero is not a
    // digit, so a short string stops the loop there.
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9') return false;
        v = v * 10 + (p[i] - '0');
    }
    *value = v;
    return true;
}

// "-YYYYMMDD-HHMMSS[-N]<ext>" after the stem; ext ".dat" for backups, ".tmp" for copies in
// progress.
bool ParseBackupSuffix(const char* p, const char* ext, LocalTime* t, int* sequence) {
    // For "-20240305-143000.dat" the date digits are at 1 to 8, the second hyphen at 9, the time
    // at 10 to 15, and the extension or "-N" begins at 16. *t may be partly filled when the result
    // is false.
    if (p[0] != '-' || p[9] != '-') return false;
    if (!Digits(p + 1, 4, &t->year) || !Digits(p + 5, 2, &t->month) || !Digits(p + 7, 2, &t->day) ||
        !Digits(p + 10, 2, &t->hour) || !Digits(p + 12, 2, &t->minute) || !Digits(p + 14, 2, &t->second))
        return false;
    if (t->month < 1 || t->month > 12 || t->day < 1 || t->day > 31 || t->hour > 23 || t->minute > 59 ||
        t->second > 60)
        return false;
    p += 16;
    *sequence = 0;
    if (*p == '-') {
        ++p;
        // Up to four digits are taken, which covers the highest number BackupCatalogue can give,
        // 1000. A hyphen with no digit after it is refused.
        int n = 0;
        while (p[n] >= '0' && p[n] <= '9' && n < 4) ++n;
        if (n == 0 || !Digits(p, n, sequence)) return false;
        p += n;
    }
    // The whole rest of the name must be the extension, so "films-20240305-143000.dat.old" is not
    // taken for a backup and Prune cannot delete it.
    return EqualsIgnoringCase(p, ext);
}

// The keys are passed in reverse, b before a, to sort newest first. The sequence number decides
// last, so "-143000-1" counts as newer than "-143000". Equal entries give false, as std::sort
// requires.
bool NewerThan(const BackupEntry& a, const BackupEntry& b) {
    const LocalTime& x = a.made;
    const LocalTime& y = b.made;
    int ka[7] = {x.year, x.month, x.day, x.hour, x.minute, x.second, a.sequence};
    int kb[7] = {y.year, y.month, y.day, y.hour, y.minute, y.second, b.sequence};
    return std::lexicographical_compare(kb, kb + 7, ka, ka + 7);
}

// Carries the arguments of ListWithExtension through the untyped context pointer. Except for the
// stem these are borrowed pointers, valid for that one listing.
struct ListContext {
    std::string stem;
    const char* ext;
    const char* folder;
    std::vector<BackupEntry>* out;
};

bool VisitEntry(const DirEntry& e, void* context) {
    ListContext* c = static_cast<ListContext*>(context);
    if (e.attributes & kAttrDirectory) return true;
    if (!StartsIgnoringCase(e.name, c->stem)) return true;
    BackupEntry b;
    // The stem test alone is too weak: beside "films.dat", the file
    // "films-old-20240305-143000.dat" also starts with "films". Its remainder "-old-2024..." fails
    // here, so another catalogue's backups stay out of the list and out of Prune's reach.
    if (!ParseBackupSuffix(e.name + c->stem.size(), c->ext, &b.made, &b.sequence)) return true;
    char full[260];
    if (!JoinPath(c->folder, e.name, full)) return true;
    b.name = e.name;
    b.path = full;
    b.size = e.size;
    // Not counted yet; ListBackups fills this in when asked, since counting means reading each
    // file.
    b.movies = -1;
    c->out->push_back(b);
    return true;
}

std::vector<BackupEntry> ListWithExtension(const char* cataloguePath, const char* folder, const char* ext) {
    std::vector<BackupEntry> list;
    ListContext c{StemOf(cataloguePath), ext, folder, &list};
    Sys().ListDirectory(folder, VisitEntry, &c);
    // Callers rely on this order: BackupCatalogue takes the front entry as the newest, and
    // KeepBackups expects newest first.
    std::sort(list.begin(), list.end(), NewerThan);
    return list;
}

// The reason of a failure in the user's words, for message 93.
std::string FailureText(uint32_t error) {
    switch (error) {
    case kErrDiskFull: return "ディスクの空きが足りません";
    case kErrAccessDenied: return "書込みが許可されていません";
    case kErrPathNotFound:
    case kErrFileNotFound: return "フォルダを作成できません";
    default: {
        char t[32];
        std::snprintf(t, sizeof t, "エラー %u", static_cast<unsigned>(error));
        return t;
    }
    }
}

void ReportFailure(uint32_t error) {
    // The flag silences later messages whatever their cause, but callers still return
    // kBackupFailed each time.
    if (BackupFailureShown) return;
    BackupFailureShown = true;
    ShowMessage(93, FailureText(error).c_str());
}

// Whether two files hold the same bytes.
bool SameContents(const char* a, const char* b) {
    OsFile fa = kNoFile, fb = kNoFile;
    if (!Sys().OpenFile(a, kAccessRead, kOpenExisting, kAttrNormal, &fa)) return false;
    if (!Sys().OpenFile(b, kAccessRead, kOpenExisting, kAttrNormal, &fb)) {
        Sys().CloseFile(fa);
        return false;
    }
    // 0xFFFFFFFF is the size given on failure; two failed queries would otherwise compare as
    // equal.
    bool same = Sys().FileSize(fa) == Sys().FileSize(fb) && Sys().FileSize(fa) != 0xFFFFFFFF;
    std::vector<char> ba(kCopyChunk), bb(kCopyChunk);
    while (same) {
        uint32_t na = 0, nb = 0;
        if (!Sys().ReadFile(fa, ba.data(), kCopyChunk, &na) || !Sys().ReadFile(fb, bb.data(), kCopyChunk, &nb) ||
            na != nb) {
            same = false;
            break;
        }
        // Both reads returned nothing, so the ends were reached together with no difference found.
        // Two empty files therefore count as the same.
        if (na == 0) break;
        same = std::memcmp(ba.data(), bb.data(), na) == 0;
    }
    Sys().CloseFile(fa);
    Sys().CloseFile(fb);
    return same;
}

// Copies `from` to the new file `temp`, flushed and closed. On a failure the new file is
// deleted and the error code returned; 0 on success.
uint32_t CopyFlushed(const char* from, const char* temp) {
    OsFile in = kNoFile, out = kNoFile;
    if (!Sys().OpenFile(from, kAccessRead, kOpenExisting, kAttrNormal, &in)) return Sys().LastError();
    if (!Sys().OpenFile(temp, kAccessReadWrite, kCreateAlways, kAttrNormal, &out)) {
        // The code is fetched before the close, because a further system call may replace it.
        uint32_t e = Sys().LastError();
        Sys().CloseFile(in);
        return e;
    }
    std::vector<char> buf(kCopyChunk);
    uint32_t error = 0;
    for (;;) {
        uint32_t n = 0, done = 0;
        if (!Sys().ReadFile(in, buf.data(), kCopyChunk, &n)) {
            error = Sys().LastError();
            break;
        }
        if (n == 0) break;
        if (!Sys().WriteFile(out, buf.data(), n, &done)) {
            error = Sys().LastError();
            break;
        }
        // A write that succeeds but stores fewer bytes than asked sets no error of its own, so it
        // is reported as a full disk.
        if (done != n) {
            error = kErrDiskFull;
            break;
        }
    }
    // The flush must come before the caller's rename; otherwise a power cut could leave the final
    // name on a file whose data never reached the disk.
    if (!error && !Sys().FlushFile(out)) error = Sys().LastError();
    Sys().CloseFile(in);
    // The output is closed even after an error, so that it can be deleted, and the first error is
    // the one kept.
    if (!Sys().CloseFile(out) && !error) error = Sys().LastError();
    if (error) Sys().RemoveFile(temp);
    return error;
}

// The copy under a temporary name, renamed to `to` once it is complete on disk.
uint32_t CopyByTemporary(const char* from, const char* temp, const char* to) {
    if (uint32_t error = CopyFlushed(from, temp)) return error;
    if (!Sys().RenameFile(temp, to)) {
        uint32_t error = Sys().LastError();
        Sys().RemoveFile(temp);
        // Zero means success to the caller, so a failed rename that left no error code is given
        // one.
        return error ? error : kErrWriteFault;
    }
    return 0;
}

// Writes what ParseBackupSuffix reads. Sequence 0 adds nothing, giving "-20240305-143000.dat";
// sequence 2 gives "-20240305-143000-2.dat".
void FormatStamp(const LocalTime& t, int sequence, const char* ext, char* out, size_t size) {
    if (sequence)
        std::snprintf(out, size, "-%04d%02d%02d-%02d%02d%02d-%d%s", t.year, t.month, t.day, t.hour, t.minute,
                      t.second, sequence, ext);
    else
        std::snprintf(out, size, "-%04d%02d%02d-%02d%02d%02d%s", t.year, t.month, t.day, t.hour, t.minute,
                      t.second, ext);
}

// Deletes what the keep rule no longer keeps, and copies left under a temporary name by a
// stop in the middle of an earlier backup.
void Prune(const char* cataloguePath, const char* folder, const LocalTime& now) {
    // with backups off (a manual one still being made) nothing is deleted
    if (Backups.keepNewest <= 0) return;
    std::vector<BackupEntry> list = ListBackups(cataloguePath, folder, false);
    std::vector<LocalTime> times;
    for (const BackupEntry& b : list) times.push_back(b.made);
    // The result runs parallel to the list, so keep[i] speaks for list[i]; times must be in the
    // same order.
    std::vector<bool> keep = KeepBackups(times, Backups.keepNewest, Backups.keepMonths, now);
    for (size_t i = 0; i < list.size(); ++i) {
        if (!keep[i]) Sys().RemoveFile(list[i].path.c_str());
    }
    // BackupCatalogue calls this either before it has created its own ".tmp" file or after
    // renaming it, so the copy being made is not among these.
    for (const BackupEntry& t : ListWithExtension(cataloguePath, folder, ".tmp")) Sys().RemoveFile(t.path.c_str());
}

}  // namespace

BackupSettings BackupSettingsFrom(const char* folder, long keepNewest, long keepMonths) {
    BackupSettings s = {kDefaultKeepNewest, kDefaultKeepMonths, ""};
    // The range is checked while the value is still a long, so the narrowing to int cannot change
    // it. Zero is a valid choice and is kept; 1000 falls back to 10.
    if (keepNewest >= 0 && keepNewest <= kMaxKeepNewest) s.keepNewest = static_cast<int>(keepNewest);
    if (keepMonths >= 0 && keepMonths <= kMaxKeepMonths) s.keepMonths = static_cast<int>(keepMonths);
    if (folder && std::strlen(folder) <= 258) std::snprintf(s.folder, sizeof s.folder, "%s", folder);
    return s;
}

bool BackupFolderOf(const char* cataloguePath, const BackupSettings& settings, char out[260]) {
    // A chosen folder is used as it stands, not joined to the catalogue's folder.
    if (settings.folder[0]) {
        int n = std::snprintf(out, 260, "%s", settings.folder);
        return n > 0 && n < 260;
    }
    return JoinPath(FolderOf(cataloguePath).c_str(), kDefaultBackupFolder, out);
}

std::vector<BackupEntry> ListBackups(const char* cataloguePath, const char* folder, bool countMovies) {
    std::vector<BackupEntry> list = ListWithExtension(cataloguePath, folder, ".dat");
    if (countMovies) {
        for (BackupEntry& b : list) b.movies = CountMoviesInFile(b.path.c_str());
    }
    return list;
}

std::vector<bool> KeepBackups(const std::vector<LocalTime>& newestFirst, int keepNewest, int keepMonths,
                              const LocalTime& now) {
    std::vector<bool> keep(newestFirst.size(), false);
    for (size_t i = 0; i < newestFirst.size() && static_cast<int>(i) < keepNewest; ++i) keep[i] = true;
    // months counted back from now's: 0 is this month
    int nowMonths = now.year * 12 + (now.month - 1);
    std::vector<bool> monthTaken(static_cast<size_t>(std::max(keepMonths, 0)), false);
    // Walking from the oldest end means the first backup met in a month is that month's oldest,
    // and monthTaken turns the later ones away.
    for (size_t i = newestFirst.size(); i-- > 0;) {
        // With now in March 2024 the count is 2024 * 12 + 2 = 24290; a backup of December 2023
        // gives 24287, so back is 3 and is kept if keepMonths is at least 4. A date in a later
        // month gives a negative value and must be skipped before it is used as an index.
        int back = nowMonths - (newestFirst[i].year * 12 + (newestFirst[i].month - 1));
        if (back < 0 || back >= keepMonths || monthTaken[static_cast<size_t>(back)]) continue;
        monthTaken[static_cast<size_t>(back)] = true;
        keep[i] = true;
    }
    return keep;
}

BackupRowTexts FormatBackupRow(const BackupEntry& e) {
    BackupRowTexts r;
    const LocalTime& t = e.made;
    std::snprintf(r.date, sizeof r.date, "%04d/%02d/%02d", t.year, t.month, t.day);
    std::snprintf(r.time, sizeof r.time, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    char digits[16];
    int n = std::snprintf(digits, sizeof digits, "%u", static_cast<unsigned>(e.size));
    int o = 0;
    for (int i = 0; i < n; ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: 1234567 has
        // seven, so commas fall before i = 1 and i = 4, giving "1,234,567".
        if (i > 0 && (n - i) % 3 == 0) r.size[o++] = ',';
        r.size[o++] = digits[i];
    }
    r.size[o] = 0;
    if (e.movies < 0)
        std::snprintf(r.movies, sizeof r.movies, "?");
    else
        std::snprintf(r.movies, sizeof r.movies, "%d", e.movies);
    return r;
}

int CountMoviesInFile(const char* path) {
    OsFile f = kNoFile;
    if (!Sys().OpenFile(path, kAccessRead, kOpenExisting, kAttrNormal, &f)) return -1;
    uint32_t size = Sys().FileSize(f);
    std::vector<uint8_t> buf(kCopyChunk);
    uint32_t bufStart = 0, bufLength = 0;
    int movies = -1;
    uint32_t n = 0;
    // The count stays -1 until the size, the header and the magic have all passed; after that a
    // file with no movies gives 0.
    if (size != 0xFFFFFFFF && size <= kMaxFileSize && size >= kHeaderSize &&
        Sys().ReadFile(f, buf.data(), kCopyChunk, &n) && n >= kHeaderSize &&
        std::memcmp(buf.data(), kCatalogueMagic, 8) == 0) {
        bufLength = n;
        movies = 0;
        uint32_t pos = kHeaderSize;
        while (pos + 2 <= size) {
            // A record word may straddle the end of the buffer: with 65536 bytes held from 0 and
            // pos at 65535, the second byte is missing, so the buffer is refilled from pos. Record
            // bodies beyond the buffer are skipped by the seek.
            if (pos + 2 > bufStart + bufLength) {
                // the records run on sequentially: read on from this word
                if (Sys().SeekFile(f, pos) != pos || !Sys().ReadFile(f, buf.data(), kCopyChunk, &n) || n < 2) break;
                bufStart = pos;
                bufLength = n;
            }
            uint16_t word = static_cast<uint16_t>(buf[pos - bufStart] | (buf[pos - bufStart + 1] << 8));
            // Stopping here keeps the count reached so far, so a damaged catalogue shows the
            // movies before the damage and not "?".
            if (!RecordWordValid(word, pos, size)) break;
            if (RecordKindOf(word) == kKindMovie) ++movies;
            pos += RecordLengthOf(word);
        }
    }
    Sys().CloseFile(f);
    return movies;
}

int BackupCatalogue(const std::string& path, BackupReason why, std::string* madePath, const char* folder) {
    bool manual = why == BackupReason::kBackupManual;
    // A manual backup passes even with automatic backups off or keepNewest at 0, which
    // RestoreBackup relies on.
    if (!manual && (!AutomaticBackups || Backups.keepNewest <= 0)) return kBackupNotNeeded;
    if (Sys().FileAttributes(path.c_str()) == kInvalidAttributes) return kBackupNotNeeded;
    char dir[260];
    if (folder) {
        if (std::snprintf(dir, sizeof dir, "%s", folder) >= static_cast<int>(sizeof dir)) {
            ReportFailure(kErrFilenameTooLong);
            return kBackupFailed;
        }
    } else if (!BackupFolderOf(path.c_str(), Backups, dir)) {
        ReportFailure(kErrFilenameTooLong);
        return kBackupFailed;
    }
    uint32_t attributes = Sys().FileAttributes(dir);
    if (attributes == kInvalidAttributes) {
        if (!Sys().MakeDirectory(dir)) {
            ReportFailure(Sys().LastError());
            return kBackupFailed;
        }
    } else if (!(attributes & kAttrDirectory)) {
        ReportFailure(kErrPathNotFound);
        return kBackupFailed;
    }
    // The time is read once, so the ".dat" name, the ".tmp" name and the keep rule agree even if
    // the clock passes a second or a month meanwhile.
    LocalTime now = Sys().Now();
    std::vector<BackupEntry> list = ListBackups(path.c_str(), dir, false);
    if (!list.empty()) {
        const LocalTime& last = list.front().made;
        bool today = last.year == now.year && last.month == now.month && last.day == now.day;
        // On opening, a backup from today settles it without reading either file. Other reasons,
        // and a first opening of the day, compare the contents with the newest backup only.
        if ((why == BackupReason::kBackupOnOpen && today) || SameContents(path.c_str(), list.front().path.c_str())) {
            Prune(path.c_str(), dir, now);
            return kBackupNotNeeded;
        }
    }
    std::string stem = StemOf(path.c_str());
    char stamp[40], name[260], target[260], temp[260];
    // two backups within one second get a sequence number
    int sequence = 0;
    for (;; ++sequence) {
        FormatStamp(now, sequence, ".dat", stamp, sizeof stamp);
        // A name cut short here is 259 bytes long and cannot fit once the folder is added, so
        // JoinPath refuses it and no truncated name is used.
        std::snprintf(name, sizeof name, "%s%s", stem.c_str(), stamp);
        if (!JoinPath(dir, name, target)) {
            ReportFailure(kErrFilenameTooLong);
            return kBackupFailed;
        }
        if (Sys().FileAttributes(target) == kInvalidAttributes) break;
        if (sequence > 999) {
            ReportFailure(kErrFileExists);
            return kBackupFailed;
        }
    }
    FormatStamp(now, sequence, ".tmp", stamp, sizeof stamp);
    std::snprintf(name, sizeof name, "%s%s", stem.c_str(), stamp);
    if (!JoinPath(dir, name, temp)) {
        ReportFailure(kErrFilenameTooLong);
        return kBackupFailed;
    }
    // Pruning waits until this has succeeded, so a failed copy costs no older backup.
    if (uint32_t error = CopyByTemporary(path.c_str(), temp, target)) {
        ReportFailure(error);
        return kBackupFailed;
    }
    if (madePath) *madePath = target;
    Prune(path.c_str(), dir, now);
    return kBackupMade;
}

int BackupOpenCatalogue(BackupReason why) {
    // The path alone does not show that a catalogue is open: WriteCompactedCopy closes the file
    // and leaves CurrentPath set.
    if (!CurrentPath[0] || Catalogue.handle == kNoFile) return kBackupNotNeeded;
    return BackupCatalogue(CurrentPath, why, nullptr);
}

int RestoreBackup(const char* backupPath, const char* cataloguePath) {
    // the file being replaced is kept first, whatever the settings say
    int kept = BackupCatalogue(cataloguePath, BackupReason::kBackupManual, nullptr);
    // kBackupNotNeeded lets the restore go on, for instance when the newest backup already holds
    // the same bytes.
    if (kept == kBackupFailed) return 1;
    std::string folder = FolderOf(cataloguePath);
    char restored[260], old[260];
    // The temporary file is made in the catalogue's own folder, so the later renames stay on one
    // volume and move no data.
    if (!Sys().TempFileName(folder.c_str(), "kvr", restored)) {
        ShowMessage(95);
        return 1;
    }
    if (CopyFlushed(backupPath, restored) != 0) {
        ShowMessage(95);
        return 1;
    }
    // the catalogue steps aside under a temporary name before the copy takes its name
    if (!Sys().TempFileName(folder.c_str(), "kvo", old) || !Sys().RemoveFile(old) ||
        !Sys().RenameFile(cataloguePath, old)) {
        Sys().RemoveFile(restored);
        ShowMessage(95);
        return 1;
    }
    if (!Sys().RenameFile(restored, cataloguePath)) {
        // Puts the old catalogue back under its name, since the restored copy could not take it.
        Sys().RenameFile(old, cataloguePath);
        Sys().RemoveFile(restored);
        ShowMessage(95);
        return 1;
    }
    // The old file is deleted last, once the restored one holds the name; until then it is what
    // the rollback needs.
    Sys().RemoveFile(old);
    return 0;
}

std::string BackupDescription(const BackupEntry& backup) {
    BackupRowTexts r = FormatBackupRow(backup);
    return std::string(r.date) + " " + r.time + "（映画 " + r.movies + "本）";
}

int RestoreOpenCatalogue(const BackupEntry& backup) {
    if (!CurrentPath[0] || Catalogue.handle == kNoFile) return 1;
    if (ShowMessage(94, BackupDescription(backup).c_str()) != ReplyAccept) return 1;
    char path[260];
    // OpenCatalogueAt copies its argument into CurrentPath, so it is given a separate copy and not
    // that same buffer.
    std::snprintf(path, sizeof path, "%s", CurrentPath);
    // the header goes back to the file as the close writes it, so that the copy kept first is
    // the file as the user left it
    int closed = FileHooks.closeCatalogue ? FileHooks.closeCatalogue(1) : CloseFile(&Catalogue);
    if (closed) return 1;
    int r = RestoreBackup(backup.path.c_str(), path);
    // Runs whether or not the restore worked, so the user gets a catalogue back; the return value
    // reports the restore, not this opening.
    OpenCatalogueAt(path);
    return r;
}

}  // namespace kv
