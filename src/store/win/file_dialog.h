// `FileDialog`: the common open and save dialog of the file commands (new, open, the text
// export, the image file of a movie). It runs over the current modal owner with the modeless
// tool windows hidden, counts as a modal level, and gives the focus back after Cancel.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <cstdint>

#include "store/file_dialog_form.h"

namespace kv {

// The template and hook of the set that has them (kFileDialogExport): the caller's.
struct FileDialogExtension {
    const char* templateName;
    LPOFNHOOKPROC hook;
};

// The flags: the set (kFileDialogOpen, kFileDialogNew, kFileDialogExport), kFileDialogSave,
// kFileDialogImageFolder. `path` (260 bytes) holds the initial name and receives the chosen
// path; the filter is pairs of texts ended by an empty one. True when the user chose a file.
bool FileDialog(char path[260], uint32_t flags, const char* title, const char* filter,
                const FileDialogExtension* extension = nullptr);

// The filter of the catalogue dialogs: "標準(*.dat)" / "*.dat" / "すべて(*.*)" / "*.*".
extern const char kCatalogueFilter[];

}  // namespace kv
