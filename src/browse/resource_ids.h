/* Ids of the dialogs and menus of the browsing tools (the staff movie list, search, statistics, calendar and personal information) and of their controls, shared by
   browse/win/browse.rc, the window procedures and the core routines over the forms. windres reads
   this file too, so it holds only plain #defines. Controls whose numbers belong to a dialog's
   definition keep them; controls this program adds take numbers from this subsystem's range,
   2500 to 2599 (docs/dialogs.md). */
#ifndef KINOVAR_BROWSE_RESOURCE_IDS_H
#define KINOVAR_BROWSE_RESOURCE_IDS_H

/* --- MOVLIST --- */
#define IDC_MOVLIST_LIST 1046        /* the movie list box */
#define IDC_MOVLIST_TYPE 1047        /* the staff type filtered by */
#define IDC_MOVLIST_COUNT 1048       /* the number of movies listed */

/* --- MREFMENU --- */
#define IDM_MOVLIST_INCLUDE_ALIASES 40052 /* include aliases */
#define IDM_MOVLIST_EXCLUDE_ALIASES 40053 /* exclude aliases */
#define IDM_MOVLIST_BY_YEAR 40054         /* by production year */
#define IDM_MOVLIST_BY_DATE 40055         /* by viewing date */
#define IDM_MOVLIST_BY_TITLE 40056        /* by title */
#define IDM_MOVLIST_REVERSE 40057         /* reverse */
#define IDM_MOVLIST_PERSONAL_INFO 40038   /* show the personal information */
#define IDM_MOVLIST_TYPE_FIRST 41000      /* + staff type code: the items of the staff type menu */
#define IDM_MOVLIST_ALL_TYPES 41064       /* the staff type menu: all types */

/* --- FIND (the search window) --- */
#define IDC_FIND_COMPLETION 1017     /* the name completion list, hidden until it completes */
#define IDC_FIND_WORD 1020           /* the search word */
#define IDC_FIND_RESULTS 1027        /* the result list */
#define IDC_FIND_RESEARCH 1031       /* 再検索: within the current results */
#define IDC_FIND_COUNT 1033          /* the number of results */
#define IDC_FIND_FOCUS_LIST 1034     /* posted to itself: the focus to the result list */
#define IDC_FIND_ADD_SEARCHER 1115   /* 検索者追加 */
#define IDC_FIND_SEARCHERS 1116      /* the searcher list of 共演共作 */
#define IDC_FIND_SEARCHERS_LABEL 1117
#define IDC_FIND_REMOVE_SEARCHER 1121 /* 選択名を削除 */
#define IDC_FIND_READING 1124        /* the highlighted person's reading while completing */
#define IDC_FIND_TOOLBAR 2500        /* the option buttons */
#define IDB_FIND_OPTIONS 102         /* their three 14x13 images */

/* --- FINDMENU --- */
#define IDM_FIND_TARGET_FIRST 40060  /* + target index: 対象1 */
#define IDM_FIND_TARGET_LAST 40070
#define IDM_FIND_BY_YEAR 40071
#define IDM_FIND_BY_DATE 40072
#define IDM_FIND_BY_NAME 40073
#define IDM_FIND_BY_VALUE 40074
#define IDM_FIND_REVERSE 40075
#define IDM_FIND_CASE 40076
#define IDM_FIND_READINGS 40077
#define IDM_FIND_GENRE 40078
#define IDM_FIND_SUBITEM_FIRST 41000 /* + index: the entries of 対象2 */
#define IDM_FIND_SUBITEM_PLACEHOLDER 41999 /* holds 対象2 open until it is built */
#endif
