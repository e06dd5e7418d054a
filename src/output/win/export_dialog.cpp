// The text export's save dialog and command.
#include "output/win/export_dialog.h"

#include "base/messages.h"
#include "output/export.h"
#include "output/resource_ids.h"
#include "store/commands.h"
#include "store/file.h"
#include "store/status.h"
#include "store/win/file_dialog.h"

namespace kv {

namespace {

// Changes only the given bit; the other flags kept in StatusWord, such as kStatusMemoEditing, stay
// as they are.
void SetOption(uint32_t bit, bool on) {
    if (on) {
        StatusWord |= bit;
    } else {
        StatusWord &= ~bit;
    }
}

// The hook of the dialog's TXOUT part: `dialog` is that part, a child of the file dialog.
UINT_PTR CALLBACK ExportDialogHook(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
    // Only WM_NOTIFY carries an OFNOTIFYA behind lParam; other messages must leave before the
    // cast.
    if (message != WM_NOTIFY) return 0;
    const OFNOTIFYA* notify = reinterpret_cast<const OFNOTIFYA*>(lParam);
    switch (notify->hdr.code) {
    case CDN_INITDONE:
        CheckDlgButton(dialog, IDC_TXOUT_MEMOS, BST_CHECKED);
        CheckDlgButton(dialog, IDC_TXOUT_PERSONS, BST_CHECKED);
        break;
    case CDN_FILEOK:
        // The boxes are read while their window still exists. Cancel sends no CDN_FILEOK, so the
        // stored bits then keep their earlier values.
        SetOption(kStatusExportMemos, IsDlgButtonChecked(dialog, IDC_TXOUT_MEMOS) == BST_CHECKED);
        SetOption(kStatusExportPersons, IsDlgButtonChecked(dialog, IDC_TXOUT_PERSONS) == BST_CHECKED);
        break;
    }
    // Zero lets the dialog carry on; after CDN_FILEOK a nonzero result could hold it open.
    return 0;
}

}  // namespace

bool RunExportFileDialog(char path[260]) {
    static const FileDialogExtension txout = {"TXOUT", ExportDialogHook};
    // The filter is a pair of description and pattern, each ended by a NUL; the literal's own
    // final NUL adds the empty string that ends the list.
    return FileDialog(path, kFileDialogExport | kFileDialogSave, "テキストファイルとして保存", "*.txt\0*.txt\0", &txout);
}

void OnExportText(HWND, WPARAM, LPARAM) {
    if (Catalogue.handle == kNoFile) return;
    if (StatusWord & kStatusMemoEditing) {
        ShowMessage(34);
        return;
    }
    char path[260];
    if (MakeOutputName(path, ".txt")) return;
    if (!RunExportFileDialog(path)) return;
    // The bits must be tested after the dialog returns, because its hook sets them on OK.
    ExportText(path, (StatusWord & kStatusExportMemos) != 0, (StatusWord & kStatusExportPersons) != 0);
}

namespace {

// Carry the choices from the hook to RunHtmlExport. They outlive the dialog, but CDN_INITDONE
// checks both boxes again, so an earlier choice is not offered the next time.
bool g_htmlMemos = true, g_htmlImages = true;

UINT_PTR CALLBACK HtmlDialogHook(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_NOTIFY) return 0;
    const OFNOTIFYA* notify = reinterpret_cast<const OFNOTIFYA*>(lParam);
    switch (notify->hdr.code) {
    case CDN_INITDONE:
        CheckDlgButton(dialog, IDC_HTOUT_MEMOS, BST_CHECKED);
        CheckDlgButton(dialog, IDC_HTOUT_IMAGES, BST_CHECKED);
        break;
    case CDN_FILEOK:
        g_htmlMemos = IsDlgButtonChecked(dialog, IDC_HTOUT_MEMOS) == BST_CHECKED;
        g_htmlImages = IsDlgButtonChecked(dialog, IDC_HTOUT_IMAGES) == BST_CHECKED;
        break;
    }
    return 0;
}

}  // namespace

void RunHtmlExport(HWND, HtmlRankingSource ranking) {
    if (Catalogue.handle == kNoFile) return;
    if (StatusWord & kStatusMemoEditing) {
        ShowMessage(34);
        return;
    }
    char path[260];
    if (MakeOutputName(path, "")) return;
    static const FileDialogExtension htout = {"HTOUT", HtmlDialogHook};
    // the pattern "*" gives no default extension: the name is the folder's
    if (!FileDialog(path, kFileDialogExport | kFileDialogSave, "HTML形式で保存（作成するフォルダの名前）", "フォルダ\0*\0", &htout))
        return;
    // Built only after the dialog was confirmed, when the hook has stored this run's choices.
    HtmlOptions options;
    options.memos = g_htmlMemos;
    options.images = g_htmlImages;
    options.ranking = ranking;
    ExportHtml(path, options);
}

}  // namespace kv
