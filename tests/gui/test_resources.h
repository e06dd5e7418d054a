/* Identifiers of the GUI tests' own dialog templates (gui_tests.rc). */
#ifndef KINOVAR_TESTS_GUI_TEST_RESOURCES_H
#define KINOVAR_TESTS_GUI_TEST_RESOURCES_H

#define IDC_TEST_EDIT 1000
/* a command that makes the test dialog show a message before it ends */
#define IDC_TEST_SHOW_MESSAGE 1001
/* a command that makes the test dialog open another one from inside itself */
#define IDC_TEST_OPEN_NESTED 1002
/* a command that makes the test dialog show the check result its lParam points at */
#define IDC_TEST_CHECK 1003

/* the controls of CONTROLSDIALOG, on which the harness's own calls are tried */
#define IDC_CONTROLS_EDIT 1010
#define IDC_CONTROLS_LIST 1011
#define IDC_CONTROLS_QUIET_LIST 1012 /* without LBS_NOTIFY */
#define IDC_CONTROLS_COMBO 1013
#define IDC_CONTROLS_VIEW 1014
#define IDC_CONTROLS_BUTTON 1015
#define IDC_CONTROLS_DISABLED 1016
#define IDC_CONTROLS_CHECK 1017

/* the controls of HELPERSDIALOG, on which the shared dialog helpers are tried */
#define IDC_HELPERS_COMBO 1020
#define IDC_HELPERS_SLOTS 1021
#define IDC_HELPERS_SLOT_LIST 1022
#define IDC_HELPERS_NAMES 1023
/* the detail-item attribute buttons keep the numbers the program's dialogs give them */
#define IDC_HELPERS_TEXT 1106
#define IDC_HELPERS_NUMBER 1107
#define IDC_HELPERS_DATE 1108

#endif
