// What the viewer's tests share: a scripted platform on which the paths the viewer builds
// ("folder\name", Windows paths) reach the real files on every system, and helpers that make
// folders and files by such paths (names in CP932, trail bytes 0x5C included).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#ifdef _WIN32
#include <direct.h>
#else
#include <sys/stat.h>
#endif

#include "base/messages.h"
#include "base/text.h"
#include "platform/test/test_platform.h"
#include "support/scratch.h"

namespace kv {

// The path as the system takes it: on systems whose separator is "/", every one-byte "\" of
// the CP932 text becomes "/" (a trail byte 0x5C of a double-byte character stays).
inline std::string SystemPath(const std::string& path) {
#ifdef _WIN32
    return path;
#else
    std::string out = path;
    for (size_t i = 0; i < out.size(); i += static_cast<size_t>(CharLength(out.c_str() + i))) {
        if (out[i] == '\\') out[i] = '/';
    }
    return out;
#endif
}

// The scripted platform with the files the viewer opens, examines and lists reached through
// SystemPath.
class WindowsPathPlatform : public TestPlatform {
public:
    WindowsPathPlatform() : TestPlatform(NativePlatform()) {}
    bool OpenFile(const char* path, uint32_t access, uint32_t disposition, uint32_t flagsAndAttributes,
                  OsFile* out) override {
        return TestPlatform::OpenFile(SystemPath(path).c_str(), access, disposition, flagsAndAttributes, out);
    }
    uint32_t FileAttributes(const char* path) override { return TestPlatform::FileAttributes(SystemPath(path).c_str()); }
    bool ListDirectory(const char* dir, bool (*visit)(const DirEntry&, void*), void* context) override {
        listed.push_back(dir);
        return TestPlatform::ListDirectory(SystemPath(dir).c_str(), visit, context);
    }
    std::vector<std::string> listed;  // the folders listed, as asked
};

// Makes a folder by a path of the viewer's form.
inline void MakeFolder(const std::string& path) {
#ifdef _WIN32
    ASSERT_EQ(_mkdir(path.c_str()), 0) << path;
#else
    ASSERT_EQ(::mkdir(SystemPath(path).c_str(), 0755), 0) << path;
#endif
}

// Writes a file by a path of the viewer's form, through the platform in use.
inline void MakeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    OsFile f;
    ASSERT_TRUE(Sys().OpenFile(path.c_str(), kAccessReadWrite, kCreateAlways, kAttrNormal, &f)) << path;
    uint32_t done = 0;
    if (!bytes.empty()) {
        ASSERT_TRUE(Sys().WriteFile(f, bytes.data(), static_cast<uint32_t>(bytes.size()), &done));
    }
    ASSERT_TRUE(Sys().CloseFile(f));
}

// A scratch folder and the platform above, installed for each test.
class ViewerTest : public ::testing::Test {
public:
    void SetUp() override {
        sys.Install();
        ModalDepth = 0;
        namespace fs = std::filesystem;
        fs::path scratch = fs::temp_directory_path() / ScratchName("kvv");
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        root = scratch.string();
        scratchPath = scratch;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(scratchPath, ec);
    }
    // A path inside the scratch folder in the viewer's form.
    std::string InScratch(const std::string& relative) const { return root + "\\" + relative; }

    WindowsPathPlatform sys;
    std::string root;  // the scratch folder, as the system names it
    std::filesystem::path scratchPath;
};

}  // namespace kv
