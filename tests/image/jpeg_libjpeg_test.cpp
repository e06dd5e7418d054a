// The JPEG decoder's pictures against libjpeg-turbo's decode of the same files (native builds
// only; the library serves this test and the benchmark, never the programs).
//
// The decoder's arithmetic is an approximation, so the pictures cannot be equal; the check is
// a PSNR threshold derived from that approximation. libjpeg-turbo decodes each file into its
// Y, Cb and Cr planes (accurate integer transform, rounded, level-shifted); the chroma is
// replicated and the decoder's own colour formula applied in floating point (blue = Y + 1.5 Cb,
// green = Y - 0.5625 Cb - 0.75 Cr, red = Y + 1.25 Cr, clamped). What remains between that and
// the decoder is the transform and the truncations:
//  - the weights are 32 sqrt(2) cos(k pi / 16) rounded to integers (44, 42, 38, 32, 25, 17, 9):
//    relative errors of at most 1.9 % (9 for 8.83), a fraction of a level on these images;
//  - both passes shift right (floor) instead of rounding: -0.5 levels of bias from the column
//    pass, up to -0.47 more from the row pass, so about -1 level in all;
//  - the colour sums are floored too (-0.5 on average), and the chroma errors enter each
//    channel with a weight of up to 1.5;
//  - the level shift is (1024 / Q0) x Q0 / 8 for the luminance's DC quantiser Q0: up to
//    (Q0 - 1) / 8 below 128, 8 levels at Q0 = 160. This error is exact and known from the file,
//    so it is applied to the expected luminance too.
// That is an RMS difference of about 1 to 1.5 levels, a PSNR of 45 dB or so; 38 dB allows an
// RMS of 3.2 levels, twice that, while a misplaced block, a wrong upsampling, a lost edge strip
// or a wrong level shift costs tens of levels on pictures with texture (below 30 dB).
// The PSNR against libjpeg-turbo's own RGB output is printed too: there the coarse colour
// matrix adds its own error (0.27 Cb in blue, 0.22 Cb in green, 0.15 Cr in red), which
// depends on how colourful the picture is.
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cmath>
#include <cstdio>

#include "image/jpeg.h"
#include "jpeg_samples.h"

namespace kv {
namespace {

using kvtest::Bytes;

constexpr double kMinimumPsnr = 38.0;

double Psnr(double squaredError, size_t count) {
    double mse = squaredError / double(count);
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

double Clamp(double v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// How far the decoder's level shift falls short of 128: (1024 - (1024 / Q0) x Q0) / 8, with
// Q0 the DC quantiser of the first component's table.
double LevelShiftShortfall(const Bytes& f) {
    kvtest::Segment frame = kvtest::Find(f, 0xC0);
    const int table = f[frame.Body() + 8];
    for (int nth = 0;; ++nth) {
        kvtest::Segment q = kvtest::Find(f, 0xDB, nth);
        if (q.at == 0) return 0;
        for (size_t at = q.Body(); at < q.End(); at += 1 + 64 * (1 + (f[at] >> 4))) {
            if ((f[at] & 15) != table) continue;
            const int q0 = (f[at] >> 4) ? f[at + 1] * 256 + f[at + 2] : f[at + 1];
            return q0 ? (1024 - (1024 / q0) * q0) / 8.0 : 0;
        }
    }
}

struct Planes {
    int width, height, subsampling;
    std::vector<uint8_t> plane[3];
    int stride[3];
    int xShift, yShift;  // chroma subsampling as shifts
};

bool DecodePlanes(tjhandle tj, const Bytes& f, Planes* p) {
    int colourspace = 0;
    if (tjDecompressHeader3(tj, f.data(), f.size(), &p->width, &p->height, &p->subsampling,
                            &colourspace) != 0)
        return false;
    unsigned char* planes[3] = {};
    const int count = p->subsampling == TJSAMP_GRAY ? 1 : 3;
    for (int c = 0; c < count; ++c) {
        p->stride[c] = tjPlaneWidth(c, p->width, p->subsampling);
        p->plane[c].resize(size_t(p->stride[c]) * tjPlaneHeight(c, p->height, p->subsampling));
        planes[c] = p->plane[c].data();
    }
    p->xShift = (p->subsampling == TJSAMP_422 || p->subsampling == TJSAMP_420) ? 1 : 0;
    p->yShift = (p->subsampling == TJSAMP_440 || p->subsampling == TJSAMP_420) ? 1 : 0;
    return tjDecompressToYUVPlanes(tj, f.data(), f.size(), planes, p->width, p->stride,
                                   p->height, TJFLAG_ACCURATEDCT) == 0;
}

TEST(JpegAgainstLibjpeg, PicturesAreRight) {
    tjhandle tj = tjInitDecompress();
    ASSERT_NE(tj, nullptr);
    int checked = 0;
    double worst = 99;
    for (const kvtest::Sample& s : kvtest::Samples()) {
        if (s.status != kJpegOk) continue;
        SCOPED_TRACE(s.name);
        const Bytes f = kvtest::ReadSample(s.name);
        DecodedImage ours;
        ASSERT_EQ(DecodeJpeg(f.data(), uint32_t(f.size()), &ours), kJpegOk);
        Planes planes;
        ASSERT_TRUE(DecodePlanes(tj, f, &planes)) << tjGetErrorStr2(tj);
        const int w = planes.width, h = planes.height;
        ASSERT_EQ(DibWidth(ours), w);
        ASSERT_EQ(DibHeight(ours), h);
        std::vector<uint8_t> rgb(size_t(w) * h * 3);
        ASSERT_EQ(tjDecompress2(tj, f.data(), f.size(), rgb.data(), w, 0, h, TJPF_RGB,
                                TJFLAG_ACCURATEDCT | TJFLAG_FASTUPSAMPLE),
                  0);
        const double shortfall = LevelShiftShortfall(f);
        double toFormula = 0, toLibrary = 0;
        size_t compared = 0;
        const uint32_t stride = DibStride(uint32_t(w));
        for (int y = 0; y < h; ++y) {
            const uint8_t* row = DibPixels(ours) + size_t(h - 1 - y) * stride;
            for (int x = 0; x < w; ++x) {
                const int yv = planes.plane[0][size_t(y) * planes.stride[0] + x];
                const double Y = yv - shortfall;
                double expected[3] = {Y, Y, Y};  // blue, green, red
                bool clamped = yv == 0 || yv == 255;
                if (planes.subsampling != TJSAMP_GRAY) {
                    size_t at = size_t(y >> planes.yShift) * planes.stride[1] + (x >> planes.xShift);
                    const int cbv = planes.plane[1][at], crv = planes.plane[2][at];
                    clamped |= cbv == 0 || cbv == 255 || crv == 0 || crv == 255;
                    double cb = cbv - 128.0, cr = crv - 128.0;
                    expected[0] = Clamp(Y + 1.5 * cb);
                    expected[1] = Clamp(Y - 0.5625 * cb - 0.75 * cr);
                    expected[2] = Clamp(Y + 1.25 * cr);
                }
                const uint8_t* lib = &rgb[(size_t(y) * w + x) * 3];
                for (int c = 0; c < 3; ++c) {
                    double d = row[3 * x + c] - expected[c];
                    if (!clamped) {
                        toFormula += d * d;
                        ++compared;
                    }
                    double e = row[3 * x + c] - double(lib[2 - c]);
                    toLibrary += e * e;
                }
            }
        }
        const size_t n = size_t(w) * h * 3;
        const double psnr = Psnr(toFormula, compared);
        std::printf("%-24s PSNR %5.1f dB to libjpeg-turbo's planes with the decoder's colour "
                    "formula (%4.1f %% of the pixels), %5.1f dB to its RGB\n",
                    s.name.c_str(), psnr, 100.0 * double(compared) / double(n),
                    Psnr(toLibrary, n));
        EXPECT_GE(psnr, kMinimumPsnr);
        worst = std::min(worst, psnr);
        ++checked;
        FreeDecodedImage(&ours);
    }
    std::printf("lowest PSNR %.1f dB over %d images\n", worst, checked);
    EXPECT_GE(checked, 45);
    tjDestroy(tj);
}

}  // namespace
}  // namespace kv
