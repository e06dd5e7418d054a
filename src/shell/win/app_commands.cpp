// The commands that belong to the program as a whole: the version box and the exit.
#include <windows.h>

#include "base/messages.h"
#include "browse/statistics.h"
#include "shell/win/command_handlers.h"

namespace kv {

// The export's ranking charts come from the statistics, which the output folder cannot reach.
void OnExportHtmlCommand(HWND window, WPARAM, LPARAM) { RunHtmlExport(window, RankedPersons); }

void OnVersion(HWND, WPARAM, LPARAM) { ShowMessage(0); }

// Through WM_CLOSE, so that closing from the menu takes the same way as the close box.
void OnExit(HWND window, WPARAM, LPARAM) { SendMessageA(window, WM_CLOSE, 0, 0); }

}  // namespace kv
