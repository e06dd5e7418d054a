// The GUI test harness.
#include "gui/harness.h"

#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace kvtest {

namespace {

// Drives and inspects Win32 dialogs from inside a test while the tested code sits in its own modal
// loops. ModalScript runs a thread timer that those loops dispatch; each tick looks for a new
// dialog and hands it to the next queued step, while a second thread closes boxes once a time
// limit passes. ServedAction runs a callback from whichever loop is pumping, and DialogRecorder
// copies a dialog's contents as it is destroyed. The free functions read controls, or change them
// and send the notifications a user's action would cause. The current script is kept per thread
// and the recorder per process, so a second one of either ends the program.
thread_local ModalScript* g_script = nullptr;

// Timer period of ModalScript. A box that finds no step left is closed after 40 ticks, so about 40
// * 25 = 1000 ms.
constexpr UINT kTickMs = 25;
// how long a box may wait for a step before it counts as unexpected
constexpr int kUnexpectedTicks = 40;

// "#32770" is the system class of dialogs, message boxes included. A longer class name is cut to
// 15 characters, which still cannot equal it.
bool IsDialogClass(HWND window) {
    char name[16];
    return GetClassNameA(window, name, sizeof name) && !std::strcmp(name, "#32770");
}

// Carries the criteria into the enumeration callbacks and the result out. found stays null when
// nothing matches.
struct DialogSearch {
    const std::set<HWND>* skip;
    DWORD processId;  // 0: any (thread enumeration)
    const char* className;
    HWND found;
};

// Returning FALSE ends the enumeration, so the first visible dialog not in skip wins.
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
    // the whole text, however long (a memo pane holds thousands of bytes)
    int length = GetWindowTextLengthA(window);
    if (length <= 0) return std::string();
    // The extra character is room for the terminator. The length reported beforehand may be larger
    // than the text, so the string is cut to the count really copied.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    int n = GetWindowTextA(window, &text[0], length + 1);
    text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return text;
}

// Takes a snapshot while the box still exists, so tests can check it after the box has closed.
SeenBox Inspect(HWND box) {
    SeenBox s;
    s.window = box;
    s.owner = GetWindow(box, GW_OWNER);
    s.caption = WindowText(box);
    char buf[1024];
    // 0xFFFF is the id a message box gives its text control. Text beyond 1023 bytes is cut, and a
    // failed read leaves an empty string.
    int n = GetDlgItemTextA(box, 0xFFFF, buf, sizeof buf);
    s.text.assign(buf, n > 0 ? n : 0);
    // Covers ids 1 to 7: OK, Cancel, Abort, Retry, Ignore, Yes, No. Buttons with higher ids, such
    // as Help, are not listed.
    for (int id = IDOK; id <= IDNO; ++id) {
        HWND b = GetDlgItem(box, id);
        if (!b || !IsWindowVisible(b)) continue;
        s.buttons.push_back(id);
        // message boxes mark their default button by its style, not through DM_SETDEFID
        if ((GetWindowLongA(b, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) s.defaultButton = id;
    }
    return s;
}

// The thread may be another one than the caller's; the watchdog relies on this.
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

// Posts instead of sending, so the box's own loop handles the command after the caller has
// returned, and the watchdog thread never blocks on a busy test thread.
void ClickButton(HWND box, int buttonId) {
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, buttonId)));
}

namespace {

enum class ControlKind { Other, ListBox, ComboBox, ListView, ProgressBar };

// Window class names ignore case, hence lstrcmpiA. A control with its own class name counts as
// Other, even if it behaves like one of these.
ControlKind KindOf(HWND control) {
    char name[64];
    if (!GetClassNameA(control, name, sizeof name)) return ControlKind::Other;
    if (!lstrcmpiA(name, "ListBox")) return ControlKind::ListBox;
    if (!lstrcmpiA(name, "ComboBox")) return ControlKind::ComboBox;
    if (!lstrcmpiA(name, WC_LISTVIEWA)) return ControlKind::ListView;
    if (!lstrcmpiA(name, PROGRESS_CLASSA)) return ControlKind::ProgressBar;
    return ControlKind::Other;
}

// WM_COMMAND with a notification code, from the control to its parent.
void Notify(HWND control, UINT code) {
    // Setting a selection by message makes list and combo boxes send no notification, so it is
    // sent by hand. The parent has handled it when this returns.
    SendMessageA(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
                 reinterpret_cast<LPARAM>(control));
}

// A list box without LBS_NOTIFY stays silent towards its parent, so the helpers must not notify
// for it either.
bool Notifies(HWND listBox) { return (GetWindowLongA(listBox, GWL_STYLE) & LBS_NOTIFY) != 0; }

std::string TextOf(HWND control) {
    if (KindOf(control) == ControlKind::ProgressBar)
        return std::to_string(SendMessageA(control, PBM_GETPOS, 0, 0));
    return WindowText(control);
}

// The zeroed buffer makes a failed read an empty string. Cell text is cut at 1023 bytes.
std::string ListViewText(HWND list, int row, int column) {
    char buf[1024] = {};
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = buf;
    item.cchTextMax = sizeof buf;
    SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    return buf;
}

// Set by the constructor and cleared by the destructor; the hook callback has no other way to
// reach its recorder.
DialogRecorder* g_recorder = nullptr;

// The enumeration also visits children of controls. When several share an id, the last one visited
// replaces the earlier texts.
BOOL CALLBACK RecordControl(HWND control, LPARAM param) {
    auto* seen = reinterpret_cast<SeenDialog*>(param);
    seen->controls[GetDlgCtrlID(control)] = TextOf(control);
    return TRUE;
}

}  // namespace

void SetControlText(HWND dialog, int control, const std::string& text) {
    SendDlgItemMessageA(dialog, control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// A missing control and an empty one both give an empty string.
std::string ControlText(HWND dialog, int control) {
    HWND c = GetDlgItem(dialog, control);
    return c ? WindowText(c) : std::string();
}

// Refuses a button the user could not click. The click is sent, so if it opens a modal box this
// returns only after that box has closed, and a script must already be waiting for it.
bool PressButton(HWND dialog, int control) {
    HWND button = GetDlgItem(dialog, control);
    if (!button || !IsWindowVisible(button) || !IsWindowEnabled(button)) return false;
    SendMessageA(button, BM_CLICK, 0, 0);
    return true;
}

bool PickItem(HWND dialog, int control, int index) {
    HWND c = GetDlgItem(dialog, control);
    if (!c) return false;
    switch (KindOf(c)) {
    case ControlKind::ListBox:
        // The range check matters because index -1 would clear the selection instead of failing.
        // With 3 items, 0 to 2 are accepted.
        if (index < 0 || index >= SendMessageA(c, LB_GETCOUNT, 0, 0)) return false;
        SendMessageA(c, LB_SETCURSEL, index, 0);
        if (Notifies(c)) Notify(c, LBN_SELCHANGE);
        return true;
    case ControlKind::ComboBox:
        if (index < 0 || index >= SendMessageA(c, CB_GETCOUNT, 0, 0)) return false;
        SendMessageA(c, CB_SETCURSEL, index, 0);
        Notify(c, CBN_SELCHANGE);
        return true;
    case ControlKind::ListView: {
        if (index < 0 || index >= SendMessageA(c, LVM_GETITEMCOUNT, 0, 0)) return false;
        // the list view tells its parent every state change itself (LVN_ITEMCHANGED)
        LVITEMA state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        // Item -1 means all items: the mask with a zero state clears selection and focus
        // everywhere, so just the picked row stays selected in a multi-select list.
        SendMessageA(c, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageA(c, LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&state));
        return true;
    }
    default:
        return false;
    }
}

// Selects first, as the first click of a real double click does. A combo box is only picked and
// still gives true.
bool DoubleClickItem(HWND dialog, int control, int index) {
    if (!PickItem(dialog, control, index)) return false;
    HWND c = GetDlgItem(dialog, control);
    if (KindOf(c) == ControlKind::ListBox) {
        if (Notifies(c)) Notify(c, LBN_DBLCLK);
    } else if (KindOf(c) == ControlKind::ListView) {
        // The list view reports only real mouse double clicks, so its notification is built here.
        // Fields not set, such as the column and the mouse point, are zero.
        NMITEMACTIVATE activate{};
        activate.hdr.hwndFrom = c;
        activate.hdr.idFrom = static_cast<UINT_PTR>(control);
        activate.hdr.code = NM_DBLCLK;
        activate.iItem = index;
        SendMessageA(GetParent(c), WM_NOTIFY, control, reinterpret_cast<LPARAM>(&activate));
    }
    return true;
}

// Gives -1 for a missing control, an unsupported kind and no selection alike.
int SelectedItem(HWND dialog, int control) {
    HWND c = GetDlgItem(dialog, control);
    if (!c) return -1;
    switch (KindOf(c)) {
    case ControlKind::ListBox: return static_cast<int>(SendMessageA(c, LB_GETCURSEL, 0, 0));
    case ControlKind::ComboBox: return static_cast<int>(SendMessageA(c, CB_GETCURSEL, 0, 0));
    case ControlKind::ListView:
        // Starting from -1 searches from the top, so with several selected rows the first one is
        // returned.
        return static_cast<int>(SendMessageA(c, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    default: return -1;
    }
}

std::vector<std::string> ItemTexts(HWND dialog, int control) {
    std::vector<std::string> texts;
    HWND c = GetDlgItem(dialog, control);
    if (!c) return texts;
    bool list = KindOf(c) == ControlKind::ListBox;
    if (!list && KindOf(c) != ControlKind::ComboBox) return texts;
    int count = static_cast<int>(SendMessageA(c, list ? LB_GETCOUNT : CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        int length = static_cast<int>(SendMessageA(c, list ? LB_GETTEXTLEN : CB_GETLBTEXTLEN, i, 0));
        std::string text(length > 0 ? length + 1 : 1, '\0');
        SendMessageA(c, list ? LB_GETTEXT : CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(&text[0]));
        // The reported length may exceed the real one, so the string is cut at the terminator.
        text.resize(std::strlen(text.c_str()));
        texts.push_back(text);
    }
    return texts;
}

std::vector<std::vector<std::string>> ListViewRows(HWND dialog, int control) {
    std::vector<std::vector<std::string>> rows;
    HWND c = GetDlgItem(dialog, control);
    if (!c || KindOf(c) != ControlKind::ListView) return rows;
    HWND header = reinterpret_cast<HWND>(SendMessageA(c, LVM_GETHEADER, 0, 0));
    int columns = header ? static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    // A list view without header columns still has item texts, which are read as column 0.
    if (columns < 1) columns = 1;
    int count = static_cast<int>(SendMessageA(c, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        std::vector<std::string> texts;
        for (int column = 0; column < columns; ++column) texts.push_back(ListViewText(c, row, column));
        rows.push_back(texts);
    }
    return rows;
}

// Focus may be on a window inside a control, such as the edit field of a combo box, so the loop
// climbs to the dialog's direct child. Gives 0 when the focus is on the dialog itself, outside it,
// or in another thread.
int FocusedControl(HWND dialog) {
    HWND focus = GetFocus();
    if (!focus || !IsChild(dialog, focus)) return 0;
    while (GetParent(focus) != dialog) focus = GetParent(focus);
    return GetDlgCtrlID(focus);
}

namespace {

// The characters of CP932 text, each one or two bytes.
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        // The bytes 82 A0 41 give a two-byte character and a one-byte one. A lead byte at the very
        // end stands alone, so nothing is read past the text.
        size_t n = IsDBCSLeadByteEx(932, static_cast<BYTE>(text[i])) && i + 1 < text.size() ? 2 : 1;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace

// SendInput feeds whichever window is in the foreground, so the focused window's root is brought
// forward first. The characters arrive only when the thread pumps messages after this returns.
void TypeAtKeyboard(const std::string& text) {
    if (HWND focus = GetFocus()) SetForegroundWindow(GetAncestor(focus, GA_ROOT));
    int length = MultiByteToWideChar(932, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(932, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
    std::vector<INPUT> keys;
    for (wchar_t c : wide) {
        // Each UTF-16 unit needs a press and a release, so two units become four INPUT records.
        for (DWORD up : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
            INPUT in{};
            in.type = INPUT_KEYBOARD;
            in.ki.wScan = static_cast<WORD>(c);
            in.ki.dwFlags = KEYEVENTF_UNICODE | up;
            keys.push_back(in);
        }
    }
    // One call for the whole batch keeps other input from landing between the keys.
    if (!keys.empty()) SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
}

// The unsigned type keeps byte 0x82 from being sign-extended to 0xFFFFFF82 in the message
// parameter.
void PostCharBytes(HWND window, const std::string& text) {
    for (unsigned char byte : text) PostMessageA(window, WM_CHAR, byte, 1);
}

void PostImeChars(HWND window, const std::string& text) {
    for (const std::string& c : Characters(text)) {
        // WM_IME_CHAR carries the lead byte high: 82 A0 becomes 0x82A0. The BYTE casts prevent
        // sign extension.
        WPARAM code = c.size() == 2 ? (static_cast<BYTE>(c[0]) << 8) | static_cast<BYTE>(c[1]) : static_cast<BYTE>(c[0]);
        PostMessageA(window, WM_IME_CHAR, code, 1);
    }
}

const char* TypingName(Typing typing) {
    switch (typing) {
    case Typing::kKeyboard: return "SendInput KEYEVENTF_UNICODE";
    case Typing::kCharBytes: return "WM_CHAR lead and trail byte";
    case Typing::kImeChars: return "WM_IME_CHAR";
    }
    return "?";
}

// Only the keyboard way depends on focus; the other two post straight to the window. In each case
// the text arrives once messages are pumped.
void TypeInto(HWND window, Typing typing, const std::string& text) {
    switch (typing) {
    case Typing::kKeyboard:
        SetFocus(window);
        TypeAtKeyboard(text);
        break;
    case Typing::kCharBytes: PostCharBytes(window, text); break;
    case Typing::kImeChars: PostImeChars(window, text); break;
    }
}

DialogRecorder::DialogRecorder() {
    if (g_recorder) {
        std::fprintf(stderr, "harness: two dialog recorders\n");
        ExitProcess(90);
    }
    g_recorder = this;
    // The hook covers just the constructing thread, so dialogs of other threads are not recorded.
    hook_ = SetWindowsHookExA(WH_CBT, OnCbt, nullptr, GetCurrentThreadId());
}

DialogRecorder::~DialogRecorder() {
    if (hook_) UnhookWindowsHookEx(hook_);
    g_recorder = nullptr;
}

LRESULT CALLBACK DialogRecorder::OnCbt(int code, WPARAM wParam, LPARAM lParam) {
    // This code comes before the window is destroyed, while its controls and their texts can still
    // be read.
    if (code == HCBT_DESTROYWND && g_recorder) {
        HWND window = reinterpret_cast<HWND>(wParam);
        if (IsDialogClass(window)) {
            SeenDialog seen;
            seen.owner = GetWindow(window, GW_OWNER);
            seen.caption = WindowText(window);
            EnumChildWindows(window, RecordControl, reinterpret_cast<LPARAM>(&seen));
            g_recorder->seen_.push_back(seen);
        }
    }
    // The next hook's result is passed on, because a nonzero value would stop the window from
    // being destroyed.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

ServedAction::ServedAction() {
    WNDCLASSA c{};
    c.lpfnWndProc = Proc;
    c.hInstance = GetModuleHandleA(nullptr);
    c.lpszClassName = "KvServedAction";
    RegisterClassA(&c);  // a second registration fails harmlessly
    window_ = CreateWindowExA(0, c.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, c.hInstance, nullptr);
    // Messages sent during creation arrive before this pointer is set; Proc leaves them to the
    // default handler.
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

// Must run on the creating thread, as a window can be destroyed only there.
ServedAction::~ServedAction() { DestroyWindow(window_); }

// Arming again replaces an action that has not run. The surplus message then finds no action and
// does nothing.
void ServedAction::Arm(std::function<void()> action) {
    action_ = std::move(action);
    later_ = false;
    PostMessageA(window_, WM_APP, 0, 0);
}

// The flag is set after Arm because Arm clears it. This is in time on the window's own thread,
// where the posted message waits until the next pump.
void ServedAction::ArmLater(std::function<void()> action) {
    Arm(std::move(action));
    later_ = true;
}

LRESULT CALLBACK ServedAction::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_APP && message != WM_TIMER) return DefWindowProcA(window, message, wParam, lParam);
    auto* served = reinterpret_cast<ServedAction*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // Timers repeat until killed, and this one must fire once.
    if (message == WM_TIMER) KillTimer(window, wParam);
    if (!served || !served->action_) return 0;
    // Trades the posted message for a timer. Timer messages come only when no posted messages are
    // waiting, so the action runs after those.
    if (message == WM_APP && served->later_) {
        served->later_ = false;
        SetTimer(window, 1, USER_TIMER_MINIMUM, nullptr);
        return 0;
    }
    // The action is taken out before the call because it may open a modal loop or arm a successor.
    // ran_ is set first too, so it means started, not finished.
    std::function<void()> action = std::move(served->action_);
    served->action_ = nullptr;
    served->ran_ = true;
    action();
    return 0;
}

std::string BesideThisProgram(const char* relativePath) {
    char self[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, self, sizeof self);
    std::string dir(self, n);
    // Keeps the trailing backslash: C:\t\a.exe with "data/x.txt" gives C:\t\data\x.txt.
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
    // A timer without a window is dispatched by any message loop on this thread, including the one
    // inside MessageBox.
    timer_ = SetTimer(nullptr, 0, kTickMs, OnTimer);
    watchdog_ = std::thread(&ModalScript::Watch, this, watchdogSeconds);
}

// stopping_ is set under the mutex so the watchdog cannot miss the wake-up between its test and
// its wait. The join comes before the members it uses go away. Must run on the constructing
// thread, which owns the timer and g_script.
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

// Steps run in the order added, one for each new box that is not ignored.
ModalScript& ModalScript::Then(Step step) {
    steps_.push_back(std::move(step));
    return *this;
}

ModalScript& ModalScript::Click(int buttonId) {
    return Then([this, buttonId](HWND box) {
        // Recorded before the click, since the box may be gone afterwards.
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

// An ignored box uses up no step and never counts as unexpected. Its predicate is asked once, as
// Tick then marks the window handled.
ModalScript& ModalScript::Ignore(std::function<bool(HWND)> which) {
    ignored_.push_back(std::move(which));
    return *this;
}

bool ModalScript::Ignored(HWND window) const {
    for (const auto& which : ignored_) {
        if (which(window)) return true;
    }
    return false;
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
    // Ends because each ignored box joins handled_, which the next search skips.
    while (box && Ignored(box)) {
        handled_.insert(box);
        box = FindDialogOfThread(thread_, handled_);
    }
    if (!box) {
        idleTicks_ = 0;
        return;
    }
    if (next_ < steps_.size()) {
        // Marked, and next_ advanced below, before the step runs; otherwise a nested tick would
        // find the same box and spend another step on it.
        handled_.insert(box);
        idleTicks_ = 0;
        // the step may open a nested modal loop in which this timer fires again
        Step& step = steps_[next_++];
        step(box);
        return;
    }
    // Reached only with no steps left: ticks 1 to 39 return here and the 40th closes the box.
    if (++idleTicks_ < kUnexpectedTicks) return;
    idleTicks_ = 0;
    ++unexpected_;
    seen_.push_back(Inspect(box));
    // Keeps a box that is slow to close from being counted again.
    handled_.insert(box);
    std::fprintf(stderr, "harness: closing an unexpected box \"%s\"\n", seen_.back().text.c_str());
    ClickButton(box, IDCANCEL);
}

void ModalScript::Watch(int seconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    // True means the script ended in time. The wait releases the mutex, so the destructor can set
    // stopping_.
    if (stop_.wait_for(lock, std::chrono::seconds(seconds), [this] { return stopping_; })) return;
    watchdogFired_ = true;
    std::fprintf(stderr, "harness: watchdog: closing the boxes of the test thread\n");
    // keep closing whatever is open until the test thread is out of its modal loops
    while (!stop_.wait_for(lock, std::chrono::milliseconds(200), [this] { return stopping_; })) {
        // handled_ is not consulted, so boxes that already had a step or were ignored are closed
        // too, one every 200 ms.
        HWND box = FindDialogOfThread(thread_);
        if (box) ClickButton(box, IDCANCEL);
    }
}

}  // namespace kvtest
