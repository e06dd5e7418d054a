// The staff movie list window (`MOVLIST` with its menu `MREFMENU`, pane record 6): a modeless
// dialog over the browse core's StaffList (browse/staff_movie_list.h). It shows the list's
// movies, its statics, caption and "ｽﾀｯﾌ種別(&T)" menu, carries out the menu's commands, keeps
// its place and size in the settings, and fills again when the catalogue or the persons change
// under it. The shared list behaviour (selection, double click, Enter, keys, close) is
// ListPaneProc's.
#pragma once

#include <windows.h>

#include "store/arena.h"
#include "store/changes.h"

namespace kv {

// Opens the list for a person and staff-type filter (kAllTypes: all), creating the window when
// it does not exist (the focus stays where it was), and fills it. Nothing for no person.
void OpenStaffMovieList(Handle person, int filter);
// Fills an open list for another person or filter; nothing while it is closed.
void RefreshStaffMovieList(Handle person, int filter);
// The statistics' ranking: an open list refilled for the person and filter with its
// include-aliases choice set first; nothing while it is closed.
void RefillStaffMovieListWith(Handle person, int filter, bool includeAliases);
// The person an open list shows and its filter; false while it is closed or shows no one.
bool StaffMovieListShown(Handle* person, int* filter);
// The filter of an open list (kAllTypes while it is closed).
int StaffMovieListFilter();
// An open list that lists the movie selects it (without displaying it); false otherwise.
bool SelectMovieInStaffList(Handle movie);
// Whether the window exists, and the person it shows (kNull while closed).
bool StaffMovieListOpen();
Handle StaffMovieListPerson();

// What persons' edits tell the list (PersonEditNotify): a person gave way to another, an alias
// group of these members changed, a movie got a new node.
void StaffMoviesPersonReplaced(Handle old, Handle now);
void StaffMoviesAliasGroupChanged(const Handle* members, int count);
void StaffMoviesMovieReplaced(Handle old, Handle now);
// The store's changes (store/changes.h): a removed movie leaves the list at once; an added or
// changed one has the list filled again once the change is over.
void StaffMoviesHearStore(StoreChange change, Handle movie, Handle previous);

// The dialog procedure.
INT_PTR CALLBACK StaffMovieListProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace kv
