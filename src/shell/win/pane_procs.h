// The procedures of the four movie panes: the plain panes (`TitlePane`, `InfoPane`: the focus
// and the Escape of memo editing), the `StaffPane` (its height dragged to `StaffPaneLines`, the
// person names under the mouse with the hand cursor, their clicks, the `STEDMENU` context menu
// with its commands) and the `MemoPane` (a double click starts memo editing, Escape ends it).
// Each passes what it does not take to the edit control's own procedure.
#pragma once

#include <windows.h>

#include "store/arena.h"

namespace kv {

LRESULT CALLBACK PlainPaneProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK StaffPaneProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK MemoPaneProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The staff name hit test at a client point of the staff pane: the person whose name lies there
// (the pane's scrolled lines taken into account), or kNull.
Handle StaffPersonAtPoint(int x, int y);
// The person under the mouse when the staff pane's context menu opened last (kNull: none).
Handle StaffMenuPerson();

}  // namespace kv
