// The dialog forms of the reading helpers on real controls: a key's display text and the slot
// labels in combo and list boxes.
#include "index/win/reading_controls.h"

#include <gtest/gtest.h>

#include <string>

#include "index/reading.h"

namespace kv {
namespace {

enum { kEdit = 1001, kCombo = 1002, kList = 1003 };

// The parent is a hidden STATIC popup, not a real dialog: the dialog item functions only need a
// parent whose children carry ids.
class ReadingControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        HINSTANCE inst = GetModuleHandleA(nullptr);
        dialog = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr,
                                 inst, nullptr);
        ASSERT_NE(dialog, nullptr);
        // For a WS_CHILD window the menu argument carries the control id. The lambda returns the
        // handle and leaves the assertions to SetUp, because a fatal assertion needs a function
        // that returns void.
        auto child = [&](const char* cls, DWORD style, int id) {
            return CreateWindowExA(0, cls, "", WS_CHILD | style, 0, 0, 200, 100, dialog,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), inst,
                                   nullptr);
        };
        ASSERT_NE(child("EDIT", ES_AUTOHSCROLL, kEdit), nullptr);
        ASSERT_NE(child("COMBOBOX", CBS_DROPDOWNLIST, kCombo), nullptr);
        ASSERT_NE(child("LISTBOX", 0, kList), nullptr);
    }
    void TearDown() override {
        // Runs even when SetUp stopped at an assertion, hence the null test. Destroying the parent
        // destroys the three controls too.
        if (dialog) DestroyWindow(dialog);
    }
    std::string Text(int id) {
        // Larger than the 400-character key below, so a cut seen in the result was made by
        // DisplayKey and not by this read.
        char buf[512] = {};
        GetDlgItemTextA(dialog, id, buf, sizeof buf);
        return buf;
    }

    HWND dialog = nullptr;
};

TEST_F(ReadingControlsTest, DisplayKeySetsTheShownForm) {
    char key[8];
    ASSERT_EQ(NormalizeReading(key, "ヲンナ", sizeof key, 0), 3);
    DisplayKey(dialog, kEdit, key);
    EXPECT_EQ(Text(kEdit), "ｦﾝﾅ");
    DisplayKey(dialog, kEdit, "J.Smith");
    EXPECT_EQ(Text(kEdit), "J.Smith");
    // a key longer than any stored one is cut to the shared buffer
    std::string longKey(400, 'A');
    DisplayKey(dialog, kEdit, longKey.c_str());
    EXPECT_EQ(Text(kEdit), std::string(255, 'A'));
}

TEST_F(ReadingControlsTest, SlotLabelsFillComboAndListBoxes) {
    // The flag must match the control's class, since combo and list boxes take different messages:
    // true for the combo box, false for the list box.
    AddSlotLabels(dialog, kCombo, true);
    AddSlotLabels(dialog, kList, false);
    ASSERT_EQ(SendDlgItemMessageA(dialog, kCombo, CB_GETCOUNT, 0, 0), kSlotCount);
    ASSERT_EQ(SendDlgItemMessageA(dialog, kList, LB_GETCOUNT, 0, 0), kSlotCount);
    for (int i = 0; i < kSlotCount; ++i) {
        char combo[16] = {}, list[16] = {};
        // Neither control has a sort style, so index i is still slot i. The message passes no
        // buffer size: a label and its terminator must fit in 16 bytes.
        SendDlgItemMessageA(dialog, kCombo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(combo));
        SendDlgItemMessageA(dialog, kList, LB_GETTEXT, i, reinterpret_cast<LPARAM>(list));
        EXPECT_STREQ(combo, SlotLabels[i]) << i;
        EXPECT_STREQ(list, SlotLabels[i]) << i;
    }
    char last[16] = {};
    // The loop holds for whatever SlotLabels contains; this fixes one label by its literal text.
    SendDlgItemMessageA(dialog, kCombo, CB_GETLBTEXT, 44, reinterpret_cast<LPARAM>(last));
    EXPECT_STREQ(last, "他");
}

}  // namespace
}  // namespace kv
