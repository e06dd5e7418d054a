// The message table, its formatting and ShowMessage's buttons, focus and fatal end.
#include "base/messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "support/platform_fixture.h"

namespace kv {
namespace {

// The 128 bytes hold the longest text, 127 bytes, and its NUL.
std::string Format(int code, const char* text = nullptr, int value = 0) {
    char out[128];
    FormatMessageText(code, text, value, out);
    return out;
}

// The row count itself is checked where the table is defined (it does not compile otherwise).
TEST(MessageTable, RowsAreInAscendingCodeOrderEndingWith255) {
    // The strict comparison rules out duplicate codes as well as wrong order. The last row, 255,
    // serves as the fallback for codes that have no row.
    for (int i = 1; i < kMessageRowCount; ++i) EXPECT_LT(MessageTable[i - 1].code, MessageTable[i].code);
    EXPECT_EQ(MessageTable[kMessageRowCount - 1].code, 255);
}

// Each row is compared in both directions: a listed code must take an integer and an unlisted one
// must not. The final count catches what the loop can't see, a listed code that has no row at all.
TEST(MessageTable, IntegerRowsAreExactlyTheNumberedOnes) {
    const int integerCodes[] = {9, 10, 17, 30, 72, 97, 100, 200, 254, 255};
    int count = 0;
    for (int i = 0; i < kMessageRowCount; ++i) {
        const MessageRow& row = MessageTable[i];
        bool expected = false;
        for (int c : integerCodes) expected |= row.code == c;
        EXPECT_EQ(TakesInteger(row), expected) << int(row.code);
        count += TakesInteger(row);
    }
    EXPECT_EQ(count, 10);
}

// `expected` is the whole text with its three-digit prefix. A case gives both `text` and `value`
// to show that a row ignores the argument it has no place for.
struct FormatCase {
    int code;
    const char* text;
    int value;
    const char* expected;
};

// Covers text rows, decimal and hexadecimal integers, rows without an argument, and codes without
// a row. Code 99 falls back to row 255, which prints the 99 asked for and not the value passed. A
// null text, as for 33, is formatted as an empty one.
TEST(FormatMessageText, FormatsEachSortOfRow) {
    const FormatCase cases[] = {
        {61, "C:\\data\\映画.dat", 0, "061 ファイルがオープンできません (C:\\data\\映画.dat)"},
        {9, nullptr, 3, "009 詳細項目名が長すぎるか、区切り記号が指定されていません (3行目)"},
        {99, nullptr, 0, "255 Illegal message(99)"},
        {2, "ignored", 7, "255 Illegal message(2)"},
        // 255 is never searched for: the fallback row shows the requested code, 255 itself
        {255, nullptr, 5, "255 Illegal message(255)"},
        {255, nullptr, 0, "255 Illegal message(255)"},
        {200, nullptr, 4, "200 Program error(4)"},
        {254, nullptr, 0x1A2B, "254 Illegal REWRITE operation(00001A2B)"},
        {100, nullptr, 1, "100 ウィンドウが作成できません(1)"},
        {34, "ignored", 0, "034 メモの編集中です"},
        {62, "READ Seek = 0x40 Err = 30 a.dat", 0,
         "062 入出力エラーが発生しました\n     READ Seek = 0x40 Err = 30 a.dat"},
        {33, nullptr, 0, "033 \n     を削除してよいですか"},
    };
    for (const FormatCase& c : cases) EXPECT_EQ(Format(c.code, c.text, c.value), c.expected) << c.code;
}

TEST(FormatMessageText, MessageZeroIsTheVersionTextWithoutPrefix) {
    std::string t = Format(0);
    // rfind with position 0 can match only at the start, so this is a prefix test; the two line
    // breaks below mean three lines.
    EXPECT_EQ(t.rfind("Kinovar Version 5.3\n", 0), 0u);
    EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), 2);
}

TEST(FormatMessageText, LongArgumentIsCutToKeepTheLineWithin127Bytes) {
    std::string name(200, 'N');
    std::string t = Format(33, name.c_str());
    // The prefix takes 4 bytes and the tail 26, which leaves 97 of the 200 bytes for the name: 4 +
    // 97 + 26 = 127. The argument is shortened, never the fixed text behind it.
    EXPECT_EQ(t.size(), 127u);
    EXPECT_EQ(t.substr(0, 4), "033 ");
    const std::string tail = "\n     を削除してよいですか";
    EXPECT_EQ(t.substr(t.size() - tail.size()), tail);
}

TEST(FormatMessageText, CutNeverSplitsADoubleByteCharacter) {
    // "%.*s\n     を削除してよいですか" is 30 bytes, so the argument gets 97 bytes: one ASCII
    // byte and 48 double-byte characters fill 97 exactly; with two ASCII bytes in front the
    // 49th character would straddle the cut and is left out whole.
    std::string fits = "A";
    for (int i = 0; i < 60; ++i) fits += "表";
    std::string t1 = Format(33, fits.c_str());
    // The byte counts hold for Shift-JIS literals, two bytes for each 表: 4 + (1 + 48 * 2) + 26 =
    // 127.
    EXPECT_EQ(t1.size(), 127u);
    std::string straddles = "AB";
    for (int i = 0; i < 60; ++i) straddles += "表";
    std::string t2 = Format(33, straddles.c_str());
    // Here 2 + 47 * 2 = 96 bytes fit and one stays unused, since another 表 needs two: 4 + 96 + 26
    // = 126.
    EXPECT_EQ(t2.size(), 126u);
    std::string arg = t2.substr(4, t2.find('\n') - 4);
    EXPECT_EQ(arg, "AB" + [] { std::string s; for (int i = 0; i < 47; ++i) s += "表"; return s; }());
}

TEST(MessageStyle, KindsSelectTheirButtons) {
    EXPECT_EQ(MessageStyle(kKindOk), kMbOk);
    EXPECT_EQ(MessageStyle(kKindOkCancel), kMbOkCancel);
    EXPECT_EQ(MessageStyle(kKindAbortRetryIgnore), kMbAbortRetryIgnore);
    EXPECT_EQ(MessageStyle(kKindYesNo), kMbYesNo);
    EXPECT_EQ(MessageStyle(kKindRetryCancel), kMbRetryCancel);
    // The buttons are those of kKindYesNo, but the second one, No, has the focus, so a hasty Enter
    // declines.
    EXPECT_EQ(MessageStyle(kKindYesNoDefaultNo), kMbYesNo | kMbDefButton2);
}

TEST(ReplyForButton, MapsButtonsToThreeResults) {
    EXPECT_EQ(ReplyForButton(kIdOk), ReplyAccept);
    EXPECT_EQ(ReplyForButton(kIdYes), ReplyAccept);
    EXPECT_EQ(ReplyForButton(kIdRetry), ReplyRetry);
    // Whatever is neither consent nor retry declines, including 0, which is no button at all.
    for (int id : {int(kIdCancel), int(kIdNo), int(kIdAbort), int(kIdIgnore), 0}) EXPECT_EQ(ReplyForButton(id), ReplyDecline);
}

using ShowMessageTest = PlatformTest;

// Answers are queued before each call, because ShowMessage asks for its button while it runs. The
// boxes are recorded in call order, so index 0 belongs to message 26 and index 1 to 61.
TEST_F(ShowMessageTest, ShowsTheTextWithCaptionAndStyleAndMapsTheAnswer) {
    sys.QueueAnswer(kIdNo);
    EXPECT_EQ(ShowMessage(26), ReplyDecline);
    sys.QueueAnswer(kIdRetry);
    EXPECT_EQ(ShowMessage(61, "x.dat"), ReplyRetry);
    // ASSERT stops the test here, since the lines below index into the vector.
    ASSERT_EQ(sys.boxes.size(), 2u);
    EXPECT_EQ(sys.boxes[0].text, "026 入力データを取り消してよいですか");
    EXPECT_EQ(sys.boxes[0].caption, "Kinovar");
    EXPECT_EQ(sys.boxes[0].style, kMbYesNo | kMbDefButton2);
    EXPECT_EQ(sys.boxes[1].style, kMbRetryCancel);
}

// ShowMessage must leave ModalDepth as it found it. Starting from 1, the dialog below still owns
// the focus and nothing is restored; starting from 0, the focus goes back once.
TEST_F(ShowMessageTest, FocusReturnsOnlyWhenTheOutermostLevelCloses) {
    ModalDepth = 1;  // a dialog is open
    sys.QueueAnswer(kIdOk);
    ShowMessage(34);
    EXPECT_EQ(sys.focusRestores, 0);
    EXPECT_EQ(ModalDepth, 1);
    ModalDepth = 0;
    sys.QueueAnswer(kIdOk);
    ShowMessage(34);
    EXPECT_EQ(sys.focusRestores, 1);
    EXPECT_EQ(ModalDepth, 0);
}

// The fatal exit arrives here as an exception, so the test can go on to the next code. Code 99,
// which has no row, is as fatal as 255 itself.
TEST_F(ShowMessageTest, FatalCodesEndWithStatusOneAfterTheBox) {
    for (int code : {100, 200, 254, 255, 99, 150}) {
        sys.QueueAnswer(kIdOk);
        try {
            ShowMessage(code, 1);
            // Reached only if ShowMessage came back instead of ending the program.
            ADD_FAILURE() << code << " returned";
        } catch (const FatalExitCalled& e) {
            EXPECT_EQ(e.status, 1) << code;
        }
    }
    // One box for each of the six codes: the user sees the message before the program ends.
    EXPECT_EQ(sys.boxes.size(), 6u);
}

TEST_F(ShowMessageTest, NonFatalCodesReturn) {
    sys.QueueAnswer(kIdOk);
    EXPECT_EQ(ShowMessage(85), ReplyAccept);
}

// The extension is cut in upper, lower or mixed case, but only .exe and only at the very end, so
// a.exe.bak stays whole. Both kinds of slash separate folders. A search for the backslash has to
// skip trail bytes, or the 0x5C inside 表 would cut the name in two.
TEST(PlainCaptionFromPath, TakesTheFileNameAndCutsExe) {
    struct {
        const char* path;
        const char* caption;
    } cases[] = {
        {"C:\\Program Files\\Kinovar\\KINOVAR.EXE", "KINOVAR"},
        {"C:\\Kinovar\\kinovar.exe", "kinovar"},
        {"C:\\Kinovar\\Kinovar.Exe", "Kinovar"},
        {"kinovar.exe", "kinovar"},
        {"C:\\tools\\kinovar.com", "kinovar.com"},
        {"C:\\tools\\a.exe.bak", "a.exe.bak"},
        {"C:\\映画表\\表.exe", "表"},  // 表 ends in the byte 0x5C
        {"/usr/local/bin/kvtool", "kvtool"},
    };
    for (auto& c : cases) {
        char out[128];
        PlainCaptionFromPath(c.path, out);
        EXPECT_STREQ(out, c.caption) << c.path;
    }
}

// The caption comes from the program path set here, and the text is shown as passed, without a
// code prefix.
TEST_F(ShowMessageTest, PlainMessageIsCaptionedWithTheProgramName) {
    sys.SetProgramPath("C:\\Kinovar\\Kinovar.exe");
    sys.QueueAnswer(kIdOk);
    EXPECT_EQ(ShowPlainMessage("空きメモリがありません", kMbOk), ReplyAccept);
    ASSERT_EQ(sys.boxes.size(), 1u);
    EXPECT_EQ(sys.boxes[0].caption, "Kinovar");
    EXPECT_EQ(sys.boxes[0].text, "空きメモリがありません");
}

}  // namespace
}  // namespace kv
