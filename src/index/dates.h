// `PackedDate`s: the one-word dates of viewing dates, date detail items and date searches, with
// their packing, formatting, parsing and validation, and today's date from the platform.
#pragma once

#include <cstdint>

namespace kv {

// Day in bits 0-4, month in bits 5-8, year in bits 9-20; 0 means no date.
using PackedDate = uint32_t;

constexpr uint32_t kDayMask = 0x1F;
constexpr uint32_t kMonthMask = 0x1E0;
constexpr uint32_t kYearMask = 0x1FFE00;
constexpr uint32_t kFullDateMask = kYearMask | kMonthMask | kDayMask;

constexpr int kFirstYear = 1800;
constexpr int kLastYear = 4095;

// Each part is cut to its field.
constexpr PackedDate PackDate(int year, int month, int day) {
    return ((static_cast<uint32_t>(year) << 9) & kYearMask) |
           ((static_cast<uint32_t>(month) << 5) & kMonthMask) |
           (static_cast<uint32_t>(day) & kDayMask);
}
constexpr int DateYear(PackedDate d) { return static_cast<int>((d & kYearMask) >> 9); }
constexpr int DateMonth(PackedDate d) { return static_cast<int>((d & kMonthMask) >> 5); }
constexpr int DateDay(PackedDate d) { return static_cast<int>(d & kDayMask); }

// The main window's date format.
extern const char kDateFormat[];

// Gregorian leap years: divisible by 4, and not by 100 unless by 400.
bool IsLeapYear(int year);
// Days of the month (1-12) in that year; 0 for a month out of range.
int DaysInMonth(int year, int month);
// Year 1800-4095, month 1-12, day within the month.
bool IsValidDate(int year, int month, int day);

// Formats the date with a format taking three ints (year, month, day) into out (`size` bytes
// with the NUL, always terminated when size > 0). Returns the length written.
int FormatDate(char* out, int size, const char* format, PackedDate date);

// Today's local date from the platform.
PackedDate TodayDate();

// Parses a date "year[.month[.day]]" (any one byte separates the parts) into a `PackedDate`
// holding only the parts given, or -1 when the text is no valid date. Without outMask the text
// may go on after the date from any byte up to the blank (0x00-0x20). With outMask (searches)
// a "*" not followed by a digit stands for any value of its part, and the parts given are
// stored through outMask on success (it is left alone on failure).
int32_t ParseDate(const char* text, uint32_t* outMask = nullptr);

}  // namespace kv
