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
// Blocks are filled in order: the ones before `g_current` have been passed over (each kept the
// room that was too small for the request that passed it), the current one is being filled,
// and the ones after it are empty. The rooms of the blocks passed over are kept as a tree of
// maxima (leaf i, at index capacity + i, is block i; each inner node holds the larger room of
// its two children; the current block and those after it count 0 there), so that a request
// that none of them can hold, the common case, costs one comparison, and one that some can
// hold finds the first of them in a few steps however many blocks there are.
uint32_t* g_room = nullptr;
uint32_t g_current = 0;

uint32_t RoomOf(uint32_t block) { return kArenaBlockUsable - g_blocks[block].used; }

void SetRoom(uint32_t block, uint32_t room) {
    uint32_t k = g_blockCapacity + block;
    g_room[k] = room;
    for (k /= 2; k >= 1; k /= 2) {
        uint32_t m = g_room[2 * k] > g_room[2 * k + 1] ? g_room[2 * k] : g_room[2 * k + 1];
        if (g_room[k] == m) break;
        g_room[k] = m;
    }
}

void RebuildRoom() {
    for (uint32_t i = 0; i < g_blockCapacity; ++i) g_room[g_blockCapacity + i] = i < g_current ? RoomOf(i) : 0;
    for (uint32_t k = g_blockCapacity - 1; k >= 1; --k)
        g_room[k] = g_room[2 * k] > g_room[2 * k + 1] ? g_room[2 * k] : g_room[2 * k + 1];
}

// The first block with room for `size` bytes, or g_blockCount when none has.
uint32_t FirstBlockWithRoom(uint32_t size) {
    if (g_blockCount == 0) return 0;
    if (g_room[1] >= size) {
        uint32_t k = 1;
        while (k < g_blockCapacity) k = g_room[2 * k] >= size ? 2 * k : 2 * k + 1;
        return k - g_blockCapacity;
    }
    while (g_current < g_blockCount && RoomOf(g_current) < size) {
        SetRoom(g_current, RoomOf(g_current));  // passed over: its room joins the tree
        ++g_current;
    }
    return g_current;
}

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
        void* room = memory ? Sys().AllocMemory(2 * cap * sizeof(uint32_t)) : nullptr;
        if (!room) {
            Sys().FreeMemory(table);
            if (memory) Sys().FreeMemory(memory);
            ShowPlainMessage("空きメモリがありません", kMbOk);
            return false;
        }
        if (g_blocks) {
            std::memcpy(table, g_blocks, g_blockCount * sizeof(Block));
            std::memcpy(memory, ArenaBlockMemory, g_blockCount * sizeof(uint8_t*));
            Sys().FreeMemory(g_blocks);
            Sys().FreeMemory(ArenaBlockMemory);
            Sys().FreeMemory(g_room);
        }
        g_blocks = static_cast<Block*>(table);
        ArenaBlockMemory = static_cast<uint8_t**>(memory);
        g_room = static_cast<uint32_t*>(room);
        g_blockCapacity = cap;
        RebuildRoom();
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

    // no chunk: the first block with room, a new one when none has
    uint32_t i = FirstBlockWithRoom(size);
    if (i == g_blockCount && !AddBlock()) {
        User().RequestClose();
        return kNull;
    }
    Block& b = g_blocks[i];
    Handle h = (i << kHandleOffsetBits) | (kArenaBlockHead + b.used);
    b.used += size;
    if (i < g_current) SetRoom(i, RoomOf(i));
    return h;  // zero since the last wipe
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
    if (g_room) RebuildRoom();
}

void ArenaRelease() {
    for (uint32_t i = 0; i < g_blockCount; ++i) {
        Sys().FreeMemory(ArenaBlockMemory[i]);
        ArenaBlockMemory[i] = nullptr;
    }
    if (g_blocks) Sys().FreeMemory(g_blocks);
    if (ArenaBlockMemory) Sys().FreeMemory(ArenaBlockMemory);
    if (g_room) Sys().FreeMemory(g_room);
    g_blocks = nullptr;
    ArenaBlockMemory = nullptr;
    g_room = nullptr;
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
    if (!p) ReportNoMemory();
    return p;
}

void ReportNoMemory() { ShowPlainMessage("空きメモリがありません", kMbOk); }

void FreeBlock(void* p) { Sys().FreeMemory(p); }

}  // namespace kv
