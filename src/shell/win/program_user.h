// The user side of Kinovar.exe: the Win32 user side with the program's windows behind it.
// Message boxes are owned by the innermost modal dialog (or the main window), the focus goes
// back to the active pane, the load's question and progress are its own dialogs. Installed by
// InstallProgramHooks; a new question of the core (a virtual function of UserPlatform) is
// answered here by calling the run routine of its dialog.
#pragma once

#include "platform/win32/win32_platform.h"

namespace kv {

class ProgramUser : public Win32User {
public:
    int ShowBox(const char* text, const char* caption, uint32_t style) override;
    void RestoreFocus() override;
    void RequestClose() override;
    int AskLoadError(const char* text, const char* caption) override;
    uint8_t AskItemAttribute(const char* name) override;
    int AskNameChange(const char* oldName, const char* oldReading, const char* newName,
                      const char* newReading) override;
    void ProgressOpen(const char* caption, const char* text) override;
    void ProgressStep() override;
    void ProgressClose() override;
    void ReleaseForExit() override;
};

// The program's one instance.
ProgramUser* ProgramUserSide();

}  // namespace kv
