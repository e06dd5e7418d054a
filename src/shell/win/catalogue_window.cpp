// The main window's side of opening and closing a catalogue.
#include "shell/win/catalogue_window.h"

#include <cstdio>

#include "resources/resource.h"
#include "shell/command_line.h"
#include "shell/win/command_handlers.h"
#include "store/commands.h"
#include "store/file.h"

namespace kv {

namespace {

HWND g_main = nullptr;

void SetTitle(char mark) {
    char title[300];
    WindowTitle(title, sizeof title, mark, CurrentPath);
    if (g_main) SetWindowTextA(g_main, title);
}

void RefreshWindow() { SetTitle(' '); }

// The compacted catalogue is opened again once the optimise command has returned.
void Reopen(const char* path) {
    static char posted[260];
    std::snprintf(posted, sizeof posted, "%s", path);
    if (g_main) PostMessageA(g_main, WM_COMMAND, IDM_OPEN_PATH, reinterpret_cast<LPARAM>(posted));
}

}  // namespace

int CloseCatalogueWindow(int flags) {
    int result = 0;
    if ((flags & 1) && Catalogue.handle != kNoFile) {
        result = CloseFile(&Catalogue);
        SetTitle(0);
    }
    return result;
}

void InstallCatalogueHooks(HWND mainWindow) {
    g_main = mainWindow;
    FileHooks.closeCatalogue = CloseCatalogueWindow;
    FileHooks.refreshWindow = RefreshWindow;
    FileHooks.reopen = Reopen;
}

void OpenCatalogueFromPath(const char* path) {
    if (path && *path) OpenCatalogueAt(path);
}

void OnOpenPath(HWND, WPARAM, LPARAM lParam) { OpenCatalogueFromPath(reinterpret_cast<const char*>(lParam)); }

}  // namespace kv
