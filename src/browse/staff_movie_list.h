// The staff movie list (`MOVLIST` with `MREFMENU`): every movie in whose staff one person is
// entered, optionally with the movies of the person's other names (its alias group) and
// optionally of one staff type only, in production-year, viewing-date or title order. This is
// the list's contents and everything it decides: which movies, in which order, the texts of its
// statics and caption, its "ｽﾀｯﾌ種別(&T)" menu, which entry stays selected on a refill, what
// each menu command does, which person command 40031 opens it for, and when a change of the
// catalogue asks for a refill. The window moves these into its controls.
#pragma once

#include <cstdint>

#include "browse/movie_order.h"
#include "browse/resource_ids.h"
#include "store/model.h"

namespace kv {

constexpr int kStaffListCapacity = 512;  // movies listed at most (the walk stops there)
constexpr int kAllTypes = 64;            // `AllTypes`: no staff-type filter

// The list's settings, kept in the profile by the window: `IncludeAliases`, the staff movie
// list order byte (a `MovieOrder`: 0 production year, 1 viewing date, 2 title; a stored value
// above 2 is 2) and `StaffListReverse`.
struct StaffListSettings {
    bool includeAliases = false;
    uint8_t order = 0;
    bool reverse = false;
};

// The settings as the profile holds them, and back into the profile.
StaffListSettings StaffListSettingsFromProfile();
void StoreStaffListSettings(const StaffListSettings& settings);

// One item of the "ｽﾀｯﾌ種別(&T)" menu.
struct StaffTypeMenuItem {
    uint16_t id;    // IDM_MOVLIST_TYPE_FIRST + type, or IDM_MOVLIST_ALL_TYPES
    char text[32];  // "&" letter blank name (at most 28 bytes of it), or "&0 全種別"
};

struct StaffMovieList {
    Handle person = kNull;           // the shown person
    int filter = kAllTypes;          // `TypeFilter`: a staff type code 0-63, or kAllTypes
    Handle movies[kStaffListCapacity];
    int count = 0;
    int selectedIndex = -1;          // the list box selection, -1 for none
    Handle selected = kNull;         // the movie selected, kNull for none
    uint64_t typesSeen = 0;          // bit t: the walk met staff type t
    // what the window shows
    int menuCount = 0;               // items of "ｽﾀｯﾌ種別(&T)"; 0 leaves the menu empty
    StaffTypeMenuItem menu[kAllTypes + 1];
    char typeText[32] = {};          // static 1047: the filter's type name, "全種別", or empty
    char countText[12] = {};         // static 1048: the number of movies listed
    bool aliasesEnabled = false;     // 40052 is enabled: the person belongs to an alias group
};

// Fills the list for person P and filter F: the movies of P (with include aliases, of every
// name of P's group, the last member first), each once however many roles, up to 512, of type
// F unless F is kAllTypes; sorted in the settings' order; the menu, statics and alias item
// rebuilt. The selection stays on the movie selected before (or at its old index, clamped)
// when P is the person shown before, or, with include aliases, a name of the same group as
// that person; otherwise it goes to the first entry. P null empties the list.
void FillStaffMovieList(StaffMovieList* list, Handle person, int filter, const StaffListSettings& settings);

// The window caption: the person's name (empty without one).
const char* StaffListCaption(const StaffMovieList& list);

// A selection change or double click at a row: the movie there becomes selected and is
// returned (kNull for a row past the end; nothing changes then).
Handle SelectStaffListRow(StaffMovieList* list, int row);

// What a menu command of the window asks for.
enum StaffListAction {
    kStaffListNothing,       // not one of the list's commands
    kStaffListRefill,        // settings or filter changed: fill again for the shown person
    kStaffListPersonalInfo,  // show the listed person's personal information
};
// Carries out a command of MREFMENU or of the "ｽﾀｯﾌ種別(&T)" menu on the list's filter and the
// settings (which the window then stores in the profile with StoreStaffListSettings).
StaffListAction StaffListCommand(StaffMovieList* list, int id, StaffListSettings* settings);
// The radio and check items of the menu bar as the settings say: the alias item
// (IDM_MOVLIST_INCLUDE_ALIASES or _EXCLUDE_), the order item (IDM_MOVLIST_BY_YEAR, _DATE or
// _TITLE) and whether IDM_MOVLIST_REVERSE is checked.
struct StaffListChecks {
    int aliasItem;
    int orderItem;
    bool reverse;
};
StaffListChecks StaffListMenuChecks(const StaffListSettings& settings);

// Command 40031: the person to open the list for. The person selected in the person index
// (when it is shown), else the first staff entry of the displayed movie, else, when that movie
// has no staff, the first person of the person index; kNull without a displayed movie.
Handle StaffListPersonFor(bool personIndexShown, Handle personIndexSelection, Handle displayedMovie);

// Refresh rules. Whether the list shows one of these persons (after an alias group changed).
bool StaffListShowsOneOf(const StaffMovieList& list, const Handle* persons, int count);
// A person gave way to another (a merge or a rename): the list shows `now` instead of `old`.
// True when it showed `old` (the window then fills it again).
bool StaffListPersonReplaced(StaffMovieList* list, Handle old, Handle now);
// A movie got a new node: the list's entries and selection name the new one.
void StaffListMovieReplaced(StaffMovieList* list, Handle old, Handle now);

}  // namespace kv
