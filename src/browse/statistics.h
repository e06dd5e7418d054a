// Figures of the statistics window that come straight from the model: the file information.
#pragma once

#include <cstdint>

namespace kv {

// Persons that appear in at least one movie.
uint32_t PersonsWithAppearances();
// The bytes of the catalogue's free (deleted) records.
uint32_t FreeRecordBytes();
// The file information text: movies, persons with appearances, file size and free bytes, each
// number right-aligned to the width of the file size.
void FormatFileInfo(char* out, int size);

}  // namespace kv
