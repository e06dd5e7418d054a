// Text export: the whole catalogue as tab-separated Shift-JIS text with CR LF line ends. One
// header line; optionally the persons with their personal information and the alias groups;
// then every movie with its main line, staff lines and, optionally, its memo. The end of the
// staff lines and of each memo is marked by a TAB before the line break.
#pragma once

#include <cstdint>

#include "store/model.h"

namespace kv {

// Marks (alias flag kSameName) every person with appearances whose written name another such
// person shares: across all slots for names beginning with a byte above 0x83, within the slot
// for the others. 0, or 1 when memory ran out.
int MarkSameNames();
// The name, or for a same-name person the name followed by its reading in parentheses.
// `out` holds at least 256 bytes.
const char* PersonDisplayName(Handle person, char* out);
// "\t%s\t%.*s" (item name, value) for every entry of a text item list; returns the bytes
// written. Entries that would not fit in `room` bytes (with the NUL) are dropped.
int FormatItemFields(char* out, int room, const char* items, const DefinitionTable* table);
// Writes the export of the open catalogue to `path`: with the memos and with the person list
// when asked. 0 on success, 1 when the file could not be made or written (reported).
int ExportText(const char* path, bool memos, bool persons);

}  // namespace kv
