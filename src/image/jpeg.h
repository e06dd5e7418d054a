// The JPEG decoder of the attached-image viewer: baseline sequential Huffman-coded JPEG files
// (one grey component, or Y Cb Cr with the luminance sampled 1x1, 2x1, 1x2 or 2x2 and the
// chroma 1x1), decoded with the program's own integer arithmetic into `DecodedImage`, a packed
// 24-bit bottom-up device-independent bitmap in one block of memory.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace kv {

// Statuses of the decoder (the viewer shows the non-zero ones as message 72):
//   0  decoded; the slot stays empty when the file ended before any scan, or at a
//      quantisation table of a precision other than 8 or 16 bits
//   1  a buffer, a table or the bitmap could not be allocated
//   2  the file's size could not be found or the file could not be read
//   3  not a JPEG file, a broken segment, or a layout this decoder does not support
//   4  a frame that is not baseline: progressive, lossless, hierarchical, arithmetic-coded
constexpr uint16_t kJpegOk = 0;
constexpr uint16_t kJpegNoMemory = 1;
constexpr uint16_t kJpegReadError = 2;
constexpr uint16_t kJpegFormatError = 3;
constexpr uint16_t kJpegNotBaseline = 4;

// The block of a decoded image:
//   offset  size  content
//   0       40    BITMAPINFOHEADER: biSize 40, biWidth, biHeight (> 0: bottom-up), biPlanes 1,
//                 biBitCount 24, biCompression 0, biSizeImage = height x stride, the rest 0
//   40      ...   (height + 15) rows of `stride` bytes; the last image row comes first, each
//                 pixel blue, green, red; bytes outside the image stay 0
constexpr uint32_t kDibHeaderSize = 40;

// The slot that owns one decoded image. Empty when block is null.
struct DecodedImage {
    uint8_t* block = nullptr;  // from Sys().AllocMemory; freed by FreeDecodedImage
    uint32_t size = 0;         // bytes in block
};

// Bytes per bitmap row: 3 x width rounded up to a multiple of 4.
inline uint32_t DibStride(uint32_t width) { return (3 * width + 3) & ~3u; }

// Reads the open file from its first to its last byte, closes it (always), frees any image
// already in the slot and decodes the file into it. Returns one of the statuses above; on a
// non-zero status the slot is empty.
uint16_t LoadJpegImage(OsFile file, DecodedImage* slot);

// The same decoder on bytes already in memory. Reads nothing outside data[0, size).
uint16_t DecodeJpeg(const uint8_t* data, uint32_t size, DecodedImage* slot);

// Frees the slot's image, if any, and leaves the slot empty.
void FreeDecodedImage(DecodedImage* slot);

// The header fields of a slot that holds an image.
int32_t DibWidth(const DecodedImage& image);
int32_t DibHeight(const DecodedImage& image);
inline uint8_t* DibPixels(const DecodedImage& image) { return image.block + kDibHeaderSize; }

}  // namespace kv
