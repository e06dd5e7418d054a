// Command 40007, the text export, with its save dialog: the common dialog with the `TXOUT`
// part, whose two boxes choose the memos and the person list. The export itself is
// output/export.h.
#pragma once

#include <windows.h>

#include "output/html_export.h"

namespace kv {

void OnExportText(HWND window, WPARAM wParam, LPARAM lParam);

// The save dialog of the export: the name proposed in `path` (260 bytes), the chosen path
// back. Both boxes start checked; when the user confirms they are kept as the export options
// (status bits kStatusExportMemos, kStatusExportPersons). True when a file was chosen.
bool RunExportFileDialog(char path[260]);

// Command 40011, the HTML export: a save dialog for the name of the folder to make (the
// catalogue's name proposed) with its `HTOUT` part, whose boxes choose the memos and the
// pictures; then the export with the load's progress window. The charts' ranking comes from
// `ranking` (the statistics, which this folder does not include).
void RunHtmlExport(HWND window, HtmlRankingSource ranking);

}  // namespace kv
