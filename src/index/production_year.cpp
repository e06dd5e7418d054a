// The production year of a year/country text, and the year and country lists built from them.
#include "index/production_year.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>
#include <utility>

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

ProductionLists g_lists;
// Position of every country text in g_lists.countries, for the load's one look-up per movie.
std::unordered_map<std::string, size_t> g_countryIndex;

std::string TextBetween(const unsigned char* from, const unsigned char* to) {
    return std::string(reinterpret_cast<const char*>(from), static_cast<size_t>(to - from));
}

void RecordYearText(int year, std::string text) {
    std::vector<YearText>& years = g_lists.years;
    // the entries of this year follow all higher years; a new text goes after them
    auto first = std::partition_point(years.begin(), years.end(),
                                      [&](const YearText& y) { return y.year > year; });
    auto end = std::partition_point(first, years.end(),
                                    [&](const YearText& y) { return y.year == year; });
    for (auto it = first; it != end; ++it) {
        if (it->text == text) return;
    }
    years.insert(end, YearText{year, std::move(text)});
}

void RecordCountry(std::string text) {
    auto found = g_countryIndex.find(text);
    if (found != g_countryIndex.end()) {
        uint32_t& uses = g_lists.countries[found->second].uses;
        // 0 marks a group leader of the arranged list, which keeps its place
        if (uses != 0 && uses != UINT32_MAX) ++uses;
        return;
    }
    g_countryIndex.emplace(text, g_lists.countries.size());
    g_lists.countries.push_back(CountryText{1, std::move(text)});
}

}  // namespace

int ParseProductionYear(const char* text, bool checkOnly) {
    const unsigned char* start = reinterpret_cast<const unsigned char*>(text ? text : "");
    const unsigned char* p = start;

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
    if (checkOnly) return static_cast<int>(p - start);

    RecordYearText(year, TextBetween(start, p));
    const unsigned char* country = p;
    while (*p >= 0x20) p += LengthAt(p);
    if (p != country) RecordCountry(TextBetween(country, p));
    return year;
}

const ProductionLists& KnownProductions() { return g_lists; }

void ClearKnownProductions() {
    g_lists.years.clear();
    g_lists.countries.clear();
    g_countryIndex.clear();
}

void ArrangeCountries(std::vector<CountryText>& countries) {
    const size_t n = countries.size();
    auto textOf = [&](size_t e) -> const std::string& { return countries[e].text; };

    // (a) by use count, then by length; of equal entries the later one first
    std::vector<size_t> ranked(n);
    std::iota(ranked.rbegin(), ranked.rend(), size_t{0});
    std::stable_sort(ranked.begin(), ranked.end(), [&](size_t a, size_t b) {
        if (countries[a].uses != countries[b].uses) return countries[a].uses > countries[b].uses;
        return textOf(a).size() < textOf(b).size();
    });
    std::vector<size_t> rankOf(n);
    for (size_t r = 0; r < n; ++r) rankOf[ranked[r]] = r;

    // (b) in text order, the texts that begin with a leader's text follow it in one run; the
    // entries still unplaced are found through a chain of next-unplaced links
    std::vector<size_t> byText(n);
    std::iota(byText.begin(), byText.end(), size_t{0});
    std::sort(byText.begin(), byText.end(), [&](size_t a, size_t b) {
        return textOf(a) < textOf(b) || (textOf(a) == textOf(b) && a < b);
    });
    std::vector<size_t> textPos(n), nextFree(n + 1);
    for (size_t i = 0; i < n; ++i) textPos[byText[i]] = i;
    std::iota(nextFree.begin(), nextFree.end(), size_t{0});
    auto findFree = [&](size_t i) {
        size_t root = i;
        while (nextFree[root] != root) root = nextFree[root];
        while (nextFree[i] != root) i = std::exchange(nextFree[i], root);
        return root;
    };
    auto place = [&](size_t i) { nextFree[i] = i + 1; };
    std::vector<bool> placed(n, false);

    std::vector<size_t> grouped;
    grouped.reserve(n);
    std::vector<size_t> members;
    for (size_t leader : ranked) {
        if (placed[leader]) continue;
        placed[leader] = true;
        place(textPos[leader]);
        countries[leader].uses = 0;
        grouped.push_back(leader);

        const std::string& prefix = textOf(leader);
        size_t from = static_cast<size_t>(
            std::lower_bound(byText.begin(), byText.end(), prefix,
                             [&](size_t e, const std::string& s) { return textOf(e) < s; }) -
            byText.begin());
        members.clear();
        for (size_t i = findFree(from); i < n; i = findFree(i)) {
            size_t e = byText[i];
            if (textOf(e).compare(0, prefix.size(), prefix) != 0) break;
            members.push_back(e);
            placed[e] = true;
            place(i);
        }
        std::sort(members.begin(), members.end(),
                  [&](size_t a, size_t b) { return rankOf[a] < rankOf[b]; });
        grouped.insert(grouped.end(), members.begin(), members.end());
    }

    // (c) the leaders (use count 0) first
    std::stable_partition(grouped.begin(), grouped.end(),
                          [&](size_t e) { return countries[e].uses == 0; });
    std::vector<CountryText> arranged;
    arranged.reserve(n);
    for (size_t e : grouped) arranged.push_back(std::move(countries[e]));
    countries = std::move(arranged);
}

void ArrangeKnownCountries() {
    ArrangeCountries(g_lists.countries);
    g_countryIndex.clear();
    for (size_t i = 0; i < g_lists.countries.size(); ++i) {
        g_countryIndex.emplace(g_lists.countries[i].text, i);
    }
}

}  // namespace kv
