// kvtool run as a program from a test: a scratch folder with a fresh sample catalogue, and
// Run, which gives the exit status with what the program wrote to its two streams.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/scratch.h"

namespace kvtest {

inline std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class KvtoolFixture : public ::testing::Test {
public:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / kv::ScratchName("kvtool-");
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        sample = (dir / "sample.dat").string();
        ASSERT_EQ(Run("sample " + sample), 0) << err;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Runs kvtool with the arguments (the shell splits and quotes them); its output in out and err.
    int Run(const std::string& args) {
        std::string o = (dir / "stdout").string(), e = (dir / "stderr").string();
        std::string command = std::string(KV_KVTOOL) + " " + args + " >" + o + " 2>" + e;
        int status = std::system(command.c_str());
        out = Slurp(o);
        err = Slurp(e);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::filesystem::path dir;
    std::string sample, out, err;
};

}  // namespace kvtest
