// Sorted entries shown in a list box.
#include "browse/win/movie_rows.h"

#include <cstring>

#include "store/model.h"

namespace kv {

namespace {

// Fills a list box from an entry array whose layout it does not know: the filling loops pass the
// array and a row number to a text callback, so one routine serves different kinds of entry. The
// callback here reads the array as movie handles and returns the title.
const char* MovieRowText(const void* entries, int row) {
    return MovieTitle(At<MovieNode>(static_cast<const Handle*>(entries)[row]));
}

}  // namespace

void ShowListRows(HWND list, const void* entries, int count, ListRowText text, int selectRow) {
    if (!list) return;
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    size_t bytes = 0;
    // Each text counts with its terminating null, so titles of 3 and 5 bytes ask for 10.
    // LB_INITSTORAGE reserves memory only; the rows come from the second pass.
    for (int row = 0; row < count; ++row) bytes += std::strlen(text(entries, row)) + 1;
    SendMessageA(list, LB_INITSTORAGE, static_cast<WPARAM>(count), static_cast<LPARAM>(bytes));
    HDC dc = GetDC(list);
    HGDIOBJ old = nullptr;
    if (dc) {
        HFONT font = reinterpret_cast<HFONT>(SendMessageA(list, WM_GETFONT, 0, 0));
        if (font) old = SelectObject(dc, font);
    }
    int widest = 0;
    for (int row = 0; row < count; ++row) {
        const char* t = text(entries, row);
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
        SIZE size;
        if (dc && GetTextExtentPoint32A(dc, t, static_cast<int>(std::strlen(t)), &size) && size.cx > widest)
            widest = size.cx;
    }
    if (dc) {
        if (old) SelectObject(dc, old);
        ReleaseDC(list, dc);
    }
    SendMessageA(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + 2), 0);
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    // With -1 this leaves no row selected.
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(selectRow), 0);
    InvalidateRect(list, nullptr, TRUE);
}

void ShowMovieRows(HWND list, const Handle* movies, int count, int selectRow) {
    ShowListRows(list, movies, count, MovieRowText, selectRow);
}

}  // namespace kv
