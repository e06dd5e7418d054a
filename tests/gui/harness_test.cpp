// The harness itself: a box that no step answers must not hang the run.
#include "gui/harness.h"

#include <gtest/gtest.h>

#include "gui/main_window_fixture.h"

namespace kvtest {
namespace {

using HarnessTest = MainWindowTest;

TEST_F(HarnessTest, BoxesThatNoStepClosesAreClosedAnyway) {
    {
        ModalScript script;  // no step at all
        EXPECT_EQ(kv::ShowMessage(50), kv::ReplyDecline);
        EXPECT_EQ(script.unexpected(), 1);
        EXPECT_EQ(script.seen().size(), 1u);
    }
    {
        ModalScript script(1);
        script.Then([](HWND) {});  // a step that leaves the box open: the watchdog closes it
        EXPECT_EQ(kv::ShowMessage(50), kv::ReplyDecline);
        EXPECT_TRUE(script.watchdogFired());
    }
}

}  // namespace
}  // namespace kvtest
