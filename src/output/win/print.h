// Command 40009, printing the title list of a range of index slots: the standard print dialog
// with the program's template PRINT and its hook, the abort window ABORTDLG of the running job,
// and the printer's page sink under the layout of output/print_layout.h.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include "output/print_layout.h"

namespace kv {

// The command: the same-name marks, the print dialog, then the job (StartDoc with the
// catalogue's path as the document's name, the layout, EndDoc) with the main window disabled
// under the abort window. Does nothing while a job (or its dialog) is under way.
void PrintTitles();

// Command 40009's row of the main window's command table.
void OnPrint(HWND window, WPARAM wParam, LPARAM lParam);

// The print dialog: PrintDlgA with the template and hook from the program's module, the flags
// given plus those of the template and hook, pages 1 to 9999, one copy; ModalDepth is raised
// while it is open. The hook gets `request` (lCustData) and fills in its choices. True when
// the user confirmed: `dialog` then holds the printer's device context (with PD_RETURNDC),
// the page range and the printer's DEVMODE and DEVNAMES, which the caller frees. False after
// Cancel, after a failure (message 80 when the common dialog reports an error) and while a
// print job exists.
bool PrintDialog(HWND owner, DWORD flags, const char* templateName, LPPRINTHOOKPROC hook,
                 PrintRequest* request, PRINTDLGA* dialog);

// The hook of the PRINT template (lCustData: the PrintRequest): fills the slot, size and face
// controls, refills the faces when the printer changes (and on IDC_PRINT_REFRESH), and on OK
// checks the choices, stores the size in ProfileEnv and asks message 83; the dialog closes only
// when everything is accepted.
UINT_PTR CALLBACK PrintHookProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The print font of the sink: the program's font routine with the character height in device
// units (CreateFont's -height), Shift-JIS, fixed pitch, normal weight.
HFONT CreatePrintFont(const char* face, int height);

// True from the print dialog's opening to the end of its job.
bool PrintJobActive();

}  // namespace kv
