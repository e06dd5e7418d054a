// The one routine that connects the core to the program's windows: the user side of the
// platform seam, the store's file-command hooks and its change notifications.
#pragma once

namespace kv {

// Installs every hook the core calls, none left empty. Called at start-up before the main
// window exists.
void InstallProgramHooks();

// Takes them all out again (tests that leave the program's windows behind).
void RemoveProgramHooks();

}  // namespace kv
