/* Identifiers shared by the code of Kinovar.exe and kinovar.rc, grouped by kind. windres reads
   this file too, so it holds only plain #defines. Named resources ("MOVIE_MENU", "MOVIEACC")
   are looked up by their names. */
#ifndef KINOVAR_RESOURCES_RESOURCE_H
#define KINOVAR_RESOURCES_RESOURCE_H

/* --- icons --- */
#define IDI_MOVIE 106

/* --- cursors: ATT_NAME, the hand shown over what can be clicked, is looked up by name --- */

/* --- bitmaps --- */
#define IDB_TOOLBAR 101 /* nine 11x11 toolbar images in one strip */

/* --- menu commands (MOVIE_MENU, MOVIEACC, the toolbar) --- */
#define IDM_TOOLBAR_DATE 40001      /* the viewing date on the toolbar is redrawn (no menu item) */
#define IDM_OPEN_PATH 40002         /* open the catalogue whose path comes with the command */
#define IDM_TYPED_INDEX 40003       /* redraw the typed index letters (no menu item) */
#define IDM_NEW 40005
#define IDM_OPEN 40006
#define IDM_EXPORT_TEXT 40007
#define IDM_EXPORT_HTML 40011
#define IDM_IMPORT 40083
#define IDM_OPTIMISE 40008
#define IDM_PRINT 40009
#define IDM_EXIT 40010
#define IDM_RESTORE_BACKUP 40013
#define IDM_REGISTER_MOVIE 40015
#define IDM_MODIFY_MOVIE 40016
#define IDM_DELETE_MOVIE 40017
#define IDM_UNDO_DELETE 40018
#define IDM_EDIT_MEMO 40019
#define IDM_END_MEMO_EDIT 40020
#define IDM_SET_ALIASES 40021
#define IDM_DELETE_ALIAS 40022
#define IDM_RENAME_GENRE 40023
#define IDM_EDIT_ITEM_NAMES 40024
#define IDM_EDIT_STAFF_MEMO 40025
#define IDM_EDIT_STAFF_INFO 40026
#define IDM_PERSON_INDEX 40030
#define IDM_STAFF_MOVIES 40031
#define IDM_SEARCH 40032
#define IDM_GENRE_TREE 40033
#define IDM_STATISTICS 40034
#define IDM_ATTACHED_IMAGE 40035
#define IDM_SWITCH_WINDOW 40036
#define IDM_OPTIONS 40037
#define IDM_PERSONAL_INFO 40038
#define IDM_HISTORY_BACK 40039
#define IDM_HISTORY_FORWARD 40040
#define IDM_DELETE_LAST_LETTER 40041 /* toolbar only */
#define IDM_ALPHABET_GRID 40042      /* toolbar only */
#define IDM_HELP_CONTENTS 40050
#define IDM_VERSION 40051
#define IDM_MULTI_LEVEL_INDEX 40059
#define IDM_CALENDAR 40082

/* --- STEDMENU: the staff pane's context menu (its other items are 40026 and 40025) --- */
#define IDM_COPY 40058
#define IDM_SELECT_ALL 40081

/* --- recent files: commands built into the File menu --- */
#define IDM_RECENT_FIRST 41100
#define IDM_RECENT_LAST 41104

/* --- child windows of the main window (their notifications reach the command table) --- */
#define IDC_TOOLBAR 1
#define IDC_TITLE_PANE 2
#define IDC_INFO_PANE 3
#define IDC_STAFF_PANE 4
#define IDC_MEMO_PANE 5
#define IDC_TITLE_LIST 6
#define IDC_TOOLBAR_HOLDER 10

/* --- strings: toolbar tooltips, under the command ids of their buttons, plus these two --- */
#define IDS_TIP_TITLE_INDEX 40000 /* button 40030 while the person index is on */
#define IDS_TIP_KANA_GRID 40004   /* button 40042 while the alphabet grid is shown */

#endif
