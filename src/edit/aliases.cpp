// Alias groups: the candidates of both sides of `ALIAS`, its texts and check, the growth of a
// group with its record writes, and the group list and removal of `ALIASCAN`.
#include "edit/aliases.h"

#include <cstdio>

#include "base/messages.h"
#include "base/text.h"
#include "edit/person_records.h"
#include "index/reading.h"
#include "store/writer.h"

namespace kv {

// A person without appearances is never offered. One outside any group fits both sides; a group
// member fits only the representative side, and only as the first of a group that still has room.
bool IsAliasCandidate(Handle person, AliasSide side) {
    const PersonNode* p = At<PersonNode>(person);
    if (p->appearances == kNull) return false;
    if (!(p->aliasFlags & kAliasMember)) return true;
    if (side == kOtherNameSide || !(p->aliasFlags & kAliasFirst)) return false;
    Handle g = AliasGroupOf(person);
    return g != kNull && At<AliasGroup>(g)->memberCount < kMaxAliasMembers;
}

// Counts the candidates even without a sink. The order is that of the person list, and
// AliasCandidateAt relies on the same order and test to turn a row back into a person.
int FillAliasCandidates(int slot, AliasSide side, NameSink* sink) {
    if (slot < 0 || slot >= kSlotCount) return 0;
    int n = 0;
    for (Handle h = Model.personLists[slot]; h != kNull; h = At<PersonNode>(h)->next) {
        if (!IsAliasCandidate(h, side)) continue;
        if (sink) sink->AddName(PersonName(At<PersonNode>(h)));
        ++n;
    }
    return n;
}

Handle AliasCandidateAt(int slot, AliasSide side, int row) {
    if (slot < 0 || slot >= kSlotCount || row < 0) return kNull;
    for (Handle h = Model.personLists[slot]; h != kNull; h = At<PersonNode>(h)->next) {
        // The row counts down only on candidates, because && skips the decrement for the others.
        // Row 1 therefore passes the first candidate, reaching 0, and returns the second.
        if (IsAliasCandidate(h, side) && row-- == 0) return h;
    }
    return kNull;
}

// A new slot drops the chosen name, as the row belonged to the old slot's list. An invalid slot
// becomes -1, for which AliasCandidateAt finds nobody.
void ChooseAliasSlot(AliasForm* form, AliasSide side, int slot) {
    form->chosen[side] = kNull;
    form->slot[side] = slot >= 0 && slot < kSlotCount ? slot : -1;
}

Handle ChooseAliasName(AliasForm* form, AliasSide side, int row) {
    form->chosen[side] = AliasCandidateAt(form->slot[side], side, row);
    return form->chosen[side];
}

void AliasReadingText(Handle person, char* out, int room) {
    if (room <= 0) return;
    out[0] = 0;
    if (person != kNull) DisplayKey(out, PersonReading(At<PersonNode>(person)), room);
}

namespace {

// Lists the members from 1 on, one per line; member 0 is the name that AliasGroupName gives.
// Returns the length written, and leaves an empty text for no group.
int MembersText(Handle group, char* out, int room) {
    if (room <= 0) return 0;
    out[0] = 0;
    if (group == kNull) return 0;
    const AliasGroup* g = At<AliasGroup>(group);
    int used = 0;
    for (int i = 1; i < g->memberCount; ++i) {
        const char* name = PersonName(At<PersonNode>(AliasMember(g, i)));
        int cut = static_cast<int>(WholeCharPrefix(name, 40));
        // The 3 is for the space and the line break, and >= keeps a byte for the terminator. With
        // room 16 and two names of 5 bytes, the first takes 8; the second would need 8 + 8 = 16
        // and is left out whole.
        if (used + cut + 3 >= room) break;
        used += std::snprintf(out + used, static_cast<size_t>(room - used), "%.*s \r\n", cut, name);
    }
    return used;
}

// Puts `now` where `old` stands in the alias list.
void ReplaceInList(Handle old, Handle now) {
    // The new node takes over the successor first, so the list is complete as soon as the head or
    // the predecessor points to it.
    At<AliasGroup>(now)->next = At<AliasGroup>(old)->next;
    if (Model.aliasGroups == old) {
        Model.aliasGroups = now;
        return;
    }
    for (Handle g = Model.aliasGroups; g != kNull; g = At<AliasGroup>(g)->next) {
        if (At<AliasGroup>(g)->next == old) {
            At<AliasGroup>(g)->next = now;
            return;
        }
    }
}

void UnlinkGroup(Handle group) {
    if (Model.aliasGroups == group) {
        Model.aliasGroups = At<AliasGroup>(group)->next;
        return;
    }
    for (Handle g = Model.aliasGroups; g != kNull; g = At<AliasGroup>(g)->next) {
        if (At<AliasGroup>(g)->next == group) {
            At<AliasGroup>(g)->next = At<AliasGroup>(group)->next;
            return;
        }
    }
}

void ClearMarks(Handle person) {
    PersonNode* p = At<PersonNode>(person);
    p->aliasFlags = static_cast<uint8_t>(p->aliasFlags & ~(kAliasMember | kAliasFirst));
}

// The members are copied into a local array, so the listener gets plain handles and not the group
// node itself.
void Announce(Handle group) {
    if (!PersonEditNotify.aliasGroupChanged) return;
    const AliasGroup* g = At<AliasGroup>(group);
    Handle members[kMaxAliasMembers];
    int n = g->memberCount < kMaxAliasMembers ? g->memberCount : kMaxAliasMembers;
    for (int i = 0; i < n; ++i) members[i] = AliasMember(g, i);
    PersonEditNotify.aliasGroupChanged(members, n);
}

}  // namespace

int AliasBoxText(Handle person, char* out, int room) {
    return MembersText(person != kNull ? AliasGroupOf(person) : kNull, out, room);
}

CheckResult CheckAliasForm(const AliasForm& form) {
    Handle r = form.chosen[kRepresentativeSide], o = form.chosen[kOtherNameSide];
    if (r == kNull || o == kNull || r == o) return Refuse(31, 0);
    return Accept();
}

// Returns 0 on success. The group is changed in memory first and the record is built from it; if
// the write fails, the memory is put back as it was and the result is 1.
int AddAliasName(Handle representative, Handle other) {
    if (representative == kNull || other == kNull || representative == other ||
        !IsAliasCandidate(representative, kRepresentativeSide) || !IsAliasCandidate(other, kOtherNameSide))
        return 1;
    uint32_t size = 0;
    // A size of 0 means that a new group was made and its handle returned. Otherwise the
    // representative already has a group, and the result is the node before it, kNull when it
    // heads the list.
    Handle prev = InsertAliasGroup(representative, kNull, &size);
    if (size == 0) {
        // a new group of two, already in the list with the representative's marks
        Handle group = prev;
        if (group == kNull) return 1;
        SetAliasMember(At<AliasGroup>(group), 1, other);
        // The second member gets only kAliasMember, without kAliasFirst, so IsAliasCandidate
        // refuses it on both sides from now on.
        At<PersonNode>(other)->aliasFlags |= kAliasMember;
        uint32_t offset = WriteRecordAt(SmallRecordBuffer, BuildAliasRecord(group, false), kPlaceChoose);
        if (offset == kWriteFailed) {
            UnlinkGroup(group);
            ClearMarks(representative);
            ClearMarks(other);
            ArenaFree(group, AliasGroupSize(2));
            return 1;
        }
        At<AliasGroup>(group)->fileOffset = offset;
        Announce(group);
        return 0;
    }
    Handle old = prev == kNull ? Model.aliasGroups : At<AliasGroup>(prev)->next;
    int count = At<AliasGroup>(old)->memberCount;
    Handle group = ArenaAlloc(AliasGroupSize(count + 1));
    if (group == kNull) return 1;
    // The pointers are taken only after ArenaAlloc, so that none is held across an allocation.
    AliasGroup* o = At<AliasGroup>(old);
    AliasGroup* g = At<AliasGroup>(group);
    g->memberCount = static_cast<uint16_t>(count + 1);
    for (int i = 0; i < count; ++i) SetAliasMember(g, i, AliasMember(o, i));
    SetAliasMember(g, count, other);
    ReplaceInList(old, group);
    At<PersonNode>(other)->aliasFlags |= kAliasMember;
    // the longer record stands before the shorter one goes
    uint32_t offset = WriteRecordAt(SmallRecordBuffer, BuildAliasRecord(group, false), kPlaceChoose);
    if (offset == kWriteFailed) {
        // The same swap with the arguments reversed puts the old group back. Only the added
        // person's marks are cleared, since the representative still leads the old group.
        ReplaceInList(group, old);
        ClearMarks(other);
        ArenaFree(group, AliasGroupSize(count + 1));
        return 1;
    }
    At<AliasGroup>(group)->fileOffset = offset;
    int failed = 0;
    uint32_t oldOffset = At<AliasGroup>(old)->fileOffset;
    // An offset of 0 means the old group has no record to free. The size is that of the old member
    // count plus 2 bytes. A failure is returned, but the new group stands in memory and in the
    // file.
    if (oldOffset) failed = FreeRecordAt(oldOffset, kAliasMemberSize * count + 2, kBitsAlias);
    ArenaFree(old, AliasGroupSize(count));
    Announce(group);
    return failed;
}

int AliasGroupCount() {
    int n = 0;
    for (Handle g = Model.aliasGroups; g != kNull; g = At<AliasGroup>(g)->next) ++n;
    return n;
}

Handle AliasGroupAt(int index) {
    if (index < 0) return kNull;
    for (Handle g = Model.aliasGroups; g != kNull; g = At<AliasGroup>(g)->next) {
        if (index-- == 0) return g;
    }
    return kNull;
}

const char* AliasGroupName(Handle group) {
    return PersonName(At<PersonNode>(AliasMember(At<AliasGroup>(group), 0)));
}

int AliasGroupBoxText(Handle group, char* out, int room) { return MembersText(group, out, room); }

// Asks with the first member's name; without a group there is no question and the answer is false.
bool ConfirmRemoveAliasGroup(Handle group) {
    return group != kNull && ShowMessage(33, AliasGroupName(group)) == ReplyAccept;
}

void RemoveAliasGroup(Handle group, bool forMerge) {
    if (group == kNull) return;
    AliasGroup* g = At<AliasGroup>(group);
    Handle members[kMaxAliasMembers];
    int n = g->memberCount < kMaxAliasMembers ? g->memberCount : kMaxAliasMembers;
    // Copied before the group is deleted, because the listener is told afterwards, when the marks
    // and the list are already up to date. With forMerge nothing is announced.
    for (int i = 0; i < n; ++i) members[i] = AliasMember(g, i);
    for (int i = 0; i < g->memberCount; ++i) ClearMarks(AliasMember(g, i));
    UnlinkGroup(group);
    DeleteAliasGroup(group);
    if (!forMerge && PersonEditNotify.aliasGroupChanged) PersonEditNotify.aliasGroupChanged(members, n);
}

}  // namespace kv
