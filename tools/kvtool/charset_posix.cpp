// CP932 to UTF-8 on POSIX systems: the platform's converter; arguments typed in UTF-8 back to
// CP932 through iconv.
#include <iconv.h>

#include <cstring>

#include "charset.h"
#include "platform/posix/posix_platform.h"

namespace kvtool {

std::string Cp932ToUtf8(const std::string& text) { return kv::Cp932ToUtf8(text.data(), text.size()); }

std::string ForTerminal(const std::string& text) { return Cp932ToUtf8(text); }

std::string ArgumentText(const char* argument) {
    std::string raw(argument);
    bool ascii = true;
    for (unsigned char c : raw) ascii = ascii && c < 0x80;
    if (ascii) return raw;
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return raw;
    std::string out(raw.size() * 2 + 4, '\0');
    char* in = &raw[0];
    size_t inLeft = raw.size();
    char* o = &out[0];
    size_t outLeft = out.size();
    size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    // not UTF-8 (or not expressible in CP932): the bytes are taken as they are
    if (r == static_cast<size_t>(-1) || inLeft != 0) return raw;
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace kvtool
