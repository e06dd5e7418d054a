// The platform seam: everything the portable core needs from the operating system and the
// user, in two small interfaces: Platform (files, file system, memory, time, the process) and
// UserPlatform (boxes, questions, progress, cursor, focus). The Win32 build installs the Win32
// ones, the native build the POSIX ones, and tests a TestPlatform that wraps the system one with
// faults and answers the user's part from scripts.
//
// The calls follow the Win32 functions they stand for: they report success as a bool and leave
// the reason in LastError(), whose values are Win32 error codes on every system, so that
// messages show the same numbers everywhere.
#pragma once

#include <cstdint>

namespace kv {

// Win32 error codes (the values GetLastError gives).
enum : uint32_t {
    kErrNone = 0,
    kErrFileNotFound = 2,
    kErrPathNotFound = 3,
    kErrTooManyOpenFiles = 4,
    kErrAccessDenied = 5,
    kErrInvalidHandle = 6,
    kErrNotEnoughMemory = 8,
    kErrWriteFault = 29,
    kErrReadFault = 30,
    kErrSharingViolation = 32,
    kErrHandleEof = 38,
    kErrFileExists = 80,
    kErrInvalidParameter = 87,
    kErrDiskFull = 112,
    kErrNegativeSeek = 131,
    kErrAlreadyExists = 183,
    kErrFilenameTooLong = 206,
};

// An open file. 32-bit in both builds; kNoFile is the closed value.
using OsFile = int32_t;
constexpr OsFile kNoFile = -1;

// CreateFileA dispositions and flags, with their Win32 values.
enum : uint32_t {
    kCreateAlways = 2,
    kOpenExisting = 3,
};
enum : uint32_t {
    kAttrReadOnly = 0x00000001,
    kAttrDirectory = 0x00000010,
    kAttrNormal = 0x00000080,
    kFlagWriteThrough = 0x80000000,
    kInvalidAttributes = 0xFFFFFFFF,
};
// Access wanted from OpenFile.
enum : uint32_t {
    kAccessRead = 1,
    kAccessReadWrite = 3,
};

// Message-box styles and the buttons that close a box, with their Win32 values.
enum : uint32_t {
    kMbOk = 0x0,
    kMbOkCancel = 0x1,
    kMbAbortRetryIgnore = 0x2,
    kMbYesNo = 0x4,
    kMbRetryCancel = 0x5,
    kMbDefButton2 = 0x100,
};
enum : int {
    kIdOk = 1,
    kIdCancel = 2,
    kIdAbort = 3,
    kIdRetry = 4,
    kIdIgnore = 5,
    kIdYes = 6,
    kIdNo = 7,
};

struct LocalDate {
    int year;
    int month;
    int day;
};

// The local date and time of day, to the second.
struct LocalTime {
    int year;
    int month;
    int day;
    int hour;
    int minute;
    int second;
};

// One entry of a directory listing.
struct DirEntry {
    char name[260];
    uint32_t attributes;
    uint32_t size;
};

class Platform {
public:
    virtual ~Platform() = default;

    // --- files ---
    // CreateFileA: access kAccessRead or kAccessReadWrite, sharing read, the given disposition
    // and flags/attributes. On failure *out is kNoFile.
    virtual bool OpenFile(const char* path, uint32_t access, uint32_t disposition,
                          uint32_t flagsAndAttributes, OsFile* out) = 0;
    // ReadFile / WriteFile at the file's current position.
    virtual bool ReadFile(OsFile f, void* buf, uint32_t count, uint32_t* done) = 0;
    virtual bool WriteFile(OsFile f, const void* buf, uint32_t count, uint32_t* done) = 0;
    // SetFilePointer from the beginning; returns the new position or 0xFFFFFFFF.
    virtual uint32_t SeekFile(OsFile f, uint32_t position) = 0;
    // SetFilePointer to the end; returns the file size or 0xFFFFFFFF.
    virtual uint32_t SeekFileEnd(OsFile f) = 0;
    // GetFileSize; 0xFFFFFFFF on failure.
    virtual uint32_t FileSize(OsFile f) = 0;
    // SetEndOfFile at the current position.
    virtual bool TruncateFile(OsFile f) = 0;
    virtual bool CloseFile(OsFile f) = 0;
    // FlushFileBuffers: what was written reaches the disk before the call returns.
    virtual bool FlushFile(OsFile f) { return true; }
    // A whole file mapped read-only into memory (CreateFileMappingA and MapViewOfFile): its
    // bytes, and its size in *size; null when it cannot be mapped (the caller then reads it).
    // Released with UnmapFile. A backend without mappings maps nothing.
    virtual const void* MapFile(const char* path, uint32_t* size) { return nullptr; }
    virtual void UnmapFile(const void* view, uint32_t size) {}

    // --- file system ---
    virtual bool RemoveFile(const char* path) = 0;
    // MoveFileA: fails when the target exists.
    virtual bool RenameFile(const char* from, const char* to) = 0;
    // GetTempFileNameA with unique 0: creates an empty file "<dir>\<prefix>XXXX.tmp" and writes
    // its path (at most 259 bytes) into out.
    virtual bool TempFileName(const char* dir, const char* prefix, char out[260]) = 0;
    // GetFileAttributesA; kInvalidAttributes on failure.
    virtual uint32_t FileAttributes(const char* path) = 0;
    // GetFullPathNameA into out (at most size bytes with the NUL); false when it does not fit.
    virtual bool FullPathName(const char* path, char* out, uint32_t size) = 0;
    // FindFirstFileA/FindNextFileA over "<dir>\*": calls visit for every entry except "." and
    // "..", until it returns false. False when the folder cannot be listed.
    virtual bool ListDirectory(const char* dir, bool (*visit)(const DirEntry&, void*),
                               void* context) = 0;
    // CreateDirectoryA of one folder (its parent must exist); fails when it exists.
    virtual bool MakeDirectory(const char* path) { return false; }
    // The folder for temporary files (GetTempPathA), without a final separator.
    virtual bool TempFolder(char* out, uint32_t size) = 0;
    // MakeDirectory, and also true when the path is a folder already.
    bool CreateFolder(const char* path) {
        if (MakeDirectory(path)) return true;
        uint32_t attributes = FileAttributes(path);
        return attributes != kInvalidAttributes && (attributes & kAttrDirectory);
    }

    // --- text ---
    // CP932 text as UTF-8 into out (room bytes; 3 x length always suffice); bytes that do not
    // convert become '?'. Returns the bytes written, or -1 when they do not fit. The default
    // knows ASCII only.
    virtual int32_t TextToUtf8(const char* text, uint32_t length, char* out, uint32_t room);
    // The error code of the last call that failed.
    virtual uint32_t LastError() = 0;

    // --- memory ---
    // Zero-filled memory for the arena and the other working buffers; null when refused.
    virtual void* AllocMemory(uint32_t size) = 0;
    virtual void FreeMemory(void* p) = 0;

    // --- time ---
    virtual LocalDate Today() = 0;
    // GetLocalTime to the second.
    virtual LocalTime Now() {
        LocalDate d = Today();
        return {d.year, d.month, d.day, 0, 0, 0};
    }

    // --- text ---
    // UTF-8 text as CP932 into out (`room` bytes, no NUL added): the length, or -1 when the
    // text is not UTF-8, holds a character CP932 lacks, or does not fit. Without a converter -1.
    virtual int Utf8ToCp932(const char* text, uint32_t length, char* out, uint32_t room) { return -1; }

    // --- the process ---
    // Full path of the running program (GetModuleFileNameA), at most size − 1 bytes.
    virtual void ProgramPath(char* out, uint32_t size) = 0;
    // Releases the shared drawing objects and ends the process with the status; the settings
    // are not written. Does not return (a test backend may unwind instead).
    virtual void FatalExit(int status) = 0;
};

// Answers of AskLoadError.
enum : int {
    kLoadForce = 1,
    kLoadAbandon = 2,
};

// Answers of AskItemAttribute: the attribute bits of a detail item's code byte, with the bit that
// marks the attribute as chosen.
enum : uint8_t {
    kItemAttributeDeclined = 0,
    kItemAttributeText = 0x80,
    kItemAttributeNumber = 0xC0,
    kItemAttributeDate = 0xE0,
};

// Answers of AskNameChange.
enum : int {
    kNameChangeCancelled = 0,
    kNameChangeFix = 1,   // "登録名の修正(&R)": the person's registered name becomes the new one
    kNameChangeNew = 2,   // "新しい名前で登録(&N)": the new name is another person
};

// The user's side of the seam: message boxes, the questions the core asks in the middle of an
// operation, progress, the cursor and the focus. Every call has a default that declines (the
// declining button, "abandon", nothing shown), so a new question is one virtual function with
// its default here, answered only by the implementations that can ask a person.
class UserPlatform {
public:
    virtual ~UserPlatform() = default;

    // MessageBoxA owned by the main window (or by no window before it exists); returns the id
    // of the button that closed the box.
    virtual int ShowBox(const char* text, const char* caption, uint32_t style);
    // MessageBoxA owned by the window that has the focus, for the arena's plain messages.
    virtual int ShowPlainBox(const char* text, const char* caption, uint32_t style) {
        return ShowBox(text, caption, style);
    }
    // MessageBeep(0).
    virtual void Beep() {}
    // Keyboard focus back to the active pane (or the main window) after the outermost modal
    // level has closed.
    virtual void RestoreFocus() {}
    // Ask the main window to close (WM_CLOSE), as after arena exhaustion.
    virtual void RequestClose() {}

    // --- questions the core asks in the middle of an operation ---
    // The load-error dialog ($ERR_FILE): the text in its message field, the caption
    // "Kinovar - <name>". Returns kLoadForce for "force reading" and kLoadAbandon.
    virtual int AskLoadError(const char* text, const char* caption) { return kLoadAbandon; }
    // The attribute of a new detail-item name ($SELITEMATR, the name shown in it): one of the
    // kItemAttribute answers, or kItemAttributeDeclined when the user cancels.
    virtual uint8_t AskItemAttribute(const char* name) { return kItemAttributeDeclined; }
    // The name-change question ($MSGCHGNAME) of a staff entry typed over a registered person:
    // the registered name and reading, then the typed ones (readings for display). One of the
    // kNameChange answers.
    virtual int AskNameChange(const char* oldName, const char* oldReading, const char* newName,
                              const char* newReading) {
        return kNameChangeCancelled;
    }

    // --- progress ---
    // The load progress window: opened with its caption and text, stepped, closed.
    virtual void ProgressOpen(const char* caption, const char* text) {}
    virtual void ProgressStep() {}
    virtual void ProgressClose() {}
    // The wait cursor during long operations.
    virtual void WaitCursor(bool on) {}

    // --- the end ---
    // Releases what the user interface holds (drawing objects, shared menus, the message hook)
    // just before a fatal exit ends the process.
    virtual void ReleaseForExit() {}
};

// The button that declines a box of this style (Cancel, No, Abort; OK for a plain box).
int DecliningButton(uint32_t style);

// The platform in use. Set once at start-up (or by a test); never null after that.
Platform& Sys();
void SetPlatform(Platform* p);
// The user side in use; by default the one of the system the program was built for.
UserPlatform& User();
void SetUser(UserPlatform* u);

// The platform of the system the program was built for (Win32 or POSIX), and its user side.
Platform* NativePlatform();
UserPlatform* NativeUser();

}  // namespace kv
