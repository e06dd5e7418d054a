/* Ids of the dialogs and menus of the options (the pages of the options property sheet) and
   of their controls, shared by options/win/options.rc, the window procedures and the core
   routines over the forms. windres reads this file too, so it holds only plain #defines.
   Controls whose numbers belong to a dialog's definition keep them; controls this program adds
   take numbers from this subsystem's range, 2400 to 2499 (docs/dialogs.md). The pages'
   controls all keep the numbers of their definitions but those of OPBACKUP, which this
   program adds. */
#ifndef KINOVAR_OPTIONS_RESOURCE_IDS_H
#define KINOVAR_OPTIONS_RESOURCE_IDS_H

/* --- OPCOLOR: colours and fonts of the six targets --- */
#define IDC_OPCOLOR_PREVIEW 1070     /* static: the preview */
#define IDC_OPCOLOR_TARGET 1071      /* button: the current target's name, steps to the next */
#define IDC_OPCOLOR_BACKGROUND 1072  /* combo: background colour, owner-drawn */
#define IDC_OPCOLOR_TEXT 1073        /* combo: text colour, owner-drawn */
#define IDC_OPCOLOR_SIZE 1078        /* combo: font size */
#define IDC_OPCOLOR_FACE 1079        /* list: font face */

/* --- OPIMG: the image folder and how images are shown --- */
#define IDC_OPIMG_AUTOSHOW 1074      /* check: show images automatically */
#define IDC_OPIMG_FOLDER 1075        /* edit: the image folder */
#define IDC_OPIMG_BROWSE 1076        /* button: the folder browser */
#define IDC_OPIMG_SIZE 1077          /* combo: display size */

/* --- OPDSPSEL: how the movie information is shown --- */
#define IDC_OPDSPSEL_HIDEGENRES 1081
#define IDC_OPDSPSEL_HIDESUPPLEMENT 1082
#define IDC_OPDSPSEL_YEARCOUNTRY 1083
#define IDC_OPDSPSEL_GENRE2FOLLOWS 1084
#define IDC_OPDSPSEL_ONEPERLINE 1085
#define IDC_OPDSPSEL_DELIMITER 1086  /* edit: the staff name delimiter */
#define IDC_OPDSPSEL_TABWIDTH4 1087

/* --- OPADDITM: the optional fields of the movie dialog --- */
#define IDC_OPADDITM_GENRE1 1088
#define IDC_OPADDITM_GENRE2 1089
#define IDC_OPADDITM_SUPPLEMENT 1090
#define IDC_OPADDITM_PERSONALINFO 1091
#define IDC_OPADDITM_NOTODAY 1092
#define IDC_OPADDITM_STAFFMEMO 1093

/* --- OPBACKUP: the dated backups of the catalogue --- */
#define IDC_OPBACKUP_FOLDER 2400   /* edit: the backup folder, empty for the default */
#define IDC_OPBACKUP_BROWSE 2401
#define IDC_OPBACKUP_KEEP 2402     /* edit: backups kept newest first; 0 turns them off */
#define IDC_OPBACKUP_MONTHS 2403   /* edit: months of which the oldest is kept */

#endif
