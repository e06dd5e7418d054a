// A platform whose one file lives in memory, for the fuzz targets: the loader reads the input
// bytes through it at memory speed, writes land in the buffer (so a target can check that
// forced reading wrote nothing), and a fatal end stops the run as a finding.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace kvfuzz {

class MemoryPlatform : public kv::Platform {
public:
    std::vector<uint8_t> file;
    uint32_t position = 0;
    int writes = 0;
    bool open = false;

    bool OpenFile(const char*, uint32_t, uint32_t, uint32_t, kv::OsFile* out) override;
    bool ReadFile(kv::OsFile, void* buf, uint32_t count, uint32_t* done) override;
    bool WriteFile(kv::OsFile, const void* buf, uint32_t count, uint32_t* done) override;
    uint32_t SeekFile(kv::OsFile, uint32_t p) override;
    uint32_t SeekFileEnd(kv::OsFile) override;
    uint32_t FileSize(kv::OsFile) override { return static_cast<uint32_t>(file.size()); }
    bool TruncateFile(kv::OsFile) override;
    bool CloseFile(kv::OsFile) override;
    bool RemoveFile(const char*) override { return false; }
    bool RenameFile(const char*, const char*) override { return false; }
    bool TempFileName(const char*, const char*, char*) override { return false; }
    uint32_t FileAttributes(const char*) override { return kv::kInvalidAttributes; }
    bool FullPathName(const char*, char*, uint32_t) override { return false; }
    bool ListDirectory(const char*, bool (*)(const kv::DirEntry&, void*), void*) override { return false; }
    bool TempFolder(char*, uint32_t) override { return false; }
    uint32_t LastError() override { return kv::kErrReadFault; }
    void* AllocMemory(uint32_t size) override;
    void FreeMemory(void* p) override;
    kv::LocalDate Today() override { return {2026, 12, 18}; }
    void ProgramPath(char* out, uint32_t size) override;
    void FatalExit(int) override { __builtin_trap(); }
};

// Message boxes and questions get the seam's declining defaults, silently.
class QuietUser : public kv::UserPlatform {};

}  // namespace kvfuzz
