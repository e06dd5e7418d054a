// The platform seam over POSIX files and the C library.
#include "platform/posix/posix_platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <iconv.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace kv {

namespace {

// Carries the platform calls out with POSIX files and the C library, and shows boxes as text on
// stderr. Fail() turns an errno into a Win32 code through Win32Error() and keeps it in lastError_,
// where LastError() finds it. An errno without a counterpart becomes 1000 plus its number, so an
// unmapped 4 gives 1004 and cannot be taken for Win32 code 4. Text passes between CP932 and UTF-8
// through iconv, and each conversion has its own answer for a missing converter.
uint32_t Win32Error(int e) {
    switch (e) {
    case ENOENT: return kErrFileNotFound;
    case ENOTDIR: return kErrPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return kErrAccessDenied;
    case EMFILE:
    case ENFILE: return kErrTooManyOpenFiles;
    case EBADF: return kErrInvalidHandle;
    case ENOMEM: return kErrNotEnoughMemory;
    case EEXIST: return kErrAlreadyExists;
    case EINVAL: return kErrInvalidParameter;
    case ENOSPC:
    case EDQUOT: return kErrDiskFull;
    case ENAMETOOLONG: return kErrFilenameTooLong;
    case EIO: return kErrReadFault;
    default: return 1000 + static_cast<uint32_t>(e);
    }
}

}  // namespace

std::string Cp932ToUtf8(const char* text, size_t length) {
    std::string out;
    iconv_t cd = iconv_open("UTF-8", "CP932");
    // Without a converter the bytes are handed back unconverted.
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(text, length);
    char* in = const_cast<char*>(text);
    size_t inLeft = length;
    while (inLeft > 0) {
        char buf[4096];
        char* o = buf;
        size_t outLeft = sizeof buf;
        size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
        out.append(buf, o);
        // iconv has moved in and inLeft past everything it converted, so the loop resumes where it
        // stopped. E2BIG only means that buf is full and needs another round. Any other error
        // concerns the byte at in, which is replaced by '?' and skipped; this also ends the loop
        // when the text stops in the middle of a double-byte character.
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            out += '?';
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    return out;
}

namespace {

// Writes CP932 text to a stream as UTF-8, a piece at a time (nothing is allocated, so a box
// can be shown when memory has run out).
void WriteUtf8(FILE* f, const char* text) {
    size_t length = std::strlen(text);
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::fwrite(text, 1, length, f);
        return;
    }
    char* in = const_cast<char*>(text);
    while (length > 0) {
        char buf[1024];
        char* o = buf;
        size_t outLeft = sizeof buf;
        size_t r = iconv(cd, &in, &length, &o, &outLeft);
        std::fwrite(buf, 1, static_cast<size_t>(o - buf), f);
        // A full buffer (E2BIG) just starts the next piece; only a byte that does not convert is
        // skipped, which guarantees progress.
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            std::fputc('?', f);
            ++in;
            --length;
        }
    }
    iconv_close(cd);
}

void WriteBox(const char* caption, const char* text) {
    WriteUtf8(stderr, caption);
    std::fputs(": ", stderr);
    WriteUtf8(stderr, text);
    std::fputc('\n', stderr);
}

}  // namespace

// Returns false so that a failing call can end with "return Fail(errno)". The code stays until the
// next failure, as success does not reset it, so it means something only right after a call that
// failed.
bool PosixPlatform::Fail(int err) {
    lastError_ = Win32Error(err);
    return false;
}

bool PosixPlatform::OpenFile(const char* path, uint32_t access, uint32_t disposition,
                             uint32_t flagsAndAttributes, OsFile* out) {
    *out = kNoFile;
    // Of the flags and attributes only kFlagWriteThrough has an effect here: O_DSYNC makes each
    // write wait until its data is on the disk.
    int flags = access == kAccessReadWrite ? O_RDWR : O_RDONLY;
    if (disposition == kCreateAlways) flags |= O_CREAT | O_TRUNC;
    if (flagsAndAttributes & kFlagWriteThrough) flags |= O_DSYNC;
    flags |= O_CLOEXEC;
    int fd = ::open(path, flags, 0644);
    if (fd < 0) return Fail(errno);
    struct stat st;
    // POSIX opens a folder for reading without complaint, while CreateFileA refuses it. The
    // constant EISDIR is passed because close may change errno; it is reported as
    // kErrAccessDenied.
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return Fail(EISDIR);
    }
    *out = fd;
    return true;
}

// read may deliver less than was asked for, so the loop goes on until count bytes are there or the
// file ends. The end of the file is no error: the result is true with *done below count, so
// callers must look at *done. After an error *done still holds what was read before it.
bool PosixPlatform::ReadFile(OsFile f, void* buf, uint32_t count, uint32_t* done) {
    *done = 0;
    char* p = static_cast<char*>(buf);
    while (*done < count) {
        ssize_t n = ::read(f, p + *done, count - *done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fail(errno);
        }
        if (n == 0) break;
        *done += static_cast<uint32_t>(n);
    }
    return true;
}

// Repeats after partial writes and interrupted calls, so true means that all count bytes were
// accepted. On failure *done tells how much was written before the error.
bool PosixPlatform::WriteFile(OsFile f, const void* buf, uint32_t count, uint32_t* done) {
    *done = 0;
    const char* p = static_cast<const char*>(buf);
    while (*done < count) {
        ssize_t n = ::write(f, p + *done, count - *done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fail(errno);
        }
        *done += static_cast<uint32_t>(n);
    }
    return true;
}

uint32_t PosixPlatform::SeekFile(OsFile f, uint32_t position) {
    off_t r = ::lseek(f, static_cast<off_t>(position), SEEK_SET);
    if (r < 0) {
        Fail(errno);
        return 0xFFFFFFFF;
    }
    return static_cast<uint32_t>(r);
}

uint32_t PosixPlatform::SeekFileEnd(OsFile f) {
    off_t r = ::lseek(f, 0, SEEK_END);
    // 0xFFFFFFFF is the failure value, so 0xFFFFFFFE is the largest size that can be returned. A
    // longer file fails with EOVERFLOW, which Win32Error() maps to 1000 plus its number.
    if (r < 0 || r > static_cast<off_t>(0xFFFFFFFE)) {
        Fail(r < 0 ? errno : EOVERFLOW);
        return 0xFFFFFFFF;
    }
    return static_cast<uint32_t>(r);
}

// Asks fstat, so the file position stays where it is, unlike with SeekFileEnd().
uint32_t PosixPlatform::FileSize(OsFile f) {
    struct stat st;
    if (fstat(f, &st) != 0) {
        Fail(errno);
        return 0xFFFFFFFF;
    }
    if (st.st_size > static_cast<off_t>(0xFFFFFFFE)) return 0xFFFFFFFF;
    return static_cast<uint32_t>(st.st_size);
}

bool PosixPlatform::TruncateFile(OsFile f) {
    // The new length is the current position, so the caller seeks there first. The position itself
    // does not change, and a position beyond the end makes the file longer.
    off_t pos = ::lseek(f, 0, SEEK_CUR);
    if (pos < 0 || ::ftruncate(f, pos) != 0) return Fail(errno);
    return true;
}

bool PosixPlatform::CloseFile(OsFile f) {
    if (::close(f) != 0) return Fail(errno);
    return true;
}

bool PosixPlatform::FlushFile(OsFile f) {
    if (::fsync(f) != 0) return Fail(errno);
    return true;
}

bool PosixPlatform::MakeDirectory(const char* path) {
    if (::mkdir(path, 0755) != 0) return Fail(errno);
    return true;
}

const void* PosixPlatform::MapFile(const char* path, uint32_t* size) {
    OsFile f = kNoFile;
    if (!OpenFile(path, kAccessRead, kOpenExisting, kAttrNormal, &f)) return nullptr;
    struct stat st;
    void* view = nullptr;
    // An empty file takes the null path too, since mmap refuses a length of 0. *size is written
    // only when a view is returned.
    if (::fstat(f, &st) == 0 && st.st_size > 0 && st.st_size < 0xFFFFFFFF) {
        // The mapping stays valid after the descriptor is closed below, so only UnmapFile() has to
        // release it. mmap reports failure as MAP_FAILED, which is not null and has to be
        // translated.
        view = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, f, 0);
        if (view == MAP_FAILED) {
            view = nullptr;
        } else {
            *size = static_cast<uint32_t>(st.st_size);
        }
    }
    ::close(f);
    return view;
}

// The size must be the one MapFile() gave, as munmap needs the length; a null view is accepted.
void PosixPlatform::UnmapFile(const void* view, uint32_t size) {
    if (view) ::munmap(const_cast<void*>(view), size);
}

bool PosixPlatform::RemoveFile(const char* path) {
    if (::unlink(path) != 0) return Fail(errno);
    return true;
}

// The kernel checks for the target and renames in one step, so no file can appear in between. An
// existing target gives EEXIST, reported as kErrAlreadyExists.
bool PosixPlatform::RenameFile(const char* from, const char* to) {
    // MoveFileA never replaces an existing file
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) != 0) return Fail(errno);
    return true;
}

bool PosixPlatform::TempFileName(const char* dir, const char* prefix, char out[260]) {
    // as GetTempFileNameA: up to three characters of the prefix, four hex digits, ".tmp"
    int prefixLength = static_cast<int>(strnlen(prefix, 3));
    // The process number spreads the starting points, so that processes sharing a folder rarely
    // try the same names. With process 1000 the first n is 7919001 & 0xFFFF = 0xD599, and the
    // prefix "kvtmp" gives "kvtD599.tmp".
    static unsigned counter = static_cast<unsigned>(getpid()) * 7919u;
    for (int attempt = 0; attempt < 65535; ++attempt) {
        unsigned n = (++counter) & 0xFFFF;
        if (n == 0) continue;
        int len = std::snprintf(out, 260, "%s/%.*s%X.tmp", dir, prefixLength, prefix, n);
        if (len < 0 || len >= 260) return Fail(ENAMETOOLONG);
        // O_EXCL makes the existence test and the creation one step. A taken name moves on to the
        // next number; any other error would recur with each name and ends the search.
        int fd = ::open(out, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
        if (errno != EEXIST) return Fail(errno);
    }
    return Fail(EEXIST);
}

uint32_t PosixPlatform::FileAttributes(const char* path) {
    struct stat st;
    if (::stat(path, &st) != 0) {
        Fail(errno);
        return kInvalidAttributes;
    }
    uint32_t a = S_ISDIR(st.st_mode) ? kAttrDirectory : kAttrNormal;
    // access asks whether this process may write, so the read-only bit depends on the user and the
    // mount as well as on the mode bits. Folders can carry it too.
    if (::access(path, W_OK) != 0) a |= kAttrReadOnly;
    return a;
}

// Only puts the current folder in front of a relative path: "." and ".." parts stay, and the path
// need not exist.
bool PosixPlatform::FullPathName(const char* path, char* out, uint32_t size) {
    int n;
    if (path[0] == '/') {
        n = std::snprintf(out, size, "%s", path);
    } else {
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd)) return Fail(errno);
        n = std::snprintf(out, size, "%s/%s", cwd, path);
    }
    // snprintf returns the length it needed without the NUL, so with size 10 a path of 9 bytes
    // fits and one of 10 fails.
    if (n < 0 || static_cast<uint32_t>(n) + 1 > size) return Fail(ENAMETOOLONG);
    return true;
}

bool PosixPlatform::ListDirectory(const char* dir, bool (*visit)(const DirEntry&, void*),
                                  void* context) {
    DIR* d = ::opendir(dir);
    if (!d) return Fail(errno);
    while (struct dirent* e = ::readdir(d)) {
        if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
        DirEntry entry{};
        std::snprintf(entry.name, sizeof entry.name, "%s", e->d_name);
        char full[PATH_MAX + 256];
        std::snprintf(full, sizeof full, "%s/%s", dir, e->d_name);
        struct stat st;
        // An entry that stat cannot reach, such as a dangling link, is still visited, with
        // attributes and size 0. Larger sizes are capped at 0xFFFFFFFE.
        if (::stat(full, &st) == 0) {
            entry.attributes = S_ISDIR(st.st_mode) ? kAttrDirectory : kAttrNormal;
            entry.size = st.st_size > 0xFFFFFFFE ? 0xFFFFFFFE : static_cast<uint32_t>(st.st_size);
        }
        // Stopping early is the visitor's choice and still counts as success. The entry lives only
        // for the duration of the call.
        if (!visit(entry, context)) break;
    }
    ::closedir(d);
    return true;
}

// TMPDIR decides, or /tmp when it is unset or empty. Final slashes are removed, but a lone "/"
// stays: "/var/tmp//" becomes "/var/tmp".
bool PosixPlatform::TempFolder(char* out, uint32_t size) {
    const char* t = std::getenv("TMPDIR");
    if (!t || !*t) t = "/tmp";
    int n = std::snprintf(out, size, "%s", t);
    if (n < 0 || static_cast<uint32_t>(n) >= size) return Fail(ENAMETOOLONG);
    while (n > 1 && out[n - 1] == '/') out[--n] = 0;
    return true;
}

int32_t PosixPlatform::TextToUtf8(const char* text, uint32_t length, char* out, uint32_t room) {
    // one converter for the process: pages are converted whole, many of them in a row
    static iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return Platform::TextToUtf8(text, length, out, room);
    // The converter is shared by all calls, and an earlier one may have stopped in the middle of a
    // text; this puts it back into its initial state.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(text);
    size_t inLeft = length;
    char* o = out;
    size_t outLeft = room;
    while (inLeft > 0) {
        size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
        if (r != static_cast<size_t>(-1)) break;
        // The test of outLeft also protects the '?' written next, which needs one free byte even
        // when the error was not about room.
        if (errno == E2BIG || outLeft == 0) return -1;
        // not CP932: one byte becomes '?'
        *o++ = '?';
        --outLeft;
        ++in;
        --inLeft;
    }
    return static_cast<int32_t>(o - out);
}

// calloc may answer a size of 0 with null, which callers would read as refusal, so at least one
// byte is requested.
void* PosixPlatform::AllocMemory(uint32_t size) { return std::calloc(1, size ? size : 1); }

void PosixPlatform::FreeMemory(void* p) { std::free(p); }

LocalTime PosixPlatform::Now() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

int PosixPlatform::Utf8ToCp932(const char* text, uint32_t length, char* out, uint32_t room) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return -1;
    char* in = const_cast<char*>(text);
    size_t inLeft = length;
    char* o = out;
    size_t outLeft = room;
    // One call has to take the whole text, as there is no replacement of single characters here.
    // The length returned is the used part of room.
    size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    // anything not converted (not UTF-8, a character CP932 lacks, no room) fails the whole text
    if (r == static_cast<size_t>(-1) || inLeft != 0) return -1;
    return static_cast<int>(room - outLeft);
}

LocalDate PosixPlatform::Today() {
    // localtime_r works through the time-zone rules on every call, and a load asks for the
    // date with every production year it reads: within one second the date read last is the
    // date.
    static std::time_t readAt = -1;
    static LocalDate date{};
    std::time_t t = std::time(nullptr);
    // readAt starts at -1, so the first call reads the date. The date and its second are kept
    // together in statics shared by all instances.
    if (t != readAt) {
        std::tm tm{};
        localtime_r(&t, &tm);
        date = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
        readAt = t;
    }
    return date;
}

void PosixPlatform::ProgramPath(char* out, uint32_t size) {
    // readlink adds no NUL and cuts a long path silently, hence the byte held back and the NUL set
    // below. On failure the result is an empty string.
    ssize_t n = ::readlink("/proc/self/exe", out, size ? size - 1 : 0);
    if (n < 0) n = 0;
    if (size) out[n] = 0;
}

void PosixPlatform::FatalExit(int status) {
    // _Exit skips stdio flushing, exit handlers and static destructors, so buffered output would
    // be lost without these two calls.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

// Never waits: a Yes/No box, for example, is answered with kIdNo at once.
int PosixUser::ShowBox(const char* text, const char* caption, uint32_t style) {
    WriteBox(caption, text);
    return DecliningButton(style);
}

int PosixUser::AskLoadError(const char* text, const char* caption) {
    WriteBox(caption, text);
    return kLoadAbandon;
}

#ifndef _WIN32
// The object is built on first use and belongs to this function; callers must not delete it.
Platform* NativePlatform() {
    static PosixPlatform p;
    return &p;
}

UserPlatform* NativeUser() {
    static PosixUser u;
    return &u;
}
#endif

}  // namespace kv
