// The reference JPEG decoder (see jpeg_reference.h). Deliberately simple: no lookup tables
// beyond the T.81 code lists, no shortcuts in the transform, no buffering of bits.
#include "jpeg_reference.h"

namespace kvref {

namespace {

// Maps the coded position k to the row-by-row index in the block: k = 2 gives 8, which is row 1,
// column 0. Both the quantisers and the coefficients go through it, so the two arrays line up.
const int kZigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                         12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                         35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                         58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// A Huffman table as T.81 Annex F keeps it: per code length the smallest and the largest
// code and where its symbols begin.
struct Huffman {
    bool defined = false;
    int mincode[17] = {};
    int maxcode[17] = {};  // -1 for a length without codes
    int valptr[17] = {};
    // The symbols in code order; a code finds its own at valptr + code - mincode.
    std::vector<int> values;
};

struct Component {
    int h = 0, v = 0, tq = 0;
};

// The entropy-coded data as the decoder sees it: a byte position and a bit offset in it;
// a 0x00 that follows a 0xFF is skipped; beyond the data every byte reads as 0.
struct BitStream {
    const uint8_t* data;
    size_t size;
    size_t pos;
    int bitOffset = 0;

    int ByteAt(size_t i) const { return i < size ? data[i] : 0; }
    // The pair FF 00 is a single data byte: with FF at 10 and 00 at 11, the byte after 10 is 12.
    size_t After(size_t p) const {
        if (p < size && data[p] == 0xFF && p + 1 < size && data[p + 1] == 0x00) return p + 2;
        return p + 1;
    }
    // Takes the highest bit first. The position moves as soon as the eighth bit is taken, so pos
    // and bitOffset mark the next unread bit; DecodeImage relies on this when it looks for
    // markers.
    int Bit() {
        int bit = (ByteAt(pos) >> (7 - bitOffset)) & 1;
        if (++bitOffset == 8) {
            bitOffset = 0;
            pos = After(pos);
        }
        return bit;
    }
    int Bits(int count) {
        int v = 0;
        for (int i = 0; i < count; ++i) v = (v << 1) | Bit();
        return v;
    }
    // Having used exactly the last bit (pos == size, bitOffset 0) does not count as running out;
    // one bit more does.
    bool RanOut() const { return pos > size || (pos == size && bitOffset > 0); }
};

// DECODE of T.81 F.2.2.3; -1 when no code of up to 16 bits matches.
int DecodeSymbol(BitStream& s, const Huffman& h) {
    int code = s.Bit();
    int length = 1;
    // A length without codes has maxcode -1, which every code exceeds, so the loop passes over it.
    while (code > h.maxcode[length]) {
        if (length == 16) return -1;
        code = (code << 1) | s.Bit();
        ++length;
    }
    // With the codes 0 and 10, the bits 1, 0 give code 2 at length 2; mincode is 2 and valptr is
    // 1, so the result is values[1].
    return h.values[h.valptr[length] + code - h.mincode[length]];
}

// EXTEND of T.81 F.2.2.1.
int Extend(int v, int t) { return v < (1 << (t - 1)) ? v - (1 << t) + 1 : v; }

// One pass over eight values: the even inputs make E, the odd ones O, and the output is mirrored,
// with the sum at i and the difference at 7 - i. Results are 32 times too large for a lone x[0];
// the caller shifts that away. 16-bit inputs cannot overflow the int sums.
void Transform(const int x[8], int y[8]) {
    int a0 = 32 * (x[0] + x[4]);
    int a1 = 32 * (x[0] - x[4]);
    int e = 42 * x[2] + 17 * x[6];
    int f = 17 * x[2] - 42 * x[6];
    int E[4] = {a0 + e, a1 + f, a1 - f, a0 - e};
    int O[4] = {44 * x[1] + 38 * x[3] + 25 * x[5] + 9 * x[7],
                38 * x[1] - 9 * x[3] - 44 * x[5] - 25 * x[7],
                25 * x[1] - 44 * x[3] + 9 * x[5] + 38 * x[7],
                9 * x[1] - 25 * x[3] + 38 * x[5] - 44 * x[7]};
    for (int i = 0; i < 4; ++i) {
        y[i] = E[i] + O[i];
        y[7 - i] = E[i] - O[i];
    }
}

// Coefficients (natural order) to samples: rows, then columns, each result kept in 16 bits.
void InverseTransform(int16_t block[64]) {
    int16_t rows[64];
    for (int r = 0; r < 8; ++r) {
        int x[8], y[8];
        for (int i = 0; i < 8; ++i) x[i] = block[8 * r + i];
        Transform(x, y);
        // The shift removes the factor 32. The cast wraps instead of clamping, and the column pass
        // must read these wrapped values to give the same bytes as the decoder.
        for (int i = 0; i < 8; ++i) rows[8 * r + i] = static_cast<int16_t>(y[i] >> 5);
    }
    for (int c = 0; c < 8; ++c) {
        int x[8], y[8];
        for (int i = 0; i < 8; ++i) x[i] = rows[8 * i + c];
        Transform(x, y);
        // 8 is the 5 bits of the factor 32 and 3 more for the division by 8: a block with only a
        // first coefficient of 1024 gives 32 * 1024 >> 8 = 128 everywhere.
        for (int i = 0; i < 8; ++i) block[8 * i + c] = static_cast<int16_t>(y[i] >> 8);
    }
}

// The sum is in sixteenths of a sample, so 4096 is 256 * 16, the first value too large for a byte;
// 4095 still gives 255.
uint8_t FromSum(int sum) {
    if (sum < 0) return 0;
    if (sum >= 4096) return 255;
    return static_cast<uint8_t>(sum >> 4);
}

uint8_t FromGrey(int y) { return static_cast<uint8_t>(y < 0 ? 0 : y > 255 ? 255 : y); }

// Decodes one file, once. Parse walks the segments, whose readers fill the tables below; a later
// table replaces an earlier one with the same number. The first scan that Scan accepts goes to
// DecodeImage, and nothing after it is parsed as segments.
class Reference {
public:
    Reference(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    // Status 0 does not promise an image: an end marker before any scan also gives 0, with an
    // empty block.
    ReferenceImage Run() {
        ReferenceImage out;
        out.status = Parse(out);
        if (out.status != 0) out.block.clear();
        return out;
    }

private:
    // Negative, so that it cannot be mistaken for a status, 0 included, which also stops the
    // parse.
    static const int kMore = -1;  // a segment reader's "go on"

    int At(size_t i) const { return i < size_ ? data_[i] : 0; }
    int Word(size_t i) const { return At(i) * 256 + At(i + 1); }

    int Parse(ReferenceImage& out) {
        size_t i = 0;
        while (true) {
            if (i + 1 >= size_) return 3;
            if (At(i) == 0xFF && At(i + 1) == 0xD8) break;
            if (At(i) == 0xFF && At(i + 1) == 0xD9) return 3;
            ++i;
        }
        i += 2;
        if (i >= size_ || At(i) != 0xFF) return 3;
        bool secondStart = false;
        while (true) {
            if (i >= size_) return 3;
            if (At(i) != 0xFF) {
                ++i;
                continue;
            }
            if (i + 1 >= size_) return 3;
            int m = At(i + 1);
            // Steps over one byte only, since the second FF may itself begin the marker.
            if (m == 0xFF) {
                ++i;
                continue;
            }
            if (m == 0xD8) {
                // A repeated start is harmless if a scan follows; it only turns an end marker
                // reached without a scan from status 0 into 3.
                secondStart = true;
                i += 2;
                continue;
            }
            if (m == 0xD9) return secondStart ? 3 : 0;
            // C4 and C8 are left out of the range: the first carries Huffman tables, the second is
            // skipped like a comment.
            if ((m >= 0xC1 && m <= 0xC3) || (m >= 0xC5 && m <= 0xC7) || (m >= 0xC9 && m <= 0xCF))
                return 4;
            bool segment = m == 0xC0 || m == 0xC4 || m == 0xC8 || m == 0xDA || m == 0xDB ||
                           (m >= 0xDC && m <= 0xFE);
            // Other markers, such as 01 or D0 to D7, have no length field, so only their two bytes
            // are skipped.
            if (!segment) {
                i += 2;
                continue;
            }
            if (i + 3 >= size_) return 3;
            size_t length = Word(i + 2);
            // The length includes its own two bytes, yet that many bytes must follow the length
            // field. So two bytes must exist beyond the segment's end; for a scan, these are the
            // first two of its data.
            if (length < 2 || size_ - (i + 4) < length) return 3;
            size_t body = i + 4, end = i + 2 + length;
            int status = kMore;
            if (m == 0xC0) status = Frame(body, end);
            if (m == 0xC4) status = HuffmanTables(body, end);
            if (m == 0xDB) status = QuantTables(body, end);
            if (m == 0xDA) {
                status = Scan(body, end);
                if (status == kMore) return DecodeImage(end, out);
            }
            if (status != kMore) return status;
            i = end;
        }
    }

    int Frame(size_t p, size_t end) {
        if (end - p < 6) return 3;
        int count = At(p + 5);
        if (end - p < 6 + 3 * size_t(count)) return 3;
        height_ = Word(p + 1);
        width_ = Word(p + 3);
        frameComponents_ = count;
        for (int c = 0; c < count; ++c) {
            size_t q = p + 6 + 3 * c;
            // The table number is checked for every component, but only three are stored, as the
            // array has no room for more; Scan refuses any count other than 1 or 3.
            if (At(q + 2) > 3) return 3;
            if (c < 3) {
                component_[c].h = At(q + 1) >> 4;
                component_[c].v = At(q + 1) & 15;
                component_[c].tq = At(q + 2);
            }
        }
        haveFrame_ = true;
        return kMore;
    }

    int QuantTables(size_t p, size_t end) {
        while (p < end) {
            int precision = At(p) >> 4, t = At(p) & 15;
            // Ends the parse with status 0 and no image, unlike the bad table number below.
            if (precision > 1) return 0;
            if (t > 3) return 3;
            size_t need = 1 + 64 * (precision + 1);
            if (end - p < need) return 3;
            for (int k = 0; k < 64; ++k) {
                int v = precision ? Word(p + 1 + 2 * k) : At(p + 1 + k);
                // Stored in natural order, so that Block can use one index for the coefficient and
                // its quantiser.
                quant_[t][kZigzag[k]] = v;
            }
            haveQuant_[t] = true;
            p += need;
        }
        return kMore;
    }

    int HuffmanTables(size_t p, size_t end) {
        while (p < end) {
            int tableClass = At(p) >> 4, t = At(p) & 15;
            if (tableClass > 1 || t > 3) return 3;
            if (end - p < 17) return 3;
            int counts[17] = {};
            int total = 0;
            for (int l = 1; l <= 16; ++l) {
                counts[l] = At(p + l);
                total += counts[l];
            }
            // The bytes left are found by subtraction, which cannot wrap because 17 bytes were
            // checked above.
            if (total > 256 || end - p - 17 < size_t(total)) return 3;
            Huffman h;
            h.defined = true;
            for (int k = 0; k < total; ++k) h.values.push_back(At(p + 17 + k));
            // Annex C: the codes, length by length
            std::vector<int> codes;
            int code = 0;
            for (int l = 1; l <= 16; ++l) {
                for (int j = 0; j < counts[l]; ++j) {
                    // More codes than the length can hold: three codes of 1 bit would be 0, 1 and
                    // 2, and 2 is refused.
                    if (code >= (1 << l)) return 3;
                    codes.push_back(code++);
                }
                // The next length continues from the doubled code: after the 1-bit code 0 comes 1,
                // doubled to 2, the 2-bit code 10.
                code <<= 1;
            }
            int j = 0;
            for (int l = 1; l <= 16; ++l) {
                if (counts[l] == 0) {
                    h.maxcode[l] = -1;
                    continue;
                }
                h.valptr[l] = j;
                h.mincode[l] = codes[j];
                j += counts[l];
                h.maxcode[l] = codes[j - 1];
            }
            huffman_[tableClass][t] = h;
            p += 17 + total;
        }
        return kMore;
    }

    int Scan(size_t p, size_t end) {
        if (end - p < 1) return 3;
        int count = At(p);
        if (end - p < 1 + 2 * size_t(count) + 3) return 3;
        layout_ = -1;
        // The scan must hold all components of the frame. Their identifiers are not compared; the
        // scan's entries are taken in frame order.
        if (haveFrame_ && count == frameComponents_) {
            const Component* c = component_;
            // Sampling factors of a single component are ignored, so grey marked 2x2 still decodes
            // as one 8x8 block per MCU.
            if (count == 1) layout_ = 0;
            if (count == 3 && c[1].h == 1 && c[1].v == 1 && c[2].h == 1 && c[2].v == 1) {
                if (c[0].h == 1 && c[0].v == 1) layout_ = 1;
                if (c[0].h == 2 && c[0].v == 1) layout_ = 2;
                if (c[0].h == 1 && c[0].v == 2) layout_ = 3;
                if (c[0].h == 2 && c[0].v == 2) layout_ = 4;
            }
        }
        if (layout_ < 0) return 3;
        // An accepted layout means that count is 1 or 3, which keeps the index inside the
        // three-element arrays.
        for (int i = 0; i < count; ++i) {
            int td = At(p + 2 + 2 * i) >> 4, ta = At(p + 2 + 2 * i) & 15;
            if (td > 3 || ta > 3) return 3;
            if (!huffman_[0][td].defined || !huffman_[1][ta].defined) return 3;
            if (!haveQuant_[component_[i].tq]) return 3;
            dcTable_[i] = td;
            acTable_[i] = ta;
        }
        if (width_ == 0 || height_ == 0) return 3;
        return kMore;
    }

    // One block of component c into samples; false when a code matches no table entry.
    bool Block(BitStream& s, int c, int16_t out[64]) {
        const int* q = quant_[component_[c].tq];
        for (int i = 0; i < 64; ++i) out[i] = 0;
        int size = DecodeSymbol(s, huffman_[0][dcTable_[c]]);
        if (size < 0 || size > 15) return false;
        int diff = size ? Extend(s.Bits(size), size) : 0;
        // The file codes the change from the component's previous block, so blocks must be decoded
        // in file order; the value wraps at 16 bits.
        predictor_[c] = static_cast<int16_t>(predictor_[c] + diff);
        out[0] = static_cast<int16_t>(predictor_[c] * q[0]);
        int k = 1;
        while (k < 64) {
            int symbol = DecodeSymbol(s, huffman_[1][acTable_[c]]);
            if (symbol < 0) return false;
            if (symbol == 0) break;
            int run = symbol >> 4, bits = symbol & 15;
            // A symbol with no value bits still takes a place: F0 skips 15 zeros and writes a
            // 16th.
            int value = bits ? Extend(s.Bits(bits), bits) : 0;
            k += run;
            // A run past the end of the block puts its value on the last coefficient and so stays
            // inside the array.
            if (k > 63) k = 63;
            out[kZigzag[k]] = static_cast<int16_t>(value * q[kZigzag[k]]);
            ++k;
        }
        InverseTransform(out);
        return true;
    }

    // Starts luminance at mid-grey, which is why the colour conversion adds no 128. With quantiser
    // 8 the predictor is 128, the coefficient 1024 and the sample 128. A zero quantiser must not
    // be divided by.
    void ResetPredictors() {
        int q0 = quant_[component_[0].tq][0];
        predictor_[0] = static_cast<int16_t>(q0 == 0 ? 1024 : 1024 / q0);
        predictor_[1] = predictor_[2] = 0;
    }

    int DecodeImage(size_t start, ReferenceImage& out) {
        const int mcuW[5] = {8, 8, 16, 8, 16}, mcuH[5] = {8, 8, 8, 16, 16};
        const int lumaBlocks[5] = {1, 1, 2, 2, 4};
        uint64_t stride = (3 * uint64_t(width_) + 3) / 4 * 4;
        // Counted in 64 bits, since large dimensions overflow 32: 65535 x 65535 needs over 12
        // thousand million bytes and ends with status 1.
        uint64_t bytes = (uint64_t(height_) + 15) * stride + 40;
        if (bytes > 0x7FFFFFFF) return 1;
        // The zeros matter: pixels that are never decoded stay black, and so do the row padding
        // and the 15 spare rows.
        out.block.assign(static_cast<size_t>(bytes), 0);
        uint8_t* b = out.block.data();
        auto put32 = [b](int at, uint32_t v) {
            for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
        };
        put32(0, 40);
        put32(4, width_);
        put32(8, height_);
        b[12] = 1;
        b[14] = 24;
        put32(20, static_cast<uint32_t>(height_ * stride));

        const int L = layout_;
        const int mw = mcuW[L], mh = mcuH[L];
        // Rounded up, so that a cut MCU at the edge is decoded too: 37 pixels at 16 per MCU make
        // 3.
        const int mcusX = (width_ + mw - 1) / mw, mcusY = (height_ + mh - 1) / mh;
        BitStream s{data_, size_, start};
        ResetPredictors();
        for (int my = 0; my < mcusY; ++my) {
            for (int mx = 0; mx < mcusX; ++mx) {
                int16_t luma[4][64], cb[64], cr[64];
                bool ok = true;
                for (int k = 0; k < lumaBlocks[L] && ok; ++k) ok = Block(s, 0, luma[k]);
                if (L != 0 && ok) ok = Block(s, 1, cb);
                if (L != 0 && ok) ok = Block(s, 2, cr);
                // Checked before any pixel is written, so a damaged or cut MCU leaves its area
                // black, while the MCUs before it are kept with status 0.
                if (!ok || s.RanOut()) return 0;
                for (int y = 0; y < mh; ++y) {
                    for (int x = 0; x < mw; ++x) {
                        int px = mx * mw + x, py = my * mh + y;
                        if (px >= width_ || py >= height_) continue;
                        // which luminance block holds (x, y)
                        int k = 0;
                        if (L == 2) k = x / 8;
                        if (L == 3) k = y / 8;
                        if (L == 4) k = (y / 8) * 2 + x / 8;
                        int Y = luma[k][(y % 8) * 8 + x % 8];
                        // Rows are stored bottom up, so the top row of the image is the last one
                        // of the bitmap.
                        uint8_t* o = b + 40 + (height_ - 1 - py) * stride + 3 * px;
                        if (L == 0) {
                            o[0] = o[1] = o[2] = FromGrey(Y);
                            continue;
                        }
                        // Each chroma sample is repeated over the pixels it covers, without
                        // smoothing.
                        int cx = (L == 2 || L == 4) ? x / 2 : x;
                        int cy = (L == 3 || L == 4) ? y / 2 : y;
                        int Cb = cb[cy * 8 + cx], Cr = cr[cy * 8 + cx];
                        // The bytes are blue, green, red, with weights in sixteenths; chroma is
                        // centred on 0 here.
                        o[0] = FromSum(16 * Y + 24 * Cb);
                        o[1] = FromSum(16 * Y - 9 * Cb - 12 * Cr);
                        o[2] = FromSum(16 * Y + 20 * Cr);
                    }
                }
                // a restart or end-of-image marker at the byte boundary that follows, when the
                // bits left in the current byte are padding (all ones)
                int rest = (8 - s.bitOffset) % 8;
                // With 4 bits used, the mask is 15: the byte AF ends in ones, so a marker may
                // follow, while A3 holds the start of the next MCU. At a byte boundary the mask is
                // 0 and the test passes.
                int mask = (1 << rest) - 1;
                if ((s.ByteAt(s.pos) & mask) != mask) continue;
                // At a boundary, Bit has already moved to the next byte; otherwise the rest of the
                // current one is dropped.
                size_t p = s.bitOffset == 0 ? s.pos : s.After(s.pos);
                if (s.ByteAt(p) == 0xFF && s.ByteAt(p + 1) == 0x00 && s.ByteAt(p + 2) == 0xFF)
                    p += 2;
                if (s.ByteAt(p) == 0xFF && s.ByteAt(p + 1) == 0xD9) return 0;
                // Restarts are recognised wherever they appear, with no regard to an announced
                // interval or to the marker's number.
                if (s.ByteAt(p) == 0xFF && s.ByteAt(p + 1) >= 0xD0 && s.ByteAt(p + 1) <= 0xD7) {
                    s.pos = p + 2;
                    s.bitOffset = 0;
                    ResetPredictors();
                }
            }
        }
        return 0;
    }

    // Borrowed from the caller, and must stay valid until Run returns.
    const uint8_t* data_;
    size_t size_;
    bool haveFrame_ = false;
    int width_ = 0, height_ = 0, frameComponents_ = 0;
    Component component_[3];
    int quant_[4][64] = {};
    bool haveQuant_[4] = {};
    // The first index is the class, 0 for DC and 1 for AC; the second is the table number.
    Huffman huffman_[2][4];
    int dcTable_[3] = {}, acTable_[3] = {};
    // -1 until a scan is accepted; then 0 is grey and 1 to 4 are the colour samplings, used as the
    // index into the MCU sizes in DecodeImage.
    int layout_ = -1;
    int16_t predictor_[3] = {};
};

}  // namespace

ReferenceImage ReferenceDecode(const uint8_t* data, size_t size) {
    return Reference(data, size).Run();
}

}  // namespace kvref
