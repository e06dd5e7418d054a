// The arena allocator of the catalogue model.
#include "store/arena.h"

#include <cstring>

#include "platform/platform.h"
#include "base/messages.h"

namespace kv {

namespace {

constexpr uint32_t kMaxBlocks = 1u << (32 - kHandleOffsetBits);
constexpr uint32_t kMinChunk = 6;        // a free chunk holds its next handle and its size
constexpr uint32_t kMergeLimit = 65536;  // merged chunks stay below this

struct Block {
    uint32_t used;  // bytes handed out from the usable part
};

// Grow as blocks are added; index i is block i.
Block* g_blocks = nullptr;
uint32_t g_blockCount = 0;
uint32_t g_blockCapacity = 0;
Handle g_freeHead = kNull;
// The block that allocations are bumped from; the blocks before it are full, or nearly so
// (their last few bytes stay unused until the next wipe).
uint32_t g_current = 0;

// The head of a free chunk, kept inside the chunk itself.
#pragma pack(push, 1)
struct FreeChunk {
    Handle next;
    uint16_t size;
};
#pragma pack(pop)

FreeChunk* Chunk(Handle h) { return At<FreeChunk>(h); }

bool AddBlock() {
    if (g_blockCount == kMaxBlocks) {
        ShowPlainMessage("空きメモリがありません", kMbOk);
        return false;
    }
    if (g_blockCount == g_blockCapacity) {
        uint32_t cap = g_blockCapacity ? g_blockCapacity * 2 : 16;
        void* table = Sys().AllocMemory(cap * sizeof(Block));
        if (!table) {
            ShowPlainMessage("空きメモリがありません", kMbOk);
            return false;
        }
        void* memory = Sys().AllocMemory(cap * sizeof(uint8_t*));
        if (!memory) {
            Sys().FreeMemory(table);
            ShowPlainMessage("空きメモリがありません", kMbOk);
            return false;
        }
        if (g_blocks) {
            std::memcpy(table, g_blocks, g_blockCount * sizeof(Block));
            std::memcpy(memory, ArenaBlockMemory, g_blockCount * sizeof(uint8_t*));
            Sys().FreeMemory(g_blocks);
            Sys().FreeMemory(ArenaBlockMemory);
        }
        g_blocks = static_cast<Block*>(table);
        ArenaBlockMemory = static_cast<uint8_t**>(memory);
        g_blockCapacity = cap;
    }
    Block& b = g_blocks[g_blockCount];
    if (ArenaBlockMemory[g_blockCount]) {
        // a table entry already holding a block: the bookkeeping is broken
        ShowPlainMessage("プログラムエラー(メモリ二重割付)", kMbOk);
        return false;
    }
    void* m = Sys().AllocMemory(kArenaBlockSize);
    if (!m) {
        ShowPlainMessage("空きメモリがありません", kMbOk);
        return false;
    }
    ArenaBlockMemory[g_blockCount] = static_cast<uint8_t*>(m);
    b.used = 0;
    ++g_blockCount;
    return true;
}

}  // namespace

uint8_t** ArenaBlockMemory = nullptr;

Handle ArenaAlloc(uint32_t size) {
    size = (size + 1) & ~1u;
    if (size == 0) size = 2;
    if (size > kArenaBlockUsable) return kNull;

    // the free list: an exact fit at once, else the last chunk that is large enough
    Handle prev = kNull, found = kNull, foundPrev = kNull;
    for (Handle c = g_freeHead; c != kNull; prev = c, c = Chunk(c)->next) {
        uint32_t s = Chunk(c)->size;
        if (s == size) {
            found = c;
            foundPrev = prev;
            break;
        }
        if (s > size) {
            found = c;
            foundPrev = prev;
        }
    }
    if (found != kNull) {
        FreeChunk* f = Chunk(found);
        uint32_t rest = f->size - size;
        Handle h = found + rest;  // carved off the chunk's end
        if (rest < kMinChunk) {
            // fewer than 6 bytes cannot stay a chunk; 2 or 4 bytes are lost until the next wipe
            Handle next = f->next;
            if (foundPrev == kNull) {
                g_freeHead = next;
            } else {
                Chunk(foundPrev)->next = next;
            }
        } else {
            f->size = static_cast<uint16_t>(rest);
        }
        std::memset(ArenaPtr(h), 0, size);
        return h;
    }

    for (uint32_t i = g_current;; ++i) {
        if (i == g_blockCount && !AddBlock()) {
            User().RequestClose();
            return kNull;
        }
        Block& b = g_blocks[i];
        if (b.used + size <= kArenaBlockUsable) {
            g_current = i;
            Handle h = (i << kHandleOffsetBits) | (kArenaBlockHead + b.used);
            b.used += size;
            return h;  // zero since the last wipe
        }
    }
}

void ArenaFree(Handle h, uint32_t size) {
    if (h == kNull) return;
    size = (size + 1) & ~1u;
    if (size < kMinChunk) return;
    Handle prev = kNull, next = g_freeHead;
    while (next != kNull && next < h) {
        prev = next;
        next = Chunk(next)->next;
    }
    if ((prev != kNull && prev + Chunk(prev)->size > h) || (next != kNull && h + size > next)) {
        ShowMessage(200, 6);
        return;
    }
    Handle self = h;
    if (prev != kNull && prev + Chunk(prev)->size == h && Chunk(prev)->size + size < kMergeLimit) {
        Chunk(prev)->size = static_cast<uint16_t>(Chunk(prev)->size + size);
        self = prev;
    } else {
        FreeChunk* c = Chunk(h);
        c->next = next;
        c->size = static_cast<uint16_t>(size);
        if (prev == kNull) {
            g_freeHead = h;
        } else {
            Chunk(prev)->next = h;
        }
    }
    FreeChunk* s = Chunk(self);
    if (next != kNull && self + s->size == next && s->size + Chunk(next)->size < kMergeLimit) {
        s->size = static_cast<uint16_t>(s->size + Chunk(next)->size);
        s->next = Chunk(next)->next;
    }
}

void ArenaReset() {
    for (uint32_t i = 0; i < g_blockCount; ++i) {
        if (g_blocks[i].used) std::memset(ArenaBlockMemory[i], 0, kArenaBlockSize);
        g_blocks[i].used = 0;
    }
    g_freeHead = kNull;
    g_current = 0;
}

void ArenaRelease() {
    for (uint32_t i = 0; i < g_blockCount; ++i) {
        Sys().FreeMemory(ArenaBlockMemory[i]);
        ArenaBlockMemory[i] = nullptr;
    }
    if (g_blocks) Sys().FreeMemory(g_blocks);
    if (ArenaBlockMemory) Sys().FreeMemory(ArenaBlockMemory);
    g_blocks = nullptr;
    ArenaBlockMemory = nullptr;
    g_blockCount = g_blockCapacity = 0;
    g_freeHead = kNull;
    g_current = 0;
}

ArenaStats GetArenaStats() {
    ArenaStats s{g_blockCount, 0, 0, 0};
    for (Handle c = g_freeHead; c != kNull; c = Chunk(c)->next) {
        ++s.freeChunks;
        s.freeBytes += Chunk(c)->size;
    }
    for (uint32_t i = 0; i < g_blockCount; ++i) s.usedBytes += g_blocks[i].used;
    return s;
}

int ArenaFreeChunks(Handle* handles, uint16_t* sizes, int max) {
    int n = 0;
    for (Handle c = g_freeHead; c != kNull && n < max; c = Chunk(c)->next, ++n) {
        handles[n] = c;
        sizes[n] = Chunk(c)->size;
    }
    return n;
}

void* AllocBlock(uint32_t size) {
    void* p = Sys().AllocMemory(size);
    if (!p) ShowPlainMessage("空きメモリがありません", kMbOk);
    return p;
}

void FreeBlock(void* p) { Sys().FreeMemory(p); }

}  // namespace kv
