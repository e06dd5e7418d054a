// CP932 to UTF-8 through iconv.
#include <iconv.h>

#include <cerrno>

#include "charset.h"

namespace kvtool {

std::string Cp932ToUtf8(const std::string& text) {
    std::string out;
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return text;
    char* in = const_cast<char*>(text.data());
    size_t left = text.size();
    char buf[4096];
    while (left > 0) {
        char* o = buf;
        size_t room = sizeof buf;
        size_t r = iconv(cd, &in, &left, &o, &room);
        out.append(buf, o);
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            out += '?';
            ++in;
            --left;
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace kvtool

namespace kvtool {

std::string ForTerminal(const std::string& text) { return Cp932ToUtf8(text); }

}  // namespace kvtool
