// The display areas' colours and fonts: the palette, the corrected heights, and the fonts
// shared between areas and deleted only when unshared.
#include "base/display_areas.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace kv {
namespace {

// Records every object made and deleted.
class RecordingMaker : public DrawingMaker {
public:
    DrawingHandle MakeFont(int height, const char* face) override {
        // Fonts and brushes draw from one counter and no handle is used again, so a handle names
        // one object for the whole test.
        DrawingHandle h = next++;
        fonts[h] = std::to_string(height) + " " + face;
        return h;
    }
    DrawingHandle MakeBrush(uint32_t colour) override {
        DrawingHandle h = next++;
        brushes[h] = colour;
        return h;
    }
    void Delete(DrawingHandle object) override {
        // A deleted handle is in neither map, so deleting it again fails the test, as does
        // deleting one that was never made.
        EXPECT_TRUE(fonts.count(object) || brushes.count(object)) << "deleted twice: " << object;
        fonts.erase(object);
        brushes.erase(object);
        ++deletions;
    }
    std::map<DrawingHandle, std::string> fonts;
    std::map<DrawingHandle, uint32_t> brushes;
    DrawingHandle next = 100;
    int deletions = 0;
};

ScreenLayout At96() {
    ScreenLayout l;  // b 12, c 2: heights 12 to 20
    return l;
}

class DisplayAreasTest : public ::testing::Test {
protected:
    // Runs after each test of the fixture: every font and brush still held must go, and a font
    // shared by several areas must go just once.
    void TearDown() override {
        ReleaseAreaObjects(areas, maker);
        EXPECT_TRUE(maker.fonts.empty());
        EXPECT_TRUE(maker.brushes.empty());
    }
    ColourRecord areas[kAreaCount];
    RecordingMaker maker;
};

TEST(Palette, HoldsTheTwentyColours) {
    // Red is in the lowest byte and blue in the third: 166,202,240 is A6, CA, F0 in hexadecimal
    // and so reads 0xF0CAA6.
    EXPECT_EQ(Palette[0], 0xFFFFFFu);
    EXPECT_EQ(Palette[3], 0xFF0000u);   // 0,0,255: blue in a Windows colour value
    EXPECT_EQ(Palette[6], 0x0000FFu);   // red
    EXPECT_EQ(Palette[9], 0xF0FBFFu);   // 255,251,240
    EXPECT_EQ(Palette[10], 0xF0CAA6u);  // 166,202,240
    EXPECT_EQ(Palette[18], 0x000080u);  // 128,0,0
    EXPECT_EQ(Palette[19], 0u);
    // An index past the twenty entries falls back to entry 0.
    EXPECT_EQ(PaletteColour(25), Palette[0]);
}

TEST_F(DisplayAreasTest, HeightsOutsideTheRangeBecomeTheDefaultAndEven) {
    struct {
        int requested;
        // Odd heights within 12 to 20 round down, as 19 to 18; heights outside, such as 11 or 30,
        // become 14 rather than the nearest limit.
        int height;
    } cases[] = {{12, 12}, {13, 12}, {20, 20}, {19, 18}, {30, 14}, {11, 14}, {0, 14}};
    for (auto& c : cases) {
        SetAreaFont(areas, 1, "ＭＳ 明朝", c.requested, At96(), maker);
        EXPECT_EQ(areas[1].fontHeight, c.height) << c.requested;
        EXPECT_EQ(areas[1].charWidth, c.height / 2);
    }
    EXPECT_EQ(maker.fonts.size(), 1u);  // each change deleted the font it replaced
}

TEST_F(DisplayAreasTest, TheSameFaceAndHeightChangeNothing) {
    // The result is 1 when the area's font changed and 0 when the corrected request equals what it
    // already has.
    EXPECT_EQ(SetAreaFont(areas, 2, "ＭＳ ゴシック", 14, At96(), maker), 1);
    DrawingHandle font = areas[2].font;
    EXPECT_EQ(SetAreaFont(areas, 2, "ＭＳ ゴシック", 15, At96(), maker), 0);  // 15 is 14
    EXPECT_EQ(areas[2].font, font);
    // The first call deleted nothing either, as the area had no font to replace.
    EXPECT_EQ(maker.deletions, 0);
}

TEST_F(DisplayAreasTest, AreasOfOneFaceAndHeightShareOneFontUntilTheLastLetsGo) {
    SetAreaFont(areas, 1, "ＭＳ 明朝", 14, At96(), maker);
    SetAreaFont(areas, 2, "ＭＳ 明朝", 14, At96(), maker);
    EXPECT_EQ(areas[1].font, areas[2].font);
    EXPECT_EQ(maker.fonts.size(), 1u);
    // area 1 changes: the shared font stays for area 2
    SetAreaFont(areas, 1, "ＭＳ 明朝", 16, At96(), maker);
    // Area 1 has let go of the shared font, but area 2 still uses it, so no deletion may have
    // happened yet.
    EXPECT_EQ(maker.deletions, 0);
    EXPECT_EQ(maker.fonts.count(areas[2].font), 1u);
    EXPECT_NE(areas[1].font, areas[2].font);
    // area 2 changes too: now its font is nobody's and goes
    DrawingHandle old = areas[2].font;
    SetAreaFont(areas, 2, "ＭＳ 明朝", 16, At96(), maker);
    EXPECT_EQ(maker.fonts.count(old), 0u);
    // Area 2 joins the 16-high font made for area 1 instead of getting a second one, which leaves
    // a single font.
    EXPECT_EQ(areas[2].font, areas[1].font);
    EXPECT_EQ(maker.fonts.size(), 1u);
}

TEST_F(DisplayAreasTest, FacesAreCutByWholeCharacters) {
    const char* longFace = "あいうえおかきくけこさしすせそた";  // 32 bytes
    SetAreaFont(areas, 0, longFace, 14, At96(), maker);
    // The sixteen characters take two bytes each. The last is dropped whole, leaving 30 bytes, so
    // the face never ends in half a character.
    EXPECT_STREQ(areas[0].face, "あいうえおかきくけこさしすせそ");
}

TEST_F(DisplayAreasTest, ABrushIsMadeAgainOnlyForANewBackground) {
    // The arguments after the area are the text colour and the background, both palette indices.
    // The result tells whether a new brush was made.
    EXPECT_TRUE(SetAreaColours(areas, 3, 19, 0, maker));
    DrawingHandle brush = areas[3].brush;
    EXPECT_EQ(maker.brushes[brush], Palette[0]);
    EXPECT_FALSE(SetAreaColours(areas, 3, 6, 0, maker));  // only the text colour changed
    EXPECT_EQ(areas[3].textColour, 6u);
    EXPECT_EQ(areas[3].brush, brush);
    EXPECT_TRUE(SetAreaColours(areas, 3, 6, 18, maker));
    // The replaced brush must be deleted, not just forgotten.
    EXPECT_EQ(maker.brushes.count(brush), 0u);
    EXPECT_EQ(maker.brushes[areas[3].brush], Palette[18]);
}

}  // namespace
}  // namespace kv
