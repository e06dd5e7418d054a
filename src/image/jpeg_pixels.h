// The pixel half of the JPEG decoder: the integer inverse transform of a block and the
// conversion of one MCU's blocks into bitmap pixels.
#pragma once

#include <cstdint>

namespace kv {

// Inverse transform in place: 64 coefficients in natural order become 64 samples. Rows first,
// then columns, with weights 32 x sqrt(2) x cos(k pi / 16) rounded to integers; the row pass
// keeps its results shifted right by 5, the column pass by 8, each as a 16-bit value.
void InverseTransform(int16_t* block);

// The same transform for a block whose only non-zero coefficient is the DC one.
void FillDcBlock(int16_t* block);

// Where the pixels of an MCU go: the bitmap rows, bottom-up.
struct PixelTarget {
    uint8_t* pixels;  // the first byte of the last image row
    uint32_t stride;
    uint32_t width, height;
};

// Converts one MCU whose top-left pixel is (x0, y0) and writes the part of it that lies
// inside the image. blocks holds the luminance blocks from index 0 in the layout's order,
// then Cb at 4 and Cr at 5 (grey: one block at 0). layout is 0 (grey) to 4. The blocks must
// be 16-byte aligned.
void WriteMcu(const PixelTarget& target, int layout, uint32_t x0, uint32_t y0,
              const int16_t (*blocks)[64]);

// True when InverseTransform and WriteMcu run on SSE2 (every x86 build); otherwise they are
// the plain versions below.
bool PixelsUseSse2();

// The plain C++ forms of the transform and the conversion, which processors without SSE2 use.
// Every build has them, so that the tests can hold the SSE2 forms to them.
void InverseTransformPlain(int16_t* block);
void WriteMcuPlain(const PixelTarget& target, int layout, uint32_t x0, uint32_t y0,
                   const int16_t (*blocks)[64]);

}  // namespace kv
