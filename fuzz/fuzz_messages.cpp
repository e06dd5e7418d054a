// Any code with any string argument formats within the 128-byte message buffer.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/messages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::string arg(reinterpret_cast<const char*>(data + 1), size - 1);
    char out[128];
    kv::FormatMessageText(data[0], arg.c_str(), static_cast<int>(size), out);
    if (std::strlen(out) > 127) __builtin_trap();
    return 0;
}
