// What a movie's image name names for the attached-image viewer: one JPEG file, or a
// sub-folder whose JPEG files the viewer's file menu lists; the texts of that menu and of the
// window's caption; and one of the files opened and decoded into the viewer's image. Every
// failure is reported here by its message, so the caller only hides the viewer.
#pragma once

#include <cstdint>

#include "image/jpeg.h"
#include "image/resource_ids.h"

namespace kv {

// The menu the viewer pops up: one item per file of a sub-folder, numbered from this command,
// then possibly the item that closes the viewer.
constexpr uint16_t kViewerFileCommand = IDM_IMAGE_FILE_FIRST;
constexpr uint16_t kViewerCloseCommand = IDM_IMAGE_CLOSE;
constexpr int kViewerMenuColumn = 32;        // items per menu column
constexpr uint32_t kMaxViewerFiles = 1000;   // files of one sub-folder the menu lists

// The files of one image name.
struct ViewerFiles {
    char path[260] = {};    // the image folder, "\" and the name: the file, or the sub-folder
    bool tooLong = false;   // the path did not fit: `path` holds its first 259 bytes
    bool subFolder = false;
    uint32_t count = 0;     // files the menu lists (1 for a single file)
    // For a sub-folder, from Sys().AllocMemory: `count` offsets, then the file names, each
    // NUL-terminated, in menu order.
    uint8_t* names = nullptr;
};

// Results of ListMovieImages besides the message codes it has shown.
constexpr int kViewerListed = 0;
constexpr int kViewerNoName = -1;  // an empty name: nothing to show, nothing said

// Finds what the name names in the image folder and lists it into `files` (freeing what it held):
//  - a sub-folder (a directory by its attributes): its files ending in ".jpg" (in any letter
//    case; folders excepted), in name order with ASCII letters compared without case, at most
//    kMaxViewerFiles; none is message 73 with the sub-folder's path;
//  - anything else: a single file, which the open later finds or not.
// Refused with a message: no image folder (70), a name that is a full path of its own, starting
// with "\" or a drive (71: the names are kept relative to the folder), no memory for the list
// (85). Returns kViewerListed, kViewerNoName, or the code of the message shown.
int ListMovieImages(const char* folder, const char* name, ViewerFiles* files);

// Frees the list and leaves it empty.
void FreeViewerFiles(ViewerFiles* files);

// The name of file n of a sub-folder (null for a single file or an n out of range).
const char* ViewerFileName(const ViewerFiles& files, uint32_t n);

// The full path of file n into out (260 bytes): the path itself for a single file, the
// sub-folder's path, "\" and the file's name otherwise. False when n is out of range or the
// path does not fit (out then holds as much as fits).
bool ViewerFilePath(const ViewerFiles& files, uint32_t n, char out[260]);

// The caption while file n is shown: the path's last part, without a final ".jpg" or ".jpeg"
// (in any letter case).
void ViewerCaption(const ViewerFiles& files, uint32_t n, char out[260]);

// One item of the viewer's menu, for AppendMenuA.
struct ViewerMenuItem {
    uint16_t id = 0;
    bool newColumn = false;  // MF_MENUBARBREAK
    char text[80] = {};
};

// The number of items: for a sub-folder one per file, then "画像を閉じる" when the display size
// setting is not 0 ("原寸").
int ViewerMenuItemCount(const ViewerFiles& files, int sizeChoice);
// Item i: a file's name without its ".jpg" (at most 33 bytes, whole characters, "&" doubled so
// that it shows as itself), for the first 36 a tab, "&" and A to Z then 0 to 9; id 41000 + i;
// every 32nd item starts a new column. After the files, 40080 "画像を閉じる".
ViewerMenuItem ViewerMenuItemAt(const ViewerFiles& files, int sizeChoice, int i);

// Results of LoadViewerFile besides the message codes it has shown (60, 61, 72).
constexpr int kViewerLoaded = 0;
constexpr int kViewerNoSuchFile = -1;  // n is not below the file count: nothing done

// Opens file n for reading (offering Retry with message 60 when access is denied, 61 when it
// cannot be opened otherwise) and decodes it into the slot with the wait cursor on. A decoder
// status other than 0 is message 72 with the status, a file that holds no picture message 72
// with 1. kViewerLoaded when the slot holds the picture.
int LoadViewerFile(const ViewerFiles& files, uint32_t n, DecodedImage* slot);

}  // namespace kv
