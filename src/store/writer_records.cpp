// The small record writers: persons, definitions, alias groups, and buffered sequential output.
#include "store/writer.h"

#include "store/append.h"
#include "store/status.h"

namespace kv {

// When FreeRecordAt fails with the `fatal I/O flag` still clear, the two-byte word on disk is
// turned into a free one directly, without a node in the free list. With the flag already set,
// nothing more is written. Both paths return 1 with the flag set.
int FreeReplacedRecord(uint32_t offset, uint32_t length, uint16_t kindBits) {
    if (FreeRecordAt(offset, length, kindBits) == 0) return 0;
    if (!(StatusWord & kStatusFatalIo)) {
        uint8_t w[2];
        // Only a word that still equals the kind bits plus the length is replaced. The free word
        // is built from the same length, so the run of records keeps its step to the next one.
        if (ReadAt(w, 2, offset) == 0 && ReadU16(w) == kindBits + length) {
            WriteU16(w, FreeRecordWord(length));
            WriteAt(&Catalogue, w, 2, offset);
        }
        StatusWord |= kStatusFatalIo;
    }
    return 1;
}

int DeletePerson(Handle person) {
    PersonNode* p = At<PersonNode>(person);
    if (p->fileOffset == 0) return 0;  // the placeholder has no record
    // The length is rebuilt from the node and must match the record: 10 bytes of information, 6 of
    // reading and a name of 8 give 10 + 6 + 8 + 3 = 27. Freeing comes first, so a failure leaves
    // the node, its list and the undo untouched.
    uint32_t length = p->infoLength + p->readingLength + static_cast<uint32_t>(std::strlen(PersonName(p))) + 3;
    if (FreeRecordAt(p->fileOffset, length, kBitsPerson)) return 1;
    // the deleted movie kept for an undo names persons by handle: it may name this one
    Model.undoOffset = 0;
    Model.undoLength = 0;
    UnlinkNode(&Model.personLists[SlotOfNames(p->names)], person, PersonNodeSize(p));
    return 0;
}

uint32_t WriteDefinition(FileObject* target, Handle node, uint16_t kindBits) {
    DefinitionNode* d = At<DefinitionNode>(node);
    uint8_t record[4 + kMaxDefinitionName];
    uint32_t length = BuildDefinitionRecord(record, kindBits, d->code, d->order, d->name);
    if (target == &Catalogue) {
        uint32_t offset = WriteRecordAt(record, length, kPlaceChoose);
        // The node takes the new offset and length only after a successful write. Output to
        // another file leaves the node alone, since its offset refers to the catalogue.
        if (offset != kWriteFailed) {
            d->fileOffset = offset;
            d->recordLength = static_cast<uint8_t>(length);
        }
        return offset;
    }
    return AppendBuffered(target, record, length) ? 1 : 0;
}

namespace {
// A stored length of 0 means it must be derived: a name of 6 bytes gives 6 + 4 = 10.
uint32_t DefinitionRecordLength(const DefinitionNode* d) {
    return d->recordLength ? d->recordLength : static_cast<uint32_t>(std::strlen(d->name)) + 4;
}
}  // namespace

void DeleteDefinition(Handle node, uint16_t kindBits) {
    DefinitionNode* d = At<DefinitionNode>(node);
    if (d->fileOffset) FreeRecordAt(d->fileOffset, DefinitionRecordLength(d), kindBits);
    ArenaFree(node, sizeof(DefinitionNode));
}

// The word checked first covers both kind and length. Code and order are the two bytes right
// behind it, so the record keeps its size and can be changed in place.
int RewriteDefinitionCode(Handle node, uint16_t kindBits) {
    DefinitionNode* d = At<DefinitionNode>(node);
    uint16_t word = static_cast<uint16_t>(kindBits + DefinitionRecordLength(d));
    if (VerifyRecordWord(d->fileOffset, word)) return 1;
    uint8_t codeWord[2] = {d->code, d->order};
    return WriteAt(&Catalogue, codeWord, 2, d->fileOffset + 2);
}

// Keeps the list sorted by the first member's reading. If a group with this first member exists,
// the result is its predecessor (kNull at the head) and *sizeOut is its size; otherwise *sizeOut
// is 0 and the result is the linked group, or kNull without memory. Callers must look at *sizeOut
// before reading the handle.
Handle InsertAliasGroup(Handle firstMember, Handle group, uint32_t* sizeOut) {
    const char* reading = PersonReading(At<PersonNode>(firstMember));
    Handle prev = kNull;
    Handle g = Model.aliasGroups;
    for (; g != kNull; prev = g, g = At<AliasGroup>(g)->next) {
        AliasGroup* a = At<AliasGroup>(g);
        if (AliasMember(a, 0) == firstMember) {
            *sizeOut = AliasGroupSize(a->memberCount);
            return prev;
        }
        // The strict comparison puts a new group behind those with an equal reading.
        if (std::strcmp(reading, PersonReading(At<PersonNode>(AliasMember(a, 0)))) < 0) break;
    }
    *sizeOut = 0;
    if (group == kNull) {
        group = ArenaAlloc(AliasGroupSize(2));
        if (group == kNull) return kNull;
        At<AliasGroup>(group)->memberCount = 2;
        // Only slot 0 is filled here; the second member is left to the caller.
        SetAliasMember(At<AliasGroup>(group), 0, firstMember);
    }
    AliasGroup* n = At<AliasGroup>(group);
    n->next = g;
    if (prev == kNull) {
        Model.aliasGroups = group;
    } else {
        At<AliasGroup>(prev)->next = group;
    }
    At<PersonNode>(firstMember)->aliasFlags |= kAliasMember | kAliasFirst;
    return group;
}

void DeleteAliasGroup(Handle group) {
    AliasGroup* a = At<AliasGroup>(group);
    int count = a->memberCount;
    if (a->fileOffset) FreeRecordAt(a->fileOffset, kAliasMemberSize * count + 2, kBitsAlias);
    // it may still stand in the alias list
    Handle prev = kNull, g = Model.aliasGroups;
    while (g != kNull && g != group) {
        prev = g;
        g = At<AliasGroup>(g)->next;
    }
    // A group that was never linked ends the walk at kNull, and the list stays as it is.
    if (g == group) {
        if (prev == kNull) {
            Model.aliasGroups = a->next;
        } else {
            At<AliasGroup>(prev)->next = a->next;
        }
    }
    ArenaFree(group, AliasGroupSize(count));
}

// With the filter on, members A, B and C of which B has no appearances give the offsets of A and
// C. If A has none, the record is built with no items.
uint32_t BuildAliasRecord(Handle group, bool onlyWithAppearances) {
    AliasGroup* a = At<AliasGroup>(group);
    uint32_t offsets[kMaxAliasMembers];
    int items = 0;
    for (int i = 0; i < a->memberCount && items < kMaxAliasMembers; ++i) {
        PersonNode* p = At<PersonNode>(AliasMember(a, i));
        if (onlyWithAppearances && p->appearances == kNull) {
            if (i == 0) break;  // without its representative the group means nothing
            continue;
        }
        offsets[items++] = p->fileOffset;
    }
    return BuildAliasRecordBytes(SmallRecordBuffer, offsets, items);
}

}  // namespace kv
