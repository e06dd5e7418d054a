// The process-wide platform pointers and the declining defaults of the user's side.
#include "platform/platform.h"

namespace kv {

namespace {
// Holds the two process-wide backends. The first call of Sys() or User() installs the native one
// unless a setter ran before it. The setters only store the pointer: they take no ownership and do
// not release the backend they replace.
Platform* g_platform = nullptr;
UserPlatform* g_user = nullptr;
}  // namespace

int DecliningButton(uint32_t style) {
    switch (style & 0xF) {
    case kMbOkCancel: return kIdCancel;
    case kMbAbortRetryIgnore: return kIdAbort;
    case kMbYesNo: return kIdNo;
    case kMbRetryCancel: return kIdCancel;
    default: return kIdOk;
    }
}

int UserPlatform::ShowBox(const char*, const char*, uint32_t style) { return DecliningButton(style); }

// Every character gives one byte here, so the output is never longer than the input: the bytes 41
// 82 A0 42 become "A?B".
int32_t Platform::TextToUtf8(const char* text, uint32_t length, char* out, uint32_t room) {
    uint32_t n = 0;
    for (uint32_t i = 0; i < length; ++i) {
        if (n >= room) return -1;
        unsigned char c = static_cast<unsigned char>(text[i]);
        out[n++] = c < 0x80 ? static_cast<char>(c) : '?';
        // a double-byte character is one '?'
        if (((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && i + 1 < length) ++i;
    }
    return static_cast<int32_t>(n);
}

Platform& Sys() {
    if (!g_platform) g_platform = NativePlatform();
    return *g_platform;
}

void SetPlatform(Platform* p) { g_platform = p; }

UserPlatform& User() {
    if (!g_user) g_user = NativeUser();
    return *g_user;
}

void SetUser(UserPlatform* u) { g_user = u; }

}  // namespace kv
