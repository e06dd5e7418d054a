// The model's arena: every node of the open catalogue comes from here. Allocation is a bump of a
// counter in large zero-filled blocks, freed memory goes to a free list that later allocations
// reuse, and the whole arena is wiped in one step before the next catalogue is loaded. Blocks
// are given back to the system only when the program ends.
//
// Nodes are named by 32-bit handles in both builds: (block index << 17) | offset in the block,
// 0 being null. Turning a handle into a pointer is one table lookup.
#pragma once

#include <cstdint>

namespace kv {

using Handle = uint32_t;
constexpr Handle kNull = 0;

// The usable bytes of one arena block (after its 16-byte head).
constexpr uint32_t kArenaBlockUsable = 131008;
constexpr uint32_t kArenaBlockHead = 16;
constexpr uint32_t kArenaBlockSize = kArenaBlockHead + kArenaBlockUsable;
constexpr uint32_t kHandleOffsetBits = 17;

// Zero-filled memory of `size` bytes (rounded up to even), or kNull when the system refused a
// new block (the plain message "空きメモリがありません" has been shown and the main window asked
// to close).
Handle ArenaAlloc(uint32_t size);
// Gives memory back to the free list; `size` is what was allocated.
void ArenaFree(Handle h, uint32_t size);
// Wipes the whole arena: every block zeroed and emptied, kept for reuse.
void ArenaReset();
// Gives every block back to the system (at the end of the program).
void ArenaRelease();

// The memory of each block, indexed by block number (the lookup of every handle).
extern uint8_t** ArenaBlockMemory;

// The memory a handle names.
inline uint8_t* ArenaPtr(Handle h) {
    return ArenaBlockMemory[h >> kHandleOffsetBits] + (h & ((1u << kHandleOffsetBits) - 1));
}
template <class T>
inline T* At(Handle h) {
    return reinterpret_cast<T*>(ArenaPtr(h));
}

// Statistics for tests and benchmarks.
struct ArenaStats {
    uint32_t blocks;
    uint32_t freeChunks;
    uint32_t freeBytes;
    uint32_t usedBytes;  // bump-allocated bytes of all blocks
};
ArenaStats GetArenaStats();
// The free list as (handle, size) pairs in list order, for tests.
int ArenaFreeChunks(Handle* handles, uint16_t* sizes, int max);

// A block of working memory from the system (for the load-time offset table and other
// buffers); on refusal the plain message "空きメモリがありません" is shown and null returned.
// ReportNoMemory shows that message for memory refused elsewhere (a container of the store
// that could not grow).
void* AllocBlock(uint32_t size);
void FreeBlock(void* p);
void ReportNoMemory();

}  // namespace kv
