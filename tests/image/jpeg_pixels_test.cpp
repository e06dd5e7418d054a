// The pixel half of the decoder: the SSE2 transform and colour conversion, which every x86
// build runs, against the plain forms that other processors run, on blocks far beyond what an
// encoder makes (16-bit wrap-around, clamping on both sides) and on MCUs cut by the image edge.
#include "image/jpeg_pixels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <vector>

namespace kv {
namespace {

TEST(JpegPixels, EveryX86BuildRunsTheSse2Forms) {
#if defined(__x86_64__) || defined(__i386__)
    // the 64-bit build has SSE2 by definition, the 32-bit Windows program is compiled for it;
    // the image tests check pixels of the path that runs, so it must be this one
    EXPECT_TRUE(PixelsUseSse2());
#else
    GTEST_SKIP() << "no SSE2 on this processor: the plain forms run";
#endif
}

struct alignas(16) Block {
    int16_t v[64];
};

TEST(JpegPixels, TransformEqualsThePlainOne) {
    std::mt19937 rng(21);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    struct Kind {
        const char* what;
        std::function<void(Block&, int)> fill;  // the block, its number within the kind
    };
    const Kind kinds[] = {
        {"small coefficients, as an encoder makes",
         [&](Block& b, int) { for (int16_t& x : b.v) x = static_cast<int16_t>(uniform(-64, 64)); }},
        {"the whole 16-bit range (sums wrap)",
         [&](Block& b, int) { for (int16_t& x : b.v) x = static_cast<int16_t>(uniform(-32768, 32767)); }},
        {"a few low frequencies, the rest zero",
         [&](Block& b, int) {
             std::memset(b.v, 0, sizeof b.v);
             for (int i = 0; i < 6; ++i) b.v[uniform(0, 20)] = static_cast<int16_t>(uniform(-2000, 2000));
         }},
        {"one coefficient at each position, at both ends of the range",
         [&](Block& b, int n) {
             std::memset(b.v, 0, sizeof b.v);
             b.v[n % 64] = static_cast<int16_t>(n & 64 ? -32768 : 32767);
         }},
        {"rows of zeros between full rows",
         [&](Block& b, int n) {
             for (int i = 0; i < 64; ++i)
                 b.v[i] = (i / 8 + n) % 2 ? 0 : static_cast<int16_t>(uniform(-32768, 32767));
         }},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        for (int n = 0; n < 128; ++n) {
            Block in, fast, plain;
            k.fill(in, n);
            fast = in;
            plain = in;
            InverseTransform(fast.v);
            InverseTransformPlain(plain.v);
            ASSERT_EQ(std::memcmp(fast.v, plain.v, sizeof fast.v), 0) << "block " << n;
        }
    }
}

TEST(JpegPixels, ConversionEqualsThePlainOne) {
    std::mt19937 rng(7);
    auto uniform = [&](int lo, int hi) {
        return static_cast<int16_t>(std::uniform_int_distribution<int>(lo, hi)(rng));
    };
    const uint32_t mcuWidth[5] = {8, 8, 16, 8, 16}, mcuHeight[5] = {8, 8, 8, 16, 16};
    for (int layout = 0; layout <= 4; ++layout) {
        // images whose last MCU column and row are cut anywhere, and whole ones
        for (uint32_t w = 1; w <= 2 * mcuWidth[layout]; ++w) {
            for (uint32_t h : {1u, 3u, mcuHeight[layout] - 1, mcuHeight[layout], 2 * mcuHeight[layout] - 5}) {
                SCOPED_TRACE(testing::Message() << "layout " << layout << ", " << w << "x" << h);
                alignas(16) int16_t blocks[6][64];
                // samples beyond 0..255 on both sides, chroma far off centre: every clamp
                for (auto& b : blocks)
                    for (int16_t& x : b) x = uniform(-300, 600);
                for (int16_t& x : blocks[4]) x = uniform(-300, 300);
                for (int16_t& x : blocks[5]) x = uniform(-300, 300);
                const uint32_t stride = (3 * w + 3) & ~3u;
                // a bitmap filled with a mark, so that bytes written outside the image show
                std::vector<uint8_t> fast(stride * h, 0xA5), plain(stride * h, 0xA5);
                for (uint32_t y0 = 0; y0 < h; y0 += mcuHeight[layout]) {
                    for (uint32_t x0 = 0; x0 < w; x0 += mcuWidth[layout]) {
                        WriteMcu(PixelTarget{fast.data(), stride, w, h}, layout, x0, y0, blocks);
                        WriteMcuPlain(PixelTarget{plain.data(), stride, w, h}, layout, x0, y0, blocks);
                    }
                }
                ASSERT_TRUE(fast == plain);
                // the padding at the end of each row is never written
                for (uint32_t y = 0; y < h; ++y)
                    for (uint32_t x = 3 * w; x < stride; ++x) ASSERT_EQ(plain[y * stride + x], 0xA5);
            }
        }
    }
}

}  // namespace
}  // namespace kv
