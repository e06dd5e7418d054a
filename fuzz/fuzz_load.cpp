// Any byte string as a catalogue: the load gives 0, -1 or -2 and stays inside its buffers.
// KV_FUZZ_RECOVERY reads it by force: then nothing may be written. A normal load that succeeds
// must leave a file that is still a gap-free run of valid records.
#include <cstdint>
#include <cstring>

#include "memory_platform.h"
#include "store/file.h"
#include "store/format.h"
#include "store/loader.h"
#include "store/model.h"
#include "store/status.h"

namespace {

kvfuzz::MemoryPlatform g_platform;
kvfuzz::QuietUser g_user;

#ifndef KV_FUZZ_RECOVERY
bool WalksWhole(const std::vector<uint8_t>& f) {
    uint32_t size = static_cast<uint32_t>(f.size());
    for (uint32_t at = kv::kHeaderSize; at < size;) {
        if (at + 2 > size) return false;
        uint16_t word = kv::ReadU16(f.data() + at);
        if (!kv::RecordWordValid(word, at, size)) return false;
        at += kv::RecordLengthOf(word);
    }
    return true;
}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    kv::SetPlatform(&g_platform);
    kv::SetUser(&g_user);
    g_platform.file.assign(data, data + size);
    g_platform.writes = 0;
#ifdef KV_FUZZ_RECOVERY
    kv::StatusWord = kv::kStatusRecovery;
#else
    kv::StatusWord = 0;
#endif
    kv::ResetModel();
    if (kv::OpenFile(&kv::Catalogue, "fuzz.dat", kv::kOpenExisting, 0) != 0) __builtin_trap();
    int r = kv::LoadCatalogue();
    if (r != 0 && r != -1 && r != -2) __builtin_trap();
#ifdef KV_FUZZ_RECOVERY
    if (g_platform.writes != 0 || g_platform.file.size() != size ||
        (size && std::memcmp(g_platform.file.data(), data, size) != 0))
        __builtin_trap();
#else
    bool walked = size >= kv::kHeaderSize && WalksWhole(std::vector<uint8_t>(data, data + size));
    if (r == 0 && walked && !WalksWhole(g_platform.file)) __builtin_trap();
#endif
    kv::HeaderAtOpen = kv::CurrentHeader;
    kv::StatusWord &= ~kv::kStatusFatalIo;
    kv::CloseFile(&kv::Catalogue);
    return 0;
}
