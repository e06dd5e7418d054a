// The in-memory platform of the fuzz targets.
#include "memory_platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kvfuzz {

// Serves the platform's file calls from one byte vector and one shared position. Opening ignores
// the name and rewinds to the start but keeps the bytes; reads, writes and seeks then move that
// position, whichever handle is passed.
bool MemoryPlatform::OpenFile(const char*, uint32_t, uint32_t, uint32_t, kv::OsFile* out) {
    open = true;
    position = 0;
    *out = 3;
    return true;
}

bool MemoryPlatform::ReadFile(kv::OsFile, void* buf, uint32_t count, uint32_t* done) {
    uint32_t size = static_cast<uint32_t>(file.size());
    // At or past the end the count is 0, otherwise it is clipped to the bytes left: with 10 bytes
    // and position 8, a request for 5 gives 2. A short read still returns true, so the caller must
    // look at done.
    uint32_t n = position >= size ? 0 : (count < size - position ? count : size - position);
    if (n) std::memcpy(buf, file.data() + position, n);
    position += n;
    *done = n;
    return true;
}

bool MemoryPlatform::WriteFile(kv::OsFile, const void* buf, uint32_t count, uint32_t* done) {
    ++writes;
    if (position + count > file.size()) file.resize(position + count);
    std::memcpy(file.data() + position, buf, count);
    position += count;
    *done = count;
    return true;
}

uint32_t MemoryPlatform::SeekFile(kv::OsFile, uint32_t p) {
    position = p;
    return p;
}

uint32_t MemoryPlatform::SeekFileEnd(kv::OsFile) {
    position = static_cast<uint32_t>(file.size());
    return position;
}

bool MemoryPlatform::TruncateFile(kv::OsFile) {
    ++writes;
    file.resize(position);
    return true;
}

bool MemoryPlatform::CloseFile(kv::OsFile) {
    open = false;
    return true;
}

void* MemoryPlatform::AllocMemory(uint32_t size) { return std::calloc(1, size ? size : 1); }

void MemoryPlatform::FreeMemory(void* p) { std::free(p); }

void MemoryPlatform::ProgramPath(char* out, uint32_t size) { std::snprintf(out, size, "fuzz.exe"); }

}  // namespace kvfuzz
