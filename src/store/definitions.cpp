// Definition tables (staff types, detail items), genres and the font list of the model.
#include <cstdio>

#include "base/text.h"
#include "store/model.h"

namespace kv {

// Sets only the name; InsertDefinition fills in the code, the order and the link.
Handle NewDefinitionNode(const char* name) {
    Handle h = ArenaAlloc(sizeof(DefinitionNode));
    if (h == kNull) return kNull;
    CopyWholeChars(At<DefinitionNode>(h)->name, name, kMaxDefinitionName + 1);
    return h;
}

// The low byte of codeWord is the code and the high byte the wanted order, so 0xFF03 asks for code
// 3 at the end of the list. On return *result is 0 for a new node, 1 for an existing one, -1 when
// the code is taken, -2 when the detail items are full and -3 when the arena gives no node.
Handle InsertDefinition(DefinitionTable* table, const char* name, uint16_t codeWord, int* result) {
    uint8_t code = static_cast<uint8_t>(codeWord & 0xFF);
    uint8_t wantedOrder = static_cast<uint8_t>(codeWord >> 8);
    int count = 0;
    for (Handle h = table->head; h != kNull; h = At<DefinitionNode>(h)->next, ++count) {
        // A known name wins over the other checks: its node comes back unchanged, and the code and
        // order asked for are ignored.
        if (!std::strcmp(At<DefinitionNode>(h)->name, name)) {
            *result = 1;
            return h;
        }
    }
    bool detailItems = table->codeMask == 0x0F;
    if (detailItems) {
        if (count >= kMaxDetailItems) {
            *result = -2;
            return kNull;
        }
        // Codes whose low three bits are zero skip this test, so several items may carry them.
        // Otherwise the low four bits pick the usage entry: 0x13 tests entry 3.
        if ((code & 7) && (Model.usage[code & table->codeMask] & table->definedBit)) {
            *result = -1;
            return kNull;
        }
    } else if (code < kStaffTypeCodes && (Model.usage[code] & table->definedBit)) {
        *result = -1;
        return kNull;
    }
    Handle node = NewDefinitionNode(name);
    if (node == kNull) {
        *result = -3;
        return kNull;
    }
    DefinitionNode* n = At<DefinitionNode>(node);
    n->code = code;
    Handle prev = kNull;
    // Stops behind the last node of the leading run whose order is not above the wanted one. With
    // orders 0, 1, 2 and a wanted order of 1, the new node follows the second and gets order 2;
    // the nodes after it keep their order bytes.
    for (Handle h = table->head; h != kNull && At<DefinitionNode>(h)->order <= wantedOrder;
         h = At<DefinitionNode>(h)->next) {
        prev = h;
    }
    if (prev == kNull) {
        n->order = 0;
        n->next = table->head;
        table->head = node;
    } else {
        n->order = static_cast<uint8_t>(At<DefinitionNode>(prev)->order + 1);
        n->next = At<DefinitionNode>(prev)->next;
        At<DefinitionNode>(prev)->next = node;
    }
    *result = 0;
    return node;
}

const char* DefinitionName(const DefinitionTable* table, int code) {
    for (Handle h = table->head; h != kNull; h = At<DefinitionNode>(h)->next) {
        // Bits outside the mask do not count: under mask 0x0F, code 0x13 finds the node with code
        // 0x03.
        if (((At<DefinitionNode>(h)->code ^ code) & table->codeMask) == 0) return At<DefinitionNode>(h)->name;
    }
    return code < 256 ? "?" : nullptr;
}

const char* GenreName(const Handle byNumber[16], int g) {
    if (g == 0) return "";
    if (g < 0 || g > kMaxGenres || byNumber[g] == kNull) return "?";
    return At<DefinitionNode>(byNumber[g])->name;
}

// A match returns its number, an unused slot 16 plus its number, a full table 32. With 1 and 2
// taken by other names and 3 the first gap, an unknown name gives 19.
int FindGenreByName(const Handle byNumber[16], const char* name) {
    int firstFree = 0;
    for (int g = 1; g <= kMaxGenres; ++g) {
        if (byNumber[g] == kNull) {
            // The search goes on past a gap, since the name may stand in a later slot.
            if (!firstFree) firstFree = g;
        } else if (!std::strcmp(At<DefinitionNode>(byNumber[g])->name, name)) {
            return g;
        }
    }
    return firstFree ? 16 + firstFree : 32;
}

// ---------------------------------------------------------------------------------------------
// Fonts
// ---------------------------------------------------------------------------------------------

// The built-in face of font id 0, which has no record.
static const char kBuiltInFace[] = "ＭＳ 明朝";

void ResetFontList() {
    // Emptied first, so a failed allocation leaves an empty list, not the old one.
    Model.fonts = kNull;
    Handle h = ArenaAlloc(sizeof(FontNode));
    if (h == kNull) return;
    FontNode* f = At<FontNode>(h);
    f->id = 0;
    std::snprintf(f->face, sizeof f->face, "%s", kBuiltInFace);
    Model.fonts = h;
}

Handle FindFontByFace(const char* face) {
    for (Handle h = Model.fonts; h != kNull; h = At<FontNode>(h)->next) {
        if (!std::strcmp(At<FontNode>(h)->face, face)) return h;
    }
    return kNull;
}

Handle FindFontById(uint8_t id) {
    for (Handle h = Model.fonts; h != kNull; h = At<FontNode>(h)->next) {
        if (At<FontNode>(h)->id == id) return h;
    }
    return kNull;
}

Handle AddFont(const char* face) {
    Handle h = ArenaAlloc(sizeof(FontNode));
    if (h == kNull) return kNull;
    FontNode* f = At<FontNode>(h);
    // Each added font starts with id 255, so an id lookup cannot tell such fonts apart until they
    // are given others.
    f->id = 255;
    CopyWholeChars(f->face, face, sizeof f->face);
    f->next = Model.fonts;
    Model.fonts = h;
    return h;
}

}  // namespace kv
