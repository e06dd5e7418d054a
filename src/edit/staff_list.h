// The staff area of the movie dialog: the staff input fields (type, reading, name, personal
// information, staff memo) and the report-style staff list built from them. Rows are added or
// changed from the fields, taken back into them, cleared, deleted and reordered (by keys or by
// dragging) as index operations over the rows; a person's registered name can be corrected for
// every row at once. Nothing reaches the catalogue until the dialog's OK path commits the rows:
// staff types, person detail-item names and persons are written then, persons renamed or given
// new personal information are re-pointed, and each row becomes a `StaffEntry`.
//
// The routines work on the dialog's state (edit/movie_form.h). The window reads its staff
// controls into `MovieForm::staff` before calling them and acts on the `StaffOutcome` they
// return.
#pragma once

#include <cstdint>

#include "base/check.h"
#include "edit/detail_items.h"
#include "store/model.h"

namespace kv {

struct MovieDialog;

constexpr int kStaffReadingRoom = 256;  // 1009 takes 254 bytes; a key is never longer
constexpr int kStaffNameRoom = 512;     // 1010 takes 128 bytes; a stored name may be longer
constexpr int kStaffTypeRoom = 64;      // 1008 takes 27 bytes
constexpr int kStaffMemoRoom = 32;      // 1012 takes 31 bytes
// Longer staff field texts are refused (message 15).
constexpr int kStaffFieldLimit = 961;
// Reading and name with their NULs plus the encoded personal information, at most.
constexpr int kMaxPersonNames = 509;
// The staff type drop-down holds at most this many names.
constexpr int kMaxStaffTypeChoices = 64;

// The per-row byte: the staff type index (the type's position in the drop-down) and the
// name-fix mark (the row's person is to be registered under this row's reading and name).
enum : uint8_t {
    kRowTypeMask = 0x7F,
    kRowNameFix = 0x80,
};

// The staff input fields, as the window reads them from (and puts them into) the controls.
struct StaffFields {
    char type[kStaffTypeRoom];          // 1008
    char reading[kStaffReadingRoom];    // 1009, for display
    char name[kStaffNameRoom];          // 1010
    char info[kDetailBoxRoom];          // 1011: detail-item lines
    bool infoCut;                       // the box held more than `info` takes
    char memo[kStaffMemoRoom];          // 1012
};

// One row of the staff list.
struct StaffRow {
    char name[kStaffNameRoom];          // column 0 "名前"
    char reading[kStaffReadingRoom];    // column 1 "フリガナ": for display
    char key[kStaffReadingRoom];        // the reading's `ReadingKey`
    char type[kMaxDefinitionName + 1];  // column 2 "種別"
    char info[kDetailBoxRoom];          // column 3 "個人情報": detail-item lines
    char memo[kStaffMemoRoom];          // column 4 "ｽﾀｯﾌ ﾒﾓ"
    Handle person;                      // its PersonNode, kNull for a person not yet stored
    Handle created;                     // the person a commit made for the row (it may have
                                        // failed after it), kNull when none
    uint8_t rowByte;                    // kRowTypeMask | kRowNameFix
};

// An entry of the staff type drop-down: a staff type of the catalogue (its code), or a name
// typed for a row and not yet a staff type (code -1; it becomes one at commit).
struct StaffTypeChoice {
    char name[kMaxDefinitionName + 1];
    int code;
};

// The rows in list order are rows[order[0]] .. rows[order[count - 1]] (StaffRowAt): moves and
// deletions change only the order, and the rows in use fill the first `count` places.
struct StaffList {
    int count;
    int selected;                       // -1: none
    int dragged;                        // the row being dragged
    Handle loadedPerson;                // the person last loaded into the fields, kNull: none
    int typeCount;
    StaffTypeChoice types[kMaxStaffTypeChoices];
    uint8_t order[kMaxStaff];
    StaffRow rows[kMaxStaff];
};

// Row i of the list, in list order.
StaffRow* StaffRowAt(StaffList* list, int i);
const StaffRow* StaffRowAt(const StaffList* list, int i);

// The list view's columns, in order, and the staff area's heading (1124).
extern const char* const kStaffColumnHeadings[5];
extern const char kStaffHeading[];

// What the window does after a staff routine.
struct StaffOutcome {
    CheckResult verdict;   // message to show (0: none), then the control to focus (0: leave)
    bool fieldsChanged;    // put form.staff into the staff controls (texts the dialog sets
                           // itself, which never count as edits) and update "追加変更"
    bool rowsChanged;      // fill the list from the rows again and select `selected`, with
                           // kMovieRowOperation set meanwhile so that the list's selection
                           // reports are not taken for the user's (SelectStaffRow)
    bool cancelDialog;     // a person could not be read: the dialog cancels itself
};

// The staff type drop-down from the staff type table, in table order.
void FillStaffTypes(StaffList* list);
// The position of a type name in the drop-down (exact match), or -1.
int FindStaffType(const StaffList* list, const char* name);

// The rows of a stored movie (opening for a change): each staff entry with its person's
// reading, name and personal information and the staff memo of its position from the movie's
// `StaffMemoBlock` (`block`, `blockLength` bytes; null for none). Row 0 is selected. 0, or 1
// when a person's information could not be read (the dialog cancels itself).
int LoadStaffRows(MovieDialog* d, Handle movie, const uint8_t* block, uint32_t blockLength);

// The list reports that `row` became selected (or was clicked): its texts go into the fields,
// the personal information with "name：" lines for the person items it lacks, and its person
// becomes the loaded person. Ignored while the completion list is open or during a row
// operation.
StaffOutcome SelectStaffRow(MovieDialog* d, int row);
// The completion list's choice: the person's reading, name and personal information (with
// "name：" lines for the items it lacks) go into the fields; type and memo stay. A null person
// does nothing.
StaffOutcome ChooseStaffPerson(MovieDialog* d, Handle person);
// "追加変更": checks the fields (messages 11, 15, 4, 5, 8, 9, 10, 17, 12, 13, 14), then changes
// the rows it concerns or adds a row, asking $MSGCHGNAME (AskNameChange) when a loaded
// person's name was edited. The fields are cleared after a change.
StaffOutcome ApplyStaffFields(MovieDialog* d);
// "クリア" (and after every apply, deletion and move): the fields but the type are emptied,
// the loaded person forgotten, staff-fields-dirty cleared; the focus goes to the reading.
StaffOutcome ClearStaffFields(MovieDialog* d);
// The Delete key or the context menu's "削除(&D)" (command 40017): asks message 33 with the
// row's name and deletes the selected row; the row now at its index is selected (the previous
// one after the last, none when the list is empty).
StaffOutcome DeleteStaffRow(MovieDialog* d);
// Moves row `from` to row `to`: only that row when the two have the same type index, else the
// whole group of its type, in front of the target's group when moving up, right after it
// when moving down. The moved row stays selected. Shift+Up and Shift+Down are moves to the
// neighbouring index.
StaffOutcome MoveStaffRow(MovieDialog* d, int from, int to);

// Dragging rows: a drag starts only while the list has the focus, on a row; any command that
// reaches the dialog during it ends it (a Cancel command is then swallowed, EndStaffDrag says
// so); a drop moves the dragged row to the row under the pointer (below the last row: the
// last; on the dragged row itself: nothing).
bool BeginStaffDrag(MovieDialog* d, int row, bool listHasFocus);
// rowUnderPointer: -1 above or outside the rows, count or more below the last. Returns the
// outcome of the move (nothing when not dropped).
StaffOutcome DropStaffRow(MovieDialog* d, int rowUnderPointer);
// Ends a drag without moving (a right button press, a command). True when a drag was going
// on, so that the command that ended it is swallowed.
bool EndStaffDrag(MovieDialog* d);

// The context menu's target: a right click selects the row under the pointer (when there is
// one and no drag is going on). True when the menu opens (a row is selected).
bool StaffContextMenu(MovieDialog* d, int rowUnderPointer);

// An edit of a staff field (1008 to 1012) by the user: sets changed and staff-fields-dirty.
// Returns whether "追加変更" is enabled (a reading is typed).
bool StaffFieldEdited(MovieDialog* d);
bool ApplyButtonEnabled(const MovieDialog* d);
// The staff type drop-down confirmed an entry: the control to focus next (the staff reading,
// unless a reading is typed: 0).
int StaffTypeConfirmed(const MovieDialog* d);

// The `StaffMemoBlock` of the rows into out (at least kMaxStaffMemoBlock + 1 bytes): its
// length, 0 when no row has a memo, or -1 when it would exceed 1022 bytes (message 27).
int BuildStaffMemoBlock(const StaffList* list, uint8_t* out);

// The encoded length each row's personal information will have, checked before anything is
// written: 0, or the row (from 1) whose text the encoder could not take (*line: its line).
int MeasureStaffRows(const StaffList* list, int lengths[kMaxStaff], int* line);

// Commits the rows in order (the OK path): staff types, person detail-item names, persons
// (created, given new personal information, or registered under a fixed name with every
// reference re-pointed), each written as it is reached. Fills `entries` with the rows'
// `StaffEntry`s (type code and PersonNode handle). 0, or 1 when a read or write failed or a
// movie had to be skipped while re-pointing (the store has reported it; what was committed
// before stays, and the rows name the persons as they now stand).
int CommitStaffRows(MovieDialog* d, uint8_t* entries);

}  // namespace kv
