// The JPEG decoder: byte-for-byte against the reference on the images of real encoders and on
// broken or unusual files made from them; the bitmap's layout; the file entry under faults.
#include "image/jpeg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "jpeg_reference.h"
#include "jpeg_samples.h"
#include "support/platform_fixture.h"

namespace kv {
namespace {

using kvtest::Bytes;

struct Decoded {
    uint16_t status;
    Bytes block;  // empty when the slot stayed empty
};

Decoded DecodeBytes(const Bytes& f) {
    DecodedImage slot;
    Decoded d;
    d.status = DecodeJpeg(f.data(), static_cast<uint32_t>(f.size()), &slot);
    if (slot.block) d.block.assign(slot.block, slot.block + slot.size);
    FreeDecodedImage(&slot);
    return d;
}

// Where two blocks first differ, for failure messages.
std::string FirstDifference(const Bytes& a, const Bytes& b) {
    if (a.size() != b.size()) {
        return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return "first difference at byte " + std::to_string(i);
    }
    return "equal";
}

// The decoder and the reference agree on the status and on every byte of the block.
void ExpectLikeReference(const Bytes& f, int status) {
    Decoded d = DecodeBytes(f);
    kvref::ReferenceImage ref = kvref::ReferenceDecode(f.data(), f.size());
    EXPECT_EQ(d.status, status);
    EXPECT_EQ(ref.status, status);
    EXPECT_TRUE(d.block == ref.block) << FirstDifference(d.block, ref.block);
}

uint32_t Field32(const Bytes& block, size_t at) {
    return block[at] | (block[at + 1] << 8) | (block[at + 2] << 16) | (uint32_t(block[at + 3]) << 24);
}

// A row of the image (0 = top) in a decoded block.
const uint8_t* ImageRow(const Bytes& block, int y) {
    uint32_t w = Field32(block, 4), h = Field32(block, 8);
    return block.data() + kDibHeaderSize + size_t(h - 1 - y) * DibStride(w);
}

bool RowIsBlack(const Bytes& block, int y) {
    const uint8_t* p = ImageRow(block, y);
    for (uint32_t i = 0; i < 3 * Field32(block, 4); ++i) {
        if (p[i]) return false;
    }
    return true;
}

class JpegSamples : public PlatformTest {};

TEST_F(JpegSamples, EveryImageOfTheEncodersMatchesTheReference) {
    std::vector<kvtest::Sample> samples = kvtest::Samples();
    ASSERT_GE(samples.size(), 55u) << "the test images were not made";
    for (const kvtest::Sample& s : samples) {
        SCOPED_TRACE(s.name);
        Bytes f = kvtest::ReadSample(s.name);
        ASSERT_FALSE(f.empty());
        ExpectLikeReference(f, s.status);

        // the file entry gives the same block, reads through the platform and closes the file
        OsFile file = kNoFile;
        ASSERT_TRUE(Sys().OpenFile(kvtest::SamplePath(s.name).c_str(), kAccessRead,
                                   kOpenExisting, kAttrNormal, &file));
        int closes = sys.calls[FileOp::Close];
        DecodedImage slot;
        EXPECT_EQ(LoadJpegImage(file, &slot), s.status);
        EXPECT_EQ(sys.calls[FileOp::Close], closes + 1);
        EXPECT_EQ(slot.block != nullptr, s.status == kJpegOk);
        if (slot.block) {
            Bytes block(slot.block, slot.block + slot.size);
            EXPECT_TRUE(block == DecodeBytes(f).block);
        }
        FreeDecodedImage(&slot);
    }
}

// The right and bottom strips of edge MCUs are decoded, and nothing is written outside the
// image: the row padding and the 15 spare rows stay zero.
TEST(JpegImage, EdgesAreDecodedAndNothingOutsideIsWritten) {
    for (const kvtest::Sample& s : kvtest::Samples()) {
        if (s.status != kJpegOk) continue;
        SCOPED_TRACE(s.name);
        Decoded d = DecodeBytes(kvtest::ReadSample(s.name));
        ASSERT_FALSE(d.block.empty());
        const uint32_t w = Field32(d.block, 4), h = Field32(d.block, 8), stride = DibStride(w);
        bool lastRow = !RowIsBlack(d.block, int(h) - 1), lastColumn = false;
        for (uint32_t y = 0; y < h; ++y) {
            const uint8_t* row = ImageRow(d.block, int(y));
            lastColumn |= row[3 * w - 3] || row[3 * w - 2] || row[3 * w - 1];
            for (uint32_t i = 3 * w; i < stride; ++i) EXPECT_EQ(row[i], 0) << "padding of row " << y;
        }
        EXPECT_TRUE(lastRow);
        EXPECT_TRUE(lastColumn);
        const size_t spare = kDibHeaderSize + size_t(h) * stride;
        ASSERT_EQ(d.block.size(), spare + 15u * stride);
        for (size_t i = spare; i < d.block.size(); ++i) ASSERT_EQ(d.block[i], 0) << i;
    }
}

TEST(JpegImage, HeaderFields) {
    struct Case {
        const char* file;
        uint32_t width, height, stride;
    };
    const Case cases[] = {
        {"444-1x23.jpg", 1, 23, 4},  {"420-23x1.jpg", 23, 1, 72},  {"grey-1x1.jpg", 1, 1, 4},
        {"422-37x29.jpg", 37, 29, 112}, {"440-64x48.jpg", 64, 48, 192},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Decoded d = DecodeBytes(kvtest::ReadSample(c.file));
        ASSERT_EQ(d.status, kJpegOk);
        ASSERT_EQ(d.block.size(), kDibHeaderSize + (c.height + 15) * c.stride);
        EXPECT_EQ(DibStride(c.width), c.stride);
        const uint32_t expected[10] = {40, c.width, c.height, 1 | (24u << 16), 0,
                                       c.height * c.stride, 0, 0, 0, 0};
        for (int i = 0; i < 10; ++i) EXPECT_EQ(Field32(d.block, 4 * i), expected[i]) << "field " << i;
    }
}

// A file cut off in the scan shows the MCUs before the cut and black below.
TEST(JpegImage, TruncatedScanShowsTheUpperPart) {
    for (const char* name : {"444-64x48.jpg", "420-64x48.jpg", "grey-64x48.jpg",
                             "440-37x29.jpg", "restart-444-3.jpg"}) {
        SCOPED_TRACE(name);
        const Bytes full = kvtest::ReadSample(name);
        const Decoded whole = DecodeBytes(full);
        const size_t data = kvtest::ScanData(full);
        for (int percent : {0, 1, 30, 50, 70, 99}) {
            SCOPED_TRACE(percent);
            // at least two bytes of data: the scan's segment needs them after it
            size_t keep = data + 2 + (full.size() - data - 2) * percent / 100;
            Bytes cut(full.begin(), full.begin() + long(keep));
            ExpectLikeReference(cut, kJpegOk);
            Decoded d = DecodeBytes(cut);
            ASSERT_EQ(d.block.size(), whole.block.size());
            const int w = int(Field32(d.block, 4)), h = int(Field32(d.block, 8));
            if (percent <= 70) {
                EXPECT_TRUE(RowIsBlack(d.block, h - 1));
            }
            if (percent >= 70) {
                EXPECT_EQ(0, std::memcmp(ImageRow(d.block, 0), ImageRow(whole.block, 0), 3 * w));
            }
            if (percent == 0) {
                EXPECT_TRUE(RowIsBlack(d.block, 0));
            }
            // the last MCU is cut: its pixels stay black
            const uint8_t* last = ImageRow(d.block, h - 1) + 3 * (w - 1);
            EXPECT_EQ(last[0] | last[1] | last[2], 0);
        }
        // cut before the scan: the data runs out between segments
        Bytes header(full.begin(), full.begin() + long(kvtest::Find(full, 0xDA).at + 3));
        EXPECT_EQ(DecodeBytes(header).status, kJpegFormatError);
    }
}

// Ways of changing a file, and what the decoder must make of the result.
enum Expect {
    kSameImage,  // status 0 and the block of the unchanged file
    kReference,  // status 0 and the reference's block (not the unchanged file's)
    kNoImage,    // the status, and the slot stays empty
};

struct Variant {
    const char* name;
    const char* base;
    std::function<void(Bytes&)> change;
    uint16_t status;
    Expect expect;
};

void SetByte(Bytes& f, uint8_t marker, size_t offset, uint8_t value) {
    kvtest::Segment s = kvtest::Find(f, marker);
    ASSERT_NE(s.at, 0u);
    f[s.Body() + offset] = value;
}

// Inserts bytes before the segment with the marker.
void InsertBefore(Bytes& f, uint8_t marker, const Bytes& bytes) {
    size_t at = kvtest::Find(f, marker).at;
    f.insert(f.begin() + long(at), bytes.begin(), bytes.end());
}

// The positions of the restart markers in the scan data.
std::vector<size_t> RestartMarkers(const Bytes& f) {
    std::vector<size_t> out;
    for (size_t i = kvtest::ScanData(f); i + 1 < f.size(); ++i) {
        if (f[i] == 0xFF && f[i + 1] >= 0xD0 && f[i + 1] <= 0xD7) out.push_back(i);
    }
    return out;
}

const char kColour[] = "420-37x29.jpg";
const char kGrey[] = "grey-37x29.jpg";
const char kRestarts[] = "restart-420-every.jpg";

const Variant kVariants[] = {
    // tables
    {"quantisation table 4", kColour, [](Bytes& f) { SetByte(f, 0xDB, 0, 0x04); }, 3, kNoImage},
    {"quantisation precision 2", kColour, [](Bytes& f) { SetByte(f, 0xDB, 0, 0x20); }, 0,
     kNoImage},
    {"16-bit quantisation values", kColour,
     [](Bytes& f) {
         kvtest::Segment s = kvtest::Find(f, 0xDB);
         Bytes body;
         for (size_t at = s.Body(); at < s.End(); at += 65) {
             body.push_back(uint8_t(0x10 | (f[at] & 15)));
             for (int k = 1; k <= 64; ++k) {
                 body.push_back(0);
                 body.push_back(f[at + k]);
             }
         }
         kvtest::Splice(f, s.at, s.End(), kvtest::MakeSegment(0xDB, body));
     },
     0, kSameImage},
    {"Huffman table 4", kColour, [](Bytes& f) { SetByte(f, 0xC4, 0, 0x04); }, 3, kNoImage},
    {"Huffman class 2", kColour, [](Bytes& f) { SetByte(f, 0xC4, 0, 0x20); }, 3, kNoImage},
    {"257 Huffman symbols", kColour,
     [](Bytes& f) {
         Bytes body(17, 0);
         body[8] = 255;  // codes of 8 bits
         body[9] = 2;    // and of 9 bits
         body.resize(17 + 257, 1);
         InsertBefore(f, 0xC4, kvtest::MakeSegment(0xC4, body));
     },
     3, kNoImage},
    {"more codes than fit", kColour, [](Bytes& f) { SetByte(f, 0xC4, 1, 3); }, 3, kNoImage},
    {"scan uses DC table 2", kColour, [](Bytes& f) { SetByte(f, 0xDA, 2, 0x20); }, 3, kNoImage},
    {"scan uses AC table 5", kColour, [](Bytes& f) { SetByte(f, 0xDA, 2, 0x05); }, 3, kNoImage},
    {"frame uses quantisation table 2", kColour, [](Bytes& f) { SetByte(f, 0xC0, 8, 2); }, 3,
     kNoImage},
    {"frame uses quantisation table 4", kColour, [](Bytes& f) { SetByte(f, 0xC0, 8, 4); }, 3,
     kNoImage},
    // frame and scan
    {"width 0", kColour, [](Bytes& f) { SetByte(f, 0xC0, 3, 0), SetByte(f, 0xC0, 4, 0); }, 3,
     kNoImage},
    {"height 0", kColour, [](Bytes& f) { SetByte(f, 0xC0, 1, 0), SetByte(f, 0xC0, 2, 0); }, 3,
     kNoImage},
    {"65535 x 65535", kColour,
     [](Bytes& f) {
         for (int i = 1; i <= 4; ++i) SetByte(f, 0xC0, size_t(i), 0xFF);
     },
     1, kNoImage},
    {"grey sampled 2x2", kGrey, [](Bytes& f) { SetByte(f, 0xC0, 7, 0x22); }, 0, kSameImage},
    {"scan with one of three components", kColour,
     [](Bytes& f) {
         kvtest::Segment s = kvtest::Find(f, 0xDA);
         Bytes body = {1, f[s.Body() + 1], f[s.Body() + 2], 0, 63, 0};
         kvtest::Splice(f, s.at, s.End(), kvtest::MakeSegment(0xDA, body));
     },
     3, kNoImage},
    // markers and segments
    {"no start of image", kColour, [](Bytes& f) { f[1] = 0xD7; }, 3, kNoImage},
    {"start of image not followed by a marker", kColour, [](Bytes& f) { f.insert(f.begin() + 2, 0x00); },
     3, kNoImage},
    {"end of image before the start", kColour,
     [](Bytes& f) { f.insert(f.begin(), {0xFF, 0xD9}); }, 3, kNoImage},
    {"start and end only", kColour, [](Bytes& f) { f = {0xFF, 0xD8, 0xFF, 0xD9}; }, 0, kNoImage},
    {"second start, then the end", kColour,
     [](Bytes& f) { f = {0xFF, 0xD8, 0xFF, 0xD8, 0xFF, 0xD9}; }, 3, kNoImage},
    {"second start, then the image", kColour,
     [](Bytes& f) { f.insert(f.begin() + 2, {0xFF, 0xD8}); }, 0, kSameImage},
    {"end before any scan", kColour, [](Bytes& f) { InsertBefore(f, 0xDA, {0xFF, 0xD9}); }, 0,
     kNoImage},
    {"segment longer than the file", kColour,
     [](Bytes& f) { f.resize(kvtest::Find(f, 0xC4).at + 30); }, 3, kNoImage},
    {"comment longer than the file", kColour,
     [](Bytes& f) { InsertBefore(f, 0xC0, {0xFF, 0xFE, 0xFF, 0xF0, 'x'}); }, 3, kNoImage},
    {"segment length 1", kColour, [](Bytes& f) { InsertBefore(f, 0xC0, {0xFF, 0xFE, 0x00, 0x01}); },
     3, kNoImage},
    {"data runs out after a segment", kColour,
     [](Bytes& f) { f.resize(kvtest::Find(f, 0xC0).End()); }, 3, kNoImage},
    {"skipped segments and markers", kColour,
     [](Bytes& f) {
         InsertBefore(f, 0xC0, kvtest::MakeSegment(0xFE, {'n', 'o', 't', 'e'}));
         InsertBefore(f, 0xC0, kvtest::MakeSegment(0xC8, {1, 2, 3}));
         InsertBefore(f, 0xC0, kvtest::MakeSegment(0xE5, {0xFF, 0xD9}));
         InsertBefore(f, 0xC0, kvtest::MakeSegment(0xDD, {0, 1}));
         InsertBefore(f, 0xC0, {0xFF, 0x01, 0xFF, 0xD3, 0xFF, 0xBF, 0x00, 0x12, 0xFF, 0xFF});
     },
     0, kSameImage},
    // the scan
    {"restart markers without a restart interval", kRestarts,
     [](Bytes& f) {
         kvtest::Segment s = kvtest::Find(f, 0xDD);
         ASSERT_NE(s.at, 0u);
         kvtest::Splice(f, s.at, s.End(), {});
     },
     0, kSameImage},
    {"stuffed 0xFF before restart markers", kRestarts,
     [](Bytes& f) {
         std::vector<size_t> rst = RestartMarkers(f);
         ASSERT_GE(rst.size(), 4u);
         for (size_t i = rst.size(); i-- > 0;) f.insert(f.begin() + long(rst[i]), {0xFF, 0x00});
     },
     0, kSameImage},
    {"end of image after the third MCU", kRestarts,
     [](Bytes& f) { f[RestartMarkers(f)[2] + 1] = 0xD9; }, 0, kReference},
};

TEST(JpegImage, BrokenAndUnusualFiles) {
    for (const Variant& v : kVariants) {
        SCOPED_TRACE(v.name);
        const Bytes original = kvtest::ReadSample(v.base);
        Bytes f = original;
        v.change(f);
        ASSERT_NE(f, original);
        ExpectLikeReference(f, v.status);
        Decoded d = DecodeBytes(f);
        switch (v.expect) {
        case kSameImage:
            EXPECT_TRUE(d.block == DecodeBytes(original).block);
            break;
        case kReference:
            EXPECT_FALSE(d.block.empty());
            EXPECT_FALSE(d.block == DecodeBytes(original).block);
            break;
        case kNoImage:
            EXPECT_TRUE(d.block.empty());
            break;
        }
    }
}

// A grey image of 8 x 8 blocks side by side, quantiser 8 everywhere, a DC table with the
// codes 0 (size 0) and 10 (size 1) and an AC table whose only code, 0, ends the block: a block
// is "00" (no change of the DC value) or "1010" (one more), and the DC value starts at 128 / 8.
Bytes TinyGrey(int blocks, const Bytes& data) {
    Bytes f = {0xFF, 0xD8};
    auto add = [&f](const Bytes& b) { f.insert(f.end(), b.begin(), b.end()); };
    Bytes quant(65, 8);
    quant[0] = 0x00;
    add(kvtest::MakeSegment(0xDB, quant));
    add(kvtest::MakeSegment(0xC0, {8, 0, 8, 0, uint8_t(8 * blocks), 1, 1, 0x11, 0}));
    Bytes dc(17, 0), ac(17, 0);
    dc[1] = dc[2] = 1;  // one code of 1 bit, one of 2 bits
    dc.push_back(0);
    dc.push_back(1);
    ac[0] = 0x10;
    ac[1] = 1;
    ac.push_back(0x00);
    add(kvtest::MakeSegment(0xC4, dc));
    add(kvtest::MakeSegment(0xC4, ac));
    add(kvtest::MakeSegment(0xDA, {1, 1, 0x00, 0, 63, 0}));
    add(data);
    return f;
}

// A marker at the byte boundary after an MCU counts only when the bits left in the current
// byte are the encoder's padding (ones); otherwise they are the next MCU.
TEST(JpegImage, MarkersAfterAnMcuThatEndsInsideAByte) {
    struct Case {
        const char* what;
        int blocks;
        Bytes data;
        std::vector<int> grey;  // the value of each block
    };
    const Case cases[] = {
        {"restart after padding", 2, {0xAF, 0xFF, 0xD0, 0x3F, 0xFF, 0xD9}, {129, 128}},
        {"two MCUs in one byte, then the end", 2, {0xA3, 0xFF, 0xD9}, {129, 129}},
        {"two MCUs in one byte, then a restart", 3, {0xA3, 0xFF, 0xD0, 0x3F, 0xFF, 0xD9},
         {129, 129, 128}},
        {"the end after one MCU", 3, {0xAF, 0xFF, 0xD9, 0x00, 0x00}, {129, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes f = TinyGrey(c.blocks, c.data);
        ExpectLikeReference(f, kJpegOk);
        Decoded d = DecodeBytes(f);
        ASSERT_FALSE(d.block.empty());
        for (int b = 0; b < c.blocks; ++b) {
            for (int y = 0; y < 8; ++y) EXPECT_EQ(ImageRow(d.block, y)[3 * (8 * b + 7)], c.grey[b]) << b;
        }
    }
}

TEST(JpegImage, EveryFrameThatIsNotBaselineIsStatus4) {
    for (uint8_t m : {0xC1, 0xC2, 0xC3, 0xC5, 0xC6, 0xC7, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE,
                      0xCF}) {
        Bytes f = kvtest::ReadSample(kColour);
        f[kvtest::Find(f, 0xC0).at + 1] = m;
        EXPECT_EQ(DecodeBytes(f).status, kJpegNotBaseline) << std::hex << int(m);
    }
}

TEST(JpegImage, BytesBeforeTheStartAreIgnored) {
    const Bytes original = kvtest::ReadSample(kColour);
    Bytes f = {0x00, 0xFF, 0x12, 0xFF, 0xFF, 0x00, 'J', 0xFF};
    f.insert(f.end(), original.begin(), original.end());
    Decoded d = DecodeBytes(f);
    EXPECT_EQ(d.status, kJpegOk);
    EXPECT_TRUE(d.block == DecodeBytes(original).block);
    ExpectLikeReference(f, kJpegOk);
}

TEST(JpegImage, EmptyAndTinyInputs) {
    for (const Bytes& f : {Bytes{}, Bytes{0xFF}, Bytes{0xFF, 0xD8}, Bytes{0xFF, 0xD8, 0xFF}}) {
        ExpectLikeReference(f, kJpegFormatError);
    }
}

// The file entry: statuses of the platform's failures, the file closed in every case, the
// slot emptied first.
class JpegFile : public PlatformTest {
protected:
    uint16_t Load(DecodedImage* slot) {
        OsFile file = kNoFile;
        EXPECT_TRUE(Sys().OpenFile(kvtest::SamplePath(kColour).c_str(), kAccessRead,
                                   kOpenExisting, kAttrNormal, &file));
        closes = sys.calls[FileOp::Close];
        uint16_t status = LoadJpegImage(file, slot);
        closes = sys.calls[FileOp::Close] - closes;
        return status;
    }
    int closes = 0;
};

TEST_F(JpegFile, FailuresOfThePlatform) {
    DecodedImage slot;
    ASSERT_EQ(Load(&slot), kJpegOk);
    const Bytes good(slot.block, slot.block + slot.size);
    const int allocations = sys.calls[FileOp::Alloc];
    FreeDecodedImage(&slot);
    sys.calls.clear();
    ASSERT_EQ(Load(&slot), kJpegOk);
    const int perLoad = sys.calls[FileOp::Alloc];
    ASSERT_EQ(perLoad, allocations);
    ASSERT_GE(perLoad, 3);  // file buffer, tables, bitmap

    struct Case {
        const char* what;
        std::function<void(TestPlatform&)> fault;
        uint16_t status;
    };
    const Case cases[] = {
        {"size unknown", [](TestPlatform& s) { s.FailNth(FileOp::Seek, 1); }, kJpegReadError},
        {"seek to the start", [](TestPlatform& s) { s.FailNth(FileOp::Seek, 2); }, kJpegReadError},
        {"read", [](TestPlatform& s) { s.FailNth(FileOp::Read, 1, kErrReadFault); }, kJpegReadError},
        {"short read", [](TestPlatform& s) { s.ShortReadNth(1, 100); }, kJpegOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.fault(sys);
        uint16_t status = Load(&slot);  // the image of the last load is freed first
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(slot.block != nullptr, status == kJpegOk);
        if (slot.block) {
            EXPECT_TRUE(Bytes(slot.block, slot.block + slot.size) == good);
        }
        sys.ClearFaults();
        ASSERT_EQ(Load(&slot), kJpegOk);
    }
    // every allocation: the file buffer, each Huffman table, the bitmap
    for (int nth = 1; nth <= perLoad; ++nth) {
        SCOPED_TRACE(nth);
        sys.FailNth(FileOp::Alloc, nth);
        EXPECT_EQ(Load(&slot), kJpegNoMemory);
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(slot.block, nullptr);
        sys.ClearFaults();
    }
    FreeDecodedImage(&slot);
}

}  // namespace
}  // namespace kv
