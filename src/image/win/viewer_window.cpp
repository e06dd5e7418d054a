// The attached-image viewer's window: each message asks the viewer's rules what to do and does
// only the Win32 part (the window, its form, the shared popup menu, the painting).
#include "image/win/viewer_window.h"

#include <commctrl.h>

#include <new>

#include "base/messages.h"
#include "base/profile.h"
#include "base/win/dialogs.h"
#include "base/win/drawing.h"
#include "base/win/shell_state.h"
#include "image/resource_ids.h"
#include "store/model.h"
#include "store/status.h"

namespace kv {

namespace {

// What the window keeps besides the viewer's own state.
struct ViewerWindow {
    ImageViewer viewer;
    HWND before = nullptr;   // the window that was active before the viewer
    LONG_PTR id = 0;         // the identifier it was made with, given back in the captioned form
};

// The template: a pop-up with caption, system menu and modal frame, 96 x 96 dialog units, no
// controls, no menu, the dialog class and an empty title.
struct ViewerTemplate {
    DLGTEMPLATE head;
    WORD menu;
    WORD windowClass;
    WORD title;
};
constexpr DWORD kCaptionedStyle = WS_CAPTION | WS_SYSMENU;
alignas(4) const ViewerTemplate kViewerTemplate = {
    {WS_POPUP | kCaptionedStyle | DS_MODALFRAME, 0, 0, 0, 0, 96, 96}, 0, 0, 0};

// What the window is made with: its state, which it owns from WM_INITDIALOG on.
struct ViewerStart {
    ViewerWindow* state = nullptr;
    bool adopted = false;
};

ViewerWindow* StateOf(HWND window) { return window ? DialogState<ViewerWindow>(window) : nullptr; }

HWND ViewerWindowHandle() { return Pane(kImageViewerPane).window; }

ViewerMetrics CurrentMetrics() {
    ViewerMetrics m;
    m.screenWidth = GetSystemMetrics(SM_CXSCREEN);
    m.screenHeight = GetSystemMetrics(SM_CYSCREEN);
    m.frameWidth = 2 * GetSystemMetrics(SM_CXFRAME);
    m.frameHeight = 2 * GetSystemMetrics(SM_CYFRAME);
    m.captionHeight = GetSystemMetrics(SM_CYCAPTION);
    m.scrollBarWidth = GetSystemMetrics(SM_CXVSCROLL);
    return m;
}

// Creates the window, hidden, and enters it in its pane record; message 100 (which ends the
// program) when it cannot be made.
HWND CreateViewer() {
    ViewerStart start;
    start.state = new (std::nothrow) ViewerWindow;
    HWND window = start.state ? CreateDialogIndirectParamA(Shell.instance, &kViewerTemplate.head, Shell.main,
                                                           ImageViewerProc, reinterpret_cast<LPARAM>(&start))
                              : nullptr;
    if (!window) {
        // once the window has taken its state, its destruction has freed it
        if (!start.adopted) delete start.state;
        ShowMessage(100, IDC_IMAGEVIEWER);
        return nullptr;
    }
    RegisterToolWindow(window, kImageViewerPane, IDC_IMAGEVIEWER, kPaneDialog, 0, &ProfileEnv.imageViewer);
    return window;
}

// Hides the window; nothing is on display then.
void HideViewer(HWND window) {
    if (window) ShowWindow(window, SW_HIDE);
    ViewerHidden();
}

// After the close box (or Esc): the focus goes back to the window that was active before; when
// that was the viewer itself or is gone, to the memo while it is being changed, else to the
// title index list.
void FocusAfterClose(HWND window, const ViewerWindow* state) {
    HWND target = state ? state->before : nullptr;
    if (!target || target == window || !IsWindow(target) || !IsWindowVisible(target)) {
        if (Model.movieCount == 0) return;
        target = (StatusWord & kStatusMemoChanged) ? Pane(kMemoPane).window : Pane(kTitleListPane).window;
        if (!target || !IsWindowVisible(target)) target = Shell.main;
    }
    if (!target) return;
    PaneRecord* pane = PaneOfWindow(target);
    Shell.activePane = pane && pane->slot != kImageViewerPane ? pane : nullptr;
    SetFocus(target);
}

// Whether the window's owner lies above it in the stacking order.
bool OwnerAbove(HWND window) {
    HWND owner = GetWindow(window, GW_OWNER);
    for (HWND w = owner ? GetWindow(window, GW_HWNDPREV) : nullptr; w; w = GetWindow(w, GW_HWNDPREV)) {
        if (w == owner) return true;
    }
    return false;
}

// Sizes and places the window for display size argument a (0: captioned at natural size),
// switches its form when that changed, and shows it the first time after it was hidden.
void SizeViewerWindow(HWND window, ViewerWindow* state, int a) {
    RECT list = {0, 0, 0, 0};
    if (HWND index = Pane(kTitleListPane).window) GetWindowRect(index, &list);
    ViewerSizing sizing = SizeViewer(&state->viewer, a, CurrentMetrics(), list.right, list.bottom);
    UINT flags = SWP_NOACTIVATE | SWP_NOZORDER;
    if (sizing.formChanged) {
        LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
        if (sizing.layout.thumbnail) {
            style &= ~static_cast<LONG_PTR>(kCaptionedStyle);
            SetWindowLongPtrA(window, GWLP_ID, 0);
        } else {
            style |= kCaptionedStyle;
            SetWindowLongPtrA(window, GWLP_ID, state->id);
        }
        SetWindowLongPtrA(window, GWL_STYLE, style);
        flags |= SWP_FRAMECHANGED;
    }
    // An owned window lies above its owner. Wine, when it learns late that the program is
    // active, can leave the main window above a viewer shown before: only then it is raised.
    HWND after = nullptr;
    if (IsWindowVisible(window) && OwnerAbove(window)) {
        flags &= ~SWP_NOZORDER;
        after = HWND_TOP;
    }
    const ViewerRect& r = sizing.layout.window;
    SetWindowPos(window, after, r.left, r.top, r.width, r.height, flags);
    InvalidateRect(window, nullptr, TRUE);
    if (ViewerBecomesVisible()) {
        // shown without taking the focus from where the user is
        HWND focus = GetFocus();
        ShowWindow(window, SW_SHOWNA);
        if (focus && GetFocus() != focus) SetFocus(focus);
    }
    UpdateWindow(window);
}

// Shows the displayed movie's images: the window made when missing, the menu filled with a
// sub-folder's files, the first file shown; hidden when there is nothing to show.
void ShowImages() {
    HWND window = ViewerWindowHandle();
    if (!window && !(window = CreateViewer())) return;
    ViewerWindow* state = StateOf(window);
    if (HMENU menu = Shared.emptyPopup) {
        while (GetMenuItemCount(menu) > 0) DeleteMenu(menu, 0, MF_BYPOSITION);
    }
    if (ListDisplayedMovieImages(&state->viewer) != kViewerListed) {
        HideViewer(window);
        return;
    }
    if (HMENU menu = Shared.emptyPopup) {
        int choice = ViewerSizeArgument();
        int count = ViewerMenuItemCount(state->viewer.files, choice);
        for (int i = 0; i < count; ++i) {
            ViewerMenuItem item = ViewerMenuItemAt(state->viewer.files, choice, i);
            AppendMenuA(menu, MF_STRING | (item.newColumn ? MF_MENUBARBREAK : 0), item.id, item.text);
        }
    }
    SendMessageA(window, WM_COMMAND, kViewerFileCommand, 0);
}

void SwitchForm(HWND window, ViewerWindow* state) {
    int a = 0;
    if (ViewerSwitchArgument(state->viewer, &a)) SizeViewerWindow(window, state, a);
}

void DoStep(ViewerStep step) {
    HWND window = ViewerWindowHandle();
    switch (step) {
    case ViewerStep::Nothing:
        break;
    case ViewerStep::Hide:
        HideViewer(window);
        break;
    case ViewerStep::ShowImages:
        ShowImages();
        break;
    case ViewerStep::SwitchForm:
        if (ViewerWindow* state = StateOf(window)) SwitchForm(window, state);
        break;
    case ViewerStep::Destroy:
        if (window) DestroyWindow(window);
        break;
    }
}

// Command 41000 + n: file n shown, or the viewer hidden after the failure's message.
void ShowFile(HWND window, ViewerWindow* state, uint32_t n) {
    if (n >= state->viewer.files.count) return;
    char caption[260];
    ViewerCaption(state->viewer.files, n, caption);
    SetWindowTextA(window, caption);
    int r = ShowViewerFile(&state->viewer, n);
    if (r == kViewerLoaded) {
        SizeViewerWindow(window, state, ViewerSizeArgument());
    } else if (r != kViewerNoSuchFile) {
        HideViewer(window);
    }
}

// Esc, 画像を閉じる and the close box.
void Close(HWND window, ViewerWindow* state, bool closeBox) {
    ViewerStep step = closeBox ? ViewerStep::Hide : ViewerCloseStep();
    if (step == ViewerStep::Destroy) {
        DestroyWindow(window);
        return;
    }
    bool wasActive = GetActiveWindow() == window;
    HideViewer(window);
    if (wasActive || closeBox) FocusAfterClose(window, state);
}

void ShowMenu(HWND window, ViewerWindow* state, LPARAM where) {
    if (!ViewerMenuAllowed(state->viewer) || !Shared.emptyPopup) return;
    int x = static_cast<short>(LOWORD(where)), y = static_cast<short>(HIWORD(where));
    if (where == -1) {
        // from the keyboard: at the left edge, a caption height below the top
        RECT r;
        GetWindowRect(window, &r);
        x = r.left;
        y = r.top + GetSystemMetrics(SM_CYCAPTION);
    }
    TrackPopupMenu(Shared.emptyPopup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, x, y, 0, window, nullptr);
}

void Paint(HWND window, const ViewerWindow* state) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (dc && state && (StatusWord & kStatusImageShown) && state->viewer.image.block) {
        const ImageViewer& v = state->viewer;
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchDIBits(dc, 0, 0, v.display.width, v.display.height, 0, 0, v.imageWidth, v.imageHeight,
                      DibPixels(v.image), reinterpret_cast<const BITMAPINFO*>(v.image.block), DIB_RGB_COLORS,
                      SRCCOPY);
    }
    EndPaint(window, &ps);
}

}  // namespace

void OnAttachedImage(HWND, WPARAM, LPARAM) {
    if (Shell.toolbar) SendMessageA(Shell.toolbar, TB_CHECKBUTTON, IDM_IMAGE_SHOW, FALSE);
    DoStep(ImageCommand());
}

void ImageViewerFollowsDisplay(bool autoShowImage) { DoStep(FollowDisplayedMovie(autoShowImage)); }

const ImageViewer* ImageViewerState() {
    ViewerWindow* state = StateOf(ViewerWindowHandle());
    return state ? &state->viewer : nullptr;
}

INT_PTR CALLBACK ImageViewerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ViewerWindow* state = StateOf(window);
    switch (message) {
    case WM_INITDIALOG: {
        ViewerStart* start = reinterpret_cast<ViewerStart*>(lParam);
        start->adopted = true;
        start->state->id = GetWindowLongPtrA(window, GWLP_ID);
        SetDialogState(window, start->state);
        return FALSE;
    }
    case WM_PAINT:
        Paint(window, state);
        return TRUE;
    case WM_ERASEBKGND:
        // the picture covers the whole client area
        if (state && (StatusWord & kStatusImageShown) && state->viewer.image.block) {
            SetWindowLongPtrA(window, DWLP_MSGRESULT, 1);
            return TRUE;
        }
        return FALSE;
    case WM_LBUTTONDBLCLK:
        if (state) SwitchForm(window, state);
        return TRUE;
    case WM_CONTEXTMENU:
        if (state) ShowMenu(window, state, lParam);
        return TRUE;
    case WM_SYSCOMMAND:
        // Alt alone opens the viewer's menu, as the right button does
        if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == 0 && state) {
            ShowMenu(window, state, -1);
            SetWindowLongPtrA(window, DWLP_MSGRESULT, 0);
            return TRUE;
        }
        return FALSE;
    case WM_MOVE:
        if (state && IsWindowVisible(window)) {
            RECT r;
            GetWindowRect(window, &r);
            RememberViewerPosition(state->viewer, r.left, r.top);
        }
        return FALSE;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && state) {
            PaneRecord* self = &Pane(kImageViewerPane);
            if (Shell.activePane != self) {
                state->before = Shell.activePane && Shell.activePane->window ? Shell.activePane->window : Shell.main;
                Shell.activePane = self;
            }
        }
        return FALSE;
    case WM_CLOSE:
        if (state) Close(window, state, true);
        return TRUE;
    case WM_COMMAND: {
        if (!state) return FALSE;
        unsigned id = LOWORD(wParam);
        if (id == IDCANCEL || id == kViewerCloseCommand) {
            Close(window, state, false);
        } else if (id == IDM_IMAGE_FOLLOW) {
            if (ViewerFollowsMainWindow(state->viewer)) SizeViewerWindow(window, state, ViewerSizeArgument());
        } else if (id >= kViewerFileCommand && id < kViewerFileCommand + kMaxViewerFiles) {
            ShowFile(window, state, id - kViewerFileCommand);
        }
        return TRUE;
    }
    case WM_NCDESTROY: {
        PaneRecord& pane = Pane(kImageViewerPane);
        if (pane.window == window) {
            if (Shell.activePane == &pane) Shell.activePane = nullptr;
            pane = PaneRecord();
            pane.slot = kImageViewerPane;
            ViewerHidden();
        }
        if (state) {
            FreeImageViewer(&state->viewer);
            delete state;
            SetDialogState(window, nullptr);
        }
        return FALSE;
    }
    }
    return FALSE;
}

}  // namespace kv
