// File > インポート(&I)... (command 40083): the file dialog (*.csv;*.txt), then the preview
// IMPORT: every movie of the file with its title, reading, year, viewing date and status; a
// reading typed for the selected movie is checked again; 取り込む makes the dated backup,
// imports the new movies with a progress bar and shows the counts; the index then shows the
// movie stored last.
#pragma once

#include <windows.h>

#include "edit/import.h"

namespace kv {

// Where the import takes the readings a file does not give (null: none).
extern ReadingSource ImportReadings;

// The preview over a file already parsed and checked: IDOK when movies were imported, the
// counts in `counts`.
INT_PTR RunImportDialog(ImportFile* file, const ImportOptions& options, ImportCounts* counts);

void OnImport(HWND window, WPARAM wParam, LPARAM lParam);

}  // namespace kv
