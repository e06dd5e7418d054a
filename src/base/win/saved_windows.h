// The places of the modeless windows kept in the settings (`SavedRect`s of ProfileEnv): where a
// window opens, how its saved size is taken back, and how a size change is stored; and the
// staff movie list's choice of including aliases.
#pragma once

#include <windows.h>

#include "base/profile.h"

namespace kv {

// Moves the window to its saved place keeping its current size (so the search window keeps
// its fixed width). When the saved rectangle is empty or not valid the window goes with its
// bottom-left corner to `fallback` if one is given, else stays where it is.
void PlaceAtSavedRect(HWND window, const SavedRect& saved, const POINT* fallback);
// The window was moved: its place and size are stored, unless it is minimised or its left or
// top edge is off the screen's origin.
void KeepSavedPlace(HWND window, SavedRect* saved);
// The first place of a tool window without a saved place, as a fallback for PlaceAtSavedRect
// (its bottom-left corner, screen coordinates): at the bottom of the main window's client area,
// over the memo pane, against the right edge or against the index pane. It covers neither the
// index grid, the index list nor the toolbar. False without a main window.
bool FirstToolWindowPlace(HWND window, bool right, POINT* corner);
// After a resizable window was created: when the saved size is at least the created one and
// the saved rectangle is valid, the window takes the saved place and size and gets a posted
// WM_SIZE to lay out its controls; otherwise the created place and size are stored.
void AdoptSavedSize(HWND window, SavedRect* saved);
// The same, and a window that takes no saved place goes to `fallback` as PlaceAtSavedRect's.
void AdoptSavedSize(HWND window, SavedRect* saved, const POINT* fallback);
// A size change: the window's size is raised to its minimum (the created size, minWidth by
// minHeight), stored, and the window is resized only when it had to grow.
void KeepSavedSize(HWND window, SavedRect* saved, int minWidth, int minHeight);

// A tool window that is open but hidden, minimised or behind other windows comes to the front:
// shown, restored, on top, and active when `activate` is set.
void BringToolWindowToFront(HWND window, bool activate);

// Items of the staff movie list's menu: 別名を含める / 別名を含めない.
constexpr UINT kIncludeAliasesItem = 40052;
constexpr UINT kExcludeAliasesItem = 40053;
// Checks the radio item of the choice and sets or clears `IncludeAliases`.
void SetIncludeAliases(HMENU menu, bool include);

}  // namespace kv
