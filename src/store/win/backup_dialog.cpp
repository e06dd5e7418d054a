// File > バックアップから復元: the list of the open catalogue's backups (BACKUPLIST), newest
// first, and the restore of the one chosen.
#include "store/win/file_commands.h"

#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "base/messages.h"
#include "base/win/dialogs.h"
#include "base/win/modal_dialog.h"
#include "store/backup.h"
#include "store/commands.h"
#include "store/file.h"
#include "store/resource_ids.h"
#include "store/status.h"

namespace kv {

namespace {

struct BackupChoice {
    const std::vector<BackupEntry>* list;
    const char* folder;
    int chosen = -1;
};

struct Column {
    const char* title;
    int width;   // dialog units
    int format;
};
const Column kColumns[] = {
    {"日付", 52, LVCFMT_LEFT},
    {"時刻", 40, LVCFMT_LEFT},
    {"サイズ", 54, LVCFMT_RIGHT},
    {"映画数", 36, LVCFMT_RIGHT},
};

void FillList(HWND dialog, HWND list, const std::vector<BackupEntry>& backups) {
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
    for (int i = 0; i < static_cast<int>(sizeof kColumns / sizeof kColumns[0]); ++i) {
        RECT r = {0, 0, kColumns[i].width, 8};
        MapDialogRect(dialog, &r);
        LVCOLUMNA c{};
        c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
        c.fmt = kColumns[i].format;
        c.cx = r.right;
        c.pszText = const_cast<char*>(kColumns[i].title);
        c.iSubItem = i;
        SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&c));
    }
    for (int row = 0; row < static_cast<int>(backups.size()); ++row) {
        BackupRowTexts t = FormatBackupRow(backups[static_cast<size_t>(row)]);
        char* cells[] = {t.date, t.time, t.size, t.movies};
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.pszText = cells[0];
        SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        for (int col = 1; col < 4; ++col) {
            item.iSubItem = col;
            item.pszText = cells[col];
            SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        }
    }
    ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

INT_PTR CALLBACK BackupListProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        SetDialogState(dialog, reinterpret_cast<void*>(lParam));
        BackupChoice* c = DialogState<BackupChoice>(dialog);
        SetDlgItemTextA(dialog, IDC_BACKUPS_CATALOGUE, DisplayNameOf(CurrentPath));
        SetDlgItemTextA(dialog, IDC_BACKUPS_FOLDER, c->folder);
        HWND list = GetDlgItem(dialog, IDC_BACKUPS_LIST);
        FillList(dialog, list, *c->list);
        CenterOverOwner(dialog);
        SetFocus(list);
        return FALSE;
    }
    case WM_NOTIFY: {
        auto* nm = reinterpret_cast<NMHDR*>(lParam);
        if (nm->idFrom == IDC_BACKUPS_LIST && nm->code == NM_DBLCLK) {
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
            return TRUE;
        }
        return FALSE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: {
            BackupChoice* c = DialogState<BackupChoice>(dialog);
            int row = ListView_GetNextItem(GetDlgItem(dialog, IDC_BACKUPS_LIST), -1, LVNI_SELECTED);
            if (row < 0) {
                MessageBeep(0);
                return TRUE;
            }
            c->chosen = row;
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

}  // namespace

void OnRestoreBackup(HWND, WPARAM, LPARAM) {
    if (StatusWord & kStatusMemoEditing) {
        ShowMessage(34);
        return;
    }
    if (Catalogue.handle == kNoFile) return;
    char folder[260];
    std::vector<BackupEntry> list;
    if (BackupFolderOf(CurrentPath, Backups, folder)) list = ListBackups(CurrentPath, folder, true);
    if (list.empty()) {
        ShowMessage(96);
        return;
    }
    BackupChoice choice;
    choice.list = &list;
    choice.folder = folder;
    if (RunModalDialog("BACKUPLIST", BackupListProc, reinterpret_cast<LPARAM>(&choice)) != IDOK || choice.chosen < 0)
        return;
    RestoreOpenCatalogue(list[static_cast<size_t>(choice.chosen)]);
}

}  // namespace kv
