// The toolbar of the main window: its "STATIC" holder (id 10) right of the index pane, the
// toolbar inside it (thirteen entries over the bitmap strip 101), their window procedures, the
// `ToolbarCommandTable` through which the buttons' commands reach their handlers, and the
// button states that follow the program's state.
#pragma once

#include <windows.h>

#include <cstdint>

#include "shell/win/command_handlers.h"

namespace kv {

struct ToolbarCommandRow {
    uint16_t id;
    CommandHandler handler;
};
constexpr int kToolbarCommandCount = 8;
extern const ToolbarCommandRow ToolbarCommandTable[kToolbarCommandCount];

// Creates the holder and the toolbar (entered in Shell), sizes the holder to the toolbar's
// height and the client width right of the index pane, notes where the free area after the
// buttons begins, disables 40041 and 40042, hides 40035, subclasses both windows and sets the
// history buttons. False when the toolbar could not be made.
bool CreateMainToolbar(HWND main);

// The person index's button image and View menu item (on: it shows the title index's).
void SetPersonIndexButton(bool on);
// The grid switch's button image: the KanaGrid's while the AlphabetGrid is shown, else the
// AlphabetGrid's.
void SetGridButton(bool alphabetShown);
// The history buttons, enabled while the history has an entry that way.
void UpdateHistoryButtons();
// Shows or hides the attached-image button (and keeps kStatusImageButton).
void ShowImageButton(bool shown);
// Un-presses a check button.
void ReleaseToolbarButton(unsigned command);

LRESULT CALLBACK ToolbarHolderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ToolbarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace kv
