// The staff movie list: its fill, selection, menu commands and refresh rules.
#include "browse/staff_movie_list.h"

#include <cstdio>

#include "base/profile.h"
#include "base/text.h"

namespace kv {

namespace {

// A movie turns up again when the person has several roles in it, or when two names of one alias
// group are both in its staff. The scan over what is already listed keeps it to one row.
bool Listed(const StaffMovieList* list, Handle movie) {
    for (int i = 0; i < list->count; ++i) {
        if (list->movies[i] == movie) return true;
    }
    return false;
}

// Walks one name's appearances into the list while it has room.
void Collect(StaffMovieList* list, Handle person, int filter) {
    // The room is tested before each link, so a full list also ends the gathering of staff types.
    for (Handle l = At<PersonNode>(person)->appearances; l != kNull && list->count < kStaffListCapacity;
         l = At<AppearanceLink>(l)->next) {
        const AppearanceLink* a = At<AppearanceLink>(l);
        // Noted before the filter is applied, so the type menu still offers the other types while
        // one is filtered by. The bound keeps the shift within the 64 bits.
        if (a->staffType < kAllTypes) list->typesSeen |= uint64_t{1} << a->staffType;
        if (filter != kAllTypes && a->staffType != filter) continue;
        if (!Listed(list, a->movie)) list->movies[list->count++] = a->movie;
    }
}

void BuildTypeMenu(StaffMovieList* list) {
    list->menuCount = 0;
    // With fewer than two types there is nothing to choose between, so the menu stays empty.
    if (__builtin_popcountll(list->typesSeen) < 2) return;
    int letter = 0;
    for (int t = 0; t < kAllTypes; ++t) {
        if (!(list->typesSeen >> t & 1)) continue;
        StaffTypeMenuItem& item = list->menu[list->menuCount++];
        item.id = static_cast<uint16_t>(IDM_MOVLIST_TYPE_FIRST + t);
        const char* name = DefinitionName(&Model.staffTypes, t);
        // "&A " takes 3 bytes, the name at most 28 and the terminator 1, which exactly fills the
        // 32 bytes of text. The letters count the items, not the type codes: types 0, 3 and 7 get
        // A, B and C.
        int cut = static_cast<int>(WholeCharPrefix(name, 28));
        std::snprintf(item.text, sizeof item.text, "&%c %.*s", 'A' + letter++, cut, name);
    }
    StaffTypeMenuItem& all = list->menu[list->menuCount++];
    all.id = IDM_MOVLIST_ALL_TYPES;
    std::snprintf(all.text, sizeof all.text, "&0 %s", "全種別");
}

// Two persons outside any group both yield kNull, which must not pass for a shared group.
bool SameGroup(Handle a, Handle b) {
    Handle ga = AliasGroupOf(a);
    return ga != kNull && ga == AliasGroupOf(b);
}

}  // namespace

StaffListSettings StaffListSettingsFromProfile() {
    StaffListSettings s;
    s.includeAliases = (ProfileEnv.flags & kProfileIncludeAliases) != 0;
    s.order = StaffListOrder(ProfileEnv.staffListOrder);
    s.reverse = (ProfileEnv.flags & kProfileStaffListReverse) != 0;
    return s;
}

void StoreStaffListSettings(const StaffListSettings& settings) {
    // Only these two bits are rewritten; the other profile flags keep their values.
    uint16_t flags = static_cast<uint16_t>(ProfileEnv.flags & ~(kProfileIncludeAliases | kProfileStaffListReverse));
    if (settings.includeAliases) flags |= kProfileIncludeAliases;
    if (settings.reverse) flags |= kProfileStaffListReverse;
    ProfileEnv.flags = flags;
    ProfileEnv.staffListOrder = settings.order;
}

void FillStaffMovieList(StaffMovieList* list, Handle person, int filter, const StaffListSettings& settings) {
    // Taken before the reset below, since RowToSelect needs the old selection and row to restore
    // them.
    Handle previous = list->selected;
    int previousIndex = list->selectedIndex;
    Handle previousPerson = list->person;
    list->selected = kNull;
    list->selectedIndex = -1;
    list->count = 0;
    list->typesSeen = 0;
    list->menuCount = 0;
    list->typeText[0] = 0;
    list->countText[0] = 0;
    list->aliasesEnabled = false;
    list->person = person;
    // A filter outside 0-63, such as -1, becomes kAllTypes.
    list->filter = filter >= 0 && filter < kAllTypes ? filter : kAllTypes;
    if (person == kNull) return;
    filter = list->filter;

    bool keep;
    if (settings.includeAliases && previousPerson != kNull && (At<PersonNode>(person)->aliasFlags & kAliasMember) &&
        (At<PersonNode>(previousPerson)->aliasFlags & kAliasMember)) {
        keep = SameGroup(person, previousPerson);
    } else {
        keep = person == previousPerson;
    }

    Handle group = AliasGroupOf(person);
    list->aliasesEnabled = group != kNull;
    if (settings.includeAliases && group != kNull) {
        const AliasGroup* g = At<AliasGroup>(group);
        // Member 0 is walked last, so when the names together exceed the capacity, its movies are
        // the ones left out.
        for (int i = g->memberCount - 1; i >= 0; --i) Collect(list, AliasMember(g, i), filter);
    } else {
        Collect(list, person, filter);
    }

    BuildTypeMenu(list);
    // typesSeen ignores the filter, so a filter that matches no movie still shows its type name,
    // beside a count of 0. The text stays empty only when no type was met.
    if (list->typesSeen != 0) {
        const char* name = filter == kAllTypes ? "全種別" : DefinitionName(&Model.staffTypes, filter);
        CopyWholeChars(list->typeText, name, sizeof list->typeText);
    }
    std::snprintf(list->countText, sizeof list->countText, "%d", list->count);

    // sort and show, as the search window does
    SortMovieHandles(list->movies, list->count, StaffListOrder(settings.order), settings.reverse);
    // The row refers to the sorted order, so this has to follow the sort.
    list->selectedIndex = RowToSelect(list->movies, list->count, previous, previousIndex, keep);
    if (list->selectedIndex >= 0) list->selected = list->movies[list->selectedIndex];
}

const char* StaffListCaption(const StaffMovieList& list) {
    return list.person != kNull ? PersonName(At<PersonNode>(list.person)) : "";
}

Handle SelectStaffListRow(StaffMovieList* list, int row) {
    // A row out of range leaves the current selection as it was.
    if (row < 0 || row >= list->count) return kNull;
    list->selectedIndex = row;
    list->selected = list->movies[row];
    return list->selected;
}

StaffListAction StaffListCommand(StaffMovieList* list, int id, StaffListSettings* settings) {
    // The all-types item closes the range: 41064 - 41000 is 64, which is kAllTypes, while 41005
    // gives type 5. Only the filter is set here; the caller runs FillStaffMovieList on
    // kStaffListRefill.
    if (id >= IDM_MOVLIST_TYPE_FIRST && id <= IDM_MOVLIST_ALL_TYPES) {
        list->filter = id - IDM_MOVLIST_TYPE_FIRST;
        return kStaffListRefill;
    }
    switch (id) {
    case IDM_MOVLIST_INCLUDE_ALIASES: settings->includeAliases = true; return kStaffListRefill;
    case IDM_MOVLIST_EXCLUDE_ALIASES: settings->includeAliases = false; return kStaffListRefill;
    case IDM_MOVLIST_BY_YEAR: settings->order = kOrderProductionYear; return kStaffListRefill;
    case IDM_MOVLIST_BY_DATE: settings->order = kOrderViewingDate; return kStaffListRefill;
    case IDM_MOVLIST_BY_TITLE: settings->order = kOrderName; return kStaffListRefill;
    case IDM_MOVLIST_REVERSE: settings->reverse = !settings->reverse; return kStaffListRefill;
    case IDM_MOVLIST_PERSONAL_INFO: return kStaffListPersonalInfo;
    default: return kStaffListNothing;
    }
}

StaffListChecks StaffListMenuChecks(const StaffListSettings& settings) {
    // Indexed by the order code, so the items must stand in the sequence year 0, date 1, title 2.
    static const int kOrderItems[] = {IDM_MOVLIST_BY_YEAR, IDM_MOVLIST_BY_DATE, IDM_MOVLIST_BY_TITLE};
    StaffListChecks c;
    c.aliasItem = settings.includeAliases ? IDM_MOVLIST_INCLUDE_ALIASES : IDM_MOVLIST_EXCLUDE_ALIASES;
    c.orderItem = kOrderItems[StaffListOrder(settings.order)];
    c.reverse = settings.reverse;
    return c;
}

Handle StaffListPersonFor(bool personIndexShown, Handle personIndexSelection, Handle displayedMovie) {
    // A selection in the shown index wins even when no movie is displayed.
    if (personIndexShown && personIndexSelection != kNull) return personIndexSelection;
    if (displayedMovie == kNull) return kNull;
    MovieNode* m = At<MovieNode>(displayedMovie);
    if (m->staffCount > 0) return StaffPerson(m, 0);
    for (int s = 0; s < kSlotCount; ++s) {
        for (Handle h = Model.personLists[s]; h != kNull; h = At<PersonNode>(h)->next) {
            // Persons without appearances are passed over, as their list would be empty.
            if (At<PersonNode>(h)->appearances != kNull) return h;
        }
    }
    return kNull;
}

bool StaffListShowsOneOf(const StaffMovieList& list, const Handle* persons, int count) {
    if (list.person == kNull) return false;
    for (int i = 0; i < count; ++i) {
        if (persons[i] == list.person) return true;
    }
    return false;
}

bool StaffListPersonReplaced(StaffMovieList* list, Handle old, Handle now) {
    // An empty list has a null person, so a null `old` would otherwise match it.
    if (old == kNull || list->person != old) return false;
    // The movies stay as they are until the refill. As the list already names `now`, that refill
    // sees an unchanged person and keeps the selection.
    list->person = now;
    return true;
}

// Handles are swapped in place, with no new sort or count, so the rows and selectedIndex stay
// valid. The next fill can then look for the selected movie under its new handle.
void StaffListMovieReplaced(StaffMovieList* list, Handle old, Handle now) {
    for (int i = 0; i < list->count; ++i) {
        if (list->movies[i] == old) list->movies[i] = now;
    }
    if (list->selected == old) list->selected = now;
}

}  // namespace kv
