// The staff information dialog `EDITSINFO` ("スタッフ情報の編集"): a thin procedure over the form of
// edit/staff_info.h (one person's reading, name and personal information), resizable, its
// place and size kept in the settings. The run routine opens it for a person, commits what OK
// accepted (a new record, a rename everywhere, or a merge into the person of the same names)
// and says what was stored; the caller refreshes the windows.
#pragma once

#include "edit/staff_info.h"
#include "store/arena.h"

namespace kv {

struct StaffInfoResult {
    StaffInfoOutcome outcome = kStaffInfoNothingWritten;
    Handle edited = kNull;  // the person the dialog opened for
    Handle person = kNull;  // the person that stands for it afterwards (a new node, or the
                            // person it was merged into)
};

// Runs `EDITSINFO` for the person (nothing for none, or when its information cannot be read)
// and commits OK.
StaffInfoResult RunStaffInfoDialog(Handle person);

}  // namespace kv
