/* Ids of the editing dialogs and menus (the movie dialog ADD_ITEM, memo, staff information,
   aliases, item names, the genre tree, the name-change question $MSGCHGNAME, the attribute
   question $SELITEMATR) and of their controls, shared by edit/win/edit.rc, the window
   procedures and the core routines that name controls (the name completion also works in the
   search window FIND, whose controls it names here). windres reads this file too, so it holds
   only plain #defines. Controls whose numbers belong to a dialog's definition keep them;
   controls this program adds take numbers from this subsystem's range, 2300 to 2399
   (docs/dialogs.md). */
#ifndef KINOVAR_EDIT_RESOURCE_IDS_H
#define KINOVAR_EDIT_RESOURCE_IDS_H

/* --- ADD_ITEM --- */
#define IDC_ADDITEM_TITLE 1000
#define IDC_ADDITEM_READING 1001
#define IDC_ADDITEM_VIEWING_DATE 1002
#define IDC_ADDITEM_SUPPLEMENT 1003   /* supplementary information, with detail items */
#define IDC_ADDITEM_GENRE1 1004
#define IDC_ADDITEM_GENRE2 1005
#define IDC_ADDITEM_YEAR 1006
#define IDC_ADDITEM_COUNTRY 1007
#define IDC_ADDITEM_STAFF_TYPE 1008
#define IDC_ADDITEM_STAFF_READING 1009
#define IDC_ADDITEM_STAFF_NAME 1010
#define IDC_ADDITEM_PERSONAL_INFO 1011 /* personal information, with detail items */
#define IDC_ADDITEM_STAFF_MEMO 1012
#define IDC_ADDITEM_APPLY_STAFF 1013
#define IDC_ADDITEM_STAFF_LIST 1014   /* the report-style staff list */
#define IDC_ADDITEM_IMAGE 1015
#define IDC_ADDITEM_BROWSE_IMAGE 1016
#define IDC_ADDITEM_CLEAR_STAFF 1114
#define IDC_ADDITEM_HEADING 1124      /* the staff heading; the completion list's reading label */
/* the staff list's context menu entry, which the dialog gets as a command */
#define IDM_ADDITEM_DELETE_STAFF 40017

/* --- $MSGCHGNAME --- */
#define IDC_MSGCHGNAME_OLD_NAME 1101
#define IDC_MSGCHGNAME_OLD_READING 1102
#define IDC_MSGCHGNAME_NEW_NAME 1103
#define IDC_MSGCHGNAME_NEW_READING 1104
#define IDC_MSGCHGNAME_NEW_PERSON 1105

/* --- the completion list, in ADD_ITEM and FIND --- */
#define IDC_COMPLETION_LIST 1017

/* --- FIND (the controls name completion uses) --- */
#define IDC_FIND_WORD 1020
#define IDC_FIND_RESULTS 1027
#define IDC_FIND_READING 1124

/* --- EDITSINFO --- */
#define IDC_EDITSINFO_READING 1128   /* reading, limit 254 */
#define IDC_EDITSINFO_NAME 1129      /* name, limit 128 */
#define IDC_EDITSINFO_INFO 1130      /* personal information, multi-line, limit 509 */
#define IDC_EDITSINFO_INFO_LABEL 1131 /* the label of the information box */

/* --- EDITSMEMO --- */
#define IDC_EDITSMEMO_LIST 1110      /* report-style list view with label editing */

/* --- ALIAS --- */
#define IDC_ALIAS_REP_NAMES 1049     /* names of the representative side */
#define IDC_ALIAS_OTHER_NAMES 1050   /* names of the other-name side */
#define IDC_ALIAS_REP_READING 1051
#define IDC_ALIAS_OTHER_READING 1052
#define IDC_ALIAS_REP_SLOTS 1053     /* kana column list of the representative side */
#define IDC_ALIAS_OTHER_SLOTS 1054
#define IDC_ALIAS_MEMBERS 1055       /* the alias box: the group's other names */

/* --- ALIASCAN --- */
#define IDC_ALIASCAN_GROUPS 1049     /* the list of groups */
#define IDC_ALIASCAN_MEMBERS 1055
#define IDC_ALIASCAN_REMOVE 1056     /* remove the chosen group */

/* --- EDITSTYPE --- */
#define IDC_EDITSTYPE_NAMES 1096     /* drag list */
#define IDC_EDITSTYPE_EDIT 1097      /* limit 27 */
#define IDC_EDITSTYPE_RENAME 1098    /* apply the rename */
#define IDC_EDITSTYPE_TARGET 1099    /* the edit target */
#define IDC_EDITSTYPE_TEXT 1106      /* attribute: text */
#define IDC_EDITSTYPE_NUMBER 1107    /* attribute: number */
#define IDC_EDITSTYPE_DATE 1108      /* attribute: date */

/* --- $SELITEMATR --- */
#define IDC_SELITEMATR_TEXT 1106
#define IDC_SELITEMATR_NUMBER 1107
#define IDC_SELITEMATR_DATE 1108
#define IDC_SELITEMATR_NAME 1109

/* --- IMPORT: the import's preview --- */
#define IDC_IMPORT_LIST 2300         /* the file's movies (report list view) */
#define IDC_IMPORT_READING 2301      /* the selected movie's reading */
#define IDC_IMPORT_SET_READING 2302  /* ﾌﾘｶﾞﾅ変更 */
#define IDC_IMPORT_PROGRESS 2303
#define IDC_IMPORT_COUNTS 2304
#define IDC_IMPORT_RUN 2305          /* 取り込む */

/* --- TREE: the genre tree window --- */
#define IDC_TREE_TREE 1035           /* the tree view */

#endif
