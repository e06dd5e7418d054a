// Name completion: the descriptors, the matching over the person slot lists and the state
// routines that the completing field, its list and its dialog forward their events to.
#include "edit/completion.h"

#include <cstring>

#include "base/text.h"
#include "edit/resource_ids.h"
#include "index/reading.h"
#include "store/file.h"
#include "store/writer.h"

namespace kv {

namespace {

// CompletionCommand takes the second entry as the list's id, so the list must stay in that place.
const int kAddItemControls[] = {IDC_ADDITEM_STAFF_READING, IDC_COMPLETION_LIST,
                                IDC_ADDITEM_STAFF_NAME,    IDC_ADDITEM_PERSONAL_INFO,
                                IDC_ADDITEM_STAFF_MEMO,    IDC_ADDITEM_APPLY_STAFF,
                                IDC_ADDITEM_CLEAR_STAFF,   0};
const int kFindControls[] = {IDC_FIND_WORD, IDC_COMPLETION_LIST, IDC_FIND_RESULTS, 0};

// A full-width Latin letter (Ａ-Ｚ, ａ-ｚ): romaji the IME has not turned into kana yet.
bool IsFullWidthLetter(const unsigned char* c) { return c[0] == 0x82 && c[1] > 0x5F && c[1] < 0x9B; }

// Guards the reads of persons[] by row; the -1 of "no highlight" fails it as well.
bool InRows(const CompletionState* s, int row) { return row >= 0 && row < s->count; }

// The search text, both lengths and the chosen person stay, so closing the list neither loses an
// earlier choice nor ends a composition.
void Forget(CompletionState* s) {
    s->open = false;
    s->keyForwarded = false;
    s->row = -1;
    s->count = 0;
}

}  // namespace

const CompletionDescriptor kAddItemCompletion = {
    "ADD_ITEM", kAddItemControls, IDC_ADDITEM_HEADING, "-------   スタッフ情報   -------",
    IDC_ADDITEM_VIEWING_DATE, 115, false,
};
const CompletionDescriptor kFindCompletion = {
    "FIND", kFindControls, IDC_FIND_READING, "", 0, 258, true,
};

// Only the pointer is kept, so the descriptor must outlive the state.
void InitCompletion(CompletionState* s, const CompletionDescriptor* descriptor) {
    std::memset(s, 0, sizeof *s);
    s->descriptor = descriptor;
    s->row = -1;
}

// The key's first byte selects the slot list, and only the key's n bytes are compared, so longer
// readings match too. Persons skipped for having no appearances do not count towards `max`.
int MatchPersons(const char* text, bool onlyWithAppearances, Handle* out, int max) {
    if (!text || !*text) return 0;
    char key[kCompletionKeyRoom];
    int n = NormalizeReading(key, text, sizeof key, kKeepLatinNames);
    if (n <= 0) return 0;
    int count = 0;
    for (Handle h = Model.personLists[SlotOfKey(static_cast<unsigned char>(key[0]))]; h != kNull && count < max;
         h = At<PersonNode>(h)->next) {
        const PersonNode* p = At<PersonNode>(h);
        int c = std::strncmp(PersonReading(p), key, static_cast<size_t>(n));
        // the list is in reading order, so the matches are one run
        if (c > 0) break;
        if (c == 0 && !(onlyWithAppearances && p->appearances == kNull)) out[count++] = h;
    }
    return count;
}

// The rows are overwritten even if the list is open, and the highlight returns to row 0. Without a
// match the result is kListClosed only if the list was open, otherwise kListUnchanged.
CompletionChange RefreshCompletion(CompletionState* s) {
    s->count = MatchPersons(s->searchText, s->descriptor->onlyWithAppearances, s->persons, kCompletionMaxRows);
    if (s->count == 0) return CloseCompletion(s);
    bool wasOpen = s->open;
    s->open = true;
    s->row = 0;
    return wasOpen ? kListRefilled : kListOpened;
}

namespace {
// The length is measured after the cut to whole characters, so it describes the search text and
// not a longer field text. A null text counts as empty.
void TakeText(CompletionState* s, const char* text) {
    CopyWholeChars(s->searchText, text ? text : "", kCompletionTextRoom);
    s->textLength = static_cast<uint16_t>(std::strlen(s->searchText));
}
}  // namespace

CompletionChange CompletionTextChanged(CompletionState* s, const char* fieldText) {
    TakeText(s, fieldText);
    if (s->textLength == 0) {
        // A composition committed as kanji leaves a text shorter than its kana; once the field
        // is cleared that composition is over, and the list must not stay with its matches.
        s->chosen = kNull;
        s->compositionLength = 0;
        // The search text is empty here, so nothing matches and the refresh closes the list.
        return RefreshCompletion(s);
    }
    // With a 6-byte composition, a field text of 2 bytes leaves compositionLength at 6 and the
    // rows alone; a text of 6 bytes resets it to 0, so that the next edit searches again.
    if (s->compositionLength) {
        // the list shows the composition that has just become this text
        if (s->compositionLength <= s->textLength) s->compositionLength = 0;
        return kListUnchanged;
    }
    return RefreshCompletion(s);
}

// The search text and the rows are left alone, so filling the field opens no list. A non-zero
// length also stops compositions from driving the list.
void CompletionTextSet(CompletionState* s, const char* fieldText) {
    s->textLength = static_cast<uint16_t>(WholeCharPrefix(fieldText ? fieldText : "", kCompletionTextRoom - 1));
    if (s->textLength == 0) s->chosen = kNull;
}

// Without the key test, a composition message arriving while an arrow key is held would refresh
// the list and throw the highlight back to row 0.
bool CompletionFollowsComposition(const CompletionState* s) { return s->textLength == 0 && !s->keyForwarded; }

CompletionChange CompletionComposition(CompletionState* s, const char* composition, int length) {
    if (!CompletionFollowsComposition(s)) return kListUnchanged;
    // Too long a composition is dropped, not cut: 79 bytes give an empty search text, which closes
    // the list.
    if (!composition || length < 0 || length > kCompletionCompositionMax) length = 0;
    // the IME's string has no NUL of its own
    int n = 0;
    for (; n < length && composition[n]; ++n) s->searchText[n] = composition[n];
    s->searchText[n] = 0;
    // The copy may have ended between the two bytes of a character; such a half is cut off.
    s->searchText[WholeCharPrefix(s->searchText, static_cast<size_t>(n))] = 0;
    n = static_cast<int>(std::strlen(s->searchText));
    if (n >= 2) {
        int last = 0;
        // The last character is found by walking from the start, because a trail byte can look
        // like a lead byte. For a kana followed by "ｋ", n is 4 and last ends at 2, so the search
        // keeps only the kana.
        for (int i = 0; i < n; i += CharLength(s->searchText + i)) last = i;
        const unsigned char* c = reinterpret_cast<const unsigned char*>(s->searchText + last);
        if (n - last == 2 && IsFullWidthLetter(c)) s->searchText[last] = 0;
    }
    // Measured after the trimming, as this is the length CompletionTextChanged compares the
    // committed text with.
    s->compositionLength = static_cast<uint16_t>(std::strlen(s->searchText));
    return RefreshCompletion(s);
}

CompletionChange CompletionCompositionCancelled(CompletionState* s) {
    if (!CompletionFollowsComposition(s)) return kListUnchanged;
    s->searchText[0] = 0;
    s->compositionLength = 0;
    return RefreshCompletion(s);
}

// A page moves one row less than is visible: with 10 visible rows, 12 listed and row 5
// highlighted, page down gives 14, which is clamped to 11. At either end the key still counts as
// moved, so the field does not get it.
CompletionAction CompletionKeyDown(CompletionState* s, CompletionKey key, int pageRows) {
    if (!s->open) return kCompletionPass;
    int page = pageRows > 1 ? pageRows - 1 : 1;
    int row = s->row;
    switch (key) {
    case kCompletionDown: row = row < 0 ? 0 : row + 1; break;
    case kCompletionUp: row = row < 0 ? 0 : row - 1; break;
    case kCompletionPageDown: row = row < 0 ? 0 : row + page; break;
    case kCompletionPageUp: row = row < 0 ? 0 : row - page; break;
    case kCompletionTab:
    case kCompletionReturn: return kCompletionChoose;
    case kCompletionEscape: return kCompletionClose;
    default: return kCompletionPass;
    }
    if (row >= s->count) row = s->count - 1;
    if (row < 0) row = 0;
    s->row = row;
    s->keyForwarded = true;
    return kCompletionMoved;
}

void CompletionKeyUp(CompletionState* s) { s->keyForwarded = false; }

// While the list is open, any command arriving with the focus outside the field becomes a choice,
// including a selection change in the list. The label case is therefore reached only with the
// focus in the field or the list closed.
CompletionAction CompletionCommand(CompletionState* s, int command, int notify, bool focusInField) {
    if (s->open) {
        if (command == kCompletionCancel && notify == 0) return kCompletionClose;
        // leaving the field while the list is open takes the highlighted person as well
        if ((command == kCompletionOk && notify == 0) || !focusInField) return kCompletionChoose;
    }
    if (command == s->descriptor->controls[1] && notify == kCompletionSelChange) return kCompletionLabel;
    return kCompletionPass;
}

// Staying on the highlighted row passes, so small pointer movements cause no update.
CompletionAction CompletionHover(CompletionState* s, int row) {
    if (!s->open || !InRows(s, row) || row == s->row) return kCompletionPass;
    s->row = row;
    return kCompletionMoved;
}

Handle ChooseCompletion(CompletionState* s) {
    // The rows as shown: the search text may since hold a committed kanji text that matches
    // nothing, while the list still shows the persons of the kana composition.
    Handle person = s->open && InRows(s, s->row) ? s->persons[s->row] : kNull;
    // Must follow the read of the person, since it resets the row and the count. With no row
    // highlighted the list still closes, and the earlier chosen person stays.
    Forget(s);
    if (person != kNull) s->chosen = person;
    return person;
}

CompletionChange CloseCompletion(CompletionState* s) {
    bool wasOpen = s->open;
    Forget(s);
    return wasOpen ? kListClosed : kListUnchanged;
}

const char* CompletionRowText(const CompletionState* s, int row) {
    return InRows(s, row) ? PersonName(At<PersonNode>(s->persons[row])) : "";
}

int CompletionLabel(const CompletionState* s, char* out, int room) {
    if (room <= 0) return 0;
    if (!s->open) {
        CopyWholeChars(out, s->descriptor->heading, room);
        return static_cast<int>(std::strlen(out));
    }
    if (!InRows(s, s->row)) {
        out[0] = 0;
        return 0;
    }
    return DisplayKey(out, PersonReading(At<PersonNode>(s->persons[s->row])), room);
}

// The descriptor is compared by address, so a copy of kAddItemCompletion would not be recognised.
// With the IME open, the search window reopens it on every version; the movie dialog reopens on 4,
// bounces above 4 and does nothing below.
CompletionSettle CompletionSettleStep(const CompletionDescriptor* d, int windowsMajorVersion, bool imeOpen) {
    if (!imeOpen) return kSettleNothing;
    if (windowsMajorVersion == 4 || d != &kAddItemCompletion) return kSettleReopenIme;
    return windowsMajorVersion > 4 ? kSettleBounce : kSettleNothing;
}

int FillStaffFields(Handle person, StaffFieldsFill* out) {
    const PersonNode* p = At<PersonNode>(person);
    char info[kMaxRecordLength + 1];
    // The length is tested first because the read is given no buffer size. On failure nothing in
    // `out` has been written yet.
    if (p->infoLength > kMaxRecordLength || ReadPersonInfo(person, info) < 0) return 1;
    DisplayKey(out->reading, PersonReading(p), sizeof out->reading);
    CopyWholeChars(out->name, PersonName(p), sizeof out->name);
    FillDetailBox(DetailFill::kStoredWithTemplate, info, &Model.personItems, out->personalInfo,
                  sizeof out->personalInfo);
    out->focus = (CurrentHeader.flags & kFlagStaffMemoField) ? IDC_ADDITEM_STAFF_MEMO : IDC_ADDITEM_APPLY_STAFF;
    return 0;
}

}  // namespace kv
