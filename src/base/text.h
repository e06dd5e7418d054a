// Shift-JIS (CP932) text helpers: every length is in bytes, and strings are walked character by
// character so that the trail byte of a double-byte character is never taken for a one-byte one.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kv {

// A CP932 lead byte: 0x81-0x9F or 0xE0-0xFC.
inline bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Length in bytes of the character at p (1 or 2; a lead byte before the NUL counts as 1).
inline int CharLength(const char* p) {
    return IsLeadByte(static_cast<unsigned char>(p[0])) && p[1] != 0 ? 2 : 1;
}

// The largest length up to `limit` bytes of s that does not end inside a double-byte character.
size_t WholeCharPrefix(const char* s, size_t limit);

// Copies s into a buffer of n bytes by whole characters, always NUL-terminated.
// n of 0 or less leaves the buffer untouched.
void CopyWholeChars(char* out, const char* s, int n);

// The last or first occurrence of the one-byte character c in s, or null; trail bytes of
// double-byte characters never match.
const char* FindLastChar(const char* s, char c);
const char* FindFirstChar(const char* s, char c);

// Equality of two NUL-terminated strings ignoring ASCII letter case; double-byte characters
// must be equal byte for byte.
bool EqualsIgnoringCase(const char* a, const char* b);

}  // namespace kv
