// Buffered sequential output for the optimiser and the definitions it writes: records are
// collected in a large buffer and written in big pieces at the file's current position.
#pragma once

#include <cstdint>

#include "store/file.h"

namespace kv {

// Takes the output buffer: 128 KiB, else 64 or 32 KiB; without any the output is unbuffered.
// Returns its capacity (0 for none).
uint32_t AcquireOutputBuffer();
void ReleaseOutputBuffer();
// Appends at the current position through the buffer; 0, or 1 on a write error.
int AppendBuffered(FileObject* file, const void* bytes, uint32_t length);
// Writes what waits in the buffer; 0 or 1.
int FlushBuffered(FileObject* file);

}  // namespace kv
