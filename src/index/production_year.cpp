// The production year of a year/country text.
#include "index/production_year.h"

#include "platform/platform.h"
#include "base/text.h"

namespace kv {

namespace {

constexpr int kEarliestYear = 1880;

enum class Kind { End, Digit, KanjiDigit, Ten, Era, Other };

struct CharClass {
    Kind kind;
    int value;   // the digit's value, or the year before year 1 of an era
    int length;  // in bytes
};

// Characters of two bytes, each with its value.
struct PairValue {
    const char* chars;  // a run of double-byte characters
    Kind kind;
    int values[10];
};

const PairValue kPairs[] = {
    {"０１２３４５６７８９", Kind::Digit, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    {"〇一二三四五六七八九", Kind::KanjiDigit, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    {"元", Kind::KanjiDigit, {1}},
    {"十", Kind::Ten, {10}},
    {"明大昭平", Kind::Era, {1867, 1911, 1925, 1988}},
    {"ＭＴＳＨ", Kind::Era, {1867, 1911, 1925, 1988}},
    {"ｍｔｓｈ", Kind::Era, {1867, 1911, 1925, 1988}},
};

// A lead byte before a control byte stands alone, so that the end of the text is never taken
// for a trail byte.
int LengthAt(const unsigned char* p) { return IsLeadByte(p[0]) && p[1] >= 0x20 ? 2 : 1; }

int AsciiEra(unsigned char c) {
    switch (c) {
    case 'M': case 'm': return 1867;
    case 'T': case 't': return 1911;
    case 'S': case 's': return 1925;
    case 'H': case 'h': return 1988;
    default: return 0;
    }
}

CharClass Classify(const unsigned char* p) {
    if (*p < 0x20) return {Kind::End, 0, 0};
    if (*p >= '0' && *p <= '9') return {Kind::Digit, *p - '0', 1};
    if (int base = AsciiEra(*p)) return {Kind::Era, base, 1};
    int length = LengthAt(p);
    if (length == 2) {
        for (const PairValue& row : kPairs) {
            const unsigned char* c = reinterpret_cast<const unsigned char*>(row.chars);
            for (int i = 0; c[2 * i] != 0; ++i) {
                if (c[2 * i] == p[0] && c[2 * i + 1] == p[1]) return {row.kind, row.values[i], 2};
            }
        }
    }
    return {Kind::Other, 0, length};
}

bool IsNumeral(Kind k) { return k == Kind::Digit || k == Kind::KanjiDigit || k == Kind::Ten; }

// The year at the start of `text` under the rules of check-only mode or of a full search;
// *yearEnd receives where the year text ends.
int ScanYear(const char* text, bool checkOnly, const unsigned char** yearEnd) {
    const unsigned char* start = reinterpret_cast<const unsigned char*>(text ? text : "");
    const unsigned char* p = start;
    *yearEnd = start;

    // up to the first numeral, keeping the last era mark and its character position
    int index = 0, eraIndex = -1, eraBase = 0;
    CharClass c = Classify(p);
    for (; !IsNumeral(c.kind); c = Classify(p)) {
        if (c.kind == Kind::End) return 0;
        if (c.kind == Kind::Era) {
            eraIndex = index;
            eraBase = c.value;
        }
        p += c.length;
        ++index;
    }
    const int numberIndex = index;

    // the run of numerals: digits positional, 十 a tens mark (十五 15, 三十 30, 三十五 35)
    int value = 0, digits = 0;
    bool plain = true, endsWithTen = false;
    for (; IsNumeral(c.kind); c = Classify(p)) {
        if (c.kind == Kind::Ten) {
            if (digits == 0) value = 1;
            plain = false;
            endsWithTen = true;
        } else {
            // a number this long is no year; stop growing before it overflows
            if (value < 100000) value = value * 10 + c.value;
            ++digits;
            if (c.kind == Kind::KanjiDigit) plain = false;
            endsWithTen = false;
        }
        p += c.length;
    }
    if (endsWithTen) value *= 10;

    int year;
    if (eraIndex >= 0 && !(plain && digits == 4)) {
        if (value >= 100) return 0;
        if (checkOnly ? eraIndex != 0 || numberIndex != 1 : numberIndex - eraIndex > 2) return 0;
        year = value + eraBase;
    } else {
        if (checkOnly && numberIndex != 0) return 0;
        year = digits == 2 ? value + 1900 : value;
    }
    if (year < kEarliestYear || year > Sys().Today().year + 1) return 0;

    static const unsigned char* const kYearMark = reinterpret_cast<const unsigned char*>("年");
    if (p[0] == kYearMark[0] && p[1] == kYearMark[1]) p += 2;
    *yearEnd = p;
    return year;
}

}  // namespace

ProductionYear FindProductionYear(const char* text) {
    const unsigned char* end;
    int year = ScanYear(text, false, &end);
    if (year == 0) return {0, 0, 0};
    const unsigned char* start = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* p = end;
    while (*p >= 0x20) p += LengthAt(p);
    return {year, static_cast<uint32_t>(end - start), static_cast<uint32_t>(p - end)};
}

int ParseProductionYear(const char* text, bool checkOnly) {
    const unsigned char* end;
    int year = ScanYear(text, checkOnly, &end);
    if (!checkOnly || year == 0) return year;
    return static_cast<int>(end - reinterpret_cast<const unsigned char*>(text));
}

}  // namespace kv
