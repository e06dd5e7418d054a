// The main window's browsing aids: history, window switching, the multi-level index and the
// person index's personal information (their handlers are declared in command_handlers.h).
#pragma once

namespace kv {

// `typed-index mode` ended: the index letters cut back to the slot letter, 40059 unchecked, the
// grid without its extra cells, redrawn.
void EndMultiLevelIndex();

}  // namespace kv
