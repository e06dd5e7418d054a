// The search window's name completion: the completion popup of the editing windows over the
// FIND descriptor, handed to the search window as its opaque completion calls.
#pragma once

#include "browse/win/search_window.h"

namespace kv {

SearchCompletionCalls SearchCompletion();

}  // namespace kv
