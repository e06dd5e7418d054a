// The recent files in the registry and the File menu.
#include "shell/win/recent_files.h"

#include <cstdio>
#include <cstring>

#include "shell/recent_files.h"
#include "shell/win/settings_registry.h"

namespace kv {

namespace {

RecentFileList g_list;
HMENU g_menu = nullptr;

// The values of the key in their order, each a string of at most 259 bytes; others are
// passed over so that one bad value does not hide the rest.
int ReadValues(char paths[kRecentMax][kRecentPathMax + 1]) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kRecentFilesKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
    int n = 0;
    for (DWORD index = 0; index < kRecentMax; ++index) {
        char name[32];
        DWORD nameLength = sizeof name;
        BYTE data[kRecentPathMax + 2];
        DWORD type = 0, size = sizeof data - 1;
        LONG r = RegEnumValueA(key, index, name, &nameLength, nullptr, &type, data, &size);
        if (r == ERROR_NO_MORE_ITEMS) break;
        if (r != ERROR_SUCCESS || type != REG_SZ || size == 0) continue;
        data[size] = 0;
        const char* text = reinterpret_cast<const char*>(data);
        size_t length = std::strlen(text);
        if (length == 0 || length > static_cast<size_t>(kRecentPathMax)) continue;
        std::memcpy(paths[n], text, length + 1);
        ++n;
    }
    RegCloseKey(key);
    return n;
}

void BuildItems() {
    char paths[kRecentMax][kRecentPathMax + 1];
    int n = ReadValues(paths);
    const char* pointers[kRecentMax];
    for (int i = 0; i < n; ++i) pointers[i] = paths[i];
    if (!FillRecentList(&g_list, pointers, n)) return;  // unavailable from now on
    if (!g_menu) return;
    for (int i = 0; i < g_list.count; ++i) {
        char text[kRecentShownBytes + 16];
        RecentMenuText(i, g_list.paths[i], text, sizeof text);
        UINT flags = MF_STRING | (i == 0 ? MF_MENUBARBREAK : 0);
        AppendMenuA(g_menu, flags, kRecentFirstId + static_cast<UINT>(i), text);
    }
}

}  // namespace

void SetUpRecentFiles(HMENU fileMenu) {
    ReleaseRecentList(&g_list);
    g_list.count = 0;
    g_menu = fileMenu;
    BuildItems();
}

void AddRecentFile(const char* path) {
    if (g_list.count < 0 || !path || !*path) return;
    const char* merged[kRecentMax];
    int n = MergeRecentPath(g_list, path, merged);
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kRecentFilesKey, 0, const_cast<char*>(""), REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS) {
        for (int i = 0; i < n; ++i) {
            char name[4];
            std::snprintf(name, sizeof name, "%d", i + 1);
            RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(merged[i]),
                           static_cast<DWORD>(std::strlen(merged[i]) + 1));
        }
        RegCloseKey(key);
    }
    // the old items go from the end of the menu, and the list is read back from the registry
    if (g_menu) {
        for (int i = 0; i < g_list.count; ++i) {
            int items = GetMenuItemCount(g_menu);
            if (items > 0) RemoveMenu(g_menu, static_cast<UINT>(items - 1), MF_BYPOSITION);
        }
    }
    BuildItems();
}

const char* RecentFilePath(int index) {
    if (index < 0 || index >= g_list.count) return nullptr;
    return g_list.paths[index];
}

int RecentFileCount() { return g_list.count; }

void ReleaseRecentFiles() {
    ReleaseRecentList(&g_list);
    g_menu = nullptr;
}

}  // namespace kv
