// Shift-JIS text helpers.
#include "base/text.h"

#include <cstring>

namespace kv {

size_t WholeCharPrefix(const char* s, size_t limit) {
    size_t i = 0;
    while (s[i] != 0) {
        size_t n = static_cast<size_t>(CharLength(s + i));
        if (i + n > limit) break;
        i += n;
    }
    return i;
}

void CopyWholeChars(char* out, const char* s, int n) {
    if (n <= 0) return;
    size_t len = WholeCharPrefix(s, static_cast<size_t>(n - 1));
    std::memmove(out, s, len);
    out[len] = 0;
}

const char* FindLastChar(const char* s, char c) {
    const char* found = nullptr;
    for (const char* p = s; *p; p += CharLength(p)) {
        if (*p == c) found = p;
    }
    return found;
}

const char* FindFirstChar(const char* s, char c) {
    for (const char* p = s; *p; p += CharLength(p)) {
        if (*p == c) return p;
    }
    return nullptr;
}

bool EqualsIgnoringCase(const char* a, const char* b) {
    while (*a && *b) {
        int n = CharLength(a);
        if (n != CharLength(b)) return false;
        if (n == 2) {
            // a double-byte character is compared as it stands: its trail byte may look like
            // an ASCII letter (ア 0x83 0x41, ヂ 0x83 0x61) without being one
            if (a[0] != b[0] || a[1] != b[1]) return false;
        } else {
            unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
            if (x >= 'a' && x <= 'z') x -= 32;
            if (y >= 'a' && y <= 'z') y -= 32;
            if (x != y) return false;
        }
        a += n;
        b += n;
    }
    return *a == *b;
}

}  // namespace kv
