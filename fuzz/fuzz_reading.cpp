// NormalizeReading on any bytes, options and capacity: the key holds only key bytes, fits its
// buffer, is NUL-terminated, a smaller buffer gives a prefix of the same key, and converting
// in the reading's own buffer gives the same key.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "index/reading.h"

namespace {

bool IsKeyByte(unsigned char b, unsigned options) {
    if (b == ' ') return (options & (kv::kKeepAsciiBlanks | kv::kKeepLatinNames)) != 0;
    return (b > 0x20 && b < 0x7F) || (b >= 0xB1 && b <= 0xDC) || b == kv::kKeyWo || b == kv::kKeyN;
}

// Runs into a buffer of exactly `capacity` bytes, checks the result, and returns the key.
std::string Run(const std::string& reading, int capacity, unsigned options, int* result) {
    std::vector<char> out(static_cast<size_t>(capacity));
    int n = kv::NormalizeReading(out.data(), reading.c_str(), capacity, options);
    *result = n;
    if (n < -1 || n >= capacity) __builtin_trap();
    const char* end = static_cast<const char*>(std::memchr(out.data(), 0, out.size()));
    if (!end) __builtin_trap();
    size_t len = static_cast<size_t>(end - out.data());
    if (n >= 0 && len != static_cast<size_t>(n)) __builtin_trap();
    for (size_t i = 0; i < len; ++i) {
        if (!IsKeyByte(static_cast<unsigned char>(out[i]), options)) __builtin_trap();
    }
    return std::string(out.data(), len);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    unsigned options = (data[0] & 1 ? kv::kKeepLatinNames : 0u) |
                       (data[0] & 2 ? kv::kKeepAsciiBlanks : 0u);
    int capacity = 1 + data[1] % 64;
    std::string reading(reinterpret_cast<const char*>(data + 2), size - 2);
    reading = reading.c_str();  // up to the first NUL, as a caller's string

    int small, large;
    std::string a = Run(reading, capacity, options, &small);
    std::string b = Run(reading, 512, options, &large);
    if (b.compare(0, a.size(), a) != 0) __builtin_trap();
    // a shorter key than the room allows means the whole reading was seen, as with more room
    if (static_cast<int>(a.size()) < capacity - 1 && (a != b || small != large)) __builtin_trap();

    // in place, a reading's own buffer takes its key
    std::vector<char> own(reading.begin(), reading.end());
    own.push_back(0);
    int inPlace = kv::NormalizeReading(own.data(), own.data(), static_cast<int>(own.size()), options);
    if (inPlace != large && static_cast<int>(b.size()) < 511) __builtin_trap();
    if (static_cast<int>(b.size()) < 511 && b != own.data()) __builtin_trap();

    char none = 'z';
    if (kv::NormalizeReading(&none, reading.c_str(), 0, options) != 0) __builtin_trap();
    if (none != 'z') __builtin_trap();
    return 0;
}
