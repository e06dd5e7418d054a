// Name completion: while a person's reading is typed into a field (in katakana or hiragana,
// usually through the IME), a popup list under the field offers the catalogue's persons whose
// reading begins with it, and choosing one fills the person in. This is the part of it that is
// data and logic: the two descriptors (the movie dialog's staff reading and the search
// window's search word), the matching over the person slot lists, the rows of the list, and a
// state record with the routines that the field, the list and the dialog forward their keys,
// IME compositions, text changes, commands and mouse moves to. Each routine says what the
// window must do; the window only moves texts and shows or hides the list.
#pragma once

#include <cstdint>

#include "edit/detail_items.h"
#include "store/model.h"

namespace kv {

// One per dialog that completes names.
struct CompletionDescriptor {
    const char* dialog;            // the dialog template
    const int* controls;           // the field, the list, then the controls hidden while the
                                   // list is shown (the list takes their place); 0 ends
    int labelControl;              // shows the highlighted person's reading
    const char* heading;           // the label's text while the list is closed
    int bounceControl;             // takes the focus for a moment so the IME commits (0: none)
    int listHeight;                // pixels; the list lies under the field, as wide as it
    bool onlyWithAppearances;      // persons who appear in no movie are not offered
};
extern const CompletionDescriptor kAddItemCompletion;  // ADD_ITEM, the staff reading 1009
extern const CompletionDescriptor kFindCompletion;     // FIND, the search word 1020
// The gap in pixels between the field's bottom edge and the list's top.
constexpr int kCompletionListGap = 2;

constexpr int kCompletionTextRoom = 80;    // the search text, at most 79 bytes
constexpr int kCompletionKeyRoom = 79;     // its `ReadingKey`, with the NUL
constexpr int kCompletionCompositionMax = 78;
constexpr int kCompletionMaxRows = 256;

// The state of one completing field; lives in its dialog's state. Plain data, zero-initialised
// by InitCompletion.
struct CompletionState {
    const CompletionDescriptor* descriptor;
    bool open;                  // the list is shown
    bool keyForwarded;          // a navigation key went to the list and is not released yet
    uint16_t textLength;        // the field's committed text as last read (0: empty, cleared)
    uint16_t compositionLength; // the IME composition last used as search text, 0 when none
    Handle chosen;              // the person chosen last, kNull when none
    int row;                    // the highlighted row, -1 when none
    int count;                  // rows listed
    char searchText[kCompletionTextRoom];
    Handle persons[kCompletionMaxRows];  // the person of each row, in list order
};

void InitCompletion(CompletionState* s, const CompletionDescriptor* descriptor);

// The persons whose stored reading begins with the `ReadingKey` of `text` (converted with the
// Latin names kept, so hiragana, katakana and full-width letters all match), in the order of
// the slot list of the key's first byte, at most `max`. 0 when the text is empty or has no key.
int MatchPersons(const char* text, bool onlyWithAppearances, Handle* out, int max);

// What the list must do after a routine changed it.
enum CompletionChange {
    kListUnchanged,
    kListOpened,    // place and show the list (hiding the descriptor's later controls, focus
                    // back into the field), then fill it: the rows are new, row 0 highlighted
    kListRefilled,  // the rows are new, row 0 highlighted
    kListClosed,    // hide the list, show the controls again, the label gets the heading
};

// Rebuilds the rows from the search text: opens the list on the first match, closes it when
// nothing matches.
CompletionChange RefreshCompletion(CompletionState* s);
// The field reports a change of its text (the dialog calls this for the user's edits): the
// search text and its length are taken and the list follows, unless it already shows the
// composition that was just committed. An empty field forgets the chosen person and closes the
// list.
CompletionChange CompletionTextChanged(CompletionState* s, const char* fieldText);
// The dialog itself put a text into the field: only its length is remembered.
void CompletionTextSet(CompletionState* s, const char* fieldText);
// Whether IME compositions drive the list now (the field holds no committed text and no
// navigation key is held).
bool CompletionFollowsComposition(const CompletionState* s);
// The IME reports a changed composition string of `length` bytes (as the IME gave it; more
// than 78 counts as none). A trailing full-width Latin letter (romaji not yet converted) is
// left out of the search.
CompletionChange CompletionComposition(CompletionState* s, const char* composition, int length);
// The composition was cancelled: the search text empties and the list closes.
CompletionChange CompletionCompositionCancelled(CompletionState* s);

// Keys of the field while it completes.
enum CompletionKey { kCompletionDown, kCompletionUp, kCompletionPageDown, kCompletionPageUp,
                     kCompletionTab, kCompletionReturn, kCompletionEscape, kCompletionOtherKey };
// What the window does with a key, a command or a mouse event.
enum CompletionAction {
    kCompletionPass,     // not consumed: the field's (or the dialog's) own handling goes on
    kCompletionMoved,    // consumed; highlight s->row in the list and update the label
    kCompletionChoose,   // consumed; ChooseCompletion, then the choice (and the IME settling)
    kCompletionClose,    // consumed; CloseCompletion
    kCompletionLabel,    // consumed; the label gets CompletionLabel
};
// A key going down in the field (`pageRows`: the rows the list shows at once).
CompletionAction CompletionKeyDown(CompletionState* s, CompletionKey key, int pageRows);
// Any key coming up in the field.
void CompletionKeyUp(CompletionState* s);

// The dialog's commands, filtered before the dialog acts on them: `command` the control or
// command id, `notify` the notification code, `focusInField` whether the field has the focus.
constexpr int kCompletionOk = 1;            // IDOK: Enter
constexpr int kCompletionCancel = 2;        // IDCANCEL: Esc
constexpr int kCompletionSelChange = 1;     // LBN_SELCHANGE of the list
CompletionAction CompletionCommand(CompletionState* s, int command, int notify, bool focusInField);

// The pointer moved over row `row` of the list (-1: no row): hot tracking.
CompletionAction CompletionHover(CompletionState* s, int row);

// Takes the highlighted person (kNull when no row is highlighted) and closes the list. The
// person is also remembered as the chosen one.
Handle ChooseCompletion(CompletionState* s);
// Closes the list (Esc, no match).
CompletionChange CloseCompletion(CompletionState* s);

// The name a row shows, or "" outside the rows.
const char* CompletionRowText(const CompletionState* s, int row);
// The label text: the highlighted person's reading for display, or "" (and the heading while
// the list is closed). Returns its length.
int CompletionLabel(const CompletionState* s, char* out, int room);

// The IME settling step, on focus loss of an empty field and after a mouse choice.
enum CompletionSettle {
    kSettleNothing,     // the IME is closed
    kSettleReopenIme,   // close and reopen the IME, which drops the composition
    kSettleBounce,      // if a composition is pending, move the focus to the bounce control
                        // and back, so that the IME commits it into the field
};
CompletionSettle CompletionSettleStep(const CompletionDescriptor* d, int windowsMajorVersion, bool imeOpen);

// What choosing a person in the movie dialog puts into the staff fields.
struct StaffFieldsFill {
    char reading[256];              // 1009: the reading for display
    char name[256];                 // 1010
    char personalInfo[kDetailBoxRoom];  // 1011: the entries, then "name：" lines for the items it lacks
    int focus;                      // the staff memo field when it is enabled, else "追加変更"
};
// 0, or 1 when the personal information could not be read (the dialog then cancels itself).
int FillStaffFields(Handle person, StaffFieldsFill* out);

}  // namespace kv
