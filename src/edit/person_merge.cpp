// The person merge and the staff memo block builder.
#include "edit/person_merge.h"

#include "base/messages.h"
#include "base/text.h"
#include "edit/person_records.h"
#include "store/backup.h"
#include "store/file.h"
#include "store/status.h"
#include "store/writer.h"

namespace kv {

// Two passes per row: the first measures how much of the memo fits without splitting a character,
// the second copies it. Rows without a memo leave no entry but keep their number, so memos on rows
// 1 and 3 give entries 1 and 3. MergePersons gets here through RebuildWithout, which passes rows
// already closed up.
int BuildStaffMemoBlock(uint8_t* out, const StaffMemoText* memos, int rows, uint32_t room) {
    if (room > kMaxStaffMemoBlock) room = kMaxStaffMemoBlock;
    // The first two bytes are kept for the head, which can be written only once the length is
    // known.
    uint32_t at = 2;
    for (int i = 0; i < rows; ++i) {
        const char* text = reinterpret_cast<const char*>(memos[i].text);
        uint32_t k = 0;
        // whole characters, at most 31 bytes
        while (k < memos[i].length) {
            // A lead byte that is the last byte of the memo counts as one byte, so the scan never
            // reads past the memo's length.
            uint32_t c = IsLeadByte(static_cast<unsigned char>(text[k])) && k + 1 < memos[i].length ? 2 : 1;
            // With 30 bytes taken, a two-byte character would make 32, over the limit of 31, so
            // the text ends at 30.
            if (k + c > kMaxStaffMemoText) break;
            k += c;
        }
        if (k == 0) continue;
        if (at + 2 + k > room) return -1;
        out[at++] = static_cast<uint8_t>(i + 1);
        out[at++] = static_cast<uint8_t>(k);
        for (uint32_t j = 0; j < k; ++j) {
            unsigned char c = static_cast<unsigned char>(text[j]);
            out[at++] = c < 0x20 ? ' ' : c;
        }
    }
    if (at == 2) return 0;
    // One memo of 3 bytes gives 2 + 2 + 3 = 7, padded to 8. At the full room of 1022 an odd count
    // is at most 1021, so the blank still fits.
    if (at % 2) out[at++] = ' ';
    WriteStaffMemoBlockHead(out, at);
    return static_cast<int>(at);
}

namespace {

// Moves the appearance links of `movie` from one person's list to another's: beside that
// person's own links of the movie when it has some (one movie's links stand together, which
// re-pointing relies on), else to the front.
void MoveLinks(Handle from, Handle to, Handle movie) {
    Handle prev = kNull;
    Handle moved = kNull, movedTail = kNull;
    for (Handle l = At<PersonNode>(from)->appearances; l != kNull;) {
        Handle next = At<AppearanceLink>(l)->next;
        if (At<AppearanceLink>(l)->movie == movie) {
            if (prev == kNull) {
                At<PersonNode>(from)->appearances = next;
            } else {
                At<AppearanceLink>(prev)->next = next;
            }
            At<AppearanceLink>(l)->next = kNull;
            if (movedTail == kNull) {
                moved = l;
            } else {
                At<AppearanceLink>(movedTail)->next = l;
            }
            movedTail = l;
        } else {
            prev = l;
        }
        l = next;
    }
    if (moved == kNull) return;
    for (Handle l = At<PersonNode>(to)->appearances; l != kNull; l = At<AppearanceLink>(l)->next) {
        if (At<AppearanceLink>(l)->movie == movie) {
            At<AppearanceLink>(movedTail)->next = At<AppearanceLink>(l)->next;
            At<AppearanceLink>(l)->next = moved;
            return;
        }
    }
    At<AppearanceLink>(movedTail)->next = At<PersonNode>(to)->appearances;
    At<PersonNode>(to)->appearances = moved;
}

// Rebuilds a movie without the marked staff entries: the others name `into` instead of
// `from`, the staff memos of the removed rows go and the rest are renumbered. The new image
// goes through RewriteMovie. The new node, or kNull.
Handle RebuildWithout(Handle movie, const bool* marked, Handle from, Handle into) {
    static uint8_t record[kMaxRecordLength + 2];
    MovieNode* m = At<MovieNode>(movie);
    uint32_t length = m->recordLength;
    if (ReadAt(record, length, m->fileOffset)) return kNull;
    m = At<MovieNode>(movie);
    int n = m->staffCount;
    // The fixed part holds the staff entries first; what is left after n of them is copied
    // unchanged.
    uint32_t names = m->fixedLength - kStaffEntrySize * n;
    uint32_t info = 2u * m->infoHalf + 1;
    uint32_t restAt = kMovieHeadSize + m->fixedLength;
    if (restAt + info > length) info = length - restAt;
    uint16_t word = ReadU16(record + kMovieWordAt);
    uint32_t blockAt = restAt + info;
    uint32_t oldBlock = 0;
    if ((word & kMovieHasStaffMemo) && blockAt + 2 <= length) {
        oldBlock = StaffMemoBlockLength(record + blockAt);
        // A block length that runs past the record is cut to the record's end, so the memo lookup
        // and the tail copy stay inside the bytes read.
        if (oldBlock > length - blockAt) oldBlock = length - blockAt;
    }
    StaffMemoText memos[kMaxStaff];
    int kept = 0;
    uint8_t* image = MovieRecordBuffer;
    uint8_t* staff = image + kMovieHeadSize;
    for (int i = 0; i < n; ++i) {
        if (marked[i]) continue;
        // Entries of `from` can survive here: those whose staff type `into` does not have in this
        // movie. They only change the person.
        Handle person = StaffPerson(m, i);
        EncodeStaffEntry(staff + kStaffEntrySize * kept, StaffType(m, i), person == from ? into : person);
        memos[kept].length = 0;
        memos[kept].text = nullptr;
        // Looked up by the old position but stored under the new one, which is what renumbers the
        // memos: with row 2 of 3 marked, the memo of row 3 lands in slot 1 and is written as entry
        // 2. The pointers lead into `record`, which must stay unchanged until the block is built.
        if (oldBlock) memos[kept].text = FindStaffMemo(record + blockAt, oldBlock, i + 1, &memos[kept].length);
        ++kept;
    }
    uint8_t* p = staff + kStaffEntrySize * kept;
    std::memcpy(p, record + kMovieHeadSize + kStaffEntrySize * n, names + info);
    p += names + info;
    // fewer rows than before: the entries that are left always fit where the old ones stood
    int block = BuildStaffMemoBlock(p, memos, kept, kMaxStaffMemoBlock);
    if (block < 0) block = 0;
    p += block;
    uint32_t memoAt = blockAt + oldBlock;
    uint32_t memo = length > memoAt ? length - memoAt : 0;
    std::memmove(p, record + memoAt, memo);
    p += memo;
    uint32_t newLength = static_cast<uint32_t>(p - image);
    // The head is copied without its first word, which carries the new length. The movie word and
    // the staff count are set after this copy, because it would otherwise put the old values back.
    std::memcpy(image + 2, record + 2, kMovieHeadSize - 2);
    WriteU16(image, static_cast<uint16_t>(kBitsMovie + newLength));
    // The flag follows the block actually written: if only removed rows had memos, it goes.
    word = static_cast<uint16_t>(word & ~kMovieHasStaffMemo);
    if (block) word |= kMovieHasStaffMemo;
    WriteU16(image + kMovieWordAt, word);
    image[kMovieStaffCountAt] = static_cast<uint8_t>(kept);
    return RewriteMovie(movie);
}

int RebuildAliasGroups(Handle a, Handle b);

// Moves every movie of `from` to `into`; with `regroup`, the alias group of `from` is rebuilt
// around `into` once the first movie names it. 0 or 1.
int MoveMovies(Handle from, Handle into, bool regroup) {
    static uint8_t fixed[kMovieHeadSize + kStaffEntrySize * kMaxStaff];
    for (;;) {
        if (regroup && At<PersonNode>(into)->appearances != kNull) {
            regroup = false;
            if (RebuildAliasGroups(from, into)) return 1;
        }
        if (At<PersonNode>(from)->appearances == kNull) break;
        Handle movie = At<AppearanceLink>(At<PersonNode>(from)->appearances)->movie;
        if (ReadMovieFixedPart(fixed, movie, from) < 0) return 1;
        MovieNode* m = At<MovieNode>(movie);
        uint64_t typesOfInto = 0;
        for (int i = 0; i < m->staffCount; ++i) {
            if (StaffPerson(m, i) == into) typesOfInto |= uint64_t{1} << (StaffType(m, i) & 63);
        }
        bool marked[kMaxStaff] = {};
        bool any = false;
        for (int i = 0; i < m->staffCount; ++i) {
            if (StaffPerson(m, i) == from && (typesOfInto >> (StaffType(m, i) & 63) & 1)) {
                marked[i] = true;
                any = true;
            }
        }
        if (!any) {
            if (PatchMovieStaff(movie, fixed, from, into)) return 1;
            MoveLinks(from, into, movie);
            continue;
        }
        Handle now = RebuildWithout(movie, marked, from, into);
        if (now == kNull) return 1;
        if (PersonEditNotify.movieReplaced) PersonEditNotify.movieReplaced(movie, now);
    }
    return 0;
}

// Takes a group out of the alias list (its record and memory stay) and clears its members'
// marks.
void DetachGroup(Handle group) {
    Handle prev = kNull;
    for (Handle g = Model.aliasGroups; g != kNull && g != group; g = At<AliasGroup>(g)->next) prev = g;
    if (prev == kNull) {
        if (Model.aliasGroups == group) Model.aliasGroups = At<AliasGroup>(group)->next;
    } else {
        At<AliasGroup>(prev)->next = At<AliasGroup>(group)->next;
    }
    AliasGroup* a = At<AliasGroup>(group);
    a->next = kNull;
    for (int i = 0; i < a->memberCount; ++i) {
        PersonNode* p = At<PersonNode>(AliasMember(a, i));
        // Marks must be clear before a new group is built, since a member dropped from it gets
        // none again.
        p->aliasFlags = static_cast<uint8_t>(p->aliasFlags & ~(kAliasMember | kAliasFirst));
    }
}

// A's group after the merge of A into B, dissolved and rebuilt. The new group's record is
// written before the old records are freed, so a stop in between leaves a group on file.
int RebuildAliasGroups(Handle a, Handle b) {
    Handle groupA = AliasGroupOf(a);
    if (groupA == kNull) return 0;
    Handle groupB = AliasGroupOf(b);
    AliasGroup* ga = At<AliasGroup>(groupA);
    bool aLeads = AliasMember(ga, 0) == a;
    Handle members[2 * kMaxAliasMembers];
    int count = 0;
    Handle dissolve[2] = {groupA, kNull};
    if (groupB == kNull) {
        for (int i = 0; i < ga->memberCount; ++i) members[count++] = AliasMember(ga, i) == a ? b : AliasMember(ga, i);
    } else if (groupB == groupA) {
        if (aLeads) members[count++] = b;
        for (int i = 0; i < ga->memberCount; ++i) {
            Handle p = AliasMember(ga, i);
            if (p != a && !(aLeads && p == b)) members[count++] = p;
        }
    } else if (aLeads) {
        AliasGroup* gb = At<AliasGroup>(groupB);
        for (int i = 0; i < gb->memberCount; ++i) members[count++] = AliasMember(gb, i);
        for (int i = 0; i < ga->memberCount; ++i) {
            if (AliasMember(ga, i) != a) members[count++] = AliasMember(ga, i);
        }
        dissolve[1] = groupB;
    } else {
        for (int i = 0; i < ga->memberCount; ++i) {
            if (AliasMember(ga, i) != a) members[count++] = AliasMember(ga, i);
        }
    }
    if (count > kMaxAliasMembers) count = kMaxAliasMembers;
    for (Handle g : dissolve) {
        if (g != kNull) DetachGroup(g);
    }
    if (count >= 2) {
        Handle group = ArenaAlloc(AliasGroupSize(count));
        if (group == kNull) return 1;
        AliasGroup* n = At<AliasGroup>(group);
        n->memberCount = static_cast<uint16_t>(count);
        for (int i = 0; i < count; ++i) {
            SetAliasMember(n, i, members[i]);
            if (i) At<PersonNode>(members[i])->aliasFlags |= kAliasMember;
        }
        uint32_t size = 0;
        InsertAliasGroup(members[0], group, &size);
        if (size != 0) {
            ShowMessage(200, 22);  // the first member leads another group: memory is wrong
            return 1;
        }
        uint32_t length = BuildAliasRecord(group, false);
        // Two groups made one: until both old records are freed, the file holds the union and
        // an old group sharing members with it, and a load keeps of such records the one
        // nearest the end of the file (it resolves them from there). The union goes after both.
        uint32_t offset = WriteRecordAt(SmallRecordBuffer, length, dissolve[1] != kNull ? kPlaceEnd : kPlaceChoose);
        if (offset == kWriteFailed) return 1;
        At<AliasGroup>(group)->fileOffset = offset;
    }
    for (Handle g : dissolve) {
        if (g != kNull) DeleteAliasGroup(g);  // frees its record and its memory
    }
    return (StatusWord & kStatusFatalIo) ? 1 : 0;
}

}  // namespace

int MergePersons(Handle from, Handle into) {
    if (from == kNull || into == kNull || from == into) return 1;
    if (from == Model.placeholderPerson || into == Model.placeholderPerson) return 1;
    // a merge is not undone by the program: the file as it was is kept first
    BackupOpenCatalogue(BackupReason::kBackupPersonMerge);
    // a stop part way leaves the next load to move the rest of `from`'s references
    uint32_t intent = BeginRepointing(At<PersonNode>(from)->fileOffset, PersonRecordLength(At<PersonNode>(from)),
                                      At<PersonNode>(into)->fileOffset, PersonRecordLength(At<PersonNode>(into)));
    if (intent == kWriteFailed) return 1;
    // A load drops from an alias group every member no movie names. So the group is rebuilt
    // around B while some movie names B: at once when B has movies of its own, else as soon as
    // A's first movie has moved; until then A's movies keep naming A, whom the old group names.
    bool named = At<PersonNode>(into)->appearances != kNull;
    if (named && RebuildAliasGroups(from, into)) return 1;
    if (MoveMovies(from, into, !named)) return 1;
    if (!named && At<PersonNode>(into)->appearances == kNull && RebuildAliasGroups(from, into)) return 1;
    if (PersonEditNotify.personReplaced) PersonEditNotify.personReplaced(from, into);
    if (DeletePerson(from)) return 1;
    return ClearIntent(intent);
}

}  // namespace kv
