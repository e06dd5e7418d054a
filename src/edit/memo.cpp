// Memo editing: the stored form, the save through the store, the editing switch and the plan
// for the window when editing ends.
#include "edit/memo.h"

#include <cstdio>
#include <cstring>

#include "base/messages.h"
#include "base/text.h"
#include "store/file.h"
#include "store/model.h"
#include "store/status.h"
#include "store/writer.h"

namespace kv {

const char kMemoPlaceholder[] = "この欄にメモを入力してください";

uint32_t MemoStoredForm(char* text, uint32_t length) {
    while (length >= 2 && text[length - 2] == '\r' && text[length - 1] == '\n') length -= 2;
    for (uint32_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 || c == '\t') continue;
        if (c == '\r' && i + 1 < length && text[i + 1] == '\n') {
            ++i;  // the line break stays whole
            continue;
        }
        text[i] = ' ';
    }
    return length;
}

int ReplaceMovieRecord(Handle movie) {
    uint32_t oldOffset = At<MovieNode>(movie)->fileOffset;
    uint32_t oldLength = At<MovieNode>(movie)->recordLength;
    uint32_t length = RecordLengthOf(ReadU16(MovieRecordBuffer));
    if (VerifyRecordWord(oldOffset, static_cast<uint16_t>(kBitsMovie + oldLength))) return 1;
    // The old record is not free space yet, so the new one cannot land on it: until the old
    // one is marked free, the file holds the movie in its old form, and an intent between the
    // two has the next load free an old copy a stop left.
    uint32_t at = RelocateRecord(MovieRecordBuffer, oldOffset, oldLength, kBitsMovie);
    if (at == kWriteFailed) return 1;
    MovieNode* m = At<MovieNode>(movie);
    m->fileOffset = at;
    m->recordLength = static_cast<uint16_t>(length);
    CurrentHeader.lastMovieOffset = at;
    CurrentHeader.lastMovieSlot = static_cast<uint8_t>(SlotOfNames(m->names));
    return 0;
}

MemoSaveResult SaveMemo(Handle movie, const char* paneText) {
    const MovieNode* m = At<MovieNode>(movie);
    uint32_t head = kMovieHeadSize + m->fixedLength + CurrentRecordArea.infoLength;
    uint32_t n = static_cast<uint32_t>(std::strlen(paneText));
    if (head + n > kMaxRecordLength) {
        ShowMessage(24);
        return kMemoTooLong;
    }
    // the displayed texts must be this movie's, or the record would be built from another's
    if (head > m->recordLength) {
        ShowMessage(254, static_cast<int>(m->fileOffset));
        return kMemoFailed;
    }
    char* memo = reinterpret_cast<char*>(MovieRecordBuffer) + head;
    std::memcpy(memo, paneText, n);
    n = MemoStoredForm(memo, n);
    const char* stored = CurrentRecordArea.text + CurrentRecordArea.infoLength;
    if (n == m->recordLength - head && !std::memcmp(memo, stored, n)) return kMemoUnchanged;
    // the part before the memo comes from the file, not from memory
    if (ReadAt(MovieRecordBuffer, head, m->fileOffset)) return kMemoFailed;
    WriteU16(MovieRecordBuffer, static_cast<uint16_t>(kBitsMovie + head + n));
    if (ReplaceMovieRecord(movie)) return kMemoFailed;
    // the display shows what the file holds
    std::memcpy(CurrentRecordArea.text + CurrentRecordArea.infoLength, memo, n);
    CurrentRecordArea.text[CurrentRecordArea.infoLength + n] = 0;
    return kMemoSaved;
}

MemoToggleResult ToggleMemoEdit(bool forCommand, Handle movie, const char* paneText) {
    bool editing = (StatusWord & kStatusMemoEditing) != 0;
    if (InRecovery() || movie == kNull || (!forCommand && !editing)) return {kMemoToggleIgnored, kMemoNoSave};
    MemoSaveResult save = kMemoNoSave;
    if (forCommand && editing && (StatusWord & kStatusMemoChanged)) {
        save = SaveMemo(movie, paneText ? paneText : "");
        if (save == kMemoTooLong) return {kMemoEditKept, save};
    }
    StatusWord ^= kStatusMemoEditing;
    StatusWord &= ~kStatusMemoChanged;
    return {editing ? kMemoEditEnded : kMemoEditBegun, save};
}

int ConfirmLeaveMemoEdit(bool* ended) {
    *ended = false;
    if (!(StatusWord & kStatusMemoEditing)) return 0;
    if ((StatusWord & kStatusMemoChanged) && ShowMessage(35) != ReplyAccept) return 1;
    StatusWord &= ~(kStatusMemoEditing | kStatusMemoChanged);
    *ended = true;
    return 0;
}

void NoteMemoChanged() {
    if (StatusWord & kStatusMemoEditing) StatusWord |= kStatusMemoChanged;
}

bool MemoEndsOnFocusLoss() {
    return (StatusWord & kStatusMemoEditing) && !(StatusWord & kStatusMemoChanged);
}

bool RefuseWhileMemoEditing() {
    if (!(StatusWord & kStatusMemoEditing)) return false;
    ShowMessage(34);
    return true;
}

void MemoMenuText(bool editing, char* out, int room) {
    if (room <= 0) return;
    std::snprintf(out, static_cast<size_t>(room), "メモの編集%s(&E)\tCtrl+E", editing ? "終了" : "");
}

bool WantsMemoPlaceholder() { return Model.movieCount == 1; }

MemoEditEndPlan PlanMemoEditEnd(Handle movie, bool stillSelected, uint32_t searchTargetFlags,
                                bool passesGenreFilter) {
    MemoEditEndPlan plan{};
    plan.searchAgain = searchTargetFlags == kMemoSearchTarget;
    if (movie == kNull || stillSelected) return plan;
    const MovieNode* m = At<MovieNode>(movie);
    plan.resetGenreFilter = !passesGenreFilter;
    plan.selectInTitleIndex = true;
    plan.slot = SlotOfNames(m->names);
    plan.recordOffset = m->fileOffset;
    return plan;
}

}  // namespace kv
