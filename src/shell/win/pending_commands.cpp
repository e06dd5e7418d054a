// Commands whose work is not built yet. Each does nothing until the code that owns it replaces
// its routine here with the real one.
#include <windows.h>

#include "shell/win/command_handlers.h"

namespace kv {

// --- editing ---

// --- browsing tools ---

}  // namespace kv
