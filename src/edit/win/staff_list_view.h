// The movie dialog's staff list as a report-style list view: its five columns with the widths
// the catalogue's header keeps, the rows filled from the staff core's rows, the row under a
// point, and the drag image that follows the pointer while a row is dragged.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>

#include "edit/staff_list.h"

namespace kv {

// The five columns ("名前", "フリガナ", "種別", "個人情報", "ｽﾀｯﾌ ﾒﾓ") with their widths in pixels.
void AddStaffColumns(HWND list, const uint8_t widths[5]);
// The columns' widths as the user left them, kept within what the header may hold.
void ReadStaffColumnWidths(HWND list, uint8_t widths[5]);
// The rows in list order, with `list.selected` selected and scrolled into view. False when the
// list view refused a row.
bool FillStaffListView(HWND view, const StaffList& list);

// The row under a point of the list's client area: -1 above the rows (on the header) or beside
// them, the row count or more below the last row.
int StaffRowAtPoint(HWND view, POINT at);

// A row being dragged: its image follows the pointer over the list, which scrolls by one row
// when the pointer leaves the rows above or below.
struct RowDrag {
    HWND view = nullptr;
    HIMAGELIST image = nullptr;
};
// Starts the drag of `row` with the pointer at `at` (client coordinates): the drag image is
// shown and the list captures the mouse.
void BeginRowDrag(RowDrag* drag, HWND view, int row, POINT at);
void MoveRowDrag(RowDrag* drag, POINT at);
// Hides and destroys the image and releases the mouse. Nothing when no drag is going on.
void EndRowDrag(RowDrag* drag);

}  // namespace kv
