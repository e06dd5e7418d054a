// The settings remover's registry work.
#include "remover/win/settings_remover.h"

namespace kvclean {

namespace {

const char kSoftwareKey[] = "SOFTWARE";
const char kMakerKey[] = "SOFTWARE\\Qorvat";
const char kMakerName[] = "Qorvat";
const char kProductKey[] = "SOFTWARE\\Qorvat\\Kinovar";
const char kProductName[] = "Kinovar";

const char kRemovedText[] = "レジストリから Kinovarプログラム 情報を削除しました";
const char kFailedText[] = "Kinovar のレジストリ情報の削除に失敗しました";

// Registry keys nest at most 512 levels deep; a deeper tree cannot be real.
constexpr int kMaxKeyDepth = 512;

// The name of the first subkey of key into name (256 bytes); false when there is none.
bool FirstSubkey(HKEY key, char name[256]) {
    DWORD length = 256;
    return RegEnumKeyExA(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr) ==
           ERROR_SUCCESS;
}

bool DeleteTree(HKEY parent, const char* name, int depth) {
    // RegDeleteKeyA refuses a key that still has subkeys: those go first
    if (RegDeleteKeyA(parent, name) == ERROR_SUCCESS) return true;
    if (depth >= kMaxKeyDepth) return false;
    HKEY key;
    if (RegOpenKeyExA(parent, name, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return false;
    char child[256];
    bool emptied = true;
    // every pass deletes the first subkey or stops, so the loop ends
    while (FirstSubkey(key, child)) {
        if (!DeleteTree(key, child, depth + 1)) {
            emptied = false;
            break;
        }
    }
    RegCloseKey(key);
    return emptied && RegDeleteKeyA(parent, name) == ERROR_SUCCESS;
}

}  // namespace

const char kRemoverCaption[] = "Kinovar削除";

const char* OutcomeText(RemovalOutcome outcome) {
    return outcome == RemovalOutcome::Removed ? kRemovedText : kFailedText;
}

bool DeleteKeyTree(HKEY parent, const char* name) { return DeleteTree(parent, name, 0); }

RemovalOutcome RemoveSettings() {
    HKEY product;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kProductKey, 0, KEY_ALL_ACCESS, &product) !=
        ERROR_SUCCESS) {
        return RemovalOutcome::Failed;
    }
    // Index 0 every time: each deletion moves the remaining subkeys down. A subkey that cannot
    // be deleted even as a tree ends the removal, or the same name would come back for ever.
    char name[256];
    while (FirstSubkey(product, name)) {
        if (!DeleteKeyTree(product, name)) {
            RegCloseKey(product);
            return RemovalOutcome::Failed;
        }
    }
    RegCloseKey(product);

    HKEY maker;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kMakerKey, 0, KEY_ALL_ACCESS, &maker) != ERROR_SUCCESS) {
        return RemovalOutcome::Failed;
    }
    RegDeleteKeyA(maker, kProductName);
    bool otherProducts = FirstSubkey(maker, name);
    RegCloseKey(maker);
    if (!otherProducts) {
        HKEY software;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, kSoftwareKey, 0, KEY_ALL_ACCESS, &software) ==
            ERROR_SUCCESS) {
            RegDeleteKeyA(software, kMakerName);
            RegCloseKey(software);
        }
    }
    return RemovalOutcome::Removed;
}

}  // namespace kvclean
