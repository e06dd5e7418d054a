// The settings record when it is read: which stored values are taken, the checks of the saved
// rectangles and the migration of older versions.
#include "base/profile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace kv {
namespace {

// A 1024 by 768 screen with 16-pixel scroll bars and 20-pixel captions.
ScreenLayout Screen() {
    ScreenLayout l;
    l.screenWidth = 1024;
    l.screenHeight = 768;
    l.vScrollWidth = 16;
    l.captionHeight = 20;
    l.savedLimitX = 1024 - 32;
    l.savedLimitY = 768 - 40;
    l.minPaneWidth = 176;
    return l;
}

// A stored value of a version and size, with a valid main window and a few fields set.
std::vector<uint8_t> Stored(uint16_t version, uint32_t size) {
    ProfileEnvRecord r{};
    r.version = version;
    r.flags = kProfileGenreTreeOpen;
    r.mainWindow = {100, 50, 800, 600};
    r.staffList = {10, 10, 300, 200};
    r.indexPaneWidth = 250;
    r.staffPaneLines = 8;
    r.imageSizeChoice = 3;
    r.printFontSize = 14;
    std::strcpy(r.printFontFace, "ＭＳ 明朝");
    r.calendarYear = 2001;
    std::vector<uint8_t> bytes(reinterpret_cast<uint8_t*>(&r), reinterpret_cast<uint8_t*>(&r) + sizeof r);
    bytes.resize(size, 0);
    return bytes;
}

ProfileEnvRecord Load(const std::vector<uint8_t>& value, bool binary = true) {
    ProfileEnvRecord env;
    std::memset(&env, 0x5A, sizeof env);  // what was there before never shows through
    LoadProfile(&env, value.empty() ? nullptr : value.data(), static_cast<uint32_t>(value.size()), binary, Screen());
    return env;
}

TEST(ProfileValue, TakenOnlyWithTheRightTypeVersionAndSize) {
    struct {
        uint16_t version;
        uint32_t size;
        bool binary;
        bool taken;
    } cases[] = {
        {0x0503, 128, true, true},
        {0x0402, 128, true, true},
        {0x0401, 128, true, false},  // below 0x402 a value is 72 bytes long
        {0x0401, 72, true, true},
        {0x0301, 72, true, true},
        {0x0503, 72, true, false},
        {0x0504, 128, true, false},  // too new
        {0x0503, 127, true, false},
        {0x0503, 129, true, false},
        {0x0503, 128, false, false}, // a string or number of the right size
        {0x0503, 3, true, false},
    };
    for (auto& c : cases) {
        std::vector<uint8_t> v = Stored(c.version, c.size);
        EXPECT_EQ(AcceptableProfileValue(c.binary, v.data(), c.size), c.taken) << std::hex << c.version << " " << c.size;
        ProfileEnvRecord env = Load(v, c.binary);
        EXPECT_EQ(env.version, kProfileVersion);
        // a refused value leaves every default: default placement, the print font
        EXPECT_EQ(env.flags, c.taken ? kProfileGenreTreeOpen : 0) << std::hex << c.version << " " << c.size;
        if (!c.taken) {
            EXPECT_EQ(env.mainWindow.width, 0);
            EXPECT_EQ(env.indexPaneWidth, 176);
            EXPECT_STREQ(env.printFontFace, "ＭＳ ゴシック");
            EXPECT_EQ(env.printFontSize, 11);
            EXPECT_EQ(env.calendarYear, 0);
        }
    }
}

TEST(ProfileValue, NothingReadGivesTheDefaults) {
    ProfileEnvRecord env = Load({});
    ProfileEnvRecord expected{};
    expected.version = kProfileVersion;
    expected.indexPaneWidth = 176;
    expected.printFontSize = 11;
    std::strcpy(expected.printFontFace, "ＭＳ ゴシック");
    EXPECT_EQ(std::memcmp(&env, &expected, sizeof env), 0);
}

TEST(ProfileValue, CurrentVersionKeepsItsFields) {
    ProfileEnvRecord env = Load(Stored(0x0503, 128));
    EXPECT_EQ(env.mainWindow.x, 100);
    EXPECT_EQ(env.mainWindow.width, 800);
    EXPECT_EQ(env.staffList.width, 300);
    EXPECT_EQ(env.indexPaneWidth, 250);
    EXPECT_EQ(env.staffPaneLines, 8);
    EXPECT_EQ(env.imageSizeChoice, 3);
    EXPECT_EQ(env.printFontSize, 14);
    EXPECT_STREQ(env.printFontFace, "ＭＳ 明朝");
    EXPECT_EQ(env.calendarYear, 2001);
}

TEST(ProfileValue, VersionsBefore0x501LoseTheirWindowRectangles) {
    for (uint16_t version : {0x0402, 0x0500}) {
        ProfileEnvRecord env = Load(Stored(version, 128));
        EXPECT_EQ(env.mainWindow.width, 0) << version;
        EXPECT_EQ(env.staffList.width, 0) << version;
        EXPECT_EQ(env.staffInfo.width, 0) << version;
        EXPECT_EQ(env.indexPaneWidth, 176) << version;  // beside an invalid main rectangle
        EXPECT_EQ(env.staffPaneLines, 8) << version;    // what follows the rectangles stays
        EXPECT_EQ(env.printFontSize, 14) << version;
    }
    EXPECT_EQ(Load(Stored(0x0501, 128)).mainWindow.width, 800);
}

TEST(ProfileValue, Version0x301MovesTheStatisticsFlagAndTakesTheDefaultPrintFont) {
    std::vector<uint8_t> v = Stored(0x0301, 72);
    const uint16_t flags = kProfileOneItemPerLine | kProfileCalendarOpen;
    v[0] = flags & 0xFF;
    v[1] = flags >> 8;
    ProfileEnvRecord env = Load(v);
    EXPECT_EQ(env.flags, kProfileStatisticsOption | kProfileCalendarOpen);
    EXPECT_EQ(env.mainWindow.width, 0);
    EXPECT_STREQ(env.printFontFace, "ＭＳ ゴシック");
    EXPECT_EQ(env.printFontSize, 11);
    EXPECT_EQ(env.calendarYear, 0);  // beyond the 72 bytes
    // from 0x302 on the bit means one item per line
    v[2] = 0x02;
    v[3] = 0x03;
    EXPECT_EQ(Load(v).flags & kProfileOneItemPerLine, kProfileOneItemPerLine);
}

TEST(ProfileValue, MainRectangleAndPaneWidthChecks) {
    struct {
        SavedRect main;
        int32_t paneWidth;
        int16_t width;       // the main width afterwards
        int32_t paneAfter;
    } cases[] = {
        {{100, 50, 800, 600}, 250, 800, 250},
        {{100, 50, 400, 300}, 150, 0, 176},      // smaller than 480 by 320
        {{100, 50, 480, 320}, 200, 480, 200},
        {{100, 50, 479, 320}, 200, 0, 176},
        {{300, 50, 800, 600}, 250, 0, 176},      // reaches past the right edge
        {{224, 168, 800, 600}, 250, 800, 250},   // ends exactly at the corner
        {{-10, 50, 800, 600}, 250, 0, 176},      // off the screen to the left
        {{100, -1, 800, 600}, 250, 0, 176},
        {{992, 50, 480, 320}, 250, 0, 176},      // the corner beyond the limit
        {{100, 50, 800, 600}, 401, 800, 176},    // wider than half the window
        {{100, 50, 800, 600}, 400, 800, 400},
        {{100, 50, 800, 600}, 175, 800, 176},    // narrower than the minimum
        {{100, 50, 800, 600}, -5, 800, 176},
    };
    for (auto& c : cases) {
        std::vector<uint8_t> v = Stored(0x0503, 128);
        ProfileEnvRecord r;
        std::memcpy(&r, v.data(), sizeof r);
        r.mainWindow = c.main;
        r.indexPaneWidth = c.paneWidth;
        std::memcpy(v.data(), &r, sizeof r);
        ProfileEnvRecord env = Load(v);
        EXPECT_EQ(env.mainWindow.width, c.width) << c.main.x << "," << c.main.y << " " << c.main.width;
        EXPECT_EQ(env.indexPaneWidth, c.paneAfter) << c.main.x << "," << c.main.y << " " << c.paneWidth;
    }
}

TEST(ProfileValue, ImageChoiceAndPrintSizeAreBroughtIntoRange) {
    struct {
        uint8_t image;
        uint16_t printSize;
        uint8_t imageAfter;
        uint16_t printAfter;
    } cases[] = {
        {0, 11, 0, 11}, {1, 36, 0, 36}, {2, 37, 2, 11}, {4, 38, 4, 1}, {5, 0, 0, 11}, {255, 74, 0, 11},
    };
    for (auto& c : cases) {
        std::vector<uint8_t> v = Stored(0x0503, 128);
        v[0x45] = c.image;
        v[0x46] = static_cast<uint8_t>(c.printSize);
        v[0x47] = static_cast<uint8_t>(c.printSize >> 8);
        ProfileEnvRecord env = Load(v);
        EXPECT_EQ(env.imageSizeChoice, c.imageAfter) << int(c.image);
        EXPECT_EQ(env.printFontSize, c.printAfter) << c.printSize;
    }
}

TEST(SavedRect, ValidOnlyInsideTheScreen) {
    ScreenLayout l = Screen();
    struct {
        SavedRect r;
        bool valid;
    } cases[] = {
        {{0, 0, 100, 100}, true},
        {{991, 0, 33, 10}, true},     // x below 1024 - 32, ends at the edge
        {{992, 0, 10, 10}, false},
        {{0, 727, 10, 41}, true},
        {{0, 728, 10, 10}, false},
        {{500, 500, 525, 10}, false}, // past the right edge
        {{500, 500, 10, 269}, false}, // past the bottom
        {{-1, 0, 10, 10}, false},
        {{0, -32768, 10, 10}, false},
    };
    for (auto& c : cases) EXPECT_EQ(ValidSavedRect(c.r, l), c.valid) << c.r.x << "," << c.r.y;
}

TEST(SavedRect, OnlyCornersOnTheScreenAreRemembered) {
    ProfileEnvRecord env{};
    env.mainWindow = {10, 20, 800, 600};
    RememberMainPosition(&env, 30, 40);
    EXPECT_EQ(env.mainWindow.x, 30);
    EXPECT_EQ(env.mainWindow.y, 40);
    RememberMainPosition(&env, -4, 40);
    RememberMainPosition(&env, 30, -32000);
    EXPECT_EQ(env.mainWindow.x, 30);
    EXPECT_EQ(env.mainWindow.y, 40);
    EXPECT_EQ(env.mainWindow.width, 800);
}

}  // namespace
}  // namespace kv
