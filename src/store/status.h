// The status word: one 32-bit word of global state flags shared by every subsystem, cleared
// with the store before every new or opened catalogue.
#pragma once

#include <cstdint>

namespace kv {

extern uint32_t StatusWord;

enum : uint32_t {
    kStatusRecovery = 0x00000001,        // loaded by forced reading: every write is a no-op
    kStatusFatalIo = 0x00000002,         // `fatal I/O flag`: the program ends at the next close
    kStatusPersonIndex = 0x00000004,     // the index shows persons
    kStatusMemoEditing = 0x00000008,
    kStatusMemoChanged = 0x00000010,
    kStatusPanesVisible = 0x00000040,
    kStatusSkipRefresh = 0x00000080,
    kStatusNoHistory = 0x00000100,
    kStatusImageShown = 0x00000200,      // the image viewer shows a decoded picture
    kStatusImageButton = 0x00000400,
    kStatusImageShownOnce = 0x00000800,  // the image viewer was made visible since last hidden
    kStatusUnnamedItems = 0x00002000,    // text items shown without the "：" separator
    kStatusExportMemos = 0x00004000,
    kStatusExportPersons = 0x00008000,
    kStatusFilling = 0x00020000,
    kStatusTypedIndex = 0x00200000,      // `typed-index mode`
    kStatusAlphabetGrid = 0x00400000,
    kStatusItemNamesChanged = 0x00800000, // staff type or detail item names were edited: the
                                          // search window rebuilds its menus of them
};

inline bool InRecovery() { return (StatusWord & kStatusRecovery) != 0; }

}  // namespace kv
