// The staff list view of the movie dialog.
#include "edit/win/staff_list_view.h"

#include "store/format.h"

namespace kv {

namespace {

// Drives a report-style list view through ANSI window messages. Rows are inserted in list order,
// so an item's index is also its index in the StaffList, and StaffRowAtPoint turns a pointer
// position back into that index. A drag runs through BeginRowDrag, MoveRowDrag and EndRowDrag on
// one RowDrag, whose non-null `view` marks it as going on even when no image could be made. The
// helpers measure rows and header from the live control.
int RowHeight(HWND view) {
    RECT r;
    r.left = LVIR_BOUNDS;
    if (SendMessageA(view, LVM_GETITEMCOUNT, 0, 0) > 0 &&
        SendMessageA(view, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r)) && r.bottom > r.top)
        return r.bottom - r.top;
    // An empty list or a failed query still gives a positive height, which StaffRowAtPoint needs
    // as a divisor and MoveRowDrag as a scroll step.
    return 16;
}

// The top of the rows' area: the header's bottom edge.
int RowsTop(HWND view) {
    HWND header = reinterpret_cast<HWND>(SendMessageA(view, LVM_GETHEADER, 0, 0));
    if (!header || !IsWindowVisible(header)) return 0;
    RECT r;
    GetWindowRect(header, &r);
    MapWindowPoints(nullptr, view, reinterpret_cast<POINT*>(&r), 2);
    return r.bottom;
}

// A point of the client area as ImageList_DragMove takes it: from the window's corner.
POINT WindowPoint(HWND view, POINT at) {
    // Border and scroll-free offset are added by comparing screen positions: with the window's
    // left at 100 and the client origin at 102, client x 5 becomes 7.
    RECT window;
    GetWindowRect(view, &window);
    POINT origin = {0, 0};
    ClientToScreen(view, &origin);
    return POINT{at.x + origin.x - window.left, at.y + origin.y - window.top};
}

}  // namespace

void AddStaffColumns(HWND list, const uint8_t widths[5]) {
    // The first argument is a mask, so other extended styles stay as they are.
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    for (int i = 0; i < 5; ++i) {
        LVCOLUMNA c{};
        c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        c.pszText = const_cast<char*>(kStaffColumnHeadings[i]);
        c.cx = widths[i];
        c.iSubItem = i;
        SendMessageA(list, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&c));
    }
}

void ReadStaffColumnWidths(HWND list, uint8_t widths[5]) {
    for (int i = 0; i < 5; ++i) {
        int w = static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, i, 0));
        // the header holds a byte per column, and a loaded file repairs anything outside this
        if (w < kMinColumnWidth) w = kMinColumnWidth;
        // The bounds come before the narrowing: a width of 300 cast straight to a byte would wrap
        // to 44.
        if (w > kMaxColumnWidth) w = kMaxColumnWidth;
        widths[i] = static_cast<uint8_t>(w);
    }
}

bool FillStaffListView(HWND view, const StaffList& list) {
    SendMessageA(view, WM_SETREDRAW, FALSE, 0);
    SendMessageA(view, LVM_DELETEALLITEMS, 0, 0);
    bool all = true;
    for (int i = 0; i < list.count && all; ++i) {
        const StaffRow* r = StaffRowAt(&list, i);
        const char* texts[5] = {r->name, r->reading, r->type, r->info, r->memo};
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        item.iItem = i;
        item.pszText = const_cast<char*>(texts[0]);
        // The control returns the index it used, or -1 on failure. Any index other than `i` would
        // break the match between items and list rows, so filling stops there.
        if (SendMessageA(view, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)) != i) {
            all = false;
            break;
        }
        for (int c = 1; c < 5; ++c) {
            LVITEMA sub{};
            sub.iSubItem = c;
            sub.pszText = const_cast<char*>(texts[c]);
            SendMessageA(view, LVM_SETITEMTEXTA, i, reinterpret_cast<LPARAM>(&sub));
        }
    }
    if (list.selected >= 0 && list.selected < list.count) {
        LVITEMA state{};
        state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageA(view, LVM_SETITEMSTATE, list.selected, reinterpret_cast<LPARAM>(&state));
        SendMessageA(view, LVM_ENSUREVISIBLE, list.selected, FALSE);
    }
    // This is reached after a refused row as well; otherwise the view would stay frozen.
    SendMessageA(view, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(view, nullptr, TRUE);
    return all;
}

int StaffRowAtPoint(HWND view, POINT at) {
    RECT client;
    GetClientRect(view, &client);
    int top = RowsTop(view);
    if (at.y < top || at.x < client.left || at.x >= client.right) return -1;
    int count = static_cast<int>(SendMessageA(view, LVM_GETITEMCOUNT, 0, 0));
    // With no rows the answer 0 equals the row count, the same "after the last row" that a point
    // below the rows gives.
    if (count == 0) return 0;
    int first = static_cast<int>(SendMessageA(view, LVM_GETTOPINDEX, 0, 0));
    RECT r;
    r.left = LVIR_BOUNDS;
    if (!SendMessageA(view, LVM_GETITEMRECT, first, reinterpret_cast<LPARAM>(&r))) return -1;
    int height = r.bottom > r.top ? r.bottom - r.top : RowHeight(view);
    // With first 3, its top at 20, height 16 and y 60, the row is 3 + 40 / 16 = 5.
    int row = first + (at.y - r.top) / height;
    return row < count ? row : count;
}

// A drag still held in `drag` is ended first, so its image list is not lost when the fields are
// overwritten.
void BeginRowDrag(RowDrag* drag, HWND view, int row, POINT at) {
    EndRowDrag(drag);
    POINT corner{};
    drag->view = view;
    drag->image = reinterpret_cast<HIMAGELIST>(SendMessageA(view, LVM_CREATEDRAGIMAGE, row, reinterpret_cast<LPARAM>(&corner)));
    if (drag->image) {
        // The hot spot is the pointer's offset inside the image: pointer x 50 and image corner 10
        // give 40, so the image does not jump when it appears.
        ImageList_BeginDrag(drag->image, 0, at.x - corner.x, at.y - corner.y);
        POINT w = WindowPoint(view, at);
        ImageList_DragEnter(view, w.x, w.y);
    }
    SetCapture(view);
}

// Each call outside the rows scrolls one row, up for a pointer above the header's bottom edge and
// down for one below the client area, so scrolling goes on only as calls arrive.
void MoveRowDrag(RowDrag* drag, POINT at) {
    if (!drag->view) return;
    RECT client;
    GetClientRect(drag->view, &client);
    int step = 0;
    if (at.y < RowsTop(drag->view)) step = -RowHeight(drag->view);
    if (at.y >= client.bottom) step = RowHeight(drag->view);
    if (step) {
        // the image is hidden while the list scrolls under it, or it would leave its traces
        if (drag->image) ImageList_DragShowNolock(FALSE);
        SendMessageA(drag->view, LVM_SCROLL, 0, step);
        // The scrolled rows are painted at once, before the image is shown over them again.
        UpdateWindow(drag->view);
        if (drag->image) ImageList_DragShowNolock(TRUE);
    }
    if (drag->image) {
        POINT w = WindowPoint(drag->view, at);
        ImageList_DragMove(w.x, w.y);
    }
}

void EndRowDrag(RowDrag* drag) {
    if (!drag->view) return;
    HWND view = drag->view;
    // Cleared before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED at
    // once and a nested call must find no drag.
    drag->view = nullptr;
    if (drag->image) {
        // The image leaves the window and the drag ends before the image list, which the creator
        // of a drag image has to destroy, goes away.
        ImageList_DragLeave(view);
        ImageList_EndDrag();
        ImageList_Destroy(drag->image);
        drag->image = nullptr;
    }
    // A capture that has meanwhile passed to another window is left alone.
    if (GetCapture() == view) ReleaseCapture();
}

}  // namespace kv
