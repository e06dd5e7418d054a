// Person records outside the movie dialog: finding a person by reading and name, writing a
// person's record, patching the staff entries of a movie that name a person, and re-pointing
// every reference to a person (the staff entries of its movies and its alias group) at another
// node or at a new record of the same node. The staff information dialog, the person merge and
// the movie dialog's staff rows share these.
//
// Every write keeps the file loadable at any point, a torn one too: a new person record is
// written before anything refers to it, references change one record at a time (a two-byte
// word in place, or the record written anew before the old one is freed), and the old person
// record is freed only after nothing refers to it any more.
#pragma once

#include <cstdint>

#include "store/model.h"

namespace kv {

// What the windows do when persons, movies or alias groups are replaced under them. Empty
// entries do nothing; the shell fills them in.
struct PersonEditNotifications {
    // `old` gives way to `now` and is about to be deleted: the staff movie list shows `now`
    // when it showed `old`.
    void (*personReplaced)(Handle old, Handle now) = nullptr;
    // A movie was replaced by a new node (its record was rebuilt): every pane whose selected
    // entry was `old` selects `now`.
    void (*movieReplaced)(Handle old, Handle now) = nullptr;
    // An alias group was made, extended or dissolved: the staff movie list is refreshed when
    // its person is one of `members`.
    void (*aliasGroupChanged)(const Handle* members, int count) = nullptr;
};
extern PersonEditNotifications PersonEditNotify;

// The first person of the slot lists whose reading and name are `names` (reading NUL name NUL),
// other than `except` and the placeholder "?"; kNull when none.
Handle FindPersonByNames(const char* names, Handle except);

// A new person node of these names (reading NUL name NUL) without a record, linked after its
// equals: never an existing node, the placeholder "?" included. kNull when memory ran out.
Handle NewPersonNode(const char* names);

// Writes a new PersonRecord for the node (its names and the encoded personal information) at a
// place the store chooses. On success the node's file offset and information length become the
// new ones and the offset is returned; kWriteFailed otherwise (the node is left as it was).
uint32_t WritePersonRecord(Handle person, const char* info, uint32_t infoLength);

// The staff entries of movie M that name `from` are set to name `to`, in memory and on file.
// `fixed` holds M's head and staff entries as ReadMovieFixedPart read them; a record whose
// entries are still in the older form is converted to the direct form (its MovieWord too).
// Nothing is written when the file already says what memory says. An entry whose offset keeps
// its upper two bytes is changed in place by one two-byte write; otherwise the record is
// written anew (the node keeps it, at its new offset) before the old one is freed, since a
// torn write inside an offset would leave it naming no person.
// 0, or 1 when a write failed (memory then still names `from`).
int PatchMovieStaff(Handle movie, uint8_t* fixed, Handle from, Handle to);

// Re-points a person: every movie and the alias group that refer to `old` refer to `now`
// afterwards, in memory and on file (`now` may be `old` itself with a new record offset); the
// group is re-pointed just before the last movie, so that some movie names the record the
// group names throughout. When the two are different nodes, `now` (a new node without
// appearances) takes over the appearance links and the alias marks of `old`. A movie whose record disagrees with memory
// (message 46) is skipped and keeps naming `old`, with its links. Returns -1 on a read or write
// failure, else the number of skipped movies (only 0 is full success).
int RepointPerson(Handle old, Handle now);

// The length of a person's record.
uint32_t PersonRecordLength(const PersonNode* p);

}  // namespace kv
