/* Ids of the editing dialogs and menus (the movie dialog ADD_ITEM, memo, staff information,
   aliases, item names, the genre tree, the attribute question $SELITEMATR) and of their
   controls, shared by edit/win/edit.rc, the window procedures and the core routines that name
   controls (the name completion also works in the search window FIND, whose controls it names
   here). windres reads this file too, so it holds only plain #defines. Controls whose numbers
   belong to a dialog's definition keep them; controls this program adds take numbers from
   this subsystem's range, 2300 to 2399 (docs/dialogs.md). */
#ifndef KINOVAR_EDIT_RESOURCE_IDS_H
#define KINOVAR_EDIT_RESOURCE_IDS_H

/* --- ADD_ITEM --- */
#define IDC_ADDITEM_VIEWING_DATE 1002
#define IDC_ADDITEM_SUPPLEMENT 1003   /* supplementary information, with detail items */
#define IDC_ADDITEM_STAFF_READING 1009
#define IDC_ADDITEM_STAFF_NAME 1010
#define IDC_ADDITEM_PERSONAL_INFO 1011 /* personal information, with detail items */
#define IDC_ADDITEM_STAFF_MEMO 1012
#define IDC_ADDITEM_APPLY_STAFF 1013
#define IDC_ADDITEM_CLEAR_STAFF 1114
#define IDC_ADDITEM_HEADING 1124      /* the staff heading; the completion list's reading label */

/* --- the completion list, in ADD_ITEM and FIND --- */
#define IDC_COMPLETION_LIST 1017

/* --- FIND (the controls name completion uses) --- */
#define IDC_FIND_WORD 1020
#define IDC_FIND_RESULTS 1027
#define IDC_FIND_READING 1124

/* --- $SELITEMATR --- */
#define IDC_SELITEMATR_TEXT 1106
#define IDC_SELITEMATR_NUMBER 1107
#define IDC_SELITEMATR_DATE 1108
#define IDC_SELITEMATR_NAME 1109

#endif
