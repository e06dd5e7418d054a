// The IME through IMM32: each call takes the window's input context and releases it again.
#include "edit/win/ime.h"

#include <imm.h>

namespace kv {

namespace {

bool SystemIsOpen(HWND window) {
    HIMC context = ImmGetContext(window);
    // A window without an input context counts as closed, and nothing is released because nothing
    // was taken.
    if (!context) return false;
    bool open = ImmGetOpenStatus(context) != FALSE;
    ImmReleaseContext(window, context);
    return open;
}

void SystemSetOpen(HWND window, bool open) {
    HIMC context = ImmGetContext(window);
    if (!context) return;
    ImmSetOpenStatus(context, open ? TRUE : FALSE);
    ImmReleaseContext(window, context);
}

int SystemComposition(HWND window, char* out, int room) {
    HIMC context = ImmGetContext(window);
    if (!context) return 0;
    // The call with a null buffer asks for the size in bytes alone; the copy follows when that
    // size fits. With room 8 and a string of 10 bytes, out stays untouched and 10 is returned.
    LONG length = ImmGetCompositionStringA(context, GCS_COMPSTR, nullptr, 0);
    if (length > 0 && length <= room) length = ImmGetCompositionStringA(context, GCS_COMPSTR, out, static_cast<DWORD>(length));
    ImmReleaseContext(window, context);
    // IMM32 reports errors as negative values, which callers get as 0, the same as an empty
    // composition.
    return length > 0 ? static_cast<int>(length) : 0;
}

}  // namespace

const ImeAccess kSystemIme = {SystemIsOpen, SystemSetOpen, SystemComposition};
ImeAccess Ime = kSystemIme;

}  // namespace kv
