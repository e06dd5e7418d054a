// Command 40007, the text export, with its save dialog: the common dialog with the `TXOUT`
// part, whose two boxes choose the memos and the person list. The export itself is
// output/export.h.
#pragma once

#include <windows.h>

namespace kv {

void OnExportText(HWND window, WPARAM wParam, LPARAM lParam);

// The save dialog of the export: the name proposed in `path` (260 bytes), the chosen path
// back. Both boxes start checked; when the user confirms they are kept as the export options
// (status bits kStatusExportMemos, kStatusExportPersons). True when a file was chosen.
bool RunExportFileDialog(char path[260]);

}  // namespace kv
