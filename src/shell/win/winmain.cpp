// The entry point of Kinovar.exe.
#include <windows.h>

#include "shell/win/startup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show) {
    return kv::RunProgram(instance, commandLine, show);
}
