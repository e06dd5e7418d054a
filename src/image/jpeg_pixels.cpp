// The integer inverse transform and the colour conversion of the JPEG decoder, in two forms
// that compute the same values: on SSE2, which every x86 build has (part of every x86-64
// processor, and the 32-bit Windows program is compiled for it), and in plain C++ for other
// processors. Both keep the exact arithmetic: 32-bit products and sums, every stored result
// truncated to 16 bits as the plain code does.
#include "image/jpeg_pixels.h"

#include <cstring>

#if defined(__SSE2__)
#define KV_JPEG_SSE2 1
#include <emmintrin.h>
#endif

namespace kv {

namespace {

inline uint8_t Clamp(int32_t v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// Writes the part of one MCU that lies inside the image, a row segment of up to 8 pixels at a
// time through Pixels::Colour and Pixels::Grey.
template <class Pixels>
void WriteMcuWith(const PixelTarget& t, int layout, uint32_t x0, uint32_t y0,
                  const int16_t (*blocks)[64]) {
    static const uint32_t kWidth[5] = {8, 8, 16, 8, 16};
    static const uint32_t kHeight[5] = {8, 8, 8, 16, 16};
    const uint32_t w = t.width - x0 < kWidth[layout] ? t.width - x0 : kWidth[layout];
    const uint32_t h = t.height - y0 < kHeight[layout] ? t.height - y0 : kHeight[layout];
    const uint32_t leftCount = w < 8 ? w : 8, rightCount = w - leftCount;
    uint8_t* out = t.pixels + (t.height - 1 - y0) * t.stride + 3 * x0;
    for (uint32_t y = 0; y < h; ++y, out -= t.stride) {
        switch (layout) {
        case 0:
            Pixels::Grey(out, blocks[0] + 8 * y, leftCount);
            break;
        case 1:
            Pixels::Colour(out, blocks[0] + 8 * y, blocks[4] + 8 * y, blocks[5] + 8 * y, false,
                           leftCount);
            break;
        case 2:
            Pixels::Colour(out, blocks[0] + 8 * y, blocks[4] + 8 * y, blocks[5] + 8 * y, true,
                           leftCount);
            if (rightCount) {
                Pixels::Colour(out + 24, blocks[1] + 8 * y, blocks[4] + 8 * y + 4,
                               blocks[5] + 8 * y + 4, true, rightCount);
            }
            break;
        case 3: {
            const int16_t* lum = blocks[y >> 3] + 8 * (y & 7);
            Pixels::Colour(out, lum, blocks[4] + 8 * (y >> 1), blocks[5] + 8 * (y >> 1), false,
                           leftCount);
            break;
        }
        case 4: {
            const int16_t* lum = blocks[2 * (y >> 3)] + 8 * (y & 7);
            const int16_t* cb = blocks[4] + 8 * (y >> 1);
            const int16_t* cr = blocks[5] + 8 * (y >> 1);
            Pixels::Colour(out, lum, cb, cr, true, leftCount);
            if (rightCount) Pixels::Colour(out + 24, lum + 64, cb + 4, cr + 4, true, rightCount);
            break;
        }
        }
    }
}

// --- plain C++ ---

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

struct PlainPixels {
    // The colour conversion. With S = 16 Y + 24 Cb the blue value is 0 for S < 0, 255 for
    // S >= 4096 and S >> 4 otherwise; as 16 Y is a multiple of 16 that is Y + (24 Cb >> 4)
    // clamped to 0..255, and likewise for green and red.
    static void Colour(uint8_t* out, const int16_t* y, const int16_t* cb, const int16_t* cr,
                       bool half, uint32_t count) {
        for (uint32_t x = 0; x < count; ++x, out += 3) {
            const int32_t lum = y[x], b = cb[half ? x >> 1 : x], r = cr[half ? x >> 1 : x];
            out[0] = Clamp(lum + ((3 * b) >> 1));
            out[1] = Clamp(lum + ((-9 * b - 12 * r) >> 4));
            out[2] = Clamp(lum + ((5 * r) >> 2));
        }
    }
    static void Grey(uint8_t* out, const int16_t* y, uint32_t count) {
        for (uint32_t x = 0; x < count; ++x, out += 3) out[0] = out[1] = out[2] = Clamp(y[x]);
    }
};

#if KV_JPEG_SSE2

// --- SSE2 ---

// Transposes eight rows of eight 16-bit values.
inline void Transpose(__m128i r[8]) {
    __m128i a0 = _mm_unpacklo_epi16(r[0], r[1]), a1 = _mm_unpackhi_epi16(r[0], r[1]);
    __m128i a2 = _mm_unpacklo_epi16(r[2], r[3]), a3 = _mm_unpackhi_epi16(r[2], r[3]);
    __m128i a4 = _mm_unpacklo_epi16(r[4], r[5]), a5 = _mm_unpackhi_epi16(r[4], r[5]);
    __m128i a6 = _mm_unpacklo_epi16(r[6], r[7]), a7 = _mm_unpackhi_epi16(r[6], r[7]);
    __m128i b0 = _mm_unpacklo_epi32(a0, a2), b1 = _mm_unpackhi_epi32(a0, a2);
    __m128i b2 = _mm_unpacklo_epi32(a1, a3), b3 = _mm_unpackhi_epi32(a1, a3);
    __m128i b4 = _mm_unpacklo_epi32(a4, a6), b5 = _mm_unpackhi_epi32(a4, a6);
    __m128i b6 = _mm_unpacklo_epi32(a5, a7), b7 = _mm_unpackhi_epi32(a5, a7);
    r[0] = _mm_unpacklo_epi64(b0, b4);
    r[1] = _mm_unpackhi_epi64(b0, b4);
    r[2] = _mm_unpacklo_epi64(b1, b5);
    r[3] = _mm_unpackhi_epi64(b1, b5);
    r[4] = _mm_unpacklo_epi64(b2, b6);
    r[5] = _mm_unpackhi_epi64(b2, b6);
    r[6] = _mm_unpacklo_epi64(b3, b7);
    r[7] = _mm_unpackhi_epi64(b3, b7);
}

// A pair of 16-bit weights for _mm_madd_epi16 on interleaved (a, b) values: wa a + wb b.
inline __m128i Weights(int16_t wa, int16_t wb) {
    return _mm_set_epi16(wb, wa, wb, wa, wb, wa, wb, wa);
}

// (v >> shift) kept as a 16-bit value, for 32-bit lanes: the bits shift .. shift + 15,
// sign-extended, so that the pack that follows never saturates.
template <int shift>
inline __m128i Keep16(__m128i v) {
    return _mm_srai_epi32(_mm_slli_epi32(v, 16 - shift), 16);
}

// One 1-D pass over eight transforms at once: x[k] holds input k of each of them.
template <int shift>
inline void Pass(__m128i x[8]) {
    const __m128i x04l = _mm_unpacklo_epi16(x[0], x[4]), x04h = _mm_unpackhi_epi16(x[0], x[4]);
    const __m128i x26l = _mm_unpacklo_epi16(x[2], x[6]), x26h = _mm_unpackhi_epi16(x[2], x[6]);
    const __m128i x13l = _mm_unpacklo_epi16(x[1], x[3]), x13h = _mm_unpackhi_epi16(x[1], x[3]);
    const __m128i x57l = _mm_unpacklo_epi16(x[5], x[7]), x57h = _mm_unpackhi_epi16(x[5], x[7]);
    const __m128i wa0 = Weights(32, 32), wa1 = Weights(32, -32);
    const __m128i we = Weights(42, 17), wf = Weights(17, -42);
    __m128i e[2][4], o[2][4];
    const __m128i w13[4] = {Weights(44, 38), Weights(38, -9), Weights(25, -44), Weights(9, -25)};
    const __m128i w57[4] = {Weights(25, 9), Weights(-44, -25), Weights(9, 38), Weights(38, -44)};
    for (int h = 0; h < 2; ++h) {
        const __m128i x04 = h ? x04h : x04l, x26 = h ? x26h : x26l;
        const __m128i x13 = h ? x13h : x13l, x57 = h ? x57h : x57l;
        const __m128i a0 = _mm_madd_epi16(x04, wa0), a1 = _mm_madd_epi16(x04, wa1);
        const __m128i ee = _mm_madd_epi16(x26, we), ff = _mm_madd_epi16(x26, wf);
        e[h][0] = _mm_add_epi32(a0, ee);
        e[h][1] = _mm_add_epi32(a1, ff);
        e[h][2] = _mm_sub_epi32(a1, ff);
        e[h][3] = _mm_sub_epi32(a0, ee);
        for (int i = 0; i < 4; ++i) {
            o[h][i] = _mm_add_epi32(_mm_madd_epi16(x13, w13[i]), _mm_madd_epi16(x57, w57[i]));
        }
    }
    for (int i = 0; i < 4; ++i) {
        x[i] = _mm_packs_epi32(Keep16<shift>(_mm_add_epi32(e[0][i], o[0][i])),
                               Keep16<shift>(_mm_add_epi32(e[1][i], o[1][i])));
        x[7 - i] = _mm_packs_epi32(Keep16<shift>(_mm_sub_epi32(e[0][i], o[0][i])),
                                   Keep16<shift>(_mm_sub_epi32(e[1][i], o[1][i])));
    }
}

// Writes 8 pixels given as blue, green and red bytes (the low 8 of each) as 24 bytes.
inline void StoreBgr(uint8_t* out, __m128i b, __m128i g, __m128i r) {
    const __m128i bg = _mm_unpacklo_epi8(b, g);
    const __m128i r0 = _mm_unpacklo_epi8(r, _mm_setzero_si128());
    // four pixels of 4 bytes (blue, green, red, 0) in each
    const __m128i p03 = _mm_unpacklo_epi16(bg, r0), p47 = _mm_unpackhi_epi16(bg, r0);
    // in each 64-bit half, the second pixel moves down by one byte: 6 bytes, then 2 zeros
    const __m128i low = _mm_set_epi32(0, 0xFFFFFF, 0, 0xFFFFFF);
    const __m128i mid = _mm_set_epi32(0x0000FFFF, static_cast<int>(0xFF000000), 0x0000FFFF,
                                      static_cast<int>(0xFF000000));
    const __m128i q03 =
        _mm_or_si128(_mm_and_si128(p03, low), _mm_and_si128(_mm_srli_epi64(p03, 8), mid));
    const __m128i q47 =
        _mm_or_si128(_mm_and_si128(p47, low), _mm_and_si128(_mm_srli_epi64(p47, 8), mid));
    // the two halves of 6 bytes side by side: 12 bytes
    const __m128i lo64 = _mm_set_epi32(0, 0, -1, -1);
    const __m128i x03 =
        _mm_or_si128(_mm_and_si128(q03, lo64), _mm_slli_si128(_mm_srli_si128(q03, 8), 6));
    const __m128i x47 =
        _mm_or_si128(_mm_and_si128(q47, lo64), _mm_slli_si128(_mm_srli_si128(q47, 8), 6));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_or_si128(x03, _mm_slli_si128(x47, 12)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16), _mm_srli_si128(x47, 4));
}

// The colour sums of eight pixels: 16 Y + wb Cb + wr Cr, shifted right by 4, clamped to a
// byte (the packs keep the sign and any value beyond 255, so the clamp is exact).
inline __m128i Channel(__m128i ycb[2], __m128i crcr[2], __m128i wYCb, __m128i wCr) {
    __m128i s[2];
    for (int h = 0; h < 2; ++h) {
        s[h] = _mm_srai_epi32(
            _mm_add_epi32(_mm_madd_epi16(ycb[h], wYCb), _mm_madd_epi16(crcr[h], wCr)), 4);
    }
    const __m128i v = _mm_packs_epi32(s[0], s[1]);
    return _mm_packus_epi16(v, v);
}

struct Sse2Pixels {
    // Up to eight pixels of one row: luminance y[0..7], chroma cb/cr (each value used for two
    // pixels when `half`), `count` pixels written to out.
    static void Colour(uint8_t* out, const int16_t* y, const int16_t* cb, const int16_t* cr,
                       bool half, uint32_t count) {
        const __m128i Y = _mm_load_si128(reinterpret_cast<const __m128i*>(y));
        __m128i Cb, Cr;
        if (half) {
            const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cb));
            const __m128i r = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cr));
            Cb = _mm_unpacklo_epi16(b, b);
            Cr = _mm_unpacklo_epi16(r, r);
        } else {
            Cb = _mm_load_si128(reinterpret_cast<const __m128i*>(cb));
            Cr = _mm_load_si128(reinterpret_cast<const __m128i*>(cr));
        }
        __m128i ycb[2] = {_mm_unpacklo_epi16(Y, Cb), _mm_unpackhi_epi16(Y, Cb)};
        __m128i ycr[2] = {_mm_unpacklo_epi16(Y, Cr), _mm_unpackhi_epi16(Y, Cr)};
        __m128i crcr[2] = {_mm_unpacklo_epi16(Cr, Cr), _mm_unpackhi_epi16(Cr, Cr)};
        const __m128i zero = _mm_setzero_si128();
        const __m128i blue = Channel(ycb, crcr, Weights(16, 24), zero);
        const __m128i green = Channel(ycb, crcr, Weights(16, -9), Weights(-12, 0));
        const __m128i red = Channel(ycr, crcr, Weights(16, 20), zero);
        if (count == 8) {
            StoreBgr(out, blue, green, red);
        } else {
            uint8_t tmp[24];
            StoreBgr(tmp, blue, green, red);
            std::memcpy(out, tmp, 3 * count);
        }
    }

    static void Grey(uint8_t* out, const int16_t* y, uint32_t count) {
        const __m128i Y = _mm_load_si128(reinterpret_cast<const __m128i*>(y));
        const __m128i g = _mm_packus_epi16(Y, Y);
        if (count == 8) {
            StoreBgr(out, g, g, g);
        } else {
            uint8_t tmp[24];
            StoreBgr(tmp, g, g, g);
            std::memcpy(out, tmp, 3 * count);
        }
    }
};

void InverseTransformSse2(int16_t* block) {
    __m128i r[8];
    for (int i = 0; i < 8; ++i) r[i] = _mm_load_si128(reinterpret_cast<const __m128i*>(block) + i);
    Transpose(r);  // r[k]: coefficient k of every row
    Pass<5>(r);    // r[k]: output k of every row
    Transpose(r);  // r[v]: row v of the intermediate values
    Pass<8>(r);    // r[n]: sample row n
    for (int i = 0; i < 8; ++i) _mm_store_si128(reinterpret_cast<__m128i*>(block) + i, r[i]);
}

#endif

}  // namespace

void InverseTransformPlain(int16_t* block) {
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

void WriteMcuPlain(const PixelTarget& target, int layout, uint32_t x0, uint32_t y0,
                   const int16_t (*blocks)[64]) {
    WriteMcuWith<PlainPixels>(target, layout, x0, y0, blocks);
}

#if KV_JPEG_SSE2

bool PixelsUseSse2() { return true; }

void InverseTransform(int16_t* block) { InverseTransformSse2(block); }

void WriteMcu(const PixelTarget& target, int layout, uint32_t x0, uint32_t y0,
              const int16_t (*blocks)[64]) {
    WriteMcuWith<Sse2Pixels>(target, layout, x0, y0, blocks);
}

#else

bool PixelsUseSse2() { return false; }

void InverseTransform(int16_t* block) { InverseTransformPlain(block); }

void WriteMcu(const PixelTarget& target, int layout, uint32_t x0, uint32_t y0,
              const int16_t (*blocks)[64]) {
    WriteMcuPlain(target, layout, x0, y0, blocks);
}

#endif

void FillDcBlock(int16_t* block) {
    // row pass: 32 dc >> 5 = dc; column pass: 32 dc >> 8 = dc >> 3
    const int16_t v = static_cast<int16_t>(block[0] >> 3);
    for (int i = 0; i < 64; ++i) block[i] = v;
}

}  // namespace kv
