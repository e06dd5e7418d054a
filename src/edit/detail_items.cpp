// Detail items: splitting, checking, compacting and encoding the lines of an information box,
// registering new item names, and the texts the boxes are filled with.
#include "edit/detail_items.h"

#include <cstdio>
#include <cstring>

#include "base/messages.h"
#include "base/text.h"
#include "index/dates.h"
#include "platform/platform.h"
#include "store/file.h"
#include "store/loader.h"
#include "store/writer.h"

namespace kv {

namespace {

const char kFullColon[] = "：";
const unsigned char kFullDigitLead = 0x82;
const unsigned char kFullDigitZero = 0x4F;  // "０"
const unsigned char kFullDigitNine = 0x58;  // "９"

unsigned char Byte(const char* p) { return static_cast<unsigned char>(*p); }

// Length of the character at p inside [p, end): a lead byte pairs only with a byte of the line.
int CharIn(const char* p, const char* end) {
    return IsLeadByte(Byte(p)) && p + 1 < end ? 2 : 1;
}

// The program error of the encoding: the compacted text and the tables disagree.
int EncodingFault() {
    ShowMessage(200, 21);
    return 1;
}

// The node of a table with exactly this name, or kNull.
Handle FindItemByName(const DefinitionTable* table, const char* name) {
    for (Handle h = table->head; h != kNull; h = At<DefinitionNode>(h)->next) {
        if (!std::strcmp(At<DefinitionNode>(h)->name, name)) return h;
    }
    return kNull;
}

void CopyName(const DetailLine& l, char name[kMaxDefinitionName + 1]) {
    std::memcpy(name, l.text, static_cast<size_t>(l.nameLength));
    name[l.nameLength] = 0;
}

}  // namespace

bool SplitDetailLine(const char* p, DetailLine* line) {
    if (*p == 0) return false;
    const char* end = p;
    while (Byte(end) >= 0x20) ++end;
    line->text = p;
    line->lineBreak = end;
    line->nameLength = 0;
    line->separatorLength = 0;
    line->value = p;
    for (const char* c = p; c < end;) {
        int n = CharIn(c, end);
        if (n == 1 && *c == ':') {
            line->separatorLength = 1;
        } else if (n == 2 && c[0] == kFullColon[0] && c[1] == kFullColon[1]) {
            line->separatorLength = 2;
        }
        if (line->separatorLength) {
            line->nameLength = static_cast<int>(c - p);
            line->value = c + n;
            break;
        }
        c += n;
    }
    // trailing blanks go, by whole characters, so a trail byte is never taken for one
    const char* valueEnd = line->value;
    for (const char* c = line->value; c < end;) {
        int n = CharIn(c, end);
        c += n;
        if (n == 2 || Byte(c - 1) > 0x20) valueEnd = c;
    }
    line->valueLength = static_cast<int>(valueEnd - line->value);
    const char* next = end;
    if (*next == '\r') ++next;
    if (*next == '\n') ++next;
    // any other control byte ends its line as well
    if (next == end && *next != 0) ++next;
    line->next = next;
    return true;
}

namespace {

// The value of the digit (ASCII or full-width) at value[at], or -1; *bytes gets its length.
int DigitAt(const char* value, int at, int length, int* bytes) {
    unsigned char c = Byte(value + at);
    *bytes = 1;
    if (c >= '0' && c <= '9') return c - '0';
    if (c == kFullDigitLead && at + 1 < length) {
        unsigned char t = Byte(value + at + 1);
        *bytes = 2;
        if (t >= kFullDigitZero && t <= kFullDigitNine) return t - kFullDigitZero;
    }
    return -1;
}

bool BeginsWithDigit(const char* value, int length) {
    int bytes;
    return length > 0 && DigitAt(value, 0, length, &bytes) >= 0;
}

}  // namespace

int ConvertNumberValue(const char* value, int length, char* out) {
    int in = 0, o = 0;
    for (int bytes, d; in < length && (d = DigitAt(value, in, length, &bytes)) >= 0; in += bytes) {
        // out never runs ahead of value: this byte has been read already
        out[o++] = static_cast<char>('0' + d);
    }
    if (o == 0) return -1;
    std::memmove(out + o, value + in, static_cast<size_t>(length - in));
    return o + (length - in);
}

bool IsDateValue(const char* value, int length) {
    // the parser stops at the first byte of 0x20 or below, which ends every value
    return length > 0 && ParseDate(value) > 0;
}

bool NameRoundTrips(const char* name, bool detailItem) {
    size_t n = std::strlen(name);
    if (CheckText(name, static_cast<uint32_t>(n) + 1, 0)) return false;
    if (!detailItem) return true;
    for (const char* p = name; *p; p += CharLength(p)) {
        if (*p == ':' || (static_cast<unsigned char>(p[0]) == 0x81 && static_cast<unsigned char>(p[1]) == 0x46)) return false;
    }
    return true;
}

DetailCheck CheckDetailText(char* text, DefinitionTable* table, int control) {
    DetailCheck result{kDetailAccepted, 0, Accept()};
    char* out = text;
    char* valueEnd = text;  // after the last kept value
    int encoded = 0;
    int lineNumber = 0;
    DetailLine l;
    for (const char* p = text; SplitDetailLine(p, &l); p = l.next) {
        ++lineNumber;
        if (l.valueLength == 0) continue;  // an unfilled template line, an empty line
        if (l.separatorLength == 0 || l.nameLength > kMaxDefinitionName) {
            result.status = kDetailRefused;
            result.verdict = Refuse(9, control, lineNumber);
            return result;
        }
        uint8_t attribute = kAttributeText;
        if (l.nameLength > 0) {
            char name[kMaxDefinitionName + 1];
            CopyName(l, name);
            if (!NameRoundTrips(name, true)) {
                result.status = kDetailRefused;
                result.verdict = Refuse(9, control, lineNumber);
                return result;
            }
            int r;
            Handle node = InsertDefinition(table, name, 0xFF00, &r);  // at the end, no code
            if (node == kNull) {
                if (r == -2) {
                    result.status = kDetailRefused;
                    result.verdict = Refuse(10, control, lineNumber);
                } else {
                    result.status = kDetailNoMemory;
                }
                return result;
            }
            if (!(At<DefinitionNode>(node)->code & kDetailItemBit)) {
                uint8_t answer = User().AskItemAttribute(name);
                if (!(answer & kDetailItemBit)) {
                    result.status = kDetailDeclined;
                    result.verdict = Refuse(0, control);
                    return result;
                }
                At<DefinitionNode>(node)->code |= static_cast<uint8_t>(answer & (kDetailItemBit | kAttributeMask));
            }
            attribute = ItemAttribute(At<DefinitionNode>(node)->code);
        }
        bool valid = attribute == kAttributeText ||
                     (attribute == kAttributeDate && IsDateValue(l.value, l.valueLength)) ||
                     (attribute == kAttributeNumber && BeginsWithDigit(l.value, l.valueLength));
        if (!valid) {
            result.status = kDetailRefused;
            result.verdict = Refuse(17, control, lineNumber);
            return result;
        }
        // The kept line moves down over the dropped ones; it never grows, so every byte is read
        // before anything is written over it.
        int head = l.nameLength + l.separatorLength;
        std::memmove(out, l.text, static_cast<size_t>(head));
        out += head;
        int valueLength = attribute == kAttributeNumber ? ConvertNumberValue(l.value, l.valueLength, out)
                                                        : l.valueLength;
        if (attribute != kAttributeNumber) std::memmove(out, l.value, static_cast<size_t>(valueLength));
        out += valueLength;
        valueEnd = out;
        int breakLength = static_cast<int>(l.next - l.lineBreak);
        std::memmove(out, l.lineBreak, static_cast<size_t>(breakLength));
        out += breakLength;
        encoded += 1 + valueLength;
    }
    // Only the last line break goes: cutting blanks byte by byte could take the trail byte
    // of the last value's final character, which the splitter counted.
    *valueEnd = 0;
    result.length = encoded;
    return result;
}

int EncodeDetailText(const char* compacted, DefinitionTable* table, char* out, int expectedLength) {
    int at = 0;
    DetailLine l;
    for (const char* p = compacted; SplitDetailLine(p, &l); p = l.next) {
        if (l.valueLength == 0) continue;
        if (l.separatorLength == 0 || l.nameLength > kMaxDefinitionName) return EncodingFault();
        uint8_t code = kItemUnnamed;
        uint8_t attribute = kAttributeText;
        if (l.nameLength > 0) {
            char name[kMaxDefinitionName + 1];
            CopyName(l, name);
            Handle node = FindItemByName(table, name);
            if (node == kNull || !(At<DefinitionNode>(node)->code & kDetailItemBit)) return EncodingFault();
            DefinitionNode* d = At<DefinitionNode>(node);
            if ((d->code & 0x07) == 0) {
                int slot = 0;
                for (int s = table->familyBit + 1; s <= table->familyBit + kMaxDetailItems; ++s) {
                    if (!(Model.usage[s] & table->definedBit)) {
                        slot = s;
                        break;
                    }
                }
                if (slot == 0) return EncodingFault();
                Model.usage[slot] |= table->definedBit | table->usedBit;
                d->code = static_cast<uint8_t>((d->code & ~kDetailSlotMask) | slot);
                if (WriteDefinition(&Catalogue, node, kBitsStaffOrItem) == kWriteFailed) {
                    // the name stays unwritten, so it must not hold the slot
                    d->code = static_cast<uint8_t>(d->code & ~kDetailSlotMask);
                    Model.usage[slot] = static_cast<uint8_t>(Model.usage[slot] & ~(table->definedBit | table->usedBit));
                    return 1;
                }
            }
            Model.usage[d->code & table->codeMask] |= table->usedBit;
            code = static_cast<uint8_t>(kItemCodeBase | (d->code & kDetailSlotMask));
            attribute = ItemAttribute(d->code);
        }
        // the check converted the digits already; converting again changes nothing
        int valueLength = l.valueLength;
        if (at + 1 + valueLength > expectedLength) return EncodingFault();
        out[at] = static_cast<char>(code);
        if (attribute == kAttributeNumber) {
            int n = ConvertNumberValue(l.value, l.valueLength, out + at + 1);
            if (n >= 0) valueLength = n;
            else std::memmove(out + at + 1, l.value, static_cast<size_t>(valueLength));
        } else {
            std::memmove(out + at + 1, l.value, static_cast<size_t>(valueLength));
        }
        at += 1 + valueLength;
    }
    if (at != expectedLength) return EncodingFault();
    out[at] = 0;
    return 0;
}

int MeasureDetailText(const char* text, const DefinitionTable* table) {
    int length = 0, lineNumber = 0;
    DetailLine l;
    for (const char* p = text; SplitDetailLine(p, &l); p = l.next) {
        ++lineNumber;
        if (l.valueLength == 0) continue;
        if (l.separatorLength == 0 || l.nameLength > kMaxDefinitionName) return -lineNumber;
        int valueLength = l.valueLength;
        if (l.nameLength > 0) {
            char name[kMaxDefinitionName + 1];
            CopyName(l, name);
            Handle node = FindItemByName(table, name);
            if (node == kNull || !(At<DefinitionNode>(node)->code & kDetailItemBit)) return -lineNumber;
            if (ItemAttribute(At<DefinitionNode>(node)->code) == kAttributeNumber) {
                // as the encoder converts it, without writing
                int digits = 0, bytes;
                for (int at = 0; at < l.valueLength && DigitAt(l.value, at, l.valueLength, &bytes) >= 0; at += bytes) {
                    valueLength -= bytes - 1;
                    ++digits;
                }
                if (digits == 0) valueLength = l.valueLength;
            }
        }
        length += 1 + valueLength;
    }
    return length;
}

void RemoveUnwrittenNames() {
    DefinitionTable* tables[] = {&Model.movieItems, &Model.personItems};
    for (DefinitionTable* t : tables) {
        Handle prev = kNull;
        for (Handle h = t->head; h != kNull;) {
            DefinitionNode* d = At<DefinitionNode>(h);
            Handle next = d->next;
            if (d->fileOffset != 0) {
                prev = h;
            } else {
                if (prev == kNull) {
                    t->head = next;
                } else {
                    At<DefinitionNode>(prev)->next = next;
                }
                ArenaFree(h, sizeof(DefinitionNode));
            }
            h = next;
        }
    }
}

namespace {

// Appends a text if it fits whole; returns false when it does not.
bool Append(char* out, int room, int* used, const char* text) {
    int n = static_cast<int>(std::strlen(text));
    if (*used + n >= room) return false;
    std::memcpy(out + *used, text, static_cast<size_t>(n) + 1);
    *used += n;
    return true;
}

// Whether some line of a box text is for this name (the name, then a separator).
bool HasLineFor(const char* text, const char* name) {
    int n = static_cast<int>(std::strlen(name));
    DetailLine l;
    for (const char* p = text; SplitDetailLine(p, &l); p = l.next) {
        if (l.separatorLength && l.nameLength == n && !std::memcmp(l.text, name, static_cast<size_t>(n))) return true;
    }
    return false;
}

}  // namespace

int FillDetailBox(DetailFill fill, const char* source, const DefinitionTable* table, char* out, int room) {
    if (room <= 0) return 0;
    out[0] = 0;
    int used = 0;
    char line[kMaxDefinitionName + 8];
    switch (fill) {
    case DetailFill::kTemplate:
        for (Handle h = table->head; h != kNull; h = At<DefinitionNode>(h)->next) {
            std::snprintf(line, sizeof line, "%s%s\r\n", At<DefinitionNode>(h)->name, kFullColon);
            if (!Append(out, room, &used, line)) break;
        }
        Append(out, room, &used, kFullColon);
        return used;
    case DetailFill::kStoredWithTemplate:
    case DetailFill::kStored:
        FormatTextItemList(out, source ? source : "", room, table, fill == DetailFill::kStoredWithTemplate ? 1 : 0);
        return static_cast<int>(std::strlen(out));
    case DetailFill::kMissingLines: {
        const char* text = source ? source : "";
        // whole characters only, so that the lines after it start cleanly
        int n = static_cast<int>(WholeCharPrefix(text, static_cast<size_t>(room - 1)));
        std::memcpy(out, text, static_cast<size_t>(n));
        out[n] = 0;
        used = n;
        if (used > 0 && !Append(out, room, &used, "\r\n")) return used;
        for (Handle h = table->head; h != kNull; h = At<DefinitionNode>(h)->next) {
            const char* name = At<DefinitionNode>(h)->name;
            if (HasLineFor(text, name)) continue;
            std::snprintf(line, sizeof line, "%s%s\r\n", name, kFullColon);
            if (!Append(out, room, &used, line)) break;
        }
        return used;
    }
    }
    return used;
}

}  // namespace kv
