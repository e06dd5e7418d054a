// The user side of Kinovar.exe.
#include "shell/win/program_user.h"

#include "base/win/modal_dialog.h"
#include "base/win/shell_state.h"
#include "edit/win/edit_questions.h"
#include "shell/win/startup.h"
#include "store/win/load_dialogs.h"

namespace kv {

// Answers the core's requests to the user by forwarding each virtual call to a dialog or window
// routine. The class adds no data of its own; what it needs, such as the main window, comes from
// the shared Shell state. ProgramUserSide hands out the object that InstallProgramHooks registers.
int ProgramUser::ShowBox(const char* text, const char* caption, uint32_t style) {
    return OwnedMessageBox(ModalOwner(), text, caption, style);
}

void ProgramUser::RestoreFocus() { FocusActivePane(); }

void ProgramUser::RequestClose() {
    // Posted, not sent, so the core's current call can finish before the main window handles the
    // close.
    if (Shell.main) PostMessageA(Shell.main, WM_CLOSE, 0, 0);
}

int ProgramUser::AskLoadError(const char* text, const char* caption) {
    return RunLoadErrorDialog(text, caption);
}

uint8_t ProgramUser::AskItemAttribute(const char* name) { return RunItemAttributeDialog(name); }

int ProgramUser::AskNameChange(const char* oldName, const char* oldReading, const char* newName,
                               const char* newReading) {
    return RunNameChangeDialog(oldName, oldReading, newName, newReading);
}

void ProgramUser::ProgressOpen(const char* caption, const char* text) { OpenLoadProgress(caption, text); }

void ProgramUser::ProgressStep() { StepLoadProgress(); }

void ProgramUser::ProgressClose() { CloseLoadProgress(); }

void ProgramUser::ReleaseForExit() { ReleaseSharedObjects(); }

ProgramUser* ProgramUserSide() {
    // Made on the first call and kept until the program ends; callers receive a pointer they must
    // not delete.
    static ProgramUser user;
    return &user;
}

}  // namespace kv
