// The main window's panes.
#include "shell/win/panes.h"

#include <iterator>

#include "base/layout.h"
#include "base/messages.h"
#include "base/win/shell_state.h"
#include "resources/resource.h"
#include "shell/win/pane_procs.h"
#include "shell/win/title_list.h"

namespace kv {

namespace {

// The children's styles: the title list is a framed, sizeable list with a caption and both
// scroll bars that tells its owner of clicks and keys; the panes are read-only multi-line
// edits, the staff pane with a sizing frame and the memo pane with a dialog frame.
constexpr DWORD kTitleListStyle = WS_CHILD | WS_CAPTION | WS_VSCROLL | WS_HSCROLL | WS_THICKFRAME | LBS_NOTIFY |
                                  LBS_NOINTEGRALHEIGHT | LBS_WANTKEYBOARDINPUT;
constexpr DWORD kPaneStyle = WS_CHILD | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY;
constexpr DWORD kStaffPaneStyle = kPaneStyle | WS_THICKFRAME;
constexpr DWORD kMemoPaneStyle = kPaneStyle | WS_DLGFRAME;
static_assert(kTitleListStyle == 0x40F40501, "the title list keeps its style");
static_assert(kPaneStyle == 0x40000844, "the panes keep their style");
static_assert(kStaffPaneStyle == 0x40040844, "the staff pane keeps its style");
static_assert(kMemoPaneStyle == 0x40400844, "the memo pane keeps its style");

}  // namespace

const PaneDescriptor MainPaneDescriptors[] = {
    {IDC_TITLE_LIST, kTitleListPane, "LISTBOX", kTitleListStyle, ListFrameProc},
    {IDC_TITLE_PANE, kTitlePane, "EDIT", kPaneStyle, PlainPaneProc},
    {IDC_INFO_PANE, kInfoPane, "EDIT", kPaneStyle, PlainPaneProc},
    {IDC_STAFF_PANE, kStaffPane, "EDIT", kStaffPaneStyle, StaffPaneProc},
    {IDC_MEMO_PANE, kMemoPane, "EDIT", kMemoPaneStyle, MemoPaneProc},
};
static_assert(std::size(MainPaneDescriptors) == kMainPaneCount, "five children");

namespace {

bool IsEditClass(const char* name) { return lstrcmpiA(name, "EDIT") == 0; }

}  // namespace

bool CreateMainPanes(HWND main) {
    for (const PaneDescriptor& d : MainPaneDescriptors) {
        HWND window = CreateWindowExA(0, d.className, "", d.style, 0, Layout.topHeight, ProfileEnv.indexPaneWidth,
                                      Layout.listHeight, main, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(d.controlId)),
                                      Shell.instance, nullptr);
        if (!window) {
            ShowMessage(100, d.controlId);  // ends the program
            return false;
        }
        PaneRecord& pane = Pane(static_cast<PaneSlot>(d.slot));
        pane.window = window;
        pane.list = window;
        pane.listControl = d.controlId;
        // the text panes are subclassed with the Unicode call, so that a typed double-byte
        // character reaches the edit control whole (the ANSI call splits it into two bytes)
        LONG_PTR procedure = reinterpret_cast<LONG_PTR>(d.procedure);
        pane.savedProcedure = reinterpret_cast<WNDPROC>(IsEditClass(d.className)
                                                            ? SetWindowLongPtrW(window, GWLP_WNDPROC, procedure)
                                                            : SetWindowLongPtrA(window, GWLP_WNDPROC, procedure));
    }
    return true;
}

LRESULT CallPaneProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    PaneRecord* pane = nullptr;
    for (int slot = 0; slot < kPaneCount && !pane; ++slot) {
        if (Shell.panes[slot].window == window) pane = &Shell.panes[slot];
    }
    WNDPROC own = pane ? pane->savedProcedure : nullptr;
    if (message == WM_NCDESTROY && pane && pane->window == window) {
        pane->window = pane->list = nullptr;
        pane->savedProcedure = nullptr;
    }
    // a pane subclassed with the Unicode call hands its messages on with it too
    if (IsWindowUnicode(window))
        return own ? CallWindowProcW(own, window, message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
    return own ? CallWindowProcA(own, window, message, wParam, lParam) : DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace kv
