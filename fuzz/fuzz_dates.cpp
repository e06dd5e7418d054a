// Date parsing on any bytes, with and without the search mask: a result is -1 or a valid date
// holding only the parts in the mask, and a full date formats and parses back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "index/dates.h"

namespace {

void CheckResult(int32_t r, uint32_t mask) {
    if (r == -1) return;
    if (r < 0 || mask == 0 || (mask & ~kv::kFullDateMask) != 0) __builtin_trap();
    uint32_t d = static_cast<uint32_t>(r);
    if ((d & ~mask) != 0) __builtin_trap();
    // the parts given are in range; the others were checked with their defaults
    int year = mask & kv::kYearMask ? kv::DateYear(d) : 2000;
    int month = mask & kv::kMonthMask ? kv::DateMonth(d) : 1;
    int day = mask & kv::kDayMask ? kv::DateDay(d) : 1;
    if (!kv::IsValidDate(year, month, day)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    const char* s = text.c_str();

    int32_t plain = kv::ParseDate(s);
    uint32_t derived = 0;
    if (plain != -1) {
        derived = kv::kYearMask;
        if (plain & kv::kMonthMask) derived |= kv::kMonthMask;
        if (plain & kv::kDayMask) derived |= kv::kDayMask;
    }
    CheckResult(plain, derived);

    uint32_t mask = 0x12345678;
    int32_t searched = kv::ParseDate(s, &mask);
    if (searched == -1) {
        if (mask != 0x12345678) __builtin_trap();
    } else {
        CheckResult(searched, mask);
    }

    if (plain != -1 && derived == kv::kFullDateMask) {
        char out[32];
        kv::FormatDate(out, sizeof out, "%d.%d.%d", static_cast<kv::PackedDate>(plain));
        if (kv::ParseDate(out) != plain) __builtin_trap();
    }
    return 0;
}
