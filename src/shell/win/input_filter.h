// `ModelessInputFilter`: the message-filter hook that keeps the modeless tool windows quiet
// while a message box or modal dialog is open, and keeps input from the windows marked so
// while the memo is being edited.
#pragma once

#include <windows.h>

namespace kv {

// Installs the hook for this thread (once; a second call does nothing) and removes it.
void InstallInputFilter();
void RemoveInputFilter();

LRESULT CALLBACK ModelessInputFilter(int code, WPARAM wParam, LPARAM lParam);

}  // namespace kv
