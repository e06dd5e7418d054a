// The settings record in memory, and its checks and migration when it is read.
#include "base/profile.h"

#include <cstring>

namespace kv {

// Turns a stored settings value into the record in memory and brings it up to the current version.
// LoadProfile starts from zeros, copies the value only when AcceptableProfileValue agrees, then
// repairs single fields, so a rejected value still yields a usable record. The rectangle checks
// measure against the current screen layout, so a place saved on a larger screen can be dropped.
ProfileEnvRecord ProfileEnv;

const char kDefaultPrintFontFace[] = "ＭＳ ゴシック";

namespace {

// Little-endian: bytes 03 05 at offset 2 give 0x0503.
uint16_t StoredVersion(const uint8_t* data) { return static_cast<uint16_t>(data[2] | (data[3] << 8)); }

// Offsets of the window rectangles that versions before 0x501 kept in another form.
constexpr size_t kRectsAt = 0x04;
// Seven rectangles of 8 bytes, mainWindow to staffInfo; calendar starts at 72, beyond the old
// record.
constexpr size_t kRectsSize = 56;

}  // namespace

bool AcceptableProfileValue(bool binary, const uint8_t* data, uint32_t size) {
    // The size test must precede StoredVersion, which reads bytes 2 and 3.
    if (!binary || !data || size < 4) return false;
    uint16_t version = StoredVersion(data);
    if (version > kProfileVersion) return false;
    return size == (version >= 0x0402 ? kProfileSize : kOldProfileSize);
}

bool ValidSavedRect(const SavedRect& r, const ScreenLayout& l) {
    // A saved x of -1 becomes 65535 and fails the limit.
    unsigned x = static_cast<uint16_t>(r.x), y = static_cast<uint16_t>(r.y);
    if (static_cast<int>(x) >= l.savedLimitX || static_cast<int>(y) >= l.savedLimitY) return false;
    return r.x + r.width <= l.screenWidth && r.y + r.height <= l.screenHeight;
}

bool ValidMainRect(const SavedRect& r, const ScreenLayout& l) {
    return r.width >= kMinMainWidth && r.height >= kMinMainHeight && ValidSavedRect(r, l);
}

void LoadProfile(ProfileEnvRecord* env, const uint8_t* data, uint32_t size, bool binary,
                 const ScreenLayout& l) {
    std::memset(env, 0, sizeof *env);
    uint16_t version = 0;
    if (AcceptableProfileValue(binary, data, size)) {
        std::memcpy(env, data, size);
        version = env->version;
        if (version < 0x0501) std::memset(reinterpret_cast<uint8_t*>(env) + kRectsAt, 0, kRectsSize);
    }
    bool mainValid = ValidMainRect(env->mainWindow, l);
    if (!mainValid) env->mainWindow.width = 0;
    if (env->indexPaneWidth < l.minPaneWidth || !mainValid || env->indexPaneWidth > env->mainWindow.width / 2)
        env->indexPaneWidth = l.minPaneWidth;
    if (env->imageSizeChoice == 1 || env->imageSizeChoice > 4) env->imageSizeChoice = 0;
    // Flags 0x0201 become 0x0401. Without an accepted value the flags are zero, so nothing moves.
    if (version <= 0x0301 && (env->flags & kProfileOneItemPerLine)) {
        env->flags = static_cast<uint16_t>((env->flags & ~kProfileOneItemPerLine) | kProfileStatisticsOption);
    }
    if (version < 0x0402) {
        // A 72-byte record ends after printFontSize and carries no face.
        std::memset(env->printFontFace, 0, sizeof env->printFontFace);
        std::memcpy(env->printFontFace, kDefaultPrintFontFace, sizeof kDefaultPrintFontFace);
        env->printFontSize = kDefaultPrintFontSize;
    } else {
        // 36 stays 36, while 37 gives 0 and so becomes 11.
        env->printFontSize = static_cast<uint16_t>(env->printFontSize % 37);
        if (env->printFontSize == 0) env->printFontSize = kDefaultPrintFontSize;
    }
    env->version = kProfileVersion;
}

void RememberMainPosition(ProfileEnvRecord* env, int x, int y) {
    if (x < 0 || y < 0) return;
    env->mainWindow.x = static_cast<int16_t>(x);
    env->mainWindow.y = static_cast<int16_t>(y);
}

}  // namespace kv
