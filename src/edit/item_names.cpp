// Item-name editing: the form of `EDITSTYPE` and the commit that rebuilds a definition table.
#include "edit/item_names.h"

#include <cstdio>
#include <cstring>

#include "base/messages.h"
#include "base/text.h"
#include "edit/detail_items.h"
#include "store/status.h"
#include "store/writer.h"

namespace kv {

// Keeps a working copy of one definition table and turns it back into the catalogue's table on
// commit. ChooseItemNameTarget fills the form from the table that ItemNameTable picks. Selecting,
// renaming, moving and attribute changes then touch only the form and raise its changed flag,
// which also locks the target. CommitItemNames takes the nodes out of the old chain one by one,
// matched by code, and relinks them in the form's order. Rejoin puts both parts together again
// when a step fails.
const char* const kItemNameTargetTexts[kItemNameTargetCount] = {"スタッフ種別名", "補足情報項目名", "個人情報項目名"};

// Values other than the two detail targets, out-of-range ones included, give the staff types, so
// callers check the range themselves where it matters.
DefinitionTable* ItemNameTable(int target) {
    switch (target) {
    case kTargetMovieItems: return &Model.movieItems;
    case kTargetPersonItems: return &Model.personItems;
    default: return &Model.staffTypes;
    }
}

bool ChooseItemNameTarget(ItemNameForm* form, int target) {
    // A changed form holds edits that exist nowhere else, and refilling it for another target
    // would drop them.
    if (form->changed || target < 0 || target >= kItemNameTargetCount) return false;
    form->target = target;
    form->count = 0;
    form->selected = -1;
    form->renamePending = false;
    for (Handle h = ItemNameTable(target)->head; h != kNull && form->count < kMaxItemNames;
         h = At<DefinitionNode>(h)->next) {
        const DefinitionNode* d = At<DefinitionNode>(h);
        ItemNameEntry& e = form->entries[form->count++];
        CopyWholeChars(e.name, d->name, sizeof e.name);
        e.code = d->code;
    }
    return true;
}

int SelectItemName(ItemNameForm* form, int index) {
    if (index < 0 || index >= form->count) return 0;
    form->selected = index;
    form->renamePending = false;
    uint8_t code = form->entries[index].code;
    // Zero means that no button is to be checked: staff types carry no attribute bits, and a
    // detail item without kDetailItemBit has none chosen yet.
    if (form->target == kTargetStaffTypes || !(code & kDetailItemBit)) return 0;
    switch (code & kAttributeMask) {
    case kAttributeNumber: return IDC_EDITSTYPE_NUMBER;
    case kAttributeDate: return IDC_EDITSTYPE_DATE;
    default: return IDC_EDITSTYPE_TEXT;
    }
}

bool RevertItemRename(ItemNameForm* form) {
    if (!form->renamePending) return false;
    if (form->selected >= 0) {
        // Reselecting clears renamePending as well, so both branches leave no rename pending.
        SelectItemName(form, form->selected);
    } else {
        form->renamePending = false;
    }
    return true;
}

CheckResult RenameItemName(ItemNameForm* form, const char* text) {
    if (form->selected < 0 || form->selected >= form->count || text == nullptr || text[0] == 0) return Accept();
    char name[kMaxDefinitionName + 1];
    CopyWholeChars(name, text, sizeof name);
    if (!NameRoundTrips(name, form->target != kTargetStaffTypes)) return Refuse(8, IDC_EDITSTYPE_EDIT);
    for (int i = 0; i < form->count; ++i) {
        if (std::strcmp(form->entries[i].name, name) == 0) return Refuse(36, IDC_EDITSTYPE_EDIT);
    }
    std::memcpy(form->entries[form->selected].name, name, sizeof name);
    form->changed = true;
    form->renamePending = false;
    CheckResult r;
    r.control = IDC_EDITSTYPE_NAMES;
    return r;
}

bool SetItemAttribute(ItemNameForm* form, uint8_t attribute) {
    if (form->target == kTargetStaffTypes || form->selected < 0 || form->selected >= form->count) return false;
    if (attribute != 0x80 && attribute != 0xC0 && attribute != 0xE0) return false;
    uint8_t& code = form->entries[form->selected].code;
    // The top three bits hold the attribute and the low five the slot. With code 0x85 and
    // attribute 0xC0, 0x80 differs from 0xC0, and the new code is 0x05 | 0xC0 = 0xC5; the slot
    // must survive because the commit finds the node by it.
    if ((code & 0xE0) == attribute) return false;
    code = static_cast<uint8_t>((code & 0x1F) | attribute);
    form->changed = true;
    return true;
}

bool MoveItemName(ItemNameForm* form, int from, int to) {
    if (from < 0 || from >= form->count || to < 0 || to >= form->count || from == to) return false;
    ItemNameEntry moved = form->entries[from];
    // The entries between the two places shift by one to close the gap. Moving 1 to 3 copies
    // entries 2 and 3 down to 1 and 2, then puts the moved one at 3. The ranges overlap, hence
    // memmove.
    if (from < to) {
        std::memmove(&form->entries[from], &form->entries[from + 1], sizeof moved * static_cast<size_t>(to - from));
    } else {
        std::memmove(&form->entries[to + 1], &form->entries[to], sizeof moved * static_cast<size_t>(from - to));
    }
    form->entries[to] = moved;
    form->selected = to;
    form->changed = true;
    return true;
}

bool ConfirmCancelItemNames(const ItemNameForm& form) {
    return !form.changed || ShowMessage(26) == ReplyAccept;
}

namespace {

// Puts what is left of the old chain in front of the rebuilt part, so that the table holds
// every node after a failure part-way.
void Rejoin(DefinitionTable* table, Handle oldChain, Handle rebuilt) {
    // With nothing left of the old chain there is no last node to link from, so the rebuilt part
    // is the whole table.
    if (oldChain == kNull) {
        table->head = rebuilt;
        return;
    }
    Handle last = oldChain;
    while (At<DefinitionNode>(last)->next != kNull) last = At<DefinitionNode>(last)->next;
    At<DefinitionNode>(last)->next = rebuilt;
    table->head = oldChain;
}

// The node of the table with this code (under the table's mask) and the one before it.
Handle NodeOfCode(const DefinitionTable* table, uint8_t code, Handle* prevOut) {
    Handle prev = kNull;
    for (Handle h = table->head; h != kNull; prev = h, h = At<DefinitionNode>(h)->next) {
        if (((At<DefinitionNode>(h)->code ^ code) & table->codeMask) == 0) {
            if (prevOut) *prevOut = prev;
            return h;
        }
    }
    return kNull;
}

bool TableHoldsName(const DefinitionTable* table, const char* name) {
    for (Handle h = table->head; h != kNull; h = At<DefinitionNode>(h)->next) {
        if (std::strcmp(At<DefinitionNode>(h)->name, name) == 0) return true;
    }
    return false;
}

// Gives the definition of `code` a new name, code and order: the new record is written before
// the old one is freed (a stop between leaves two records of one code, of which the load keeps
// one), and the new node takes the old one's place in the table. 0, or 1 on a failure.
int RenameDefinition(DefinitionTable* table, uint8_t code, const char* name, uint8_t order) {
    Handle prev = kNull;
    Handle node = NodeOfCode(table, code, &prev);
    if (node == kNull) return 1;
    Handle renamed = NewDefinitionNode(name);
    if (renamed == kNull) return 1;
    DefinitionNode* n = At<DefinitionNode>(renamed);
    n->code = code;
    n->order = order;
    if (At<DefinitionNode>(node)->fileOffset != 0 &&
        WriteDefinition(&Catalogue, renamed, kBitsStaffOrItem) == kWriteFailed) {
        ArenaFree(renamed, sizeof(DefinitionNode));
        return 1;
    }
    At<DefinitionNode>(renamed)->next = At<DefinitionNode>(node)->next;
    if (prev == kNull) {
        table->head = renamed;
    } else {
        At<DefinitionNode>(prev)->next = renamed;
    }
    DeleteDefinition(node, kBitsStaffOrItem);
    return (StatusWord & kStatusFatalIo) ? 1 : 0;
}

// The renames of a commit, in an order in which no name stands on file under two codes at once
// (the load would keep one and drop the other code, and every movie using it would show "?"): a
// name is written only once the code that held it has given it up, and names handed round in a
// ring go through a temporary name first. 0, or 1 on a failure (the table is a valid list).
int RenameInSafeOrder(const ItemNameForm& form, DefinitionTable* table, ItemNameCommit* r) {
    bool pending[kMaxItemNames] = {};
    int left = 0;
    for (int i = 0; i < form.count; ++i) {
        Handle node = NodeOfCode(table, form.entries[i].code, nullptr);
        if (node == kNull || form.entries[i].name[0] == 0) return 0;  // the commit reports it
        if (std::strcmp(At<DefinitionNode>(node)->name, form.entries[i].name) != 0) {
            pending[i] = true;
            ++left;
        }
    }
    while (left > 0) {
        bool moved = false;
        for (int i = 0; i < form.count; ++i) {
            if (!pending[i] || TableHoldsName(table, form.entries[i].name)) continue;
            const DefinitionNode* d = At<DefinitionNode>(NodeOfCode(table, form.entries[i].code, nullptr));
            r->orderWritten |= d->code != form.entries[i].code || d->order != i;
            r->nameWritten = true;
            if (RenameDefinition(table, form.entries[i].code, form.entries[i].name, static_cast<uint8_t>(i))) return 1;
            pending[i] = false;
            --left;
            moved = true;
        }
        if (moved) continue;
        // a ring: the first pending name steps aside under a name no one holds or wants
        int i = 0;
        while (!pending[i]) ++i;
        char spare[kMaxDefinitionName + 1];
        for (int n = 1;; ++n) {
            std::snprintf(spare, sizeof spare, "*%d", n);
            bool wanted = TableHoldsName(table, spare);
            for (int k = 0; k < form.count && !wanted; ++k) wanted = std::strcmp(form.entries[k].name, spare) == 0;
            if (!wanted) break;
        }
        const DefinitionNode* d = At<DefinitionNode>(NodeOfCode(table, form.entries[i].code, nullptr));
        if (RenameDefinition(table, d->code, spare, d->order)) return 1;
    }
    return 0;
}

}  // namespace

ItemNameCommit CommitItemNames(const ItemNameForm& form) {
    ItemNameCommit r;
    if (form.count <= 0) return r;
    StatusWord |= kStatusItemNamesChanged;
    DefinitionTable* table = ItemNameTable(form.target);
    const uint16_t kind = kBitsStaffOrItem;
    if (RenameInSafeOrder(form, table, &r)) {
        r.result = 1;
        return r;
    }
    Handle oldChain = table->head;
    Handle rebuilt = kNull;
    table->head = kNull;
    for (int i = form.count - 1; i >= 0; --i) {
        uint8_t code = form.entries[i].code;
        Handle prev = kNull, node = oldChain;
        while (node != kNull && ((At<DefinitionNode>(node)->code ^ code) & table->codeMask) != 0) {
            prev = node;
            node = At<DefinitionNode>(node)->next;
        }
        const char* text = form.entries[i].name;
        if (node == kNull || text[0] == 0) {
            Rejoin(table, oldChain, rebuilt);
            ShowMessage(200, 20);
            r.result = 1;
            return r;
        }
        if (prev == kNull) {
            oldChain = At<DefinitionNode>(node)->next;
        } else {
            At<DefinitionNode>(prev)->next = At<DefinitionNode>(node)->next;
        }
        DefinitionNode* d = At<DefinitionNode>(node);
        uint8_t order = static_cast<uint8_t>(i);
        bool codeChanged = d->code != code || d->order != order;
        bool nameChanged = std::strcmp(d->name, text) != 0;
        r.orderWritten |= codeChanged;
        r.nameWritten |= nameChanged;
        Handle keep = node;
        bool failed = false;
        if (!nameChanged) {
            if (codeChanged) {
                d->code = code;
                d->order = order;
                failed = d->fileOffset != 0 && RewriteDefinitionCode(node, kind) != 0;
            }
        } else {
            Handle renamed = NewDefinitionNode(text);
            if (renamed == kNull) {
                failed = true;
            } else {
                DefinitionNode* n = At<DefinitionNode>(renamed);
                n->code = code;
                n->order = order;
                // the new name stands on file before the old one goes
                if (At<DefinitionNode>(node)->fileOffset != 0 &&
                    WriteDefinition(&Catalogue, renamed, kind) == kWriteFailed) {
                    ArenaFree(renamed, sizeof(DefinitionNode));
                    failed = true;
                } else {
                    DeleteDefinition(node, kind);
                    keep = renamed;
                    failed = (StatusWord & kStatusFatalIo) != 0;
                }
            }
        }
        At<DefinitionNode>(keep)->next = rebuilt;
        rebuilt = keep;
        if (failed) {
            Rejoin(table, oldChain, rebuilt);
            r.result = 1;
            return r;
        }
    }
    table->head = rebuilt;
    return r;
}

}  // namespace kv
