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
    for (;; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
        if (x >= 'a' && x <= 'z') x -= 32;
        if (y >= 'a' && y <= 'z') y -= 32;
        if (x != y) return false;
        if (x == 0) return true;
    }
}

}  // namespace kv
