// Staff memos (`EDITSMEMO`, "スタッフメモの編集 : %s", command 40025): the memos of all staff entries
// of the displayed movie in one list, one row per entry (memo, staff type, name), the memo the
// row's editable label. This is the dialog's form, its label check (message 27) and the commit
// that rebuilds the movie's StaffMemoBlock and rewrites its record.
#pragma once

#include <cstdint>

#include "base/check.h"
#include "store/model.h"

namespace kv {

constexpr int kStaffMemoLabelLimit = 31;       // bytes of a memo (the label edit's limit)
// The search target whose results are staff memos: the search runs again after a commit.
constexpr uint32_t kStaffMemoSearchTarget = 0x0856;
// The list view's columns, in order, with their widths.
struct StaffMemoColumn {
    const char* text;
    int width;
};
extern const StaffMemoColumn kStaffMemoColumns[3];

struct StaffMemoRow {
    char memo[kStaffMemoLabelLimit + 1];  // column 0
    uint8_t type;                         // column 1 shows its name
    Handle person;                        // column 2 shows the name
};

struct StaffMemoForm {
    Handle movie = kNull;
    int rows = 0;
    StaffMemoRow row[kMaxStaff];
    bool changed = false;
};

// Opening for the displayed movie, whose texts the store's CurrentRecordArea holds: one row
// per staff entry in record order, each with its memo from the movie's StaffMemoBlock. False
// (the dialog does not open) without a movie or without staff.
bool OpenStaffMemos(StaffMemoForm* form, Handle movie);
// The texts of a row's columns 1 and 2.
const char* StaffMemoTypeName(const StaffMemoForm& form, int row);
const char* StaffMemoPersonName(const StaffMemoForm& form, int row);
// "スタッフメモの編集 : title".
void StaffMemoCaption(const StaffMemoForm& form, char* out, int room);

// A label edit was accepted: a text of at most 31 bytes becomes the row's memo; a longer one
// (pasted) is refused with message 27 (focus stays on the list).
CheckResult AcceptStaffMemoLabel(StaffMemoForm* form, int row, const char* text);
// Cancel: message 26 after a change; true when the dialog may close.
bool ConfirmCancelStaffMemos(const StaffMemoForm& form);

enum StaffMemoOutcome {
    kStaffMemoUnchanged,  // nothing changed, or the new block equals the old: close as cancelled
    kStaffMemoRefused,    // message 27 has been shown: the block does not fit; the dialog stays
    kStaffMemoStored,     // the record was rewritten: refresh the view (search again when the
                          // search window's target is kStaffMemoSearchTarget)
    kStaffMemoFailed,     // a read or write failed (the store has reported it): close
};
// OK: the new StaffMemoBlock is built from the rows (the room is what the record leaves below
// 6652 bytes, at most 1022), the record is read from the file, and when its block changed it
// is rewritten with `ReplaceMovieRecord` (the new record before the old one is freed); the
// node's staff memo bit follows.
StaffMemoOutcome CommitStaffMemos(StaffMemoForm* form);

}  // namespace kv
