// The integer inverse transform and the colour conversion of the JPEG decoder.
#include "image/jpeg_pixels.h"

namespace kv {

namespace {

// One 1-D transform of x[0], x[stride], ... x[7 * stride], results shifted right by `shift`
// and kept as 16-bit values in out[0], out[stride], ...
template <int shift>
inline void Transform1D(const int16_t* x, int16_t* out, int stride) {
    const int32_t x0 = x[0], x1 = x[stride], x2 = x[2 * stride], x3 = x[3 * stride];
    const int32_t x4 = x[4 * stride], x5 = x[5 * stride], x6 = x[6 * stride],
                  x7 = x[7 * stride];
    const int32_t a0 = 32 * (x0 + x4), a1 = 32 * (x0 - x4);
    const int32_t e = 42 * x2 + 17 * x6, f = 17 * x2 - 42 * x6;
    const int32_t e0 = a0 + e, e1 = a1 + f, e2 = a1 - f, e3 = a0 - e;
    const int32_t o0 = 44 * x1 + 38 * x3 + 25 * x5 + 9 * x7;
    const int32_t o1 = 38 * x1 - 9 * x3 - 44 * x5 - 25 * x7;
    const int32_t o2 = 25 * x1 - 44 * x3 + 9 * x5 + 38 * x7;
    const int32_t o3 = 9 * x1 - 25 * x3 + 38 * x5 - 44 * x7;
    out[0] = static_cast<int16_t>((e0 + o0) >> shift);
    out[stride] = static_cast<int16_t>((e1 + o1) >> shift);
    out[2 * stride] = static_cast<int16_t>((e2 + o2) >> shift);
    out[3 * stride] = static_cast<int16_t>((e3 + o3) >> shift);
    out[4 * stride] = static_cast<int16_t>((e3 - o3) >> shift);
    out[5 * stride] = static_cast<int16_t>((e2 - o2) >> shift);
    out[6 * stride] = static_cast<int16_t>((e1 - o1) >> shift);
    out[7 * stride] = static_cast<int16_t>((e0 - o0) >> shift);
}

inline uint8_t Clamp(int32_t v) {
    return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

// The colour conversion. With S = 16 Y + 24 Cb the blue value is 0 for S < 0, 255 for
// S >= 4096 and S >> 4 otherwise; as 16 Y is a multiple of 16 that is Y + (24 Cb >> 4)
// clamped to 0..255, and likewise for green and red.
inline void PutColour(uint8_t* out, int32_t y, int32_t cb, int32_t cr) {
    out[0] = Clamp(y + ((3 * cb) >> 1));
    out[1] = Clamp(y + ((-9 * cb - 12 * cr) >> 4));
    out[2] = Clamp(y + ((5 * cr) >> 2));
}

}  // namespace

void InverseTransform(int16_t* block) {
    for (int row = 0; row < 8; ++row) {
        int16_t* p = block + 8 * row;
        if ((p[1] | p[2] | p[3] | p[4] | p[5] | p[6] | p[7]) == 0) {
            // 32 x0 >> 5 is x0 in every column
            for (int i = 1; i < 8; ++i) p[i] = p[0];
            continue;
        }
        Transform1D<5>(p, p, 1);
    }
    for (int column = 0; column < 8; ++column) Transform1D<8>(block + column, block + column, 8);
}

void FillDcBlock(int16_t* block) {
    // row pass: 32 dc >> 5 = dc; column pass: 32 dc >> 8 = dc >> 3
    const int16_t v = static_cast<int16_t>(block[0] >> 3);
    for (int i = 0; i < 64; ++i) block[i] = v;
}

void WriteMcu(const PixelTarget& t, int layout, uint32_t x0, uint32_t y0,
              const int16_t (*blocks)[64]) {
    static const uint32_t kWidth[5] = {8, 8, 16, 8, 16};
    static const uint32_t kHeight[5] = {8, 8, 8, 16, 16};
    const uint32_t w = t.width - x0 < kWidth[layout] ? t.width - x0 : kWidth[layout];
    const uint32_t h = t.height - y0 < kHeight[layout] ? t.height - y0 : kHeight[layout];
    const bool halfX = layout == 2 || layout == 4;
    const bool halfY = layout == 3 || layout == 4;
    for (uint32_t y = 0; y < h; ++y) {
        uint8_t* out = t.pixels + (t.height - 1 - (y0 + y)) * t.stride + 3 * x0;
        if (layout == 0) {
            const int16_t* ys = blocks[0] + 8 * y;
            for (uint32_t x = 0; x < w; ++x, out += 3) out[0] = out[1] = out[2] = Clamp(ys[x]);
            continue;
        }
        // the luminance blocks of this row: left, and right in 16-wide layouts
        const int lumaRow = halfY ? static_cast<int>(y >> 3) * (halfX ? 2 : 1) : 0;
        const int16_t* left = blocks[lumaRow] + 8 * (y & 7);
        const int16_t* right = blocks[lumaRow + 1] + 8 * (y & 7);
        const uint32_t cy = halfY ? y >> 1 : y;
        const int16_t* cb = blocks[4] + 8 * cy;
        const int16_t* cr = blocks[5] + 8 * cy;
        for (uint32_t x = 0; x < w; ++x, out += 3) {
            const int32_t lum = x < 8 ? left[x] : right[x - 8];
            const uint32_t cx = halfX ? x >> 1 : x;
            PutColour(out, lum, cb[cx], cr[cx]);
        }
    }
}

}  // namespace kv
