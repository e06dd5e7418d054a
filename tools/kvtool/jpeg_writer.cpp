// The sample pictures' baseline JPEG encoder: colour conversion, box-filtered chroma, a plain
// floating-point forward DCT, scaled quantisers, and fixed-length Huffman codes.
#include "jpeg_writer.h"

#include <algorithm>
#include <cmath>

namespace kvtool {

namespace {

// zig-zag position -> natural (row-major) position
struct ZigZag {
    int natural[64];
    ZigZag() {
        int k = 0;
        // d is row plus column, so the 15 diagonals run from 0 to 14. The table starts 0, 1, 8,
        // 16, 9, 2: diagonal 1 goes down from 1 to 8, and diagonal 2 goes up from 16 to 2.
        for (int d = 0; d < 15; ++d) {
            if (d % 2 == 0) {  // up and to the right
                for (int row = std::min(d, 7); row >= 0 && d - row <= 7; --row) natural[k++] = row * 8 + (d - row);
            } else {           // down and to the left
                for (int row = std::max(0, d - 7); row <= 7 && d - row >= 0; ++row) natural[k++] = row * 8 + (d - row);
            }
        }
    }
};
const ZigZag kZigZag;

// Quantisers that grow with the frequency, scaled by the quality; at least 2, so that every
// value fits the sizes the Huffman tables below code (DC differences 11 bits, AC values 10).
void Quantisers(int quality, bool chroma, uint16_t q[64]) {
    // The lower limit of 1 also keeps the division below from dividing by zero.
    quality = std::clamp(quality, 1, 100);
    // The scale is a percentage: quality 25 gives 200, 50 gives 100, 75 gives 50. Quality 100
    // gives 0, so every quantiser then becomes the minimum of 2.
    int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
    for (int v = 0; v < 8; ++v) {
        for (int u = 0; u < 8; ++u) {
            int base = chroma ? 12 + 7 * (u + v) : 8 + 5 * (u + v);
            // At quality 75 the first luma entry is (8 * 50 + 50) / 100 = 4 and the last (78 * 50
            // + 50) / 100 = 39. The limit of 255 lets each entry fit the single byte it gets in
            // the file.
            q[v * 8 + u] = static_cast<uint16_t>(std::clamp((base * scale + 50) / 100, 2, 255));
        }
    }
}

// The fixed-length codes: DC sizes 0-11 in 4 bits, the 162 AC symbols in 8 bits (neither
// table reaches its all-ones code).
struct Codes {
    uint8_t acSymbols[162];
    uint8_t acCode[256];
    Codes() {
        int n = 0;
        acSymbols[n++] = 0x00;  // end of block
        for (int r = 0; r < 16; ++r) {
            // The high four bits hold the number of zeros before a value, the low four its size.
            for (int s = 1; s <= 10; ++s) acSymbols[n++] = static_cast<uint8_t>(r << 4 | s);
        }
        acSymbols[n++] = 0xF0;  // sixteen zeros
        for (int i = 0; i < 256; ++i) acCode[i] = 0;
        // Huffman codes of one length count up from zero in table order, so a symbol's position is
        // its code: 0x11 stands at 11 and 0xF0 at 161. The file must therefore list acSymbols in
        // this same order.
        for (int i = 0; i < n; ++i) acCode[acSymbols[i]] = static_cast<uint8_t>(i);
    }
};
const Codes kCodes;

class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>* out) : out_(out) {}
    // Sends the low `count` bits, highest first; bits above them are ignored.
    void Put(uint32_t bits, int count) {
        for (int i = count - 1; i >= 0; --i) {
            byte_ = static_cast<uint8_t>(byte_ << 1 | ((bits >> i) & 1));
            if (++filled_ == 8) Flush();
        }
    }
    // Pads the last byte with one bits. On a byte boundary nothing is added.
    void Finish() {
        while (filled_ != 0) Put(1, 1);
    }

private:
    void Flush() {
        out_->push_back(byte_);
        // A 0xFF in the coded data would read as the start of a marker, so a zero byte follows it.
        // Markers themselves must bypass this class.
        if (byte_ == 0xFF) out_->push_back(0x00);
        byte_ = 0;
        filled_ = 0;
    }
    std::vector<uint8_t>* out_;
    uint8_t byte_ = 0;
    int filled_ = 0;
};

// The number of bits in the magnitude: 0 gives 0, -5 gives 3, 1023 gives 10.
int SizeOf(int v) {
    int a = v < 0 ? -v : v, s = 0;
    while (a) {
        ++s;
        a >>= 1;
    }
    return s;
}

// The low `size` bits of a value as T.81 codes it (negative values one less).
uint32_t ValueBits(int v, int size) { return static_cast<uint32_t>(v < 0 ? v - 1 : v) & ((1u << size) - 1); }

struct Plane {
    int width = 0, height = 0;
    std::vector<float> samples;
    // Coordinates outside the plane take the nearest edge sample, which fills blocks that reach
    // past the picture. The plane must hold at least one sample.
    float At(int x, int y) const {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return samples[static_cast<size_t>(y) * width + x];
    }
};

// cos((2x + 1) u pi / 16), the basis of the transform
struct Cosines {
    float c[8][8];
    Cosines() {
        const double pi = 3.14159265358979323846;
        for (int x = 0; x < 8; ++x) {
            for (int u = 0; u < 8; ++u) c[x][u] = static_cast<float>(std::cos((2 * x + 1) * u * pi / 16));
        }
    }
};
const Cosines kCosines;

// Encodes the 8x8 block at (x0, y0) of the plane.
void EncodeBlock(const Plane& plane, int x0, int y0, const uint16_t q[64], int* predictor, BitWriter* bits) {
    const auto& cosines = kCosines.c;
    const float half = 0.70710678f;  // 1 / sqrt(2), the weight of the zero frequencies
    float f[8][8], rows[8][8];
    for (int y = 0; y < 8; ++y) {
        // Samples are centred on zero before the transform, from 0..255 to -128..127.
        for (int x = 0; x < 8; ++x) f[y][x] = plane.At(x0 + x, y0 + y) - 128.0f;
    }
    // The two-dimensional transform is split into two passes of one dimension; rows[y][u] holds
    // the half-finished result.
    for (int y = 0; y < 8; ++y) {  // along the rows
        for (int u = 0; u < 8; ++u) {
            float s = 0;
            for (int x = 0; x < 8; ++x) s += f[y][x] * cosines[x][u];
            rows[y][u] = s;
        }
    }
    int coefficients[64];
    for (int v = 0; v < 8; ++v) {  // then the columns
        for (int u = 0; u < 8; ++u) {
            float s = 0;
            for (int y = 0; y < 8; ++y) s += rows[y][u] * cosines[y][v];
            float cu = u == 0 ? half : 1.0f, cv = v == 0 ? half : 1.0f;
            // A flat block of 228 is 100 after centring, so s is 6400 at u = v = 0 and the
            // unquantised value is 0.25 * 0.5 * 6400 = 800; a quantiser of 4 makes it 200.
            float value = 0.25f * cu * cv * s / q[v * 8 + u];
            // The clamp bounds AC values to 10 bits and a DC difference to 2046, which is 11 bits.
            // Larger sizes have no code in the tables.
            coefficients[v * 8 + u] = std::clamp(static_cast<int>(std::lround(value)), -1023, 1023);
        }
    }
    // DC is sent as the change from the previous block of the same component, so each component
    // needs its own predictor, starting at 0.
    int diff = coefficients[0] - *predictor;
    *predictor = coefficients[0];
    int size = SizeOf(diff);
    // The twelve DC sizes are listed in order with 4-bit codes, so the size is its own code.
    bits->Put(static_cast<uint32_t>(size), 4);
    if (size) bits->Put(ValueBits(diff, size), size);
    int run = 0;
    for (int k = 1; k < 64; ++k) {
        int v = coefficients[kZigZag.natural[k]];
        if (v == 0) {
            ++run;
            continue;
        }
        // A symbol has room for a run of at most 15. With 18 zeros before a 3, 0xF0 stands for
        // sixteen, then symbol 0x22 (run 2, size 2) and the bits 11 follow.
        while (run >= 16) {
            bits->Put(kCodes.acCode[0xF0], 8);
            run -= 16;
        }
        int s = SizeOf(v);
        bits->Put(kCodes.acCode[run << 4 | s], 8);
        // A negative value is sent less one: -5 has size 3 and becomes -6, whose low three bits
        // are 010.
        bits->Put(ValueBits(v, s), s);
        run = 0;
    }
    // Sent only when zeros remain at the end; if the 64th coefficient is nonzero the block is
    // already complete.
    if (run) bits->Put(kCodes.acCode[0x00], 8);
}

void Put16(std::vector<uint8_t>* out, int v) {
    out->push_back(static_cast<uint8_t>(v >> 8));
    out->push_back(static_cast<uint8_t>(v));
}

// The length counts its own two bytes but not the marker's two.
void Marker(std::vector<uint8_t>* out, uint8_t marker, int length) {
    out->push_back(0xFF);
    out->push_back(marker);
    Put16(out, length);
}

}  // namespace

std::vector<uint8_t> EncodeJpeg(const Picture& picture, JpegLayout layout, int quality) {
    const bool grey = layout == JpegLayout::Grey;
    const int h = layout == JpegLayout::YCbCr422 || layout == JpegLayout::YCbCr420 ? 2 : 1;
    const int v = layout == JpegLayout::YCbCr440 || layout == JpegLayout::YCbCr420 ? 2 : 1;
    const int w = picture.width, ht = picture.height;

    // the planes: Y at full size, Cb and Cr averaged over each h x v box
    Plane y, cb, cr;
    y.width = w;
    y.height = ht;
    y.samples.resize(static_cast<size_t>(w) * ht);
    Plane cbFull = y, crFull = y;
    for (int py = 0; py < ht; ++py) {
        for (int px = 0; px < w; ++px) {
            const uint8_t* p = picture.At(px, py);
            float r = p[0], g = p[1], b = p[2];
            size_t i = static_cast<size_t>(py) * w + px;
            y.samples[i] = 0.299f * r + 0.587f * g + 0.114f * b;
            cbFull.samples[i] = -0.168736f * r - 0.331264f * g + 0.5f * b + 128.0f;
            crFull.samples[i] = 0.5f * r - 0.418688f * g - 0.081312f * b + 128.0f;
        }
    }
    for (Plane* c : {&cb, &cr}) {
        const Plane& full = c == &cb ? cbFull : crFull;
        // Sizes round up: 5 pixels at h = 2 give 3 samples. The last box repeats the edge column
        // through Plane::At, so dividing by h * v stays right.
        c->width = (w + h - 1) / h;
        c->height = (ht + v - 1) / v;
        c->samples.resize(static_cast<size_t>(c->width) * c->height);
        for (int cy = 0; cy < c->height; ++cy) {
            for (int cx = 0; cx < c->width; ++cx) {
                float s = 0;
                for (int dy = 0; dy < v; ++dy) {
                    for (int dx = 0; dx < h; ++dx) s += full.At(cx * h + dx, cy * v + dy);
                }
                c->samples[static_cast<size_t>(cy) * c->width + cx] = s / static_cast<float>(h * v);
            }
        }
    }

    uint16_t qLuma[64], qChroma[64];
    Quantisers(quality, false, qLuma);
    Quantisers(quality, true, qChroma);
    const int components = grey ? 1 : 3;

    std::vector<uint8_t> out = {0xFF, 0xD8};
    Marker(&out, 0xE0, 16);  // JFIF 1.01, no density, no thumbnail
    const uint8_t jfif[] = {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    out.insert(out.end(), jfif, jfif + sizeof jfif);
    Marker(&out, 0xDB, 2 + 65 * (grey ? 1 : 2));
    for (int t = 0; t < (grey ? 1 : 2); ++t) {
        out.push_back(static_cast<uint8_t>(t));
        // The file wants zig-zag order, while the arrays stay in row-major order for EncodeBlock.
        for (int k = 0; k < 64; ++k) out.push_back(static_cast<uint8_t>((t ? qChroma : qLuma)[kZigZag.natural[k]]));
    }
    Marker(&out, 0xC0, 8 + 3 * components);
    out.push_back(8);
    Put16(&out, ht);
    Put16(&out, w);
    out.push_back(static_cast<uint8_t>(components));
    for (int c = 0; c < components; ++c) {
        out.push_back(static_cast<uint8_t>(c + 1));
        // Sampling factors, horizontal in the high four bits: 4:2:0 gives 0x22 for Y and 0x11 for
        // Cb and Cr.
        out.push_back(static_cast<uint8_t>(c == 0 ? (grey ? 0x11 : h << 4 | v) : 0x11));
        out.push_back(static_cast<uint8_t>(c == 0 ? 0 : 1));
    }
    // one DC and one AC table, shared by every component
    Marker(&out, 0xC4, 2 + (1 + 16 + 12) + (1 + 16 + 162));
    out.push_back(0x00);
    // The table gives the number of codes for each length from 1 to 16, then the symbols; here all
    // 12 have length 4.
    for (int length = 1; length <= 16; ++length) out.push_back(length == 4 ? 12 : 0);
    for (int s = 0; s < 12; ++s) out.push_back(static_cast<uint8_t>(s));
    out.push_back(0x10);
    for (int length = 1; length <= 16; ++length) out.push_back(length == 8 ? 162 : 0);
    for (uint8_t s : kCodes.acSymbols) out.push_back(s);
    Marker(&out, 0xDA, 6 + 2 * components);
    out.push_back(static_cast<uint8_t>(components));
    for (int c = 0; c < components; ++c) {
        out.push_back(static_cast<uint8_t>(c + 1));
        out.push_back(0x00);
    }
    out.push_back(0);
    out.push_back(63);
    out.push_back(0);

    BitWriter bits(&out);
    int predictors[3] = {0, 0, 0};
    // One unit covers 8h x 8v pixels: for 4:2:0 that is 16 x 16, coded as four Y blocks, one Cb
    // and one Cr.
    const int mcuW = grey ? 8 : 8 * h, mcuH = grey ? 8 : 8 * v;
    // Counts round up, so a width of 20 takes two units of 16.
    for (int my = 0; my < (ht + mcuH - 1) / mcuH; ++my) {
        for (int mx = 0; mx < (w + mcuW - 1) / mcuW; ++mx) {
            if (grey) {
                EncodeBlock(y, mx * 8, my * 8, qLuma, &predictors[0], &bits);
                continue;
            }
            for (int by = 0; by < v; ++by) {
                for (int bx = 0; bx < h; ++bx) EncodeBlock(y, mx * mcuW + bx * 8, my * mcuH + by * 8, qLuma, &predictors[0], &bits);
            }
            // The chroma planes are already reduced, so each unit advances by only 8 samples in
            // them.
            EncodeBlock(cb, mx * 8, my * 8, qChroma, &predictors[1], &bits);
            EncodeBlock(cr, mx * 8, my * 8, qChroma, &predictors[2], &bits);
        }
    }
    // The pending bits must be out before the end marker, which is appended directly so that its
    // 0xFF gets no zero byte.
    bits.Finish();
    out.push_back(0xFF);
    out.push_back(0xD9);
    return out;
}

}  // namespace kvtool
