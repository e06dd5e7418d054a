// CP932 to UTF-8 on POSIX systems: the platform's converter.
#include "charset.h"
#include "platform/posix/posix_platform.h"

namespace kvtool {

std::string Cp932ToUtf8(const std::string& text) { return kv::Cp932ToUtf8(text.data(), text.size()); }

std::string ForTerminal(const std::string& text) { return Cp932ToUtf8(text); }

}  // namespace kvtool
