// Commands whose work is not built yet. Each does nothing until the code that owns it replaces
// its routine here with the real one.
#include <windows.h>

#include "shell/win/command_handlers.h"

namespace kv {

// --- editing ---

// --- browsing tools ---
void OnSearch(HWND, WPARAM, LPARAM) {}
void OnCalendar(HWND, WPARAM, LPARAM) {}
void OnPersonalInfo(HWND, WPARAM, LPARAM) {}
void OnStatistics(HWND, WPARAM, LPARAM) {}
void OnMultiLevelIndex(HWND, WPARAM, LPARAM) {}
void OnHistoryBack(HWND, WPARAM, LPARAM) {}
void OnHistoryForward(HWND, WPARAM, LPARAM) {}
void OnSwitchWindow(HWND, WPARAM, LPARAM) {}

// --- images ---
void OnAttachedImage(HWND, WPARAM, LPARAM) {}

}  // namespace kv
