// Staff memos: the form of `EDITSMEMO` and the rewrite of the movie's StaffMemoBlock.
#include "edit/staff_memo.h"

#include <cstdio>
#include <cstring>

#include "base/messages.h"
#include "edit/memo.h"
#include "edit/person_merge.h"
#include "store/file.h"
#include "store/writer.h"

namespace kv {

const StaffMemoColumn kStaffMemoColumns[3] = {{"注  釈", 194}, {"種  別", 60}, {"名  前", 170}};

bool OpenStaffMemos(StaffMemoForm* form, Handle movie) {
    form->movie = movie;
    form->rows = 0;
    form->changed = false;
    if (movie == kNull) return false;
    MovieNode* m = At<MovieNode>(movie);
    if (m->staffCount == 0) return false;
    const CurrentRecord& r = CurrentRecordArea;
    // The staff memo block follows the movie's text, whose length is odd by construction: an
    // infoHalf of 10 puts the block at byte 21. CommitStaffMemos uses the same sum to find the
    // block in the file record, so the two must stay in step.
    uint32_t info = 2u * m->infoHalf + 1;
    const uint8_t* block = reinterpret_cast<const uint8_t*>(r.text) + info;
    for (int i = 0; i < m->staffCount; ++i) {
        StaffMemoRow& row = form->row[form->rows++];
        row.type = StaffType(m, i);
        row.person = StaffPerson(m, i);
        row.memo[0] = 0;
        uint32_t n = 0;
        // Memo positions in the block count from 1, so row 0 asks for entry 1. A zero block length
        // skips the search, and the row keeps the empty memo set above.
        const uint8_t* t = r.staffMemoLength ? FindStaffMemo(block, r.staffMemoLength, i + 1, &n) : nullptr;
        if (t) {
            // Cutting at 31 bytes leaves the last of the 32 bytes in `memo` for the NUL.
            if (n > kStaffMemoLabelLimit) n = kStaffMemoLabelLimit;
            std::memcpy(row.memo, t, n);
            row.memo[n] = 0;
        }
    }
    return true;
}

const char* StaffMemoTypeName(const StaffMemoForm& form, int row) {
    return DefinitionName(&Model.staffTypes, form.row[row].type);
}

const char* StaffMemoPersonName(const StaffMemoForm& form, int row) {
    return PersonName(At<PersonNode>(form.row[row].person));
}

void StaffMemoCaption(const StaffMemoForm& form, char* out, int room) {
    if (room <= 0) return;
    std::snprintf(out, static_cast<size_t>(room), "スタッフメモの編集 : %s",
                  form.movie != kNull ? MovieTitle(At<MovieNode>(form.movie)) : "");
}

CheckResult AcceptStaffMemoLabel(StaffMemoForm* form, int row, const char* text) {
    // A row outside the list or a null text is accepted without storing anything, and `changed`
    // keeps its value.
    if (row < 0 || row >= form->rows || text == nullptr) return Accept();
    size_t n = std::strlen(text);
    if (n > kStaffMemoLabelLimit) return Refuse(27, 0);
    std::memcpy(form->row[row].memo, text, n + 1);
    // Set even when the text equals the old memo; CommitStaffMemos compares the finished blocks
    // and then skips the write.
    form->changed = true;
    return Accept();
}

bool ConfirmCancelStaffMemos(const StaffMemoForm& form) {
    return !form.changed || ShowMessage(26) == ReplyAccept;
}

// Splices a newly built block into a copy of the stored record: the bytes before the old block,
// the new block, then the bytes after the old one. The node is touched only after the record has
// been replaced.
StaffMemoOutcome CommitStaffMemos(StaffMemoForm* form) {
    if (!form->changed || form->movie == kNull) return kStaffMemoUnchanged;
    Handle movie = form->movie;
    static uint8_t record[kMaxRecordLength + 2];
    // the record's other parts come from the file, after a check that it is what memory says
    if (ReadMovieFixedPart(record, movie, kNull) < 0) return kStaffMemoFailed;
    MovieNode* m = At<MovieNode>(movie);
    uint32_t length = m->recordLength;
    if (ReadAt(record, length, m->fileOffset)) return kStaffMemoFailed;
    m = At<MovieNode>(movie);
    uint32_t blockAt = kMovieHeadSize + m->fixedLength + (2u * m->infoHalf + 1);
    // Keeps `length - blockAt` from wrapping below zero in the unsigned arithmetic that follows.
    if (blockAt > length) blockAt = length;
    uint16_t word = ReadU16(record + kMovieWordAt);
    uint32_t oldBlock = 0;
    // Without the flag, or without two bytes left to read a length from, the old block counts as
    // empty and the new one is inserted at `blockAt`.
    if ((word & kMovieHasStaffMemo) && blockAt + 2 <= length) {
        oldBlock = StaffMemoBlockLength(record + blockAt);
        if (oldBlock > length - blockAt) oldBlock = length - blockAt;
    }
    uint32_t without = length - oldBlock;
    // The room is rounded down to an even number and then capped. With a limit of 6652, 6001 other
    // bytes leave 651, hence 650; 5000 leave 1652, hence the cap of 1022.
    uint32_t room = without < kMaxRecordLength ? (kMaxRecordLength - without) & ~1u : 0;
    if (room > kMaxStaffMemoBlock) room = kMaxStaffMemoBlock;
    StaffMemoText memos[kMaxStaff];
    for (int i = 0; i < form->rows; ++i) {
        memos[i].text = reinterpret_cast<const uint8_t*>(form->row[i].memo);
        memos[i].length = static_cast<uint32_t>(std::strlen(form->row[i].memo));
    }
    uint8_t block[kMaxStaffMemoBlock + 2];
    int newBlock = BuildStaffMemoBlock(block, memos, form->rows, room);
    if (newBlock < 0) {
        ShowMessage(27);
        return kStaffMemoRefused;
    }
    // Two empty blocks also match here, since comparing zero bytes gives equality.
    if (static_cast<uint32_t>(newBlock) == oldBlock &&
        std::memcmp(block, record + blockAt, oldBlock) == 0)
        return kStaffMemoUnchanged;
    // ReplaceMovieRecord is given only the handle, so the complete new record has to be in this
    // shared buffer before the call.
    uint8_t* image = MovieRecordBuffer;
    std::memcpy(image, record, blockAt);
    std::memcpy(image + blockAt, block, static_cast<size_t>(newBlock));
    std::memcpy(image + blockAt + newBlock, record + blockAt + oldBlock, length - blockAt - oldBlock);
    uint32_t newLength = without + static_cast<uint32_t>(newBlock);
    // The leading word carries the record length, so it must be rewritten whenever the block
    // changes size; the flag word below must likewise agree with whether a block is present.
    WriteU16(image, static_cast<uint16_t>(kBitsMovie + newLength));
    word = static_cast<uint16_t>(word & ~kMovieHasStaffMemo);
    if (newBlock) word |= kMovieHasStaffMemo;
    WriteU16(image + kMovieWordAt, word);
    if (ReplaceMovieRecord(movie)) return kStaffMemoFailed;
    m = At<MovieNode>(movie);
    m->summary = newBlock ? (m->summary | kSummaryStaffMemo) : (m->summary & ~kSummaryStaffMemo);
    return kStaffMemoStored;
}

}  // namespace kv
