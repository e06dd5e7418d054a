// ProfileEnv: the 128-byte settings record kept in the registry, read at start-up and written
// at a normal exit only. Every part of the program reads and writes its fields directly.
#pragma once

#include <cstdint>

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

}  // namespace kv
