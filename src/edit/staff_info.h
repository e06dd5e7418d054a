// Staff information (`EDITSINFO`, "スタッフ情報の編集", command 40026): one person's reading, name
// and personal information. A new reading or name renames the person in every movie at once (a
// new record and node, every reference re-pointed, the old record freed); the name of another
// person merges the two (message 37 asks first). This is the dialog's form, its texts, its
// checks in order and the commit; the window moves texts and focus.
#pragma once

#include <cstdint>

#include "base/check.h"
#include "edit/resource_ids.h"
#include "store/model.h"

namespace kv {

// What the dialog's controls hold, as the window reads them (each cut to its room).
constexpr int kStaffInfoReadingRoom = 257;  // at most 256 bytes are read
constexpr int kStaffInfoNameRoom = 510;     // at most 509 bytes
constexpr int kStaffInfoInfoRoom = 1019;    // at most 1018 bytes

struct StaffInfoForm {
    Handle person = kNull;             // the person edited
    char reading[kStaffInfoReadingRoom] = {};
    char name[kStaffInfoNameRoom] = {};
    char info[kStaffInfoInfoRoom] = {};  // box text: "name：value" lines
    bool changed = false;              // a text changed since the dialog opened
    // found by the check, used by the commit
    char names[260 + kStaffInfoNameRoom] = {};  // converted reading NUL name NUL
    int infoLength = 0;                // the encoded length of the checked information
    Handle mergeInto = kNull;          // the person to merge into (message 37 answered Yes)
};

// Opening: the reading as displayed, the name, and the personal information as box text (its
// lines with template lines for the person items it lacks; an empty one gets a template line
// per item and a final "："). 0, or 1 when the information could not be read (the command ends).
// Nothing happens for no person or the placeholder person "?" (1).
int OpenStaffInfo(StaffInfoForm* form, Handle person);

// A text changed.
inline void NoteStaffInfoChanged(StaffInfoForm* form) { form->changed = true; }
// Cancel: message 26 after a change; true when the dialog may close. The window calls
// RemoveUnwrittenNames when it closes without a commit.
bool ConfirmCancelStaffInfo(const StaffInfoForm& form);

enum StaffInfoVerdict {
    kStaffInfoUnchanged,  // OK without a change: close as cancelled
    kStaffInfoAccepted,   // close with OK, then CommitStaffInfo
    kStaffInfoRefused,    // show the check's message (unless 0) and focus its control; stay
    kStaffInfoNoMemory,   // memory ran out: close as cancelled
};
struct StaffInfoCheck {
    StaffInfoVerdict verdict;
    CheckResult check;
};
// OK, in order: the reading (messages 4, 5), the name (11), the personal information (9, 10, 17
// with the line; the attribute question for a new item name, whose Cancel only focuses the
// box), the record length (15), and another person of the same reading and name (message 37
// with the typed name; No focuses the name). The information is compacted in place.
StaffInfoCheck CheckStaffInfo(StaffInfoForm* form);

enum StaffInfoOutcome {
    kStaffInfoNothingWritten,  // the same names and information: nothing written or refreshed
    kStaffInfoStored,          // refresh the person index, the staff movie list, the search
                               // window and the displayed movie
    kStaffInfoFailed,          // a write failed or a movie was skipped: stop without refreshing
};
// After OK: the information is encoded (new item names written, unwritten ones dropped), then
// the person gets a new record for new information, a new record and node for a new reading
// or name (PersonEditNotify.personReplaced tells the staff movie list), or is merged into the
// other person. form->person is the person that stands for the edited one afterwards.
StaffInfoOutcome CommitStaffInfo(StaffInfoForm* form);

}  // namespace kv
