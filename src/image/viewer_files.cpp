// The files behind a movie's image name, the viewer's menu and caption, and the decode.
#include "image/viewer_files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/messages.h"
#include "base/text.h"
#include "platform/platform.h"

namespace kv {

namespace {

// Only ASCII a to z change ('a', 97, becomes 'A', 65). The byte is folded without regard to its
// place in a character, so the second half of a double-byte character in that range is folded too;
// NameBefore therefore needs its final byte comparison.
unsigned char Upper(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; }

// Whether s ends in the ASCII suffix (lower case), without regard to letter case. The suffix
// starts with ".", which is never a trail byte, so a match is a whole-character match when the
// dot is not itself the trail byte of a double-byte character.
bool EndsWithIgnoringCase(const char* s, size_t length, const char* suffix) {
    size_t n = std::strlen(suffix);
    // Without this test a name shorter than the suffix would put tail before the start of s.
    if (length < n) return false;
    const char* tail = s + length - n;
    for (size_t i = 0; i < n; ++i) {
        if (Upper(static_cast<unsigned char>(tail[i])) != Upper(static_cast<unsigned char>(suffix[i]))) return false;
    }
    // the dot must start a character of its own
    const char* p = s;
    while (p < tail) p += CharLength(p);
    // When the byte before the dot is a lead byte, p steps from tail - 1 to tail + 1 and misses
    // tail, so the match is refused.
    return p == tail;
}

// Names compared by bytes with ASCII letters folded to upper case (the order a Windows listing
// of an NTFS folder gives), then by plain bytes so that the order is total.
bool NameBefore(const char* a, const char* b) {
    for (size_t i = 0;; ++i) {
        unsigned char x = Upper(static_cast<unsigned char>(a[i])), y = Upper(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y;
        if (x == 0) break;
    }
    // Reached only when the folded names are equal: "a.jpg" and "A.jpg" tie in the loop, and
    // strcmp puts "A.jpg" first. Without it, std::sort could leave such names in either order.
    return std::strcmp(a, b) < 0;
}

// The names gathered while the folder is listed: packed, NUL-terminated, in a block that grows.
struct Gathering {
    char* pool = nullptr;
    uint32_t used = 0;
    uint32_t room = 0;
    uint32_t count = 0;
    bool noMemory = false;
};

// Called once per directory entry, with the Gathering as context. Returns true both for an entry
// it stores and for one it passes over, and false to end the listing at the file limit or when
// memory runs out.
bool Gather(const DirEntry& entry, void* context) {
    Gathering* g = static_cast<Gathering*>(context);
    if (entry.attributes != kInvalidAttributes && (entry.attributes & kAttrDirectory)) return true;
    size_t length = strnlen(entry.name, sizeof entry.name - 1);
    if (!EndsWithIgnoringCase(entry.name, length, ".jpg")) return true;
    // The limit applies before sorting, so the names kept are the first 1000 the listing delivers,
    // not the first 1000 in name order.
    if (g->count >= kMaxViewerFiles) return false;
    uint32_t need = static_cast<uint32_t>(length) + 1;
    if (g->used + need > g->room) {
        // A single doubling is enough as long as no name with its NUL is longer than the present
        // room. With room 4096, used 4090 and need 10, the sum 4100 does not fit and the room
        // becomes 8192.
        uint32_t room = g->room ? g->room * 2 : 4096;
        char* pool = static_cast<char*>(Sys().AllocMemory(room));
        if (!pool) {
            // The old pool stays in g, and ListSubFolder frees it.
            g->noMemory = true;
            return false;
        }
        if (g->pool) {
            std::memcpy(pool, g->pool, g->used);
            Sys().FreeMemory(g->pool);
        }
        g->pool = pool;
        g->room = room;
    }
    std::memcpy(g->pool + g->used, entry.name, length);
    g->pool[g->used + length] = 0;
    g->used += need;
    ++g->count;
    return true;
}

// Valid only for a listed sub-folder, whose block begins with the offset table. Offsets count from
// the start of the block, not from the first name.
const uint32_t* Offsets(const ViewerFiles& files) { return reinterpret_cast<const uint32_t*>(files.names); }

// Lists the sub-folder into files->names. 0, 73 or 85 (shown).
int ListSubFolder(ViewerFiles* files) {
    Gathering g;
    Sys().ListDirectory(files->path, Gather, &g);
    // Tested before the count, so a partly gathered list is dropped instead of being shown as
    // complete.
    if (g.noMemory) {
        if (g.pool) Sys().FreeMemory(g.pool);
        ShowMessage(85);
        return 85;
    }
    if (g.count == 0) {
        if (g.pool) Sys().FreeMemory(g.pool);
        ShowMessage(73, files->path);
        return 73;
    }
    uint32_t table = g.count * static_cast<uint32_t>(sizeof(uint32_t));
    uint8_t* block = static_cast<uint8_t*>(Sys().AllocMemory(table + g.used));
    if (!block) {
        Sys().FreeMemory(g.pool);
        ShowMessage(85);
        return 85;
    }
    std::memcpy(block + table, g.pool, g.used);
    Sys().FreeMemory(g.pool);
    uint32_t* offsets = reinterpret_cast<uint32_t*>(block);
    const char* text = reinterpret_cast<const char*>(block);
    // With 3 files the table takes 12 bytes, so the first name is at 12; if it is "a.jpg", 6 bytes
    // with its NUL, the next is at 18.
    for (uint32_t i = 0, at = table; i < g.count; ++i) {
        offsets[i] = at;
        at += static_cast<uint32_t>(std::strlen(text + at)) + 1;
    }
    // Only the offsets move; the names stay in listing order behind the table.
    std::sort(offsets, offsets + g.count, [text](uint32_t a, uint32_t b) { return NameBefore(text + a, text + b); });
    files->names = block;
    files->count = g.count;
    return 0;
}

}  // namespace

// files must be initialised before the first call, because its old list is freed first. After 73
// or 85 the path and subFolder stay set, but count is 0 and names is null.
int ListMovieImages(const char* folder, const char* name, ViewerFiles* files) {
    FreeViewerFiles(files);
    if (!name || !*name) return kViewerNoName;
    if (!folder || !*folder) {
        ShowMessage(70);
        return 70;
    }
    bool drive = !IsLeadByte(static_cast<unsigned char>(name[0])) && name[1] == ':';
    if (name[0] == '\\' || drive) {
        ShowMessage(71);
        return 71;
    }
    int n = std::snprintf(files->path, sizeof files->path, "%s\\%s", folder, name);
    // snprintf returns the length the whole path needs, so 260 or more means it was cut, possibly
    // in the middle of a double-byte character.
    if (n < 0 || n >= static_cast<int>(sizeof files->path)) {
        // cut by whole characters; such a path is refused when it is opened
        char cut[sizeof files->path];
        std::snprintf(cut, sizeof cut, "%s\\", folder);
        size_t used = std::strlen(cut);
        if (used < sizeof cut - 1) CopyWholeChars(cut + used, name, static_cast<int>(sizeof cut - used));
        std::memcpy(files->path, cut, sizeof cut);
        // With a count of 1 the name still reaches LoadViewerFile, where tooLong makes
        // ViewerFilePath fail and message 61 is shown instead of a cut path being opened.
        files->tooLong = true;
        files->count = 1;
        return kViewerListed;
    }
    uint32_t attributes = Sys().FileAttributes(files->path);
    if (attributes != kInvalidAttributes && (attributes & kAttrDirectory)) {
        files->subFolder = true;
        return ListSubFolder(files);
    }
    files->count = 1;
    return kViewerListed;
}

void FreeViewerFiles(ViewerFiles* files) {
    if (files->names) Sys().FreeMemory(files->names);
    *files = ViewerFiles();
}

// The pointer leads into the files' own block and is valid until FreeViewerFiles or the next
// ListMovieImages.
const char* ViewerFileName(const ViewerFiles& files, uint32_t n) {
    if (!files.subFolder || !files.names || n >= files.count) return nullptr;
    return reinterpret_cast<const char*>(files.names) + Offsets(files)[n];
}

bool ViewerFilePath(const ViewerFiles& files, uint32_t n, char out[260]) {
    out[0] = 0;
    if (n >= files.count) return false;
    if (!files.subFolder) {
        std::snprintf(out, 260, "%s", files.path);
        return !files.tooLong;
    }
    int length = std::snprintf(out, 260, "%s\\%s", files.path, ViewerFileName(files, n));
    // 259 bytes is the longest path that fits, as the NUL takes the last one.
    if (length < 0 || length >= 260) {
        CopyWholeChars(out, out, 260);
        return false;
    }
    return true;
}

// The result of ViewerFilePath is not needed: a cut path still gives a caption, and an n out of
// range gives an empty one.
void ViewerCaption(const ViewerFiles& files, uint32_t n, char out[260]) {
    char path[260];
    ViewerFilePath(files, n, path);
    const char* back = FindLastChar(path, '\\');
    const char* last = back ? back + 1 : path;
    size_t length = std::strlen(last);
    if (EndsWithIgnoringCase(last, length, ".jpg")) {
        length -= 4;
    } else if (EndsWithIgnoringCase(last, length, ".jpeg")) {
        length -= 5;
    }
    std::memmove(out, last, length);
    out[length] = 0;
}

int ViewerMenuItemCount(const ViewerFiles& files, int sizeChoice) {
    int n = files.subFolder ? static_cast<int>(files.count) : 0;
    return n + (sizeChoice != 0 ? 1 : 0);
}

ViewerMenuItem ViewerMenuItemAt(const ViewerFiles& files, int sizeChoice, int i) {
    ViewerMenuItem item;
    int fileItems = files.subFolder ? static_cast<int>(files.count) : 0;
    // Out of range gives the default item, with id 0 and empty text.
    if (i < 0 || i >= ViewerMenuItemCount(files, sizeChoice)) return item;
    if (i >= fileItems) {
        item.id = kViewerCloseCommand;
        std::snprintf(item.text, sizeof item.text, "%s", "画像を閉じる");
        return item;
    }
    const char* name = ViewerFileName(files, static_cast<uint32_t>(i));
    // the name without ".jpg", at most 33 bytes of it
    char shown[40];
    // Gather admits only names ending in ".jpg", so the subtraction cannot go below zero.
    size_t length = std::strlen(name) - 4;
    size_t keep = WholeCharPrefix(name, length < 33 ? length : 33);
    if (keep > length) keep = length;
    std::memcpy(shown, name, keep);
    shown[keep] = 0;
    // The text has room for the worst case: 33 "&" doubled make 66 bytes, and tab, "&", key and
    // NUL bring it to 70 of 80.
    size_t at = 0;
    for (const char* p = shown; *p; p += CharLength(p)) {
        int n = CharLength(p);
        if (*p == '&') item.text[at++] = '&';
        std::memcpy(item.text + at, p, static_cast<size_t>(n));
        at += static_cast<size_t>(n);
    }
    if (i < 36) {
        item.text[at++] = '\t';
        item.text[at++] = '&';
        item.text[at++] = static_cast<char>(i < 26 ? 'A' + i : '0' + (i - 26));
    }
    item.text[at] = 0;
    // The last possible file, i = 999, gets 41999, which fits 16 bits and stays clear of the close
    // command.
    item.id = static_cast<uint16_t>(kViewerFileCommand + i);
    item.newColumn = i > 0 && i % kViewerMenuColumn == 0;
    return item;
}

int LoadViewerFile(const ViewerFiles& files, uint32_t n, DecodedImage* slot) {
    if (n >= files.count) return kViewerNoSuchFile;
    char path[260];
    bool fits = ViewerFilePath(files, n, path);
    OsFile file = kNoFile;
    for (;;) {
        // A path that does not fit is never opened, and LastError is not asked about it.
        if (fits && Sys().OpenFile(path, kAccessRead, kOpenExisting, kAttrNormal, &file)) break;
        int code = fits && Sys().LastError() == kErrAccessDenied ? 60 : 61;
        if (ShowMessage(code, path) != ReplyRetry) return code;
    }
    User().WaitCursor(true);
    uint16_t status = LoadJpegImage(file, slot);
    // Restored before the status is examined, so message 72 does not appear under the wait cursor.
    User().WaitCursor(false);
    if (status != kJpegOk || !slot->block) {
        ShowMessage(72, status != kJpegOk ? static_cast<int>(status) : 1);
        return 72;
    }
    return kViewerLoaded;
}

}  // namespace kv
