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

#endif
