// Help.
#include "shell/win/help.h"

#include <shellapi.h>

#include <cstdio>

#include "base/messages.h"
#include "base/text.h"
#include "platform/platform.h"
#include "shell/win/command_handlers.h"

namespace kv {

namespace {

// Opens help in two steps: ChooseHelp settles on one path in the program's folder, and OpenHelp
// hands it to WinHelp or the shell, looking at the file again only when the shell fails.
const char kHelpFile[] = "Kinovar.hlp";
const char kHelpPage[] = "Kinovar.html";

void BesideProgram(const char* name, char out[MAX_PATH]) {
    char program[MAX_PATH];
    Sys().ProgramPath(program, sizeof program);
    const char* slash = FindLastChar(program, '\\');
    // The length kept includes the backslash: "C:\Kinovar\k.exe" gives 11, so "C:\Kinovar\" is
    // kept. Without a backslash it is 0 and the bare name remains.
    int folder = slash ? static_cast<int>(slash - program + 1) : 0;
    std::snprintf(out, MAX_PATH, "%.*s%s", folder, program, name);
}

}  // namespace

HelpTarget ChooseHelp() {
    HelpTarget t;
    BesideProgram(kHelpFile, t.path);
    uint32_t attributes = Sys().FileAttributes(t.path);
    if (attributes != kInvalidAttributes && !(attributes & kAttrDirectory)) {
        t.winHelp = true;
        return t;
    }
    BesideProgram(kHelpPage, t.path);
    return t;
}

void OpenHelp(HWND owner) {
    HelpTarget t = ChooseHelp();
    if (t.winHelp) {
        WinHelpA(owner, t.path, HELP_FINDER, 0);
        return;
    }
    for (;;) {
        HINSTANCE r = ShellExecuteA(owner, "open", t.path, nullptr, nullptr, SW_SHOWNORMAL);
        // ShellExecute reports success by a value above 32; lower ones are error codes.
        if (reinterpret_cast<INT_PTR>(r) > 32) return;
        // the page is there but nothing opens it: say so, and where the page is
        uint32_t attributes = Sys().FileAttributes(t.path);
        if (attributes != kInvalidAttributes && !(attributes & kAttrDirectory)) {
            ShowMessage(86, t.path);
            return;
        }
        // Retry opens the same path again; ChooseHelp is not asked a second time.
        if (ShowMessage(61, t.path) != ReplyRetry) return;
    }
}

void OnHelpContents(HWND window, WPARAM, LPARAM) { OpenHelp(window); }

}  // namespace kv
