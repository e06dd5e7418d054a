// The recently opened catalogues, as the File menu lists them: at most five full paths, the
// newest first, kept in one memory block from the store's block allocator. The registry
// values they come from and go to, and the menu items, are the window's
// (shell/win/recent_files.h); here is the list, its update and the items' texts.
#pragma once

#include <cstdint>

namespace kv {

constexpr int kRecentMax = 5;
constexpr unsigned kRecentFirstId = 41100;
// A path shown in the menu is cut to this many bytes (never inside a double-byte character).
constexpr int kRecentShownBytes = 80;
// The longest path a value may hold, without the NUL.
constexpr int kRecentPathMax = 259;

struct RecentFileList {
    int count = -1;                          // -1: the list is unavailable for the rest of the run
    const char* paths[kRecentMax] = {};      // the current list, into block
    const char* scratch[kRecentMax] = {};    // the list being made by an addition
    void* block = nullptr;                   // the paths' texts
};

// Takes the paths read from the registry (in their order) into the list, in a new block that
// replaces the old one. False when the block could not be had (the allocator has said so): the
// list is then unavailable (count -1).
bool FillRecentList(RecentFileList* list, const char* const* paths, int n);
// Gives the block back; the list is unavailable afterwards.
void ReleaseRecentList(RecentFileList* list);

// The list after opening `path`: the path first, then the current paths in order without any
// that equals it regardless of letter case, at most five. Writes pointers into `out` (the
// path itself and the list's own texts) and returns their number.
int MergeRecentPath(const RecentFileList& list, const char* path, const char* out[kRecentMax]);

// The menu text of entry `index` (from 0): "&1 " and the path cut to 80 bytes. `out` holds at
// least 88 bytes.
void RecentMenuText(int index, const char* path, char* out, int size);

}  // namespace kv
