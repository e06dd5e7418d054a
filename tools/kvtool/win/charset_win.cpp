// CP932 to UTF-8 through the Windows code page functions.
#include <windows.h>

#include <vector>

#include "../charset.h"

namespace kvtool {

std::string Cp932ToUtf8(const std::string& text) {
    if (text.empty()) return text;
    int wide = MultiByteToWideChar(932, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::vector<wchar_t> w(static_cast<size_t>(wide));
    MultiByteToWideChar(932, 0, text.data(), static_cast<int>(text.size()), w.data(), wide);
    int bytes = WideCharToMultiByte(CP_UTF8, 0, w.data(), wide, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), wide, &out[0], bytes, nullptr, nullptr);
    return out;
}

}  // namespace kvtool

namespace kvtool {

std::string ForTerminal(const std::string& text) { return text; }

}  // namespace kvtool

namespace kvtool {

// The arguments of a Windows program come in its code page already.
std::string ArgumentText(const char* argument) { return argument; }

}  // namespace kvtool
