// The JPEG decoder on any bytes: it stays inside its buffers (ASan, UBSan), returns one of its
// statuses, leaves the slot empty unless the status is 0, and agrees byte for byte with the
// plain reference decoder of the tests wherever the image is small enough to compare.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "image/jpeg.h"
#include "jpeg_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    kv::DecodedImage slot;
    const uint16_t status = kv::DecodeJpeg(data, static_cast<uint32_t>(size), &slot);
    if (status > kv::kJpegNotBaseline) __builtin_trap();
    if (status != kv::kJpegOk && slot.block) __builtin_trap();
    bool compare = true;
    if (slot.block) {
        const uint32_t w = static_cast<uint32_t>(kv::DibWidth(slot));
        const uint32_t h = static_cast<uint32_t>(kv::DibHeight(slot));
        if (w == 0 || h == 0 || slot.size != (h + 15) * kv::DibStride(w) + kv::kDibHeaderSize)
            __builtin_trap();
        compare = uint64_t(w) * h <= (1u << 20);  // the reference is slow on big pictures
    }
    if (compare) {
        kvref::ReferenceImage ref = kvref::ReferenceDecode(data, size);
        if (ref.status != status) __builtin_trap();
        if (ref.block.size() != slot.size) __builtin_trap();
        if (slot.size && std::memcmp(ref.block.data(), slot.block, slot.size) != 0)
            __builtin_trap();
    }
    kv::FreeDecodedImage(&slot);
    return 0;
}
