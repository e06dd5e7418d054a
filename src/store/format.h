// The catalogue file: every layout, constant, bit and default of the ".dat" format.
//
// A catalogue is a 64-byte FileHeader followed without gaps by variable-length records up to
// the end of the file. Records refer to each other by absolute file offsets (staff entries and
// alias members point at person records) or by small codes (genres, staff types, detail items,
// fonts). All integers are little-endian, all text is Shift-JIS (CP932), every count is in bytes,
// and a record offset counts from the record's first byte (its RecordWord).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kv {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the file layout is read in place");

// ---------------------------------------------------------------------------------------------
// FileHeader (64 bytes at offset 0)
//
//  OFFSET SIZE  FIELD
//     0    8    magic "Kinovar\0", compared as 8 bytes
//     8    2    version 0x0503: written at creation and set in memory at every open
//    10    2    CatalogueFlags (bits below)
//    12   12    six colour pairs, one per display area (index list, title, information, staff,
//               memo, edit field): low byte text colour, high byte background colour, both
//               indices into the 20-colour palette
//    24   12    six font words: low byte character height in pixels, high byte font id (0 is the
//               built-in "ＭＳ 明朝"; others are named by font SettingRecords). Words 0-4 belong to
//               areas 0-4; word 5 is written at creation and otherwise unused
//    36    1    reserved (0)
//    37    1    last movie slot: IndexSlot of the movie registered or changed last
//    38    4    last movie offset: that movie's record offset
//    42    4    reserved (0)
//    46    3    StaffNameDelimiter: one character and NUL; empty = one staff name per line
//    49    5    staff list column widths in pixels: name, reading, staff type, personal
//               information, staff memo
//    54   10    reserved (0)
// ---------------------------------------------------------------------------------------------
#pragma pack(push, 1)
struct FileHeader {
    char magic[8];
    uint16_t version;
    uint16_t flags;
    uint16_t colourPairs[6];
    uint16_t fontWords[6];
    uint8_t reserved36;
    uint8_t lastMovieSlot;
    uint32_t lastMovieOffset;
    uint8_t reserved42[4];
    char staffNameDelimiter[3];
    uint8_t columnWidths[5];
    uint8_t reserved54[10];
};
#pragma pack(pop)
static_assert(sizeof(FileHeader) == 64, "FileHeader is 64 bytes");
static_assert(offsetof(FileHeader, lastMovieOffset) == 38, "header layout");
static_assert(offsetof(FileHeader, staffNameDelimiter) == 46, "header layout");
static_assert(offsetof(FileHeader, columnWidths) == 49, "header layout");

constexpr uint32_t kHeaderSize = 64;
extern const char kCatalogueMagic[8];     // "Kinovar\0"
extern const char kOldCatalogueMagic[8];  // "Kinojrnl": the older format, refused
constexpr uint16_t kFormatVersion = 0x0503;
// The largest file the store handles; offsets and sizes above it are refused.
constexpr uint32_t kMaxFileSize = 0xFFFFE5FF;

// CatalogueFlags (header offset 10). Bits 7-15 are preserved unchanged.
enum : uint16_t {
    kFlagGenre1Field = 0x0001,
    kFlagGenre2Field = 0x0002,       // only valid with kFlagGenre1Field
    kFlagSupplementField = 0x0004,
    kFlagPersonalInfoField = 0x0008,
    kFlagMemoTabWidth4 = 0x0010,     // `MemoTabWidth4`: memo tab stops every 4 characters
    kFlagNoPresetViewingDate = 0x0020,
    kFlagStaffMemoField = 0x0040,
};

// Display areas of the colour pairs and font words.
enum DisplayArea { kAreaIndexList, kAreaTitle, kAreaInfo, kAreaStaff, kAreaMemo, kAreaEdit };
constexpr int kPaletteSize = 20;
extern const uint16_t kDefaultColourPairs[6];
extern const uint8_t kDefaultColumnWidths[5];
constexpr uint8_t kMinColumnWidth = 10;
constexpr uint8_t kMaxColumnWidth = 150;

// `BaseFontHeight` and `FontStep` from the screen's vertical dots per inch, and the default
// character height of a new catalogue's font words (their sum).
int BaseFontHeight(int dpi);
int FontStep(int dpi);
int DefaultCharHeight(int dpi);

// The header of a new catalogue: zero but for the magic, the version, the default colour pairs
// and six font words of font id 0 with the default character height.
void MakeNewHeader(FileHeader* h, int dpi);

// The repairs made when a file is opened: out-of-range colour pairs, last movie slot, column
// widths and delimiter bytes are replaced. Returns true if anything changed.
bool RepairHeader(FileHeader* h);

// ---------------------------------------------------------------------------------------------
// RecordWord: the first two bytes of every record.
//   bits 13-15  record kind 0-7
//   bits 0-12   record length including the RecordWord (kind 3: the word masked with 0x1FDF,
//               because bit 5 is a family flag there)
// ---------------------------------------------------------------------------------------------
enum RecordKind : uint8_t {
    kKindMovie = 0,
    kKindPerson = 1,
    kKindAlias = 2,
    kKindDefinition = 3,
    kKindSetting = 4,
    kKindFree = 5,
};

// Record kind bits as they stand in a RecordWord, used to build and check words.
enum : uint16_t {
    kBitsMovie = 0x0000,
    kBitsPerson = 0x2000,
    kBitsAlias = 0x4000,
    kBitsGenre = 0x6000,
    kBitsStaffOrItem = 0x6020,  // staff type or detail item definition (bit 5 set)
    kBitsSetting = 0x8000,
    kBitsFree = 0xA000,
};

constexpr uint16_t kDefinitionFamilyBit = 0x0020;
constexpr uint16_t kDefinitionLengthMask = 0x1FDF;
constexpr uint16_t kLengthMask = 0x1FFF;
// No record of any kind is longer (the movie record buffer and free records are sized by it).
constexpr uint32_t kMaxRecordLength = 6652;
extern const uint16_t kMaxLengthOfKind[8];

inline uint16_t ReadU16(const void* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline uint32_t ReadU32(const void* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void WriteU16(void* p, uint16_t v) { std::memcpy(p, &v, 2); }
inline void WriteU32(void* p, uint32_t v) { std::memcpy(p, &v, 4); }

inline int RecordKindOf(uint16_t word) { return word >> 13; }
inline uint32_t RecordLengthOf(uint16_t word) {
    return RecordKindOf(word) == kKindDefinition ? word & kDefinitionLengthMask : word & kLengthMask;
}
// Whether a record with this word, starting at `offset`, is valid in a file of `fileSize`
// bytes: length 2..6652, within its kind's maximum, ending inside the file.
bool RecordWordValid(uint16_t word, uint32_t offset, uint32_t fileSize);

// ---------------------------------------------------------------------------------------------
// MovieRecord (kind 0, at least 9 bytes)
//
//  OFFSET     SIZE   FIELD
//     0        2     RecordWord
//     2        2     MovieWord (bits below)
//     4        2     viewing date: year * 16 + month
//     6        1     staff count N
//     7        1     T: the information part is 2T + 1 bytes
//     8        1     GenreCode: genre 1 number in the high nibble, genre 2 in the low (0 = none)
//     9       5N     staff entries
//   9+5N       L     names part: reading NUL title NUL (the reading is a ReadingKey, 2-255 bytes)
//   9+5N+L   2T+1    information part: "year and country[TAB supplementary items]" NUL, then
//                    optionally the image file name NUL, padded with one NUL to odd length
//   next       D     StaffMemoBlock, only when MovieWord bit 14 is set
//   next     rest    movie memo, no NUL stored (may be empty)
// ---------------------------------------------------------------------------------------------
constexpr uint32_t kMovieHeadSize = 9;
enum : uint32_t {
    kMovieWordAt = 2,
    kMovieDateAt = 4,
    kMovieStaffCountAt = 6,
    kMovieInfoHalfAt = 7,
    kMovieGenreAt = 8,
};
enum : uint16_t {
    kMovieNamesLengthMask = 0x01FF,  // L
    kMovieDayShift = 9,              // bits 9-13: viewing day 0-31
    kMovieDayMask = 0x3E00,
    kMovieHasStaffMemo = 0x4000,     // a StaffMemoBlock follows the information part
    kMovieDirectStaff = 0x8000,      // staff entries in direct form
};
constexpr int kMaxStaff = 255;
constexpr uint32_t kStaffEntrySize = 5;

// The viewing date split over the date word and MovieWord, joined as a PackedDate
// (day in bits 0-4, month in bits 5-8, year in bits 9-20).
inline uint32_t MovieRecordDate(uint16_t dateWord, uint16_t movieWord) {
    uint32_t day = (movieWord & kMovieDayMask) >> kMovieDayShift;
    return day + static_cast<uint32_t>(dateWord & 0xF) * 32 + static_cast<uint32_t>(dateWord >> 4) * 512;
}
inline uint16_t DateWordOf(uint32_t packedDate) {
    return static_cast<uint16_t>(((packedDate >> 9) & 0xFFF) * 16 + ((packedDate >> 5) & 0xF));
}
inline uint16_t DayBitsOf(uint32_t packedDate) {
    return static_cast<uint16_t>((packedDate & 0x1F) << kMovieDayShift);
}

// ---------------------------------------------------------------------------------------------
// StaffEntry (5 bytes)
//   direct form (MovieWord bit 15 set): byte 0 staff type 0-63; bytes 1-4 PersonRecord offset
//   older form: byte 0 bits 6-7 staff type bits 0-1, bits 0-5 an index slot hint; bytes 1-4
//               bits 0-27 the offset, bit 28 staff type bit 5, bits 29-31 staff type bits 2-4
// ---------------------------------------------------------------------------------------------
struct StaffEntry {
    uint8_t type;
    uint32_t offset;
};
inline StaffEntry DecodeStaffEntry(const uint8_t* p, bool directForm) {
    uint32_t word = ReadU32(p + 1);
    if (directForm) return {p[0], word};
    uint8_t type = static_cast<uint8_t>((p[0] >> 6) | (((word >> 29) & 7) << 2) | (((word >> 28) & 1) << 5));
    return {type, word & 0x0FFFFFFF};
}
inline void EncodeStaffEntry(uint8_t* p, uint8_t type, uint32_t offset) {
    p[0] = type;
    WriteU32(p + 1, offset);
}

// ---------------------------------------------------------------------------------------------
// StaffMemoBlock (D bytes, D even, 6..1022)
//   0      1  0xFE, or 0xFF when bit 9 of D is set
//   1      1  D / 2, low 8 bits
//   2    ...  entries: staff position (1-based), length K (1-31), K bytes of text (no byte
//             below 0x20)
//   D-1  0/1  one blank when the entries end on an odd count
// ---------------------------------------------------------------------------------------------
constexpr uint32_t kMinStaffMemoBlock = 6;
constexpr uint32_t kMaxStaffMemoBlock = 1022;
constexpr uint32_t kMaxStaffMemoText = 31;
// The block length D from its first two bytes, or 0 when the first byte is not 0xFE/0xFF.
inline uint32_t StaffMemoBlockLength(const uint8_t* p) {
    if (p[0] != 0xFE && p[0] != 0xFF) return 0;
    return (static_cast<uint32_t>(p[1]) + (p[0] == 0xFF ? 256u : 0u)) * 2;
}
inline void WriteStaffMemoBlockHead(uint8_t* p, uint32_t d) {
    p[0] = (d & 0x200) ? 0xFF : 0xFE;
    p[1] = static_cast<uint8_t>((d / 2) & 0xFF);
}
// The memo of staff position `position` (1-based) inside a block, or null; *length receives
// its length. Entries that run past the block end the search.
const uint8_t* FindStaffMemo(const uint8_t* block, uint32_t blockLength, int position, uint32_t* length);

// ---------------------------------------------------------------------------------------------
// PersonRecord (kind 1): reading NUL, name NUL, personal information (a TextItemList with person
// detail item codes, to the end of the record, no NUL). At most 511 bytes.
// AliasRecord (kind 2): N >= 2 members of 5 bytes (a 0 byte, the PersonRecord offset); the
// first member is the group's representative. At most 50 members (252 bytes).
// ---------------------------------------------------------------------------------------------
constexpr int kMaxAliasMembers = 50;
constexpr uint32_t kAliasMemberSize = 5;

// ---------------------------------------------------------------------------------------------
// DefinitionRecord (kind 3, length 4 + name length, at most 31)
//   2  code byte   3  order byte   4  name, 1-27 bytes, no NUL
//   RecordWord bit 5 clear: a genre; code G * 16 = genre G of level 1, code G = genre G of
//     level 2 (G 1-15). Both nibbles set, or 0, is invalid.
//   RecordWord bit 5 set: code 0-63 a staff type; code 0x80 + attribute + slot a detail item
//     (attribute 0x00 text, 0x40 number, 0x60 date, 0x20 read as text; slot 1-7 movie items,
//     9-15 person items).
// ---------------------------------------------------------------------------------------------
constexpr int kMaxDefinitionName = 27;
constexpr int kMaxGenres = 15;
constexpr int kStaffTypeCodes = 64;
constexpr int kMaxDetailItems = 7;
enum : uint8_t {
    kDetailItemBit = 0x80,
    kAttributeMask = 0x60,
    kAttributeText = 0x00,
    kAttributeNumber = 0x40,
    kAttributeDate = 0x60,
    kDetailSlotMask = 0x0F,
    kPersonItemBit = 0x08,   // slots 9-15 belong to persons
};

// ---------------------------------------------------------------------------------------------
// TextItemList: entries of a code byte and text (bytes 0x20 and above) to the next code byte or
// the end. 0x10 an entry without an item name; 0x11-0x17 movie detail items of slots 1-7;
// 0x19-0x1F person detail items of slots 9-15. The list may begin with text without a code.
// ---------------------------------------------------------------------------------------------
enum : uint8_t {
    kItemUnnamed = 0x10,
    kItemCodeBase = 0x10,  // code byte = 0x10 | slot
};
inline bool IsItemCode(unsigned char c) { return c < 0x20 && c != 0; }

// ---------------------------------------------------------------------------------------------
// SettingRecord (kind 4, length 4 + text length, no NUL)
//   2 = 0, 3 = 0: the image folder path (1-259 bytes); at most one
//   2 = 1, 3 = font id 1-254: a font face name (1-31 bytes); one per id
// ---------------------------------------------------------------------------------------------
enum : uint8_t {
    kSettingImageFolder = 0,
    kSettingFont = 1,
};
constexpr int kMaxFolderPath = 259;
constexpr int kMaxFontFace = 31;
constexpr uint32_t kMaxSettingRecord = 263;

// FreeRecord (kind 5): only its RecordWord means anything. At most kMaxRecordLength bytes.
//
// IntentRecord: a FreeRecord of exactly 24 bytes whose body tells the next load how to finish
// a change that takes several writes, should the change stop part way. A reader that does
// not know it sees free space.
//   0   2  RecordWord 0xA018 (a free record of 24 bytes)
//   2   4  "KVIN"
//   6   1  kind: 1 replace (once the record at the new offset stands, the one at the old
//             offset goes), 2 re-point (every reference to the person record at the old
//             offset names the one at the new offset, then the old record goes)
//   7   1  0
//   8   4  old offset     12  2  the old record's RecordWord
//  14   4  new offset     18  2  the new record's RecordWord
//  20   4  FNV-1a of bytes 2-19 followed by the record's own offset (4 bytes), so that the
//          bytes of an intent seen at any other place, or with another length, mean nothing
// The change writes it before the write that would make its effect visible and wipes its
// name ("KVIN") once the change is complete; it then becomes free space like any other.
// ---------------------------------------------------------------------------------------------
constexpr uint32_t kIntentRecordLength = 24;
enum : uint8_t {
    kIntentReplace = 1,
    kIntentRepoint = 2,
};
struct Intent {
    uint8_t kind;
    uint32_t oldOffset;
    uint16_t oldWord;
    uint32_t newOffset;
    uint16_t newWord;
};
// The 24 bytes of an intent to be written at `at`.
void BuildIntentRecord(uint8_t* out, const Intent& intent, uint32_t at);
// Whether the 24 bytes read at `at` are a live intent; fills *out when they are.
bool ParseIntentRecord(const uint8_t* rec, uint32_t at, Intent* out);

// ---------------------------------------------------------------------------------------------
// Record builders (they write the whole record into `out` and return its length).
// ---------------------------------------------------------------------------------------------
uint32_t BuildDefinitionRecord(uint8_t* out, uint16_t kindBits, uint8_t code, uint8_t order,
                               const char* name);
uint32_t BuildPersonRecord(uint8_t* out, const char* reading, const char* name, const char* info,
                           uint32_t infoLength);
uint32_t BuildAliasRecordBytes(uint8_t* out, const uint32_t* offsets, int count);
uint32_t BuildSettingRecord(uint8_t* out, uint8_t code, uint8_t id, const char* text);
// The parts of a movie record, for BuildMovieRecord. Strings may be null (empty).
struct MovieStaffSpec {
    uint8_t type;
    uint32_t ref;          // the PersonRecord offset (or, in the record buffer, a person handle)
    const char* memo;      // staff memo, at most 31 bytes are kept; control bytes become blanks
};
struct MovieSpec {
    const char* reading = nullptr;  // a ReadingKey
    const char* title = nullptr;
    uint32_t date = 0;              // PackedDate, 0 = none
    uint8_t genreCode = 0;
    const MovieStaffSpec* staff = nullptr;
    int staffCount = 0;
    const char* yearCountry = nullptr;
    const char* supplement = nullptr;  // a TextItemList with movie item codes
    const char* imageName = nullptr;
    const char* memo = nullptr;
};
// A whole MovieRecord (direct form) into out; 0 when it does not fit in `room` or in the
// limits of the format (staff count, information part of 511 bytes, staff memo block).
uint32_t BuildMovieRecord(uint8_t* out, uint32_t room, const MovieSpec& m);

// A free record's word for a length (2..6652).
inline uint16_t FreeRecordWord(uint32_t length) { return static_cast<uint16_t>(kBitsFree + length); }

}  // namespace kv
