/* Control identifiers of the person and item-name dialogs whose logic is in the editing core:
   EDITSINFO (staff information), EDITSMEMO (staff memos), ALIAS and ALIASCAN (alias groups)
   and EDITSTYPE (item names). Plain #defines only, so that windres can read this file as well. */
#ifndef KINOVAR_EDIT_PERSON_RESOURCE_H
#define KINOVAR_EDIT_PERSON_RESOURCE_H

/* --- EDITSINFO --- */
#define IDC_EDITSINFO_READING 1128   /* ﾌﾘｶﾞﾅ, limit 254 */
#define IDC_EDITSINFO_NAME 1129      /* 名　前, limit 128 */
#define IDC_EDITSINFO_INFO 1130      /* personal information, multi-line, limit 509 */
#define IDC_EDITSINFO_INFO_LABEL 1131 /* "個人情報" */

/* --- EDITSMEMO --- */
#define IDC_EDITSMEMO_LIST 1110      /* report-style list view with label editing */

/* --- ALIAS --- */
#define IDC_ALIAS_REP_NAMES 1049     /* names of the representative side */
#define IDC_ALIAS_OTHER_NAMES 1050   /* names of the other-name side */
#define IDC_ALIAS_REP_READING 1051
#define IDC_ALIAS_OTHER_READING 1052
#define IDC_ALIAS_REP_SLOTS 1053     /* kana column list of the representative side */
#define IDC_ALIAS_OTHER_SLOTS 1054
#define IDC_ALIAS_MEMBERS 1055       /* the alias box "別名" */

/* --- ALIASCAN --- */
#define IDC_ALIASCAN_GROUPS 1049     /* "別名設定一覧" */
#define IDC_ALIASCAN_MEMBERS 1055
#define IDC_ALIASCAN_REMOVE 1056     /* "削除" */

/* --- EDITSTYPE --- */
#define IDC_EDITSTYPE_NAMES 1096     /* drag list */
#define IDC_EDITSTYPE_EDIT 1097      /* limit 27 */
#define IDC_EDITSTYPE_RENAME 1098    /* "変　　更" */
#define IDC_EDITSTYPE_TARGET 1099    /* "編集対象" */
#define IDC_EDITSTYPE_TEXT 1106      /* "文字型" */
#define IDC_EDITSTYPE_NUMBER 1107    /* "数値型" */
#define IDC_EDITSTYPE_DATE 1108      /* "日付型" */

#endif
