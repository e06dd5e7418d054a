// Person records: lookup by names, record writes, staff-entry patches and re-pointing.
#include "edit/person_records.h"

#include "store/file.h"
#include "store/writer.h"

namespace kv {

PersonEditNotifications PersonEditNotify;

uint32_t PersonRecordLength(const PersonNode* p) {
    return 2u + NamesLength(p->names) + p->infoLength;
}

Handle FindPersonByNames(const char* names, Handle except) {
    for (Handle h = Model.personLists[SlotOfNames(names)]; h != kNull; h = At<PersonNode>(h)->next) {
        int c = CompareNames(names, At<PersonNode>(h)->names);
        if (c < 0) break;  // the list is sorted by these names
        if (c == 0 && h != except) return h;
    }
    return kNull;
}

uint32_t WritePersonRecord(Handle person, const char* info, uint32_t infoLength) {
    PersonNode* p = At<PersonNode>(person);
    uint8_t record[kMaxLengthOfKind[kKindPerson] + 1];
    if (2u + NamesLength(p->names) + infoLength > kMaxLengthOfKind[kKindPerson]) return kWriteFailed;
    uint32_t length = BuildPersonRecord(record, PersonReading(p), PersonName(p), info, infoLength);
    uint32_t offset = WriteRecordAt(record, length, kPlaceChoose);
    if (offset == kWriteFailed) return kWriteFailed;
    p = At<PersonNode>(person);
    p->fileOffset = offset;
    p->infoLength = static_cast<uint16_t>(infoLength);
    return offset;
}

int PatchMovieStaff(Handle movie, uint8_t* fixed, Handle from, Handle to) {
    MovieNode* m = At<MovieNode>(movie);
    bool direct = (m->summary & kSummaryDirectForm) != 0;
    uint32_t target = At<PersonNode>(to)->fileOffset;
    bool differs = !direct;
    uint8_t* entries = fixed + kMovieHeadSize;
    for (int i = 0; i < m->staffCount; ++i) {
        uint8_t* e = entries + kStaffEntrySize * i;
        StaffEntry s = DecodeStaffEntry(e, direct);
        Handle person = StaffPerson(m, i);
        uint32_t offset = (person == from || person == to) ? target : s.offset;
        if (offset != s.offset) differs = true;
        EncodeStaffEntry(e, s.type, offset);
    }
    if (differs) {
        int failed;
        if (direct) {
            failed = WriteAt(&Catalogue, entries, kStaffEntrySize * m->staffCount, m->fileOffset + kMovieHeadSize);
        } else {
            WriteU16(fixed + kMovieWordAt, static_cast<uint16_t>(ReadU16(fixed + kMovieWordAt) | kMovieDirectStaff));
            failed = WriteAt(&Catalogue, fixed, kMovieHeadSize + kStaffEntrySize * m->staffCount, m->fileOffset);
        }
        if (failed) return 1;
        m = At<MovieNode>(movie);
        m->summary |= kSummaryDirectForm;
    }
    for (int i = 0; i < m->staffCount; ++i) {
        if (StaffPerson(m, i) == from) SetStaff(m, i, StaffType(m, i), to);
    }
    return 0;
}

namespace {

// Takes the group out of the alias list and files it again by its first member's reading.
void RefileAliasGroup(Handle group) {
    Handle prev = kNull;
    for (Handle g = Model.aliasGroups; g != kNull && g != group; g = At<AliasGroup>(g)->next) prev = g;
    if (prev == kNull) {
        if (Model.aliasGroups != group) return;
        Model.aliasGroups = At<AliasGroup>(group)->next;
    } else {
        At<AliasGroup>(prev)->next = At<AliasGroup>(group)->next;
    }
    LinkAliasGroup(group);
}

// The alias group of `old` names `now` instead, in memory and in its record (rewritten in
// place: the members keep their number, so the record keeps its length); `now` takes over the
// alias marks. 0 or 1.
int RepointAliasGroup(Handle old, Handle now) {
    Handle group = AliasGroupOf(old);
    if (old != now) {
        PersonNode* o = At<PersonNode>(old);
        PersonNode* n = At<PersonNode>(now);
        n->aliasFlags = static_cast<uint8_t>((n->aliasFlags & ~(kAliasMember | kAliasFirst)) |
                                             (o->aliasFlags & (kAliasMember | kAliasFirst)));
        o->aliasFlags = static_cast<uint8_t>(o->aliasFlags & ~(kAliasMember | kAliasFirst));
    }
    if (group == kNull) return 0;
    AliasGroup* a = At<AliasGroup>(group);
    bool firstReplaced = false;
    for (int i = 0; i < a->memberCount; ++i) {
        if (AliasMember(a, i) == old) {
            SetAliasMember(a, i, now);
            firstReplaced |= i == 0;
        }
    }
    if (a->fileOffset != 0) {
        uint32_t length = 2 + kAliasMemberSize * a->memberCount;
        uint8_t record[2 + kAliasMemberSize * kMaxAliasMembers];
        if (length > sizeof record) length = sizeof record;
        if (ReadAt(record, length, a->fileOffset)) return 1;
        if (ReadU16(record) != kBitsAlias + length) {
            VerifyRecordWord(a->fileOffset, static_cast<uint16_t>(kBitsAlias + length));  // reports it
            return 1;
        }
        a = At<AliasGroup>(group);
        bool changed = false;
        uint32_t target = At<PersonNode>(now)->fileOffset;
        for (int i = 0; i < a->memberCount && i < kMaxAliasMembers; ++i) {
            if (AliasMember(a, i) != now) continue;
            uint8_t* e = record + 3 + kAliasMemberSize * i;
            if (ReadU32(e) != target) {
                WriteU32(e, target);
                changed = true;
            }
        }
        if (changed && WriteAt(&Catalogue, record, length, a->fileOffset)) return 1;
    }
    if (firstReplaced) RefileAliasGroup(group);
    return 0;
}

bool MovieNames(Handle movie, Handle person) {
    MovieNode* m = At<MovieNode>(movie);
    for (int i = 0; i < m->staffCount; ++i) {
        if (StaffPerson(m, i) == person) return true;
    }
    return false;
}

// Moves back to `old` the links of `now` whose movies still name `old` (skipped, or not reached
// before a failure), so that every appearance link stays with the person its movie names.
void GiveBackLinks(Handle now, Handle old) {
    Handle prev = kNull;
    for (Handle l = At<PersonNode>(now)->appearances; l != kNull;) {
        Handle next = At<AppearanceLink>(l)->next;
        if (MovieNames(At<AppearanceLink>(l)->movie, old)) {
            if (prev == kNull) {
                At<PersonNode>(now)->appearances = next;
            } else {
                At<AppearanceLink>(prev)->next = next;
            }
            At<AppearanceLink>(l)->next = At<PersonNode>(old)->appearances;
            At<PersonNode>(old)->appearances = l;
        } else {
            prev = l;
        }
        l = next;
    }
}

}  // namespace

int RepointPerson(Handle old, Handle now) {
    if (old != now) {
        At<PersonNode>(now)->appearances = At<PersonNode>(old)->appearances;
        At<PersonNode>(old)->appearances = kNull;
    }
    int skipped = 0;
    bool failed = false;
    uint8_t fixed[kMovieHeadSize + kStaffEntrySize * kMaxStaff];
    Handle previous = kNull;
    for (Handle l = At<PersonNode>(now)->appearances; l != kNull; l = At<AppearanceLink>(l)->next) {
        Handle movie = At<AppearanceLink>(l)->movie;
        if (movie == previous) continue;  // one movie's links stand together
        previous = movie;
        int r = ReadMovieFixedPart(fixed, movie, old);
        if (r == -1 || (r >= 0 && PatchMovieStaff(movie, fixed, old, now))) {
            failed = true;
            break;
        }
        if (r < 0) ++skipped;
    }
    if (old != now) GiveBackLinks(now, old);
    if (failed || RepointAliasGroup(old, now)) return -1;
    return skipped;
}

}  // namespace kv
