// The recent-files list.
#include "shell/recent_files.h"

#include <cstdio>
#include <cstring>

#include "base/text.h"
#include "store/arena.h"

namespace kv {

// Keeps copies of the recent paths packed end to end in one block, with the list's pointers
// leading into it. MergeRecentPath copies no text, so its result is usable only until the list is
// next filled or released.
bool FillRecentList(RecentFileList* list, const char* const* paths, int n) {
    if (n > kRecentMax) n = kRecentMax;
    if (n < 0) n = 0;
    size_t texts = 0;
    for (int i = 0; i < n; ++i) texts += WholeCharPrefix(paths[i], kRecentPathMax) + 1;
    texts = (texts + 3) & ~static_cast<size_t>(3);
    // The old block goes before the copying starts, so the incoming paths must not point into it.
    ReleaseRecentList(list);
    char* block = static_cast<char*>(AllocBlock(static_cast<uint32_t>(texts ? texts : 4)));
    if (!block) return false;
    list->block = block;
    char* at = block;
    for (int i = 0; i < n; ++i) {
        size_t length = WholeCharPrefix(paths[i], kRecentPathMax);
        std::memcpy(at, paths[i], length);
        at[length] = 0;
        list->paths[i] = at;
        at += length + 1;
    }
    list->count = n;
    return true;
}

void ReleaseRecentList(RecentFileList* list) {
    if (list->block) FreeBlock(list->block);
    *list = RecentFileList();
}

int MergeRecentPath(const RecentFileList& list, const char* path, const char* out[kRecentMax]) {
    int n = 0;
    out[n++] = path;
    for (int i = 0; i < list.count && n < kRecentMax; ++i) {
        if (!EqualsIgnoringCase(list.paths[i], path)) out[n++] = list.paths[i];
    }
    return n;
}

void RecentMenuText(int index, const char* path, char* out, int size) {
    char number[16];
    std::snprintf(number, sizeof number, "%2d ", index + 1);
    // The width of 2 pads a single digit with a blank, which becomes the access-key mark: index 0
    // gives " 1 " and then "&1 ".
    if (number[0] == ' ') number[0] = '&';
    size_t shown = WholeCharPrefix(path, kRecentShownBytes);
    std::snprintf(out, static_cast<size_t>(size), "%s%.*s", number, static_cast<int>(shown), path);
}

}  // namespace kv
