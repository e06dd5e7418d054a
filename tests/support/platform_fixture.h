// A test fixture with the scripted platform installed and a fresh scratch folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/test/test_platform.h"
#include "base/messages.h"
#include "support/scratch.h"

namespace kv {

class PlatformTest : public ::testing::Test {
public:
    PlatformTest() : sys(NativePlatform()) {}

    void SetUp() override {
        sys.Install();
        ModalDepth = 0;
        namespace fs = std::filesystem;
        dir = fs::temp_directory_path() / ScratchName("kv");
        fs::remove_all(dir);
        fs::create_directories(dir);
    }

    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // A path inside the scratch folder, in the form the platform's files take.
    std::string Path(const std::string& name) const { return (dir / name).string(); }

    TestPlatform sys;
    std::filesystem::path dir;
};

}  // namespace kv
