// Detail items: the "name：value" lines that users type into the supplementary information box
// of a movie and the personal information box of a person. This is everything of them that is
// text and logic, for the dialogs to call: the line splitter, the check that validates and
// compacts a box (messages 9, 10 and 17 with the line), the attribute question for a new name,
// the number and date values, the encoding into a `TextItemList` with the slot assignment and
// the definition writes, the removal of names that were never written, and the texts the boxes
// are filled with.
//
// The two vocabularies are the model's `DefinitionTable`s Model.movieItems (slots 1-7) and
// Model.personItems (slots 9-15).
#pragma once

#include <cstdint>

#include "base/check.h"
#include "store/model.h"

namespace kv {

// One line of a box, as the splitter sees it. A line runs up to the first byte below 0x20;
// the first ":" or "：" (found character by character) separates the name from the value;
// trailing blanks are cut from the value, leading ones stay.
struct DetailLine {
    const char* text;       // the line's first byte
    int nameLength;         // bytes before the separator (0 for free text or without one)
    int separatorLength;    // 1 for ":", 2 for "：", 0 when the line has none
    const char* value;      // after the separator; without one, the whole line
    int valueLength;        // without trailing blanks
    const char* lineBreak;  // the byte that ended the line (a NUL, CR, LF or other control)
    const char* next;       // where the next line starts (after one CR and then one LF)
};

// Splits the line starting at p. False at the end of the text (p at its NUL).
// value[valueLength] is always a byte of 0x20 or below.
bool SplitDetailLine(const char* p, DetailLine* line);

// Whether a name typed into a dialog (a title, a person's name, a genre, a staff type, a
// detail item) comes back from the file as it was typed: every byte is a printable character
// or part of a double-byte pair, as forced reading requires (a control byte would also be taken
// for an item code or a line break), and a detail-item name holds no colon, ASCII or
// full-width, since a box line is split at its first one.
bool NameRoundTrips(const char* name, bool detailItem);

// The attribute of a detail item's code byte (bits 5 and 6; 0x20 counts as text).
inline uint8_t ItemAttribute(uint8_t code) {
    uint8_t a = code & kAttributeMask;
    return a == kAttributeNumber || a == kAttributeDate ? a : static_cast<uint8_t>(kAttributeText);
}

// A number value: its leading digits, full-width "０"-"９" turned into ASCII, must be at least
// one; the rest stays as typed. Writes the value into out (which may be `value` itself: it never
// grows) and returns its new length, or -1 when it does not begin with a digit.
int ConvertNumberValue(const char* value, int length, char* out);
// A date value: accepted by the date parser (year, year.month or year.month.day); stored as
// typed. value[length] must be a byte of 0x20 or below (as the splitter leaves it).
bool IsDateValue(const char* value, int length);

// Results of CheckDetailText.
enum DetailStatus {
    kDetailAccepted,   // `length` is the encoded length (0 when nothing remains)
    kDetailRefused,    // verdict: message 9, 10 or 17, the line (from 1), the box
    kDetailDeclined,   // the attribute question was cancelled: verdict is message 0 and the box
                       // (focus back into it, no message)
    kDetailNoMemory,   // the model's memory ran out: the dialog closes without storing
};
struct DetailCheck {
    DetailStatus status;
    int length;
    CheckResult verdict;
};

// Validates the box text line by line and compacts it in place: lines with an empty value are
// dropped, kept lines are copied down with the digits of number values converted, trailing
// blanks and line breaks are cut and a NUL written. A name not yet in `table` is added to it
// (in memory only); a name without an attribute gets one from the user (AskItemAttribute).
// `control` is the box, for the verdict.
DetailCheck CheckDetailText(char* text, DefinitionTable* table, int control);

// Encodes a text that CheckDetailText accepted (and compacted) as a `TextItemList` in out:
// a code byte (0x10 free text, 0x10 + slot for a named item) before every value, then a NUL.
// Names without a slot get the lowest free slot of their table and their `DefinitionRecord` is
// written. out holds expectedLength + 1 bytes and may be the compacted text itself.
// 0 on success; 1 when a definition write failed (the store has reported it; the name keeps no
// slot). An inconsistency (a name not in the table, no free slot, another length) is message
// 200 with 21, which ends the program.
int EncodeDetailText(const char* compacted, DefinitionTable* table, char* out, int expectedLength);

// The length EncodeDetailText gives a box text, without registering or writing anything: the
// text must have gone through CheckDetailText, or be a stored text in box form (FillDetailBox),
// whose names the table holds with their attributes. Returns the length, or minus the line
// (from 1) that the encoder could not take (no separator, or a name the table lacks).
int MeasureDetailText(const char* text, const DefinitionTable* table);

// Drops every detail-item name of both tables whose record was never written (offset 0): run
// when the movie dialog or the staff information dialog closes.
void RemoveUnwrittenNames();

// What an information box is filled with.
enum class DetailFill {
    kTemplate,            // an empty box on focus: "name：" CR LF per name, then a final "："
    kStoredWithTemplate,  // a stored TextItemList, one line per entry, then "name：" lines for
                          // the names it lacks (empty when the stored text is empty)
    kStored,              // a stored TextItemList, one line per entry
    kMissingLines,        // box text (not a TextItemList) followed, after a line break when it
                          // is not empty, by a "name：" CR LF line for every name no line of it
                          // is for yet (a staff row taken back into the fields)
};
// Writes the fill into out (`room` bytes with the NUL; lines that do not fit are left out)
// and returns its length.
int FillDetailBox(DetailFill fill, const char* source, const DefinitionTable* table, char* out, int room);

// Room that holds the box text of any stored TextItemList, with its template lines.
constexpr int kDetailBoxRoom = 9216;

}  // namespace kv
