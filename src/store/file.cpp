// The file access layer over the platform seam.
#include "store/file.h"

#include <cstdio>
#include <cstring>

#include "base/messages.h"
#include "base/text.h"
#include "store/status.h"

namespace kv {

uint32_t StatusWord = 0;

FileObject Catalogue;
FileHeader CurrentHeader;
FileHeader HeaderAtOpen;
uint32_t CatalogueSize = 0;
bool CatalogueReadOnly = false;

// ReportIoError with the error code given (short reads and writes leave no system code).
void ReportIoErrorCode(FileObject* file, const char* operation, uint32_t position, uint32_t error);

namespace {

// The read window over the catalogue: `windowLength` bytes of the file from `windowStart`.
// A refill reads a small window for scattered reads (the checks before in-place writes) and
// grows it while the reads run on through the file (loading, optimising, exporting).
constexpr uint32_t kWindowSize = 256 * 1024;
constexpr uint32_t kSmallWindow = 4096;
constexpr uint32_t kDirectRead = 32 * 1024;  // longer reads bypass the window
uint8_t g_windowBuffer[kWindowSize];
uint8_t* g_window = g_windowBuffer;
uint32_t g_windowStart = 0;
uint32_t g_windowLength = 0;
uint32_t g_refillSize = kSmallWindow;
// While the whole file is held (HoldWholeCatalogue), the window is that copy and is never
// refilled.
uint8_t* g_whole = nullptr;
// Where the catalogue's system file pointer stands, and where the last read or write ended
// (they differ after a read served from the window). kCurrentPosition: unknown.
uint32_t g_osPosition = kCurrentPosition;
uint32_t g_logicalPosition = 0;

bool IsCatalogue(const FileObject* f) { return f == &Catalogue; }

// A system seek of the catalogue or another file; reports a failure.
int PhysicalSeek(FileObject* file, uint32_t position) {
    uint32_t r = Sys().SeekFile(file->handle, position);
    if (r == 0xFFFFFFFF || r != position) {
        if (IsCatalogue(file)) g_osPosition = kCurrentPosition;
        ReportIoError(file, "SEEK", position);
        return 1;
    }
    if (IsCatalogue(file)) g_osPosition = position;
    return 0;
}

// Positions the catalogue's system file pointer for a read or write at `position`.
int SeekCatalogue(uint32_t position) {
    if (position == kCurrentPosition) position = g_logicalPosition;
    if (g_osPosition == position) return 0;
    return PhysicalSeek(&Catalogue, position);
}

void UpdateWindow(const void* buf, uint32_t count, uint32_t position) {
    if (g_windowLength == 0) return;
    uint32_t end = position + count;
    uint32_t wEnd = g_windowStart + g_windowLength;
    if (end <= g_windowStart || position >= wEnd) return;
    uint32_t from = position > g_windowStart ? position : g_windowStart;
    uint32_t to = end < wEnd ? end : wEnd;
    std::memcpy(g_window + (from - g_windowStart), static_cast<const uint8_t*>(buf) + (from - position),
                to - from);
}

}  // namespace

void DropReadWindow() {
    ReleaseWholeCatalogue();
    g_windowLength = 0;
    g_osPosition = kCurrentPosition;
}

namespace {

bool g_holdOnOpen = false;

// Reads the first `size` bytes of the catalogue into a copy that becomes the window.
bool ReadWholeCatalogue(uint32_t size) {
    if (Catalogue.handle == kNoFile || size == 0) return false;
    auto* copy = static_cast<uint8_t*>(Sys().AllocMemory(size));
    if (!copy) return false;
    uint32_t done = 0;
    if (Sys().SeekFile(Catalogue.handle, 0) != 0 || !Sys().ReadFile(Catalogue.handle, copy, size, &done) ||
        done != size) {
        Sys().FreeMemory(copy);
        g_osPosition = kCurrentPosition;
        return false;
    }
    g_osPosition = size;
    g_whole = copy;
    g_window = copy;
    g_windowStart = 0;
    g_windowLength = size;
    return true;
}

}  // namespace

bool HoldWholeCatalogue() {
    // a copy held since the file was opened has had every write mirrored into it; it serves
    // on while it still spans the whole file
    if (g_whole && g_windowStart == 0 && g_windowLength == CatalogueSize) return true;
    ReleaseWholeCatalogue();
    return ReadWholeCatalogue(CatalogueSize);
}

void HoldWholeCatalogueOnOpen(bool hold) { g_holdOnOpen = hold; }

const uint8_t* HeldCatalogueBytes(uint32_t offset, uint32_t length) {
    if (!g_whole || offset > g_windowLength || length > g_windowLength - offset) return nullptr;
    return g_whole + offset;
}

void ReleaseWholeCatalogue() {
    if (!g_whole) return;
    Sys().FreeMemory(g_whole);
    g_whole = nullptr;
    g_window = g_windowBuffer;
    g_windowLength = 0;
}

const char* DisplayNameOf(const char* path) {
    const char* p = path;
    if (p[0] && !IsLeadByte(static_cast<unsigned char>(p[0])) && p[1] == ':') p += 2;
    const char* back = FindLastChar(p, '\\');
    const char* fwd = FindLastChar(p, '/');
    if (fwd && (!back || fwd > back)) back = fwd;
    return back ? back + 1 : p;
}

int OpenFile(FileObject* file, const char* path, uint32_t disposition, uint32_t flagsAndAttributes) {
    if (file->path != path) std::snprintf(file->path, sizeof file->path, "%s", path);
    OsFile h = kNoFile;
    while (!Sys().OpenFile(file->path, kAccessReadWrite, disposition, flagsAndAttributes, &h)) {
        int code = Sys().LastError() == kErrAccessDenied ? 60 : 61;
        if (ShowMessage(code, file->path) != ReplyRetry) {
            file->handle = kNoFile;
            return 1;
        }
    }
    file->handle = h;
    file->displayName = DisplayNameOf(file->path);
    if (IsCatalogue(file)) {
        ReleaseWholeCatalogue();
        CatalogueReadOnly = false;
        g_windowLength = 0;
        g_osPosition = 0;
        g_logicalPosition = 0;
        // the load reads the file from the copy, which the export or optimiser then uses
        uint32_t size = g_holdOnOpen ? Sys().FileSize(h) : 0;
        if (size != 0xFFFFFFFF && size <= kMaxFileSize) ReadWholeCatalogue(size);
    }
    return 0;
}

int OpenCatalogueForReading(const char* path) {
    if (Catalogue.path != path) std::snprintf(Catalogue.path, sizeof Catalogue.path, "%s", path);
    OsFile h = kNoFile;
    if (!Sys().OpenFile(Catalogue.path, kAccessRead, kOpenExisting, kAttrNormal, &h)) {
        Catalogue.handle = kNoFile;
        return 1;
    }
    Catalogue.handle = h;
    Catalogue.displayName = DisplayNameOf(Catalogue.path);
    ReleaseWholeCatalogue();
    CatalogueReadOnly = true;
    g_windowLength = 0;
    g_osPosition = 0;
    g_logicalPosition = 0;
    // as OpenFile: the load reads the file from the copy, which the export then uses
    uint32_t size = g_holdOnOpen ? Sys().FileSize(h) : 0;
    if (size != 0xFFFFFFFF && size <= kMaxFileSize) ReadWholeCatalogue(size);
    return 0;
}

int CloseFile(FileObject* file) {
    if (file->handle == kNoFile) return 0;
    if (IsCatalogue(file)) {
        const uint32_t* a = reinterpret_cast<const uint32_t*>(&CurrentHeader);
        const uint32_t* b = reinterpret_cast<const uint32_t*>(&HeaderAtOpen);
        bool changed = false;
        for (int i = 0; i < 16; ++i) changed |= a[i] != b[i];
        if (changed) WriteAt(file, &CurrentHeader, kHeaderSize, 0);
        DropReadWindow();
    }
    OsFile h = file->handle;
    file->handle = kNoFile;
    if (IsCatalogue(file)) CatalogueReadOnly = false;
    int result = 0;
    if (!Sys().CloseFile(h)) {
        ShowMessage(63, file->displayName);
        result = 1;
    }
    if (StatusWord & kStatusFatalIo) Sys().FatalExit(1);
    return result;
}

int SeekTo(FileObject* file, uint32_t position) {
    if (position == kCurrentPosition) return IsCatalogue(file) ? SeekCatalogue(position) : 0;
    return PhysicalSeek(file, position);
}

int ReadAt(void* buf, uint32_t count, uint32_t position) {
    uint32_t at = position == kCurrentPosition ? g_logicalPosition : position;
    // served from the window when it holds the whole range
    if (g_windowLength && at >= g_windowStart && count <= g_windowLength &&
        at - g_windowStart <= g_windowLength - count) {
        std::memcpy(buf, g_window + (at - g_windowStart), count);
        g_logicalPosition = at + count;
        return 0;
    }
    if (SeekCatalogue(position)) return 1;
    uint32_t done = 0;
    bool ok;
    if (count >= kDirectRead || g_whole) {
        ok = Sys().ReadFile(Catalogue.handle, buf, count, &done);
        g_osPosition = ok ? at + done : kCurrentPosition;
    } else {
        bool streaming = g_windowLength && at >= g_windowStart && at - g_windowStart <= g_windowLength;
        g_refillSize = streaming ? (g_refillSize * 2 > kWindowSize ? kWindowSize : g_refillSize * 2)
                                 : kSmallWindow;
        if (g_refillSize < count) g_refillSize = kDirectRead;
        g_windowLength = 0;
        ok = Sys().ReadFile(Catalogue.handle, g_window, g_refillSize, &done);
        if (ok) {
            g_windowStart = at;
            g_windowLength = done;
            g_osPosition = at + done;
            std::memcpy(buf, g_window, done < count ? done : count);
        } else {
            g_osPosition = kCurrentPosition;
        }
    }
    if (!ok || done < count) {
        // a read that ends early succeeds in the system's eyes and leaves no error code
        ReportIoErrorCode(&Catalogue, "READ", position, ok ? kErrHandleEof : Sys().LastError());
        return 1;
    }
    g_logicalPosition = at + count;
    return 0;
}

int WriteAt(FileObject* file, const void* buf, uint32_t count, uint32_t position) {
    bool catalogue = IsCatalogue(file);
    if (catalogue && (InRecovery() || CatalogueReadOnly)) return 0;
    uint32_t at = position;
    if (catalogue) {
        if (position == kCurrentPosition) at = g_logicalPosition;
        if (SeekCatalogue(position)) return 1;
    } else if (SeekTo(file, position)) {
        return 1;
    }
    uint32_t done = 0;
    bool ok = Sys().WriteFile(file->handle, buf, count, &done);
    if (catalogue) {
        g_osPosition = ok ? at + done : kCurrentPosition;
        // the window mirrors what reached the disk
        UpdateWindow(buf, ok ? done : count, at);
        if (!ok && !g_whole) g_windowLength = 0;
    }
    if (!ok || done < count) {
        ReportIoErrorCode(file, "WRITE", position, ok ? kErrDiskFull : Sys().LastError());
        return 1;
    }
    if (catalogue) {
        g_logicalPosition = at + count;
        if (at + count > CatalogueSize) CatalogueSize = at + count;
    }
    return 0;
}

int TruncateAt(uint32_t position) {
    // a file read by force or for reading only is never changed, its length included
    if (InRecovery() || CatalogueReadOnly) return 0;
    if (PhysicalSeek(&Catalogue, position)) return 1;
    if (!Sys().TruncateFile(Catalogue.handle)) {
        ShowMessage(200, 4);
        return 1;
    }
    CatalogueSize = position;
    if (g_windowLength && g_windowStart + g_windowLength > position)
        g_windowLength = position > g_windowStart ? position - g_windowStart : 0;
    g_logicalPosition = position;
    return 0;
}

void ReportIoError(FileObject* file, const char* operation, uint32_t position) {
    ReportIoErrorCode(file, operation, position, Sys().LastError());
}

void ReportIoErrorCode(FileObject* file, const char* operation, uint32_t position, uint32_t error) {
    char text[400];
    std::snprintf(text, sizeof text, "%s Seek = 0x%X Err = %d %s", operation, position,
                  static_cast<int>(error), file->displayName);
    ShowMessage(62, text);
    StatusWord |= kStatusFatalIo;
}

}  // namespace kv
