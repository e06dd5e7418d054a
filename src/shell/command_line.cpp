// The command line and the window title.
#include "shell/command_line.h"

#include <cstdio>
#include <cstring>

#include "base/messages.h"
#include "base/text.h"

namespace kv {

void CommandLinePath(const char* commandLine, char* out, int size) {
    if (size <= 0) return;
    // Emptied before the null check, so a null command line still yields an empty string; with a
    // size of zero or less the buffer is left untouched.
    out[0] = 0;
    if (!commandLine) return;
    const char* start = commandLine;
    size_t length;
    if (*start == '"') {
        ++start;
        const char* end = FindFirstChar(start, '"');
        // With no closing quote, the rest of the line is the path.
        length = end ? static_cast<size_t>(end - start) : std::strlen(start);
    } else {
        length = std::strlen(start);
    }
    // One byte stays reserved for the terminating zero: size 4 allows at most 3 bytes of path.
    if (length > static_cast<size_t>(size - 1)) length = WholeCharPrefix(start, static_cast<size_t>(size - 1));
    std::memcpy(out, start, length);
    out[length] = 0;
}

void WindowTitle(char* out, int size, char mark, const char* path) {
    // The path is not read in this case.
    if (mark == 0) {
        std::snprintf(out, static_cast<size_t>(size), "%s", kProductName);
    } else {
        std::snprintf(out, static_cast<size_t>(size), "%s%c: %s", kProductName, mark, path);
    }
}

}  // namespace kv
