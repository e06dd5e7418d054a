// Record writing: every change to an open catalogue goes through here. New records go into a
// free place or at the end, rewritten movies move, freed records become free space that is
// merged and reused, free space at the end of the file is cut off, and every in-place change is
// preceded by a check that the bytes on disk are what memory believes.
//
// Ordering for safety: whatever the point at which a write sequence stops, the file stays a
// gap-free run of valid records in which the changed record has its old or its new form. So a
// moved record is written before its old place is marked free, a record rewritten in place is
// written with the free record that follows it in one write, and the file is cut only after
// the new copy stands.
#pragma once

#include <cstdint>

#include "store/file.h"
#include "store/model.h"

namespace kv {

// WriteRecordAt placements, besides an explicit offset.
constexpr uint32_t kPlaceChoose = 0;           // reuse free space, else the end of the file
constexpr uint32_t kPlaceEnd = 0xFFFFFFFE;     // at the end of the file
constexpr uint32_t kPlaceFail = 0xFFFFFFFF;    // fail at once
constexpr uint32_t kWriteFailed = 0xFFFFFFFF;  // WriteRecordAt's failure result

// FreeRecordAt mode bits (besides the record's kind bits in the low 16).
enum : uint32_t {
    kFreeMemoryOnly = 0x80000000,  // neither check nor mark on disk unless merged
    kFreeNoMerge = 0x40000000,
};

// The buffer in which a complete MovieRecord image is assembled; its staff entries hold person
// handles until CommitMovie turns them into file offsets. Two bytes of slack carry the free
// record written behind a record rewritten in place.
extern uint8_t MovieRecordBuffer[kMaxRecordLength + 4];
// Alias and setting records are built here.
extern uint8_t SmallRecordBuffer[kMaxSettingRecord + 1];

// The texts of the displayed movie.
struct CurrentRecord {
    uint16_t infoLength;       // information part (2T + 1) plus the staff memo block
    uint16_t supplementAt;     // where the supplementary information starts in `text`
    uint16_t imageNameAt;      // where the image file name starts (only with an image folder)
    uint16_t staffMemoLength;  // D, 0 without a block
    uint8_t flags;             // kHasImageName, kHasSupplement
    // information part, staff memo block, memo; NUL-terminated (the memo starts at infoLength)
    char text[kMaxRecordLength + 2];
};
enum : uint8_t {
    kHasImageName = 0x40,
    kHasSupplement = 0x80,
};
extern CurrentRecord CurrentRecordArea;

// What the windows do when the store changes a movie. Empty entries do nothing; the main
// window fills them in.
struct StoreNotifications {
    // The movie count went from 0 to 1: show and focus the title list (and leave the person
    // index).
    void (*firstMovie)() = nullptr;
    // Before a deletion: the movie to select afterwards when the title index shows the
    // movie's slot (the one at the selection, or the next when that is the movie itself);
    // *shown tells whether the slot is shown.
    Handle (*selectionAfterDelete)(Handle movie, bool* shown) = nullptr;
    // After a deletion: refresh the views (empty when no movie is left).
    void (*afterDelete)(bool empty, bool slotShown, Handle select) = nullptr;
    // After an undo: select and show the restored movie.
    void (*showMovie)(Handle movie) = nullptr;
};
extern StoreNotifications StoreNotify;

// --- free space and raw records ---
// Returns the offset written, or kWriteFailed (the `fatal I/O flag` is then set).
uint32_t WriteRecordAt(const void* buf, uint32_t length, uint32_t where);
// The offset of reused free space for a new record of `length` bytes, or 0: append at the end;
// kPlaceFail when the free space could not be checked or prepared.
uint32_t AllocateFileSpace(uint32_t length, uint32_t oldOffset);
int FreeRecordAt(uint32_t offset, uint32_t length, uint32_t mode);
void MergeFreeRecords();
// 0 when the RecordWord at `offset` is `expected` (always in recovery mode); otherwise message
// 254 (the program ends) and 1.
int VerifyRecordWord(uint32_t offset, uint16_t expected);

// --- changes of several writes (IntentRecords, format.h) ---
// Writes an intent record in free space or at the end: its offset, or kWriteFailed.
uint32_t WriteIntent(const Intent& intent);
// The change is complete: the intent's name is wiped and its bytes become free space. 0 or 1.
int ClearIntent(uint32_t intentAt);
// Writes the new form of the record of `oldWord` at `oldOffset` elsewhere (never over it, nor
// over the old space when it is already in the free list), with an intent to free the old
// one: the new record is written as free space first, then the intent, then the new record's
// word, alone. From that word on, a stop leaves both records and the intent, and the next load
// frees the old one. Its offset (the intent's in *intentAt), or kWriteFailed.
uint32_t WriteWithReplaceIntent(const uint8_t* buf, uint32_t length, uint32_t oldOffset, uint16_t oldWord,
                                uint32_t* intentAt);
// A record written anew elsewhere and the old one (of the kind bits and `length` bytes,
// not in the free list) freed, the whole as one change through a replace intent. The new
// offset, or kWriteFailed.
uint32_t RelocateRecord(const uint8_t* buf, uint32_t oldOffset, uint32_t oldLength, uint16_t kindBits);
// Before the references to a person record are moved to another one (a new record of the
// same person, or the person it is merged into): an intent that the next load moves the rest
// and frees the old record, should the change stop part way. The intent's offset, 0 when the
// old person has no record, or kWriteFailed.
uint32_t BeginRepointing(uint32_t oldOffset, uint32_t oldLength, uint32_t newOffset, uint32_t newLength);

// --- movies ---
// Fills a new movie node's fields from a record image (names, counts, summary, production year,
// staff entries as they are) and files its year and country (store/productions.h). The node
// is not linked. kNull when memory ran out.
Handle MakeMovieNode(const uint8_t* image, uint32_t fileOffset);
// Stores the image in MovieRecordBuffer as a new movie (0, 0) or as the rewrite of the record
// at oldOffset (oldLengthAndFlag: old length in the low 16 bits, 1 in the high 16).
Handle CommitMovie(uint32_t oldOffset, uint32_t oldLengthAndFlag);
Handle RewriteMovie(Handle movie);
void RemoveMovieNode(Handle movie);
// The delete command for the movie a pane shows (kNull: none); asks message 33 first. 0 when
// the movie was deleted; 1 when nothing was (no movie, declined, recovery mode, memo editing,
// or a failure to free its record, reported where it was found: the movie is left as it was).
int DeleteMovie(Handle movie);
// The movie deleted last comes back as a new movie: its node, kNull when there was none or it
// could not be restored.
Handle UndoDelete();
// Reads 9 + 5N bytes and checks them against the node: 5N, -1 on a read error, -2 (message 46)
// when they disagree.
int ReadMovieFixedPart(uint8_t* buf, Handle movie, Handle person);
// mode 0: information part, staff memo block and memo; otherwise the information part and the
// block's head (mode 1: the whole block). 0, or 1 on a read error.
int ReadMovieInfo(CurrentRecord* out, Handle movie, int mode);
// The personal information into buf (NUL-terminated); its length, or -1 on a read error.
int ReadPersonInfo(Handle person, char* buf);

// Frees the old copy of a record whose new copy stands elsewhere. When its free node cannot be
// had (memory ran out) the old copy is marked free on file all the same, since a load would
// otherwise find the record twice, and the `fatal I/O flag` is set: the free list no longer
// holds all of the file's free space. 0, or 1 with the flag set.
int FreeReplacedRecord(uint32_t offset, uint32_t length, uint16_t kindBits);

// --- persons, definitions, aliases ---
// Frees a person's record and node (the placeholder has neither); the undo of a deletion goes
// with it, since the deleted movie names its persons by handle. 0, or 1 when the record could
// not be freed.
int DeletePerson(Handle person);
// Into the catalogue: the record's offset (stored in the node) or kWriteFailed. Into another
// file (appended): 0, or 1 on a write error.
uint32_t WriteDefinition(FileObject* target, Handle node, uint16_t kindBits);
// Frees the record of a node that is no longer linked, and the node.
void DeleteDefinition(Handle node, uint16_t kindBits);
int RewriteDefinitionCode(Handle node, uint16_t kindBits);
Handle InsertAliasGroup(Handle firstMember, Handle group, uint32_t* sizeOut);
void DeleteAliasGroup(Handle group);
// Builds the group's AliasRecord in SmallRecordBuffer (at most 50 members); its length.
uint32_t BuildAliasRecord(Handle group, bool onlyWithAppearances);


// The kind bits of a definition table's records.
inline uint16_t DefinitionKindBits(bool genre) { return genre ? kBitsGenre : kBitsStaffOrItem; }

}  // namespace kv
