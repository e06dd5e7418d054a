// The menu states of the main menu (and of the Edit popup shown as a context menu), from the
// program's state through the core's `MenuStateTable` (shell/menu_state.h).
#pragma once

#include "shell/menu_state.h"

namespace kv {

// Options: kMenuForPerson, kMenuBarEnabled, kMenuSetBar, kMenuEditPopupOnly.
void UpdateMenuStates(int options);

// The program's state as the update sees it.
MenuStateInputs CurrentMenuInputs();

}  // namespace kv
