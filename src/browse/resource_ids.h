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
#endif
