// A test fixture with the scripted platform installed and a fresh scratch folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "platform/test/test_platform.h"
#include "base/messages.h"

namespace kv {

class PlatformTest : public ::testing::Test {
public:
    PlatformTest() : sys(NativePlatform()) {}

    void SetUp() override {
        sys.Install();
        ModalDepth = 0;
        namespace fs = std::filesystem;
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // short names, so that paths fit whole into the 127-byte message lines; the number
        // drawn once per program keeps test programs that run at the same time (two builds,
        // or two people on one machine) out of each other's folders
        static const unsigned run = std::random_device()() % 10000;
        std::string id = std::string(info->test_suite_name()) + "." + info->name();
        dir = fs::temp_directory_path() /
              ("kv" + std::to_string(std::hash<std::string>()(id) % 1000000) + "_" + std::to_string(run));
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
