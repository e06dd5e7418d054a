// The search window's state and rules without its window: the target, sub-item, options,
// display order and searcher list the user chose; what choosing a target or sub-item enables
// and shows; a search (or re-search, or re-sort) run from the typed word and sorted for the
// result list; the searcher list's add and remove; and the run-long memory of the last word and
// flags. The window (browse/win/search_window.cpp) moves these into its controls and menus.
#pragma once

#include <cstdint>

#include "browse/movie_order.h"
#include "browse/search_engine.h"
#include "browse/search_targets.h"
#include "browse/search_word.h"

namespace kv {

// Remembered for the rest of the run when the window closes: the word and the `SearchFlags`
// of the last search (0 after an invalid word, so the next opening starts from the initial
// flags).
extern char LastSearchWord[kMaxSearchWord + 1];
extern uint32_t LastSearchFlags;

struct SearchWindowState {
    int target = kTargetMemo;
    SubItem subItems[kMaxSubItems];
    int subCount = 0;
    int subIndex = 0;
    SearchOptions options;
    MovieOrder order = kOrderName;
    bool reverse = false;              // 逆順, `SearchReverse` of the settings
    SearcherList searchers{};
    Handle chosen = kNull;             // the name picked in the completion list, not yet added
    char word[kMaxSearchWord + 1] = {};
    bool subItemsStale = false;        // staff types or item names were edited since 対象2 was built
};

// The sub-item code chosen now (0 for a target without 対象2).
uint8_t ChosenSubItem(const SearchWindowState& s);
// The target's flags with the chosen sub-item's word bits.
uint16_t ChosenTargetFlags(const SearchWindowState& s);

// Opening the window: display order name, options off, sub-item 0, no searchers, the reverse
// flag from the settings, the last word; the target to choose first is that of the last flags
// (the initial flags' when there were none) and `caseSensitive` whether 40076 is to be
// switched on after it.
struct SearchWindowStart {
    int target;
    bool caseSensitive;
};
SearchWindowStart ResetSearchWindow(SearchWindowState* s, bool reverse);

// What the window's controls and menus show for the state.
struct SearchWindowView {
    bool coStaff;           // the wide layout with the searcher controls
    bool subMenu;           // 対象2 enabled
    bool caseEnabled;       // 40076
    bool readingsEnabled;   // 40077
    bool genreEnabled;      // 40078 (movie results while a genre filter is active)
    bool yearOrderEnabled;  // 40071 and 40072: movie results only
    bool valueOrderEnabled; // 40074: a valued detail item is chosen
};
SearchWindowView ViewOfSearchWindow(const SearchWindowState& s, bool genreFilterActive);

// Choosing a target (40060-40070): when the kind of results changes (movies or persons) the
// results are cleared and the sub-item goes back to 0; 対象2 is rebuilt; the order follows the
// target (unless the results carry detail-item values). True when the results were cleared.
bool ChooseSearchTarget(SearchWindowState* s, int target);
// Choosing the n-th entry of 対象2; out-of-range entries are ignored. Value order falls back to
// name when the new item has no value (unless the results carry values).
void ChooseSearchSubItem(SearchWindowState* s, int index);
// Choosing a display order (40071-40074): ignored when it does not apply to the state.
void ChooseSearchOrder(SearchWindowState* s, MovieOrder order);

// "検索：" + target (+ "-" + sub-item), into out.
void SearchWindowCaption(const SearchWindowState& s, char* out, int room);

// The typed word changed: stored (at most 63 bytes); true when it switches the target to 鑑賞日.
bool SearchWordTyped(SearchWindowState* s, const char* text);

enum SearchRunKind {
    kRunAll,       // 検索, Enter
    kRunWithin,    // 再検索, Shift+検索: within the current results (all when there are none)
    kRunResort,    // a display order or 逆順 chosen: within the results, only to sort them again
};
struct SearchRunOutcome {
    int message;   // 30 for an invalid word (not when only re-sorting), else 0
    int number;    // the parser's error number for message 30
    int count;     // results now listed
    bool ran;      // a search ran (false: refused, or a re-sort without results)
};
// Parses the state's word and runs the search into SearchResults, then sorts them in the
// window's order. After an invalid word the results stay when the search was a re-search with
// the target and options of the current results, else they are emptied; a re-sort with an
// invalid word only sorts what is listed. The last word and flags are remembered.
SearchRunOutcome RunWindowSearch(SearchWindowState* s, SearchRunKind kind);
// Sorts SearchResults in the state's order.
void SortSearchResults(const SearchWindowState& s);

// 検索者追加: appends the chosen person (false when none is chosen, the list is full or the
// person or a name of its group is listed); the choice is dropped in any case.
bool AddChosenSearcher(SearchWindowState* s);

// The store's changes reach the results: a wiped model empties them, a deleted movie leaves
// them, a rewritten one stays in its place as its new node. Subscribed once.
bool ListenSearchResultsToStore();

}  // namespace kv
