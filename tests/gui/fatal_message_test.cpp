// A fatal message ends the process with status 1 once its box is closed. Each case runs in a
// child process (the test program started again by the death test), which answers its own box.
#include <gtest/gtest.h>

#include <string>

#include "gui/harness.h"
#include "platform/win32/win32_platform.h"
#include "base/messages.h"

namespace kvtest {
namespace {

// In the child: closes the box when its text is the expected one; otherwise ends the child
// with status 3, so that a wrong box cannot pass for the fatal end.
[[noreturn]] void ShowFatal(int code, int value, const char* expected) {
    ModalScript script;
    script.Then([expected](HWND box) {
        if (Inspect(box).text != expected) ExitProcess(3);
        ClickButton(box, IDOK);
    });
    kv::ShowMessage(code, value);
    ExitProcess(4);  // a fatal message must not return
}

TEST(FatalMessageDeathTest, EndsTheProgramWithStatusOneAfterTheBox) {
    struct Case {
        int code;
        int value;
        const char* text;
    };
    const Case cases[] = {
        {100, 0, "100 ウィンドウが作成できません(0)"},
        {200, 9, "200 Program error(9)"},
        {99, 0, "255 Illegal message(99)"},  // not in the table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EXIT(ShowFatal(c.code, c.value, c.text), testing::ExitedWithCode(1), "");
    }
}

}  // namespace
}  // namespace kvtest
