// The search window's data without its window: the eleven search targets with their
// `TargetFlags`, the second-level choices (`SubItem`: staff types or detail items), the searcher
// list of the co-staff target, the caption, and the small rules the window applies as the user
// types. The engine that runs a search is in browse/search_engine.h.
#pragma once

#include <cstdint>

#include "browse/movie_order.h"
#include "store/arena.h"

namespace kv {

// Bits of a target's `TargetFlags`.
enum : uint16_t {
    kTargetIndexMask = 0x000F,     // the target's index 0..10 (its command - 40060)
    kTargetMovies = 0x0010,        // the results are movies (clear: persons)
    kTargetNumeric = 0x0020,       // year or date; the case option does not apply
    kTargetReadsRecord = 0x0040,   // the compared text is read from the movie's record
    kTargetReadings = 0x0080,      // readings can be searched (option 40077)
    kTargetHasSubItems = 0x0100,   // the menu 対象2 applies
    kTargetDetailItems = 0x0200,   // 対象2 lists detail items (clear: staff types)
    kTargetSetsOrder = 0x0400,     // choosing the target also sets the display order
    kTargetYearSwitch = 0x0800,    // typing a four-digit year switches to 鑑賞日
    kTargetDateWord = 0x2000,      // the word is parsed as a date
    kTargetNumberWord = 0x4000,    // the word is parsed as a number
};

enum SearchTargetIndex : int {
    kTargetMemo = 0,          // 映画メモ
    kTargetTitle = 1,         // 題名
    kTargetSupplement = 2,    // 補足情報
    kTargetCountry = 3,       // 製作国
    kTargetYear = 4,          // 製作年
    kTargetViewingDate = 5,   // 鑑賞日
    kTargetStaffMemo = 6,     // スタッフメモ
    kTargetImageName = 7,     // 画像ファイル名
    kTargetCoStaff = 8,       // 共演共作
    kTargetPersonName = 9,    // 人名
    kTargetPersonInfo = 10,   // 個人情報
};
constexpr int kSearchTargetCount = 11;
constexpr int kFirstTargetCommand = 40060;

struct SearchTarget {
    uint16_t command;       // 40060 + index, the item of the menu 対象1
    const char* menuText;   // "映画メモ(&M)" and so on
    uint16_t flags;         // `TargetFlags`
};
extern const SearchTarget SearchTargets[kSearchTargetCount];

inline int TargetIndexOf(uint32_t flags) { return static_cast<int>(flags & kTargetIndexMask); }
inline bool IsNumericWord(uint32_t flags) { return (flags & (kTargetDateWord | kTargetNumberWord)) != 0; }

// The target's name as the menu shows it without the accelerator ("映画メモ" for
// "映画メモ(&M)"), into out (room bytes with the NUL).
void TargetName(int target, char* out, int room);

// ---------------------------------------------------------------------------------------------
// `SubItem`: the entries of the menu 対象2
// ---------------------------------------------------------------------------------------------
enum : uint8_t {
    kSubItemWhole = 0,          // 全体: the whole text
    kSubItemUnnamed = 0x10,     // 無名項目: the item without a name (slot 0)
    kSubItemAllTypes = 255,     // 全種別 / 全人名: every staff type
};
constexpr int kMaxSubItems = 2 + 64;  // the fixed entry, 無名項目, and at most 64 staff types

struct SubItem {
    uint8_t code;   // staff type code, kSubItemAllTypes, or a detail item's definition code
    char name[28];  // as the menu shows it (without the "&" letter of the numbered menu)
};

// The 対象2 entries of a target in menu order: for 共演共作 "全種別" then every staff type; for
// 人名 "全人名" then every staff type; for 補足情報 and 個人情報 "全体", "無名項目", then the
// movie or person detail items. 0 for a target without 対象2.
int BuildSubItems(int target, SubItem* out, int max);

// The word-kind bits a chosen detail item adds to the target's flags: 0x4000 for a number
// item, 0x6000 for a date item, 0 otherwise (staff types, 全体, text items).
uint16_t SubItemWordFlags(uint16_t targetFlags, uint8_t code);
// The target's flags with those of the chosen sub-item: what the parser is given.
inline uint16_t TargetFlagsWith(int target, uint8_t subItem) {
    uint16_t f = SearchTargets[target].flags;
    return static_cast<uint16_t>(f | SubItemWordFlags(f, subItem));
}
// A detail item with a number or date value (its value becomes the entries' sort key).
inline bool IsValuedSubItem(uint16_t targetFlags, uint8_t code) { return SubItemWordFlags(targetFlags, code) != 0; }

// ---------------------------------------------------------------------------------------------
// `SearcherList`: the persons of the co-staff target
// ---------------------------------------------------------------------------------------------
constexpr int kMaxSearchers = 16;
struct Searcher {
    Handle person;
    Handle group;   // the person's alias group, or kNull
};
struct SearcherList {
    Searcher entries[kMaxSearchers];
    int count;
};

// Appends a person, unless 16 are listed or the person, or (for a grouped person) a name of its
// alias group, is listed already. True when appended.
bool AddSearcher(SearcherList* list, Handle person);
// Removes entry i; the later entries move up.
void RemoveSearcher(SearcherList* list, int i);

// ---------------------------------------------------------------------------------------------
// Window rules that need no window
// ---------------------------------------------------------------------------------------------
// The window caption: "検索：" + the target's menu text without its accelerator, and, when the
// target has 対象2, "-" + the sub-item's text up to its tab.
void FormatSearchCaption(char* out, int room, int target, const char* subItemText);
// Typing exactly four bytes whose number lies between 1900 and 2999 into the word box of a target
// with 0x0800 switches the target to 鑑賞日.
bool TypedYearSwitchesTarget(uint16_t targetFlags, const char* text);
// The display order a target starts with: viewing-date order for 鑑賞日, name order otherwise.
MovieOrder DefaultOrderFor(int target);

}  // namespace kv
