// The merge of two person records that turn out to be one person: every movie of the merged
// person names the kept person afterwards (a movie that listed both under one staff type keeps
// one entry, its staff memos renumbered), the alias groups are fixed up, and the merged record
// is freed. Also the staff memo block builder that the merge and the staff memo dialog share.
#pragma once

#include <cstdint>

#include "store/model.h"

namespace kv {

// Merges person `from` (A) into person `into` (B). For each movie of A: when some staff type
// of A's entries also names B, those entries of A go and the record is rebuilt (`RewriteMovie`,
// announced through PersonEditNotify.movieReplaced); otherwise A's entries are patched in place
// to name B. A's alias group is rebuilt around B first (when B has no movie, as soon as A's
// first movie names B), so that at a stop it names persons that movies name; then the staff
// movie list is told that B replaces A, and A is deleted. 0 on success; 1 when a read, a write, a check of a record
// against memory (message 46) or memory itself failed, which stops the merge where it is
// (every record on file stays whole, in its old or its new form).
int MergePersons(Handle from, Handle into);

// The memo of one staff row (not NUL-terminated; length 0 for none).
struct StaffMemoText {
    const uint8_t* text;
    uint32_t length;
};

// Builds the StaffMemoBlock of `rows` staff rows (row i is staff position i + 1) into out: one
// entry per row with a memo (at most 31 bytes, whole characters; bytes below 0x20 become
// blanks), a blank when the entries end on an odd count, the head with the block length. Returns
// the block length D; 0 when no row has a memo (no block); -1 when the head and the entries
// exceed `room` bytes (at most 1022).
int BuildStaffMemoBlock(uint8_t* out, const StaffMemoText* memos, int rows, uint32_t room);

}  // namespace kv
