// The entry point of kvclean.exe: removes Kinovar's registry settings and says how it went.
#include <windows.h>

#include "remover/win/settings_remover.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    kvclean::RemovalOutcome outcome = kvclean::RemoveSettings();
    MessageBoxA(nullptr, kvclean::OutcomeText(outcome), kvclean::kRemoverCaption, MB_OK);
    return 0;
}
