// A small baseline JPEG encoder for the pictures of the sample catalogue: RGB pixels in, a
// baseline sequential Huffman-coded JFIF file out, grey or Y Cb Cr with the luminance sampled
// 1x1, 2x1, 1x2 or 2x2 (the layouts the program's decoder reads). It favours plainness over
// size: every DC size has a 4-bit code and every AC symbol an 8-bit one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kvtool {

// Pixels, top row first, each red, green, blue.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    Picture(int w, int h) : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3) {}
    uint8_t* At(int x, int y) { return rgb.data() + (static_cast<size_t>(y) * width + x) * 3; }
    const uint8_t* At(int x, int y) const { return rgb.data() + (static_cast<size_t>(y) * width + x) * 3; }
};

enum class JpegLayout { Grey, YCbCr444, YCbCr422, YCbCr440, YCbCr420 };

// The file; quality 1 to 100 scales the quantisers as the usual encoders do.
std::vector<uint8_t> EncodeJpeg(const Picture& picture, JpegLayout layout, int quality);

}  // namespace kvtool
