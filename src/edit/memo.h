// Memo editing: the memo pane becomes writable for the displayed movie, and a changed memo is
// saved when editing ends by writing the movie's record anew. This is the part that is state,
// text and file: the memo's stored form, the length check (message 24), the save through the
// store, `ReplaceMovieRecord`, the editing switch over the status word's memo bits, the texts
// of the switch's menu item and of a new catalogue's first memo, and what the window must do
// when editing ends. The shell's `ConfirmEndMemoEdit` and the pane's window call these.
//
// The displayed movie's texts are those of the store's `CurrentRecordArea` (filled with its
// whole record, memo included, when the movie was displayed).
#pragma once

#include <cstdint>

#include "store/arena.h"

namespace kv {

// The placeholder of the first movie of a catalogue, typed over by the user.
extern const char kMemoPlaceholder[];
// The search target whose results depend on memos (the search runs again after an edit).
constexpr uint32_t kMemoSearchTarget = 0x0850;

// The memo as it is stored, in place: trailing CR LF pairs are cut (as many as there are), then
// every byte below 0x20 becomes a blank, except a TAB and a CR followed by an LF. Returns the
// new length.
uint32_t MemoStoredForm(char* text, uint32_t length);

enum MemoSaveResult {
    kMemoNoSave,     // no save was due
    kMemoSaved,      // written; the `CurrentRecordArea` holds the stored memo
    kMemoUnchanged,  // the stored form equals the memo on file: nothing written
    kMemoTooLong,    // message 24 shown: the record would exceed 6652 bytes; editing goes on
    kMemoFailed,     // a read or write failed (the store has reported it); editing ends
};
// Saves the pane's text as the displayed movie's memo: the record's part before the memo is
// read from the file and the new record written with `ReplaceMovieRecord`.
MemoSaveResult SaveMemo(Handle movie, const char* paneText);

// Writes the image in the movie record buffer as the movie's new record, keeping its node: the
// new record is written first and only then is the old one freed, so a failure at any point
// leaves the movie on file; the header's last movie is set to it. 0, or 1 on a failure.
int ReplaceMovieRecord(Handle movie);

enum MemoToggleOutcome {
    kMemoToggleIgnored,  // recovery mode, no movie, or nothing to leave
    kMemoEditBegun,      // make the pane writable and focus it
    kMemoEditEnded,      // make the pane read-only; after kMemoSaved redisplay the movie;
                         // then PlanMemoEditEnd
    kMemoEditKept,       // the memo is too long: editing goes on, the pane stays writable
};
struct MemoToggleResult {
    MemoToggleOutcome outcome;
    MemoSaveResult save;
};
// Command 40019 (forCommand: save when there are unsaved changes) or leaving without saving
// (not forCommand, only while editing). Flips the memo editing bit and clears the unsaved
// changes bit. After either outcome but Ignored, the window updates the history buttons and
// the menu item (MemoMenuText).
MemoToggleResult ToggleMemoEdit(bool forCommand, Handle movie, const char* paneText);

// The question and the state change of `ConfirmEndMemoEdit`: nothing unless editing; with
// unsaved changes message 35 asks first. Returns 1 when the user keeps editing, else 0; *ended
// tells whether editing ended here (the pane then becomes read-only and the movie is shown
// again from its record).
int ConfirmLeaveMemoEdit(bool* ended);

// The pane's text changed: the unsaved-changes bit is set (while editing).
void NoteMemoChanged();
// The pane lost the focus: true when editing without unsaved changes, which ends by itself
// (post command 40019).
bool MemoEndsOnFocusLoss();
// Commands that cannot run during an edit: message 34 and true while editing.
bool RefuseWhileMemoEditing();

// The text of menu item 40019.
void MemoMenuText(bool editing, char* out, int room);
// After registering a movie: whether the memo pane gets the placeholder (fully selected) before
// editing begins, which is when the catalogue holds exactly one movie.
bool WantsMemoPlaceholder();

// What the window does once editing has ended, after the pane that supplied the displayed
// movie (a modeless list window first looking for the movie among its entries) has said
// whether it still has the movie selected. `passesGenreFilter` is the title index's verdict on
// the movie (PassesGenreFilter with the filter in force).
struct MemoEditEndPlan {
    bool searchAgain;         // the search window's target is the movie memo: search again
    bool resetGenreFilter;    // the genre filter hides the movie: reset the genre tree's filter
    bool selectInTitleIndex;  // `SelectTitleSlot` (slot, recordOffset)
    int slot;
    uint32_t recordOffset;
};
MemoEditEndPlan PlanMemoEditEnd(Handle movie, bool stillSelected, uint32_t searchTargetFlags,
                                bool passesGenreFilter);

}  // namespace kv
