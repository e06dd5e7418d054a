// Routines whose windows are not built yet. Each does nothing (or answers that nothing is
// shown) until the code that owns it replaces its routine here with the real one.
#include "shell/win/pending_hooks.h"

#include "browse/title_index.h"
#include "shell/win/index_window.h"

namespace kv {

// --- the person index and the staff movie list ---



}  // namespace kv
