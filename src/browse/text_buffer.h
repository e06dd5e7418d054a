// A growing text buffer for the display's texts, whose size depends on the pane's width: memory
// comes from the platform, a refusal is remembered (the text is then incomplete and the caller
// reports it), and nothing is thrown. The memory is kept for the next text until Release.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kv {

class TextBuffer {
public:
    TextBuffer() = default;
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;

    // Empties the text (keeps the memory) and forgets an earlier refusal.
    void Clear();
    void Append(const char* s, size_t n);
    void Append(const char* s);
    void AppendBlanks(int n);
    const char* Text() const { return data_ ? data_ : ""; }
    size_t Length() const { return length_; }
    // A growth was refused since the last Clear.
    bool Failed() const { return failed_; }
    void Release();
    void Swap(TextBuffer& other);

private:
    bool Reserve(size_t n);
    char* data_ = nullptr;
    size_t length_ = 0;
    size_t capacity_ = 0;
    bool failed_ = false;
};

}  // namespace kv
