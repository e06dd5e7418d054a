// The movie dialog ADD_ITEM in the real program, driven as a user drives it: the commands of
// the main window open it (40015, 40016), its controls are typed into and pressed, the
// completion popup opens under the staff reading and fills the person, the questions
// $SELITEMATR and $MSGCHGNAME are answered in their real dialogs, and what was stored is read
// back from the file after a reload. Also the deletion and its undo (40017, 40018).
#include "edit/win/movie_dialog.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <imm.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "browse/movie_display.h"
#include "browse/title_index.h"
#include "edit/resource_ids.h"
#include "edit/win/ime.h"
#include "gui/harness.h"
#include "gui/main_window_fixture.h"
#include "index/reading.h"
#include "index/reading_engine.h"
#include "store/commands.h"
#include "store/writer.h"

namespace kvtest {
namespace {

using kv::Handle;

// --- the user's hands ---

// Runs what is waiting for the thread as the modal loop does, the dialog manager first (so
// that Enter, Escape and Tab become its commands and moves).
void Pump(HWND dialog) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // A quit message is dropped here, so one left in the queue can't end the pump or reach a
        // window. The loop stops only when the queue is empty.
        if (msg.message == WM_QUIT) continue;
        // A true result means the dialog manager has already handled the message. Translating and
        // dispatching it again would deliver the key twice.
        if (IsDialogMessageA(dialog, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// A key pressed in the control that has the focus, with Shift held or not.
void Key(HWND dialog, UINT key, bool shift = false) {
    // The keyboard state belongs to the thread, so the whole table is read and written back with
    // only the Shift entry altered. The high bit, 0x80, marks a key as held, and that is what code
    // asking for the Shift state sees.
    BYTE keys[256];
    GetKeyboardState(keys);
    BYTE before = keys[VK_SHIFT];
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    // The focused window is taken once, before posting, so the key-up goes to the window that got
    // the key-down even if the key moves the focus. Posting rather than sending matters: the keys
    // have to pass through the queue, where Pump hands them to the dialog manager first.
    HWND focus = GetFocus();
    PostMessageA(focus, WM_KEYDOWN, key, 1);
    // In the key-up, 0xC0000001 is a repeat count of 1 with bits 30 and 31 set, meaning the key
    // was down before and is now being released.
    PostMessageA(focus, WM_KEYUP, key, 0xC0000001);
    // The keys must be handled while the altered Shift state still holds, so the pump runs before
    // the old value is put back. A key that opens a question, such as Delete on a staff row,
    // returns from here only once that question is closed.
    Pump(dialog);
    keys[VK_SHIFT] = before;
    SetKeyboardState(keys);
}

// True for a combo box, compared without regard to case since lstrcmpiA gives 0 for equal names. A
// failed class lookup returns 0 characters and so counts as no combo box.
bool IsCombo(HWND control) {
    char name[32];
    return GetClassNameA(control, name, sizeof name) && !lstrcmpiA(name, "ComboBox");
}

// Serves what is waiting as the modal loop of DialogBoxParam does, with the Unicode calls
// (keyboard input sent by SendInput may reach the queue a moment later).
void PumpAsTheModalLoop(HWND dialog) {
    for (int round = 0; round < 5; ++round) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) continue;
            if (IsDialogMessageW(dialog, &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(10);
    }
}

// The text field of a control (a combo box's edit).
HWND TextField(HWND dialog, int control) {
    HWND c = GetDlgItem(dialog, control);
    return IsCombo(c) ? FindWindowExA(c, nullptr, "Edit", nullptr) : c;
}

// The field emptied, the text typed into it with the focus there, and the field read back.
std::string TypedInto(HWND dialog, int control, Typing typing, const std::string& text) {
    HWND field = TextField(dialog, control);
    SetFocus(field);
    PumpAsTheModalLoop(dialog);
    SendMessageA(field, EM_SETSEL, 0, -1);
    SendMessageA(field, WM_CLEAR, 0, 0);
    TypeInto(field, typing, text);
    PumpAsTheModalLoop(dialog);
    return WindowText(field);
}

// A field typed into: it gets the focus, its text is selected and typed over (a combo box's
// through its edit). Typed text keeps to the control's limit, and the change is reported as
// typing reports it (WM_SETTEXT is not, in a combo box or a multi-line edit).
void Type(HWND dialog, int control, const std::string& text) {
    HWND c = GetDlgItem(dialog, control);
    // The focus goes in first and its messages are run before anything is typed. Some fields fill
    // themselves when they get the focus, as the supplement box does with its item lines, and that
    // filling has to be there already to be typed over.
    SetFocus(c);
    Pump(dialog);
    HWND target = IsCombo(c) ? FindWindowExA(c, nullptr, "Edit", nullptr) : c;
    // The range 0 to -1 selects the whole text, so the replacement below overwrites it. An empty
    // text therefore clears the field.
    SendMessageA(target, EM_SETSEL, 0, -1);
    SendMessageA(target, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

// A staff entry typed and applied with "追加変更".
void AddStaff(HWND dialog, const char* type, const char* reading, const char* name, const char* info = nullptr,
              const char* memo = nullptr) {
    // The order follows the dialog's own rules: an empty name field copies the reading when it
    // gets the focus, so the name is typed after the reading and replaces that copy.
    Type(dialog, IDC_ADDITEM_STAFF_TYPE, type);
    Type(dialog, IDC_ADDITEM_STAFF_READING, reading);
    Type(dialog, IDC_ADDITEM_STAFF_NAME, name);
    // A null argument leaves the field as it is, while an empty string would clear it.
    if (info) Type(dialog, IDC_ADDITEM_PERSONAL_INFO, info);
    if (memo) Type(dialog, IDC_ADDITEM_STAFF_MEMO, memo);
    // Applying can open another box before the press returns. A new person item such as 生年 asks
    // for its attribute at this point, so the test's script needs a step ready for it.
    EXPECT_TRUE(PressButton(dialog, IDC_ADDITEM_APPLY_STAFF)) << name;
}

// IsWindowVisible looks at the parents as well, so this is also false for a control of a dialog
// that has been hidden.
bool Shown(HWND dialog, int control) { return IsWindowVisible(GetDlgItem(dialog, control)) != FALSE; }

// A click on a row of the completion list.
void ClickCompletionRow(HWND dialog, int row) {
    // The row is counted from 0. The list reports the row's rectangle in its own client
    // coordinates, which the mouse messages use too, so no conversion is needed. The point lies 4
    // pixels in and halfway down: a row from 28 to 42 is hit at 35.
    HWND list = GetDlgItem(dialog, IDC_COMPLETION_LIST);
    RECT r{};
    SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    LPARAM at = MAKELPARAM(r.left + 4, (r.top + r.bottom) / 2);
    SendMessageA(list, WM_MOUSEMOVE, 0, at);
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(list, WM_LBUTTONUP, 0, at);
}

// --- a stand-in for the IME, which does not run without a desktop ---
std::string g_composition;
// The open state shared by the two fakes below. A test sets it directly to play a user who has
// switched the IME on, then reads it to see whether the dialog closed or reopened it.
bool g_imeOpen = false;
bool FakeIsOpen(HWND) { return g_imeOpen; }
void FakeSetOpen(HWND, bool open) { g_imeOpen = open; }
// Returns the length in bytes whether or not anything was copied, so a caller can ask for the size
// with a null buffer first. A buffer that is too small gets nothing: the three double-byte
// characters of みふｎ need 6 bytes, and with room for 4 the result is still 6. No terminating zero
// is written.
int FakeComposition(HWND, char* out, int room) {
    int n = static_cast<int>(g_composition.size());
    if (out && n <= room) std::memcpy(out, g_composition.data(), g_composition.size());
    return n;
}
// The field's IME reports a composition (empty: the composition was cancelled).
void Compose(HWND dialog, const std::string& text) {
    // The text has to be in place before the message goes out, because the dialog fetches it
    // through FakeComposition while handling the message. GCS_COMPSTR says that the composition
    // string changed; a zero there reports the cancellation.
    g_composition = text;
    SendDlgItemMessageA(dialog, IDC_ADDITEM_STAFF_READING, WM_IME_COMPOSITION, 0, text.empty() ? 0 : GCS_COMPSTR);
}

// --- the catalogue ---

Handle FindMovie(const char* title) {
    // Walks the linked list of each slot in turn and returns the first movie with exactly this
    // title. If a title is stored twice, the one met first wins. Tests look a movie up again after
    // a reload instead of keeping the handle they had.
    for (int slot = 0; slot < kv::kSlotCount; ++slot) {
        for (Handle h = kv::Model.movieLists[slot]; h != kv::kNull; h = kv::At<kv::MovieNode>(h)->next) {
            if (!std::strcmp(kv::MovieTitle(kv::At<kv::MovieNode>(h)), title)) return h;
        }
    }
    return kv::kNull;
}

// Finds the slot from the lists themselves and not from the movie's reading, so it can be checked
// against SlotOfReading. A handle that is in no list gives -1.
int SlotOfMovie(Handle movie) {
    for (int slot = 0; slot < kv::kSlotCount; ++slot) {
        for (Handle h = kv::Model.movieLists[slot]; h != kv::kNull; h = kv::At<kv::MovieNode>(h)->next) {
            if (h == movie) return slot;
        }
    }
    return -1;
}

// The slot a reading belongs in, worked out from the first byte of its normalized form. The cast
// is needed because half-width katakana have codes above 0x7F, which would turn negative where
// char is signed.
int SlotOfReading(const char* reading) {
    char key[272];
    kv::NormalizeReading(key, reading, sizeof key, 0);
    return kv::SlotOfKey(static_cast<unsigned char>(key[0]));
}

// Opened as binary so that line ends are not translated and two snapshots can be compared byte for
// byte. A file that can't be opened reads as an empty string.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One staff entry reduced to its type and name. The personal information and the staff memo are
// not part of the comparison.
struct Staff {
    std::string type, name;
    bool operator==(const Staff& o) const { return type == o.type && name == o.name; }
};
// Resolves the type numbers and person handles to text, in the movie's own staff order. A list
// taken before a reload, a change or an undo can thus be compared with one taken afterwards,
// though the nodes may be different ones.
std::vector<Staff> StaffOf(Handle movie) {
    std::vector<Staff> staff;
    kv::MovieNode* m = kv::At<kv::MovieNode>(movie);
    for (int i = 0; i < m->staffCount; ++i) {
        staff.push_back({kv::DefinitionName(&kv::Model.staffTypes, kv::StaffType(m, i)),
                         kv::PersonName(kv::At<kv::PersonNode>(kv::StaffPerson(m, i)))});
    }
    return staff;
}

// Builds one expected row in the column order of the staff list: name, reading, type, personal
// information, memo. Tests index the same columns by number, 0 for the name and 2 for the type.
std::vector<std::string> Row(const char* name, const char* reading, const char* type, const char* info,
                             const char* memo) {
    return {name, reading, type, info, memo};
}

class MovieDialogTest : public CatalogueWindowTest {
protected:
    void SetUp() override {
        CatalogueWindowTest::SetUp();
        kv::Ime = kv::ImeAccess{FakeIsOpen, FakeSetOpen, FakeComposition};
        g_imeOpen = false;
        g_composition.clear();
    }
    void TearDown() override {
        kv::Ime = kv::kSystemIme;
        // no reading table beside the test program: the other tests read no kanji
        kv::SetReadingTablePath("");
        CatalogueWindowTest::TearDown();
        kv::ReleaseMovieDisplay();
    }

    // The message is sent, not posted, so a command that opens a modal dialog comes back only
    // after the dialog has closed. Every answer must be queued in a ModalScript beforehand.
    void Command(int id) { SendMessageA(main, WM_COMMAND, id, 0); }

    // The movie shown as a pick in the title index shows it (which fills the record area the
    // change command opens the dialog with).
    Handle Display(const char* title) {
        // A missing movie is reported with its title.
        Handle movie = FindMovie(title);
        EXPECT_NE(movie, kv::kNull) << title;
        // Static because the inputs carry a pointer to it, which stays valid after this helper has
        // returned.
        static kv::DisplayOptions options;
        kv::DisplayInputs in;
        in.options = &options;
        // Fixed font and area sizes stand in for measured ones, so preparing the display does not
        // depend on the window's real size.
        for (kv::PaneFont& f : in.metrics.panes) f = {6, 14};
        in.metrics.areaWidth = 600;
        in.metrics.areaHeight = 500;
        kv::MovieDisplay shown;
        EXPECT_EQ(kv::PrepareMovieDisplay(movie, 4, in, &shown), kv::kDisplayShown);
        return movie;
    }

    // Reloads the catalogue from its file, as opening it again does.
    void Reload(const std::string& file) {
        // Handles taken before this call should be looked up again by title, as the tests do.
        Open(file);
        ASSERT_NE(kv::Catalogue.handle, kv::kNoFile);
    }
};

// ---------------------------------------------------------------------------------------------

TEST_F(MovieDialogTest, RegistersMoviesWithTheirStaffIntoAnEmptyCatalogue) {
    // Follows one new file from creation to reload: the first movie goes in through the dialog
    // that creation opens, the second through the register command with new genres, items and
    // staff. Both are then checked in the model and the second once more in the dialog.
    std::string fresh = ScratchPath("fresh.dat");
    // Removes a file left by an interrupted run, so the catalogue really is new.
    DeleteFileA(fresh.c_str());
    {
        // a new catalogue opens the dialog for its first movie at once; its optional fields
        // are switched off until the options switch them on
        ModalScript script;
        // The step is queued before NewCatalogueAt is called, because that call does not return
        // until the dialog has been answered.
        script.Then([&](HWND dialog) {
            EXPECT_EQ(WindowText(dialog), "映画の登録変更");
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_ADDITEM_STAFF_MEMO)));
            Type(dialog, IDC_ADDITEM_TITLE, "生きる");
            Type(dialog, IDC_ADDITEM_READING, "いきる");
            Type(dialog, IDC_ADDITEM_YEAR, "1952");
            Type(dialog, IDC_ADDITEM_COUNTRY, "/日本");
            Type(dialog, IDC_ADDITEM_VIEWING_DATE, "2004.5.1");
            AddStaff(dialog, "監督", "くろさわあきら", "黒澤明");
            EXPECT_EQ(ListViewRows(dialog, IDC_ADDITEM_STAFF_LIST),
                      std::vector<std::vector<std::string>>({Row("黒澤明", "ｸﾛｻﾜｱｷﾗ", "監督", "", "")}));
            EXPECT_TRUE(PressButton(dialog, IDOK));
        });
        ASSERT_EQ(kv::NewCatalogueAt(fresh.c_str()), 0);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(script.unexpected(), 0);
    }
    ASSERT_EQ(kv::Model.movieCount, 1u);
    // the catalogue's first movie: its memo is being edited, the placeholder selected; the user
    // leaves it untouched (no change, nothing written) before registering the next
    EXPECT_TRUE(kv::StatusWord & kv::kStatusMemoEditing);
    EXPECT_EQ(ControlText(main, IDC_MEMO_PANE), "この欄にメモを入力してください");
    // The start values, 1 and 0, are ones no selection can have, so the checks fail if the message
    // fills in nothing.
    DWORD selStart = 1, selEnd = 0;
    SendDlgItemMessageA(main, IDC_MEMO_PANE, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), reinterpret_cast<LPARAM>(&selEnd));
    EXPECT_EQ(selStart, 0u);
    // The pane counts characters while size() counts bytes. The placeholder is 15 double-byte
    // characters, 30 bytes, so a full selection ends at 15.
    EXPECT_EQ(selEnd, std::string("この欄にメモを入力してください").size() / 2);
    EXPECT_FALSE(kv::StatusWord & kv::kStatusMemoChanged);
    // Ending the untouched edit leaves the pane empty: the placeholder is a prompt and does not
    // become the memo.
    Command(IDM_EDIT_MEMO);
    EXPECT_FALSE(kv::StatusWord & kv::kStatusMemoEditing);
    EXPECT_EQ(ControlText(main, IDC_MEMO_PANE), "");
    // Sets the flags directly in the header in memory, before the next dialog is opened, so that
    // the genre, supplement, personal information and staff memo fields can be used in it.
    kv::CurrentHeader.flags |= kv::kFlagGenre1Field | kv::kFlagGenre2Field | kv::kFlagSupplementField |
                               kv::kFlagPersonalInfoField | kv::kFlagStaffMemoField;

    // the second: a person picked by completion, a new person with a new person item, one with
    // a staff memo, a new movie item; both items' attributes asked in $SELITEMATR
    std::vector<std::string> asked;
    // Answers the attribute question for both new items. It notes the caption and the item's name
    // before OK closes the box, and checks that text is preselected, so the number attribute comes
    // from the press here and not from a default.
    auto number = [&](HWND box) {
        asked.push_back(WindowText(box) + "/" + ControlText(box, IDC_SELITEMATR_NAME));
        EXPECT_EQ(IsDlgButtonChecked(box, IDC_SELITEMATR_TEXT), BST_CHECKED);
        PressButton(box, IDC_SELITEMATR_NUMBER);
        PressButton(box, IDOK);
    };
    {
        ModalScript script;
        script.Then([&](HWND dialog) {
            Type(dialog, IDC_ADDITEM_TITLE, "七人の侍");
            Type(dialog, IDC_ADDITEM_READING, "しちにんのさむらい");
            Type(dialog, IDC_ADDITEM_YEAR, "1954");
            Type(dialog, IDC_ADDITEM_COUNTRY, "/日本");
            Type(dialog, IDC_ADDITEM_GENRE1, "時代劇");
            Type(dialog, IDC_ADDITEM_GENRE2, "侍");
            Type(dialog, IDC_ADDITEM_VIEWING_DATE, "2004.5.2");
            Type(dialog, IDC_ADDITEM_SUPPLEMENT, "上映時間：207");

            Type(dialog, IDC_ADDITEM_STAFF_TYPE, "監督");
            // Four hiragana are enough: the entry is matched against the beginning of the stored
            // half-width reading ｸﾛｻﾜｱｷﾗ.
            Type(dialog, IDC_ADDITEM_STAFF_READING, "くろさわ");
            EXPECT_TRUE(Shown(dialog, IDC_COMPLETION_LIST));
            EXPECT_EQ(ItemTexts(dialog, IDC_COMPLETION_LIST), std::vector<std::string>({"黒澤明"}));
            Key(dialog, VK_RETURN);
            EXPECT_FALSE(Shown(dialog, IDC_COMPLETION_LIST));
            EXPECT_EQ(ControlText(dialog, IDC_ADDITEM_STAFF_NAME), "黒澤明");
            EXPECT_EQ(FocusedControl(dialog), IDC_ADDITEM_STAFF_MEMO);
            EXPECT_TRUE(PressButton(dialog, IDC_ADDITEM_APPLY_STAFF));

            AddStaff(dialog, "出演", "みふねとしろう", "三船敏郎", "生年：1920");
            AddStaff(dialog, "出演", "しむらたかし", "志村喬", nullptr, "勘兵衛");
            EXPECT_EQ(ListViewRows(dialog, IDC_ADDITEM_STAFF_LIST),
                      std::vector<std::vector<std::string>>({Row("黒澤明", "ｸﾛｻﾜｱｷﾗ", "監督", "", ""),
                                                             Row("三船敏郎", "ﾐﾌﾈﾄｼﾛｳ", "出演", "生年：1920", ""),
                                                             Row("志村喬", "ｼﾑﾗﾀｶｼ", "出演", "", "勘兵衛")}));
            EXPECT_TRUE(PressButton(dialog, IDOK));
        });
        // The steps are nested, not one after another. The dialog's own step is still running
        // inside AddStaff when the first of these answers its box, and still inside the press of
        // OK when the second does.
        script.Then(number);  // 生年, when the staff entry is applied
        script.Then(number);  // 上映時間, at OK
        Command(IDM_REGISTER_MOVIE);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(script.unexpected(), 0);
    }
    EXPECT_EQ(asked, std::vector<std::string>({"詳細項目の属性指定/生年", "詳細項目の属性指定/上映時間"}));
    ASSERT_EQ(kv::Model.movieCount, 2u);

    // From here on the values come from the file, so a field that was set only in memory would
    // show up as a difference.
    Reload(fresh);
    ASSERT_EQ(kv::Model.movieCount, 2u);
    Handle movie = FindMovie("七人の侍");
    ASSERT_NE(movie, kv::kNull);
    kv::MovieNode* m = kv::At<kv::MovieNode>(movie);
    char key[272];
    kv::NormalizeReading(key, "しちにんのさむらい", sizeof key, 0);
    EXPECT_STREQ(kv::MovieReading(m), key);
    // The date is packed into one number: the day in bits 0 to 4, the month in bits 5 to 8, the
    // year above them. For 2004.5.2 that is 1026048 + 160 + 2 = 1026210.
    EXPECT_EQ(kv::MovieDate(m), (2004u << 9) | (5u << 5) | 2u);
    // One value holds both genres, genre 1 in the upper four bits and genre 2 in the lower four.
    // Each half is a number looked up in its own genre table.
    EXPECT_STREQ(kv::GenreName(kv::Model.genres[0].byNumber, kv::MovieGenre(m) >> 4), "時代劇");
    EXPECT_STREQ(kv::GenreName(kv::Model.genres[1].byNumber, kv::MovieGenre(m) & 0x0F), "侍");
    EXPECT_EQ(StaffOf(movie), std::vector<Staff>({{"監督", "黒澤明"}, {"出演", "三船敏郎"}, {"出演", "志村喬"}}));
    // the director picked by completion is the first movie's person
    EXPECT_EQ(kv::StaffPerson(m, 0), kv::StaffPerson(kv::At<kv::MovieNode>(FindMovie("生きる")), 0));
    Handle item = kv::Model.movieItems.head;
    ASSERT_NE(item, kv::kNull);
    EXPECT_STREQ(kv::At<kv::DefinitionNode>(item)->name, "上映時間");
    // The top three bits hold the attribute and the mask drops the rest of the code. A number
    // gives 0xC0 here; the text item in the cancelled-question test further down gives 0x80.
    EXPECT_EQ(kv::At<kv::DefinitionNode>(item)->code & 0xE0, 0xC0);

    // and shown again in the dialog, field by field
    Display("七人の侍");
    {
        ModalScript script;
        script.Then([&](HWND dialog) {
            EXPECT_EQ(ControlText(dialog, IDC_ADDITEM_TITLE), "七人の侍");
            EXPECT_EQ(ControlText(dialog, IDC_ADDITEM_READING), "ｼﾁﾆﾝﾉｻﾑﾗｲ");
            EXPECT_EQ(ControlText(dialog, IDC_ADDITEM_YEAR), "1954");
            EXPECT_EQ(ControlText(dialog, IDC_ADDITEM_COUNTRY), "/日本");
            EXPECT_EQ(ControlText(dialog, IDC_ADDITEM_GENRE1), "時代劇");
            EXPECT_EQ(ControlText(dialog, IDC_ADDITEM_GENRE2), "侍");
            EXPECT_EQ(ControlText(dialog, IDC_ADDITEM_VIEWING_DATE), "2004.5.2");
            // Searching backwards from position 0 can only match at the start, so this means
            // "begins with". The box may hold further lines after the value.
            EXPECT_EQ(ControlText(dialog, IDC_ADDITEM_SUPPLEMENT).rfind("上映時間：207", 0), 0u);
            EXPECT_EQ(ListViewRows(dialog, IDC_ADDITEM_STAFF_LIST),
                      std::vector<std::vector<std::string>>({Row("黒澤明", "ｸﾛｻﾜｱｷﾗ", "監督", "", ""),
                                                             Row("三船敏郎", "ﾐﾌﾈﾄｼﾛｳ", "出演", "生年：1920", ""),
                                                             Row("志村喬", "ｼﾑﾗﾀｶｼ", "出演", "", "勘兵衛")}));
            // nothing changed: Cancel asks nothing
            EXPECT_TRUE(PressButton(dialog, IDCANCEL));
        });
        Command(IDM_MODIFY_MOVIE);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(script.unexpected(), 0);
    }
    Open(path);  // the fresh file closed, so that it can go
    DeleteFileA(fresh.c_str());
}

TEST_F(MovieDialogTest, CompletionFillsThePersonOnReturnOnAClickAndOnTab) {
    ModalScript script;
    script.Then([&](HWND dialog) {
        HWND field = GetDlgItem(dialog, IDC_ADDITEM_STAFF_READING);
        // the IME's composition opens the list before it is converted; the romaji letter not
        // yet turned into kana is left out
        SetFocus(field);
        Pump(dialog);
        // Without the letter ｎ the prefix is みふ, which fits one person in the catalogue. The list
        // then covers the name field and the apply button, and the heading shows the reading of
        // the highlighted person.
        Compose(dialog, "みふｎ");
        EXPECT_TRUE(Shown(dialog, IDC_COMPLETION_LIST));
        EXPECT_FALSE(Shown(dialog, IDC_ADDITEM_STAFF_NAME));
        EXPECT_FALSE(Shown(dialog, IDC_ADDITEM_APPLY_STAFF));
        EXPECT_EQ(ItemTexts(dialog, IDC_COMPLETION_LIST), std::vector<std::string>({"三船敏郎"}));
        EXPECT_EQ(ControlText(dialog, IDC_ADDITEM_HEADING), "ﾐﾌﾈﾄｼﾛｳ");
        // a cancelled composition closes it, and the heading comes back
        Compose(dialog, "");
        EXPECT_FALSE(Shown(dialog, IDC_COMPLETION_LIST));
        EXPECT_TRUE(Shown(dialog, IDC_ADDITEM_STAFF_NAME));
        EXPECT_EQ(ControlText(dialog, IDC_ADDITEM_HEADING), "-------   スタッフ情報   -------");

        // typed text: Down moves the highlight while the caret stays in the field; Escape
        // closes the list and leaves the dialog open
        Type(dialog, IDC_ADDITEM_STAFF_READING, "み");
        std::vector<std::string> rows = ItemTexts(dialog, IDC_COMPLETION_LIST);
        // Rows 1 and 2 are used below, so the test stops here if the catalogue offers fewer than
        // three people for み.
        ASSERT_GE(rows.size(), 3u);
        EXPECT_EQ(SelectedItem(dialog, IDC_COMPLETION_LIST), 0);
        Key(dialog, VK_DOWN);
        EXPECT_EQ(SelectedItem(dialog, IDC_COMPLETION_LIST), 1);
        EXPECT_EQ(GetFocus(), field);
        // The open list takes the key for itself. With the list closed, Escape would be the
        // dialog's Cancel.
        Key(dialog, VK_ESCAPE);
        EXPECT_FALSE(Shown(dialog, IDC_COMPLETION_LIST));
        EXPECT_TRUE(IsWindow(dialog));

        // Return takes the highlighted person, and not the dialog's OK
        Type(dialog, IDC_ADDITEM_STAFF_READING, "みふね");
        Key(dialog, VK_RETURN);
        EXPECT_TRUE(IsWindow(dialog));
        EXPECT_EQ(ControlText(dialog, IDC_ADDITEM_STAFF_NAME), "三船敏郎");
        EXPECT_EQ(ControlText(dialog, IDC_ADDITEM_STAFF_READING), "ﾐﾌﾈﾄｼﾛｳ");
        EXPECT_EQ(ControlText(dialog, IDC_ADDITEM_PERSONAL_INFO).rfind("生年：1920\r\n出身：", 0), 0u);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_ADDITEM_APPLY_STAFF)));
        EXPECT_EQ(FocusedControl(dialog), IDC_ADDITEM_STAFF_MEMO);

        // a click on the third row takes that row's person
        Type(dialog, IDC_ADDITEM_STAFF_READING, "");
        Type(dialog, IDC_ADDITEM_STAFF_READING, "み");
        // The row counts from 0, so 2 is the third. The same text み was typed when rows was
        // captured, which is why the name can be compared with that earlier list.
        ClickCompletionRow(dialog, 2);
        EXPECT_FALSE(Shown(dialog, IDC_COMPLETION_LIST));
        EXPECT_EQ(ControlText(dialog, IDC_ADDITEM_STAFF_NAME), rows[2]);

        // Tab with the list open takes the highlighted person too
        Type(dialog, IDC_ADDITEM_STAFF_READING, "");
        Type(dialog, IDC_ADDITEM_STAFF_READING, "み");
        Key(dialog, VK_DOWN);
        Key(dialog, VK_TAB);
        EXPECT_FALSE(Shown(dialog, IDC_COMPLETION_LIST));
        EXPECT_EQ(ControlText(dialog, IDC_ADDITEM_STAFF_NAME), rows[1]);
        EXPECT_TRUE(PressButton(dialog, IDCANCEL));
    });
    script.Click(IDYES);  // 026: the typed entry is given up
    Command(IDM_REGISTER_MOVIE);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    // Only the message box is recorded as seen; the dialog answered by Then is not. So there are
    // two script steps but one entry.
    ASSERT_EQ(script.seen().size(), 1u);
    EXPECT_EQ(script.seen()[0].text.substr(0, 3), "026");
    EXPECT_EQ(kv::Model.movieCount, 62u);
}

TEST_F(MovieDialogTest, LeavingATitleOrStaffNameInKanjiFillsItsEmptyReading) {
    kv::SetReadingTablePath(KV_TEST_READING_TABLE);
    {  // one modal script at a time
        ModalScript script;
        script.Then([&](HWND dialog) {
            // a reading typed (or composed) before the title is left as it is
            Type(dialog, IDC_ADDITEM_READING, "かぜ");
            Type(dialog, IDC_ADDITEM_TITLE, "風立ちぬ");
            Key(dialog, VK_TAB);
            EXPECT_EQ(ControlText(dialog, IDC_ADDITEM_READING), "かぜ");
            // a title pasted in kanji: Tab out of it, and the reading is there
            Type(dialog, IDC_ADDITEM_READING, "");
            Type(dialog, IDC_ADDITEM_TITLE, "風立ちぬ");
            Key(dialog, VK_TAB);
            EXPECT_EQ(ControlText(dialog, IDC_ADDITEM_READING), "カゼタチヌ");
            // a staff name copied in kanji, left for the next field
            Type(dialog, IDC_ADDITEM_STAFF_TYPE, "監督");
            Type(dialog, IDC_ADDITEM_STAFF_NAME, "庵野秀明");
            SetFocus(GetDlgItem(dialog, IDC_ADDITEM_STAFF_MEMO));
            Pump(dialog);
            EXPECT_EQ(ControlText(dialog, IDC_ADDITEM_STAFF_READING), "アンノヒデアキ");
            EXPECT_FALSE(Shown(dialog, IDC_COMPLETION_LIST));
            EXPECT_TRUE(PressButton(dialog, IDC_ADDITEM_APPLY_STAFF));
            EXPECT_EQ(ListViewRows(dialog, IDC_ADDITEM_STAFF_LIST),
                      std::vector<std::vector<std::string>>({Row("庵野秀明", "ｱﾝﾉﾋﾃｱｷ", "監督", "", "")}));

            // nor is a staff reading typed (or composed) first
            Type(dialog, IDC_ADDITEM_STAFF_READING, "はやお");
            Type(dialog, IDC_ADDITEM_STAFF_NAME, "久石譲");
            SetFocus(GetDlgItem(dialog, IDC_ADDITEM_STAFF_MEMO));
            Pump(dialog);
            EXPECT_EQ(ControlText(dialog, IDC_ADDITEM_STAFF_READING), "はやお");
            EXPECT_TRUE(PressButton(dialog, IDC_ADDITEM_CLEAR_STAFF));
            EXPECT_TRUE(PressButton(dialog, IDOK));
        });
        Command(IDM_REGISTER_MOVIE);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(script.unexpected(), 0);
    }
    Handle movie = FindMovie("風立ちぬ");
    ASSERT_NE(movie, kv::kNull);
    EXPECT_EQ(std::string(kv::MovieReading(kv::At<kv::MovieNode>(movie))), "ｶｾﾀﾁﾇ");
}

TEST_F(MovieDialogTest, EveryTextFieldTakesTypedJapaneseWholeAndTypingDrivesCompletion) {
    const std::string typed = "日本語ｶﾅ";
    const int fields[] = {IDC_ADDITEM_TITLE,       IDC_ADDITEM_READING,       IDC_ADDITEM_SUPPLEMENT,
                          IDC_ADDITEM_GENRE1,      IDC_ADDITEM_GENRE2,        IDC_ADDITEM_COUNTRY,
                          IDC_ADDITEM_STAFF_TYPE,  IDC_ADDITEM_STAFF_READING, IDC_ADDITEM_STAFF_NAME,
                          IDC_ADDITEM_PERSONAL_INFO, IDC_ADDITEM_STAFF_MEMO};
    ModalScript script;
    script.Then([&](HWND dialog) {
        for (int field : fields) {
            for (Typing typing : {Typing::kKeyboard, Typing::kCharBytes, Typing::kImeChars})
                EXPECT_EQ(TypedInto(dialog, field, typing, typed), typed) << field << " " << TypingName(typing);
        }
        // a reading typed at the keyboard into the staff reading opens the completion list
        EXPECT_EQ(TypedInto(dialog, IDC_ADDITEM_STAFF_READING, Typing::kKeyboard, "みふね"), "みふね");
        EXPECT_TRUE(Shown(dialog, IDC_COMPLETION_LIST));
        EXPECT_EQ(ItemTexts(dialog, IDC_COMPLETION_LIST), std::vector<std::string>({"三船敏郎"}));
        EXPECT_TRUE(PressButton(dialog, IDCANCEL));
    });
    script.Click(IDYES);  // 026: the typed entry is given up
    Command(IDM_REGISTER_MOVIE);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(kv::Model.movieCount, 62u);
}

TEST_F(MovieDialogTest, ChangingTheTitleMovesTheMovieToAnotherSlot) {
    Handle before = Display("七人の侍");
    // Staff and date are copied now, because the change touches only title and reading and both
    // must come through it unaltered.
    std::vector<Staff> staff = StaffOf(before);
    uint32_t date = kv::MovieDate(kv::At<kv::MovieNode>(before));
    // Makes sure the movie starts in the slot its reading calls for; otherwise the later check
    // would not show a move.
    ASSERT_EQ(SlotOfMovie(before), SlotOfReading("しちにんのさむらい"));
    ModalScript script;
    script.Then([&](HWND dialog) {
        EXPECT_EQ(ControlText(dialog, IDC_ADDITEM_TITLE), "七人の侍");
        Type(dialog, IDC_ADDITEM_TITLE, "赤い七人");
        Type(dialog, IDC_ADDITEM_READING, "あかいしちにん");
        EXPECT_TRUE(PressButton(dialog, IDOK));
    });
    Command(IDM_MODIFY_MOVIE);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    int slot = SlotOfReading("あかいしちにん");
    // Guards the test itself: if both readings fell into the same slot, nothing would have to
    // move.
    EXPECT_NE(slot, SlotOfReading("しちにんのさむらい"));
    EXPECT_EQ(FindMovie("七人の侍"), kv::kNull);
    Handle after = FindMovie("赤い七人");
    ASSERT_NE(after, kv::kNull);
    EXPECT_EQ(SlotOfMovie(after), slot);
    // The count stays at 62, so the change replaced the movie and did not add a second one beside
    // it.
    EXPECT_EQ(kv::Model.movieCount, 62u);
    // the stored movie is the header's last one and the title index's selection
    EXPECT_EQ(kv::CurrentHeader.lastMovieSlot, slot);
    EXPECT_EQ(kv::CurrentHeader.lastMovieOffset, kv::At<kv::MovieNode>(after)->fileOffset);
    EXPECT_EQ(kv::TitleRecord.slot, slot);
    EXPECT_EQ(kv::TitleRecord.selected, after);

    Reload(path);
    Handle reloaded = FindMovie("赤い七人");
    ASSERT_NE(reloaded, kv::kNull);
    EXPECT_EQ(FindMovie("七人の侍"), kv::kNull);
    EXPECT_EQ(SlotOfMovie(reloaded), slot);
    EXPECT_EQ(StaffOf(reloaded), staff);
    EXPECT_EQ(kv::MovieDate(kv::At<kv::MovieNode>(reloaded)), date);
    EXPECT_EQ(kv::Model.movieCount, 62u);
}

TEST_F(MovieDialogTest, DeletesTheDisplayedMovieAndUndoesTheDeletion) {
    Handle movie = Display("七人の侍");
    std::vector<Staff> staff = StaffOf(movie);
    {
        ModalScript script;
        script.Click(IDYES);
        Command(IDM_DELETE_MOVIE);
        EXPECT_TRUE(script.finished());
        ASSERT_EQ(script.seen().size(), 1u);
        EXPECT_EQ(script.seen()[0].text, "033 七人の侍\n     を削除してよいですか");
        // No is the default, so an Enter pressed without reading does not delete the movie.
        EXPECT_EQ(script.seen()[0].defaultButton, IDNO);
    }
    EXPECT_EQ(FindMovie("七人の侍"), kv::kNull);
    EXPECT_EQ(kv::Model.movieCount, 61u);
    // The undo brings the count from 61 back to 62. The movie is then looked up afresh, and the
    // header's last movie and the index selection must both point to the one that came back.
    Command(IDM_UNDO_DELETE);
    Handle back = FindMovie("七人の侍");
    ASSERT_NE(back, kv::kNull);
    EXPECT_EQ(StaffOf(back), staff);
    EXPECT_EQ(kv::Model.movieCount, 62u);
    EXPECT_EQ(kv::CurrentHeader.lastMovieOffset, kv::At<kv::MovieNode>(back)->fileOffset);
    EXPECT_EQ(kv::TitleRecord.selected, back);
    // declining the question keeps the movie
    Display("七人の侍");
    {
        ModalScript script;
        script.Click(IDNO);
        Command(IDM_DELETE_MOVIE);
        EXPECT_TRUE(script.finished());
    }
    EXPECT_NE(FindMovie("七人の侍"), kv::kNull);

    Reload(path);
    back = FindMovie("七人の侍");
    ASSERT_NE(back, kv::kNull);
    EXPECT_EQ(StaffOf(back), staff);
    EXPECT_EQ(kv::Model.movieCount, 62u);
}

// Each refusal of OK, with its message, and the focus on the control to mend.
TEST_F(MovieDialogTest, EachCheckShowsItsMessageWithTheFocusOnItsControl) {
    struct Field {
        int control;
        std::string text;
    };
    // One refusal: the fields typed in order, the button that triggers the check, and the message
    // and focus it must lead to.
    struct Case {
        const char* what;
        std::vector<Field> fields;
        int button;  // 0: OK; else the staff area's "追加変更"
        const char* message;
        int focus;
    };
    // A valid title and reading shared by the later cases, so that such a case is refused for the
    // one fault it adds and not for a missing title.
    const Field title = {IDC_ADDITEM_TITLE, "新しい映画"};
    const Field reading = {IDC_ADDITEM_READING, "あたらしいえいが"};
    // Where a message names a line, the count starts at 1. In "上映時間：120\r\nただの文" the first line is
    // in order and the second has no colon, so the text ends in (2行目).
    const Case cases[] = {
        {"neither title nor reading", {{IDC_ADDITEM_YEAR, "1954"}}, 0,
         "004 フリガナが指定されてないか、フリガナの漢字が変換できません", IDC_ADDITEM_READING},
        {"a kanji title without a reading", {{IDC_ADDITEM_TITLE, "生きる"}}, 0,
         "004 フリガナが指定されてないか、フリガナの漢字が変換できません", IDC_ADDITEM_READING},
        {"a reading without a title", {reading}, 0, "003 題名が指定されていないか、長すぎます", IDC_ADDITEM_TITLE},
        {"a viewing date in the future", {title, reading, {IDC_ADDITEM_VIEWING_DATE, "2999.1.1"}}, 0,
         "022 鑑賞日/製作年に誤りがあります", IDC_ADDITEM_VIEWING_DATE},
        {"a month 13", {title, reading, {IDC_ADDITEM_VIEWING_DATE, "2004.13"}}, 0,
         "022 鑑賞日/製作年に誤りがあります", IDC_ADDITEM_VIEWING_DATE},
        {"a country without a year", {title, reading, {IDC_ADDITEM_COUNTRY, "/日本"}}, 0,
         "022 鑑賞日/製作年に誤りがあります", IDC_ADDITEM_YEAR},
        {"a line without a colon", {title, reading, {IDC_ADDITEM_SUPPLEMENT, "上映時間：120\r\nただの文"}}, 0,
         "009 詳細項目名が長すぎるか、区切り記号が指定されていません (2行目)", IDC_ADDITEM_SUPPLEMENT},
        {"a number item that is no number", {title, reading, {IDC_ADDITEM_SUPPLEMENT, "上映時間：長い"}}, 0,
         "017 詳細項目の値が、項目属性と一致しません (1行目)", IDC_ADDITEM_SUPPLEMENT},
        {"genre 2 alone", {title, reading, {IDC_ADDITEM_GENRE2, "侍"}}, 0,
         "006 ジャンル２だけ指定することはできません", IDC_ADDITEM_GENRE2},
        {"a staff entry without a name",
         {{IDC_ADDITEM_STAFF_TYPE, "出演"}, {IDC_ADDITEM_STAFF_READING, "ンンン"}, {IDC_ADDITEM_STAFF_NAME, ""}},
         IDC_ADDITEM_APPLY_STAFF, "011 スタッフ種別/フリガナ/名前を省略することはできません", IDC_ADDITEM_STAFF_NAME},
        {"a staff entry without a type",
         {{IDC_ADDITEM_STAFF_READING, "ンンン"}, {IDC_ADDITEM_STAFF_NAME, "某"}}, IDC_ADDITEM_APPLY_STAFF,
         "011 スタッフ種別/フリガナ/名前を省略することはできません", IDC_ADDITEM_STAFF_TYPE},
        {"a staff person item that is no number",
         {{IDC_ADDITEM_STAFF_TYPE, "出演"}, {IDC_ADDITEM_STAFF_READING, "ンンン"}, {IDC_ADDITEM_STAFF_NAME, "某"},
          {IDC_ADDITEM_PERSONAL_INFO, "出身：東京\r\n生年：昔"}},
         IDC_ADDITEM_APPLY_STAFF, "017 詳細項目の値が、項目属性と一致しません (2行目)", IDC_ADDITEM_PERSONAL_INFO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int focus = 0;
        bool open = false;
        ModalScript script;
        script.Then([&](HWND dialog) {
            for (const Field& f : c.fields) Type(dialog, f.control, f.text);
            // The press returns after the refusal has been answered by the script, so the focus
            // read next is the one the user is left with.
            EXPECT_TRUE(PressButton(dialog, c.button ? c.button : IDOK));
            focus = FocusedControl(dialog);
            // Both tests are needed: a dialog that has ended is hidden at once but destroyed only
            // when its modal loop gets control back, so the window handle alone would still look
            // alive.
            open = IsWindow(dialog) && IsWindowVisible(dialog);
            PressButton(dialog, IDCANCEL);
        });
        script.Click(IDOK);   // the refusal
        script.Click(IDYES);  // 026 on the way out
        Command(IDM_REGISTER_MOVIE);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(script.unexpected(), 0);
        ASSERT_EQ(script.seen().size(), 2u);
        EXPECT_EQ(script.seen()[0].text, c.message);
        EXPECT_EQ(focus, c.focus);
        EXPECT_TRUE(open);
        // The catalogue is not rebuilt between cases. The count has to be 62 after each one, so
        // that the next starts from the same state.
        EXPECT_EQ(kv::Model.movieCount, 62u);
    }
}

TEST_F(MovieDialogTest, AnExistingTitleIsAskedAboutAndNoKeepsTheDialogOpen) {
    int focus = 0;
    ModalScript script;
    script.Then([&](HWND dialog) {
        Type(dialog, IDC_ADDITEM_TITLE, "七人の侍");
        Type(dialog, IDC_ADDITEM_READING, "しちにんのさむらい");
        EXPECT_TRUE(PressButton(dialog, IDOK));
        focus = FocusedControl(dialog);
        // Pressed again with nothing altered, OK asks the same question once more: the earlier No
        // is not remembered. The Yes then stores a second movie of that title, taking the count
        // from 62 to 63.
        EXPECT_TRUE(PressButton(dialog, IDOK));
    });
    script.Click(IDNO);   // 025: not registered
    script.Click(IDYES);  // 025: registered after all
    Command(IDM_REGISTER_MOVIE);
    EXPECT_TRUE(script.finished());
    ASSERT_EQ(script.seen().size(), 2u);
    EXPECT_EQ(script.seen()[0].text, "025 同名のタイトルがあります。登録しますか?");
    EXPECT_EQ(focus, IDC_ADDITEM_TITLE);
    EXPECT_EQ(kv::Model.movieCount, 63u);
}

TEST_F(MovieDialogTest, EnterCommitsOnlyFromOkOrWithShift) {
    std::string before = Bytes(path);
    // Each flag starts with the opposite of the value expected below, so the test fails if the
    // dialog's step never runs.
    bool openAfterEnter = false, openAfterShiftEnter = true;
    ModalScript script;
    script.Then([&](HWND dialog) {
        Type(dialog, IDC_ADDITEM_TITLE, "新しい映画");
        Type(dialog, IDC_ADDITEM_READING, "あたらしいえいが");
        SetFocus(GetDlgItem(dialog, IDC_ADDITEM_TITLE));
        // With data typed and the focus in the title, a plain Enter must not store the movie. The
        // same key with Shift then does, and no question is asked.
        Key(dialog, VK_RETURN);
        openAfterEnter = IsWindow(dialog) && IsWindowVisible(dialog);
        Key(dialog, VK_RETURN, true);
        openAfterShiftEnter = IsWindow(dialog) && IsWindowVisible(dialog);
    });
    Command(IDM_REGISTER_MOVIE);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_TRUE(openAfterEnter);
    EXPECT_FALSE(openAfterShiftEnter);
    EXPECT_NE(FindMovie("新しい映画"), kv::kNull);

}

TEST_F(MovieDialogTest, AnUntouchedDialogClosesWithEnterAndWritesNothing) {
    std::string before = Bytes(path);
    ModalScript script;
    // The key goes to whichever control has the focus when the dialog opens. As nothing was typed
    // there is nothing to give up, so no question 026 appears.
    script.Then([&](HWND dialog) { Key(dialog, VK_RETURN); });
    Command(IDM_REGISTER_MOVIE);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(kv::Model.movieCount, 62u);
    EXPECT_EQ(Bytes(path), before);
}

TEST_F(MovieDialogTest, EveryFieldKeepsToItsLimit) {
    struct Limit {
        int control, limit;
    };
    // The limits are compared with the length in bytes. Each field is given ten digits too many:
    // the title gets 265 and must keep 255.
    const Limit limits[] = {
        {IDC_ADDITEM_TITLE, 255},          {IDC_ADDITEM_READING, 254},       {IDC_ADDITEM_YEAR, 128},
        {IDC_ADDITEM_COUNTRY, 128},        {IDC_ADDITEM_GENRE1, 27},         {IDC_ADDITEM_GENRE2, 27},
        {IDC_ADDITEM_VIEWING_DATE, 16},    {IDC_ADDITEM_STAFF_TYPE, 27},     {IDC_ADDITEM_STAFF_READING, 254},
        {IDC_ADDITEM_STAFF_NAME, 128},     {IDC_ADDITEM_STAFF_MEMO, 31},
    };
    // Cleared before the dialog opens, so the image field is in its disabled state from the start.
    kv::Model.imageFolder = kv::kNull;
    ModalScript script;
    script.Then([&](HWND dialog) {
        for (const Limit& l : limits) {
            SCOPED_TRACE(l.control);
            // digits, which open no completion list
            Type(dialog, l.control, std::string(static_cast<size_t>(l.limit) + 10, '1'));
            EXPECT_EQ(ControlText(dialog, l.control).size(), static_cast<size_t>(l.limit));
        }
        // without an image folder the image field shows the hint and takes nothing
        EXPECT_EQ(ControlText(dialog, IDC_ADDITEM_IMAGE), ">画像ﾌｫﾙﾀﾞ設定後に指定して下さい");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_ADDITEM_IMAGE)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_ADDITEM_BROWSE_IMAGE)));
        EXPECT_TRUE(PressButton(dialog, IDCANCEL));
    });
    script.Click(IDYES);
    Command(IDM_REGISTER_MOVIE);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
}

TEST_F(MovieDialogTest, ShiftEnterInAnInformationBoxIsOkAndEnterABreak) {
    ModalScript script;
    script.Then([&](HWND dialog) {
        Type(dialog, IDC_ADDITEM_TITLE, "新しい映画");
        Type(dialog, IDC_ADDITEM_READING, "あたらしいえいが");
        // the empty box is filled with a line for every movie item when it gets the focus
        SetFocus(GetDlgItem(dialog, IDC_ADDITEM_SUPPLEMENT));
        Pump(dialog);
        // The three lines name the catalogue's movie items, and the last one is a bare colon with
        // no item name. Left without values, these lines are not refused when Shift+Enter commits
        // the dialog.
        EXPECT_EQ(ControlText(dialog, IDC_ADDITEM_SUPPLEMENT), "上映時間：\r\n公開日：\r\n原題：\r\n：");
        Key(dialog, VK_RETURN, true);
    });
    Command(IDM_REGISTER_MOVIE);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_NE(FindMovie("新しい映画"), kv::kNull);
}

TEST_F(MovieDialogTest, CancelAfterTypingChangesNothingInTheFile) {
    std::string before = Bytes(path);
    Display("七人の侍");
    bool openAfterNo = false;
    ModalScript script;
    script.Then([&](HWND dialog) {
        Type(dialog, IDC_ADDITEM_TITLE, "七人の侍 完全版");
        Type(dialog, IDC_ADDITEM_GENRE1, "新しいジャンル");
        // An unknown item raises no attribute question here, since supplement items are examined
        // at OK and this test never presses it.
        Type(dialog, IDC_ADDITEM_SUPPLEMENT, "新しい項目：値");
        AddStaff(dialog, "新しい種別", "ンンン", "某", nullptr, "役");
        SetFocus(GetDlgItem(dialog, IDC_ADDITEM_STAFF_LIST));
        PickItem(dialog, IDC_ADDITEM_STAFF_LIST, 0);
        // Question 033 is answered during this key press, before Cancel is tried.
        Key(dialog, VK_DELETE);
        EXPECT_TRUE(PressButton(dialog, IDCANCEL));
        openAfterNo = IsWindow(dialog) && IsWindowVisible(dialog);
        // The first Cancel was answered with No and left the dialog open with its data, so it
        // takes a second one to leave.
        EXPECT_TRUE(PressButton(dialog, IDCANCEL));
    });
    script.Click(IDYES);  // 033: the first row deleted
    script.Click(IDNO);   // 026: not given up yet
    script.Click(IDYES);  // 026: given up
    Command(IDM_MODIFY_MOVIE);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    ASSERT_EQ(script.seen().size(), 3u);
    // Entry 0 is the deletion question, so entry 1 is the first of the two asked by Cancel.
    EXPECT_EQ(script.seen()[1].text, "026 入力データを取り消してよいですか");
    EXPECT_EQ(script.seen()[1].defaultButton, IDNO);
    EXPECT_TRUE(openAfterNo);
    EXPECT_EQ(Bytes(path), before);
    EXPECT_NE(FindMovie("七人の侍"), kv::kNull);
    // the names typed but never stored are gone from the catalogue's tables
    for (Handle h = kv::Model.movieItems.head; h != kv::kNull; h = kv::At<kv::DefinitionNode>(h)->next)
        EXPECT_STRNE(kv::At<kv::DefinitionNode>(h)->name, "新しい項目");
}

TEST_F(MovieDialogTest, StaffRowsAreDeletedMovedAndDraggedAsTheirTypesGo) {
    Display("七人の侍");
    std::vector<std::vector<std::string>> shown, afterDelete, afterMove, afterDrag;
    uint8_t widths[5] = {};
    ModalScript script;
    script.Then([&](HWND dialog) {
        HWND list = GetDlgItem(dialog, IDC_ADDITEM_STAFF_LIST);
        shown = ListViewRows(dialog, IDC_ADDITEM_STAFF_LIST);
        // a row taken into the fields
        SetFocus(list);
        Pump(dialog);
        // The row is counted from 0. The expected results further down are built on this same
        // position.
        PickItem(dialog, IDC_ADDITEM_STAFF_LIST, 4);
        EXPECT_EQ(ControlText(dialog, IDC_ADDITEM_STAFF_NAME), shown[4][0]);
        EXPECT_EQ(ControlText(dialog, IDC_ADDITEM_STAFF_TYPE), shown[4][2]);
        // the Delete key, after message 33
        Key(dialog, VK_DELETE);
        afterDelete = ListViewRows(dialog, IDC_ADDITEM_STAFF_LIST);
        // The selection keeps its position, so it now rests on the row that moved up, while the
        // entry fields are emptied and not filled from that row.
        EXPECT_EQ(SelectedItem(dialog, IDC_ADDITEM_STAFF_LIST), 4);
        EXPECT_EQ(ControlText(dialog, IDC_ADDITEM_STAFF_NAME), "");
        // Shift+Down moves a cast row down by one
        PickItem(dialog, IDC_ADDITEM_STAFF_LIST, 4);
        Key(dialog, VK_DOWN, true);
        afterMove = ListViewRows(dialog, IDC_ADDITEM_STAFF_LIST);
        EXPECT_EQ(SelectedItem(dialog, IDC_ADDITEM_STAFF_LIST), 5);
        // the director's row dragged onto the last (cast) row moves the whole director group
        // behind the cast
        RECT first{}, last{};
        // This message reads the left member as input, to learn which rectangle is wanted, and
        // then overwrites the structure with the result.
        first.left = last.left = LVIR_BOUNDS;
        int count = static_cast<int>(afterMove.size());
        SendMessageA(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
        SendMessageA(list, LVM_ENSUREVISIBLE, count - 1, FALSE);
        SendMessageA(list, LVM_GETITEMRECT, count - 1, reinterpret_cast<LPARAM>(&last));
        SendMessageA(list, LVM_ENSUREVISIBLE, 0, FALSE);
        SendMessageA(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
        // A list view sends this notification itself once the mouse moves far enough with the
        // button held. Sending it by hand begins the drag without a real mouse.
        NMLISTVIEW begin{};
        begin.hdr.hwndFrom = list;
        begin.hdr.idFrom = IDC_ADDITEM_STAFF_LIST;
        begin.hdr.code = LVN_BEGINDRAG;
        begin.iItem = 0;
        begin.ptAction = POINT{first.left + 8, (first.top + first.bottom) / 2};
        SendMessageA(dialog, WM_NOTIFY, IDC_ADDITEM_STAFF_LIST, reinterpret_cast<LPARAM>(&begin));
        // The list holds the capture for the length of the drag, so the move and the release below
        // are addressed to it.
        EXPECT_EQ(GetCapture(), list);
        RECT client;
        GetClientRect(list, &client);
        // A point 2 pixels above the lower edge of the list.
        LPARAM below = MAKELPARAM(first.left + 8, client.bottom - 2);
        SendMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, below);
        SendMessageA(list, WM_LBUTTONUP, 0, below);
        EXPECT_NE(GetCapture(), list);
        afterDrag = ListViewRows(dialog, IDC_ADDITEM_STAFF_LIST);
        // the column widths go back into the header when the dialog closes
        SendMessageA(list, LVM_SETCOLUMNWIDTH, 0, 100);
        EXPECT_TRUE(PressButton(dialog, IDCANCEL));
    });
    script.Click(IDYES);  // 033
    script.Click(IDYES);  // 026
    Command(IDM_MODIFY_MOVIE);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    ASSERT_GE(script.seen().size(), 1u);
    EXPECT_EQ(script.seen()[0].text, "033 " + shown[4][0] + "\n     を削除してよいですか");

    // The expected lists are derived step by step from the rows first shown, so the test does not
    // have to spell out the movie's staff.
    std::vector<std::vector<std::string>> expected = shown;
    expected.erase(expected.begin() + 4);
    EXPECT_EQ(afterDelete, expected);
    // Rows 4 and 5 are swapped next, which needs at least six rows to remain after the deletion.
    ASSERT_GE(expected.size(), 6u);
    std::swap(expected[4], expected[5]);
    EXPECT_EQ(afterMove, expected);
    // the director group (the first row) goes behind the cast group, the last one
    std::vector<std::vector<std::string>> dragged;
    for (const auto& r : expected)
        if (r[2] != "監督") dragged.push_back(r);
    // Finds the place just behind the last cast row by walking back over other types. With the
    // remaining types 脚本, 出演, 出演, 音楽 it goes from 4 to 3, and the directors are inserted at index
    // 3, before 音楽.
    size_t castEnd = dragged.size();
    while (castEnd > 0 && dragged[castEnd - 1][2] != "出演") --castEnd;
    std::vector<std::vector<std::string>> directors;
    for (const auto& r : expected)
        if (r[2] == "監督") directors.push_back(r);
    dragged.insert(dragged.begin() + static_cast<long>(castEnd), directors.begin(), directors.end());
    EXPECT_EQ(afterDrag, dragged);
    std::memcpy(widths, kv::CurrentHeader.columnWidths, 5);
    // The width set before closing is kept although the dialog was cancelled: cancelling gives up
    // the movie's data but not the layout of the list.
    EXPECT_EQ(widths[0], 100);
    EXPECT_NE(FindMovie("七人の侍"), kv::kNull);
}

TEST_F(MovieDialogTest, ARenamedPersonIsAskedAboutInMsgChgName) {
    Display("七人の侍");
    std::vector<std::string> seen;
    std::vector<std::vector<std::string>> rows;
    ModalScript script;
    script.Then([&](HWND dialog) {
        SetFocus(GetDlgItem(dialog, IDC_ADDITEM_STAFF_LIST));
        Pump(dialog);
        PickItem(dialog, IDC_ADDITEM_STAFF_LIST, 0);
        EXPECT_EQ(ControlText(dialog, IDC_ADDITEM_STAFF_NAME), "黒澤明");
        Type(dialog, IDC_ADDITEM_STAFF_NAME, "黒沢明");
        // The row picked above is the entry being changed, so a different name for it raises the
        // question while this press is still under way.
        EXPECT_TRUE(PressButton(dialog, IDC_ADDITEM_APPLY_STAFF));
        rows = ListViewRows(dialog, IDC_ADDITEM_STAFF_LIST);
        EXPECT_TRUE(PressButton(dialog, IDCANCEL));
    });
    script.Then([&](HWND box) {
        // Read before OK closes the box. The two readings are equal because only the name was
        // typed over.
        seen = {WindowText(box), ControlText(box, IDC_MSGCHGNAME_OLD_NAME), ControlText(box, IDC_MSGCHGNAME_OLD_READING),
                ControlText(box, IDC_MSGCHGNAME_NEW_NAME), ControlText(box, IDC_MSGCHGNAME_NEW_READING)};
        EXPECT_EQ(LOWORD(SendMessageA(box, DM_GETDEFID, 0, 0)), IDOK);
        PressButton(box, IDOK);  // 登録名の修正(&R)
    });
    script.Click(IDYES);  // 026
    Command(IDM_MODIFY_MOVIE);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(seen, std::vector<std::string>({"名前の修正確認", "黒澤明", "ｸﾛｻﾜｱｷﾗ", "黒沢明", "ｸﾛｻﾜｱｷﾗ"}));
    ASSERT_FALSE(rows.empty());
    // The correction applies to the person and not just to the picked row, so no row may still
    // show the old name.
    for (const auto& r : rows) EXPECT_NE(r[0], "黒澤明");
    EXPECT_EQ(rows[0][0], "黒沢明");
}

TEST_F(MovieDialogTest, ACancelledAttributeQuestionLeavesTheDialogOpenInTheBox) {
    int focus = 0;
    std::string asked;
    ModalScript script;
    script.Then([&](HWND dialog) {
        Type(dialog, IDC_ADDITEM_TITLE, "新しい映画");
        Type(dialog, IDC_ADDITEM_READING, "あたらしいえいが");
        Type(dialog, IDC_ADDITEM_SUPPLEMENT, "撮影地：京都");
        EXPECT_TRUE(PressButton(dialog, IDOK));
        focus = FocusedControl(dialog);
        // The cancelled question left the item without an attribute, so pressing OK again asks
        // about it a second time.
        EXPECT_TRUE(PressButton(dialog, IDOK));
    });
    script.Then([&](HWND box) {
        asked = ControlText(box, IDC_SELITEMATR_NAME);
        PressButton(box, IDCANCEL);
    });
    script.Then([&](HWND box) {
        // Date is chosen first and text afterwards, so the stored attribute has to follow the last
        // choice.
        PressButton(box, IDC_SELITEMATR_DATE);
        PressButton(box, IDC_SELITEMATR_TEXT);
        PressButton(box, IDOK);
    });
    Command(IDM_REGISTER_MOVIE);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(asked, "撮影地");
    EXPECT_EQ(focus, IDC_ADDITEM_SUPPLEMENT);
    ASSERT_NE(FindMovie("新しい映画"), kv::kNull);
    Handle item = kv::kNull;
    // The item is searched by name, as its place in the list is not assumed.
    for (Handle h = kv::Model.movieItems.head; h != kv::kNull; h = kv::At<kv::DefinitionNode>(h)->next)
        if (!std::strcmp(kv::At<kv::DefinitionNode>(h)->name, "撮影地")) item = h;
    ASSERT_NE(item, kv::kNull);
    EXPECT_EQ(kv::At<kv::DefinitionNode>(item)->code & 0xE0, 0x80);
}

TEST_F(MovieDialogTest, NothingOpensInRecoveryModeOrWhileTheMemoIsEdited) {
    for (uint32_t status : {kv::kStatusRecovery, kv::kStatusMemoEditing}) {
        kv::StatusWord |= status;
        // No answers are queued, so a dialog or message opened by either command would be counted
        // as unexpected.
        ModalScript script;
        Command(IDM_REGISTER_MOVIE);
        Command(IDM_UNDO_DELETE);
        EXPECT_EQ(script.seen().size(), 0u);
        EXPECT_EQ(script.unexpected(), 0);
        // The status word is global: the bit has to go before the next round, or the second state
        // would be tested together with the first, and before the next test.
        kv::StatusWord &= ~status;
    }
    EXPECT_EQ(kv::Model.movieCount, 62u);
}

TEST_F(MovieDialogTest, TabIntoTheEmptyStaffListPassesTheFocusToOkEveryTime) {
    std::vector<int> seen;
    ModalScript script;
    script.Then([&](HWND dialog) {
        ASSERT_EQ(ListViewRows(dialog, IDC_ADDITEM_STAFF_LIST).size(), 0u);
        for (int i = 0; i < 4; ++i) {
            SetFocus(GetDlgItem(dialog, IDC_ADDITEM_STAFF_MEMO));
            Pump(dialog);
            Key(dialog, VK_TAB);
            seen.push_back(FocusedControl(dialog));
        }
        EXPECT_TRUE(PressButton(dialog, IDCANCEL));
    });
    Command(IDM_REGISTER_MOVIE);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(seen, std::vector<int>({IDOK, IDOK, IDOK, IDOK}));
}

TEST_F(MovieDialogTest, TheFocusRulesCopyReadingsAndSkipEmptyFields) {
    // Collects what the dialog showed at each stage, to be checked after it has closed. The start
    // values differ from the expected ones, so a stage that was skipped is noticed.
    struct Seen {
        std::string reading, name;
        int afterGenre1 = 0, afterStaffReading = 0;
        bool imeClosedInDate = false, imeOpenAfterDate = false;
    } seen;
    ModalScript script;
    script.Then([&](HWND dialog) {
        // the reading takes the title's beginning up to the first kanji
        Type(dialog, IDC_ADDITEM_TITLE, "しちにんの侍");
        // The title is しちにんの侍, so the copy ends before 侍 and the reading becomes しちにんの.
        SetFocus(GetDlgItem(dialog, IDC_ADDITEM_READING));
        Pump(dialog);
        seen.reading = ControlText(dialog, IDC_ADDITEM_READING);
        // Tab from an empty genre 1 skips genre 2
        SetFocus(GetDlgItem(dialog, IDC_ADDITEM_GENRE1));
        Pump(dialog);
        Key(dialog, VK_TAB);
        seen.afterGenre1 = FocusedControl(dialog);
        // the viewing date closes an open IME while it has the focus
        g_imeOpen = true;
        SetFocus(GetDlgItem(dialog, IDC_ADDITEM_VIEWING_DATE));
        Pump(dialog);
        seen.imeClosedInDate = !g_imeOpen;
        SetFocus(GetDlgItem(dialog, IDC_ADDITEM_TITLE));
        Pump(dialog);
        // The IME was open before the date field was entered, and leaving the field has to open it
        // again.
        seen.imeOpenAfterDate = g_imeOpen;
        // Tab from an empty staff reading passes the name and the empty staff list to OK
        SetFocus(GetDlgItem(dialog, IDC_ADDITEM_STAFF_READING));
        Pump(dialog);
        // Completion is not involved: the field is empty, so there is no list to take the Tab.
        Key(dialog, VK_TAB);
        seen.afterStaffReading = FocusedControl(dialog);
        // the name takes the staff reading when it gets the focus empty
        Type(dialog, IDC_ADDITEM_STAFF_READING, "ンンンスミス");
        // The name was never typed, so the text found in it can only have come from the reading,
        // as it was typed and not in its normalized half-width form.
        SetFocus(GetDlgItem(dialog, IDC_ADDITEM_STAFF_NAME));
        Pump(dialog);
        seen.name = ControlText(dialog, IDC_ADDITEM_STAFF_NAME);
        EXPECT_TRUE(PressButton(dialog, IDCANCEL));
    });
    script.Click(IDYES);
    Command(IDM_REGISTER_MOVIE);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(seen.reading, "しちにんの");
    EXPECT_EQ(seen.afterGenre1, IDC_ADDITEM_SUPPLEMENT);
    EXPECT_TRUE(seen.imeClosedInDate);
    EXPECT_TRUE(seen.imeOpenAfterDate);
    EXPECT_EQ(seen.afterStaffReading, IDOK);
    EXPECT_EQ(seen.name, "ンンンスミス");
}

}  // namespace
}  // namespace kvtest
