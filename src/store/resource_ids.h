/* Ids of the store's dialogs and their controls, shared by store/win/store.rc, the dialog
   procedures and the core routines over the dialogs' forms (a check names the control to
   focus). windres reads this file too, so it holds only plain #defines. Controls whose numbers
   belong to the dialog's definition keep them; controls this program adds take numbers from
   the store's range, 2100 to 2199 (docs/dialogs.md). */
#ifndef KINOVAR_STORE_RESOURCE_IDS_H
#define KINOVAR_STORE_RESOURCE_IDS_H

/* --- $ERR_FILE: the load's severe-error question --- */
#define IDC_ERRFILE_FORCE 1    /* "強制的に読み込む" (IDOK) */
#define IDC_ERRFILE_ABANDON 2  /* "中止" (IDCANCEL) */
#define IDC_ERRFILE_TEXT 1066  /* the error text */

/* --- ERR_RECOV: the load's progress window --- */
#define IDC_ERRRECOV_BAR 1065  /* progress bar */
#define IDC_ERRRECOV_TEXT 1066 /* what the load is doing */

/* --- BACKUPLIST: the backups of the open catalogue (File > バックアップから復元) --- */
#define IDC_BACKUPS_CATALOGUE 2100 /* static: the catalogue's file name */
#define IDC_BACKUPS_LIST 2101      /* list view: date, time, size, movies; newest first */
#define IDC_BACKUPS_FOLDER 2102    /* static: the backup folder */

#endif
