// The staff memo dialog `EDITSMEMO` ("スタッフメモの編集 : %s", command 40025): every staff entry of
// the displayed movie in one report-style list, its memo the row's editable label (F2 starts
// editing too). A thin procedure over the form of edit/staff_memo.h; the run routine commits
// OK and says what was stored.
#pragma once

#include "edit/staff_memo.h"
#include "store/arena.h"

namespace kv {

// Runs `EDITSMEMO` for the movie (nothing when it has no staff) and commits OK.
StaffMemoOutcome RunStaffMemoDialog(Handle movie);

}  // namespace kv
