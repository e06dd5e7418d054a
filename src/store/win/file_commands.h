// The file commands of the main window that run the store's commands through their dialogs:
// 40005 new catalogue, 40006 open a catalogue, 40008 optimise the open one. Their rows are in
// the main window's command table (shell/win/command_table.cpp).
#pragma once

#include <windows.h>

namespace kv {

void OnNewCatalogue(HWND window, WPARAM wParam, LPARAM lParam);
void OnOpenCatalogue(HWND window, WPARAM wParam, LPARAM lParam);
void OnOptimise(HWND window, WPARAM wParam, LPARAM lParam);
// 40013 バックアップから復元: the list of the open catalogue's backups (backup_dialog.cpp).
void OnRestoreBackup(HWND window, WPARAM wParam, LPARAM lParam);

}  // namespace kv
