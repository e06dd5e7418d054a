// The GUI test harness.
#include "gui/harness.h"

#include <chrono>
#include <cstdio>
#include <cstring>

namespace kvtest {

namespace {

thread_local ModalScript* g_script = nullptr;

constexpr UINT kTickMs = 25;
// how long a box may wait for a step before it counts as unexpected
constexpr int kUnexpectedTicks = 40;

bool IsDialogClass(HWND window) {
    char name[16];
    return GetClassNameA(window, name, sizeof name) && !std::strcmp(name, "#32770");
}

struct DialogSearch {
    const std::set<HWND>* skip;
    DWORD processId;  // 0: any (thread enumeration)
    const char* className;
    HWND found;
};

BOOL CALLBACK TakeDialog(HWND window, LPARAM param) {
    auto* s = reinterpret_cast<DialogSearch*>(param);
    if (!IsWindowVisible(window) || !IsDialogClass(window)) return TRUE;
    if (s->skip && s->skip->count(window)) return TRUE;
    s->found = window;
    return FALSE;
}

BOOL CALLBACK TakeWindowOfProcess(HWND window, LPARAM param) {
    auto* s = reinterpret_cast<DialogSearch*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid != s->processId || !IsWindowVisible(window)) return TRUE;
    char name[64];
    if (!GetClassNameA(window, name, sizeof name) || std::strcmp(name, s->className)) return TRUE;
    s->found = window;
    return FALSE;
}

}  // namespace

std::string WindowText(HWND window) {
    char buf[1024];
    int n = GetWindowTextA(window, buf, sizeof buf);
    return std::string(buf, n > 0 ? n : 0);
}

SeenBox Inspect(HWND box) {
    SeenBox s;
    s.window = box;
    s.owner = GetWindow(box, GW_OWNER);
    s.caption = WindowText(box);
    char buf[1024];
    int n = GetDlgItemTextA(box, 0xFFFF, buf, sizeof buf);
    s.text.assign(buf, n > 0 ? n : 0);
    for (int id = IDOK; id <= IDNO; ++id) {
        HWND b = GetDlgItem(box, id);
        if (!b || !IsWindowVisible(b)) continue;
        s.buttons.push_back(id);
        // message boxes mark their default button by its style, not through DM_SETDEFID
        if ((GetWindowLongA(b, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) s.defaultButton = id;
    }
    return s;
}

HWND FindDialogOfThread(DWORD threadId, const std::set<HWND>& skip) {
    DialogSearch s{&skip, 0, nullptr, nullptr};
    EnumThreadWindows(threadId, TakeDialog, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

HWND FindDialogOfProcess(DWORD processId) { return FindWindowOfProcess(processId, "#32770"); }

HWND FindWindowOfProcess(DWORD processId, const char* className) {
    DialogSearch s{nullptr, processId, className, nullptr};
    EnumWindows(TakeWindowOfProcess, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

void ClickButton(HWND box, int buttonId) {
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, buttonId)));
}

std::string BesideThisProgram(const char* relativePath) {
    char self[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, self, sizeof self);
    std::string dir(self, n);
    dir.erase(dir.find_last_of('\\') + 1);
    std::string rel(relativePath);
    for (char& c : rel) {
        if (c == '/') c = '\\';
    }
    return dir + rel;
}

ModalScript::ModalScript(int watchdogSeconds) : thread_(GetCurrentThreadId()) {
    if (g_script) {
        std::fprintf(stderr, "harness: two modal scripts on one thread\n");
        ExitProcess(90);
    }
    g_script = this;
    timer_ = SetTimer(nullptr, 0, kTickMs, OnTimer);
    watchdog_ = std::thread(&ModalScript::Watch, this, watchdogSeconds);
}

ModalScript::~ModalScript() {
    KillTimer(nullptr, timer_);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    stop_.notify_all();
    watchdog_.join();
    g_script = nullptr;
}

ModalScript& ModalScript::Then(Step step) {
    steps_.push_back(std::move(step));
    return *this;
}

ModalScript& ModalScript::Click(int buttonId) {
    return Then([this, buttonId](HWND box) {
        seen_.push_back(Inspect(box));
        ClickButton(box, buttonId);
    });
}

ModalScript& ModalScript::PressEnter() {
    return Then([this](HWND box) {
        seen_.push_back(Inspect(box));
        // the dialog manager of the modal loop turns Enter into the default button's command
        HWND focus = GetFocus();
        PostMessageA(focus ? focus : box, WM_KEYDOWN, VK_RETURN, 1);
        PostMessageA(focus ? focus : box, WM_KEYUP, VK_RETURN, 0xC0000001);
    });
}

void CALLBACK ModalScript::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (g_script) g_script->Tick();
}

void ModalScript::Tick() {
    // forget windows that are gone, so that a new one with a reused handle is not skipped
    for (auto it = handled_.begin(); it != handled_.end();) {
        it = IsWindow(*it) ? std::next(it) : handled_.erase(it);
    }
    HWND box = FindDialogOfThread(thread_, handled_);
    if (!box) {
        idleTicks_ = 0;
        return;
    }
    if (next_ < steps_.size()) {
        handled_.insert(box);
        idleTicks_ = 0;
        // the step may open a nested modal loop in which this timer fires again
        Step& step = steps_[next_++];
        step(box);
        return;
    }
    if (++idleTicks_ < kUnexpectedTicks) return;
    idleTicks_ = 0;
    ++unexpected_;
    seen_.push_back(Inspect(box));
    handled_.insert(box);
    std::fprintf(stderr, "harness: closing an unexpected box \"%s\"\n", seen_.back().text.c_str());
    ClickButton(box, IDCANCEL);
}

void ModalScript::Watch(int seconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (stop_.wait_for(lock, std::chrono::seconds(seconds), [this] { return stopping_; })) return;
    watchdogFired_ = true;
    std::fprintf(stderr, "harness: watchdog: closing the boxes of the test thread\n");
    // keep closing whatever is open until the test thread is out of its modal loops
    while (!stop_.wait_for(lock, std::chrono::milliseconds(200), [this] { return stopping_; })) {
        HWND box = FindDialogOfThread(thread_);
        if (box) ClickButton(box, IDCANCEL);
    }
}

}  // namespace kvtest
