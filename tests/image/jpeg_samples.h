// Test helpers for the JPEG decoder: the images that real encoders made at build time (listed
// in the folder's manifest), file bytes, and a small editor of marker segments to make the
// broken and unusual files the encoders never write.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace kvtest {

using Bytes = std::vector<uint8_t>;

struct Sample {
    std::string name;
    int status;  // what the decoder must return
};

inline std::string SamplePath(const std::string& name) {
    return std::string(KV_JPEG_SAMPLES) + "/" + name;
}

inline std::vector<Sample> Samples() {
    std::vector<Sample> out;
    std::ifstream in(SamplePath("manifest.txt"));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Sample s;
        if (fields >> s.name >> s.status) out.push_back(s);
    }
    return out;
}

inline Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline Bytes ReadSample(const std::string& name) { return ReadBytes(SamplePath(name)); }

// One marker segment of a file's header, up to the start of scan.
struct Segment {
    uint8_t marker;
    size_t at;      // index of its 0xFF
    size_t length;  // the length field: the body and the two length bytes
    size_t Body() const { return at + 4; }
    size_t End() const { return at + 2 + length; }
};

inline std::vector<Segment> Segments(const Bytes& f) {
    std::vector<Segment> out;
    size_t i = 2;  // after the start of image
    while (i + 3 < f.size() && f[i] == 0xFF) {
        Segment s{f[i + 1], i, size_t(f[i + 2]) * 256 + f[i + 3]};
        out.push_back(s);
        if (s.marker == 0xDA) break;
        i = s.End();
    }
    return out;
}

// The first segment with the marker; its `at` is 0 when there is none.
inline Segment Find(const Bytes& f, uint8_t marker, int nth = 0) {
    for (const Segment& s : Segments(f)) {
        if (s.marker == marker && nth-- == 0) return s;
    }
    return Segment{0, 0, 0};
}

// Replaces bytes [from, to) with the given ones.
inline void Splice(Bytes& f, size_t from, size_t to, const Bytes& with) {
    f.erase(f.begin() + long(from), f.begin() + long(to));
    f.insert(f.begin() + long(from), with.begin(), with.end());
}

// A whole segment: marker, length, body.
inline Bytes MakeSegment(uint8_t marker, const Bytes& body) {
    Bytes s{0xFF, marker, uint8_t((body.size() + 2) >> 8), uint8_t(body.size() + 2)};
    s.insert(s.end(), body.begin(), body.end());
    return s;
}

// Index of the first entropy-coded byte.
inline size_t ScanData(const Bytes& f) { return Find(f, 0xDA).End(); }

}  // namespace kvtest
