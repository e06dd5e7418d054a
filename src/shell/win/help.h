// Help (command 40050 and F1): the help file beside the program. A "Kinovar.hlp" there opens in
// WinHelp at its contents; otherwise the program's own help page "Kinovar.html" opens with the
// shell (the default browser).
#pragma once

#include <windows.h>

namespace kv {

struct HelpTarget {
    bool winHelp = false;  // a .hlp file for WinHelp, else the page for the shell
    char path[MAX_PATH] = {};
};
// The file that help would open: the folder of the program and the file's name.
HelpTarget ChooseHelp();

// Opens it; a page that cannot be opened is reported with message 61 (Retry tries again).
void OpenHelp(HWND owner);

}  // namespace kv
