// The reading table's file layout, shared by the engine and the build step that makes it.
// All integers little-endian:
//   "KVRT", u32 version, u32 context count N, u32 surface count S, u32 candidate count C,
//   u32 pool size P, u32 context id of an unknown word (a common noun), u32 context id of a
//   proper noun, u32 count K of context triples
//   N*N i16 connection costs: [right id of the earlier word * N + left id of the later word]
//   K context triples of 6 bytes: u16 left id, u16 right id, u16 source bits and usage
//   S surfaces of 8 bytes, sorted by their bytes: u32 pool offset << 8 | length,
//     u32 first candidate << 8 | candidate count
//   C candidates of 8 bytes, each surface's cheapest first: u32 pool offset of the packed
//     reading << 8 | its length, i16 word cost, u16 context triple
//   P bytes of text: surfaces in CP932, readings packed one byte a kana (PackKana)
// Context id 0 is the start and end of a text.
#pragma once

#include <cstdint>

namespace kv {

constexpr char kReadingTableMagic[4] = {'K', 'V', 'R', 'T'};
constexpr uint32_t kReadingTableVersion = 3;
constexpr uint32_t kReadingHeaderSize = 36;
constexpr uint32_t kReadingSurfaceSize = 8;
constexpr uint32_t kReadingCandidateSize = 8;
constexpr uint32_t kReadingContextSize = 6;

// Where a candidate comes from: the general dictionary (word costs) or the proper-name one.
enum ReadingSource : unsigned {
    kSourceWord = 0x01,
    kSourceFullName = 0x02,  // a person's full name (a known person's, in the name dictionary)
    kSourceFamily = 0x04,
    kSourceGiven = 0x08,
    kSourceWork = 0x10,      // the title of a known work
    kSourceListed = 0x20,    // a person or work the name dictionary lists
};
// Beside the source bits: how common a family or given name's reading is among the listed
// people's names (the count's binary magnitude, 0 to 7).
constexpr unsigned kUsageShift = 8;
constexpr unsigned kUsageMask = 0x700;

// A katakana (0x8340 to 0x8396) or the long mark as one byte, and back.
constexpr uint8_t kPackedLongMark = 0x58;
inline uint8_t PackKana(uint8_t lead, uint8_t trail) {
    return lead == 0x81 ? kPackedLongMark : uint8_t(trail - 0x3F);
}
inline void UnpackKana(uint8_t b, char out[2]) {
    out[0] = char(b == kPackedLongMark ? 0x81 : 0x83);
    out[1] = char(b == kPackedLongMark ? 0x5B : b + 0x3F);
}

}  // namespace kv
