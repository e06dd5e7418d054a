// The settings' registry value.
#include "shell/win/settings_registry.h"

#include <windows.h>

#include "base/layout.h"
#include "base/profile.h"

namespace kv {

// Keeps the settings record as one binary value under the current user's key. Reading passes the
// raw bytes, their length and whether the type was binary to LoadProfile, or a null value when the
// key or the value cannot be read; writing stores ProfileEnv byte for byte.
const char kProfileKey[] = "SOFTWARE\\Qorvat\\Kinovar\\Profile";
const char kProfileValue[] = "Env";
const char kRecentFilesKey[] = "SOFTWARE\\Qorvat\\Kinovar\\RecentFiles";

void ReadProfile() {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kProfileKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
        LoadProfile(&ProfileEnv, nullptr, 0, false, Layout);
        return;
    }
    // one byte more than the record, so that a longer value is seen as too long, not cut
    BYTE value[kProfileSize + 1];
    DWORD type = 0, size = sizeof value;
    LONG r = RegQueryValueExA(key, kProfileValue, nullptr, &type, value, &size);
    RegCloseKey(key);
    // A value longer than the buffer fails the query with ERROR_MORE_DATA, so it ends here like a
    // missing one.
    if (r != ERROR_SUCCESS) {
        LoadProfile(&ProfileEnv, nullptr, 0, false, Layout);
        return;
    }
    LoadProfile(&ProfileEnv, value, size, type == REG_BINARY, Layout);
}

void WriteProfile() {
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kProfileKey, 0, const_cast<char*>(""), REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueExA(key, kProfileValue, 0, REG_BINARY, reinterpret_cast<const BYTE*>(&ProfileEnv), sizeof ProfileEnv);
    RegCloseKey(key);
}

}  // namespace kv
