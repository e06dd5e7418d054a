// The options property sheet and its page procedures.
#include "options/win/options_sheet_window.h"

#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <cstring>
#include <initializer_list>

#include "base/display_areas.h"
#include "base/messages.h"
#include "base/win/dialogs.h"
#include "base/win/drawing.h"
#include "base/win/modal_dialog.h"
#include "base/win/shell_state.h"
#include "options/resource_ids.h"

namespace kv {

namespace {

// What the sheet keeps while it runs: the copies and whether OK closed it.
struct SheetRun {
    // Not owned. The pages write into its `work` copies as the user goes along, so after Cancel
    // they may hold edits nobody confirmed; only a true result of RunOptionsSheet makes them
    // valid.
    OptionsSheet* sheet = nullptr;
    // Starts false and is set only by PSN_APPLY, so a sheet that is cancelled or cannot be shown
    // reads as not accepted.
    bool accepted = false;
};

// Null until TakeRun has stored the run. A dialog gets messages such as WM_SETFONT before
// WM_INITDIALOG, so the page procedures test the result before using it.
SheetRun* RunOf(HWND page) { return DialogState<SheetRun>(page); }

// WM_INITDIALOG of a page: its PROPSHEETPAGE carries the run.
SheetRun* TakeRun(HWND page, LPARAM lParam) {
    // For a property sheet page, lParam of WM_INITDIALOG points to its PROPSHEETPAGEA, not to the
    // caller's value. Hence two steps: first the structure, then its own lParam, where
    // RunOptionsSheet put the address of its SheetRun.
    auto* run = reinterpret_cast<SheetRun*>(reinterpret_cast<PROPSHEETPAGEA*>(lParam)->lParam);
    // Has to happen before a page fills its controls: setting an edit's text sends EN_CHANGE back
    // to the page at once, and that handler already asks RunOf for the run.
    SetDialogState(page, run);
    return run;
}

// The notifications every page answers; true when the message was one of them.
bool CommonNotify(HWND page, SheetRun* run, OptionsPage which, NMHDR* nm) {
    switch (nm->code) {
    case PSN_SETACTIVE:
        NotePageOpened(run->sheet, which);
        // The return value of a dialog procedure only says that the message was handled; the
        // answer itself travels in DWLP_MSGRESULT. Zero lets the page become active.
        SetWindowLongPtrA(page, DWLP_MSGRESULT, 0);
        return true;
    case PSN_APPLY:
        // On OK the sheet first sends PSN_KILLACTIVE to the active page and goes on to PSN_APPLY
        // only if that page lets go. By now the copies hold what the pages checked, so nothing is
        // left to collect here.
        run->accepted = true;
        SetWindowLongPtrA(page, DWLP_MSGRESULT, PSNRET_NOERROR);
        return true;
    }
    return false;
}

// A box in the indeterminate state counts as not checked.
bool Checked(HWND page, int control) { return IsDlgButtonChecked(page, control) == BST_CHECKED; }

// ---------------------------------------------------------------------------------------------
// "色/フォント"
// ---------------------------------------------------------------------------------------------

int CALLBACK AddFace(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM lParam) {
    HWND list = reinterpret_cast<HWND>(lParam);
    // EnumFontFamiliesExA stops as soon as its callback returns 0, so a family that is filtered
    // out must return 1 as well, or the fonts after it would be missing.
    if (!OfferedInFontLists(*font)) return 1;
    // The same family can be reported more than once, so a name goes in only when the list lacks
    // it. Starting at -1 searches the whole list from the top.
    if (SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(font->lfFaceName)) == LB_ERR)
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(font->lfFaceName));
    return 1;
}

void FillFaceList(HWND list) {
    HDC dc = GetDC(list);
    if (!dc) return;
    // With the face name left empty the enumeration runs over all families that have the character
    // set, not over the styles of one family.
    LOGFONTA want{};
    want.lfCharSet = SHIFTJIS_CHARSET;
    EnumFontFamiliesExA(dc, &want, AddFace, reinterpret_cast<LPARAM>(list), 0);
    ReleaseDC(list, dc);
}

// The controls show the current target.
void ShowColourTarget(HWND page, const OptionsSheet& sheet) {
    // Works from the copies to the controls only. CB_SETCURSEL and LB_SETCURSEL send no
    // selection-change notification, so showing a target does not run the handlers that write into
    // the copies.
    ColourPageView v = ColourPageFor(sheet);
    SetDlgItemTextA(page, IDC_OPCOLOR_TARGET, v.targetName);
    SendDlgItemMessageA(page, IDC_OPCOLOR_BACKGROUND, CB_SETCURSEL, static_cast<WPARAM>(v.background), 0);
    SendDlgItemMessageA(page, IDC_OPCOLOR_TEXT, CB_SETCURSEL, static_cast<WPARAM>(v.text), 0);
    SendDlgItemMessageA(page, IDC_OPCOLOR_SIZE, CB_SETCURSEL, static_cast<WPARAM>(v.sizeEntry), 0);
    LRESULT face = SendDlgItemMessageA(page, IDC_OPCOLOR_FACE, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(v.face));
    // A face missing from the list, such as a font that is not installed, clears the selection.
    // The target keeps its stored face until the user picks another row.
    SendDlgItemMessageA(page, IDC_OPCOLOR_FACE, LB_SETCURSEL, face == LB_ERR ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(face), 0);
    // Both controls are switched together, and on every change of target, because the answer
    // belongs to the target shown and not to the page.
    EnableWindow(GetDlgItem(page, IDC_OPCOLOR_SIZE), v.fontControls);
    EnableWindow(GetDlgItem(page, IDC_OPCOLOR_FACE), v.fontControls);
}

// FALSE leaves out erasing the background: DrawPreview fills the whole rectangle itself, and
// erasing first would only make it flicker.
void RepaintPreview(HWND page) { InvalidateRect(GetDlgItem(page, IDC_OPCOLOR_PREVIEW), nullptr, FALSE); }

// Returns stock and system brushes, which belong to Windows. Callers must not delete them, unlike
// the brushes made with CreateSolidBrush.
HBRUSH FrameBrush(FrameColour c) {
    switch (c) {
    case kFrameBlack: return static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    case kFrameGrey: return static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    case kFrameWindow: break;
    }
    return GetSysColorBrush(COLOR_WINDOW);
}

RECT ToRect(const PaintRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

void DrawColourItem(const DRAWITEMSTRUCT* d) {
    // An owner-drawn combo without a selection is drawn with itemID set to all ones. As a signed
    // number that is negative, and it is passed on as -1, meaning no item.
    int item = static_cast<int>(d->itemID) < 0 ? -1 : static_cast<int>(d->itemID);
    PaintRect rect{d->rcItem.left, d->rcItem.top, d->rcItem.right, d->rcItem.bottom};
    // Only the decision is made here: which rectangles to fill or frame depends on itemAction and
    // itemState, since Windows may ask for a whole redraw or just for a change of selection or
    // focus. The steps below carry it out in order, fill first, so that the frames stay on top.
    ColourItemPaint p = PaintColourItem(item, d->itemAction, d->itemState, rect);
    if (p.fill) {
        HBRUSH brush = CreateSolidBrush(PaletteColour(static_cast<uint32_t>(p.colour)));
        RECT r = ToRect(p.fillRect);
        FillRect(d->hDC, &r, brush);
        DeleteObject(brush);
    }
    if (p.selectionFrame) {
        RECT r = ToRect(p.selectionRect);
        FrameRect(d->hDC, &r, FrameBrush(p.selectionColour));
    }
    if (p.focusFrame) {
        RECT r = ToRect(p.focusRect);
        FrameRect(d->hDC, &r, FrameBrush(p.focusColour));
    }
}

void DrawPreview(const OptionsSheet& sheet, const DRAWITEMSTRUCT* d) {
    int width = d->rcItem.right - d->rcItem.left, height = d->rcItem.bottom - d->rcItem.top;
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    FillRect(d->hDC, &d->rcItem, face);
    // The layout is computed for a preview whose corner is at 0,0; the offsets of rcItem are added
    // when drawing. ClickPreview uses the same layout, so what is drawn and what is hit agree.
    PreviewLayout layout = LayoutPreview(sheet, width, height);
    SetBkMode(d->hDC, TRANSPARENT);
    for (int t = 0; t < kDisplayTargets; ++t) {
        const PreviewArea& a = layout.areas[t];
        const DisplayTarget& colours = sheet.work.targets[t];
        // Colours come from the target itself, the font from the target FontOfTarget names, which
        // may be a different one. Reading the face from `colours` would show the wrong font for
        // such targets.
        const DisplayTarget& font = sheet.work.targets[FontOfTarget(t)];
        RECT r = {d->rcItem.left + a.left, d->rcItem.top + a.top, d->rcItem.left + a.right, d->rcItem.top + a.bottom};
        HBRUSH back = CreateSolidBrush(PaletteColour(static_cast<uint32_t>(colours.background)));
        FillRect(d->hDC, &r, back);
        DeleteObject(back);
        HFONT f = CreateAreaFont(a.fontHeight, 0, font.face);
        // If the font could not be created, the text is drawn in the font the DC already has, and
        // both clean-up steps below are skipped.
        HGDIOBJ old = f ? SelectObject(d->hDC, f) : nullptr;
        SetTextColor(d->hDC, PaletteColour(static_cast<uint32_t>(colours.text)));
        // each name stays inside its own area
        int saved = SaveDC(d->hDC);
        // The clip region only ever shrinks by intersecting. Without SaveDC before and RestoreDC
        // after, the second area would be cut down to its overlap with the first and its name
        // would vanish.
        IntersectClipRect(d->hDC, r.left, r.top, r.right, r.bottom);
        TextOutA(d->hDC, d->rcItem.left + a.x, d->rcItem.top + a.y, a.line1, static_cast<int>(std::strlen(a.line1)));
        if (a.line2)
            TextOutA(d->hDC, d->rcItem.left + a.x, d->rcItem.top + a.y2, a.line2, static_cast<int>(std::strlen(a.line2)));
        RestoreDC(d->hDC, saved);
        // A GDI object must not be deleted while it is selected, so the former font goes back in
        // before DeleteObject.
        if (old) SelectObject(d->hDC, old);
        if (f) DeleteObject(f);
    }
}

// A click in the preview chooses the target under it.
void ClickPreview(HWND page, OptionsSheet* sheet) {
    HWND preview = GetDlgItem(page, IDC_OPCOLOR_PREVIEW);
    // STN_CLICKED carries no position, so the cursor is asked for and turned from screen into
    // preview coordinates.
    POINT at;
    GetCursorPos(&at);
    ScreenToClient(preview, &at);
    RECT r;
    GetClientRect(preview, &r);
    // A client rectangle starts at 0,0, so its right and bottom are the width and height
    // LayoutPreview expects.
    int target = PreviewTargetAt(LayoutPreview(*sheet, r.right, r.bottom), at.x, at.y);
    // Negative means that no area lies under the cursor; the current target then stays.
    if (target < 0) return;
    ChooseColourTarget(sheet, target);
    ShowColourTarget(page, *sheet);
}

// CB_GETCURSEL gives CB_ERR, which is -1, when nothing is selected, and callers pass that on
// unchanged.
int ComboSelection(HWND page, int control) {
    return static_cast<int>(SendDlgItemMessageA(page, control, CB_GETCURSEL, 0, 0));
}

INT_PTR CALLBACK ColourPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SheetRun* run = TakeRun(page, lParam);
        for (int control : {IDC_OPCOLOR_BACKGROUND, IDC_OPCOLOR_TEXT}) {
            HWND combo = GetDlgItem(page, control);
            // Entries are added in palette order, counting from 0, because painting and selecting
            // both go by the index of the entry. Another order would pair entries with the wrong
            // colours.
            for (int c = 0; c < kPaletteColours; ++c) SendMessageA(combo, CB_ADDSTRING, 0, static_cast<LPARAM>(c));
        }
        FillComboBox(GetDlgItem(page, IDC_OPCOLOR_SIZE), kFontSizeNames, kFontSizeEntries, -1);
        // The face list has to be filled before ShowColourTarget, which looks the target's face up
        // in it; the other way round nothing would be found or selected.
        FillFaceList(GetDlgItem(page, IDC_OPCOLOR_FACE));
        ShowColourTarget(page, *run->sheet);
        return TRUE;
    }
    SheetRun* run = RunOf(page);
    if (!run) return FALSE;
    OptionsSheet* sheet = run->sheet;
    switch (message) {
    case WM_NOTIFY:
        return CommonNotify(page, run, kColourPage, reinterpret_cast<NMHDR*>(lParam));
    case WM_MEASUREITEM: {
        auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (m->CtlType != ODT_COMBOBOX) return FALSE;
        m->itemHeight = kColourItemHeight;
        return TRUE;
    }
    case WM_DRAWITEM: {
        auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        if (d->CtlID == IDC_OPCOLOR_PREVIEW) {
            DrawPreview(*sheet, d);
        } else if (d->CtlID == IDC_OPCOLOR_BACKGROUND || d->CtlID == IDC_OPCOLOR_TEXT) {
            DrawColourItem(d);
        } else {
            return FALSE;
        }
        return TRUE;
    }
    case WM_COMMAND: {
        int control = LOWORD(wParam), code = HIWORD(wParam);
        switch (control) {
        case IDC_OPCOLOR_TARGET:
            if (code != BN_CLICKED) return FALSE;
            StepColourTarget(sheet);
            ShowColourTarget(page, *sheet);
            break;
        case IDC_OPCOLOR_PREVIEW:
            if (code != STN_CLICKED) return FALSE;
            ClickPreview(page, sheet);
            break;
        case IDC_OPCOLOR_BACKGROUND:
            // Other notifications of the combo, such as opening its list or gaining focus, are
            // left to the default handling; only a new selection changes the copies.
            if (code != CBN_SELCHANGE) return FALSE;
            SetTargetBackground(sheet, ComboSelection(page, control));
            break;
        case IDC_OPCOLOR_TEXT:
            if (code != CBN_SELCHANGE) return FALSE;
            SetTargetText(sheet, ComboSelection(page, control));
            break;
        case IDC_OPCOLOR_SIZE:
            if (code != CBN_SELCHANGE) return FALSE;
            SetTargetFontSize(sheet, ComboSelection(page, control));
            break;
        case IDC_OPCOLOR_FACE: {
            if (code != LBN_SELCHANGE) return FALSE;
            HWND list = GetDlgItem(page, control);
            LRESULT row = SendMessageA(list, LB_GETCURSEL, 0, 0);
            char face[kFaceSize] = {};
            // LB_GETTEXT takes no buffer size, so the length is checked first. A name of kFaceSize
            // characters or more would leave no room for the terminator; it is ignored, and the
            // direct return also skips the repaint, as nothing changed.
            if (row == LB_ERR || SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0) >= kFaceSize) return TRUE;
            SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(face));
            SetTargetFace(sheet, face);
            break;
        }
        default:
            return FALSE;
        }
        // Reached by each case that leaves the switch with `break`, so colours, font and current
        // target show in the preview at once, before OK.
        RepaintPreview(page);
        return TRUE;
    }
    }
    return FALSE;
}

// ---------------------------------------------------------------------------------------------
// Check boxes of "画面表示" and "映画登録"
// ---------------------------------------------------------------------------------------------

void ShowSwitches(HWND page, const OptionsSheet& sheet, const OptionSwitch* switches, int count) {
    for (int i = 0; i < count; ++i) {
        CheckDlgButton(page, switches[i].control, SwitchChecked(sheet, switches[i]) ? BST_CHECKED : BST_UNCHECKED);
        // Whether a box can be used is worked out from the copies as well, so both its tick and
        // its enabled state follow from the sheet alone.
        EnableWindow(GetDlgItem(page, switches[i].control), SwitchEnabled(sheet, switches[i]));
    }
}

// A click on one of the page's check boxes; false when the control is none of them.
bool ClickSwitch(HWND page, OptionsSheet* sheet, const OptionSwitch* switches, int count, int control) {
    for (int i = 0; i < count; ++i) {
        if (switches[i].control != control) continue;
        // The box has already changed its own tick when BN_CLICKED arrives, so its state now is
        // the new value.
        SetSwitch(sheet, switches[i], Checked(page, control));
        // All boxes of the page are shown again, not just the clicked one, since the enabled state
        // of one can depend on another.
        ShowSwitches(page, *sheet, switches, count);
        return true;
    }
    return false;
}

INT_PTR CALLBACK DisplayPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SheetRun* run = TakeRun(page, lParam);
        ShowSwitches(page, *run->sheet, kDisplaySwitches, kDisplaySwitchCount);
        // The limit counts characters without the terminator, so the longest text the user can
        // type just fits the buffer used on EN_CHANGE.
        SendDlgItemMessageA(page, IDC_OPDSPSEL_DELIMITER, EM_LIMITTEXT, kDelimiterTextSize - 1, 0);
        SetDlgItemTextA(page, IDC_OPDSPSEL_DELIMITER, run->sheet->work.delimiter);
        return TRUE;
    }
    SheetRun* run = RunOf(page);
    if (!run) return FALSE;
    switch (message) {
    case WM_NOTIFY:
        return CommonNotify(page, run, kDisplayPage, reinterpret_cast<NMHDR*>(lParam));
    case WM_COMMAND: {
        int control = LOWORD(wParam), code = HIWORD(wParam);
        if (control == IDC_OPDSPSEL_DELIMITER) {
            // Selects the whole text on entry, so typing replaces the old delimiter.
            if (code == EN_SETFOCUS) SendDlgItemMessageA(page, control, EM_SETSEL, 0, -1);
            if (code == EN_CHANGE) {
                char text[kDelimiterTextSize] = {};
                GetDlgItemTextA(page, control, text, sizeof text);
                // Stored on every change, so this page has nothing to gather when it is left. The
                // image and backup pages instead read their fields on PSN_KILLACTIVE, since their
                // input can be refused.
                SetDelimiterText(run->sheet, text);
            }
            return TRUE;
        }
        if (code == BN_CLICKED && ClickSwitch(page, run->sheet, kDisplaySwitches, kDisplaySwitchCount, control)) return TRUE;
        return FALSE;
    }
    }
    return FALSE;
}

INT_PTR CALLBACK FieldsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SheetRun* run = TakeRun(page, lParam);
        ShowSwitches(page, *run->sheet, kFieldSwitches, kFieldSwitchCount);
        return TRUE;
    }
    SheetRun* run = RunOf(page);
    if (!run) return FALSE;
    switch (message) {
    case WM_NOTIFY:
        return CommonNotify(page, run, kFieldsPage, reinterpret_cast<NMHDR*>(lParam));
    case WM_COMMAND:
        // The notification code is tested first, so a focus or paint notification from a box never
        // reaches ClickSwitch.
        return HIWORD(wParam) == BN_CLICKED &&
               ClickSwitch(page, run->sheet, kFieldSwitches, kFieldSwitchCount, LOWORD(wParam));
    }
    return FALSE;
}

// ---------------------------------------------------------------------------------------------
// "画像ファイル"
// ---------------------------------------------------------------------------------------------

int CALLBACK BrowseCallback(HWND browser, UINT message, LPARAM, LPARAM data) {
    const char* start = reinterpret_cast<const char*>(data);
    // The start folder can only be set once the browser window exists, which BFFM_INITIALIZED
    // announces. TRUE says that the last argument is a path and not an item list. With an empty
    // edit the browser opens at its default place.
    if (message == BFFM_INITIALIZED && start && start[0])
        SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(start));
    return 0;
}

// The folder browser for the folder edit `edit` of a page.
void BrowseForFolder(HWND page, int edit = IDC_OPIMG_FOLDER) {
    char current[kImageFolderTextLimit + 1] = {};
    GetDlgItemTextA(page, edit, current, sizeof current);
    char chosen[MAX_PATH] = {};
    BROWSEINFOA info{};
    info.hwndOwner = page;
    info.pszDisplayName = chosen;
    info.lpszTitle = "";
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    info.lpfn = BrowseCallback;
    // Comes back as `data` in BrowseCallback. Pointing to a local buffer works because
    // SHBrowseForFolderA returns only after the browser has closed.
    info.lParam = reinterpret_cast<LPARAM>(current);
    LPITEMIDLIST picked;
    {
        // Counts the browser as a modal level only while it is open; the block ends the level
        // before the result is used.
        ScopedModalLevel modal;
        picked = SHBrowseForFolderA(&info);
    }
    // Null means the user cancelled; the edit keeps its text.
    if (!picked) return;
    char path[MAX_PATH] = {};
    // SHGetPathFromIDListA expects a buffer of MAX_PATH and fails for an item that is no file
    // system folder. In that case, or when the path is longer than the limit, the edit keeps its
    // text.
    if (SHGetPathFromIDListA(picked, path) && std::strlen(path) <= kImageFolderTextLimit)
        SetDlgItemTextA(page, edit, path);
    // The item list belongs to the caller and was allocated by the shell, so it is released with
    // the COM task allocator, whether or not its path was used.
    CoTaskMemFree(picked);
}

// The box of a refused page is owned by the main window (the sheet is not one of the modal
// levels that own boxes), so the sheet is disabled while it is open and active again after it;
// then the focus goes to the field.
bool ShowPageVerdict(HWND page, const CheckResult& verdict) {
    if (!verdict.Accepted()) {
        HWND sheet = GetParent(page);
        EnableWindow(sheet, FALSE);
        ShowMessage(verdict.message, verdict.argument);
        EnableWindow(sheet, TRUE);
        // Closing a box enables its owner again, here the main window. It has to go back to
        // disabled, because the sheet is still running modally over it.
        if (Shell.main && IsWindowEnabled(Shell.main)) EnableWindow(Shell.main, FALSE);
        SetActiveWindow(sheet);
    }
    // Carries only the control and not the message, so the second step moves the focus without
    // showing the box again.
    CheckResult focus;
    focus.control = verdict.control;
    ShowCheckResult(page, focus);
    return verdict.Accepted();
}

INT_PTR CALLBACK ImagePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SheetRun* run = TakeRun(page, lParam);
        const OptionCopies& c = run->sheet->work;
        SendDlgItemMessageA(page, IDC_OPIMG_FOLDER, EM_LIMITTEXT, kImageFolderTextLimit, 0);
        SetDlgItemTextA(page, IDC_OPIMG_FOLDER, c.imageFolder);
        CheckDlgButton(page, IDC_OPIMG_AUTOSHOW, (c.settingsFlags & kProfileAutoShowImage) ? BST_CHECKED : BST_UNCHECKED);
        // The stored choice is not itself a row number; ImageSizeEntry turns it into the row to
        // select.
        FillComboBox(GetDlgItem(page, IDC_OPIMG_SIZE), kImageSizeNames, kImageSizeEntries, ImageSizeEntry(c.imageSizeChoice));
        return TRUE;
    }
    SheetRun* run = RunOf(page);
    if (!run) return FALSE;
    switch (message) {
    case WM_NOTIFY: {
        auto* nm = reinterpret_cast<NMHDR*>(lParam);
        // Sent when the user changes to another page and also on OK, before PSN_APPLY. Checking
        // here is enough for both ways out, and a refused page stops either.
        if (nm->code == PSN_KILLACTIVE) {
            char folder[kImageFolderTextLimit + 1] = {};
            GetDlgItemTextA(page, IDC_OPIMG_FOLDER, folder, sizeof folder);
            ImagePageInput input;
            input.folder = folder;
            input.autoShow = Checked(page, IDC_OPIMG_AUTOSHOW);
            input.sizeEntry = static_cast<int>(SendDlgItemMessageA(page, IDC_OPIMG_SIZE, CB_GETCURSEL, 0, 0));
            bool accepted = ShowPageVerdict(page, LeaveImagePage(run->sheet, input));
            // TRUE keeps the page active, FALSE lets it go, the reverse of `accepted`.
            SetWindowLongPtrA(page, DWLP_MSGRESULT, accepted ? FALSE : TRUE);
            return TRUE;
        }
        return CommonNotify(page, run, kImagePage, nm);
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_OPIMG_BROWSE && HIWORD(wParam) == BN_CLICKED) {
            BrowseForFolder(page);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

// ---------------------------------------------------------------------------------------------
// "バックアップ"
// ---------------------------------------------------------------------------------------------

INT_PTR CALLBACK BackupPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SheetRun* run = TakeRun(page, lParam);
        const BackupSettings& b = run->sheet->work.backups;
        SendDlgItemMessageA(page, IDC_OPBACKUP_FOLDER, EM_LIMITTEXT, kBackupFolderTextLimit, 0);
        SendDlgItemMessageA(page, IDC_OPBACKUP_KEEP, EM_LIMITTEXT, kBackupNumberTextLimit, 0);
        SendDlgItemMessageA(page, IDC_OPBACKUP_MONTHS, EM_LIMITTEXT, kBackupNumberTextLimit, 0);
        SetDlgItemTextA(page, IDC_OPBACKUP_FOLDER, b.folder);
        SetDlgItemInt(page, IDC_OPBACKUP_KEEP, static_cast<UINT>(b.keepNewest), FALSE);
        SetDlgItemInt(page, IDC_OPBACKUP_MONTHS, static_cast<UINT>(b.keepMonths), FALSE);
        return TRUE;
    }
    SheetRun* run = RunOf(page);
    if (!run) return FALSE;
    switch (message) {
    case WM_NOTIFY: {
        auto* nm = reinterpret_cast<NMHDR*>(lParam);
        if (nm->code == PSN_KILLACTIVE) {
            char folder[kBackupFolderTextLimit + 1] = {}, keep[8] = {}, months[8] = {};
            GetDlgItemTextA(page, IDC_OPBACKUP_FOLDER, folder, sizeof folder);
            // The numbers are taken as text, so an empty field still differs from 0, the value
            // that turns backups off, when LeaveBackupPage judges it.
            GetDlgItemTextA(page, IDC_OPBACKUP_KEEP, keep, sizeof keep);
            GetDlgItemTextA(page, IDC_OPBACKUP_MONTHS, months, sizeof months);
            BackupPageInput input;
            input.folder = folder;
            input.keep = keep;
            input.months = months;
            bool accepted = ShowPageVerdict(page, LeaveBackupPage(run->sheet, input));
            SetWindowLongPtrA(page, DWLP_MSGRESULT, accepted ? FALSE : TRUE);
            return TRUE;
        }
        return CommonNotify(page, run, kBackupPage, nm);
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_OPBACKUP_BROWSE && HIWORD(wParam) == BN_CLICKED) {
            BrowseForFolder(page, IDC_OPBACKUP_FOLDER);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

// Indexed together with kOptionsPages: entry i must be the procedure for template i. A page that
// is moved or added has to change at the same place in both tables.
const DLGPROC kPageProcs[kOptionsPageCount] = {ColourPageProc, DisplayPageProc, ImagePageProc, FieldsPageProc,
                                               BackupPageProc};

}  // namespace

bool RunOptionsSheet(OptionsSheet* sheet) {
    // Lives on this stack frame while the pages hold its address. That holds only because
    // PropertySheetA runs modally and returns after the pages are gone.
    SheetRun run;
    run.sheet = sheet;
    HINSTANCE instance = Shell.instance ? Shell.instance : GetModuleHandleA(nullptr);
    PROPSHEETPAGEA pages[kOptionsPageCount] = {};
    for (int i = 0; i < kOptionsPageCount; ++i) {
        PROPSHEETPAGEA& p = pages[i];
        p.dwSize = sizeof p;
        p.dwFlags = PSP_USETITLE;
        p.hInstance = instance;
        p.pszTemplate = kOptionsPages[i].templateName;
        p.pszTitle = kOptionsPages[i].title;
        p.pfnDlgProc = kPageProcs[i];
        p.lParam = reinterpret_cast<LPARAM>(&run);
    }
    PROPSHEETHEADERA header{};
    header.dwSize = sizeof header;
    // PSH_PROPSHEETPAGE says that `ppsp` is an array of structures and not of page handles.
    // PSH_NOAPPLYNOW removes the Apply button, so PSN_APPLY can only come from OK.
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW;
    header.hwndParent = ModalOwner();
    header.hInstance = instance;
    header.pszCaption = kOptionsCaption;
    header.nPages = kOptionsPageCount;
    header.ppsp = pages;
    // Remembered because the sheet takes the focus; it is given back only if that window still
    // exists afterwards.
    HWND focus = GetFocus();
    INT_PTR result;
    {
        ScopedModalLevel modal;
        result = PropertySheetA(&header);
    }
    if (focus && IsWindow(focus)) SetFocus(focus);
    // PropertySheetA returns 0 for Cancel and -1 on failure. Both conditions are needed: a
    // positive result alone does not show that a page got PSN_APPLY.
    return result > 0 && run.accepted;
}

}  // namespace kv
