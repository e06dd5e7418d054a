// Item-name editing (`EDITSTYPE`, "各種項目名の編集"): the names of the staff types, the movie
// detail items and the person detail items are renamed, reordered and (detail items) given
// another attribute. The dialog works on a copy, this form; the catalogue changes only when the
// form is committed. Codes never change, so every movie and person follows a rename at once.
//
// A renamed definition's new record is written before the old one is freed: a stop in between
// leaves two records of one code, of which the load keeps the first (reporting the other with
// message 42), never none. A name taken over from another code is written only once that code
// has its new name, and names handed round in a ring pass through a spare name ("*1"), so no
// name ever stands under two codes. Order and attribute changes rewrite the two code bytes in
// place.
#pragma once

#include <cstdint>

#include "base/check.h"
#include "edit/resource_ids.h"
#include "store/model.h"

namespace kv {

// The edit targets, in combo order.
enum ItemNameTarget : int {
    kTargetStaffTypes = 0,    // "スタッフ種別名"
    kTargetMovieItems = 1,    // "補足情報項目名"
    kTargetPersonItems = 2,   // "個人情報項目名"
};
constexpr int kItemNameTargetCount = 3;
// The combo's texts.
extern const char* const kItemNameTargetTexts[kItemNameTargetCount];
// The model table of a target.
DefinitionTable* ItemNameTable(int target);

constexpr int kMaxItemNames = kStaffTypeCodes;

struct ItemNameEntry {
    char name[kMaxDefinitionName + 1];
    uint8_t code;  // as in the DefinitionNode: a staff type's code, a detail item's slot and
                   // attribute bits
};

struct ItemNameForm {
    int target = kTargetStaffTypes;
    int count = 0;
    ItemNameEntry entries[kMaxItemNames];  // in the list's (the new) order
    int selected = -1;
    bool renamePending = false;  // the edit text changed and was not applied
    bool changed = false;        // a name got a new text, place or attribute
};

// Opening, and choosing a target in the combo: the chosen table's names in table order. False
// (nothing changes) once the form has changed: the target can no longer be switched.
bool ChooseItemNameTarget(ItemNameForm* form, int target);
// Whether the combo is enabled (until the first change).
inline bool ItemNameTargetEnabled(const ItemNameForm& form) { return !form.changed; }
// Whether the attribute buttons are enabled (detail items only).
inline bool ItemAttributesEnabled(const ItemNameForm& form) { return form.target != kTargetStaffTypes; }

// Selecting a name: it becomes the selected one, the edit text is its name, and "変　　更" is
// disabled. Returns the attribute button to check (IDC_EDITSTYPE_TEXT/_NUMBER/_DATE), or 0
// when the name's attribute has not been chosen (staff types never have one).
int SelectItemName(ItemNameForm* form, int index);
// The edit text changed: a rename is pending and "変　　更" is enabled.
inline void NoteItemNameEdited(ItemNameForm* form) { form->renamePending = true; }
// Esc while a rename is pending reselects the current name (restoring the edit text); true when
// it did, so the dialog stays open.
bool RevertItemRename(ItemNameForm* form);

// "変　　更" (or Enter while a rename is pending): the selected name takes the edit text (cut to
// 27 bytes). Message 36 with the focus on the edit when any name of the list, the selected one
// included, already reads so. Accepted: the focus goes to the list (the verdict's control);
// nothing happens (control 0) without a selected name or with an empty text.
CheckResult RenameItemName(ItemNameForm* form, const char* text);
// An attribute button was clicked (0x80 text, 0xC0 number, 0xE0 date): the selected detail
// item takes it when it differs. True when the form changed.
bool SetItemAttribute(ItemNameForm* form, uint8_t attribute);
// Moves a name from one place to another (a drop on another entry, or Shift+Up/Down by one);
// the moved name is selected. False when nothing moved (a place outside the list).
bool MoveItemName(ItemNameForm* form, int from, int to);

// What Enter and OK do: apply the pending rename, or commit and close.
enum ItemNameOkAction { kItemNameRename, kItemNameCommit };
inline ItemNameOkAction ItemNameOk(const ItemNameForm& form) {
    return form.renamePending ? kItemNameRename : kItemNameCommit;
}
// Cancel: message 26 after a change; true when the dialog may close.
bool ConfirmCancelItemNames(const ItemNameForm& form);

// What a commit wrote.
struct ItemNameCommit {
    int result = 0;            // 0, or 1 when a memory or record write failed (the store has
                               // reported it; the table stays a valid list)
    bool orderWritten = false; // a code word (order or attribute) was rewritten
    bool nameWritten = false;  // a name was written with a new text: redisplay the movie
};
// OK: rebuilds the target's table in the form's order, writing only what changed. Sets the
// status word's names-changed mark first (the search window rebuilds its menus). An entry that
// matches no node, or an empty name, is message 200 with 20 (the program ends). An empty form
// commits nothing.
ItemNameCommit CommitItemNames(const ItemNameForm& form);

}  // namespace kv
