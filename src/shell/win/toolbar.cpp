// The toolbar and its holder.
#include "shell/win/toolbar.h"

#include <commctrl.h>

#include <iterator>

#include "base/layout.h"
#include "base/win/shell_state.h"
#include "browse/history.h"
#include "platform/platform.h"
#include "resources/resource.h"
#include "shell/main_tables.h"
#include "store/status.h"

namespace kv {

// Builds the toolbar inside a static holder window and keeps its buttons in step with the
// program's state. Both windows are subclassed: the holder answers tooltip requests and runs the
// handler this table gives for a command, while the toolbar has the date redrawn after a paint and
// returns the focus to a tool window after a click. The functions that change buttons go through
// Shell.toolbar and leave the toolbar alone while it is null, as it is again once the window is
// destroyed.
const ToolbarCommandRow ToolbarCommandTable[] = {
    {IDM_DELETE_LAST_LETTER, OnDeleteLastLetter},
    {IDM_ALPHABET_GRID, OnSwitchGrid},
    {IDM_PERSON_INDEX, OnPersonIndex},
    {IDM_SEARCH, OnSearch},
    {IDM_HISTORY_BACK, OnHistoryBack},
    {IDM_HISTORY_FORWARD, OnHistoryForward},
    {IDM_ATTACHED_IMAGE, OnAttachedImage},
    {IDM_TOOLBAR_DATE, OnToolbarDate},
};
static_assert(std::size(ToolbarCommandTable) == kToolbarCommandCount, "every command is in the table");

namespace {

// The controls' own procedures, while they are subclassed.
WNDPROC g_holderProc = nullptr;
WNDPROC g_toolbarProc = nullptr;
// The text of the tooltip asked for last.
char g_tooltip[kTooltipBufferSize];

// The text is loaded into a static buffer because the tooltip control reads it after this function
// has returned. A null hinst marks lpszText as a text and not as a resource number.
LRESULT OnTooltip(NMHDR* header) {
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(header);
    unsigned id = TooltipStringId(static_cast<unsigned>(header->idFrom), (StatusWord & kStatusPersonIndex) != 0,
                                  (StatusWord & kStatusAlphabetGrid) != 0);
    // Emptied first, so that a string that cannot be loaded gives an empty tip and not the
    // previous one.
    g_tooltip[0] = 0;
    LoadStringA(Shell.instance, id, g_tooltip, sizeof g_tooltip);
    info->lpszText = g_tooltip;
    info->hinst = nullptr;
    return 0;
}

}  // namespace

bool CreateMainToolbar(HWND main) {
    RECT client;
    GetClientRect(main, &client);
    int paneWidth = ProfileEnv.indexPaneWidth;
    // The height is 0 for now; it is known once the toolbar inside has been created and measured.
    HWND holder = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, paneWidth, 0, client.right - paneWidth, 0,
                                  main, reinterpret_cast<HMENU>(IDC_TOOLBAR_HOLDER), Shell.instance, nullptr);
    if (!holder) return false;
    Shell.toolbarHolder = holder;
    TBBUTTON buttons[kToolbarEntries] = {};
    for (int i = 0; i < kToolbarEntries; ++i) {
        const ToolbarEntry& e = ToolbarEntries[i];
        // A negative image marks a separator. For separators iBitmap is a width, so 0 goes in
        // place of the negative number.
        buttons[i].iBitmap = e.image < 0 ? 0 : e.image;
        buttons[i].idCommand = e.command;
        buttons[i].fsState = TBSTATE_ENABLED;
        // A check-group button stays pressed after a click until another of its group is pressed
        // or ReleaseToolbarButton lets it up.
        buttons[i].fsStyle = e.image < 0 ? BTNS_SEP : BTNS_CHECKGROUP;
    }
    HWND toolbar = CreateToolbarEx(holder, WS_CHILD | WS_VISIBLE | WS_BORDER | TBSTYLE_TOOLTIPS | TBSTYLE_WRAPABLE,
                                   IDC_TOOLBAR, kToolbarImageCount, Shell.instance, IDB_TOOLBAR, buttons,
                                   kToolbarEntries, kToolbarButtonWidth, kToolbarButtonHeight, kToolbarImageSize,
                                   kToolbarImageSize, sizeof(TBBUTTON));
    if (!toolbar) return false;
    Shell.toolbar = toolbar;
    RECT bar;
    GetWindowRect(toolbar, &bar);
    // One pixel less than the toolbar's window: a bar 28 high gives a holder of 27.
    Layout.toolbarHeight = bar.bottom - bar.top - 1;
    SetWindowPos(holder, nullptr, paneWidth, 0, client.right - paneWidth, Layout.toolbarHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    RECT last;
    // Half a button is added after the last one: a button from 200 to 224 gives 236.
    // LayOutAfterResize uses the result to limit the index pane's width.
    if (SendMessageA(toolbar, TB_GETITEMRECT, kToolbarEntries - 1, reinterpret_cast<LPARAM>(&last)))
        Layout.buttonsEnd = last.right + (last.right - last.left) / 2;
    SendMessageA(toolbar, TB_ENABLEBUTTON, IDM_DELETE_LAST_LETTER, FALSE);
    SendMessageA(toolbar, TB_ENABLEBUTTON, IDM_ALPHABET_GRID, FALSE);
    SendMessageA(toolbar, TB_HIDEBUTTON, IDM_ATTACHED_IMAGE, TRUE);
    StatusWord &= ~kStatusImageButton;
    // The procedures are replaced after the holder got its size, so that the resize above does not
    // reach ToolbarHolderProc.
    g_holderProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(holder, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ToolbarHolderProc)));
    g_toolbarProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(toolbar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ToolbarProc)));
    UpdateHistoryButtons();
    return true;
}

// Button and menu item name what a press leads to: with the person index on, the button carries
// the title index's image.
void SetPersonIndexButton(bool on) {
    if (Shell.toolbar)
        SendMessageA(Shell.toolbar, TB_CHANGEBITMAP, IDM_PERSON_INDEX, on ? kImageTitleIndex : kImagePersonIndex);
    HMENU menu = Shell.main ? GetMenu(Shell.main) : nullptr;
    if (menu) ModifyMenuA(menu, IDM_PERSON_INDEX, MF_BYCOMMAND | MF_STRING, IDM_PERSON_INDEX, PersonIndexMenuText(on));
}

void SetGridButton(bool alphabetShown) {
    // As with the index button, the image is that of the grid a press would bring, not of the one
    // shown.
    if (Shell.toolbar)
        SendMessageA(Shell.toolbar, TB_CHANGEBITMAP, IDM_ALPHABET_GRID, alphabetShown ? kImageKanaGrid : kImageAlphabetGrid);
}

void UpdateHistoryButtons() {
    if (!Shell.toolbar) return;
    SendMessageA(Shell.toolbar, TB_ENABLEBUTTON, IDM_HISTORY_BACK, CanStepHistory(-1));
    SendMessageA(Shell.toolbar, TB_ENABLEBUTTON, IDM_HISTORY_FORWARD, CanStepHistory(+1));
}

void ShowImageButton(bool shown) {
    if (shown) {
        StatusWord |= kStatusImageButton;
    } else {
        StatusWord &= ~kStatusImageButton;
    }
    // TB_HIDEBUTTON takes TRUE for hiding, hence the negation. The status bit above is set even
    // when there is no toolbar.
    if (Shell.toolbar) SendMessageA(Shell.toolbar, TB_HIDEBUTTON, IDM_ATTACHED_IMAGE, !shown);
}

void ReleaseToolbarButton(unsigned command) {
    if (Shell.toolbar) SendMessageA(Shell.toolbar, TB_CHECKBUTTON, command, FALSE);
}

LRESULT CALLBACK ToolbarHolderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        if (Shell.toolbar) SendMessageA(Shell.toolbar, TB_AUTOSIZE, 0, 0);
        break;
    case WM_NOTIFY: {
        NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->code == TTN_NEEDTEXTA) return OnTooltip(header);
        break;
    }
    case WM_COMMAND:
        // The first row with the command's number handles it and ends the search; a number not in
        // the table goes on to the holder's original procedure.
        for (const ToolbarCommandRow& row : ToolbarCommandTable) {
            if (row.id != LOWORD(wParam)) continue;
            row.handler(Shell.main, wParam, lParam);
            // an I/O error met by the command ends the program, the settings unsaved
            if (StatusWord & kStatusFatalIo) Sys().FatalExit(1);
            return 0;
        }
        break;
    case WM_NCDESTROY:
        // The handle is cleared as the window goes, so that later calls find null and not a dead
        // window.
        if (Shell.toolbarHolder == window) Shell.toolbarHolder = nullptr;
        break;
    }
    return CallWindowProcA(g_holderProc, window, message, wParam, lParam);
}

LRESULT CALLBACK ToolbarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // The command is posted, not sent, so it waits in the queue until the original procedure below
    // has painted; drawn at once, the date would be painted over.
    case WM_PAINT:
        // the viewing date in the free area is drawn again after the toolbar has painted
        if (Shell.toolbarHolder) PostMessageA(Shell.toolbarHolder, WM_COMMAND, IDM_TOOLBAR_DATE, 0);
        break;
    case WM_LBUTTONUP: {
        // The original procedure runs first and with it the button's command. The active pane is
        // read afterwards, so a pane the command has made active is the one that gets the focus.
        LRESULT r = CallWindowProcA(g_toolbarProc, window, message, wParam, lParam);
        // a click on a button does not take the focus from a tool window
        PaneRecord* active = Shell.activePane;
        // The command may have closed the tool window, so its handle is checked before the focus
        // is set.
        if (active && active->slot >= kFirstModelessPane && active->window && IsWindow(active->window))
            SetFocus(active->window);
        return r;
    }
    case WM_NCDESTROY:
        if (Shell.toolbar == window) Shell.toolbar = nullptr;
        break;
    }
    return CallWindowProcA(g_toolbarProc, window, message, wParam, lParam);
}

}  // namespace kv
