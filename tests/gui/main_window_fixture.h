// A fixture with the real main window of Kinovar in this process: its class registered once,
// a fresh window for every test, the Win32 platform's hooks pointing at it.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win32/win32_platform.h"
#include "base/messages.h"
#include "shell/win/main_window.h"
#include "shell/win/startup.h"

namespace kvtest {

// Runs every message waiting for this thread, including a WM_QUIT, which would otherwise end
// the next modal loop at once.
inline void DrainMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const bool registered = kv::RegisterMainWindowClass(GetModuleHandleA(nullptr));
        ASSERT_TRUE(registered);
        kv::ModalDepth = 0;
        kv::Win32PlatformHooks().restoreFocus = kv::FocusActivePane;
        main = kv::CreateMainWindow(GetModuleHandleA(nullptr));
        ASSERT_NE(main, nullptr);
        ShowWindow(main, SW_SHOW);
        DrainMessages();
    }

    void TearDown() override {
        if (IsWindow(main)) DestroyWindow(main);
        DrainMessages();
        kv::Win32PlatformHooks().restoreFocus = nullptr;
    }

    // An edit control inside the main window, to hold the focus somewhere else.
    HWND MakeChildEdit() {
        return CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, main,
                               reinterpret_cast<HMENU>(1234), GetModuleHandleA(nullptr), nullptr);
    }

    HWND main = nullptr;
};

}  // namespace kvtest
