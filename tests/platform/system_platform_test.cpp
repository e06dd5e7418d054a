// The platform of the system the program runs on: memory comes zero-filled however the block
// was had (the Win32 one keeps a freed large block for the next request), and the date it
// reads (once per clock tick) is the local date, and a file mapped shows its bytes.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "support/scratch.h"

namespace kv {
namespace {

bool AllZero(const uint8_t* p, uint32_t size) {
    for (uint32_t i = 0; i < size; ++i) {
        if (p[i]) return false;
    }
    return true;
}

TEST(SystemPlatform, AMappedFileShowsItsBytesAndAMissingOneMapsNothing) {
    Platform& sys = *NativePlatform();
    std::string path = ScratchName("kvmap") + ".bin";
    std::string bytes(70000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + 3);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    uint32_t size = 0;
    const void* view = sys.MapFile(path.c_str(), &size);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(size, bytes.size());
    EXPECT_EQ(std::memcmp(view, bytes.data(), bytes.size()), 0);
    sys.UnmapFile(view, size);
    std::remove(path.c_str());
    EXPECT_EQ(sys.MapFile(path.c_str(), &size), nullptr);
}

TEST(SystemPlatform, MemoryIsZeroFilledAlsoWhenAFreedBlockIsUsedAgain) {
    Platform& sys = *NativePlatform();
    // small, around the size from which blocks are kept, a decoded 1920x1080 image
    for (uint32_t size : {100u, 512u * 1024 - 16, 512u * 1024, 6220840u}) {
        SCOPED_TRACE(size);
        // the same size again, a little less, and half of it: each may get the block freed last
        for (uint32_t next : {size, size - size / 8, size / 2}) {
            auto* p = static_cast<uint8_t*>(sys.AllocMemory(size));
            ASSERT_NE(p, nullptr);
            ASSERT_TRUE(AllZero(p, size));
            std::memset(p, 0xFF, size);
            sys.FreeMemory(p);
            auto* q = static_cast<uint8_t*>(sys.AllocMemory(next));
            ASSERT_NE(q, nullptr);
            EXPECT_TRUE(AllZero(q, next)) << "next " << next;
            // two large blocks at once: the one kept cannot serve both
            auto* r = static_cast<uint8_t*>(sys.AllocMemory(next));
            ASSERT_NE(r, nullptr);
            EXPECT_NE(r, q);
            EXPECT_TRUE(AllZero(r, next));
            std::memset(q, 0xFF, next);
            std::memset(r, 0xFF, next);
            sys.FreeMemory(q);
            sys.FreeMemory(r);
        }
    }
}

LocalDate CLibraryDate() {
    std::time_t t = std::time(nullptr);
    const std::tm* tm = std::localtime(&t);
    return {tm->tm_year + 1900, tm->tm_mon + 1, tm->tm_mday};
}

bool SameDate(const LocalDate& a, const LocalDate& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

TEST(SystemPlatform, TodayIsTheLocalDate) {
    Platform& sys = *NativePlatform();
    for (int i = 0; i < 1000; ++i) {
        // midnight may fall between two readings: the platform's date is one of them
        LocalDate before = CLibraryDate();
        LocalDate today = sys.Today();
        LocalDate after = CLibraryDate();
        ASSERT_TRUE(SameDate(today, before) || SameDate(today, after))
            << today.year << "-" << today.month << "-" << today.day;
    }
}

}  // namespace
}  // namespace kv
