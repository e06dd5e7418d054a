// Fixtures with the real main window of Kinovar in this process, made by the program's own
// start-up (StartProgram: the hooks of the core installed, the class registered, the window
// shown) from settings of its own (the registry keys are removed first), a fresh one for every
// test and shut down normally after it; and one with a catalogue open in it.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "base/messages.h"
#include "base/win/shell_state.h"
#include "gui/harness.h"
#include "resources/resource.h"
#include "shell/win/main_window.h"
#include "shell/win/program_hooks.h"
#include "shell/win/startup.h"
#include "store/file.h"
#include "store/model.h"
#include "store/status.h"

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

// Removes the program's settings and recent files from the registry.
inline void ClearSettings() {
    RegDeleteKeyA(HKEY_CURRENT_USER, "SOFTWARE\\Qorvat\\Kinovar\\Profile");
    RegDeleteKeyA(HKEY_CURRENT_USER, "SOFTWARE\\Qorvat\\Kinovar\\RecentFiles");
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSettings();
        Start(CommandLine());
    }
    void TearDown() override { End(); }

    // Starts the program as Kinovar.exe does, with the command line.
    void Start(const std::string& commandLine) {
        main = kv::StartProgram(GetModuleHandleA(nullptr), commandLine.c_str(), SW_SHOW);
        ASSERT_NE(main, nullptr);
        DrainMessages();
    }
    // Closes the main window and ends the program normally (the settings are written).
    void End() {
        if (IsWindow(main)) SendMessageA(main, WM_CLOSE, 0, 0);  // closes the catalogue too
        DrainMessages();
        kv::ShutDownProgram();  // ends with ResetProgramState: nothing of this test for the next
    }

    // The program's command line.
    virtual std::string CommandLine() { return std::string(); }

    // An edit control inside the main window, to hold the focus somewhere else.
    HWND MakeChildEdit() {
        return CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, main,
                               reinterpret_cast<HMENU>(1234), GetModuleHandleA(nullptr), nullptr);
    }

    HWND main = nullptr;
};

// The sample catalogue (62 films, made by kvtool's sample builder), opened in the main window
// by command 40002 as the command line or a recent file would open it. Every test gets a fresh
// copy; the sample itself is made once per test program.
class CatalogueWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_FALSE(SamplePath().empty()) << "kvtool could not make the sample";
        path = ScratchPath("catalogue.dat");
        ASSERT_TRUE(CopyFileA(SamplePath().c_str(), path.c_str(), FALSE));
        Open(path);
        ASSERT_NE(kv::Catalogue.handle, kv::kNoFile);
        ASSERT_EQ(kv::Model.movieCount, 62u);
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        DeleteFileA(path.c_str());
    }

    // Opens a catalogue in the main window as command 40002 does.
    void Open(const std::string& file) {
        SendMessageA(main, WM_COMMAND, IDM_OPEN_PATH, reinterpret_cast<LPARAM>(file.c_str()));
    }

    // A file in this test program's temporary folder.
    static std::string ScratchPath(const char* name) {
        char folder[MAX_PATH];
        GetTempPathA(sizeof folder, folder);
        return std::string(folder) + "kvgui-" + std::to_string(GetCurrentProcessId()) + "-" + name;
    }

    // The sample, made by running kvtool.exe once and deleted when the test program ends;
    // empty when it could not be made.
    static const std::string& SamplePath() {
        struct Sample {
            std::string path = MakeSample();
            ~Sample() {
                if (!path.empty()) DeleteFileA(path.c_str());
            }
        };
        static const Sample sample;
        return sample.path;
    }

    std::string path;

private:
    static std::string MakeSample() {
        std::string out = ScratchPath("sample.dat");
        std::string tool = BesideThisProgram(KV_KVTOOL_EXE);
        std::string line = "\"" + tool + "\" sample \"" + out + "\"";
        STARTUPINFOA si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION info{};
        if (!CreateProcessA(tool.c_str(), &line[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                            nullptr, nullptr, &si, &info))
            return std::string();
        WaitForSingleObject(info.hProcess, 60000);
        DWORD code = 1;
        GetExitCodeProcess(info.hProcess, &code);
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
        return code == 0 ? out : std::string();
    }
};

}  // namespace kvtest
