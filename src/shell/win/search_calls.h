// Between the shell and the search window: the window's name completion (the completion popup
// of the editing windows over the FIND descriptor, handed to it as opaque calls).
#pragma once

#include "browse/win/list_pane.h"
#include "browse/win/search_window.h"

namespace kv {

SearchCompletionCalls SearchCompletion();

}  // namespace kv
