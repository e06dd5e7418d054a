// The constant table that routes the main window's commands (menu items, accelerators and the
// notifications of its children) to their handlers.
#pragma once

#include <cstdint>

#include "shell/win/command_handlers.h"

namespace kv {

struct CommandRow {
    uint16_t id;             // the command id, the low word of WM_COMMAND's wParam
    CommandHandler handler;
};

// Searched from the first row on. Its definition takes its size from its rows and checks it
// against this count, so a lost row does not compile.
extern const CommandRow MainCommandTable[];
constexpr int kMainCommandCount = 40;

// The first row of the table with the id, or null.
const CommandRow* FindCommand(const CommandRow* table, int count, unsigned id);

}  // namespace kv
