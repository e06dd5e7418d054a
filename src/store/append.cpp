// The optimiser's output buffer.
#include "store/append.h"

#include <cstring>
#include <initializer_list>

#include "platform/platform.h"

namespace kv {

namespace {
uint8_t* g_buffer = nullptr;
uint32_t g_capacity = 0;
uint32_t g_fill = 0;
}  // namespace

uint32_t AcquireOutputBuffer() {
    // A buffer still held is freed first, so a second call does not leak it.
    ReleaseOutputBuffer();
    for (uint32_t size : {128u * 1024, 64u * 1024, 32u * 1024}) {
        g_buffer = static_cast<uint8_t*>(Sys().AllocMemory(size));
        if (g_buffer) {
            g_capacity = size;
            break;
        }
    }
    g_fill = 0;
    return g_capacity;
}

// Bytes still waiting are dropped, not written, so FlushBuffered has to come first.
void ReleaseOutputBuffer() {
    if (g_buffer) Sys().FreeMemory(g_buffer);
    g_buffer = nullptr;
    g_capacity = 0;
    g_fill = 0;
}

int AppendBuffered(FileObject* file, const void* bytes, uint32_t length) {
    if (!g_buffer) return WriteAt(file, bytes, length, kCurrentPosition);
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    // An exact fit stays buffered until the next append or flush. With capacity 131072, fill
    // 131000 and length 100, 72 bytes complete the buffer, it is written whole, and the other 28
    // are copied below.
    while (g_fill + length > g_capacity) {
        uint32_t part = g_capacity - g_fill;
        std::memcpy(g_buffer + g_fill, p, part);
        g_fill = 0;
        if (WriteAt(file, g_buffer, g_capacity, kCurrentPosition)) return 1;
        p += part;
        length -= part;
    }
    std::memcpy(g_buffer + g_fill, p, length);
    g_fill += length;
    return 0;
}

int FlushBuffered(FileObject* file) {
    if (!g_buffer || g_fill == 0) return 0;
    uint32_t n = g_fill;
    // Emptied before the write, so that after a failure another flush does not write the same
    // bytes again.
    g_fill = 0;
    return WriteAt(file, g_buffer, n, kCurrentPosition);
}

}  // namespace kv
