// A catalogue's display settings applied to the six areas: colours from the pairs, fonts from
// the font words and the catalogue's font names.
#include "shell/display_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "store/model.h"
#include "support/platform_fixture.h"

namespace kv {
namespace {

// Applies a catalogue header's colour pairs and font words to the areas and checks which drawing
// objects result. The fixture builds a new header at 96 dpi, and the tests pass it with the areas
// to ApplyHeaderDisplay, which gets its fonts and brushes from a recording maker. That maker keeps
// live objects in two maps, so their sizes show what is shared, kept or deleted between calls.
class CountingMaker : public DrawingMaker {
public:
    DrawingHandle MakeFont(int height, const char* face) override {
        fonts[next] = std::to_string(height) + " " + face;
        return next++;
    }
    DrawingHandle MakeBrush(uint32_t colour) override {
        brushes[next] = colour;
        return next++;
    }
    // Fonts and brushes draw handles from one counter, so a handle is in at most one map and the
    // other erase does nothing.
    void Delete(DrawingHandle h) override {
        fonts.erase(h);
        brushes.erase(h);
    }
    std::map<DrawingHandle, std::string> fonts;
    std::map<DrawingHandle, uint32_t> brushes;
    // Starts at 1 because 0 in an area means no font.
    DrawingHandle next = 1;
};

class DisplaySettingsTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        ResetModel();
        MakeNewHeader(&header, 96);
    }
    void TearDown() override {
        ReleaseAreaObjects(areas, maker);
        PlatformTest::TearDown();
    }
    FileHeader header;
    ColourRecord areas[kAreaCount];
    CountingMaker maker;
    ScreenLayout layout;  // 96 dpi
};

TEST_F(DisplaySettingsTest, ANewCatalogueSharesOneFontAcrossItsFiveAreas) {
    ApplyHeaderDisplay(header, areas, layout, maker);
    for (int i = 0; i < kFontAreas; ++i) {
        EXPECT_EQ(areas[i].fontHeight, 14) << i;
        EXPECT_STREQ(areas[i].face, "ＭＳ 明朝") << i;
        EXPECT_EQ(areas[i].font, areas[0].font) << i;
    }
    EXPECT_EQ(areas[5].font, 0u);  // the edit field has colours only
    EXPECT_EQ(maker.fonts.size(), 1u);
    // Counted before the loop below, since indexing the map with an unknown handle would add an
    // entry.
    EXPECT_EQ(maker.brushes.size(), 6u);
    for (int i = 0; i < kAreaCount; ++i) {
        EXPECT_EQ(areas[i].textColour, header.colourPairs[i] & 0xFFu) << i;
        EXPECT_EQ(maker.brushes[areas[i].brush], Palette[header.colourPairs[i] >> 8]) << i;
    }
}

TEST_F(DisplaySettingsTest, FontIdsAreNamedByTheCataloguesFontList) {
    Handle gothic = AddFont("ＭＳ ゴシック");
    ASSERT_NE(gothic, kNull);
    At<FontNode>(gothic)->id = 3;
    // The high byte is the font id, the low byte the height: 3 << 8 | 16 is 0x0310.
    header.fontWords[kAreaMemo] = static_cast<uint16_t>(3 << 8 | 16);
    header.fontWords[kAreaStaff] = static_cast<uint16_t>(7 << 8 | 16);  // no such id
    header.colourPairs[kAreaTitle] = static_cast<uint16_t>(18 << 8 | 0);
    ApplyHeaderDisplay(header, areas, layout, maker);
    EXPECT_STREQ(areas[kAreaMemo].face, "ＭＳ ゴシック");
    EXPECT_EQ(areas[kAreaMemo].fontHeight, 16);
    EXPECT_STREQ(areas[kAreaStaff].face, "ＭＳ 明朝");
    EXPECT_EQ(areas[kAreaStaff].fontHeight, 16);
    EXPECT_EQ(maker.fonts.size(), 3u);  // 14 明朝, 16 明朝, 16 ゴシック
    EXPECT_EQ(maker.brushes[areas[kAreaTitle].brush], Palette[18]);

    // applied again (the options changed one area): only what changed is made anew
    header.fontWords[kAreaMemo] = static_cast<uint16_t>(16);
    ApplyHeaderDisplay(header, areas, layout, maker);
    EXPECT_EQ(areas[kAreaMemo].font, areas[kAreaStaff].font);
    // The memo area now shares the staff area's 16 明朝, so the ゴシック font is deleted and three fonts
    // become two.
    EXPECT_EQ(maker.fonts.size(), 2u);
    EXPECT_EQ(maker.brushes.size(), 6u);
}

}  // namespace
}  // namespace kv
