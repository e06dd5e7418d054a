// Helpers for tests that drive real windows under Wine: reading message boxes and dialogs,
// working their controls as a user would (texts, list picks, button presses, each with the
// notification the real control sends), and answering the modal ones of this thread from a
// thread timer, which keeps firing inside the modal loops of MessageBoxA and DialogBoxParamA.
// A watchdog thread closes any box that is still open when the script should long be over, so
// that an unexpected box cannot hang the run.
#pragma once

#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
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

// --- the controls of a dialog (or of any window with child controls) ---
// Each call acts at once (the notification is sent, not posted), so the test can look at the
// outcome on the next line; a call that opens a modal window returns when it has closed.

// Sets the text of a control as the user leaves it after typing (WM_SETTEXT; an edit control
// tells its parent EN_CHANGE). Typing itself, character by character, is TypeInto below.
void SetControlText(HWND dialog, int control, const std::string& text);
// The text of an edit control, static, button or the edit part of a combo box.
std::string ControlText(HWND dialog, int control);
// Presses a button as a click does (BM_CLICK: the button takes the focus, a check box or radio
// button changes its state, the parent gets BN_CLICKED). False, and nothing happens, when the
// button is missing, hidden or disabled, as a click would then do nothing.
bool PressButton(HWND dialog, int control);
// Selects an item of a list box, combo box or list view as the user's click does, and the
// parent gets what the control sends then: LBN_SELCHANGE (only with LBS_NOTIFY, as the real
// list box), CBN_SELCHANGE, or the list view's own LVN_ITEMCHANGED. False when there is no
// such item.
bool PickItem(HWND dialog, int control, int index);
// A double click on an item: selected as by PickItem, then LBN_DBLCLK (with LBS_NOTIFY) or
// the list view's NM_DBLCLK.
bool DoubleClickItem(HWND dialog, int control, int index);
// The index of the selected item of a list box, combo box or list view; -1 when none.
int SelectedItem(HWND dialog, int control);
// The texts of the items of a list box or combo box, in order.
std::vector<std::string> ItemTexts(HWND dialog, int control);
// The rows of a list view, each with the text of every column.
std::vector<std::vector<std::string>> ListViewRows(HWND dialog, int control);
// The id of the control of the dialog that has the keyboard focus (the combo box for the edit
// inside it); 0 when the focus is not in the dialog.
int FocusedControl(HWND dialog);

// --- typed text, as the keyboard and the input methods deliver it ---
// Each call only queues the characters: the loop that serves the window (the program's own, a
// modal dialog's or the test's pump) turns them into the control's text.

// Every character of the CP932 text as a key press of its own through SendInput with
// KEYEVENTF_UNICODE (how an input method hands over committed text), to the window with the
// focus; its top-level window is made the foreground window first.
void TypeAtKeyboard(const std::string& text);
// Every character as an ANSI input method sends it: a double-byte character as two WM_CHAR,
// its lead byte and then its trail byte, posted to the window.
void PostCharBytes(HWND window, const std::string& text);
// Every character as one WM_IME_CHAR posted to the window (a double-byte character with its
// lead byte in the high byte).
void PostImeChars(HWND window, const std::string& text);
// The three ways of typing, for tests that try each in turn.
enum class Typing { kKeyboard, kCharBytes, kImeChars };
const char* TypingName(Typing typing);
void TypeInto(HWND window, Typing typing, const std::string& text);

// Records every dialog ("#32770") of this thread as it is destroyed, with the texts of its
// controls (a progress bar's position as its text): for windows that come and go while the
// test thread is busy, such as a progress window. One recorder at a time.
struct SeenDialog {
    HWND owner = nullptr;
    std::string caption;
    std::map<int, std::string> controls;  // control id -> text
};
class DialogRecorder {
public:
    DialogRecorder();
    ~DialogRecorder();
    DialogRecorder(const DialogRecorder&) = delete;
    DialogRecorder& operator=(const DialogRecorder&) = delete;
    const std::vector<SeenDialog>& seen() const { return seen_; }

private:
    static LRESULT CALLBACK OnCbt(int code, WPARAM wParam, LPARAM lParam);
    HHOOK hook_ = nullptr;
    std::vector<SeenDialog> seen_;
};

// An action run the first time this thread's waiting messages are served after it is armed:
// by a modal loop, or by a print job's abort procedure, which serves them while the job runs
// (armed as the print dialog closes, it runs inside the job). One message-only window each.
class ServedAction {
public:
    ServedAction();
    ~ServedAction();
    ServedAction(const ServedAction&) = delete;
    ServedAction& operator=(const ServedAction&) = delete;

    void Arm(std::function<void()> action);
    // The same a little later: at the first service at least 10 ms after that one (a timer's
    // message waits until the queue is empty and the timer is due, so not in the same service).
    void ArmLater(std::function<void()> action);
    bool ran() const { return ran_; }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND window_ = nullptr;
    std::function<void()> action_;
    bool later_ = false;
    bool ran_ = false;
};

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
    // Leaves alone every window for which `which` is true: a modeless window that comes and
    // goes while the script runs (a print job's abort window) is then neither a step's window
    // nor an unexpected one.
    ModalScript& Ignore(std::function<bool(HWND window)> which);

    const std::vector<SeenBox>& seen() const { return seen_; }
    bool finished() const { return next_ == steps_.size(); }
    int unexpected() const { return unexpected_; }
    bool watchdogFired() const { return watchdogFired_; }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
    void Tick();
    bool Ignored(HWND window) const;
    void Watch(int seconds);

    std::vector<Step> steps_;
    std::vector<std::function<bool(HWND)>> ignored_;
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
