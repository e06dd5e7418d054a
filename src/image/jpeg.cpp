// Baseline JPEG decoding: the marker segments, the Huffman and quantisation tables, the
// entropy-coded scan and the bitmap of DecodedImage. The inverse transform and the colour
// conversion are in jpeg_pixels.cpp.
#include "image/jpeg.h"

#include <cstring>

#include "image/jpeg_pixels.h"

namespace kv {

namespace {

// Natural (row-major) position of the k-th coefficient in zig-zag order.
constexpr uint8_t kZigzag[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// A Huffman table. Codes of up to kFastBits bits are found with one lookup on the next
// kFastBits bits of the stream; longer ones by the code ranges of each length (T.81 F.2.2.3).
// The result is that of a direct lookup on the next 16 bits: the code that starts them, or
// none. For AC tables, short codes followed by their value bits also have the value ready.
constexpr int kFastBits = 11;

struct HuffTable {
    uint16_t fast[1 << kFastBits];  // (length << 8) | symbol; 0: a longer code, or none
    int32_t fastAc[1 << kFastBits];  // (value << 16) | (run << 8) | bits with the value; or 0
    int32_t maxcode[17];            // the largest code of each length, -1 for none
    int32_t valueOffset[17];        // symbol index = code + valueOffset[length]
    uint8_t symbols[256];
};

struct FrameComponent {
    uint8_t h, v;  // sampling factors
    uint8_t tq;    // quantisation table
};

// The bit accumulator is a machine word: 64 bits on 64-bit builds; 32 on the 32-bit one, where
// 64-bit shifts take several instructions and two of its few registers.
#if UINTPTR_MAX > 0xFFFFFFFFu
using BitWord = uint64_t;
#else
using BitWord = uint32_t;
#endif
constexpr int kWordBits = 8 * sizeof(BitWord);
// A refill leaves at least kWordBits - 8 bits. Below kCodeBits bits one is made before a code
// is looked up: then a code and its value bits (at most 16 + 15) come from one refill with a
// 64-bit word, while a 32-bit word is refilled again before the value when it must be.
constexpr int kCodeBits = kWordBits == 64 ? 32 : 16;

// Reads the entropy-coded data. Bytes are loaded into the accumulator, most significant bit
// first; a 0x00 that follows a loaded 0xFF is a stuffed byte and is skipped. Past the end of the
// data the stream goes on with zero bytes, which are counted so that a caller can tell when its
// bits came from beyond the data.
struct BitReader {
    const uint8_t* data;
    uint32_t size;
    uint32_t pos;       // next byte to load (never beyond size)
    uint32_t start;     // first byte of the current stretch: the scan's, or after a restart
    BitWord acc;        // bits not yet consumed, left-aligned
    int bits;           // how many bits of acc are loaded and not consumed
    int virtualBits;    // how many of the loaded bits lie beyond the data
    bool broken;        // a code that no table entry matches
};

// True when one of the bytes of w is 0xFF.
inline bool HasFF(BitWord w) {
    constexpr BitWord ones = ~BitWord(0) / 0xFF, highs = ones << 7;
    BitWord x = ~w;
    return ((x - ones) & ~x & highs) != 0;
}

// The next word of the data, its first byte most significant.
inline BitWord LoadBigEndian(const uint8_t* p) {
    BitWord w = 0;
    for (int i = 0; i < kWordBits / 8; ++i) w = (w << 8) | p[i];
    return w;
}

void RefillSlow(BitReader& r) {
    while (r.bits <= kWordBits - 8) {
        uint32_t c = 0;
        if (r.pos < r.size) {
            c = r.data[r.pos];
            bool stuffed = c == 0xFF && r.pos + 1 < r.size && r.data[r.pos + 1] == 0;
            r.pos += stuffed ? 2 : 1;
        } else {
            r.virtualBits += 8;
        }
        r.acc |= static_cast<BitWord>(c) << (kWordBits - 8 - r.bits);
        r.bits += 8;
    }
}

// Loads whole bytes until no further whole byte fits. A word without 0xFF goes in at once; the
// bits of the byte that does not fit whole land below the counted ones, which is harmless: they
// are the next data and are loaded again at the same place.
inline void Refill(BitReader& r) {
    if (r.size - r.pos >= kWordBits / 8) {
        BitWord w = LoadBigEndian(r.data + r.pos);
        if (!HasFF(w)) {
            int n = (kWordBits - 1 - r.bits) >> 3;
            r.acc |= w >> r.bits;
            r.bits += n * 8;
            r.pos += n;
            return;
        }
    }
    RefillSlow(r);
}

inline void Consume(BitReader& r, int n) {
    r.acc <<= n;
    r.bits -= n;
}

// Reads s bits (1..16) and extends them to a signed value.
inline int32_t ReceiveExtend(BitReader& r, int s) {
    if (kWordBits < 64 && r.bits < s) Refill(r);
    int32_t v = static_cast<int32_t>(r.acc >> (kWordBits - s));
    Consume(r, s);
    return v < (1 << (s - 1)) ? v - (1 << s) + 1 : v;
}

// The byte before the data byte that starts at p, in the current stretch.
inline uint32_t PreviousDataByte(const BitReader& r, uint32_t p) {
    uint32_t q = p - 1;
    if (q > r.start && r.data[q] == 0x00 && r.data[q - 1] == 0xFF) --q;
    return q;
}

inline uint32_t ByteAt(const BitReader& r, uint32_t i) { return i < r.size ? r.data[i] : 0; }

enum Boundary { kGoOn, kRestart, kEndOfImage };

// Looks at the byte boundary after an MCU for a restart or an end-of-image marker. On a
// restart marker the reader moves past it; otherwise it is left as it was.
Boundary CheckBoundary(BitReader& r) {
    int whole = r.bits >> 3;  // whole bytes loaded and not consumed
    uint32_t next;
    if (whole > 0) {
        next = static_cast<uint32_t>((r.acc << (r.bits & 7)) >> (kWordBits - 8));
    } else {
        next = ByteAt(r, r.pos);
    }
    if (next != 0xFF) return kGoOn;  // the usual case: no marker can start here
    // The unread bits of the current byte must be the encoder's padding, all ones: otherwise
    // they hold the next MCU, one small enough to end in this byte, and the marker comes later.
    const int rest = r.bits & 7;
    if (rest && static_cast<uint32_t>(r.acc >> (kWordBits - rest)) != (1u << rest) - 1) return kGoOn;
    // Where that byte is in the data: step back over the whole bytes still in the
    // accumulator (those loaded from beyond the data are zeros, so none of them is here).
    uint32_t p = r.pos;
    for (int i = r.virtualBits >> 3; i < whole; ++i) p = PreviousDataByte(r, p);
    if (ByteAt(r, p + 1) == 0x00 && ByteAt(r, p + 2) == 0xFF) p += 2;
    if (ByteAt(r, p) != 0xFF) return kGoOn;
    uint32_t m = ByteAt(r, p + 1);
    if (m == 0xD9) return kEndOfImage;
    if (m < 0xD0 || m > 0xD7) return kGoOn;
    r.pos = p + 2;
    r.start = r.pos;
    r.acc = 0;
    r.bits = 0;
    r.virtualBits = 0;
    return kRestart;
}

// The five layouts, and the MCU and block arrangement of each.
enum : int { kLayoutNone = -1, kLayoutGrey = 0, kLayout444 = 1, kLayout422 = 2, kLayout440 = 3,
             kLayout420 = 4 };

struct Decoder {
    const uint8_t* data;
    uint32_t size;
    bool frameSeen;
    uint32_t width, height;
    int componentCount;
    FrameComponent component[3];
    uint16_t quant[4][64];  // natural order
    bool quantDefined[4];
    HuffTable* huff[8];     // DC tables 0-3, then AC tables 0-3
    uint8_t dcTable[3], acTable[3];
    int layout;
};

// The starting DC predictor of the luminance: it carries the level shift of 128.
inline int16_t LuminanceStart(uint16_t q0) { return static_cast<int16_t>(q0 ? 1024 / q0 : 1024); }

// The code at the start of the accumulator: its length (0 when no code of up to 16 bits
// starts there) and symbol.
inline uint32_t LookUp(const HuffTable& t, BitWord acc, int* length) {
    uint32_t e = t.fast[acc >> (kWordBits - kFastBits)];
    if (e) {
        *length = static_cast<int>(e >> 8);
        return e & 0xFF;
    }
    const uint32_t window = static_cast<uint32_t>(acc >> (kWordBits - 16));
    for (int l = kFastBits + 1; l <= 16; ++l) {
        const int32_t code = static_cast<int32_t>(window >> (16 - l));
        if (code <= t.maxcode[l]) {
            *length = l;
            return t.symbols[code + t.valueOffset[l]];
        }
    }
    *length = 0;
    return 0;
}

// Decodes one block into coefficients and transforms it into samples. Works on a copy of the
// reader, which the compiler can keep in registers.
inline void DecodeBlock(BitReader& reader, const HuffTable& dc, const HuffTable& ac,
                        const uint16_t* qz, int16_t& predictor, int16_t* block) {
    BitReader r = reader;
    std::memset(block, 0, 64 * sizeof(int16_t));
    if (r.bits < kCodeBits) Refill(r);
    int length;
    const int s = static_cast<int>(LookUp(dc, r.acc, &length));
    if (length == 0 || s > 15) {
        reader.broken = true;
        return;
    }
    Consume(r, length);
    int32_t diff = s ? ReceiveExtend(r, s) : 0;
    predictor = static_cast<int16_t>(predictor + diff);
    block[0] = static_cast<int16_t>(predictor * qz[0]);
    bool acPresent = false;
    for (int k = 1; k < 64; ++k) {
        if (r.bits < kCodeBits) Refill(r);
        int32_t value;
        const int32_t f = ac.fastAc[r.acc >> (kWordBits - kFastBits)];
        if (f) {
            // a short code and its value bits
            k += (f >> 8) & 15;
            value = f >> 16;
            Consume(r, f & 0xFF);
        } else {
            const uint32_t symbol = LookUp(ac, r.acc, &length);
            if (length == 0) {
                reader.broken = true;
                return;
            }
            Consume(r, length);
            if (symbol == 0) break;  // end of block
            const int size = symbol & 15;
            value = size ? ReceiveExtend(r, size) : 0;
            k += static_cast<int>(symbol >> 4);
        }
        if (k > 63) k = 63;  // a run past the end puts its value on the last coefficient
        block[kZigzag[k]] = static_cast<int16_t>(value * qz[k]);
        acPresent = true;
    }
    reader = r;
    if (acPresent) {
        InverseTransform(block);
    } else {
        FillDcBlock(block);
    }
}

// The MCU geometry of the layouts: width, height, luminance blocks.
constexpr int kMcuWidth[5] = {8, 8, 16, 8, 16};
constexpr int kMcuHeight[5] = {8, 8, 8, 16, 16};
constexpr int kLumaBlocks[5] = {1, 1, 2, 2, 4};

void WriteHeader(uint8_t* block, uint32_t width, uint32_t height, uint32_t stride) {
    auto put32 = [&](int offset, uint32_t v) {
        block[offset] = static_cast<uint8_t>(v);
        block[offset + 1] = static_cast<uint8_t>(v >> 8);
        block[offset + 2] = static_cast<uint8_t>(v >> 16);
        block[offset + 3] = static_cast<uint8_t>(v >> 24);
    };
    put32(0, kDibHeaderSize);
    put32(4, width);
    put32(8, height);
    block[12] = 1;   // biPlanes
    block[14] = 24;  // biBitCount
    put32(20, height * stride);
}

// The largest bitmap block the decoder asks for; sizes stay within 31 bits on every build.
constexpr uint64_t kMaxImageBytes = 0x7FFFFFFF;

uint16_t DecodeScan(Decoder& d, uint32_t start, DecodedImage* slot) {
    uint32_t stride = DibStride(d.width);
    uint64_t bytes = uint64_t(d.height + 15) * stride + kDibHeaderSize;
    if (bytes > kMaxImageBytes) return kJpegNoMemory;
    uint8_t* image = static_cast<uint8_t*>(Sys().AllocMemory(static_cast<uint32_t>(bytes)));
    if (!image) return kJpegNoMemory;
    WriteHeader(image, d.width, d.height, stride);

    const int layout = d.layout;
    const int n = layout == kLayoutGrey ? 1 : 3;
    // Quantisation tables in zig-zag order, one per component.
    uint16_t qz[3][64];
    for (int c = 0; c < n; ++c) {
        for (int k = 0; k < 64; ++k) qz[c][k] = d.quant[d.component[c].tq][kZigzag[k]];
    }
    const HuffTable* dc[3];
    const HuffTable* ac[3];
    for (int c = 0; c < n; ++c) {
        dc[c] = d.huff[d.dcTable[c]];
        ac[c] = d.huff[4 + d.acTable[c]];
    }
    alignas(16) int16_t blocks[6][64];
    int16_t predictor[3] = {LuminanceStart(qz[0][0]), 0, 0};

    BitReader r{d.data, d.size, start, start, 0, 0, 0, false};
    const uint32_t mcuW = kMcuWidth[layout], mcuH = kMcuHeight[layout];
    const uint32_t mcusX = (d.width + mcuW - 1) / mcuW;
    const uint32_t mcusY = (d.height + mcuH - 1) / mcuH;
    const int lumaBlocks = kLumaBlocks[layout];
    PixelTarget target{image + kDibHeaderSize, stride, d.width, d.height};

    for (uint32_t my = 0; my < mcusY; ++my) {
        for (uint32_t mx = 0; mx < mcusX; ++mx) {
            for (int b = 0; b < lumaBlocks; ++b) {
                DecodeBlock(r, *dc[0], *ac[0], qz[0], predictor[0], blocks[b]);
            }
            if (n == 3) {
                DecodeBlock(r, *dc[1], *ac[1], qz[1], predictor[1], blocks[4]);
                DecodeBlock(r, *dc[2], *ac[2], qz[2], predictor[2], blocks[5]);
            }
            // An MCU made partly of bits from beyond the data, or of a broken code, is
            // not shown: decoding ends with the part before it.
            if (r.broken || r.virtualBits > r.bits) goto done;
            WriteMcu(target, layout, mx * mcuW, my * mcuH, blocks);
            switch (CheckBoundary(r)) {
            case kGoOn:
                break;
            case kRestart:
                predictor[0] = LuminanceStart(qz[0][0]);
                predictor[1] = predictor[2] = 0;
                break;
            case kEndOfImage:
                goto done;
            }
        }
    }
done:
    slot->block = image;
    slot->size = static_cast<uint32_t>(bytes);
    return kJpegOk;
}

inline uint32_t Get16(const uint8_t* p) { return (uint32_t(p[0]) << 8) | p[1]; }

// Segment readers: each gets the segment's contents after the length and returns a status,
// or kGoOnParsing.
constexpr int kGoOnParsing = -1;

int ReadFrame(Decoder& d, const uint8_t* p, uint32_t len) {
    if (len < 6) return kJpegFormatError;
    uint32_t count = p[5];
    if (len < 6 + 3 * count) return kJpegFormatError;
    d.height = Get16(p + 1);
    d.width = Get16(p + 3);
    d.componentCount = static_cast<int>(count);
    for (uint32_t c = 0; c < count; ++c) {
        const uint8_t* q = p + 6 + 3 * c;
        if (q[2] > 3) return kJpegFormatError;
        if (c < 3) d.component[c] = FrameComponent{uint8_t(q[1] >> 4), uint8_t(q[1] & 15), q[2]};
    }
    d.frameSeen = true;
    return kGoOnParsing;
}

int ReadQuantTables(Decoder& d, const uint8_t* p, uint32_t len) {
    uint32_t off = 0;
    while (off < len) {
        uint32_t precision = p[off] >> 4, table = p[off] & 15;
        if (precision > 1) return kJpegOk;  // a table this decoder cannot use: stop, no image
        if (table > 3) return kJpegFormatError;
        uint32_t need = 1 + 64 * (precision + 1);
        if (len - off < need) return kJpegFormatError;
        const uint8_t* v = p + off + 1;
        for (int k = 0; k < 64; ++k) {
            d.quant[table][kZigzag[k]] =
                static_cast<uint16_t>(precision ? Get16(v + 2 * k) : v[k]);
        }
        d.quantDefined[table] = true;
        off += need;
    }
    return kGoOnParsing;
}

int ReadHuffmanTables(Decoder& d, const uint8_t* p, uint32_t len) {
    uint32_t off = 0;
    while (off < len) {
        uint32_t tableClass = p[off] >> 4, table = p[off] & 15;
        if (tableClass > 1 || table > 3) return kJpegFormatError;
        if (len - off < 17) return kJpegFormatError;
        const uint8_t* counts = p + off + 1;
        uint32_t total = 0;
        for (int i = 0; i < 16; ++i) total += counts[i];
        if (total > 256 || len - off - 17 < total) return kJpegFormatError;
        const uint8_t* symbols = counts + 16;
        HuffTable*& t = d.huff[tableClass * 4 + table];
        if (!t) {
            t = static_cast<HuffTable*>(Sys().AllocMemory(sizeof(HuffTable)));
            if (!t) return kJpegNoMemory;
        } else {
            std::memset(t, 0, sizeof(HuffTable));
        }
        std::memcpy(t->symbols, symbols, total);
        // the codes of T.81 Annex C, length by length
        uint32_t code = 0, k = 0;
        for (int length = 1; length <= 16; ++length) {
            const uint32_t count = counts[length - 1];
            t->maxcode[length] = -1;
            if (count == 0) {
                code <<= 1;
                continue;
            }
            if (code + count > (1u << length)) return kJpegFormatError;  // codes overflow
            t->valueOffset[length] = static_cast<int32_t>(k) - static_cast<int32_t>(code);
            for (uint32_t i = 0; i < count; ++i, ++code, ++k) {
                if (length > kFastBits) continue;
                const int spread = kFastBits - length;
                for (uint32_t j = 0; j < (1u << spread); ++j) {
                    t->fast[(code << spread) | j] = static_cast<uint16_t>((length << 8) | symbols[k]);
                }
            }
            t->maxcode[length] = static_cast<int32_t>(code - 1);
            code <<= 1;
        }
        if (tableClass == 1) {
            // AC codes short enough to carry their value bits within the fast lookup
            for (uint32_t i = 0; i < (1u << kFastBits); ++i) {
                const uint32_t e = t->fast[i];
                const int length = static_cast<int>(e >> 8), size = e & 15, run = (e >> 4) & 15;
                if (e == 0 || size == 0 || length + size > kFastBits) continue;
                const int32_t bits = static_cast<int32_t>((i >> (kFastBits - length - size)) &
                                                          ((1u << size) - 1));
                const int32_t value = bits < (1 << (size - 1)) ? bits - (1 << size) + 1 : bits;
                t->fastAc[i] = value * 65536 + run * 256 + length + size;
            }
        }
        off += 17 + total;
    }
    return kGoOnParsing;
}

// The scan header: the layout decision and the checks that the decoding needs.
int ReadScan(Decoder& d, const uint8_t* p, uint32_t len) {
    if (len < 1) return kJpegFormatError;
    uint32_t count = p[0];
    if (len < 1 + 2 * count + 3) return kJpegFormatError;
    d.layout = kLayoutNone;
    if (d.frameSeen && count == uint32_t(d.componentCount)) {
        const FrameComponent* c = d.component;
        if (count == 1) {
            d.layout = kLayoutGrey;
        } else if (count == 3 && c[1].h == 1 && c[1].v == 1 && c[2].h == 1 && c[2].v == 1) {
            if (c[0].h == 1 && c[0].v == 1) d.layout = kLayout444;
            if (c[0].h == 2 && c[0].v == 1) d.layout = kLayout422;
            if (c[0].h == 1 && c[0].v == 2) d.layout = kLayout440;
            if (c[0].h == 2 && c[0].v == 2) d.layout = kLayout420;
        }
    }
    if (d.layout == kLayoutNone) return kJpegFormatError;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t dcTable = p[2 + 2 * i] >> 4, acTable = p[2 + 2 * i] & 15;
        if (dcTable > 3 || acTable > 3 || !d.huff[dcTable] || !d.huff[4 + acTable])
            return kJpegFormatError;
        if (!d.quantDefined[d.component[i].tq]) return kJpegFormatError;
        d.dcTable[i] = static_cast<uint8_t>(dcTable);
        d.acTable[i] = static_cast<uint8_t>(acTable);
    }
    if (d.width == 0 || d.height == 0) return kJpegFormatError;
    return kGoOnParsing;
}

inline bool IsOtherFrame(uint32_t m) {
    return (m >= 0xC1 && m <= 0xC3) || (m >= 0xC5 && m <= 0xC7) || (m >= 0xC9 && m <= 0xCF);
}

uint16_t Parse(Decoder& d, DecodedImage* slot) {
    const uint8_t* data = d.data;
    const uint32_t n = d.size;
    uint32_t i = 0;
    for (;; ++i) {
        if (n < 2 || i > n - 2) return kJpegFormatError;
        if (data[i] == 0xFF && data[i + 1] == 0xD8) break;
        if (data[i] == 0xFF && data[i + 1] == 0xD9) return kJpegFormatError;
    }
    i += 2;
    if (i >= n || data[i] != 0xFF) return kJpegFormatError;
    bool repeatedStart = false;
    for (;;) {
        if (i >= n) return kJpegFormatError;
        if (data[i] != 0xFF) {
            ++i;
            continue;
        }
        if (n - i < 2) return kJpegFormatError;
        const uint32_t m = data[i + 1];
        if (m == 0xFF) {  // a fill byte before a marker
            ++i;
            continue;
        }
        if (m == 0xD8) {
            repeatedStart = true;
            i += 2;
            continue;
        }
        if (m == 0xD9) return repeatedStart ? kJpegFormatError : kJpegOk;
        if (IsOtherFrame(m)) return kJpegNotBaseline;
        if (m != 0xC0 && m != 0xC4 && m != 0xC8 && m < 0xDA) {
            i += 2;  // markers without a segment
            continue;
        }
        if (n - i < 4) return kJpegFormatError;
        const uint32_t length = Get16(data + i + 2);
        if (length < 2 || n - (i + 4) < length) return kJpegFormatError;
        const uint8_t* body = data + i + 4;
        const uint32_t bodyLength = length - 2;
        const uint32_t next = i + 2 + length;
        int status = kGoOnParsing;
        switch (m) {
        case 0xC0:
            status = ReadFrame(d, body, bodyLength);
            break;
        case 0xC4:
            status = ReadHuffmanTables(d, body, bodyLength);
            break;
        case 0xDB:
            status = ReadQuantTables(d, body, bodyLength);
            break;
        case 0xDA:
            status = ReadScan(d, body, bodyLength);
            if (status == kGoOnParsing) return DecodeScan(d, next, slot);
            break;
        default:
            break;  // skipped by its length
        }
        if (status != kGoOnParsing) return static_cast<uint16_t>(status);
        i = next;
    }
}

}  // namespace

void FreeDecodedImage(DecodedImage* slot) {
    if (slot->block) Sys().FreeMemory(slot->block);
    slot->block = nullptr;
    slot->size = 0;
}

uint16_t DecodeJpeg(const uint8_t* data, uint32_t size, DecodedImage* slot) {
    FreeDecodedImage(slot);
    Decoder d;
    std::memset(&d, 0, sizeof d);
    d.data = data;
    d.size = size;
    d.layout = kLayoutNone;
    uint16_t status = Parse(d, slot);
    for (HuffTable* t : d.huff) {
        if (t) Sys().FreeMemory(t);
    }
    if (status != kJpegOk) FreeDecodedImage(slot);
    return status;
}

uint16_t LoadJpegImage(OsFile file, DecodedImage* slot) {
    FreeDecodedImage(slot);
    Platform& sys = Sys();
    uint32_t size = sys.SeekFileEnd(file);
    if (size == 0xFFFFFFFF || sys.SeekFile(file, 0) != 0) {
        sys.CloseFile(file);
        return kJpegReadError;
    }
    // The decoder never reads past the data; the zero bytes after it are kept all the same.
    constexpr uint32_t kSlack = 1000;
    uint8_t* buffer = size <= 0xFFFFFFFF - kSlack
                          ? static_cast<uint8_t*>(sys.AllocMemory(size + kSlack))
                          : nullptr;
    if (!buffer) {
        sys.CloseFile(file);
        return kJpegNoMemory;
    }
    uint32_t have = 0;
    while (have < size) {
        uint32_t done = 0;
        if (!sys.ReadFile(file, buffer + have, size - have, &done) || done == 0) break;
        have += done;
    }
    sys.CloseFile(file);
    uint16_t status = have == size ? DecodeJpeg(buffer, size, slot) : kJpegReadError;
    sys.FreeMemory(buffer);
    return status;
}

int32_t DibWidth(const DecodedImage& image) {
    const uint8_t* p = image.block + 4;
    return static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24));
}

int32_t DibHeight(const DecodedImage& image) {
    const uint8_t* p = image.block + 8;
    return static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24));
}

}  // namespace kv
