// The platform seam over the Win32 API (ANSI functions; texts are CP932).
#include "platform/win32/win32_platform.h"

#include <cstdio>
#include <cstring>

namespace kv {

namespace {

// Win32 handles of open files, indexed by OsFile, so that OsFile stays a 32-bit number.
constexpr int kMaxFiles = 64;
HANDLE g_files[kMaxFiles];
bool g_filesReady = false;

HANDLE H(OsFile f) {
    if (f < 0 || f >= kMaxFiles || !g_filesReady) return INVALID_HANDLE_VALUE;
    return g_files[f];
}

// The large block freed last, kept for the next request of a size it can hold. The heap gives
// blocks this large back to the system when they are freed and maps fresh pages for the next
// one, so every decoded image or file buffer of the same size would otherwise pay a page fault
// per 4 KiB, which costs more than clearing the block again.
struct SpareBlock {
    static constexpr SIZE_T kLarge = 512 * 1024;  // the heap's own large blocks begin about here
    void* block = nullptr;
    SIZE_T size = 0;

    // The spare, cleared, when `want` bytes fit it without leaving more than half of it unused.
    void* Take(SIZE_T want) {
        if (!block || want > size || want < size / 2) return nullptr;
        void* p = block;
        block = nullptr;
        std::memset(p, 0, want);
        return p;
    }
    // Keeps a large block (giving back the previous spare); false for a small one.
    bool Keep(void* p) {
        SIZE_T n = HeapSize(GetProcessHeap(), 0, p);
        if (n == static_cast<SIZE_T>(-1) || n < kLarge) return false;
        Release();
        block = p;
        size = n;
        return true;
    }
    void Release() {
        if (block) HeapFree(GetProcessHeap(), 0, block);
        block = nullptr;
    }
};

class Win32Platform : public Platform {
public:
    Win32Platform() {
        for (HANDLE& h : g_files) h = INVALID_HANDLE_VALUE;
        g_filesReady = true;
    }

    bool OpenFile(const char* path, uint32_t access, uint32_t disposition,
                  uint32_t flagsAndAttributes, OsFile* out) override {
        *out = kNoFile;
        int slot = 0;
        while (slot < kMaxFiles && g_files[slot] != INVALID_HANDLE_VALUE) ++slot;
        if (slot == kMaxFiles) {
            SetLastError(ERROR_TOO_MANY_OPEN_FILES);
            return false;
        }
        DWORD acc = access == kAccessReadWrite ? (GENERIC_READ | GENERIC_WRITE) : GENERIC_READ;
        // a reader lets the program's own read-write handle stay open beside it (a backup of
        // the open catalogue), a writer shares with readers only
        DWORD share = access == kAccessReadWrite ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE;
        HANDLE h = CreateFileA(path, acc, share, nullptr, disposition,
                               flagsAndAttributes, nullptr);
        if (h == INVALID_HANDLE_VALUE) return false;
        g_files[slot] = h;
        *out = slot;
        return true;
    }
    bool ReadFile(OsFile f, void* buf, uint32_t count, uint32_t* done) override {
        DWORD n = 0;
        BOOL ok = ::ReadFile(H(f), buf, count, &n, nullptr);
        *done = n;
        return ok != FALSE;
    }
    bool WriteFile(OsFile f, const void* buf, uint32_t count, uint32_t* done) override {
        DWORD n = 0;
        BOOL ok = ::WriteFile(H(f), buf, count, &n, nullptr);
        *done = n;
        return ok != FALSE;
    }
    uint32_t SeekFile(OsFile f, uint32_t position) override {
        return SetFilePointer(H(f), static_cast<LONG>(position), nullptr, FILE_BEGIN);
    }
    uint32_t SeekFileEnd(OsFile f) override {
        return SetFilePointer(H(f), 0, nullptr, FILE_END);
    }
    uint32_t FileSize(OsFile f) override { return GetFileSize(H(f), nullptr); }
    bool TruncateFile(OsFile f) override { return SetEndOfFile(H(f)) != FALSE; }
    const void* MapFile(const char* path, uint32_t* size) override {
        HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return nullptr;
        DWORD high = 0;
        DWORD low = GetFileSize(file, &high);
        const void* view = nullptr;
        if (low != INVALID_FILE_SIZE && high == 0 && low > 0) {
            HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
            if (mapping) {
                // the view keeps the mapping alive after its handle is closed
                view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
                CloseHandle(mapping);
                if (view) *size = low;
            }
        }
        CloseHandle(file);
        return view;
    }
    void UnmapFile(const void* view, uint32_t) override {
        if (view) UnmapViewOfFile(view);
    }
    bool CloseFile(OsFile f) override {
        HANDLE h = H(f);
        if (h == INVALID_HANDLE_VALUE) {
            SetLastError(ERROR_INVALID_HANDLE);
            return false;
        }
        g_files[f] = INVALID_HANDLE_VALUE;
        return CloseHandle(h) != FALSE;
    }
    bool FlushFile(OsFile f) override { return FlushFileBuffers(H(f)) != FALSE; }
    bool MakeDirectory(const char* path) override { return CreateDirectoryA(path, nullptr) != FALSE; }
    bool RemoveFile(const char* path) override { return DeleteFileA(path) != FALSE; }
    bool RenameFile(const char* from, const char* to) override {
        return MoveFileA(from, to) != FALSE;
    }
    bool TempFileName(const char* dir, const char* prefix, char out[260]) override {
        return GetTempFileNameA(dir, prefix, 0, out) != 0;
    }
    uint32_t FileAttributes(const char* path) override { return GetFileAttributesA(path); }
    bool FullPathName(const char* path, char* out, uint32_t size) override {
        DWORD n = GetFullPathNameA(path, size, out, nullptr);
        if (n == 0) return false;
        if (n >= size) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return false;
        }
        return true;
    }
    bool ListDirectory(const char* dir, bool (*visit)(const DirEntry&, void*),
                       void* context) override {
        char pattern[MAX_PATH + 4];
        int n = std::snprintf(pattern, sizeof pattern, "%s\\*", dir);
        if (n < 0 || n >= static_cast<int>(sizeof pattern)) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return false;
        }
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA(pattern, &fd);
        if (h == INVALID_HANDLE_VALUE) return false;
        do {
            if (!std::strcmp(fd.cFileName, ".") || !std::strcmp(fd.cFileName, "..")) continue;
            DirEntry e{};
            std::snprintf(e.name, sizeof e.name, "%s", fd.cFileName);
            e.attributes = fd.dwFileAttributes;
            e.size = fd.nFileSizeHigh ? 0xFFFFFFFE : fd.nFileSizeLow;
            if (!visit(e, context)) break;
        } while (FindNextFileA(h, &fd));
        FindClose(h);
        return true;
    }
    bool TempFolder(char* out, uint32_t size) override {
        DWORD n = GetTempPathA(size, out);
        if (n == 0 || n >= size) return false;
        if (n > 3 && (out[n - 1] == '\\' || out[n - 1] == '/')) out[n - 1] = 0;
        return true;
    }
    int32_t TextToUtf8(const char* text, uint32_t length, char* out, uint32_t room) override {
        if (length == 0) return 0;
        int wide = MultiByteToWideChar(932, 0, text, static_cast<int>(length), nullptr, 0);
        if (wide <= 0) return Platform::TextToUtf8(text, length, out, room);
        auto* w = static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, sizeof(wchar_t) * static_cast<SIZE_T>(wide)));
        if (!w) return -1;
        MultiByteToWideChar(932, 0, text, static_cast<int>(length), w, wide);
        int n = WideCharToMultiByte(CP_UTF8, 0, w, wide, out, static_cast<int>(room), nullptr, nullptr);
        HeapFree(GetProcessHeap(), 0, w);
        return n > 0 ? n : -1;
    }
    uint32_t LastError() override { return GetLastError(); }
    void* AllocMemory(uint32_t size) override {
        if (void* p = spare_.Take(size)) return p;
        void* p = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size ? size : 1);
        if (!p && spare_.block) {
            spare_.Release();  // the memory the spare holds may be what was missing
            p = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size ? size : 1);
        }
        return p;
    }
    void FreeMemory(void* p) override {
        if (p && !spare_.Keep(p)) HeapFree(GetProcessHeap(), 0, p);
    }
    LocalTime Now() override {
        SYSTEMTIME st;
        GetLocalTime(&st);
        return {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};
    }
    LocalDate Today() override {
        // GetLocalTime is a call into the system, and a load asks for the date with every
        // production year it reads: within one tick of the system clock the date read last is
        // the date.
        ULONGLONG tick = GetTickCount64();
        if (!todayRead_ || tick != todayTick_) {
            SYSTEMTIME st;
            GetLocalTime(&st);
            today_ = {st.wYear, st.wMonth, st.wDay};
            todayTick_ = tick;
            todayRead_ = true;
        }
        return today_;
    }
    int Utf8ToCp932(const char* text, uint32_t length, char* out, uint32_t room) override {
        if (length == 0) return 0;
        int n = static_cast<int>(length);
        int wide = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, n, nullptr, 0);
        if (wide <= 0) return -1;
        auto* w = static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, sizeof(wchar_t) * static_cast<size_t>(wide)));
        if (!w) return -1;
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, n, w, wide);
        BOOL lossy = FALSE;
        int r = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, w, wide, out, static_cast<int>(room), nullptr, &lossy);
        HeapFree(GetProcessHeap(), 0, w);
        return r <= 0 || lossy ? -1 : r;
    }
    void ProgramPath(char* out, uint32_t size) override {
        DWORD n = GetModuleFileNameA(nullptr, out, size);
        if (size) out[n < size ? n : size - 1] = 0;
    }
    void FatalExit(int status) override {
        User().ReleaseForExit();
        ExitProcess(static_cast<UINT>(status));
    }

private:
    SpareBlock spare_;
    LocalDate today_{};
    ULONGLONG todayTick_ = 0;
    bool todayRead_ = false;
};

}  // namespace

int OwnedMessageBox(HWND owner, const char* text, const char* caption, UINT style) {
    bool ownerDisabled = owner && !IsWindowEnabled(owner);
    HWND active = GetActiveWindow();
    int result = MessageBoxA(owner, text, caption, style);
    if (ownerDisabled && IsWindow(owner) && IsWindowEnabled(owner)) {
        EnableWindow(owner, FALSE);
        if (active && IsWindow(active)) SetActiveWindow(active);
    }
    return result;
}

int Win32User::ShowBox(const char* text, const char* caption, uint32_t style) {
    return OwnedMessageBox(nullptr, text, caption, style);
}

int Win32User::ShowPlainBox(const char* text, const char* caption, uint32_t style) {
    HWND owner = GetFocus();
    int result = MessageBoxA(owner, text, caption, style);
    if (owner && IsWindow(owner)) SetFocus(owner);
    return result;
}

void Win32User::Beep() { MessageBeep(0); }

void Win32User::WaitCursor(bool on) {
    if (on) {
        cursorBeforeWait_ = SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)));
    } else {
        SetCursor(cursorBeforeWait_ ? cursorBeforeWait_
                                    : LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)));
        cursorBeforeWait_ = nullptr;
    }
}

Platform* NativePlatform() {
    static Win32Platform p;
    return &p;
}

UserPlatform* NativeUser() {
    static Win32User u;
    return &u;
}

}  // namespace kv
