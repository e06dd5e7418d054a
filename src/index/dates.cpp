// `PackedDate` formatting, parsing and validation.
#include "index/dates.h"

#include <cstdio>

#include "platform/platform.h"

namespace kv {

// Converts dates between text and the packed word. ParseDate collects up to three parts, has
// IsValidDate check them against the month's length from DaysInMonth, then packs them; FormatDate
// unpacks a word for printing.
const char kDateFormat[] = "%4d.%2d.%2d";

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool IsValidDate(int year, int month, int day) {
    // A month out of range has 0 days, so no day passes and the month needs no test here.
    return year >= kFirstYear && year <= kLastYear && day >= 1 && day <= DaysInMonth(year, month);
}

int FormatDate(char* out, int size, const char* format, PackedDate date) {
    if (size <= 0) return 0;
    int n = std::snprintf(out, static_cast<size_t>(size), format, DateYear(date), DateMonth(date),
                          DateDay(date));
    if (n < 0) {
        out[0] = 0;
        return 0;
    }
    // snprintf returns the length the whole text needs, so a cut text counts as size - 1.
    return n < size ? n : size - 1;
}

PackedDate TodayDate() {
    LocalDate d = Sys().Today();
    return PackDate(d.year, d.month, d.day);
}

int32_t ParseDate(const char* text, uint32_t* outMask) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : "");
    static const uint32_t masks[3] = {kYearMask, kMonthMask, kDayMask};
    int parts[3] = {2000, 1, 1};
    uint32_t mask = 0;
    for (int part = 0;; ++part) {
        if (part == 3) return -1;
        if (*p >= '0' && *p <= '9') {
            int value = 0;
            for (; *p >= '0' && *p <= '9'; ++p) {
                // any number this long is out of range; stop growing before it overflows
                if (value < 100000) value = value * 10 + (*p - '0');
            }
            parts[part] = value;
            mask |= masks[part];
        } else if (outMask && *p == '*' && !(p[1] >= '0' && p[1] <= '9')) {
            ++p;
        } else {
            return -1;
        }
        // With outMask only the NUL ends the text: "2000 5" is year and month, but "2000 " fails.
        if (*p == 0 || (!outMask && *p <= ' ')) break;
        ++p;  // the separator
    }
    if (mask == 0 || !IsValidDate(parts[0], parts[1], parts[2])) return -1;
    if (outMask) *outMask = mask;
    // The mask clears the defaults again: "1999.5" is packed as 1999.5.1, then loses its day.
    return static_cast<int32_t>(PackDate(parts[0], parts[1], parts[2]) & mask);
}

}  // namespace kv
