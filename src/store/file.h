// The file access layer: every catalogue read and write goes through here. Opening retries on
// the user's request, closing writes the header back when it changed, and every failed read,
// write or seek is reported once (message 62) and sets the `fatal I/O flag`, after which the
// program ends at the next close. In recovery mode writes to the catalogue are no-ops.
//
// Catalogue reads go through a window of the file held in memory, so a run of small reads at
// rising offsets costs one system read per window; writes keep the window true.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "store/format.h"

namespace kv {

// A position meaning "where the previous read or write ended": no seek is made.
constexpr uint32_t kCurrentPosition = 0xFFFFFFFE;

struct FileObject {
    OsFile handle = kNoFile;
    char path[260] = {};
    // The part of `path` after the drive prefix and the last "\" (or "/"); the whole path
    // when it has none.
    const char* displayName = path;
};

// The open catalogue and the state kept beside it.
extern FileObject Catalogue;
extern FileHeader CurrentHeader;    // the header as the program uses and changes it
extern FileHeader HeaderAtOpen;     // copy taken when the file was applied, compared at close
extern uint32_t CatalogueSize;      // the file's size as the store knows it

// Where the display name of a path starts.
const char* DisplayNameOf(const char* path);

// CreateFileA with read/write access and read sharing; on failure asks message 60 (access
// denied) or 61 with Retry and Cancel until the user gives up. 0 on success, 1 given up.
int OpenFile(FileObject* file, const char* path, uint32_t disposition, uint32_t flagsAndAttributes);
// Opens the file as the catalogue with read access only, for work that never changes it (the
// tool's reading commands): until it is closed, writes and cuts to it succeed without writing,
// as in recovery, and its header is not written back. 0, or 1 (no message) when it cannot be had.
int OpenCatalogueForReading(const char* path);
// Whether the open catalogue came from OpenCatalogueForReading.
extern bool CatalogueReadOnly;
// 0, or 1 when the handle could not be closed (message 63). Closing a closed object does
// nothing. For the catalogue the header is written first when it differs from HeaderAtOpen.
// Ends the program when the `fatal I/O flag` is set.
int CloseFile(FileObject* file);
// Reads from the catalogue. 0 or 1 (reported: a failed seek, a failed read, or fewer bytes).
int ReadAt(void* buf, uint32_t count, uint32_t position);
// 0 or 1 (reported). Writes to the catalogue in recovery mode succeed without writing.
int WriteAt(FileObject* file, const void* buf, uint32_t count, uint32_t position);
int SeekTo(FileObject* file, uint32_t position);
// Cuts the catalogue at the position. A failure of the cut itself is message 200 with 4.
int TruncateAt(uint32_t position);
// Message 62 with "%s Seek = 0x%X Err = %d %s"; sets the `fatal I/O flag`.
void ReportIoError(FileObject* file, const char* operation, uint32_t position);

// Forgets the read window (the file was changed behind the layer's back, or closed).
void DropReadWindow();
// Reads the whole catalogue into memory so that reads in any order are served from there
// (the optimiser and the text export walk the file in index order, not in file order).
// False when the memory cannot be had; reads then go through the window as before.
bool HoldWholeCatalogue();
// While set, opening the catalogue reads it whole at once (when the memory can be had), so that
// a load followed by the optimiser or the export reads the file once; HoldWholeCatalogue then
// keeps that copy.
void HoldWholeCatalogueOnOpen(bool hold);
void ReleaseWholeCatalogue();
// The bytes at `offset` in the copy held in memory, or null when no copy holds them.
const uint8_t* HeldCatalogueBytes(uint32_t offset, uint32_t length);

}  // namespace kv
