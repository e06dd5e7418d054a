// The options property sheet "Kinovarオプション" with its four pages (OPCOLOR, OPDSPSEL, OPIMG,
// OPADDITM): thin page procedures over the options core (options/options_sheet.h), which keeps
// the copies the pages edit. The colour combos are drawn by the page, the font list holds the
// Shift-JIS families the font filter offers, and the image folder is chosen with the system's
// folder browser.
#pragma once

#include "options/options_sheet.h"

namespace kv {

// Runs the sheet modally over the copies (filled by FillOptionsSheet), counted in ModalDepth and
// owned by ModalOwner(). True when it was closed with OK (the copies are then to be applied),
// false for Cancel or the close box, or when it could not be shown.
bool RunOptionsSheet(OptionsSheet* sheet);

}  // namespace kv
