// A minimal PNG writer for the thumbnails of the HTML export: 8-bit RGB, no filtering, the
// image data in stored (uncompressed) deflate blocks. Plain and exact; a thumbnail is small
// enough that compression would buy little.
#pragma once

#include <cstdint>
#include <string>

namespace kv {

// CRC-32 as PNG chunks use it (the ISO 3309 polynomial), continued from `crc`.
uint32_t PngCrc32(const uint8_t* data, size_t length, uint32_t crc = 0);

// The PNG file of `width` x `height` pixels, top row first, each red, green, blue.
std::string EncodePng(const uint8_t* rgb, uint32_t width, uint32_t height);

// Scales a decoded bottom-up BGR bitmap (rows of `stride` bytes) to fit in `box` x `box`
// pixels (never enlarged), averaging the source pixels each target pixel covers. Returns the
// pixels top row first in RGB order; *outWidth and *outHeight receive the size.
std::string ScaleBitmap(const uint8_t* pixels, uint32_t width, uint32_t height, uint32_t stride, uint32_t box,
                        uint32_t* outWidth, uint32_t* outHeight);

}  // namespace kv
