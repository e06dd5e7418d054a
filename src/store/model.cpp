// Slot lists, persons, appearances and alias groups of the catalogue model.
#include "store/model.h"

#include "index/reading.h"
#include "base/messages.h"
#include "store/changes.h"
#include "store/productions.h"

namespace kv {

// Holds the one catalogue model and the list operations that build and take apart its nodes. A
// node is allocated together with its names by NewNamedNode and then put in its sorted place;
// InsertNamed and LinkNamed both end in LinkAfter, so the double links are set in one spot.
// Persons carry a single-linked list of appearances, and alias groups form a list of their own.
// ResetModel wipes the arena and the model together, so a handle kept from before it must not be
// used afterwards.
CatalogueModel Model;

void ResetFontList();

// Equality is decided at the second NUL, so both keys must hold two. The unsigned bytes put values
// from 0x80 up after ASCII. With the readings "ab" and "abc" the third bytes are 0 and 'c', giving
// -1 before either title is looked at.
int CompareNames(const char* a, const char* b) {
    for (int nuls = 0;; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
        if (x != y) return x < y ? -1 : 1;
        if (x == 0 && ++nuls == 2) return 0;
    }
}

// The low four bits select the usage entry, so 0x12 marks entry 2 and 0x1A marks entry 10. A NUL
// inside the length counts as well and marks entry 0.
void MarkItemsUsed(const uint8_t* text, uint32_t length) {
    for (uint32_t i = 0; i < length; ++i) {
        if (text[i] < 0x20) Model.usage[text[i] & 0x0F] |= kUsageItemUsed;
    }
}

uint32_t NamesLength(const char* names) {
    uint32_t r = static_cast<uint32_t>(std::strlen(names)) + 1;
    return r + static_cast<uint32_t>(std::strlen(names + r)) + 1;
}

void ResetModel() {
    ArenaReset();
    std::memset(&Model, 0, sizeof Model);
    Model.staffTypes = {kNull, kUsageStaffDefined, kUsageStaffUsed, 0x3F, 0x00};
    // Both item tables use the same two usage bits; the family bit in the last field keeps their
    // codes apart.
    Model.movieItems = {kNull, kUsageItemDefined, kUsageItemUsed, 0x0F, 0x00};
    Model.personItems = {kNull, kUsageItemDefined, kUsageItemUsed, 0x0F, kPersonItemBit};
    // Has to follow the arena wipe and the memset, which would otherwise take the built-in face
    // away again.
    ResetFontList();
    ClearKnownProductions();
    // Announced last, so that whoever reacts finds the emptied model with its tables set up.
    AnnounceStoreChange(kCatalogueReset);
}

int SlotOfNames(const char* names) { return SlotOfKey(static_cast<unsigned char>(names[0])); }

// Fills in only what follows from the arguments. Links, summary, alias flags and appearances stay
// as ArenaAlloc delivered them, and the staff entries are only given room.
Handle NewNamedNode(const char* names, NodeKind kind, uint32_t fileOffset, int staffRoom) {
    uint32_t length = NamesLength(names);
    uint32_t readingLength = static_cast<uint32_t>(std::strlen(names)) + 1;
    if (kind == kMovieKind) {
        // For the names "ab" NUL "cde" NUL, length is 7 and readingLength 3; the staff entries
        // start at head + 7. The reading with its NUL and the staff count must each fit in one
        // byte.
        uint32_t size = kMovieNodeHead + length + kStaffEntrySize * static_cast<uint32_t>(staffRoom);
        Handle h = ArenaAlloc(size);
        if (h == kNull) return kNull;
        MovieNode* m = At<MovieNode>(h);
        m->fileOffset = fileOffset;
        m->readingLength = static_cast<uint8_t>(readingLength);
        m->staffCount = static_cast<uint8_t>(staffRoom);
        m->staffOffset = static_cast<uint16_t>(kMovieNodeHead + length);
        std::memcpy(m->names, names, length);
        return h;
    }
    Handle h = ArenaAlloc(kPersonNodeHead + length);
    if (h == kNull) return kNull;
    PersonNode* p = At<PersonNode>(h);
    p->fileOffset = fileOffset;
    p->readingLength = static_cast<uint8_t>(readingLength);
    std::memcpy(p->names, names, length);
    return h;
}

// Movie and person nodes share their first fields (next, prev), so the list code serves both.
void LinkAfter(Handle* list, Handle after, Handle node) {
    MovieNode* n = At<MovieNode>(node);
    // The successor is fetched first, because the last step overwrites the link it is read from.
    Handle next = after == kNull ? *list : At<MovieNode>(after)->next;
    n->prev = after;
    n->next = next;
    if (next != kNull) At<MovieNode>(next)->prev = node;
    if (after == kNull) {
        *list = node;
    } else {
        At<MovieNode>(after)->next = node;
    }
}

// The walk stops at the first greater key, so prev ends on the last one not greater: a movie C put
// into A, C, D goes between C and D.
Handle InsertNamed(Handle* list, const char* names, NodeKind kind, uint32_t fileOffset, int staffRoom) {
    Handle prev = kNull;
    for (Handle h = *list; h != kNull; h = At<MovieNode>(h)->next) {
        const char* other = kind == kMovieKind ? At<MovieNode>(h)->names : At<PersonNode>(h)->names;
        int c = CompareNames(names, other);
        if (c < 0) break;
        // An existing person comes back unchanged; the fileOffset passed in is not stored.
        if (c == 0 && kind == kPersonKind) return h;
        prev = h;
    }
    // Allocated only after the search, so running out of memory leaves the list as it was.
    Handle node = NewNamedNode(names, kind, fileOffset, staffRoom);
    if (node == kNull) return kNull;
    LinkAfter(list, prev, node);
    return node;
}

// Unlike InsertNamed this never merges, so persons with equal names can stand side by side.
void LinkNamed(Handle* list, Handle node, NodeKind kind) {
    const char* names = kind == kMovieKind ? At<MovieNode>(node)->names : At<PersonNode>(node)->names;
    Handle prev = kNull;
    for (Handle h = *list; h != kNull; h = At<MovieNode>(h)->next) {
        const char* other = kind == kMovieKind ? At<MovieNode>(h)->names : At<PersonNode>(h)->names;
        if (CompareNames(names, other) < 0) break;
        prev = h;
    }
    LinkAfter(list, prev, node);
}

void UnlinkNode(Handle* list, Handle node, uint32_t size) {
    MovieNode* n = At<MovieNode>(node);
    if (n->prev == kNull) {
        // A node with neither a previous node nor the head position is not in this list.
        // Overwriting the head would lose the nodes that are, so nothing is changed or freed.
        if (*list != node) {
            ShowMessage(200, 1);
            return;
        }
        *list = n->next;
    } else {
        At<MovieNode>(n->prev)->next = n->next;
    }
    if (n->next != kNull) At<MovieNode>(n->next)->prev = n->prev;
    n->next = n->prev = kNull;
    // With size 0 the node stays allocated with cleared links, ready to be linked elsewhere.
    if (size) ArenaFree(node, size);
}

// Duplicates are not looked for: a person with two staff types in one movie gets two links.
bool AddAppearance(Handle person, uint8_t staffType, Handle movie) {
    Handle link = ArenaAlloc(sizeof(AppearanceLink));
    if (link == kNull) return false;
    AppearanceLink* l = At<AppearanceLink>(link);
    PersonNode* p = At<PersonNode>(person);
    l->next = p->appearances;
    l->movie = movie;
    l->staffType = staffType;
    p->appearances = link;
    return true;
}

void RemoveAppearances(Handle person, Handle movie) {
    Handle prev = kNull;
    Handle h = At<PersonNode>(person)->appearances;
    while (h != kNull) {
        // Read before the link may be freed below.
        Handle next = At<AppearanceLink>(h)->next;
        if (At<AppearanceLink>(h)->movie == movie) {
            if (prev == kNull) {
                At<PersonNode>(person)->appearances = next;
            } else {
                At<AppearanceLink>(prev)->next = next;
            }
            ArenaFree(h, sizeof(AppearanceLink));
        } else {
            // Only a kept link becomes prev, so several matching links in a row are all cut out
            // correctly.
            prev = h;
        }
        h = next;
    }
}

// The flag spares persons without aliases the search through all groups.
Handle AliasGroupOf(Handle person) {
    if (!(At<PersonNode>(person)->aliasFlags & kAliasMember)) return kNull;
    for (Handle g = Model.aliasGroups; g != kNull; g = At<AliasGroup>(g)->next) {
        AliasGroup* group = At<AliasGroup>(g);
        for (int i = 0; i < group->memberCount; ++i) {
            if (AliasMember(group, i) == person) return g;
        }
    }
    return kNull;
}

// Member 0 must be set beforehand, as its reading gives the sort key. The members' kAliasMember
// flags are not set here, and without them AliasGroupOf finds nothing.
void LinkAliasGroup(Handle group) {
    const char* reading = PersonReading(At<PersonNode>(AliasMember(At<AliasGroup>(group), 0)));
    Handle prev = kNull;
    for (Handle g = Model.aliasGroups; g != kNull; g = At<AliasGroup>(g)->next) {
        const char* other = PersonReading(At<PersonNode>(AliasMember(At<AliasGroup>(g), 0)));
        if (std::strcmp(reading, other) < 0) break;
        prev = g;
    }
    AliasGroup* n = At<AliasGroup>(group);
    if (prev == kNull) {
        n->next = Model.aliasGroups;
        Model.aliasGroups = group;
    } else {
        n->next = At<AliasGroup>(prev)->next;
        At<AliasGroup>(prev)->next = group;
    }
}

Handle PlaceholderPerson() {
    if (Model.placeholderPerson != kNull) return Model.placeholderPerson;
    // The literal's own closing NUL is the second one that NamesLength and CompareNames rely on.
    static const char kNames[] = "?\0?";
    Handle node = NewNamedNode(kNames, kPersonKind, 0, 0);
    if (node == kNull) return kNull;
    // filed after any equal names, as a distinct person
    LinkNamed(&Model.personLists[kSlotCount - 1], node, kPersonKind);
    // Remembered only after success, so a call that ran out of memory can be repeated.
    Model.placeholderPerson = node;
    return node;
}

}  // namespace kv
