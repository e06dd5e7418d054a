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
        // the placeholder "?" is no person one can name
        if (c == 0 && h != except && h != Model.placeholderPerson) return h;
    }
    return kNull;
}

Handle NewPersonNode(const char* names) {
    Handle node = NewNamedNode(names, kPersonKind, 0, 0);
    if (node != kNull) LinkNamed(&Model.personLists[SlotOfNames(names)], node, kPersonKind);
    return node;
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

namespace {

// Writes the movie's record anew with the head and staff entries of `fixed`, keeping its node:
// the new copy is written first and only then is the old record freed, with an intent between
// them, so a stop or a torn write at any point leaves the movie in one form or the other (the
// next load frees an old copy a stop left). 0 or 1.
int RelocateMovieRecord(Handle movie, const uint8_t* fixed) {
    MovieNode* m = At<MovieNode>(movie);
    uint32_t oldOffset = m->fileOffset, length = m->recordLength;
    uint8_t record[kMaxRecordLength];
    if (length > sizeof record || ReadAt(record, length, oldOffset)) return 1;
    if (ReadU16(record) != kBitsMovie + length) {
        VerifyRecordWord(oldOffset, static_cast<uint16_t>(kBitsMovie + length));  // reports it
        return 1;
    }
    std::memcpy(record, fixed, kMovieHeadSize + kStaffEntrySize * m->staffCount);
    uint32_t at = RelocateRecord(record, oldOffset, length, kBitsMovie);
    if (at == kWriteFailed) return 1;
    m = At<MovieNode>(movie);
    m->fileOffset = at;
    if (CurrentHeader.lastMovieOffset == oldOffset) CurrentHeader.lastMovieOffset = at;
    return 0;
}

}  // namespace

int PatchMovieStaff(Handle movie, uint8_t* fixed, Handle from, Handle to) {
    MovieNode* m = At<MovieNode>(movie);
    bool direct = (m->summary & kSummaryDirectForm) != 0;
    uint32_t target = At<PersonNode>(to)->fileOffset;
    bool differs = !direct;
    // An entry whose offset keeps its upper half changes in one two-byte write, which lands
    // whole (the store's record words rely on the same); any other change of the entries could
    // be torn inside an offset, which would then name no person at all.
    bool inPlace = direct;
    bool changed[kMaxStaff] = {};
    uint8_t* entries = fixed + kMovieHeadSize;
    for (int i = 0; i < m->staffCount; ++i) {
        uint8_t* e = entries + kStaffEntrySize * i;
        StaffEntry s = DecodeStaffEntry(e, direct);
        Handle person = StaffPerson(m, i);
        uint32_t offset = (person == from || person == to) ? target : s.offset;
        if (offset != s.offset) {
            differs = changed[i] = true;
            if ((offset >> 16) != (s.offset >> 16)) inPlace = false;
        }
        EncodeStaffEntry(e, s.type, offset);
    }
    if (differs) {
        if (!direct) {
            WriteU16(fixed + kMovieWordAt, static_cast<uint16_t>(ReadU16(fixed + kMovieWordAt) | kMovieDirectStaff));
        }
        if (inPlace) {
            // the lower half of the offset: the entry's bytes 1 and 2
            uint32_t at = m->fileOffset + kMovieHeadSize;
            for (int i = 0; i < m->staffCount; ++i) {
                if (changed[i] && WriteAt(&Catalogue, entries + kStaffEntrySize * i + 1, 2, at + kStaffEntrySize * i + 1))
                    return 1;
            }
        } else if (RelocateMovieRecord(movie, fixed)) {
            return 1;
        }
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

// The alias group of `old` names `now` instead, in memory and in its record; `now` takes over
// the alias marks. A member offset whose upper half stays changes in place, by one two-byte
// write that lands whole. Any other change writes the record anew before the old one is freed:
// a write torn inside an offset would lose the group, while a stop between the two leaves two
// records of the group, of which the load keeps one and reports the other. 0 or 1.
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
        uint32_t target = At<PersonNode>(now)->fileOffset;
        bool changed[kMaxAliasMembers] = {};
        bool any = false, inPlace = true;
        for (int i = 0; i < a->memberCount && i < kMaxAliasMembers; ++i) {
            if (AliasMember(a, i) != now) continue;
            uint8_t* e = record + 3 + kAliasMemberSize * i;
            uint32_t stored = ReadU32(e);
            if (stored == target) continue;
            if ((stored >> 16) != (target >> 16)) inPlace = false;
            WriteU32(e, target);
            changed[i] = any = true;
        }
        uint32_t offset = At<AliasGroup>(group)->fileOffset;
        if (any && inPlace) {
            for (int i = 0; i < kMaxAliasMembers; ++i) {
                uint32_t at = 3 + kAliasMemberSize * i;
                if (changed[i] && WriteAt(&Catalogue, record + at, 2, offset + at)) return 1;
            }
        } else if (any) {
            uint32_t at = RelocateRecord(record, offset, length, kBitsAlias);
            if (at == kWriteFailed) return 1;
            At<AliasGroup>(group)->fileOffset = at;
        }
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
    // A load drops from an alias group every member that no movie names. So the group follows
    // the person just before its last movie does: until then a movie still names the old
    // record, from then on one names the new (a person of a single movie keeps that moment).
    int movies = 0;
    Handle previous = kNull;
    for (Handle l = At<PersonNode>(now)->appearances; l != kNull; l = At<AppearanceLink>(l)->next) {
        if (At<AppearanceLink>(l)->movie != previous) ++movies;
        previous = At<AppearanceLink>(l)->movie;
    }
    int skipped = 0, index = 0;
    bool failed = false, grouped = false;
    uint8_t fixed[kMovieHeadSize + kStaffEntrySize * kMaxStaff];
    previous = kNull;
    for (Handle l = At<PersonNode>(now)->appearances; l != kNull; l = At<AppearanceLink>(l)->next) {
        Handle movie = At<AppearanceLink>(l)->movie;
        if (movie == previous) continue;  // one movie's links stand together
        previous = movie;
        if (++index == movies) {
            grouped = true;
            if (RepointAliasGroup(old, now)) {
                failed = true;
                break;
            }
        }
        int r = ReadMovieFixedPart(fixed, movie, old);
        if (r == -1 || (r >= 0 && PatchMovieStaff(movie, fixed, old, now))) {
            failed = true;
            break;
        }
        if (r < 0) ++skipped;
    }
    if (old != now) GiveBackLinks(now, old);
    if (failed || (!grouped && RepointAliasGroup(old, now))) return -1;
    return skipped;
}

}  // namespace kv
