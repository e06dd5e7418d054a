// The search window's state and rules: targets, sub-items, options and orders chosen, the
// search run from the window and sorted, the searcher list, and the results kept in step with
// the store's changes.
#include "browse/search_window.h"

#include <cstring>

#include "base/text.h"
#include "store/changes.h"

namespace kv {

// Keeps the search window's choices consistent with each other and runs its searches into the
// shared SearchResults list. A choice passes through ChooseSearchTarget, ChooseSearchSubItem or
// ChooseSearchOrder, which refuse or correct combinations that do not fit; RunWindowSearch then
// turns the state into a request, parses it, runs it and sorts the outcome. Two file-level values
// record what the listed results were made with, so later choices and failed searches can be
// judged against them. The state's sub-item list must match its target, so a new target is stored
// before the list is rebuilt and the order is settled last.
char LastSearchWord[kMaxSearchWord + 1] = {};
uint32_t LastSearchFlags = kInitialSearchFlags;

namespace {

// Whether the current results were found with a valued detail item (their keys are values).
bool g_resultsHaveValues = false;
// The sub-item of the search that made the current results.
uint8_t g_resultsSubItem = 0;

bool HaveResults() { return SearchResults.flags != 0 && SearchResults.count > 0; }

bool TargetIsMovies(int target) { return (SearchTargets[target].flags & kTargetMovies) != 0; }

// The modifier bits that the options give a search of these target flags.
uint32_t OptionBits(uint16_t targetFlags, const SearchOptions& o) {
    uint32_t bits = 0;
    if (o.caseSensitive) bits |= kSearchCaseSensitive;
    if (o.currentGenre) bits |= kSearchGenreFilter;
    // Readings count only where the target has them; ParseSearchWord tests the same two conditions
    // before it sets the bit.
    if (o.readings && (targetFlags & kTargetReadings)) bits |= kSearchReadings;
    return bits;
}

// Whether the current results were made with this target, sub-item and options.
bool SameSearchAsResults(const SearchWindowState& s) {
    // Negation and prefix are left out of the mask because they come from the typed word, which
    // may differ between a search and its re-search.
    const uint32_t optionMask = kSearchCaseSensitive | kSearchGenreFilter | kSearchReadings;
    uint16_t flags = ChosenTargetFlags(s);
    // The low 16 bits hold target flags, not the sub-item's code, so the code is compared
    // separately.
    return (SearchResults.flags & 0xFFFF) == flags && g_resultsSubItem == ChosenSubItem(s) &&
           (SearchResults.flags & optionMask) == OptionBits(flags, s.options);
}

// The order the state's choices allow, as choosing a target or sub-item leaves it.
void SettleOrder(SearchWindowState* s, bool targetChosen) {
    // Results that carry values keep the order as it is, even when the newly chosen target or
    // sub-item has no value. ChooseSearchTarget resets the flag when it clears the results, so the
    // checks below apply again then.
    if (HaveResults() && g_resultsHaveValues) return;
    uint16_t flags = SearchTargets[s->target].flags;
    bool valued = IsValuedSubItem(flags, ChosenSubItem(*s));
    if (!(flags & kTargetMovies) && (s->order == kOrderProductionYear || s->order == kOrderViewingDate))
        s->order = kOrderName;
    if (s->order == kOrderValue && !valued) s->order = kOrderName;
    // Comes last so that the target's own default wins over the fallbacks to name order above.
    if (targetChosen && (flags & kTargetSetsOrder)) s->order = DefaultOrderFor(s->target);
}

void RebuildSubItems(SearchWindowState* s) {
    s->subCount = BuildSubItems(s->target, s->subItems, kMaxSubItems);
    // The index survives a rebuild while it is still in range; with an empty list it becomes 0,
    // which ChosenSubItem still reads as no sub-item.
    if (s->subIndex >= s->subCount) s->subIndex = 0;
    s->subItemsStale = false;
}

// A rewritten movie leaves the results as its old node and comes back as its new one: where it
// stood is kept between the two announcements.
struct RemovedEntry {
    Handle node = kNull;
    int index = 0;
    uint32_t key = 0;
};
RemovedEntry g_removed;

// A rewrite arrives as kMovieRemoved for the old node, then kMovieChanged with that node as
// previous. The place is remembered only from one to the other: a reset, another removal or any
// kMovieChanged drops it.
void HearStoreChange(StoreChange change, Handle movie, Handle previous) {
    switch (change) {
    case kCatalogueReset:
        ClearSearchResults();
        g_removed = RemovedEntry();
        break;
    case kMovieRemoved:
        // Forgotten even if this movie is not listed, so a later change cannot be paired with an
        // older removal.
        g_removed = RemovedEntry();
        if (!SearchResults.items || !ResultsAreMovies(SearchResults.flags)) break;
        for (int i = 0; i < SearchResults.count; ++i) {
            if (SearchResults.items[i].node != movie) continue;
            // Place and key are saved before the call below takes the entry out of the list.
            g_removed = {movie, i, SearchResults.items[i].key};
            ReplaceInSearchResults(movie, kNull);
            break;
        }
        break;
    case kMovieChanged:
        // An empty g_removed holds kNull as its node, so a null previous must be ruled out or it
        // would match. The capacity test keeps room for the one entry that is put back.
        if (previous != kNull && previous == g_removed.node && SearchResults.items &&
            SearchResults.count < ItemArrayCapacity()) {
            ResultItem* items = SearchResults.items;
            // The list may be shorter than when the place was noted: with index 5 and 3 entries
            // left, the movie goes to the end, at 3.
            int at = g_removed.index <= SearchResults.count ? g_removed.index : SearchResults.count;
            // Source and target overlap, hence memmove. With 4 entries and a place of 1, entries 1
            // to 3 move to 2 to 4.
            std::memmove(items + at + 1, items + at, static_cast<size_t>(SearchResults.count - at) * sizeof *items);
            items[at].node = movie;
            // The sort key is carried over from the old node, not worked out from the new one.
            items[at].key = g_removed.key;
            ++SearchResults.count;
        }
        g_removed = RemovedEntry();
        break;
    default:
        break;
    }
}

}  // namespace

uint8_t ChosenSubItem(const SearchWindowState& s) {
    return s.subIndex >= 0 && s.subIndex < s.subCount ? s.subItems[s.subIndex].code : 0;
}

uint16_t ChosenTargetFlags(const SearchWindowState& s) { return TargetFlagsWith(s.target, ChosenSubItem(s)); }

SearchWindowStart ResetSearchWindow(SearchWindowState* s, bool reverse) {
    *s = SearchWindowState();
    s->reverse = reverse;
    CopyWholeChars(s->word, LastSearchWord, static_cast<int>(sizeof s->word));
    // Flags of 0 mean that the last search had an invalid word.
    uint32_t flags = LastSearchFlags ? LastSearchFlags : kInitialSearchFlags;
    int target = TargetIndexOf(flags);
    // An index outside the table falls back to the memo target, since the index is used on
    // SearchTargets without another check.
    if (target >= kSearchTargetCount) target = kTargetMemo;
    s->target = target;
    RebuildSubItems(s);
    // The case option is only reported here; the state's own options stay off until the caller
    // sets them.
    return {target, (flags & kSearchCaseSensitive) != 0};
}

SearchWindowView ViewOfSearchWindow(const SearchWindowState& s, bool genreFilterActive) {
    uint16_t base = SearchTargets[s.target].flags;
    uint8_t sub = ChosenSubItem(s);
    bool valued = IsValuedSubItem(base, sub);
    SearchWindowView v{};
    v.coStaff = s.target == kTargetCoStaff;
    v.subMenu = (base & kTargetHasSubItems) != 0;
    // Numbers, valued items and the co-staff list are not compared as text, so case has no meaning
    // for them.
    v.caseEnabled = !(base & kTargetNumeric) && !v.coStaff && !valued;
    v.readingsEnabled = (base & kTargetReadings) != 0;
    v.genreEnabled = (base & kTargetMovies) && genreFilterActive;
    v.yearOrderEnabled = (base & kTargetMovies) != 0;
    v.valueOrderEnabled = valued;
    return v;
}

bool ChooseSearchTarget(SearchWindowState* s, int target) {
    if (target < 0 || target >= kSearchTargetCount) return false;
    // Must be read before s->target is overwritten below.
    bool kindChanged = TargetIsMovies(target) != TargetIsMovies(s->target);
    bool cleared = false;
    // Tested against the results themselves, because a list of movies cannot stay under a target
    // that finds persons, or the reverse.
    if (SearchResults.flags != 0 && ResultsAreMovies(SearchResults.flags) != TargetIsMovies(target)) {
        ClearSearchResults();
        g_resultsHaveValues = false;
        cleared = true;
    }
    if (kindChanged || cleared) s->subIndex = 0;
    s->target = target;
    // A picked name is of use only to the co-staff target, so it does not outlive a switch to
    // another one.
    if (target != kTargetCoStaff) s->chosen = kNull;
    RebuildSubItems(s);
    SettleOrder(s, true);
    return cleared;
}

void ChooseSearchSubItem(SearchWindowState* s, int index) {
    // Rebuilding first means the index is checked against the list as it now is, not against the
    // outdated one.
    if (s->subItemsStale) RebuildSubItems(s);
    if (index < 0 || index >= s->subCount) return;
    s->subIndex = index;
    SettleOrder(s, false);
}

void ChooseSearchOrder(SearchWindowState* s, MovieOrder order) {
    uint16_t flags = SearchTargets[s->target].flags;
    bool movies = (flags & kTargetMovies) != 0;
    if ((order == kOrderProductionYear || order == kOrderViewingDate) && !movies) return;
    if (order == kOrderValue && !IsValuedSubItem(flags, ChosenSubItem(*s))) return;
    s->order = order;
}

void SearchWindowCaption(const SearchWindowState& s, char* out, int room) {
    // An index past the end shows the first entry's name here, while ChosenSubItem gives code 0
    // for it.
    const char* sub = s.subCount > 0 && (SearchTargets[s.target].flags & kTargetHasSubItems)
                          ? s.subItems[s.subIndex < s.subCount ? s.subIndex : 0].name
                          : nullptr;
    FormatSearchCaption(out, room, s.target, sub);
}

bool SearchWordTyped(SearchWindowState* s, const char* text) {
    CopyWholeChars(s->word, text ? text : "", static_cast<int>(sizeof s->word));
    // Judges the stored word, which may have been cut to fit, and not the text passed in.
    return TypedYearSwitchesTarget(SearchTargets[s->target].flags, s->word);
}

void SortSearchResults(const SearchWindowState& s) {
    if (!SearchResults.items || SearchResults.count <= 0) return;
    SortResultItems(SearchResults.items, SearchResults.count, s.order, s.reverse,
                    !ResultsAreMovies(SearchResults.flags));
}

SearchRunOutcome RunWindowSearch(SearchWindowState* s, SearchRunKind kind) {
    SearchRequest r;
    r.targetFlags = ChosenTargetFlags(*s);
    r.word = s->word;
    r.options = s->options;
    r.subItem = ChosenSubItem(*s);
    r.searchers = &s->searchers;
    // Remembered before parsing, so an invalid word also comes back at the next opening.
    CopyWholeChars(LastSearchWord, s->word, static_cast<int>(sizeof LastSearchWord));
    SearchQuery q;
    int error = ParseSearchWord(r, &q);
    // Taken before anything can clear the results; the return after an error asks again because
    // they may be gone by then.
    bool have = HaveResults();
    if (error) {
        LastSearchFlags = 0;
        if (kind == kRunResort) {
            SortSearchResults(*s);
            return {0, 0, have ? SearchResults.count : 0, false};
        }
        // Results survive a bad word only in a re-search that repeats their target, sub-item and
        // options; a new search with a bad word empties them.
        if (!(kind == kRunWithin && have && SameSearchAsResults(*s))) {
            ClearSearchResults();
            g_resultsHaveValues = false;
        }
        return {30, error, HaveResults() ? SearchResults.count : 0, false};
    }
    if (kind == kRunResort && !have) return {0, 0, 0, false};
    // A re-sort takes this path too: it searches within the results again, then sorts what is
    // left.
    if (kind != kRunAll) q.flags |= kSearchWithin;
    int n = RunSearch(q);
    // The within bit belongs to this run only and is not remembered with the target and modifiers.
    LastSearchFlags = q.flags & ~static_cast<uint32_t>(kSearchWithin);
    // A negative count leaves before sorting and before the sub-item is recorded.
    if (n < 0) {
        g_resultsHaveValues = false;
        return {0, 0, 0, true};
    }
    // Recorded only after a successful run, for SameSearchAsResults and SettleOrder to consult.
    g_resultsSubItem = r.subItem;
    g_resultsHaveValues = IsValuedSubItem(r.targetFlags, r.subItem);
    SortSearchResults(*s);
    return {0, 0, n, true};
}

bool AddChosenSearcher(SearchWindowState* s) {
    Handle person = s->chosen;
    s->chosen = kNull;
    // The null test comes first, so AddSearcher is not called without a person.
    return person != kNull && AddSearcher(&s->searchers, person);
}

bool ListenSearchResultsToStore() { return SubscribeStoreChanges(HearStoreChange); }

}  // namespace kv
