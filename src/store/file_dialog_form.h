// The form of `FileDialog`, the common open and save dialog of the file commands: which of
// its three flag sets a call asks for, the initial folder and the default extension. The
// dialog itself is store/win/file_dialog.h.
#pragma once

#include <cstdint>

namespace kv {

// The low 16 bits of FileDialog's flags choose the flag set.
enum : uint32_t {
    kFileDialogOpen = 0,       // open a catalogue; choose an image file (with kFileDialogImageFolder)
    kFileDialogNew = 1,        // a new catalogue
    kFileDialogExport = 2,     // the text export, with its template and hook
    kFileDialogImageFolder = 1u << 16,  // start in the image folder when one is set
    kFileDialogSave = 1u << 23,         // GetSaveFileName, else GetOpenFileName
};

// The Win32 OPENFILENAME flags of each set.
enum : uint32_t {
    kOfnOverwritePrompt = 0x00000002,
    kOfnHideReadOnly = 0x00000004,
    kOfnEnableHook = 0x00000020,
    kOfnEnableTemplate = 0x00000040,
    kOfnFileMustExist = 0x00001000,
    kOfnExplorer = 0x00080000,
};

struct FileDialogForm {
    char path[260];            // the initial name; the chosen path
    uint32_t ofnFlags;         // the flag set's Win32 flags
    bool save;
    bool custom;               // the set with the template and hook
    const char* title;
    const char* filter;        // pairs of NUL-terminated texts, ended by an empty one
    char defaultExtension[8];  // the filter's first pattern without "*."
    char folder[260];          // the folder it starts in
};

// The Win32 flags of the set the flags name (an unknown set: those of the open dialog).
uint32_t FileDialogSetFlags(uint32_t flags);
// The first pattern of a filter ("*.dat" of "標準(*.dat)\0*.dat\0...") without its "*.", cut
// to 7 bytes; empty when the pattern is not of that form.
void FilterDefaultExtension(const char* filter, char out[8]);
// Fills the form: the initial name, the flag set, the title and filter, the default extension
// and the folder: the catalogue's image folder with kFileDialogImageFolder when one is set,
// else ".".
void FillFileDialogForm(FileDialogForm* form, const char* initialName, uint32_t flags, const char* title,
                        const char* filter);

}  // namespace kv
