// Removal of Kinovar's per-user settings from the registry: the product key
// HKEY_CURRENT_USER\SOFTWARE\Qorvat\Kinovar with everything under it, and the maker key
// SOFTWARE\Qorvat once no other product of the maker is left in it.
#pragma once

#include <windows.h>

namespace kvclean {

enum class RemovalOutcome {
    Removed,  // the product key was emptied and the maker key could be opened
    Failed,   // no product key, a subkey that could not be deleted, or no maker key
};

// Removes the settings; shows nothing.
RemovalOutcome RemoveSettings();

// The caption and the texts of the box that reports the outcome.
extern const char kRemoverCaption[];
const char* OutcomeText(RemovalOutcome outcome);

// Deletes the key `name` under `parent` together with all its subkeys. False when some key of
// the tree could not be deleted (what could be deleted is gone).
bool DeleteKeyTree(HKEY parent, const char* name);

}  // namespace kvclean
