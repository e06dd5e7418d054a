// The open catalogue as the text export shows it, for the safety tests that compare a whole
// catalogue before and after a command.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "output/export.h"

namespace kv {

// The export of the open catalogue (persons of equal names as homonyms) but for its first line,
// which names the file; written beside `path` and removed again.
inline std::string ExportWithoutHeader(const std::string& path) {
    std::string out = path + ".txt";
    EXPECT_EQ(ExportText(out.c_str(), true, true), 0);
    std::string text;
    {  // closed before the removal, which Windows refuses for an open file
        std::ifstream in(out, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove(out);
    return text.substr(text.find("\r\n"));
}

}  // namespace kv
