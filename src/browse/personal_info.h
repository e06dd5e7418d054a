// The text of the personal information pop-up: a person's personal information read from the
// catalogue and expanded one line per detail item, as the staff information editor shows it.
#pragma once

#include "store/arena.h"

namespace kv {

// The pop-up's shared text buffer.
constexpr int kPersonalInfoSize = 6121;

// The person's personal information for display (lines separated by CR LF, a "name：" line for
// each person item the text does not give), or "個人情報はありません" when there is none. 0, or 1
// when the record could not be read (the read layer has reported it; nothing is to be shown).
int FormatPersonalInfo(Handle person, char* out, int size);

}  // namespace kv
