// Names of scratch folders that stay apart when several test runs share the machine's temporary
// folder at once: the test's own name and the process id go into the name.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#ifdef _WIN32
#include <process.h>
inline int ScratchProcessId() { return _getpid(); }
#else
#include <unistd.h>
inline int ScratchProcessId() { return static_cast<int>(getpid()); }
#endif

namespace kv {

// "<prefix><number>": short, so that paths fit whole into the 127-byte message lines.
inline std::string ScratchName(const std::string& prefix) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string id = std::string(info->test_suite_name()) + "." + info->name() + "#" +
                     std::to_string(ScratchProcessId());
    return prefix + std::to_string(std::hash<std::string>()(id) % 1000000);
}

}  // namespace kv
