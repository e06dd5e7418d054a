// The personal information pop-up's text: read from the person's record and expanded one line
// per detail item, with the person items not given; the text for a person without any; a read
// failure shows nothing.
#include "browse/personal_info.h"

#include <gtest/gtest.h>

#include <string>

#include "browse/browse_fixture.h"

namespace kv {
namespace {

class PersonalInfoTest : public BrowseTest {
public:
    void SetUp() override {
        BrowseTest::SetUp();
        Define("生年", 0xC9, 0);
        Define("出身", 0x8A, 1);
    }
    void Define(const char* name, uint8_t code, int order) {
        int r;
        InsertDefinition(&Model.personItems, name, static_cast<uint16_t>(code | order << 8), &r);
        ASSERT_EQ(r, 0);
        Model.usage[code & 0x0F] |= kUsageItemDefined;
    }
    std::string Text(Handle person) {
        char out[kPersonalInfoSize];
        EXPECT_EQ(FormatPersonalInfo(person, out, sizeof out), 0);
        return out;
    }
};

TEST_F(PersonalInfoTest, OneLinePerItemWithTheItemsNotGiven) {
    struct Case {
        const char* info;
        const char* shown;
    } cases[] = {
        {"\x19" "1910\x1A" "東京", "生年：1910\r\n出身：東京"},
        {"\x1A" "大阪", "出身：大阪\r\n生年："},
        {"\x19" "1950\x10" "自由な一行", "生年：1950\r\n：自由な一行\r\n出身："},
        {"", "個人情報はありません"},
    };
    int n = 0;
    for (const Case& c : cases) {
        Handle p = AddPerson(NumberedReading(n++).c_str(), "名前", c.info);
        EXPECT_EQ(Text(p), c.shown) << c.info;
    }
    EXPECT_EQ(Text(PlaceholderPerson()), "個人情報はありません");
}

TEST_F(PersonalInfoTest, AReadFailureShowsNothing) {
    Handle p = AddPerson("ｱ", "名前", "\x19" "1910");
    sys.FailNth(FileOp::Read, 1, kErrReadFault);
    char out[kPersonalInfoSize] = "x";
    EXPECT_EQ(FormatPersonalInfo(p, out, sizeof out), 1);
    EXPECT_STREQ(out, "");
    StatusWord &= ~kStatusFatalIo;
}

}  // namespace
}  // namespace kv
