// Reading keys and index slots: a reading (フリガナ) becomes a `ReadingKey`, a string of one-byte
// characters that compares, sorts and searches as unsigned bytes, and the key's first byte files
// its entry under one of the 45 `IndexSlot`s.
#pragma once

#include <cstddef>

namespace kv {

// Options of NormalizeReading.
enum : unsigned {
    kKeepLatinNames = 0x4,      // "J.Smith" and the like keep their case, blanks and dots
    kKeepAsciiBlanks = 0x100,   // blanks typed as ASCII blanks stay in the key
};

// The conversion table for double-byte characters: entries of three bytes (the CP932 character,
// then its one-byte key value before the second mapping), ended by a zero byte.
constexpr int kReadingTableEntries = 231;
extern const char ReadingTable[];

// Re-coded key bytes of ｦ and ﾝ, so that they sort after ﾜ.
constexpr unsigned char kKeyWo = 0xDE;
constexpr unsigned char kKeyN = 0xDF;

// Turns a reading into its `ReadingKey` in out, which holds `capacity` bytes with the NUL.
// Characters are converted while room is left; the key is always NUL-terminated (capacity of
// 0 or less writes nothing). Returns the key's length, or -1 when a character met on the way
// cannot be part of a key (a double-byte character missing from the table, a control byte, a
// lone lead byte, a byte with no key value); out then holds the part converted so far.
// A key is never longer than its reading, so out may be the reading's own buffer.
int NormalizeReading(char* out, const char* reading, int capacity, unsigned options);

// `IndexSlot`s: 0 to 43 the kana rows ア to ワ, 44 the others (他).
constexpr int kSlotCount = 45;
constexpr int kOtherSlot = 44;

// The slot of a key, from its first byte.
int SlotOfKey(unsigned char first);

// The label of each slot: a double-byte katakana (or 他) and a NUL.
extern const char SlotLabels[kSlotCount][3];

// Copies a key for display into out (`capacity` bytes with the NUL, cut by whole characters),
// showing the re-coded bytes as ｦ and ﾝ again. Returns the length copied.
int DisplayKey(char* out, const char* key, int capacity);

}  // namespace kv
