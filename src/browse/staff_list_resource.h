/* Control and menu identifiers of the staff movie list (dialog MOVLIST, menu MREFMENU) that its
   core names. Plain #defines only, so that windres can read this file as well. */
#ifndef KINOVAR_BROWSE_STAFF_LIST_RESOURCE_H
#define KINOVAR_BROWSE_STAFF_LIST_RESOURCE_H

/* --- MOVLIST --- */
#define IDC_MOVLIST_LIST 1046        /* the movie list box */
#define IDC_MOVLIST_TYPE 1047        /* the staff type filtered by */
#define IDC_MOVLIST_COUNT 1048       /* the number of movies listed */

/* --- MREFMENU --- */
#define IDM_MOVLIST_INCLUDE_ALIASES 40052 /* "別名を含める(&A)" */
#define IDM_MOVLIST_EXCLUDE_ALIASES 40053 /* "別名を含めない(&N)" */
#define IDM_MOVLIST_BY_YEAR 40054         /* "製作年順(&P)" */
#define IDM_MOVLIST_BY_DATE 40055         /* "鑑賞日順(&S)" */
#define IDM_MOVLIST_BY_TITLE 40056        /* "題名順(&T)" */
#define IDM_MOVLIST_REVERSE 40057         /* "逆順(&I)" */
#define IDM_MOVLIST_PERSONAL_INFO 40038   /* "個人情報の表示(&V)" */
#define IDM_MOVLIST_TYPE_FIRST 41000      /* + staff type code: the items of "ｽﾀｯﾌ種別(&T)" */
#define IDM_MOVLIST_ALL_TYPES 41064       /* "&0 全種別" */

#endif
