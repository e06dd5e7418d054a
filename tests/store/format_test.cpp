// The file layout: the worked examples byte for byte, record words, staff entries in both
// forms, staff memo blocks, header defaults and repairs.
#include "store/format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kv {
namespace {

// Each test builds a record or header in a local buffer and compares it with literal bytes, or
// reads it back through the matching decoder, so both directions are held to one layout.
// Multi-byte values are little-endian, and a record opens with a 16-bit word that holds kind and
// length. The builders return the number of bytes written, or 0 for a refusal, and Bytes turns
// buffer and length into a comparable vector. The later tests move from records to the header's
// defaults and repairs, then to intent records. No test touches a file or shares state with
// another.
std::vector<uint8_t> Bytes(const uint8_t* p, uint32_t n) { return std::vector<uint8_t>(p, p + n); }

TEST(WorkedExamples, GenreStaffTypeMoviePersonFreeAndAlias) {
    uint8_t b[64];
    // The word 0x6006 has kind 3 in its top three bits and length 6: two bytes of word, one each
    // for code and order, two of name. The name has no terminator, so its end comes from the
    // length alone. The staff type below differs in the word by bit 5 (0x6026), which is not part
    // of the length.
    EXPECT_EQ(Bytes(b, BuildDefinitionRecord(b, kBitsGenre, 0x10, 0, "SF")),
              (std::vector<uint8_t>{0x06, 0x60, 0x10, 0x00, 0x53, 0x46}));
    // a staff type with code 2, order 1 and a two-byte name
    EXPECT_EQ(Bytes(b, BuildDefinitionRecord(b, kBitsStaffOrItem, 2, 1, "監")),
              (std::vector<uint8_t>{0x26, 0x60, 0x02, 0x01, 0x8A, 0xC4}));
    MovieSpec m{};
    m.reading = "A";
    m.title = "B";
    // Length 14 is 9 fixed bytes, 4 for the names "A" and "B" with their zeros, and 1 for the
    // empty information part. The low bits of the second word, 0x8004, repeat the names' length of
    // 4.
    EXPECT_EQ(Bytes(b, BuildMovieRecord(b, sizeof b, m)),
              (std::vector<uint8_t>{0x0E, 0x00, 0x04, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x41, 0x00,
                                    0x42, 0x00, 0x00}));
    EXPECT_EQ(Bytes(b, BuildPersonRecord(b, "A", "B", nullptr, 0)),
              (std::vector<uint8_t>{0x06, 0x20, 0x41, 0x00, 0x42, 0x00}));
    EXPECT_EQ(FreeRecordWord(10), 0xA00A);
    const uint32_t members[] = {0x40, 0x1000};
    // Each member takes five bytes, a zero and then a 32-bit offset, so two members give 2 + 2 * 5
    // = 12.
    EXPECT_EQ(Bytes(b, BuildAliasRecordBytes(b, members, 2)),
              (std::vector<uint8_t>{0x0C, 0x40, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00}));
}

TEST(RecordWord, LengthAndValidity) {
    // The limits are tested in pairs, the greatest length a kind accepts and the next one up, in
    // files large enough that only the limit can refuse.
    struct {
        uint16_t word;
        uint32_t offset, fileSize;
        bool valid;
    } cases[] = {
        {0x000E, 64, 78, true},           // a movie ending exactly at the end
        {0x000E, 64, 77, false},          // one byte past the end
        {0x2001, 64, 1000, false},        // length 1
        {0x2000, 64, 1000, false},        // length 0
        {0xC00A, 64, 1000, false},        // kind 6
        {0xE00A, 64, 1000, false},        // kind 7
        {0x2000 | 511, 64, 2000, true},   // a person at its maximum
        {0x2000 | 512, 64, 2000, false},
        {0x4000 | 256, 64, 2000, false},  // alias above 255
        {0x603F, 64, 1000, true},         // kind 3, bit 5 set, length 31
        {0x8000 | 263, 64, 1000, true},
        {0x8000 | 264, 64, 1000, false},
        {0xA000 | 6652, 64, 10000, true},
        {0xA000 | 6653, 64, 10000, false},
        {0x0000 | 6653, 64, 10000, false},
        {0xA00A, 0xFFFFFFF0, 0xFFFFFFF8, false},  // no wrap-around
    };
    for (auto& c : cases)
        EXPECT_EQ(RecordWordValid(c.word, c.offset, c.fileSize), c.valid) << std::hex << c.word;
    EXPECT_EQ(RecordLengthOf(0x603F), 31u);
    EXPECT_EQ(RecordLengthOf(0x003F), 63u);  // the same bits as another kind
    // With all length bits set, kind 3 loses just bit 5: 0x1FFF - 0x20 = 0x1FDF. The bits above it
    // still count.
    EXPECT_EQ(RecordLengthOf(0x7FFF), 0x1FDFu);
}

TEST(StaffEntry, OlderFormCarriesTheTypeInSpareBits) {
    for (int type : {0, 1, 2, 3, 4, 31, 32, 37, 63}) {
        uint32_t offset = 0x0ABCDEF;
        uint8_t p[5];
        // The type's six bits are scattered: bits 0-1 go to the top of the first byte, bits 2-4 to
        // offset bits 29-31, bit 5 to offset bit 28. Type 37 gives 0x4C and 0x30ABCDEF. The
        // decoder must strip these again, which leaves 28 bits for the offset in this form.
        p[0] = static_cast<uint8_t>(((type & 3) << 6) | 12);  // slot hint 12
        WriteU32(p + 1, offset | (static_cast<uint32_t>((type >> 5) & 1) << 28) |
                            (static_cast<uint32_t>((type >> 2) & 7) << 29));
        StaffEntry e = DecodeStaffEntry(p, false);
        EXPECT_EQ(e.type, type);
        EXPECT_EQ(e.offset, offset);
    }
    uint8_t d[5];
    // This offset has bit 28 set, which the older form would take for a type bit, so the flag
    // passed to the decoder decides the result.
    EncodeStaffEntry(d, 7, 0x12345678);
    StaffEntry e = DecodeStaffEntry(d, true);
    EXPECT_EQ(e.type, 7);
    EXPECT_EQ(e.offset, 0x12345678u);
}

TEST(StaffMemoBlock, LengthUsesBitNineInTheFirstByte) {
    uint8_t h[2];
    // The lengths are even and below 1024. Bit 9 goes to the first byte, which leaves bits 1-8 for
    // the second; 510 and 512 lie on either side of that switch.
    for (uint32_t d : {6u, 200u, 510u, 512u, 600u, 1022u}) {
        WriteStaffMemoBlockHead(h, d);
        EXPECT_EQ(h[0], d & 0x200 ? 0xFF : 0xFE);
        EXPECT_EQ(StaffMemoBlockLength(h), d);
    }
    const uint8_t bad[2] = {0xFD, 3};
    EXPECT_EQ(StaffMemoBlockLength(bad), 0u);
}

TEST(MovieRecord, AllPartsLandWhereTheLayoutSays) {
    MovieStaffSpec staff[] = {{1, 0x40, "主演"}, {0, 0x50, nullptr}, {2, 0x60, "x\ty"}};
    MovieSpec m{};
    m.reading = "ｶﾂｺｳ";
    m.title = "学校";
    // The value packs 5 in the low five bits, 3 in the next four and 1999 from bit 9 up. At
    // 1023589 it exceeds 16 bits, so reading it back needs the movie word as well as the date
    // field.
    m.date = 5 + 3 * 32 + 1999 * 512;
    m.genreCode = 0x12;
    m.staff = staff;
    m.staffCount = 3;
    m.yearCountry = "1999/日本";
    m.supplement = "\x11" "120分";
    m.imageName = "a.jpg";
    m.memo = "memo";
    uint8_t b[512];
    uint32_t n = BuildMovieRecord(b, sizeof b, m);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(RecordLengthOf(ReadU16(b)), n);
    uint16_t word = ReadU16(b + kMovieWordAt);
    EXPECT_TRUE(word & kMovieDirectStaff);
    EXPECT_TRUE(word & kMovieHasStaffMemo);
    EXPECT_EQ(MovieRecordDate(ReadU16(b + kMovieDateAt), word), m.date);
    EXPECT_EQ(b[kMovieStaffCountAt], 3);
    EXPECT_EQ(b[kMovieGenreAt], 0x12);
    uint32_t names = word & kMovieNamesLengthMask;
    // The names follow the 9 fixed bytes and three staff entries of 5 bytes each. The half-width
    // reading is four bytes and a zero, hence the title at + 5.
    const char* namesAt = reinterpret_cast<const char*>(b + 9 + 15);
    EXPECT_STREQ(namesAt, "ｶﾂｺｳ");
    EXPECT_STREQ(namesAt + 5, "学校");
    // The stored byte is half the length, rounded down, so the part is always an odd number of
    // bytes: 0 stands for 1 byte, 255 for 511.
    uint32_t info = 2u * b[kMovieInfoHalfAt] + 1;
    const char* infoAt = namesAt + names;
    EXPECT_EQ(std::string(infoAt), "1999/日本\t\x11" "120分");
    EXPECT_STREQ(infoAt + std::strlen(infoAt) + 1, "a.jpg");
    EXPECT_EQ(info % 2, 1u);
    const uint8_t* block = reinterpret_cast<const uint8_t*>(infoAt + info);
    uint32_t d = StaffMemoBlockLength(block);
    ASSERT_GE(d, 6u);
    EXPECT_EQ(d % 2, 0u);
    uint32_t k;
    // Staff are numbered from 1 here, and the length comes back in k because the text is not read
    // as zero-terminated. The second entry had a null memo and so is not found.
    const uint8_t* memo1 = FindStaffMemo(block, d, 1, &k);
    ASSERT_TRUE(memo1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(memo1), k), "主演");
    EXPECT_EQ(FindStaffMemo(block, d, 2, &k), nullptr);
    const uint8_t* memo3 = FindStaffMemo(block, d, 3, &k);
    ASSERT_TRUE(memo3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(memo3), k), "x y");  // the TAB became a blank
    // The movie's memo has no length of its own: it is whatever remains of the record after the
    // block.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block + d), n - (block + d - b)), "memo");
}

TEST(MovieRecord, WithoutStaffMemosThereIsNoBlockAndTheMemoMayBeEmpty) {
    MovieStaffSpec staff[] = {{1, 0x40, ""}, {0, 0x50, nullptr}};
    MovieSpec m{};
    m.reading = "A";
    m.title = "B";
    m.staff = staff;
    m.staffCount = 2;
    uint8_t b[128];
    uint32_t n = BuildMovieRecord(b, sizeof b, m);
    // 9 fixed bytes, two staff entries of 5, names of 4 and information of 1. The empty staff memo
    // counts like the null one, so neither adds a block.
    EXPECT_EQ(n, 9u + 10 + 4 + 1);
    EXPECT_FALSE(ReadU16(b + 2) & kMovieHasStaffMemo);
    EXPECT_EQ(b[n - 1], 0);  // ends with the one-byte information part
}

TEST(MovieRecord, RefusesWhatTheFormatCannotHold) {
    // The buffer exceeds the longest record, so the first two refusals come from the format's
    // limits: 520 bytes of information against 511, then a memo that alone fills a whole record.
    // The last one comes from the buffer, 10 bytes for a record of 14.
    uint8_t b[kMaxRecordLength + 16];
    MovieSpec m{};
    m.reading = "A";
    m.title = "B";
    std::string longInfo(520, 'y');
    m.yearCountry = longInfo.c_str();
    EXPECT_EQ(BuildMovieRecord(b, sizeof b, m), 0u);
    m.yearCountry = nullptr;
    std::string longMemo(kMaxRecordLength, 'm');
    m.memo = longMemo.c_str();
    EXPECT_EQ(BuildMovieRecord(b, sizeof b, m), 0u);
    MovieSpec small;
    small.reading = "A";
    small.title = "B";
    EXPECT_EQ(BuildMovieRecord(b, 10, small), 0u);
}

TEST(Header, DefaultsFollowTheScreenResolution) {
    struct {
        int dpi, base, step;
    } cases[] = {{96, 12, 2}, {120, 14, 2}, {144, 18, 2}, {192, 24, 4}, {72, 12, 2}};
    // 72 dpi gets the same heights as 96, so the base does not shrink below 12 there. At 192 the
    // step doubles too, giving 24 + 4 = 28.
    for (auto& c : cases) {
        EXPECT_EQ(BaseFontHeight(c.dpi), c.base) << c.dpi;
        EXPECT_EQ(FontStep(c.dpi), c.step) << c.dpi;
        EXPECT_EQ(DefaultCharHeight(c.dpi), c.base + c.step) << c.dpi;
    }
    FileHeader h;
    MakeNewHeader(&h, 96);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&h);
    EXPECT_EQ(std::string(h.magic, 8), std::string("Kinovar\0", 8));
    EXPECT_EQ(ReadU16(p + 8), 0x0503);
    const uint16_t pairs[] = {0x0B13, 0x1200, 0x1200, 0x0413, 0x0A13, 0x0913};
    // Reading raw bytes pins the positions: six colour pairs from byte 12, six character heights
    // from byte 24. Each height is the 96 dpi default, 12 + 2.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(ReadU16(p + 12 + 2 * i), pairs[i]);
        EXPECT_EQ(ReadU16(p + 24 + 2 * i), 14);
    }
    for (int i = 36; i < 64; ++i) EXPECT_EQ(p[i], 0) << i;
}

TEST(Header, RepairsReplaceWhatIsOutOfRange) {
    FileHeader h;
    MakeNewHeader(&h, 96);
    // A new header leaves the widths zero, below the least accepted width of 10. They need valid
    // values first, or the repair would have something to change.
    for (int i = 0; i < 5; ++i) h.columnWidths[i] = 100;
    EXPECT_FALSE(RepairHeader(&h));
    h.colourPairs[0] = 0x1414;  // both 20
    h.colourPairs[1] = 0x0505;  // equal
    h.colourPairs[2] = 0x1314;  // text 20
    h.colourPairs[3] = 0x0102;  // fine
    h.lastMovieSlot = 50;
    // 10 and 150 are both still accepted. A width outside them gets its own column's default, not
    // the nearest limit: 9 becomes 140 and 151 becomes 65.
    h.columnWidths[0] = 9;
    h.columnWidths[1] = 151;
    h.columnWidths[2] = 10;
    h.columnWidths[3] = 150;
    EXPECT_TRUE(RepairHeader(&h));
    EXPECT_EQ(h.colourPairs[0], 0x0B13);
    EXPECT_EQ(h.colourPairs[1], 0x1200);
    EXPECT_EQ(h.colourPairs[2], 0x1200);
    EXPECT_EQ(h.colourPairs[3], 0x0102);
    EXPECT_EQ(h.lastMovieSlot, 0);
    EXPECT_EQ(h.columnWidths[0], 140);
    EXPECT_EQ(h.columnWidths[1], 65);
    EXPECT_EQ(h.columnWidths[2], 10);
    EXPECT_EQ(h.columnWidths[3], 150);
}

TEST(Header, DelimiterRepairs) {
    struct {
        const char in[3];
        const char out[3];
    } cases[] = {
        {{'/', 'x', 'y'}, {'/', 0, 0}},
        {{'\x81', '\x5E', 'y'}, {'\x81', '\x5E', 0}},  // a double-byte character keeps its pair
        {{'\x1F', 'a', 0}, {0, 0, 0}},                // a control byte empties it
        {{' ', 0, 0}, {' ', 0, 0}},
        {{0, 'q', 'r'}, {0, 0, 0}},
    };
    for (auto& c : cases) {
        FileHeader h;
        MakeNewHeader(&h, 96);
        std::memcpy(h.staffNameDelimiter, c.in, 3);
        RepairHeader(&h);
        // Comparing all three bytes, not a C string, also checks that what follows the delimiter
        // was cleared.
        EXPECT_EQ(std::string(h.staffNameDelimiter, 3), std::string(c.out, 3));
    }
}

// An intent is a free record to any reader; only at its own offset, whole, with its name, is
// it an intent: a copy of its bytes elsewhere, a change of any byte, or the wiped name is
// free space like any other.
TEST(IntentRecord, IsAFreeRecordThatOnlyItsOwnPlaceMakesAnIntent) {
    const Intent in{kIntentRepoint, 0x1234, 0x2010, 0x56789A, 0x2014};
    uint8_t rec[kIntentRecordLength];
    // The record's own offset goes into what is built, so parsing must be given the same offset to
    // accept it.
    BuildIntentRecord(rec, in, 0x4000);
    EXPECT_EQ(ReadU16(rec), 0xA018);
    EXPECT_EQ(RecordKindOf(ReadU16(rec)), kKindFree);
    Intent out{};
    ASSERT_TRUE(ParseIntentRecord(rec, 0x4000, &out));
    EXPECT_EQ(out.kind, in.kind);
    EXPECT_EQ(out.oldOffset, in.oldOffset);
    EXPECT_EQ(out.oldWord, in.oldWord);
    EXPECT_EQ(out.newOffset, in.newOffset);
    EXPECT_EQ(out.newWord, in.newWord);
    EXPECT_FALSE(ParseIntentRecord(rec, 0x4001, &out));  // the same bytes at another place
    for (uint32_t i = 0; i < kIntentRecordLength; ++i) {
        uint8_t changed[kIntentRecordLength];
        std::memcpy(changed, rec, sizeof changed);
        // Each round starts from a fresh copy, so exactly one bit differs. In byte 0 the flip
        // turns length 24 into 28.
        changed[i] ^= 0x04;
        EXPECT_FALSE(ParseIntentRecord(changed, 0x4000, &out)) << "byte " << i;
    }
    // The wipe leaves the record word alone, so the 24 bytes keep their kind and length as a free
    // record.
    rec[2] = rec[3] = 0;  // the name wiped once the change is complete
    EXPECT_FALSE(ParseIntentRecord(rec, 0x4000, &out));
}

}  // namespace
}  // namespace kv
