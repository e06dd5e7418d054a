// The Win32 implementation of the platform seam: the system side (Win32Platform, reached
// through Sys()) and the user side of a program without windows of its own (Win32User: boxes
// without owner, the beep, the wait cursor). Kinovar.exe installs a user side derived from
// Win32User that knows its windows (shell/win/program_user.h).
#pragma once

#include <windows.h>

#include "platform/platform.h"

namespace kv {

// MessageBoxA owned by `owner` (null: no owner). While a modal level is open its owner is
// disabled; Wine enables a box's owner again when the box closes, which would leave that
// window usable under the dialog that disabled it. So a disabled owner is disabled again and
// the window that was active before gets the activation back.
int OwnedMessageBox(HWND owner, const char* text, const char* caption, UINT style);

class Win32User : public UserPlatform {
public:
    // A box without owner.
    int ShowBox(const char* text, const char* caption, uint32_t style) override;
    // A box owned by the window that has the focus; the focus goes back to it afterwards.
    int ShowPlainBox(const char* text, const char* caption, uint32_t style) override;
    void Beep() override;
    void WaitCursor(bool on) override;

private:
    HCURSOR cursorBeforeWait_ = nullptr;
};

}  // namespace kv
