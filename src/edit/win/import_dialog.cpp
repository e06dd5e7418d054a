// The import command and its preview dialog IMPORT.
#include "edit/win/import_dialog.h"

#include <commctrl.h>

#include <string>

#include "base/messages.h"
#include "base/win/dialogs.h"
#include "base/win/modal_dialog.h"
#include "edit/movie_commands.h"
#include "edit/resource_ids.h"
#include "edit/win/movie_handlers.h"
#include "platform/platform.h"
#include "store/commands.h"
#include "store/file.h"
#include "store/status.h"
#include "store/win/file_dialog.h"

namespace kv {

// Picks a text file, reads it whole, parses and checks it, then shows the result in a modal
// preview whose state lives on the caller's stack. The dialog procedure edits readings through the
// import core and redraws from the file record, so the record, not the list, holds the truth. List
// row numbers equal indexes into `movies`, which both the selection and the reading edit rely on.
// Once the import has run, `done` shuts off further edits and runs, and the counts travel back to
// the command, which shows the last stored movie.
ReadingSource ImportReadings = nullptr;

namespace {

// Borrows the file from the caller of `RunImportDialog`, which must keep it alive until the dialog
// ends. `counts` is filled only by the run, and `done` is set then whether or not any movie was
// stored.
struct ImportDialogState {
    ImportFile* file;
    ImportOptions options;
    ImportCounts counts;
    bool done;
};

// The list view copies the text during the send, so a temporary string may be passed and the cast
// never leads to a write.
void SetCellText(HWND list, int row, int column, const std::string& text) {
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = const_cast<char*>(text.c_str());
    SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

// Serves both the first fill and each refresh after a reading was set. Rows already present are
// reused instead of deleted, so the selection and scroll position survive a refresh. Redrawing is
// off meanwhile to avoid flicker, which is why the list must be invalidated at the end.
void FillRows(HWND dialog, const ImportDialogState* s) {
    HWND list = GetDlgItem(dialog, IDC_IMPORT_LIST);
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    int rows = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (size_t i = 0; i < s->file->movies.size(); ++i) {
        const ImportMovie& m = s->file->movies[i];
        int row = static_cast<int>(i);
        // Column 0 can only be given by the insertion itself here; on a refresh the title stays as
        // it was and columns from 1 on are written again.
        if (row >= rows) {
            LVITEMA item{};
            item.mask = LVIF_TEXT;
            item.iItem = row;
            std::string title = ImportColumnText(m, 0);
            item.pszText = const_cast<char*>(title.c_str());
            SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        }
        for (int c = 1; c < kImportColumns; ++c) SetCellText(list, row, c, ImportColumnText(m, c));
    }
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    SetDlgItemTextA(dialog, IDC_IMPORT_COUNTS, ImportCountsText(CountImport(*s->file), false).c_str());
    EnableWindow(GetDlgItem(dialog, IDC_IMPORT_RUN), CountImport(*s->file).imported > 0);
}

// The search starts before the first row, and the answer is -1 when nothing is selected.
int SelectedRow(HWND dialog) {
    return static_cast<int>(SendDlgItemMessageA(dialog, IDC_IMPORT_LIST, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

struct ProgressTarget {
    HWND bar;
    // The percentage last sent to the bar; it starts at -1 so that even 0 is sent.
    int shown;
};

void StepProgress(int done, int total, void* context) {
    auto* p = static_cast<ProgressTarget*>(context);
    // a bounded rate: the bar moves by whole hundredths
    int now = total ? done * 100 / total : 100;
    if (now == p->shown) return;
    p->shown = now;
    SendMessageA(p->bar, PBM_SETPOS, static_cast<WPARAM>(now), 0);
}

void RunImport(HWND dialog, ImportDialogState* s) {
    char backup[260];
    // A nonzero result means failure. Nothing has been written yet and `done` is still false, so
    // the user can try again from the same preview.
    if (BackupBeforeImport(CurrentPath, backup)) {
        ShowPlainMessage("カタログのバックアップを作れません。インポートを中止しました", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    HWND bar = GetDlgItem(dialog, IDC_IMPORT_PROGRESS);
    SendMessageA(bar, PBM_SETRANGE32, 0, 100);
    ProgressTarget target{bar, -1};
    User().WaitCursor(true);
    WriteImport(s->file, s->options, &s->counts, StepProgress, &target);
    User().WaitCursor(false);
    s->done = true;
    SendMessageA(bar, PBM_SETPOS, 100, 0);
    SetDlgItemTextA(dialog, IDC_IMPORT_COUNTS, ImportCountsText(s->counts, true).c_str());
    // The run button is disabled while it may hold the focus, so the default button and the focus
    // move to the close button below; otherwise the keyboard would be left on a dead control.
    for (int id : {IDC_IMPORT_RUN, IDC_IMPORT_READING, IDC_IMPORT_SET_READING}) EnableWindow(GetDlgItem(dialog, id), FALSE);
    SetDlgItemTextA(dialog, IDCANCEL, "閉じる");
    SendMessageA(dialog, DM_SETDEFID, IDCANCEL, 0);
    SetFocus(GetDlgItem(dialog, IDCANCEL));
}

INT_PTR CALLBACK ImportProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        // The state is attached before the list is filled, because inserting rows and setting
        // their texts already sends notifications to this procedure.
        SetDialogState(dialog, reinterpret_cast<void*>(lParam));
        auto* s = DialogState<ImportDialogState>(dialog);
        HWND list = GetDlgItem(dialog, IDC_IMPORT_LIST);
        SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
        static const int widths[kImportColumns] = {140, 110, 80, 85, 320};
        for (int c = 0; c < kImportColumns; ++c) {
            LVCOLUMNA col{};
            col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
            col.cx = widths[c];
            col.iSubItem = c;
            col.pszText = const_cast<char*>(kImportColumnHeadings[c]);
            SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
        }
        FillRows(dialog, s);
        // 254 bytes and the terminating NUL fit the 256-byte buffer that the set-reading command
        // uses.
        SendDlgItemMessageA(dialog, IDC_IMPORT_READING, EM_LIMITTEXT, 254, 0);
        CenterOverOwner(dialog);
        return TRUE;
    }
    case WM_NOTIFY: {
        const NMHDR* h = reinterpret_cast<const NMHDR*>(lParam);
        if (h->idFrom == IDC_IMPORT_LIST && h->code == LVN_ITEMCHANGED) {
            const NMLISTVIEW* n = reinterpret_cast<const NMLISTVIEW*>(lParam);
            // Only the change from unselected to selected counts. Text changes made by `FillRows`
            // and the row losing its selection arrive under the same code and must not overwrite
            // the reading box.
            if ((n->uNewState & LVIS_SELECTED) && !(n->uOldState & LVIS_SELECTED)) {
                auto* s = DialogState<ImportDialogState>(dialog);
                SetDlgItemTextA(dialog, IDC_IMPORT_READING, s->file->movies[static_cast<size_t>(n->iItem)].reading.c_str());
            }
        }
        break;
    }
    case WM_COMMAND: {
        auto* s = DialogState<ImportDialogState>(dialog);
        switch (LOWORD(wParam)) {
        case IDC_IMPORT_SET_READING: {
            int row = SelectedRow(dialog);
            if (row < 0 || s->done) return TRUE;
            char reading[256];
            GetDlgItemTextA(dialog, IDC_IMPORT_READING, reading, sizeof reading);
            // The options of the first check are passed again, so the changed movie is judged by
            // the same rules; the refill then shows its new row, the new counts and whether the
            // run button is usable.
            SetImportReading(s->file, row, reading, s->options);
            FillRows(dialog, s);
            return TRUE;
        }
        case IDC_IMPORT_RUN:
            if (!s->done) RunImport(dialog, s);
            return TRUE;
        case IDCANCEL:
            // Also reached with Esc. Closing after a run that stored nothing still answers
            // IDCANCEL, as does leaving without a run.
            EndDialog(dialog, s->done && s->counts.imported ? IDOK : IDCANCEL);
            return TRUE;
        }
        break;
    }
    }
    return FALSE;
}

// Appends to `out` in pieces of 16384 bytes: a file of 40000 bytes gives 16384, 16384 and 7232,
// then a read of 0 bytes ends the loop with success. After a failed read `out` may hold the
// beginning of the file, so it is to be used only when the result is true.
bool ReadWholeFile(const char* path, std::string* out) {
    OsFile f;
    if (!Sys().OpenFile(path, kAccessRead, kOpenExisting, kAttrNormal, &f)) return false;
    char buf[1 << 14];
    uint32_t got = 0;
    bool ok = true;
    while ((ok = Sys().ReadFile(f, buf, sizeof buf, &got)) && got) out->append(buf, got);
    Sys().CloseFile(f);
    return ok;
}

}  // namespace

// The state can live on this stack frame because the modal call returns only after the dialog has
// ended. `counts` is overwritten in either case, with the initial values when no import ran.
INT_PTR RunImportDialog(ImportFile* file, const ImportOptions& options, ImportCounts* counts) {
    ImportDialogState s{file, options, ImportCounts{}, false};
    INT_PTR end = RunModalDialog("IMPORT", ImportProc, reinterpret_cast<LPARAM>(&s));
    *counts = s.counts;
    return end;
}

void OnImport(HWND, WPARAM, LPARAM) {
    if (Catalogue.handle == kNoFile) return;
    if (StatusWord & kStatusMemoEditing) {
        ShowMessage(34);
        return;
    }
    if (!MovieCommandsAllowed()) return;
    char path[260] = "";
    if (!FileDialog(path, kFileDialogOpen, "インポート", "CSV・テキスト(*.csv;*.txt)\0*.csv;*.txt\0すべて(*.*)\0*.*\0"))
        return;
    std::string bytes;
    ImportFile file;
    if (!ReadWholeFile(path, &bytes)) {
        ShowPlainMessage("ファイルを読み込めません", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // A nonzero result is a refusal, with the reason in `file.error`.
    if (ParseImport(bytes, ImportFormat::kDetect, &file)) {
        std::string text = "インポートできないファイルです (" + file.error + ")";
        ShowPlainMessage(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    ImportOptions options;
    options.readingOf = ImportReadings;
    options.skipBad = true;  // the preview shows the movies that are refused; the others go in
    // Must come before the dialog, which shows and counts the check's findings as soon as it
    // opens.
    CheckImport(&file, options);
    ImportCounts counts;
    RunImportDialog(&file, options, &counts);
    // The dialog's answer is not needed: `lastMovie` stays `kNull` unless a movie was stored, and
    // then the index is left as it was.
    if (counts.lastMovie != kNull) CarryOutStoredMovie(ShowStoredMovie(counts.lastMovie));
}

}  // namespace kv
