// The main window's side of opening and closing a catalogue.
#include "shell/win/catalogue_window.h"

#include <cstdio>
#include <cstring>

#include "base/win/shell_state.h"
#include "resources/resource.h"
#include "shell/command_line.h"
#include "shell/win/command_handlers.h"
#include "store/commands.h"
#include "store/file.h"

namespace kv {

namespace {

void SetTitle(char mark) {
    char title[300];
    WindowTitle(title, sizeof title, mark, CurrentPath);
    if (Shell.main) SetWindowTextA(Shell.main, title);
}

// Where the optimiser's progress text is drawn, in client coordinates.
constexpr int kProgressTextX = 8;
constexpr int kProgressTextY = 8;

}  // namespace

int CloseCatalogueWindow(int flags) {
    int result = 0;
    if ((flags & 1) && Catalogue.handle != kNoFile) {
        result = CloseFile(&Catalogue);
        SetTitle(0);
    }
    return result;
}

void OpenCatalogueFromPath(const char* path) {
    if (path && *path) OpenCatalogueAt(path);
}

void OnOpenPath(HWND, WPARAM, LPARAM lParam) { OpenCatalogueFromPath(reinterpret_cast<const char*>(lParam)); }

void RefreshCatalogueWindow() { SetTitle(' '); }

void GreyEditMenu() {
    HMENU menu = Shell.main ? GetMenu(Shell.main) : nullptr;
    if (!menu) return;
    EnableMenuItem(menu, 1, MF_BYPOSITION | MF_GRAYED);
    DrawMenuBar(Shell.main);
}

void DrawProgressText(const char* text) {
    if (!Shell.main) return;
    if (!text) {
        InvalidateRect(Shell.main, nullptr, TRUE);
        UpdateWindow(Shell.main);
        return;
    }
    HDC dc = GetDC(Shell.main);
    if (!dc) return;
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(192, 192, 192));
    SetBkMode(dc, OPAQUE);
    TextOutA(dc, kProgressTextX, kProgressTextY, text, static_cast<int>(std::strlen(text)));
    ReleaseDC(Shell.main, dc);
}

void ReopenCatalogue(const char* path) {
    // the command comes back after the optimise command has returned and freed its buffers
    static char posted[260];
    std::snprintf(posted, sizeof posted, "%s", path);
    if (Shell.main) PostMessageA(Shell.main, WM_COMMAND, IDM_OPEN_PATH, reinterpret_cast<LPARAM>(posted));
}

void StartFirstRegistration() {
    if (Shell.main) SendMessageA(Shell.main, WM_COMMAND, IDM_REGISTER_MOVIE, 0);
}

}  // namespace kv
