// What every dialog procedure of the program shares: its state through DWLP_USER, its place
// over its owner, and the one way it shows the verdict of its core check.
#pragma once

#include <windows.h>

#include <cstdint>

#include "base/check.h"

namespace kv {

// The dialog's state record (its form and whatever else it keeps while open), stored by the
// procedure at WM_INITDIALOG and read back in every later message; null before that.
inline void SetDialogState(HWND dialog, void* state) {
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(state));
}
template <class State>
State* DialogState(HWND dialog) {
    return reinterpret_cast<State*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

// Moves the dialog to the middle of its owner (of the screen when it has none), kept inside
// the screen's work area.
void CenterOverOwner(HWND dialog);

// Shows the result's message (with its integer argument) unless the input was accepted, and
// puts the focus on the result's control (an edit control's text is selected, as the dialog
// manager does when the user tabs into it). Returns true when the input was accepted: the
// caller goes on; false: the dialog stays open.
bool ShowCheckResult(HWND dialog, const CheckResult& result);

// Fills a combo box with the strings in order, selects item `select` (-1: none) and switches
// on its extended user interface (the list drops with the down arrow key).
void FillComboBox(HWND combo, const char* const* strings, int count, int select);

// The detail-item attribute chosen with the radio buttons 1106 文字型, 1107 数値型 and 1108
// 日付型: kItemAttributeText, kItemAttributeNumber or kItemAttributeDate (text when none is
// checked).
constexpr int kAttributeTextButton = 1106;
constexpr int kAttributeNumberButton = 1107;
constexpr int kAttributeDateButton = 1108;
uint8_t ReadItemAttribute(HWND dialog);

}  // namespace kv
