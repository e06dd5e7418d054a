// The file commands with their dialogs.
#include "store/win/file_commands.h"

#include "base/messages.h"
#include "store/commands.h"
#include "store/file.h"
#include "store/status.h"
#include "store/win/file_dialog.h"

namespace kv {

namespace {

// The file commands wait while the memo is being edited (message 34).
bool RefusedDuringMemoEdit() {
    if (!(StatusWord & kStatusMemoEditing)) return false;
    ShowMessage(34);
    return true;
}

}  // namespace

void OnNewCatalogue(HWND, WPARAM, LPARAM) {
    if (RefusedDuringMemoEdit()) return;
    char path[260] = "";
    if (!FileDialog(path, kFileDialogNew | kFileDialogSave, "新規作成 - 初期ファイルの保存", kCatalogueFilter)) return;
    NewCatalogueAt(path);
}

void OnOpenCatalogue(HWND, WPARAM, LPARAM) {
    if (RefusedDuringMemoEdit()) return;
    char path[260] = "";
    if (!FileDialog(path, kFileDialogOpen, "ファイルを開く", kCatalogueFilter)) return;
    OpenCatalogueAt(path);
}

void OnOptimise(HWND, WPARAM, LPARAM) {
    if (RefusedDuringMemoEdit() || Catalogue.handle == kNoFile) return;
    OptimiseCatalogue();
}

}  // namespace kv
