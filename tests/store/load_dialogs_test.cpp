// The forms of the load's question ($ERR_FILE) and progress window (ERR_RECOV): what they
// hold, the answer each end of the question gives, and the bar that never starts over.
#include "store/load_dialogs.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "store/resource_ids.h"

namespace kv {
namespace {

TEST(LoadErrorForm, HoldsTheTextAndCaptionCutOnWholeCharacters) {
    LoadErrorForm form;
    FillLoadErrorForm(&form, "041 データ・エラー[重傷] (0x1F40)", "Kinovar - 映画.dat");
    EXPECT_STREQ(form.text, "041 データ・エラー[重傷] (0x1F40)");
    EXPECT_STREQ(form.caption, "Kinovar - 映画.dat");

    // a text longer than the form: 127 bytes of whole double-byte characters at most
    std::string longText;
    for (int i = 0; i < 100; ++i) longText += "表";  // 0x95 0x5C: the trail byte is a backslash
    FillLoadErrorForm(&form, longText.c_str(), nullptr);
    EXPECT_EQ(std::string(form.text), longText.substr(0, 126));
    EXPECT_STREQ(form.caption, "");
}

TEST(LoadErrorForm, OnlyTheForceButtonReadsByForce) {
    struct Case {
        int endCode;
        int answer;
    };
    const Case cases[] = {
        {IDC_ERRFILE_FORCE, kLoadForce},
        {IDC_ERRFILE_ABANDON, kLoadAbandon},  // also Escape and the close box
        {0, kLoadAbandon},
        {-1, kLoadAbandon},                    // the dialog could not be made
    };
    for (const Case& c : cases) EXPECT_EQ(LoadErrorAnswer(c.endCode), c.answer) << c.endCode;
}

TEST(LoadProgressForm, StartsEmptyAndStopsWhenFull) {
    LoadProgressForm form;
    form.position = 55;
    FillLoadProgressForm(&form, "Kinovar - 映画.dat", "有効なレコードを検索しています");
    EXPECT_STREQ(form.caption, "Kinovar - 映画.dat");
    EXPECT_STREQ(form.text, "有効なレコードを検索しています");
    EXPECT_EQ(form.position, 0);
    // a forced reading of a small file steps once for almost every byte: far more often than
    // the bar has room for
    int moves = 0;
    for (int i = 0; i < 3 * kLoadProgressRange; ++i) moves += AdvanceLoadProgress(&form);
    EXPECT_EQ(moves, kLoadProgressRange);
    EXPECT_EQ(form.position, kLoadProgressRange);
}

TEST(LoadProgressForm, MovesAtMostEveryIntervalAndAlwaysWhenFull) {
    LoadProgressForm form;
    FillLoadProgressForm(&form, "Kinovar - 映画.dat", "ファイルを読み込んでいます");
    unsigned now = 0xFFFFFFF0u;  // the clock wraps during the load
    form.shownAt = now;
    EXPECT_FALSE(TakeLoadProgressMove(&form, now + 100)) << "nothing to move";
    // a step every millisecond: the bar moves once per interval, to the latest step
    int moves = 0;
    for (int i = 0; i < kLoadProgressRange - 1; ++i) {
        AdvanceLoadProgress(&form);
        ++now;
        if (TakeLoadProgressMove(&form, now)) {
            ++moves;
            EXPECT_EQ(form.shown, form.position);
        }
    }
    EXPECT_EQ(moves, (kLoadProgressRange - 1) / static_cast<int>(kLoadProgressIntervalMs));
    EXPECT_LT(form.shown, form.position) << "a step left waiting";
    // the waiting step is shown once the interval has passed (the window's timer)
    EXPECT_FALSE(TakeLoadProgressMove(&form, form.shownAt + kLoadProgressIntervalMs - 1));
    EXPECT_TRUE(TakeLoadProgressMove(&form, form.shownAt + kLoadProgressIntervalMs));
    EXPECT_EQ(form.shown, kLoadProgressRange - 1);
    // the last step is always shown at once
    AdvanceLoadProgress(&form);
    EXPECT_TRUE(TakeLoadProgressMove(&form, form.shownAt + 1));
    EXPECT_EQ(form.shown, kLoadProgressRange);
    EXPECT_FALSE(TakeLoadProgressMove(&form, form.shownAt + 1000)) << "a full bar stays";
}

}  // namespace
}  // namespace kv
