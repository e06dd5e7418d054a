// Alias groups (別名): names of one individual tied together, the first name of a group being its
// representative (代表する名前), the others its other names (別の名前). Everything of the two
// dialogs that is data: which persons each side of `ALIAS` lists, the texts it shows, its check
// (message 31), adding the chosen other name to the representative's group with the group's
// record writes; the group list of `ALIASCAN`, its question (message 33) and the removal of a
// group.
//
// A group's new AliasRecord is written before the old one is freed: a stop in between leaves
// two records naming the same persons, of which the load keeps one (reporting the other with
// message 43), never none.
#pragma once

#include <cstdint>

#include "base/check.h"
#include "store/model.h"

namespace kv {

// The sides of `ALIAS`.
enum AliasSide : int {
    kRepresentativeSide = 0,  // "代表する名前": persons in no group, or leading one of fewer than 50
    kOtherNameSide = 1,       // "別の名前": persons in no group
};

// Whether the person is listed on that side: only persons with at least one movie are.
bool IsAliasCandidate(Handle person, AliasSide side);

// The names a side lists for an index slot, as the window takes them.
class NameSink {
public:
    virtual ~NameSink() = default;
    virtual void AddName(const char* name) = 0;
};
// Hands the names of the slot's candidates to the sink, in slot-list order; their number.
int FillAliasCandidates(int slot, AliasSide side, NameSink* sink);
// The candidate at a row of that list, kNull when there is none.
Handle AliasCandidateAt(int slot, AliasSide side, int row);

// What `ALIAS` has chosen. A side's slot is -1 while no kana label is selected.
struct AliasForm {
    int slot[2] = {-1, -1};
    Handle chosen[2] = {kNull, kNull};
};
// A kana label of a side was chosen (-1: none selected): the side's chosen person is cleared
// (the window clears its reading display, and the alias box on the representative side).
void ChooseAliasSlot(AliasForm* form, AliasSide side, int slot);
// A name of a side was chosen: the candidate at that row becomes the side's person (returned).
Handle ChooseAliasName(AliasForm* form, AliasSide side, int row);
// The reading display (ﾌﾘｶﾞﾅ) of a chosen person.
void AliasReadingText(Handle person, char* out, int room);
// The alias box: the other members of the person's group (members 2 to n), one line each,
// "name \r\n" with the name cut to 40 bytes (whole characters); empty without a group.
// Returns the length.
int AliasBoxText(Handle person, char* out, int room);
// Room for the alias box of a full group.
constexpr int kAliasBoxRoom = (kMaxAliasMembers - 1) * 43 + 1;

// OK in `ALIAS`: message 31 when a side has no person or both chose the same one.
CheckResult CheckAliasForm(const AliasForm& form);

// Adds `other` to the group `representative` leads, making a two-member group when it leads
// none; writes the group's AliasRecord (all members) and frees the old one. Announces the group
// through PersonEditNotify.aliasGroupChanged. 0; 1 when the choice is not allowed, memory ran
// out (silently) or a write failed (the store has reported it; memory is as before).
int AddAliasName(Handle representative, Handle other);

// --- `ALIASCAN` ---
// The groups in group-list order (by their representative's reading).
int AliasGroupCount();
Handle AliasGroupAt(int index);
// The representative's name (the line of the group in the list).
const char* AliasGroupName(Handle group);
// The alias box for a group: its members 2 to n, as AliasBoxText.
int AliasGroupBoxText(Handle group, char* out, int room);
// "削除": message 33 with the representative's name; true on Yes.
bool ConfirmRemoveAliasGroup(Handle group);

// Removes a group: out of the group list, its members' marks cleared, its record freed, its
// memory released. Unless it is done for a merge, the group's former members are announced
// through PersonEditNotify.aliasGroupChanged. The persons stay.
void RemoveAliasGroup(Handle group, bool forMerge);

}  // namespace kv
