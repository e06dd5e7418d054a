/* Ids of the dialogs and menus of the text export and printing (the export file dialog's template, the print dialog and the abort dialog) and of their controls, shared by
   output/win/output.rc, the window procedures and the core routines over the forms. windres reads
   this file too, so it holds only plain #defines. Controls whose numbers belong to a dialog's
   definition keep them; controls this program adds take numbers from this subsystem's range,
   2200 to 2299 (docs/dialogs.md). */
#ifndef KINOVAR_OUTPUT_RESOURCE_IDS_H
#define KINOVAR_OUTPUT_RESOURCE_IDS_H

/* --- TXOUT: the text export's part of its save dialog --- */
#define IDC_TXOUT_MEMOS 1063    /* "メモを出力する" */
#define IDC_TXOUT_PERSONS 1064  /* "人名リストを出力する" */

/* --- HTOUT: the HTML export's part of its save dialog --- */
#define IDC_HTOUT_MEMOS 2204    /* "メモを出力する" */
#define IDC_HTOUT_IMAGES 2205   /* "画像を出力する" */

/* --- PRINT: the standard print dialog with the program's choices ---
   The standard dialog's own controls keep the numbers the common dialog library reads them by. */
#define IDC_PRINT_PRINTER_GROUP 1075 /* "プリンタ" group (grp4) */
#define IDC_PRINT_PRINTER_LABEL 1093 /* "プリンタ名(&N):" (stc6) */
#define IDC_PRINT_PRINTER 1139       /* printer combo box (cmb4) */
#define IDC_PRINT_PROPERTIES 1025    /* "プロパティ(&P)" (psh2) */
#define IDC_PRINT_STATUS_LABEL 1095  /* stc8 */
#define IDC_PRINT_STATUS 1099        /* the printer's status (stc12) */
#define IDC_PRINT_TYPE_LABEL 1094    /* stc7 */
#define IDC_PRINT_TYPE 1098          /* the driver (stc11) */
#define IDC_PRINT_WHERE_LABEL 1097   /* stc10 */
#define IDC_PRINT_WHERE 1101         /* the port (stc14) */
#define IDC_PRINT_COMMENT_LABEL 1096 /* stc9 */
#define IDC_PRINT_COMMENT 1100       /* stc13 */
#define IDC_PRINT_TO_FILE 1040       /* "ファイルへ出力(&L)" (chx1) */
#define IDC_PRINT_RANGE_GROUP 1072   /* "印刷範囲" (grp1) */
#define IDC_PRINT_ALL 1056           /* "すべて(&A)" (rad1) */
#define IDC_PRINT_SELECTION 1057     /* "選択した部分(&S)" (rad2) */
#define IDC_PRINT_PAGES 1058         /* "ページ指定(&G)" (rad3) */
#define IDC_PRINT_FROM_LABEL 1089    /* stc2 */
#define IDC_PRINT_FROM_PAGE 1152     /* edt1 */
#define IDC_PRINT_TO_LABEL 1090      /* stc3 */
#define IDC_PRINT_TO_PAGE 1153       /* edt2 */
#define IDC_PRINT_COPIES_GROUP 1073  /* "印刷部数" (grp2) */
#define IDC_PRINT_COPIES_LABEL 1092  /* stc5 */
#define IDC_PRINT_COPIES 1154        /* edt3 */
#define IDC_PRINT_COLLATE_ICON 1086  /* ico3 */
#define IDC_PRINT_COLLATE 1041       /* "部単位で印刷(&O)" (chx2) */
/* the program's choices */
#define IDC_PRINT_FROM_SLOT 1060     /* combo box of the first index slot */
#define IDC_PRINT_TO_SLOT 1061       /* combo box of the last index slot */
#define IDC_PRINT_DETAILED 1062      /* "詳細形式で印刷(&D)" */
#define IDC_PRINT_FONT_SIZE 1063     /* combo box of the size in points, any value may be typed */
#define IDC_PRINT_FONT_FACE 1127     /* list box of the printer's faces */
#define IDC_PRINT_REFRESH 1034       /* command: fill the face list again for the chosen printer */
#define IDC_PRINT_CHOICES_GROUP 2200 /* "印刷内容" group */

/* --- ABORTDLG: the modeless window of a running print job --- */
#define IDC_ABORTDLG_WHAT 2201       /* "テキスト" */
#define IDC_ABORTDLG_WHERE 2202      /* "を印刷スプーラに" */
#define IDC_ABORTDLG_STATE 2203      /* "送信中..." */

#endif
