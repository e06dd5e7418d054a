// Printing title lists on a Windows printer: the print dialog's hook, the job with its abort
// window and abort procedure, and the page sink that draws the layout on the printer's DC.
#include "output/win/print.h"

#include <cstdio>
#include <cstring>

#include "base/messages.h"
#include "base/profile.h"
#include "base/text.h"
#include "base/win/dialogs.h"
#include "base/win/drawing.h"
#include "base/win/modal_dialog.h"
#include "base/win/shell_state.h"
#include "index/reading.h"
#include "output/export.h"
#include "output/resource_ids.h"
#include "store/commands.h"

namespace kv {

namespace {

// The running job. There is one at a time, and the abort procedure has no parameter of its
// own to reach it by.
struct PrintJob {
    HDC dc = nullptr;
    HWND abortDialog = nullptr;
    bool keepPrinting = true;  // the continue flag; the abort window clears it
    bool stopped = false;      // given up (AbortDoc) after the user's Cancel
};

PrintJob* g_job = nullptr;
// From the print dialog's opening to the end of its job.
bool g_busy = false;

HINSTANCE Module() { return Shell.instance ? Shell.instance : GetModuleHandleA(nullptr); }

// --- the print dialog's hook ---

// A message box over the print dialog. The box is owned by the main window (the dialog is not
// one of RunModalDialog's levels), so the dialog is disabled while it is open, and the main
// window, which the box's end enables again, is disabled again under the dialog; the focus
// comes back to the dialog's control that had it.
class BoxOverDialog {
public:
    explicit BoxOverDialog(HWND dialog) : dialog_(dialog), focus_(GetFocus()) { EnableWindow(dialog_, FALSE); }
    ~BoxOverDialog() {
        EnableWindow(dialog_, TRUE);
        if (Shell.main && IsWindowEnabled(Shell.main)) EnableWindow(Shell.main, FALSE);
        SetActiveWindow(dialog_);
        // the focus back where the user was in the dialog
        if (focus_ && IsWindow(focus_) && IsChild(dialog_, focus_)) SetFocus(focus_);
    }
    BoxOverDialog(const BoxOverDialog&) = delete;
    BoxOverDialog& operator=(const BoxOverDialog&) = delete;

private:
    HWND dialog_;
    HWND focus_;
};

void FillSlotCombo(HWND dialog, int control, int selected) {
    HWND combo = GetDlgItem(dialog, control);
    for (int s = 0; s < kSlotCount; ++s) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(SlotLabels[s]));
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    SendMessageA(combo, CB_SETEXTENDEDUI, TRUE, 0);
}

void FillSizeCombo(HWND dialog) {
    HWND combo = GetDlgItem(dialog, IDC_PRINT_FONT_SIZE);
    for (const char* size : PrintFontSizes) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(size));
    SendMessageA(combo, CB_SETEXTENDEDUI, TRUE, 0);
    char saved[16];
    std::snprintf(saved, sizeof saved, "%u", static_cast<unsigned>(ProfileEnv.printFontSize));
    SetWindowTextA(combo, saved);
}

int CALLBACK AddFace(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM listParam) {
    HWND list = reinterpret_cast<HWND>(listParam);
    if (OfferedInFontLists(*font) &&
        SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(font->lfFaceName)) == LB_ERR)
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(font->lfFaceName));
    return 1;
}

// The faces of the printer chosen in the dialog, with the saved face selected (the first face
// when the printer does not have it).
void FillFaces(HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_PRINT_FONT_FACE);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    char printer[256] = "";
    GetDlgItemTextA(dialog, IDC_PRINT_PRINTER, printer, sizeof printer);
    HDC dc = printer[0] ? CreateDCA("WINSPOOL", printer, nullptr, nullptr) : nullptr;
    if (dc) {
        LOGFONTA all{};
        all.lfCharSet = SHIFTJIS_CHARSET;
        EnumFontFamiliesExA(dc, &all, AddFace, reinterpret_cast<LPARAM>(list), 0);
        DeleteDC(dc);
    }
    char saved[kPrintFaceSize + 1];
    std::memcpy(saved, ProfileEnv.printFontFace, kPrintFaceSize);
    saved[kPrintFaceSize] = 0;
    LRESULT at = saved[0] ? SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(saved))
                          : LB_ERR;
    SendMessageA(list, LB_SETCURSEL, at == LB_ERR ? 0 : static_cast<WPARAM>(at), 0);
}

// The verdict of the check: the message over the dialog, then the focus on the field.
bool ShowVerdict(HWND dialog, const CheckResult& verdict) {
    if (!verdict.Accepted()) {
        BoxOverDialog box(dialog);
        ShowMessage(verdict.message, verdict.argument);
    }
    CheckResult focus;
    focus.control = verdict.control;
    ShowCheckResult(dialog, focus);
    return verdict.Accepted();
}

// OK: the choices read, checked, the size stored and the range confirmed. False keeps the
// dialog open.
bool AcceptChoices(HWND dialog, PrintRequest* request) {
    request->detailed = IsDlgButtonChecked(dialog, IDC_PRINT_DETAILED) == BST_CHECKED;
    request->fromSlot = static_cast<int>(SendDlgItemMessageA(dialog, IDC_PRINT_FROM_SLOT, CB_GETCURSEL, 0, 0));
    request->toSlot = static_cast<int>(SendDlgItemMessageA(dialog, IDC_PRINT_TO_SLOT, CB_GETCURSEL, 0, 0));
    char size[32] = "";
    GetDlgItemTextA(dialog, IDC_PRINT_FONT_SIZE, size, sizeof size);
    request->fontSize = ParsePrintFontSize(size);
    if (!ShowVerdict(dialog, CheckPrintRequest(request))) return false;
    ProfileEnv.printFontSize = static_cast<uint16_t>(request->fontSize);

    request->fontFace[0] = 0;
    HWND list = GetDlgItem(dialog, IDC_PRINT_FONT_FACE);
    LRESULT at = SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (at != LB_ERR && SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(at), 0) < kPrintFaceSize) {
        char face[kPrintFaceSize] = "";
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(face));
        CopyWholeChars(request->fontFace, face, kPrintFaceSize);
    }
    BoxOverDialog box(dialog);
    return ConfirmPrint(*request);
}

// --- the job ---

BOOL CALLBACK AbortProc(HDC, int) {
    MSG msg;
    while (g_job && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // the program is ending: the message loop still has to see it, and the job stops
            PostQuitMessage(static_cast<int>(msg.wParam));
            g_job->keepPrinting = false;
            break;
        }
        if (!g_job->abortDialog || !IsDialogMessageA(g_job->abortDialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    return g_job && g_job->keepPrinting;
}

INT_PTR CALLBACK AbortDialogProc(HWND dialog, UINT message, WPARAM, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        CenterOverOwner(dialog);
        return TRUE;
    case WM_COMMAND:
        if (g_job) g_job->keepPrinting = false;
        return TRUE;
    }
    return FALSE;
}

// The abort window over the main window, the abort procedure on the printer, and the main
// window disabled until the job ends.
void StartAbortDialog(const char* templateName) {
    g_job->keepPrinting = true;
    g_job->abortDialog = CreateDialogParamA(Module(), templateName, Shell.main, AbortDialogProc, 0);
    SetAbortProc(g_job->dc, AbortProc);
    if (g_job->abortDialog) {
        ShowWindow(g_job->abortDialog, SW_SHOW);
        UpdateWindow(g_job->abortDialog);
    }
    if (Shell.main) EnableWindow(Shell.main, FALSE);
}

// The main window enabled before the abort window goes, so that it is the one activated.
void EndAbortDialog() {
    if (Shell.main) EnableWindow(Shell.main, TRUE);
    if (g_job->abortDialog) DestroyWindow(g_job->abortDialog);
    DeleteDC(g_job->dc);
    g_job = nullptr;
}

// The layout's pages on the printer. The abort window is served after every sheet; once the
// user has cancelled, the job is given up and the rest of the layout draws nothing.
class PrinterSink : public PageSink {
public:
    explicit PrinterSink(PrintJob* job) : job_(job) {}
    ~PrinterSink() override {
        if (oldFont_) SelectObject(job_->dc, oldFont_);
        if (font_) DeleteObject(font_);
    }

    void UseFont(const char* face, int height) override { font_ = CreatePrintFont(face, height); }

    bool StartPage() override {
        if (job_->stopped) return true;
        if (::StartPage(job_->dc) <= 0) return Cancelled();
        // a new sheet may come with the DC's attributes reset
        SetBkMode(job_->dc, TRANSPARENT);
        if (font_) {
            HGDIOBJ old = SelectObject(job_->dc, font_);
            if (!oldFont_) oldFont_ = old;
        }
        return true;
    }

    bool EndPage() override {
        if (job_->stopped) return true;
        bool ended = ::EndPage(job_->dc) > 0;
        AbortProc(job_->dc, 0);
        return Cancelled() || ended;
    }

    bool MeasureText(const char* text, int length, int* width, int* height) override {
        SIZE size;
        if (!GetTextExtentPoint32A(job_->dc, text, length, &size)) return false;
        *width = static_cast<int>(size.cx);
        *height = static_cast<int>(size.cy);
        return true;
    }

    void PutText(const PrintBox& box, const char* text, int length, PrintAlign align) override {
        if (job_->stopped) return;
        RECT r{box.left, box.top, box.right, box.bottom};
        DrawTextA(job_->dc, text, length, &r, DT_NOPREFIX | DT_SINGLELINE | static_cast<UINT>(align));
    }

private:
    // True when the user has cancelled: the job is then given up, and the sheet that the
    // printer did not take is no failure of the printer.
    bool Cancelled() {
        if (job_->keepPrinting) return false;
        if (!job_->stopped) AbortDoc(job_->dc);
        job_->stopped = true;
        return true;
    }

    PrintJob* job_;
    HFONT font_ = nullptr;
    HGDIOBJ oldFont_ = nullptr;
};

// StartDoc, the layout on the printer and EndDoc; message 81 when the printer refuses.
void RunJob(PrintJob* job, PrintRequest* request) {
    DOCINFOA doc{};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = CurrentPath;
    SetLastError(0);
    if (StartDocA(job->dc, &doc) <= 0) {
        // the user's Cancel (of the abort window, or of the printer's own question for a file
        // name) is no failure
        if (job->keepPrinting && GetLastError() != ERROR_CANCELLED) ShowMessage(81);
        return;
    }
    // a window of the spooler that StartDoc opened enables its owner when it closes
    if (Shell.main && IsWindowEnabled(Shell.main)) EnableWindow(Shell.main, FALSE);
    request->dotsPerInchX = GetDeviceCaps(job->dc, LOGPIXELSX);
    request->pageWidth = GetDeviceCaps(job->dc, PHYSICALWIDTH);
    request->dotsPerInchY = GetDeviceCaps(job->dc, LOGPIXELSY);
    request->pageHeight = GetDeviceCaps(job->dc, PHYSICALHEIGHT);
    bool failed;
    {
        PrinterSink sink(job);
        failed = PrintList(*request, &sink) != 0;
    }
    if (job->stopped) return;
    // a page the printer refused was reported already; the job is closed all the same
    if (EndDoc(job->dc) <= 0 && !failed && !job->stopped) ShowMessage(81);
}

void FreeDevices(PRINTDLGA* dialog) {
    if (dialog->hDevMode) GlobalFree(dialog->hDevMode);
    if (dialog->hDevNames) GlobalFree(dialog->hDevNames);
    dialog->hDevMode = dialog->hDevNames = nullptr;
}

}  // namespace

HFONT CreatePrintFont(const char* face, int height) { return CreateAreaFont(height, 0, face); }

UINT_PTR CALLBACK PrintHookProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        const PRINTDLGA* pd = reinterpret_cast<const PRINTDLGA*>(lParam);
        SetDialogState(dialog, reinterpret_cast<void*>(pd->lCustData));
        CenterOverOwner(dialog);
        FillSlotCombo(dialog, IDC_PRINT_FROM_SLOT, 0);
        FillSlotCombo(dialog, IDC_PRINT_TO_SLOT, kOtherSlot);
        FillSizeCombo(dialog);
        FillFaces(dialog);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_PRINT_PRINTER:
            // the standard dialog follows the new printer too
            if (HIWORD(wParam) == CBN_SELCHANGE) FillFaces(dialog);
            return FALSE;
        case IDC_PRINT_REFRESH:
            FillFaces(dialog);
            return TRUE;
        case IDOK: {
            PrintRequest* request = DialogState<PrintRequest>(dialog);
            if (!request) return FALSE;
            // accepted: the standard dialog closes itself
            return AcceptChoices(dialog, request) ? FALSE : TRUE;
        }
        }
        break;
    }
    return FALSE;
}

bool PrintJobActive() { return g_busy; }

bool PrintDialog(HWND owner, DWORD flags, const char* templateName, LPPRINTHOOKPROC hook,
                 PrintRequest* request, PRINTDLGA* dialog) {
    if (g_busy) return false;
    *dialog = PRINTDLGA{};
    dialog->lStructSize = sizeof *dialog;
    dialog->hwndOwner = owner;
    dialog->Flags = flags | PD_ENABLEPRINTTEMPLATE | PD_ENABLEPRINTHOOK;
    dialog->nFromPage = 1;
    dialog->nToPage = kLastPrintPage;
    dialog->nMinPage = 1;
    dialog->nMaxPage = kLastPrintPage;
    dialog->nCopies = 1;
    dialog->hInstance = Module();
    dialog->lCustData = reinterpret_cast<LPARAM>(request);
    dialog->lpfnPrintHook = hook;
    dialog->lpPrintTemplateName = templateName;

    g_busy = true;
    BOOL confirmed;
    DWORD error;
    {
        ScopedModalLevel modal;
        HWND focus = GetFocus();
        confirmed = PrintDlgA(dialog);
        error = confirmed ? 0 : CommDlgExtendedError();
        if (focus && IsWindow(focus)) SetFocus(focus);
    }
    g_busy = false;
    if (confirmed && dialog->hDC) return true;
    if (dialog->hDC) DeleteDC(dialog->hDC);
    dialog->hDC = nullptr;
    FreeDevices(dialog);
    if (error || confirmed) ShowMessage(80);
    return false;
}

void PrintTitles() {
    if (g_busy || MarkSameNames()) return;
    HWND focus = GetFocus();
    PrintRequest request;
    PRINTDLGA dialog;
    if (!PrintDialog(ModalOwner(), PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE | PD_RETURNDC, "PRINT",
                     PrintHookProc, &request, &dialog))
        return;
    FreeDevices(&dialog);
    if (dialog.Flags & PD_PAGENUMS) {
        request.fromPage = dialog.nFromPage;
        request.toPage = dialog.nToPage;
    }
    CopyWholeChars(ProfileEnv.printFontFace, request.fontFace[0] ? request.fontFace : kDefaultPrintFace,
                   kPrintFaceSize);

    g_busy = true;
    PrintJob job;
    job.dc = dialog.hDC;
    g_job = &job;
    StartAbortDialog("ABORTDLG");
    RunJob(&job, &request);
    EndAbortDialog();
    g_busy = false;
    if (focus && IsWindow(focus) && IsWindowEnabled(focus)) SetFocus(focus);
}

void OnPrint(HWND, WPARAM, LPARAM) { PrintTitles(); }

}  // namespace kv
