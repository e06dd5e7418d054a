// The settings remover against the real registry of the Wine prefix: the removal in-process
// for each shape of the keys, and kvclean.exe itself with its message box.
#include "remover/win/settings_remover.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "gui/harness.h"

namespace kvclean {
namespace {

const char kMaker[] = "SOFTWARE\\Qorvat";
const char kProduct[] = "SOFTWARE\\Qorvat\\Kinovar";

// Creates the key (and the keys above it) with a string value "v" when value is given.
void MakeKey(const std::string& path, const char* value = nullptr) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS)
        << path;
    if (value) {
        RegSetValueExA(key, "v", 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                       static_cast<DWORD>(std::strlen(value) + 1));
    }
    RegCloseKey(key);
}

// The settings the program writes: the 128-byte profile and two recent files.
void MakeProgramSettings() {
    MakeKey(std::string(kProduct) + "\\RecentFiles");
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, (std::string(kProduct) + "\\Profile").c_str(), 0,
                              nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    BYTE env[128] = {1, 2, 3};
    RegSetValueExA(key, "Env", 0, REG_BINARY, env, sizeof env);
    RegCloseKey(key);
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, (std::string(kProduct) + "\\RecentFiles").c_str(),
                            0, KEY_ALL_ACCESS, &key),
              ERROR_SUCCESS);
    const char path[] = "C:\\映画\\記録.dat";
    RegSetValueExA(key, "1", 0, REG_SZ, reinterpret_cast<const BYTE*>(path), sizeof path);
    RegSetValueExA(key, "2", 0, REG_SZ, reinterpret_cast<const BYTE*>(path), sizeof path);
    RegCloseKey(key);
}

bool KeyExists(const std::string& path) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

std::string ValueOf(const std::string& path) {
    char buf[256];
    DWORD size = sizeof buf;
    if (RegGetValueA(HKEY_CURRENT_USER, path.c_str(), "v", RRF_RT_REG_SZ, nullptr, buf, &size) !=
        ERROR_SUCCESS) {
        return "(none)";
    }
    return buf;
}

// Sets an empty access list on the key (locked) so that nobody may open it, or a null one, which
// grants everything again. Its owner may always change the list.
void LockKey(const std::string& path, bool locked) {
    HKEY key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, WRITE_DAC, &key), ERROR_SUCCESS);
    SECURITY_DESCRIPTOR sd;
    InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION);
    ACL empty;
    InitializeAcl(&empty, sizeof empty, ACL_REVISION);
    // a null list grants everything again
    SetSecurityDescriptorDacl(&sd, TRUE, locked ? &empty : nullptr, FALSE);
    EXPECT_EQ(RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &sd), ERROR_SUCCESS);
    RegCloseKey(key);
}

class RemoverTest : public ::testing::Test {
protected:
    void SetUp() override { RegDeleteTreeA(HKEY_CURRENT_USER, kMaker); }
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, kMaker); }
};

TEST_F(RemoverTest, RemovesTheSettingsAndTheMakerKeyAndFailsTheSecondTime) {
    MakeProgramSettings();
    EXPECT_EQ(RemoveSettings(), RemovalOutcome::Removed);
    EXPECT_FALSE(KeyExists(kMaker));
    EXPECT_TRUE(KeyExists("SOFTWARE"));
    // nothing left to remove: the failure, and nothing changes
    MakeKey("SOFTWARE\\QorvatOther", "kept");
    EXPECT_EQ(RemoveSettings(), RemovalOutcome::Failed);
    EXPECT_FALSE(KeyExists(kMaker));
    EXPECT_EQ(ValueOf("SOFTWARE\\QorvatOther"), "kept");
    RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\QorvatOther");
}

TEST_F(RemoverTest, AnotherProductOfTheMakerKeepsTheMakerKey) {
    MakeProgramSettings();
    MakeKey(std::string(kMaker) + "\\Other\\Data", "kept");
    EXPECT_EQ(RemoveSettings(), RemovalOutcome::Removed);
    EXPECT_FALSE(KeyExists(kProduct));
    EXPECT_EQ(ValueOf(std::string(kMaker) + "\\Other\\Data"), "kept");
}

TEST_F(RemoverTest, ProductKeyWithoutSubkeysIsRemoved) {
    MakeKey(kProduct, "x");
    EXPECT_EQ(RemoveSettings(), RemovalOutcome::Removed);
    EXPECT_FALSE(KeyExists(kMaker));
}

TEST_F(RemoverTest, SubkeysWithSubkeysOfTheirOwnAreRemovedAsWholeTrees) {
    MakeProgramSettings();
    std::string deep = std::string(kProduct) + "\\Profile";
    for (int level = 0; level < 40; ++level) deep += "\\L" + std::to_string(level);
    MakeKey(deep, "deep");
    MakeKey(std::string(kProduct) + "\\Profile\\Side\\Leaf");
    ASSERT_TRUE(KeyExists(deep));
    EXPECT_EQ(RemoveSettings(), RemovalOutcome::Removed);
    EXPECT_FALSE(KeyExists(kMaker));
}

TEST_F(RemoverTest, TreeThatCannotBeDeletedEndsTheRemovalWithTheFailure) {
    MakeProgramSettings();
    // a key that cannot be opened, with a subkey: nothing can empty it
    const std::string locked = std::string(kProduct) + "\\Profile\\Locked";
    MakeKey(locked + "\\Inner");
    LockKey(locked, true);
    EXPECT_EQ(RemoveSettings(), RemovalOutcome::Failed);
    // it gave up at the first subkey: the later ones and the maker key are still there
    EXPECT_TRUE(KeyExists(std::string(kProduct) + "\\Profile"));
    EXPECT_TRUE(KeyExists(std::string(kProduct) + "\\RecentFiles"));
    LockKey(locked, false);
    EXPECT_EQ(RemoveSettings(), RemovalOutcome::Removed);
    EXPECT_FALSE(KeyExists(kMaker));
}

TEST_F(RemoverTest, ProductKeyMissingUnderAnExistingMakerKeyFails) {
    MakeKey(std::string(kMaker) + "\\Other", "kept");
    EXPECT_EQ(RemoveSettings(), RemovalOutcome::Failed);
    EXPECT_EQ(ValueOf(std::string(kMaker) + "\\Other"), "kept");
}

// kvclean.exe itself: one box without owner, captioned "Kinovar削除", and the status 0.
TEST_F(RemoverTest, ProgramReportsEachOutcomeInItsBoxAndEndsWithZero) {
    // the first run removes the settings, the second finds nothing to remove
    const char* texts[] = {
        "レジストリから Kinovarプログラム 情報を削除しました",
        "Kinovar のレジストリ情報の削除に失敗しました",
    };
    MakeProgramSettings();
    std::string path = kvtest::BesideThisProgram(KV_KVCLEAN_EXE);
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        std::string line = "\"" + path + "\"";
        STARTUPINFOA si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        ASSERT_TRUE(CreateProcessA(path.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &si, &pi))
            << GetLastError();
        HWND box = nullptr;
        for (int waited = 0; waited < 20000 && !box; waited += 20) {
            box = kvtest::FindDialogOfProcess(pi.dwProcessId);
            if (!box && WaitForSingleObject(pi.hProcess, 20) != WAIT_TIMEOUT) break;
        }
        EXPECT_NE(box, nullptr);
        if (box) {
            kvtest::SeenBox seen = kvtest::Inspect(box);
            EXPECT_EQ(seen.caption, "Kinovar削除");
            EXPECT_EQ(seen.text, text);
            EXPECT_EQ(seen.buttons, std::vector<int>{IDOK});
            EXPECT_EQ(seen.owner, nullptr);
            kvtest::ClickButton(box, IDOK);
        }
        DWORD code = 99;
        if (WaitForSingleObject(pi.hProcess, 20000) == WAIT_OBJECT_0) {
            GetExitCodeProcess(pi.hProcess, &code);
        } else {
            TerminateProcess(pi.hProcess, 98);
        }
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        EXPECT_EQ(code, 0u);
        EXPECT_FALSE(KeyExists(kMaker));
    }
}

}  // namespace
}  // namespace kvclean
