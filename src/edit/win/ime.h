// The Japanese input method as the editing windows use it: whether it is open for a window,
// opening and closing it, and the composition string being typed (before it is converted or
// committed). Every call goes through the one record `Ime`, whose entries are the IMM
// functions; tests replace entries to stand for an IME, since none runs without a desktop.
#pragma once

#include <windows.h>

namespace kv {

struct ImeAccess {
    // Whether the IME of the window's input context is open.
    bool (*isOpen)(HWND window);
    // Opens or closes it.
    void (*setOpen)(HWND window, bool open);
    // The current composition string (GCS_COMPSTR) into out, without a NUL: its length in
    // bytes as the IME gives it (which may exceed room: nothing is copied then), 0 for none.
    int (*composition)(HWND window, char* out, int room);
};
extern ImeAccess Ime;

// The IMM32 entries, which `Ime` holds unless a test replaced them.
extern const ImeAccess kSystemIme;

}  // namespace kv
