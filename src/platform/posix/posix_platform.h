// The POSIX implementation of the platform seam: real files, no windows. Message boxes are
// written to stderr (converted to UTF-8) and answered with their declining button, so that a
// command-line program never waits for input.
#pragma once

#include <cstddef>
#include <string>

#include "platform/platform.h"

namespace kv {

// CP932 text as UTF-8; bytes that do not convert become '?'. For kvtool's output: the core never
// calls it (its boxes are written piece by piece, without allocating).
std::string Cp932ToUtf8(const char* text, size_t length);

class PosixPlatform : public Platform {
public:
    bool OpenFile(const char* path, uint32_t access, uint32_t disposition,
                  uint32_t flagsAndAttributes, OsFile* out) override;
    bool ReadFile(OsFile f, void* buf, uint32_t count, uint32_t* done) override;
    bool WriteFile(OsFile f, const void* buf, uint32_t count, uint32_t* done) override;
    uint32_t SeekFile(OsFile f, uint32_t position) override;
    uint32_t SeekFileEnd(OsFile f) override;
    uint32_t FileSize(OsFile f) override;
    bool TruncateFile(OsFile f) override;
    bool CloseFile(OsFile f) override;
    bool FlushFile(OsFile f) override;
    bool MakeDirectory(const char* path) override;
    const void* MapFile(const char* path, uint32_t* size) override;
    void UnmapFile(const void* view, uint32_t size) override;
    bool RemoveFile(const char* path) override;
    bool RenameFile(const char* from, const char* to) override;
    bool TempFileName(const char* dir, const char* prefix, char out[260]) override;
    uint32_t FileAttributes(const char* path) override;
    bool FullPathName(const char* path, char* out, uint32_t size) override;
    bool ListDirectory(const char* dir, bool (*visit)(const DirEntry&, void*),
                       void* context) override;
    bool TempFolder(char* out, uint32_t size) override;
    int32_t TextToUtf8(const char* text, uint32_t length, char* out, uint32_t room) override;
    uint32_t LastError() override { return lastError_; }
    void* AllocMemory(uint32_t size) override;
    void FreeMemory(void* p) override;
    LocalDate Today() override;
    LocalTime Now() override;
    int Utf8ToCp932(const char* text, uint32_t length, char* out, uint32_t room) override;
    void ProgramPath(char* out, uint32_t size) override;
    void FatalExit(int status) override;

protected:
    bool Fail(int err);
    uint32_t lastError_ = 0;
};

// No person to ask: boxes and the load error are written to stderr (as UTF-8) and declined.
class PosixUser : public UserPlatform {
public:
    int ShowBox(const char* text, const char* caption, uint32_t style) override;
    int AskLoadError(const char* text, const char* caption) override;
};

}  // namespace kv
