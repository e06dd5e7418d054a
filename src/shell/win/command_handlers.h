// The handlers of the main window's commands, one routine per command. Each is called with the
// parameters of the WM_COMMAND message that carried the command. A handler that lives in a
// subsystem's win/ folder is declared in that folder's header, included here.
#pragma once

#include <windows.h>

#include "browse/win/search_window.h"   // OnSearch
#include "edit/win/alias_dialogs.h"     // OnSetAliases, OnDeleteAlias
#include "edit/win/genre_tree_window.h" // OnGenreTree, OnRenameGenre
#include "edit/win/import_dialog.h"     // OnImport
#include "browse/win/browse_windows.h"  // OnStatistics, OnCalendar
#include "edit/win/movie_handlers.h"    // OnRegisterMovie, OnModifyMovie, OnDeleteMovie, OnUndoDelete
#include "image/win/viewer_window.h"    // OnAttachedImage
#include "output/win/export_dialog.h"   // OnExportText, RunHtmlExport
#include "store/win/file_commands.h"    // OnNewCatalogue, OnOpenCatalogue, OnOptimise

namespace kv {

using CommandHandler = void (*)(HWND window, WPARAM wParam, LPARAM lParam);

// --- file ---
void OnOpenPath(HWND window, WPARAM wParam, LPARAM lParam);        // the path comes with it
void OnPrint(HWND window, WPARAM wParam, LPARAM lParam);
void OnExit(HWND window, WPARAM wParam, LPARAM lParam);
// The HTML export (output/win) with the statistics ranking of the browsing tools.
void OnExportHtmlCommand(HWND window, WPARAM wParam, LPARAM lParam);

// --- notifications of the main window's children ---
void OnTitleListNotify(HWND window, WPARAM wParam, LPARAM lParam);
void OnMemoPaneNotify(HWND window, WPARAM wParam, LPARAM lParam);

// --- editing ---
void OnEditMemo(HWND window, WPARAM wParam, LPARAM lParam);
void OnEndMemoEdit(HWND window, WPARAM wParam, LPARAM lParam);
void OnEditStaffInfo(HWND window, WPARAM wParam, LPARAM lParam);
void OnEditStaffMemo(HWND window, WPARAM wParam, LPARAM lParam);
void OnEditItemNames(HWND window, WPARAM wParam, LPARAM lParam);

// --- index and browsing ---
void OnTypedIndex(HWND window, WPARAM wParam, LPARAM lParam);
void OnPersonIndex(HWND window, WPARAM wParam, LPARAM lParam);
void OnStaffMovies(HWND window, WPARAM wParam, LPARAM lParam);
void OnCalendar(HWND window, WPARAM wParam, LPARAM lParam);
void OnPersonalInfo(HWND window, WPARAM wParam, LPARAM lParam);
void OnAttachedImage(HWND window, WPARAM wParam, LPARAM lParam);
void OnStatistics(HWND window, WPARAM wParam, LPARAM lParam);
void OnMultiLevelIndex(HWND window, WPARAM wParam, LPARAM lParam);
void OnHistoryBack(HWND window, WPARAM wParam, LPARAM lParam);
void OnHistoryForward(HWND window, WPARAM wParam, LPARAM lParam);
void OnOptions(HWND window, WPARAM wParam, LPARAM lParam);
void OnSwitchWindow(HWND window, WPARAM wParam, LPARAM lParam);

// --- the toolbar's own commands ---
void OnDeleteLastLetter(HWND window, WPARAM wParam, LPARAM lParam);  // 40041
void OnSwitchGrid(HWND window, WPARAM wParam, LPARAM lParam);        // 40042
void OnToolbarDate(HWND window, WPARAM wParam, LPARAM lParam);       // 40001: the viewing date

// --- help ---
void OnHelpContents(HWND window, WPARAM wParam, LPARAM lParam);
void OnVersion(HWND window, WPARAM wParam, LPARAM lParam);

}  // namespace kv
