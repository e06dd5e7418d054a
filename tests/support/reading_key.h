// The reading key of a kana reading, for building test catalogues.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "index/reading.h"

namespace kv {

inline std::string Key(const char* reading) {
    char key[256];
    EXPECT_GT(NormalizeReading(key, reading, sizeof key, 0), 0) << reading;
    return key;
}

}  // namespace kv
