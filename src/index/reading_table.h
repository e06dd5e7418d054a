// The reading table's file layout, shared by the engine and the build step that makes it.
// All integers little-endian:
//   "KVRT", u32 version, u32 context count N, u32 surface count S, u32 candidate count C,
//   u32 pool size P, u32 context id of an unknown word (a common noun), u32 context id of a
//   proper noun
//   N*N i16 connection costs: [right id of the earlier word * N + left id of the later word]
//   S surfaces of 12 bytes, sorted by their bytes: u32 pool offset, u32 first candidate,
//     u8 length, u8 candidate count, u16 zero
//   C candidates of 12 bytes, each surface's cheapest first: u32 pool offset of the reading
//     (CP932 katakana), u8 reading length, u8 source bits, i16 word cost, u16 left id,
//     u16 right id
//   P bytes of text (surfaces and readings, CP932)
// Context id 0 is the start and end of a text.
#pragma once

#include <cstdint>

namespace kv {

constexpr char kReadingTableMagic[4] = {'K', 'V', 'R', 'T'};
constexpr uint32_t kReadingTableVersion = 1;
constexpr uint32_t kReadingHeaderSize = 32;
constexpr uint32_t kReadingSurfaceSize = 12;
constexpr uint32_t kReadingCandidateSize = 12;

// Where a candidate comes from: the general dictionary (word costs) or the proper-name one.
enum ReadingSource : unsigned {
    kSourceWord = 0x01,
    kSourceFullName = 0x02,  // a person's full name (a known person's, in the name dictionary)
    kSourceFamily = 0x04,
    kSourceGiven = 0x08,
    kSourceWork = 0x10,      // the title of a known work
    kSourceListed = 0x20,    // a person or work the name dictionary lists
};

}  // namespace kv
