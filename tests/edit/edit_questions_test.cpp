// The answer of $MSGCHGNAME for the button that ends it, and the forms of both questions.
#include "edit/edit_questions.h"

#include <gtest/gtest.h>

#include <string>

#include "edit/resource_ids.h"
#include "platform/platform.h"

namespace kv {
namespace {

TEST(EditQuestionsTest, TheNameChangeIsTheButtonThatEndedTheDialog) {
    EXPECT_EQ(NameChangeAnswer(1), kNameChangeFix);  // IDOK: 登録名の修正(&R), and Enter
    EXPECT_EQ(NameChangeAnswer(IDC_MSGCHGNAME_NEW_PERSON), kNameChangeNew);
    EXPECT_EQ(NameChangeAnswer(2), kNameChangeCancelled);   // ｷｬﾝｾﾙ, Escape, the close box
    EXPECT_EQ(NameChangeAnswer(-1), kNameChangeCancelled);  // the dialog could not be made
}

TEST(EditQuestionsTest, FormsCutLongTextsOnWholeCharacters) {
    ItemAttributeForm a;
    FillItemAttributeForm(&a, "上映時間");
    EXPECT_STREQ(a.name, "上映時間");
    std::string longName;
    for (int i = 0; i < 40; ++i) longName += "漢";
    FillItemAttributeForm(&a, longName.c_str());
    EXPECT_EQ(std::string(a.name), longName.substr(0, 62));
    NameChangeForm n;
    FillNameChangeForm(&n, "黒澤明", "ｸﾛｻﾜｱｷﾗ", "黒沢明", nullptr);
    EXPECT_STREQ(n.oldName, "黒澤明");
    EXPECT_STREQ(n.oldReading, "ｸﾛｻﾜｱｷﾗ");
    EXPECT_STREQ(n.newName, "黒沢明");
    EXPECT_STREQ(n.newReading, "");
}

}  // namespace
}  // namespace kv
