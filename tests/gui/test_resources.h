/* Identifiers of the GUI tests' own dialog templates (gui_tests.rc). */
#ifndef KINOVAR_TESTS_GUI_TEST_RESOURCES_H
#define KINOVAR_TESTS_GUI_TEST_RESOURCES_H

#define IDC_TEST_EDIT 1000
/* a command that makes the test dialog show a message before it ends */
#define IDC_TEST_SHOW_MESSAGE 1001

#endif
