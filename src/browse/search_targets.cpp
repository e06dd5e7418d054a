// The search targets, their second-level choices, the searcher list and the window's small rules.
#include "browse/search_targets.h"

#include <cstdio>
#include <cstring>

#include "base/text.h"
#include "store/format.h"
#include "store/model.h"

namespace kv {

namespace {

// Each target's `TargetFlags`: its index and what it is.
constexpr uint16_t kFlags[kSearchTargetCount] = {
    0 | kTargetMovies | kTargetReadsRecord | kTargetYearSwitch,  // 映画メモ(&M)
    1 | kTargetMovies | kTargetReadings | kTargetYearSwitch,  // 題名(&T)
    2 | kTargetMovies | kTargetReadsRecord | kTargetHasSubItems | kTargetDetailItems,  // 補足情報(&A)
    3 | kTargetMovies | kTargetReadsRecord | kTargetYearSwitch,  // 製作国(&C)
    4 | kTargetMovies | kTargetNumeric | kTargetDateWord,  // 製作年(&Y)
    5 | kTargetMovies | kTargetNumeric | kTargetSetsOrder | kTargetYearSwitch | kTargetDateWord,  // 鑑賞日(&S)
    6 | kTargetMovies | kTargetReadsRecord | kTargetYearSwitch,  // スタッフメモ(&R)
    7 | kTargetMovies | kTargetReadsRecord | kTargetYearSwitch,  // 画像ファイル名(&F)
    8 | kTargetMovies | kTargetHasSubItems | kTargetYearSwitch,  // 共演共作(&T)
    9 | kTargetReadings | kTargetHasSubItems | kTargetSetsOrder | kTargetYearSwitch,  // 人名(&N)
    10 | kTargetHasSubItems | kTargetDetailItems | kTargetSetsOrder,  // 個人情報(&P)
};
// 0x0850 is also the low half of kInitialSearchFlags (0x100850), so a change to this word has to
// be made there too.
static_assert(kFlags[0] == 0x0850, "the target keeps its flag word");
static_assert(kFlags[1] == 0x0891, "the target keeps its flag word");
static_assert(kFlags[2] == 0x0352, "the target keeps its flag word");
static_assert(kFlags[3] == 0x0853, "the target keeps its flag word");
static_assert(kFlags[4] == 0x2034, "the target keeps its flag word");
// Worked through: 5 + 0x10 + 0x20 + 0x400 + 0x800 + 0x2000 = 0x2C35.
static_assert(kFlags[5] == 0x2C35, "the target keeps its flag word");
static_assert(kFlags[6] == 0x0856, "the target keeps its flag word");
static_assert(kFlags[7] == 0x0857, "the target keeps its flag word");
static_assert(kFlags[8] == 0x0918, "the target keeps its flag word");
static_assert(kFlags[9] == 0x0D89, "the target keeps its flag word");
static_assert(kFlags[10] == 0x070A, "the target keeps its flag word");

}  // namespace

// Rows are found by position, so each must stay at its target's index, with command 40060 + index
// and the flag word whose low four bits hold that same index.
const SearchTarget SearchTargets[kSearchTargetCount] = {
    {40060, "映画メモ(&M)", kFlags[0]},
    {40061, "題名(&T)", kFlags[1]},
    {40062, "補足情報(&A)", kFlags[2]},
    {40063, "製作国(&C)", kFlags[3]},
    {40064, "製作年(&Y)", kFlags[4]},
    {40065, "鑑賞日(&S)", kFlags[5]},
    {40066, "スタッフメモ(&R)", kFlags[6]},
    {40067, "画像ファイル名(&F)", kFlags[7]},
    {40068, "共演共作(&T)", kFlags[8]},
    {40069, "人名(&N)", kFlags[9]},
    {40070, "個人情報(&P)", kFlags[10]},
};

namespace {

// Every menu text ends in a four-byte accelerator such as "(&M)".
constexpr int kAcceleratorBytes = 4;

void SetName(SubItem* item, uint8_t code, const char* name) {
    item->code = code;
    CopyWholeChars(item->name, name, static_cast<int>(sizeof item->name));
}

// Compares person handles only; another name from the same alias group does not count here, which
// is why AddSearcher calls this once per group member.
bool ListedIn(const SearcherList* list, Handle person) {
    for (int i = 0; i < list->count; ++i) {
        if (list->entries[i].person == person) return true;
    }
    return false;
}

}  // namespace

void TargetName(int target, char* out, int room) {
    if (room <= 0) return;
    // Set before the range check, so an unknown target leaves an empty string rather than old
    // bytes.
    out[0] = 0;
    if (target < 0 || target >= kSearchTargetCount) return;
    const char* text = SearchTargets[target].menuText;
    int n = static_cast<int>(std::strlen(text)) - kAcceleratorBytes;
    if (n < 0) n = 0;
    // The cut is shorter than n, so a small buffer loses part of the name but never gains part of
    // the accelerator.
    if (n > room - 1) n = static_cast<int>(WholeCharPrefix(text, static_cast<size_t>(room - 1)));
    std::memcpy(out, text, static_cast<size_t>(n));
    out[n] = 0;
}

// The fixed entries come first, so index 0 is the widest choice for every target that has a list.
// Entries beyond max are dropped silently and the return value counts only those written.
int BuildSubItems(int target, SubItem* out, int max) {
    if (target < 0 || target >= kSearchTargetCount || max <= 0) return 0;
    uint16_t flags = SearchTargets[target].flags;
    if (!(flags & kTargetHasSubItems)) return 0;
    int n = 0;
    const DefinitionTable* table;
    if (flags & kTargetDetailItems) {
        SetName(&out[n++], kSubItemWhole, "全体");
        // With max 1 only 全体 fits; the check on max at the top covers just the first entry.
        if (n < max) SetName(&out[n++], kSubItemUnnamed, "無名項目");
        table = (flags & kTargetMovies) ? &Model.movieItems : &Model.personItems;
    } else {
        // Only targets 8 and 9 get here: 8 shows 全種別, 9 shows 全人名, and both carry code 255.
        SetName(&out[n++], kSubItemAllTypes, target == kTargetCoStaff ? "全種別" : "全人名");
        table = &Model.staffTypes;
    }
    for (Handle h = table->head; h != kNull && n < max; h = At<DefinitionNode>(h)->next) {
        const DefinitionNode* d = At<DefinitionNode>(h);
        SetName(&out[n++], d->code, d->name);
    }
    return n;
}

// The target is tested first because kSubItemAllTypes (255) has every bit set and would pass the
// detail-item test by itself. 全体 (0) fails that test, so it adds nothing.
uint16_t SubItemWordFlags(uint16_t targetFlags, uint8_t code) {
    if (!(targetFlags & kTargetDetailItems) || !(code & kDetailItemBit)) return 0;
    switch (code & kAttributeMask) {
    case kAttributeNumber: return kTargetNumberWord;
    // A date sets both bits: 補足情報 with a date item goes from 0x0352 to 0x6352.
    case kAttributeDate: return kTargetDateWord | kTargetNumberWord;
    default: return 0;  // text (0x20 is read as text)
    }
}

bool AddSearcher(SearcherList* list, Handle person) {
    if (person == kNull || list->count >= kMaxSearchers || ListedIn(list, person)) return false;
    Handle group = AliasGroupOf(person);
    if (group != kNull) {
        const AliasGroup* g = At<AliasGroup>(group);
        // If A and B share a group and A is listed, adding B is refused. The members are looked up
        // among the listed persons; the stored group handles are not consulted.
        for (int i = 0; i < g->memberCount; ++i) {
            if (ListedIn(list, AliasMember(g, i))) return false;
        }
    }
    list->entries[list->count++] = {person, group};
    return true;
}

void RemoveSearcher(SearcherList* list, int i) {
    if (i < 0 || i >= list->count) return;
    // Ascending order matters, as each entry is read before it is overwritten: removing 0 of 3
    // moves 1 to 0, then 2 to 1.
    for (int k = i + 1; k < list->count; ++k) list->entries[k - 1] = list->entries[k];
    --list->count;
}

void FormatSearchCaption(char* out, int room, int target, const char* subItemText) {
    if (room <= 0) return;
    char name[40];
    TargetName(target, name, sizeof name);
    char caption[128];
    // The name is at most 39 bytes, so n stays well inside the 128-byte caption and the remaining
    // size computed from it below cannot wrap.
    int n = std::snprintf(caption, sizeof caption, "検索：%s", name);
    // The range test must precede the table access; an unknown target gets the bare "検索：".
    bool sub = target >= 0 && target < kSearchTargetCount && (SearchTargets[target].flags & kTargetHasSubItems) &&
               subItemText;
    if (sub) {
        const char* tab = FindFirstChar(subItemText, '\t');
        int length = tab ? static_cast<int>(tab - subItemText) : static_cast<int>(std::strlen(subItemText));
        std::snprintf(caption + n, sizeof caption - static_cast<size_t>(n), "-%.*s", length, subItemText);
    }
    CopyWholeChars(out, caption, room);
}

// Also true for 鑑賞日 itself, whose flags include 0x0800, so true does not mean that the target
// differs. 製作年 lacks the bit and keeps a typed year.
bool TypedYearSwitchesTarget(uint16_t targetFlags, const char* text) {
    if (!(targetFlags & kTargetYearSwitch) || std::strlen(text) != 4) return false;
    int year = 0;
    // Stops at the first non-digit, so "19a5" gives 19 and is refused, while "1990" passes.
    for (const char* p = text; *p >= '0' && *p <= '9'; ++p) year = year * 10 + (*p - '0');
    return year > 1899 && year < 3000;
}

// 人名 and 個人情報 also have kTargetSetsOrder, but the order they set is name order.
MovieOrder DefaultOrderFor(int target) { return target == kTargetViewingDate ? kOrderViewingDate : kOrderName; }

}  // namespace kv
