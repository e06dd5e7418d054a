// The growing text buffer.
#include "browse/text_buffer.h"

#include <cstring>

#include "platform/platform.h"

namespace kv {

namespace {
// Holds a zero-terminated text in one platform allocation that grows by doubling. Appends first
// ask Reserve for room; once it has refused, the failure flag turns later appends that need room
// into no-ops, even short ones that would fit, until Clear or Release resets it. A caller can
// therefore append a whole text and check Failed once at the end.
constexpr size_t kMaxText = 0x10000000;
}

void TextBuffer::Clear() {
    length_ = 0;
    failed_ = false;
    if (data_) data_[0] = 0;
}

bool TextBuffer::Reserve(size_t n) {
    if (failed_) return false;
    if (n + 1 <= capacity_) return true;
    // far beyond any pane text; keeps the doubling below from overflowing
    if (n >= kMaxText) {
        failed_ = true;
        return false;
    }
    // Capacity counts the terminating zero: a text of 600 bytes needs 601, so an empty buffer goes
    // 256, 512, 1024.
    size_t capacity = capacity_ ? capacity_ : 256;
    while (capacity < n + 1) capacity *= 2;
    // The old block is freed only after the new one exists and holds the copy, so a refusal leaves
    // the text so far readable.
    char* p = static_cast<char*>(Sys().AllocMemory(static_cast<uint32_t>(capacity)));
    if (!p) {
        failed_ = true;
        return false;
    }
    if (data_) {
        std::memcpy(p, data_, length_ + 1);
        Sys().FreeMemory(data_);
    } else {
        p[0] = 0;
    }
    data_ = p;
    capacity_ = capacity;
    return true;
}

void TextBuffer::Append(const char* s, size_t n) {
    if (!Reserve(length_ + n)) return;
    std::memcpy(data_ + length_, s, n);
    length_ += n;
    data_[length_] = 0;
}

void TextBuffer::Append(const char* s) { Append(s, std::strlen(s)); }

void TextBuffer::AppendBlanks(int n) {
    if (n <= 0 || !Reserve(length_ + static_cast<size_t>(n))) return;
    std::memset(data_ + length_, ' ', static_cast<size_t>(n));
    length_ += static_cast<size_t>(n);
    data_[length_] = 0;
}

void TextBuffer::Release() {
    if (data_) Sys().FreeMemory(data_);
    data_ = nullptr;
    length_ = capacity_ = 0;
    failed_ = false;
}

void TextBuffer::Swap(TextBuffer& other) {
    char* d = data_;
    size_t l = length_, c = capacity_;
    bool f = failed_;
    data_ = other.data_;
    length_ = other.length_;
    capacity_ = other.capacity_;
    failed_ = other.failed_;
    other.data_ = d;
    other.length_ = l;
    other.capacity_ = c;
    other.failed_ = f;
}

}  // namespace kv
