// The settings' registry value.
#include "shell/win/settings_registry.h"

#include <windows.h>

#include "base/layout.h"
#include "base/profile.h"
#include "store/backup.h"

namespace kv {

// Moves the settings between the current user's registry and the globals ProfileEnv and Backups:
// the profile as one binary record, the backup settings as three values beside it. Reading only
// opens the key and hands what it found, or null and -1 for what it did not, to LoadProfile and
// BackupSettingsFrom; writing creates the key when needed. Layout must be filled before
// ReadProfile, which passes it on.
const char kProfileKey[] = "SOFTWARE\\Qorvat\\Kinovar\\Profile";
const char kProfileValue[] = "Env";
const char kRecentFilesKey[] = "SOFTWARE\\Qorvat\\Kinovar\\RecentFiles";
const char kBackupFolderValue[] = "BackupFolder";
const char kBackupKeepValue[] = "BackupKeep";
const char kBackupMonthsValue[] = "BackupMonths";

namespace {

// Returns -1 for a value that is missing or not a DWORD. Values above 0x7FFFFFFF are refused as
// well, since a 32-bit long would turn them negative: 0xFFFFFFFF would itself read as -1.
long ReadDword(HKEY key, const char* name) {
    DWORD value = 0, type = 0, size = sizeof value;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value || value > 0x7FFFFFFF)
        return -1;
    return static_cast<long>(value);
}

}  // namespace

void ReadBackupSettings() {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kProfileKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        Backups = BackupSettingsFrom(nullptr, -1, -1);
        return;
    }
    char folder[260] = {};
    // One byte is held back for the terminator, which a REG_SZ value need not contain. A folder of
    // 259 bytes still fits; a longer one makes the query fail and counts as missing.
    DWORD type = 0, size = sizeof folder - 1;
    bool haveFolder = RegQueryValueExA(key, kBackupFolderValue, nullptr, &type, reinterpret_cast<BYTE*>(folder),
                                       &size) == ERROR_SUCCESS && type == REG_SZ;
    folder[sizeof folder - 1] = 0;
    Backups = BackupSettingsFrom(haveFolder ? folder : nullptr, ReadDword(key, kBackupKeepValue),
                                 ReadDword(key, kBackupMonthsValue));
    RegCloseKey(key);
}

void WriteBackupSettings() {
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kProfileKey, 0, const_cast<char*>(""), REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    // The length includes the terminating zero, so an empty folder is stored as one byte.
    RegSetValueExA(key, kBackupFolderValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(Backups.folder),
                   static_cast<DWORD>(lstrlenA(Backups.folder) + 1));
    DWORD keep = static_cast<DWORD>(Backups.keepNewest), months = static_cast<DWORD>(Backups.keepMonths);
    RegSetValueExA(key, kBackupKeepValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&keep), sizeof keep);
    RegSetValueExA(key, kBackupMonthsValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&months), sizeof months);
    RegCloseKey(key);
}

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
    // Closed before the result is looked at, so both paths below leave no key open.
    RegCloseKey(key);
    if (r != ERROR_SUCCESS) {
        LoadProfile(&ProfileEnv, nullptr, 0, false, Layout);
        return;
    }
    // A wrong type is reported through the flag, and `size` is now the number of bytes actually
    // stored.
    LoadProfile(&ProfileEnv, value, size, type == REG_BINARY, Layout);
}

void WriteProfile() {
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kProfileKey, 0, const_cast<char*>(""), REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    // The record's memory image is the stored format, so moving or resizing a field changes how
    // values already in the registry are read.
    RegSetValueExA(key, kProfileValue, 0, REG_BINARY, reinterpret_cast<const BYTE*>(&ProfileEnv), sizeof ProfileEnv);
    RegCloseKey(key);
}

}  // namespace kv
