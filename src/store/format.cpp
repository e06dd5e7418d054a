// Constants, defaults, header repairs and record builders of the catalogue file format.
#include "store/format.h"

#include "index/reading.h"
#include "base/text.h"

namespace kv {

// Turns catalogue headers and records into bytes in the caller's memory and checks bytes read
// back; it does no file access itself. The builders that return a length share one pattern:
// measure the parts, add the length to the kind bits for the first word, then copy the parts
// behind it. RecordWordValid judges such words by the per-kind maxima. Only the movie builder is
// told its room and can refuse; the others rely on the caller for a large enough buffer.
const char kCatalogueMagic[8] = {'K', 'i', 'n', 'o', 'v', 'a', 'r', 0};
const char kOldCatalogueMagic[8] = {'K', 'i', 'n', 'o', 'j', 'r', 'n', 'l'};

// Area 0 is colour 19 on 11, areas 1 and 2 colour 0 on 18, area 3 19 on 4, area 4 19 on 10,
// area 5 19 on 9.
const uint16_t kDefaultColourPairs[6] = {0x0B13, 0x1200, 0x1200, 0x0413, 0x0A13, 0x0913};
const uint8_t kDefaultColumnWidths[5] = {140, 65, 55, 70, 60};

// Indexed by record kind. The zeros make kinds 6 and 7 invalid at any length, and the 8191 of
// movie and free records leaves kMaxRecordLength as their real limit.
const uint16_t kMaxLengthOfKind[8] = {8191, 511, 255, 31, 263, 8191, 0, 0};

// Clearing bit 0 keeps the height even: 120 dpi gives 15, then 14. At 96 dpi the result is 12, and
// lower resolutions stay there.
int BaseFontHeight(int dpi) {
    int b = (dpi / 8) & ~1;
    return b < 12 ? 12 : b;
}

int FontStep(int dpi) {
    int c = (dpi / 48) & ~1;
    return c < 2 ? 2 : c;
}

int DefaultCharHeight(int dpi) { return BaseFontHeight(dpi) + FontStep(dpi); }

void MakeNewHeader(FileHeader* h, int dpi) {
    std::memset(h, 0, sizeof *h);
    std::memcpy(h->magic, kCatalogueMagic, 8);
    h->version = kFormatVersion;
    // The mask confines the height to the low byte, since a carry into the high byte would name
    // another font.
    uint16_t height = static_cast<uint16_t>(DefaultCharHeight(dpi) & 0xFF);
    for (int i = 0; i < 6; ++i) {
        h->colourPairs[i] = kDefaultColourPairs[i];
        h->fontWords[i] = height;  // font id 0 in the high byte
    }
}

bool RepairHeader(FileHeader* h) {
    FileHeader before = *h;
    for (int i = 0; i < 6; ++i) {
        unsigned text = h->colourPairs[i] & 0xFF, back = h->colourPairs[i] >> 8;
        // Equal colours would hide the text. One bad half replaces the whole pair, so 0x0505 in
        // area 0 becomes 0x0B13.
        if (text >= kPaletteSize || back >= kPaletteSize || text == back)
            h->colourPairs[i] = kDefaultColourPairs[i];
    }
    if (h->lastMovieSlot >= kSlotCount) h->lastMovieSlot = 0;
    for (int i = 0; i < 5; ++i) {
        if (h->columnWidths[i] < kMinColumnWidth || h->columnWidths[i] > kMaxColumnWidth)
            h->columnWidths[i] = kDefaultColumnWidths[i];
    }
    char* d = h->staffNameDelimiter;
    d[2] = 0;
    // A first byte that is no lead byte is a whole character, so the second is dropped; a control
    // byte or NUL in front then empties the delimiter.
    if (!IsLeadByte(static_cast<unsigned char>(d[0]))) d[1] = 0;
    if (static_cast<unsigned char>(d[0]) < 0x20) d[0] = d[1] = 0;
    return std::memcmp(&before, h, sizeof before) != 0;
}

bool RecordWordValid(uint16_t word, uint32_t offset, uint32_t fileSize) {
    uint32_t length = RecordLengthOf(word);
    if (length < 2 || length > kMaxRecordLength) return false;
    if (length > kMaxLengthOfKind[RecordKindOf(word)]) return false;
    // Testing the offset first keeps the subtraction from wrapping, and subtracting avoids the
    // overflow that offset + length could have near the 32-bit limit.
    return offset <= fileSize && length <= fileSize - offset;
}

// Steps from entry to entry, 2 + K bytes at a time, from behind the two head bytes; the first
// match wins. The result points into the block and has no NUL, so it is usable only together with
// *length.
const uint8_t* FindStaffMemo(const uint8_t* block, uint32_t blockLength, int position,
                             uint32_t* length) {
    uint32_t i = 2;
    while (i + 2 <= blockLength) {
        uint32_t k = block[i + 1] & 0x1F;
        if (k == 0 || i + 2 + k > blockLength) break;
        if (block[i] == position) {
            *length = k;
            return block + i + 2;
        }
        i += 2 + k;
    }
    *length = 0;
    return nullptr;
}

uint32_t BuildDefinitionRecord(uint8_t* out, uint16_t kindBits, uint8_t code, uint8_t order,
                               const char* name) {
    uint32_t n = static_cast<uint32_t>(WholeCharPrefix(name, kMaxDefinitionName));
    // At most 4 + 27 = 31, so adding the length cannot disturb bit 5, the family flag in kindBits.
    uint32_t length = 4 + n;
    WriteU16(out, static_cast<uint16_t>(kindBits + length));
    out[2] = code;
    out[3] = order;
    std::memcpy(out + 4, name, n);
    return length;
}

uint32_t BuildPersonRecord(uint8_t* out, const char* reading, const char* name, const char* info,
                           uint32_t infoLength) {
    // Both counts include the NUL that separates the fields; info gets none, as the record length
    // marks its end.
    uint32_t r = static_cast<uint32_t>(std::strlen(reading)) + 1;
    uint32_t n = static_cast<uint32_t>(std::strlen(name)) + 1;
    uint32_t length = 2 + r + n + infoLength;
    WriteU16(out, static_cast<uint16_t>(kBitsPerson + length));
    std::memcpy(out + 2, reading, r);
    std::memcpy(out + 2 + r, name, n);
    if (infoLength) std::memcpy(out + 2 + r + n, info, infoLength);
    return length;
}

uint32_t BuildAliasRecordBytes(uint8_t* out, const uint32_t* offsets, int count) {
    // Fifty members make 2 + 5 * 50 = 252 bytes, inside the 255 of this kind; further offsets are
    // dropped.
    if (count > kMaxAliasMembers) count = kMaxAliasMembers;
    uint32_t length = 2 + kAliasMemberSize * static_cast<uint32_t>(count);
    WriteU16(out, static_cast<uint16_t>(kBitsAlias + length));
    for (int i = 0; i < count; ++i) {
        out[2 + 5 * i] = 0;
        WriteU32(out + 3 + 5 * i, offsets[i]);
    }
    return length;
}

uint32_t BuildSettingRecord(uint8_t* out, uint8_t code, uint8_t id, const char* text) {
    uint32_t limit = code == kSettingImageFolder ? kMaxFolderPath : kMaxFontFace;
    uint32_t n = static_cast<uint32_t>(WholeCharPrefix(text, limit));
    uint32_t length = 4 + n;
    WriteU16(out, static_cast<uint16_t>(kBitsSetting + length));
    out[2] = code;
    out[3] = id;
    std::memcpy(out + 4, text, n);
    return length;
}

namespace {
size_t Len(const char* s) { return s ? std::strlen(s) : 0; }
}  // namespace

// Measures everything first, so each refusal returns 0 before out is touched. The second half
// writes the parts in file order and must count each one exactly as the first half did.
uint32_t BuildMovieRecord(uint8_t* out, uint32_t room, const MovieSpec& m) {
    if (m.staffCount < 0 || m.staffCount > kMaxStaff) return 0;
    uint32_t r = static_cast<uint32_t>(Len(m.reading)) + 1;
    uint32_t t = static_cast<uint32_t>(Len(m.title)) + 1;
    uint32_t names = r + t;
    if (names > kMovieNamesLengthMask) return 0;
    uint32_t yc = static_cast<uint32_t>(Len(m.yearCountry)), sup = static_cast<uint32_t>(Len(m.supplement));
    uint32_t img = static_cast<uint32_t>(Len(m.imageName));
    uint32_t info = yc + (sup ? 1 + sup : 0) + 1 + (img ? img + 1 : 0);
    // Only half the length is stored, so it must be odd to be rebuilt: 6 bytes become 7, stored as
    // 3 and read as 2 * 3 + 1.
    if (info % 2 == 0) ++info;
    if (info > 511) return 0;
    // staff memo block: 2 head bytes, entries, a blank when they end odd
    uint32_t block = 0;
    for (int i = 0; i < m.staffCount; ++i) {
        uint32_t k = static_cast<uint32_t>(WholeCharPrefix(m.staff[i].memo ? m.staff[i].memo : "", kMaxStaffMemoText));
        if (k) block += 2 + k;
    }
    if (block) {
        block += 2;
        if (block % 2) ++block;
        if (block > kMaxStaffMemoBlock) return 0;
    }
    uint32_t memo = static_cast<uint32_t>(Len(m.memo));
    uint32_t length = kMovieHeadSize + kStaffEntrySize * static_cast<uint32_t>(m.staffCount) + names + info +
                      block + memo;
    if (length > kMaxRecordLength || length > room) return 0;

    // Supplies the NUL that pads the information part, which no later line writes.
    std::memset(out, 0, length);
    WriteU16(out, static_cast<uint16_t>(kBitsMovie + length));
    uint16_t word = static_cast<uint16_t>(names | DayBitsOf(m.date) | kMovieDirectStaff | (block ? kMovieHasStaffMemo : 0));
    WriteU16(out + kMovieWordAt, word);
    WriteU16(out + kMovieDateAt, DateWordOf(m.date));
    out[kMovieStaffCountAt] = static_cast<uint8_t>(m.staffCount);
    out[kMovieInfoHalfAt] = static_cast<uint8_t>(info / 2);
    out[kMovieGenreAt] = m.genreCode;
    uint8_t* p = out + kMovieHeadSize;
    for (int i = 0; i < m.staffCount; ++i, p += kStaffEntrySize) EncodeStaffEntry(p, m.staff[i].type, m.staff[i].ref);
    std::memcpy(p, m.reading ? m.reading : "", r);
    std::memcpy(p + r, m.title ? m.title : "", t);
    p += names;
    uint8_t* infoStart = p;
    std::memcpy(p, m.yearCountry ? m.yearCountry : "", yc);
    p += yc;
    if (sup) {
        *p++ = '\t';
        std::memcpy(p, m.supplement, sup);
        p += sup;
    }
    *p++ = 0;
    if (img) {
        std::memcpy(p, m.imageName, img + 1);
        p += img + 1;
    }
    p = infoStart + info;
    if (block) {
        WriteStaffMemoBlockHead(p, block);
        uint8_t* e = p + 2;
        for (int i = 0; i < m.staffCount; ++i) {
            const char* text = m.staff[i].memo ? m.staff[i].memo : "";
            uint32_t k = static_cast<uint32_t>(WholeCharPrefix(text, kMaxStaffMemoText));
            if (!k) continue;
            *e++ = static_cast<uint8_t>(i + 1);
            *e++ = static_cast<uint8_t>(k);
            // Blanking a control byte keeps the measured length. The unsigned type matters: as
            // signed chars, Shift-JIS lead bytes would be negative and be blanked too.
            for (uint32_t j = 0; j < k; ++j) {
                unsigned char c = static_cast<unsigned char>(text[j]);
                *e++ = c < 0x20 ? ' ' : c;
            }
        }
        // A single one-byte memo needs 2 + 3 = 5 bytes, rounded up to 6; the spare byte becomes a
        // blank in place of the zero fill.
        if (e < p + block) *e = ' ';
        p += block;
    }
    std::memcpy(p, m.memo ? m.memo : "", memo);
    return length;
}

namespace {

const char kIntentName[4] = {'K', 'V', 'I', 'N'};

uint32_t IntentCheck(const uint8_t* rec, uint32_t at) {
    uint32_t h = 2166136261u;
    for (int i = 2; i < 20; ++i) h = (h ^ rec[i]) * 16777619u;
    for (int i = 0; i < 4; ++i) h = (h ^ ((at >> (8 * i)) & 0xFF)) * 16777619u;
    return h;
}

}  // namespace

void BuildIntentRecord(uint8_t* out, const Intent& intent, uint32_t at) {
    std::memset(out, 0, kIntentRecordLength);
    WriteU16(out, FreeRecordWord(kIntentRecordLength));
    std::memcpy(out + 2, kIntentName, 4);
    out[6] = intent.kind;
    WriteU32(out + 8, intent.oldOffset);
    WriteU16(out + 12, intent.oldWord);
    WriteU32(out + 14, intent.newOffset);
    WriteU16(out + 18, intent.newWord);
    // Must come last, as it hashes the bytes written above, including the zero at 7 that
    // ParseIntentRecord insists on.
    WriteU32(out + 20, IntentCheck(out, at));
}

// *out is written only after every test has passed. Wiping the name alone is enough to make a
// finished intent fail here.
bool ParseIntentRecord(const uint8_t* rec, uint32_t at, Intent* out) {
    if (ReadU16(rec) != FreeRecordWord(kIntentRecordLength) || std::memcmp(rec + 2, kIntentName, 4) != 0) return false;
    if ((rec[6] != kIntentReplace && rec[6] != kIntentRepoint) || rec[7] != 0) return false;
    if (ReadU32(rec + 20) != IntentCheck(rec, at)) return false;
    out->kind = rec[6];
    out->oldOffset = ReadU32(rec + 8);
    out->oldWord = ReadU16(rec + 12);
    out->newOffset = ReadU32(rec + 14);
    out->newWord = ReadU16(rec + 18);
    return true;
}

}  // namespace kv
