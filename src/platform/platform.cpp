// The process-wide platform pointers and the declining defaults of the user's side.
#include "platform/platform.h"

namespace kv {

namespace {
// Holds the two process-wide pointers behind Sys() and User(). Each is filled with the native
// object on first use, unless a setter installed another before.
Platform* g_platform = nullptr;
UserPlatform* g_user = nullptr;
}  // namespace

int DecliningButton(uint32_t style) {
    // Only the low four bits name the button set: kMbYesNo | kMbDefButton2 is 0x104, and 0x104 &
    // 0xF is 4, so the answer is kIdNo.
    switch (style & 0xF) {
    case kMbOkCancel: return kIdCancel;
    case kMbAbortRetryIgnore: return kIdAbort;
    case kMbYesNo: return kIdNo;
    case kMbRetryCancel: return kIdCancel;
    default: return kIdOk;
    }
}

int UserPlatform::ShowBox(const char*, const char*, uint32_t style) { return DecliningButton(style); }

Platform& Sys() {
    if (!g_platform) g_platform = NativePlatform();
    return *g_platform;
}

// The object is not owned. After a null, the next Sys() goes back to the native platform.
void SetPlatform(Platform* p) { g_platform = p; }

UserPlatform& User() {
    if (!g_user) g_user = NativeUser();
    return *g_user;
}

void SetUser(UserPlatform* u) { g_user = u; }

}  // namespace kv
