// The file dialog's form.
#include "store/file_dialog_form.h"

#include <cstring>

#include "base/text.h"
#include "store/model.h"

namespace kv {

uint32_t FileDialogSetFlags(uint32_t flags) {
    // The image folder and save bits lie above the low 16, so they do not affect the choice:
    // 0x800001 still selects the new-catalogue set.
    switch (flags & 0xFFFF) {
    case kFileDialogNew: return kOfnOverwritePrompt | kOfnHideReadOnly;
    case kFileDialogExport:
        return kOfnExplorer | kOfnEnableTemplate | kOfnEnableHook | kOfnHideReadOnly | kOfnOverwritePrompt;
    default: return kOfnFileMustExist | kOfnHideReadOnly;
    }
}

void FilterDefaultExtension(const char* filter, char out[8]) {
    out[0] = 0;
    if (!filter) return;
    // The pattern begins after the label's NUL, so a filter that is not null must hold at least
    // one label and pattern pair.
    const char* pattern = filter + std::strlen(filter) + 1;
    if (pattern[0] != '*' || pattern[1] != '.') return;
    const char* ext = pattern + 2;
    // Seven bytes at most leave room for the NUL. "*.jpg;*.bmp" gives "jpg", and "*.*" gives an
    // empty extension.
    size_t n = 0;
    while (n < 7 && ext[n] && ext[n] != ';' && ext[n] != '*' && ext[n] != '?') ++n;
    std::memcpy(out, ext, n);
    out[n] = 0;
}

void FillFileDialogForm(FileDialogForm* form, const char* initialName, uint32_t flags, const char* title,
                        const char* filter) {
    // This wipes the path too, so initialName must not point into the form.
    std::memset(form, 0, sizeof *form);
    CopyWholeChars(form->path, initialName ? initialName : "", sizeof form->path);
    form->ofnFlags = FileDialogSetFlags(flags);
    form->save = (flags & kFileDialogSave) != 0;
    form->custom = (flags & 0xFFFF) == kFileDialogExport;
    // Title and filter are kept as pointers, so both texts must outlive the form's use.
    form->title = title;
    form->filter = filter;
    FilterDefaultExtension(filter, form->defaultExtension);
    const char* folder = ".";
    if ((flags & kFileDialogImageFolder) && Model.imageFolder != kNull) {
        const char* text = reinterpret_cast<const char*>(ArenaPtr(Model.imageFolder));
        if (text[0]) folder = text;
    }
    CopyWholeChars(form->folder, folder, sizeof form->folder);
}

}  // namespace kv
