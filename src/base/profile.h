// ProfileEnv: the 128-byte settings record kept in the registry, read at start-up and written
// at a normal exit only. Every part of the program reads and writes its fields directly.
#pragma once

#include <cstdint>

#include "base/layout.h"

namespace kv {

#pragma pack(push, 1)
struct SavedRect {
    int16_t x, y, width, height;
};

struct ProfileEnvRecord {
    uint16_t flags;
    uint16_t version;
    SavedRect mainWindow;
    SavedRect staffList;
    SavedRect searchWindow;
    SavedRect genreTree;
    SavedRect personalInfo;
    SavedRect imageViewer;
    SavedRect staffInfo;
    uint8_t statisticsChoice;
    uint8_t staffListOrder;
    uint16_t genreTreeCollapse;
    int32_t indexPaneWidth;
    uint8_t staffPaneLines;
    uint8_t imageSizeChoice;
    uint16_t printFontSize;
    SavedRect calendar;
    uint16_t calendarYear;
    uint16_t calendarMonth;
    uint8_t reserved[12];
    char printFontFace[32];
};
#pragma pack(pop)
static_assert(sizeof(ProfileEnvRecord) == 128, "ProfileEnv is 128 bytes");

enum : uint16_t {
    kProfileMaximized = 0x0001,
    kProfileGenreTreeOpen = 0x0002,
    kProfileStaffListOpen = 0x0004,
    kProfileIncludeAliases = 0x0008,
    kProfileAutoShowImage = 0x0010,
    kProfileHideGenres = 0x0020,
    kProfileHideSupplement = 0x0040,
    kProfileYearCountryInTitle = 0x0080,
    kProfileGenre2FollowsGenre1 = 0x0100,
    kProfileOneItemPerLine = 0x0200,
    kProfileStatisticsOption = 0x0400,
    kProfileSearchReverse = 0x0800,
    kProfileStaffListReverse = 0x1000,
    kProfileCalendarOpen = 0x2000,
};

extern ProfileEnvRecord ProfileEnv;

// The layout version written with the record; older ones are migrated when read.
constexpr uint16_t kProfileVersion = 0x0503;
constexpr uint32_t kProfileSize = 128;
// Before version 0x402 the record was 72 bytes long.
constexpr uint32_t kOldProfileSize = 72;
constexpr uint16_t kDefaultPrintFontSize = 11;
extern const char kDefaultPrintFontFace[];  // "ＭＳ ゴシック"

// Whether a stored value is taken: binary, of a version up to 0x503, and 128 bytes long for
// versions 0x402 and above, 72 bytes for older ones. Anything else is ignored as a whole.
bool AcceptableProfileValue(bool binary, const uint8_t* data, uint32_t size);

// The record at start-up: all zero, then the stored value copied over it when it is
// acceptable (null data: nothing could be read), the window rectangles of versions before
// 0x501 discarded, and then checked and brought to the current version: a main window
// rectangle that is not valid (smaller than 480 by 320, or not a ValidSavedRect) means the
// default placement; `IndexPaneWidth` below the minimum, beside an invalid main rectangle or
// wider than half the main window becomes the minimum; an `ImageSizeChoice` of 1 or above 4
// becomes 0; version 0x301 and older: `OneItemPerLine` was what is now `StatisticsOption`;
// before 0x402 (and without a value) the print font is "ＭＳ ゴシック" 11, later its size is
// taken modulo 37 with 0 meaning 11.
void LoadProfile(ProfileEnvRecord* env, const uint8_t* data, uint32_t size, bool binary,
                 const ScreenLayout& layout);

// `ValidSavedRect`: x and y, as unsigned 16-bit numbers (so negative ones fail), lie below the
// screen's limits, and the rectangle ends inside the screen.
bool ValidSavedRect(const SavedRect& r, const ScreenLayout& layout);
// The main window's rectangle is used only when it is valid and at least 480 by 320.
bool ValidMainRect(const SavedRect& r, const ScreenLayout& layout);

// The main window moved: its corner is kept when both coordinates are 0 or more.
void RememberMainPosition(ProfileEnvRecord* env, int x, int y);

}  // namespace kv
