// The in-memory catalogue model: one node per movie and person, kept in 45 + 45 sorted slot
// lists; the links from persons to the movies they appear in; alias groups; the genre, staff
// type and detail item tables; usage flags and counters. Long texts (year and country,
// supplementary information, staff memos, memo, personal information) stay in the file.
//
// Every node lives in the arena and is named by a Handle. Node records are packed: the arena
// hands out even-sized pieces, so fields are read and written by value, never by reference.
#pragma once

#include <cstdint>
#include <cstring>

#include "index/reading.h"
#include "store/arena.h"
#include "store/format.h"

namespace kv {

#pragma pack(push, 1)

// One per MovieRecord. One allocation holds these fields, the names (reading NUL title NUL)
// and the staff entries (type byte and PersonNode handle, 5 bytes each).
struct MovieNode {
    Handle next, prev;          // neighbours in the slot list
    uint32_t fileOffset;        // of its MovieRecord
    uint8_t readingLength;      // with its NUL: the title starts this far into the names
    uint8_t staffCount;         // N
    uint16_t staffOffset;       // where the staff entries start, from the node's start
    uint16_t recordLength;
    uint16_t fixedLength;       // 5N + L
    uint32_t summary;           // date, staff memo and direct-form bits, GenreCode (below)
    uint16_t productionYear;    // 0 if none
    uint8_t infoHalf;           // T: the information part is 2T + 1 bytes
    char names[1];
};

// One per PersonRecord (and the placeholder person). One allocation holds these fields and
// the names (reading NUL name NUL).
struct PersonNode {
    Handle next, prev;
    uint32_t fileOffset;        // 0 for the placeholder person
    uint8_t readingLength;
    uint8_t aliasFlags;         // kAliasMember, kAliasFirst, kSameName
    uint16_t infoLength;        // personal information bytes in the record
    Handle appearances;         // first AppearanceLink, newest first
    char names[1];
};

struct AppearanceLink {
    Handle next;
    Handle movie;
    uint8_t staffType;
};

// The members of one AliasRecord; `members` holds `memberCount` PersonNode handles.
struct AliasGroup {
    Handle next;
    uint32_t fileOffset;
    uint16_t memberCount;
    Handle members[1];
};

// A genre, staff type or detail item.
struct DefinitionNode {
    Handle next;
    uint32_t fileOffset;
    uint8_t code;
    uint8_t order;
    uint8_t recordLength;  // of its record, 0 until written (a stored name may hold a NUL)
    char name[kMaxDefinitionName + 1];
};

struct FontNode {
    Handle next;
    uint32_t recordOffset;     // 0 when not stored
    uint8_t id;                // 255: not stored yet; 0: the built-in face
    uint8_t recordLength;      // of its record, 0 when not stored
    char face[kMaxFontFace + 1];
};

struct FreeNode {
    Handle next;
    uint32_t offset;
    uint16_t length;
};

struct YearNode {
    Handle next;
    Handle months;
    uint16_t year;
};
struct MonthNode {
    Handle next;
    Handle movies;
    uint16_t month;
};
struct MovieLink {
    Handle next;
    Handle movie;
};

#pragma pack(pop)

constexpr uint32_t kMovieNodeHead = offsetof(MovieNode, names);
constexpr uint32_t kPersonNodeHead = offsetof(PersonNode, names);
constexpr uint32_t kAliasGroupHead = offsetof(AliasGroup, members);

// MovieNode summary bits.
enum : uint32_t {
    kSummaryDateMask = 0x001FFFFF,
    kSummaryStaffMemo = 0x00400000,
    kSummaryDirectForm = 0x00800000,
    kSummaryGenreShift = 24,
};
inline uint32_t MovieDate(const MovieNode* m) { return m->summary & kSummaryDateMask; }
inline uint8_t MovieGenre(const MovieNode* m) { return static_cast<uint8_t>(m->summary >> kSummaryGenreShift); }

// PersonNode alias flags.
enum : uint8_t {
    kAliasMember = 0x80,
    kAliasFirst = 0x40,
    kSameName = 0x20,
};

inline const char* MovieReading(const MovieNode* m) { return m->names; }
inline const char* MovieTitle(const MovieNode* m) { return m->names + m->readingLength; }
inline const char* PersonReading(const PersonNode* p) { return p->names; }
inline const char* PersonName(const PersonNode* p) { return p->names + p->readingLength; }
// Length of reading NUL name NUL.
uint32_t NamesLength(const char* names);

// Staff entry i of a movie node: its type and person handle.
inline uint8_t* StaffAt(MovieNode* m, int i) {
    return reinterpret_cast<uint8_t*>(m) + m->staffOffset + kStaffEntrySize * i;
}
inline uint8_t StaffType(MovieNode* m, int i) { return StaffAt(m, i)[0]; }
inline Handle StaffPerson(MovieNode* m, int i) { return ReadU32(StaffAt(m, i) + 1); }
inline void SetStaff(MovieNode* m, int i, uint8_t type, Handle person) {
    EncodeStaffEntry(StaffAt(m, i), type, person);
}
inline uint32_t MovieNodeSize(const MovieNode* m) {
    return m->staffOffset + kStaffEntrySize * m->staffCount;
}
inline uint32_t PersonNodeSize(const PersonNode* p) { return kPersonNodeHead + NamesLength(p->names); }

// ---------------------------------------------------------------------------------------------
// Tables
// ---------------------------------------------------------------------------------------------

struct DefinitionTable {
    Handle head;            // nodes in order-byte order
    uint8_t definedBit;     // in UsageFlags
    uint8_t usedBit;
    uint8_t codeMask;
    uint8_t familyBit;      // 0x08 for person detail items
};

struct GenreLevel {
    int32_t count;
    Handle byNumber[16];    // entry G: genre G (entry 0 unused)
    Handle byOrder[16];     // display order; entry i has order byte i
};

enum : uint8_t {
    kUsageStaffUsed = 0x01,
    kUsageStaffDefined = 0x02,
    kUsageItemUsed = 0x04,
    kUsageItemDefined = 0x08,
    kUsageGenreUsed = 0x10,
};

// ResultItem: an entry of the item array (a movie or person and its sort key).
struct ResultItem {
    Handle node;
    uint32_t key;
};

// Everything the store keeps for the open catalogue (zeroed by ResetModel).
struct CatalogueModel {
    uint32_t movieCount;
    Handle movieLists[kSlotCount];
    Handle personLists[kSlotCount];
    Handle aliasGroups;          // ordered by the reading of their first members
    DefinitionTable staffTypes;
    DefinitionTable movieItems;
    DefinitionTable personItems;
    GenreLevel genres[2];        // level 1 (genre 1) and level 2
    uint8_t usage[64];
    uint16_t genreCodeCounts[256];
    Handle fonts;                // the font list; after a reset only the built-in face
    Handle freeRecords;          // FreeRecordList, ascending offset
    uint32_t undoOffset;         // the movie record deleted last (0 = nothing to undo)
    uint32_t undoLength;
    Handle imageFolder;          // a copy of the folder SettingRecord's text, or kNull
    uint32_t imageFolderLength;  // bytes allocated for it
    uint32_t imageFolderOffset;
    Handle placeholderPerson;
    Handle viewingDates;         // ViewingDateIndex years, when built
    bool viewingDatesBuilt;
};

extern CatalogueModel Model;
// Empties the model: arena wiped, tables, lists and counters cleared, the font list reduced to
// the built-in face, the year and country lists emptied; then kCatalogueReset is announced
// (store/changes.h).
void ResetModel();

// ---------------------------------------------------------------------------------------------
// Slot lists
// ---------------------------------------------------------------------------------------------
enum NodeKind { kPersonKind, kMovieKind };

// Creates a node in its sorted place: ascending bytes of reading NUL name NUL, compared over
// the new key's length. A movie goes after its equals; for a person an existing equal node is
// returned instead. `staffRoom` is the number of staff entries to make room for (movies).
// kNull when memory is exhausted.
Handle InsertNamed(Handle* list, const char* names, NodeKind kind, uint32_t fileOffset, int staffRoom);
// Allocates a node without linking it (the load pass links its nodes in bulk).
Handle NewNamedNode(const char* names, NodeKind kind, uint32_t fileOffset, int staffRoom);
// Links an unlinked node in its sorted place, after the nodes with equal names.
void LinkNamed(Handle* list, Handle node, NodeKind kind);
// Links `node` directly after `after` (or at the head when `after` is kNull).
void LinkAfter(Handle* list, Handle after, Handle node);
// Takes a node out of its list; a node without a previous one must be the head (else message
// 200 with 1). With a size the node's memory is freed.
void UnlinkNode(Handle* list, Handle node, uint32_t size);

// The slot list of a node's names.
int SlotOfNames(const char* names);
// Compares two name keys (reading NUL name NUL) as bytes; the NULs order a prefix first.
int CompareNames(const char* a, const char* b);
// Sets the "used" bit of every detail item whose code byte occurs in a text item list.
void MarkItemsUsed(const uint8_t* text, uint32_t length);

// ---------------------------------------------------------------------------------------------
// Persons, appearances, aliases
// ---------------------------------------------------------------------------------------------
// A link (movie, staff type) at the front of the entry's person's list; false on no memory.
bool AddAppearance(Handle person, uint8_t staffType, Handle movie);
void RemoveAppearances(Handle person, Handle movie);
// The person's group, or kNull when it is no alias member.
Handle AliasGroupOf(Handle person);
inline uint32_t AliasGroupSize(int members) { return kAliasGroupHead + 4u * static_cast<uint32_t>(members); }
inline Handle AliasMember(const AliasGroup* g, int i) {
    return ReadU32(reinterpret_cast<const uint8_t*>(g) + kAliasGroupHead + 4 * i);
}
inline void SetAliasMember(AliasGroup* g, int i, Handle person) {
    WriteU32(reinterpret_cast<uint8_t*>(g) + kAliasGroupHead + 4 * i, person);
}
// Puts a group into the alias list after groups whose first member has a reading less than or
// equal to its own.
void LinkAliasGroup(Handle group);
// The placeholder person "?" (created on first use, in slot 44), kNull on no memory.
Handle PlaceholderPerson();

// ---------------------------------------------------------------------------------------------
// Definitions, genres, fonts
// ---------------------------------------------------------------------------------------------
Handle NewDefinitionNode(const char* name);
// Inserts a named definition. codeWord: code in the low byte, wanted order in the high byte.
// *result: 0 inserted; 1 a node of that name exists (returned); -1 the code's slot is defined
// already; -2 the detail item table holds 7; -3 out of memory.
Handle InsertDefinition(DefinitionTable* table, const char* name, uint16_t codeWord, int* result);
// The name of the node whose code agrees with `code` in the table's mask; when none, "?" for a
// plain code and null for a code marked by adding 256.
const char* DefinitionName(const DefinitionTable* table, int code);
// "" for G = 0, "?" when genre G is not defined, else its name.
const char* GenreName(const Handle byNumber[16], int g);
// G (1-15) when a genre of the level has exactly this name; else 16 + the lowest free number,
// or 32 when all 15 are used.
int FindGenreByName(const Handle byNumber[16], const char* name);
// The font node with this face or id (kNull when none); AddFont puts a new face (id 255) at
// the front.
Handle FindFontByFace(const char* face);
Handle FindFontById(uint8_t id);
Handle AddFont(const char* face);

// ---------------------------------------------------------------------------------------------
// Display helpers
// ---------------------------------------------------------------------------------------------
// Formats one TextItemList entry: label and "：" then the text, cut to the room. Returns the
// next entry; *labelLength and *outLength receive the label's and the whole output's length.
const char* FormatTextItem(char* out, const char* entry, int room, int* labelLength, int* outLength);
// The entries separated by CR LF. Display use (definitions null): a repeated item code has its
// label blanked. Edit use (mode 1, definitions given): a line "name：" for each defined item
// the text does not use is added.
void FormatTextItemList(char* out, const char* text, int room, const DefinitionTable* definitions, int mode);

// ViewingDateIndex: adds the movie under its year and month; 1 when memory is exhausted.
int ViewingDateIndexAdd(Handle movie);
// Removes it again; false when it is not there.
bool ViewingDateIndexRemove(Handle movie);

// The item array (capacity 512, doubling while below the count and below 4096); null after
// message 85 when even 512 items cannot be had.
ResultItem* AllocItemArray(int count);
int ItemArrayCapacity();
void FreeItemArray();

// Takes the byte at `from` out of an array of `length` bytes (closing the gap) and, when `to`
// is not negative, inserts it at `to`.
void MoveByteWithin(uint8_t* array, int from, int to, int length);

}  // namespace kv
