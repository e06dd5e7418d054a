// The main window's browsing aids: history, window switching, the multi-level index and the
// person index's personal information (their handlers are declared in command_handlers.h), and
// the hooks through which the browsing tools' windows reach the main window.
#pragma once

namespace kv {

// `typed-index mode` ended: the index letters cut back to the slot letter, 40059 unchecked, the
// grid without its extra cells, redrawn.
void EndMultiLevelIndex();
// Fills BrowseWindowHooks with the main window's routines (InstallProgramHooks calls it).
void InstallBrowseWindowHooks();

}  // namespace kv
