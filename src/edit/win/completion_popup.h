// The name completion list as a popup under its field, for any dialog that completes names
// (the movie dialog's staff reading, the search window's search word): the field and the
// hidden list box of the dialog's completion descriptor are subclassed; keys, IME compositions,
// focus loss, mouse hover and clicks go to the completion core (edit/completion.h), and what
// it answers is done here: the list placed and shown in the place of the controls after it,
// filled, highlighted and hidden again, the reading label kept up to date, the IME settled.
// The dialog forwards its commands and the field's text changes.
#pragma once

#include <windows.h>

#include "edit/completion.h"

namespace kv {

struct CompletionPopup;
// Runs when the user chooses a person (kNull: nothing was highlighted); the popup is closed
// already.
using CompletionChoice = void (*)(CompletionPopup* popup, Handle person);

struct CompletionPopup {
    CompletionState* state = nullptr;
    HWND dialog = nullptr;
    HWND field = nullptr;
    HWND list = nullptr;
    WNDPROC fieldProc = nullptr;  // the previous window procedures, given back on detaching
    WNDPROC listProc = nullptr;
    CompletionChoice choose = nullptr;
    void* owner = nullptr;        // the dialog's state, for the choice
};

// Subclasses the descriptor's field and list of the dialog. `state` was initialised with the
// descriptor (InitCompletion).
void AttachCompletionPopup(CompletionPopup* popup, HWND dialog, CompletionState* state, CompletionChoice choose,
                           void* owner);
// Gives the field and the list their window procedures back (and hides the list).
void DetachCompletionPopup(CompletionPopup* popup);

// The dialog's command filter, called first for every WM_COMMAND (and for the notifications
// the dialog turns into commands): true when the command was consumed.
bool CompletionPopupCommand(CompletionPopup* popup, int command, int notify);
// The user changed the field's text (the dialog's EN_CHANGE): the list follows.
void CompletionPopupTextChanged(CompletionPopup* popup, const char* fieldText);
// Does what a change of the core asks of the list.
void ShowCompletionChange(CompletionPopup* popup, CompletionChange change);

}  // namespace kv
