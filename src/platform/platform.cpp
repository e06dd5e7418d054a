// The process-wide platform pointer.
#include "platform/platform.h"

namespace kv {

namespace {
Platform* g_platform = nullptr;
}

Platform& Sys() {
    if (!g_platform) g_platform = NativePlatform();
    return *g_platform;
}

void SetPlatform(Platform* p) { g_platform = p; }

}  // namespace kv
