// Helpers for tests that drive real windows under Wine: reading message boxes and dialogs, and
// answering the modal ones of this thread from a thread timer, which keeps firing inside the
// modal loops of MessageBoxA and DialogBoxParamA. A watchdog thread closes any box that is still
// open when the script should long be over, so that an unexpected box cannot hang the run.
#pragma once

#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace kvtest {

// What a test saw of one message box or dialog. Texts are CP932 bytes as the ...A calls give them.
struct SeenBox {
    HWND window = nullptr;
    HWND owner = nullptr;
    std::string caption;
    std::string text;          // the message text of a message box (its static 0xFFFF)
    std::vector<int> buttons;  // the visible standard buttons, IDOK to IDNO, in id order
    int defaultButton = 0;     // the button with the default push-button style
};

std::string WindowText(HWND window);
SeenBox Inspect(HWND box);

// The first visible "#32770" window of a thread (the newest on top), skipping those in `skip`;
// null when there is none.
HWND FindDialogOfThread(DWORD threadId, const std::set<HWND>& skip = {});
// The same for any thread of a process (another program's boxes).
HWND FindDialogOfProcess(DWORD processId);
// The first visible top-level window of the class in the process; null when there is none.
HWND FindWindowOfProcess(DWORD processId, const char* className);

// Closes a box with one of its buttons, as a click does.
void ClickButton(HWND box, int buttonId);

// The full path of a file given relative to this test program's folder ("/" or "\").
std::string BesideThisProgram(const char* relativePath);

// Answers the modal boxes and dialogs of the thread that makes it, one step per window, in the
// order they appear. A window that appears when no step is left is closed with IDCANCEL and
// counted as unexpected. Only one script may be alive on a thread at a time.
class ModalScript {
public:
    using Step = std::function<void(HWND window)>;

    explicit ModalScript(int watchdogSeconds = 30);
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    // Any action on the window.
    ModalScript& Then(Step step);
    // Records the box in seen() and clicks the button.
    ModalScript& Click(int buttonId);
    // Records the box and presses Enter in it, as a user who accepts the default button.
    ModalScript& PressEnter();

    const std::vector<SeenBox>& seen() const { return seen_; }
    bool finished() const { return next_ == steps_.size(); }
    int unexpected() const { return unexpected_; }
    bool watchdogFired() const { return watchdogFired_; }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
    void Tick();
    void Watch(int seconds);

    std::vector<Step> steps_;
    size_t next_ = 0;
    std::vector<SeenBox> seen_;
    std::set<HWND> handled_;
    int unexpected_ = 0;
    int idleTicks_ = 0;
    DWORD thread_;
    UINT_PTR timer_ = 0;
    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::atomic<bool> watchdogFired_{false};
    std::thread watchdog_;
};

}  // namespace kvtest
