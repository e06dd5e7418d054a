// The thumbnails' PNG writer and scaler.
#include "output/png.h"

namespace kv {

namespace {

// Writes the most significant byte first, the order PNG uses for its integers and zlib for its
// checksum: 0x01020304 goes out as 01 02 03 04.
void PutU32(std::string* out, uint32_t v) {
    for (int i = 3; i >= 0; --i) out->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The length counts only the data, while the CRC covers the type and the data together, hence the
// joined body.
void Chunk(std::string* out, const char type[4], const std::string& data) {
    PutU32(out, static_cast<uint32_t>(data.size()));
    std::string body(type, 4);
    body += data;
    out->append(body);
    PutU32(out, PngCrc32(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
}

}  // namespace

// The complement on entry and exit cancels between calls, so passing an earlier result as `crc`
// continues it over the next bytes; 0 starts afresh. The table is filled on the first call and
// kept.
uint32_t PngCrc32(const uint8_t* data, size_t length, uint32_t crc) {
    static uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        ready = true;
    }
    crc = ~crc;
    for (size_t i = 0; i < length; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::string EncodePng(const uint8_t* rgb, uint32_t width, uint32_t height) {
    // the raw stream: each row is filter byte 0 and the row's bytes
    std::string raw;
    raw.reserve(static_cast<size_t>(height) * (3 * width + 1));
    for (uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.append(reinterpret_cast<const char*>(rgb) + static_cast<size_t>(y) * 3 * width, 3 * width);
    }
    // zlib: header, stored blocks of at most 65535 bytes, Adler-32 of the raw stream
    std::string z;
    z.push_back(0x78);
    // Read as one big-endian number, the two header bytes must be a multiple of 31: 0x7801 is
    // 30721, or 31 * 991.
    z.push_back(0x01);
    size_t at = 0;
    // The body runs at least once, so even an empty raw stream gets its final block. For 200 x 200
    // pixels the raw stream is 200 * 601 = 120200 bytes, split into blocks of 65535 and 54665.
    do {
        size_t n = raw.size() - at;
        if (n > 65535) n = 65535;
        bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<char>(n & 0xFF));
        z.push_back(static_cast<char>(n >> 8));
        // A stored block repeats its length as a one's complement, low byte first like the length
        // itself.
        z.push_back(static_cast<char>(~n & 0xFF));
        z.push_back(static_cast<char>((~n >> 8) & 0xFF));
        z.append(raw, at, n);
        at += n;
    } while (at < raw.size());
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        // Reducing at every byte keeps both sums below 65521, so each fits its 16-bit half of the
        // checksum.
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    PutU32(&z, (b << 16) | a);

    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    PutU32(&ihdr, width);
    PutU32(&ihdr, height);
    ihdr.push_back(8);  // bit depth
    ihdr.push_back(2);  // colour type: RGB
    ihdr.push_back(0);  // compression
    ihdr.push_back(0);  // filter
    ihdr.push_back(0);  // no interlace
    Chunk(&png, "IHDR", ihdr);
    Chunk(&png, "IDAT", z);
    Chunk(&png, "IEND", std::string());
    return png;
}

std::string ScaleBitmap(const uint8_t* pixels, uint32_t width, uint32_t height, uint32_t stride, uint32_t box,
                        uint32_t* outWidth, uint32_t* outHeight) {
    uint32_t w = width, h = height;
    if (w > box || h > box) {
        if (w >= h) {
            // Adding half the divisor rounds to nearest: 300 x 200 in a box of 100 gives (20000 +
            // 150) / 300 = 67, not 66.
            h = static_cast<uint32_t>((static_cast<uint64_t>(h) * box + w / 2) / w);
            w = box;
        } else {
            w = static_cast<uint32_t>((static_cast<uint64_t>(w) * box + h / 2) / h);
            h = box;
        }
    }
    // A very flat or narrow picture can round to nothing: 1000 x 1 in a box of 100 gives height 0,
    // raised to 1 here.
    if (w == 0) w = 1;
    if (h == 0) h = 1;
    *outWidth = w;
    *outHeight = h;
    std::string out(static_cast<size_t>(w) * h * 3, '\0');
    for (uint32_t ty = 0; ty < h; ++ty) {
        // Neighbouring ranges meet without gap or overlap: 5 source rows onto 2 cover rows 0-1 and
        // 2-4.
        uint32_t y0 = static_cast<uint32_t>(static_cast<uint64_t>(ty) * height / h);
        uint32_t y1 = static_cast<uint32_t>(static_cast<uint64_t>(ty + 1) * height / h);
        if (y1 <= y0) y1 = y0 + 1;
        for (uint32_t tx = 0; tx < w; ++tx) {
            uint32_t x0 = static_cast<uint32_t>(static_cast<uint64_t>(tx) * width / w);
            uint32_t x1 = static_cast<uint32_t>(static_cast<uint64_t>(tx + 1) * width / w);
            if (x1 <= x0) x1 = x0 + 1;
            uint32_t sum[3] = {0, 0, 0}, n = 0;
            for (uint32_t y = y0; y < y1; ++y) {
                // bitmap rows are stored bottom-up
                const uint8_t* row = pixels + static_cast<size_t>(height - 1 - y) * stride;
                for (uint32_t x = x0; x < x1; ++x) {
                    sum[0] += row[3 * x + 2];
                    sum[1] += row[3 * x + 1];
                    sum[2] += row[3 * x];
                    ++n;
                }
            }
            char* p = &out[(static_cast<size_t>(ty) * w + tx) * 3];
            // Half of n is added so that the average rounds to nearest: a sum of 5 over 2 pixels
            // gives 3.
            for (int c = 0; c < 3; ++c) p[c] = static_cast<char>((sum[c] + n / 2) / n);
        }
    }
    return out;
}

}  // namespace kv
