/* Ids of the dialogs and menus of the browsing tools (the staff movie list, search, statistics,
   calendar and personal information) and of their controls, shared by browse/win/browse.rc, the
   window procedures and the core routines over the forms. windres reads this file too, so it
   holds only plain #defines. Controls whose numbers belong to a dialog's definition keep them;
   controls this program adds take numbers from this subsystem's range, 2500 to 2599
   (docs/dialogs.md). */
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

/* --- FILEINFO (statistics) --- */
#define IDC_FILEINFO_TEXT 1040           /* the file information text */
#define IDC_FILEINFO_RANKING 1041        /* the ranking lines */
#define IDC_FILEINFO_STAFF_TYPE 1042     /* the staff type ranked */
#define IDC_FILEINFO_YEARS 1043          /* movies per year */
#define IDC_FILEINFO_BY_VIEWING 1044     /* count by viewing year */
#define IDC_FILEINFO_BY_PRODUCTION 1045  /* count by production year */

/* --- CALEN (viewing-date calendar) --- */
#define IDC_CALEN_YEAR 1133              /* year combo */
#define IDC_CALEN_MONTH 1134             /* month combo */
#define IDC_CALEN_LIST 1136              /* the chosen day's movies */
#define IDC_CALEN_OLDER 1137             /* the button to the older month */
#define IDC_CALEN_NEWER 1138             /* the button to the newer month */
#define IDC_CALEN_YEAR_LABEL 2500
#define IDC_CALEN_MONTH_LABEL 2501

/* --- PERSONAL (personal information) --- */
#define IDC_PERSONAL_TEXT 1095           /* the read-only text */

/* The command a list window posts to itself to put the focus on its list. */
#define IDC_LIST_PANE_FOCUS 1034
#endif
