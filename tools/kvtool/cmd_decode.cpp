// kvtool decode IMAGE OUT.bmp: decodes a JPEG file with the program's own decoder and writes
// the bitmap as a BMP file. The exit status is the decoder's status.
#include <cstdio>
#include <cstring>

#include "image/jpeg.h"
#include "kvtool.h"
#include "platform/platform.h"

namespace kvtool {

namespace {

// BITMAPFILEHEADER: "BM", the file's size, two reserved words, the offset of the pixels.
void FileHeader(uint8_t out[14], uint32_t fileSize, uint32_t pixelOffset) {
    // Clearing all 14 bytes keeps the reserved bytes 6 to 9 at zero, since the loop below fills
    // only 2 to 5 and 10 to 13.
    std::memset(out, 0, 14);
    out[0] = 'B';
    out[1] = 'M';
    for (int i = 0; i < 4; ++i) {
        // Low byte first, whatever the host's byte order: a size of 0x00012345 is stored as 45 23
        // 01 00.
        out[2 + i] = static_cast<uint8_t>(fileSize >> (8 * i));
        out[10 + i] = static_cast<uint8_t>(pixelOffset >> (8 * i));
    }
}

// A short write counts as a failure even when the call itself succeeds.
bool WriteAll(kv::OsFile f, const uint8_t* p, uint32_t n) {
    uint32_t done = 0;
    return kv::Sys().WriteFile(f, p, n, &done) && done == n;
}

}  // namespace

int RunDecode(int argc, char** argv) {
    if (argc != 3) return UsageError("decode");
    kv::Platform& sys = kv::Sys();
    kv::OsFile in = kv::kNoFile;
    if (!sys.OpenFile(argv[1], kv::kAccessRead, kv::kOpenExisting, kv::kAttrNormal, &in)) {
        return Fail("cannot open %s (error %u)", argv[1], static_cast<unsigned>(sys.LastError()));
    }
    kv::DecodedImage image;
    uint16_t status = kv::LoadJpegImage(in, &image);
    if (status != kv::kJpegOk) {
        std::fprintf(stderr, "kvtool: %s: decoder status %u\n", argv[1], unsigned(status));
        return status;
    }
    if (!image.block) {
        std::fprintf(stderr, "kvtool: %s: no image before the end of the file\n", argv[1]);
        return status;
    }
    const uint32_t stride = kv::DibStride(static_cast<uint32_t>(kv::DibWidth(image)));
    const uint32_t pixelBytes = stride * static_cast<uint32_t>(kv::DibHeight(image));
    // The pixels follow the 14-byte file header and the DIB header. The image block already begins
    // with that DIB header, so one write of offset - 14 + pixelBytes covers header and pixels.
    const uint32_t offset = 14 + kv::kDibHeaderSize;
    uint8_t header[14];
    FileHeader(header, offset + pixelBytes, offset);
    kv::OsFile out = kv::kNoFile;
    bool ok = sys.OpenFile(argv[2], kv::kAccessReadWrite, kv::kCreateAlways, kv::kAttrNormal, &out);
    // The error is taken right after the call that failed, because a later call such as CloseFile
    // may replace it.
    uint32_t error = ok ? 0 : sys.LastError();
    if (ok) {
        ok = WriteAll(out, header, 14) && WriteAll(out, image.block, offset - 14 + pixelBytes);
        if (!ok) error = sys.LastError();
        // A failed close also fails the command, but it does not replace the error of an earlier
        // failed write.
        if (!sys.CloseFile(out) && ok) {
            ok = false;
            error = sys.LastError();
        }
    }
    kv::FreeDecodedImage(&image);
    if (!ok) return Fail("cannot write %s (error %u)", argv[2], static_cast<unsigned>(error));
    return status;
}

}  // namespace kvtool
