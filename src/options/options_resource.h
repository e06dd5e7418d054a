// Control identifiers of the options sheet's four pages, shared by the page templates and the
// code (the core's checks name the control that gets the focus).
#pragma once

// OPCOLOR "色/フォント"
#define IDC_OPCOLOR_PREVIEW 1070     // static "画面イメージ": the preview
#define IDC_OPCOLOR_TARGET 1071      // button: the current target's name, steps to the next
#define IDC_OPCOLOR_BACKGROUND 1072  // combo "背景色", owner-drawn colours
#define IDC_OPCOLOR_TEXT 1073        // combo "文字色", owner-drawn colours
#define IDC_OPCOLOR_SIZE 1078        // combo "文字サイズ"
#define IDC_OPCOLOR_FACE 1079        // list "文字の種類"

// OPIMG "画像ファイル"
#define IDC_OPIMG_AUTOSHOW 1074      // check "自動表示"
#define IDC_OPIMG_FOLDER 1075        // edit: the image folder
#define IDC_OPIMG_BROWSE 1076        // button "参照"
#define IDC_OPIMG_SIZE 1077          // combo "表示サイズ"

// OPDSPSEL "画面表示"
#define IDC_OPDSPSEL_HIDEGENRES 1081
#define IDC_OPDSPSEL_HIDESUPPLEMENT 1082
#define IDC_OPDSPSEL_YEARCOUNTRY 1083
#define IDC_OPDSPSEL_GENRE2FOLLOWS 1084
#define IDC_OPDSPSEL_ONEPERLINE 1085
#define IDC_OPDSPSEL_DELIMITER 1086  // edit "スタッフ名の区切り文字"
#define IDC_OPDSPSEL_TABWIDTH4 1087

// OPADDITM "映画登録"
#define IDC_OPADDITM_GENRE1 1088
#define IDC_OPADDITM_GENRE2 1089
#define IDC_OPADDITM_SUPPLEMENT 1090
#define IDC_OPADDITM_PERSONALINFO 1091
#define IDC_OPADDITM_NOTODAY 1092
#define IDC_OPADDITM_STAFFMEMO 1093
