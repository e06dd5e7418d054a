// The search word: its parser, which turns the typed word into the `SearchFlags` modifiers, a
// `ValueRange` and the final word (or an error number 1 to 4 for message 30), and the matcher
// that finds the final word in a text.
//
// The word's escapes: a leading "!" negates ("!!" is a literal "!", "!!!" negates a word that
// begins with "!"), a leading "~" asks for a prefix match ("~~" is a literal "~", "~~~" a prefix
// match of a word that begins with "~"). Numeric targets take a value or a range: "1990",
// "1990<2000", "1990<" (from 1990 on), "2003>" (up to 2003, from 0), dates with "*" for a part
// left out ("*.12": December of any year).
#pragma once

#include <cstddef>
#include <cstdint>

#include "browse/search_targets.h"

namespace kv {

// `SearchFlags`: `TargetFlags` in bits 0-15 and these modifiers.
enum : uint32_t {
    kSearchReadings = 0x10000,        // compare readings instead of titles or names
    kSearchPrefix = 0x20000,          // "~": the word must begin the text
    kSearchWithin = 0x40000,          // re-search: only the current results are candidates
    kSearchNegate = 0x80000,          // "!": keep the entries that do not match
    kSearchCaseSensitive = 0x100000,
    kSearchGenreFilter = 0x200000,    // only movies that pass the title index's genre filter
};
// The flags of the search window before its first search: 映画メモ, case-sensitive.
constexpr uint32_t kInitialSearchFlags = 0x100850;

// Low and high bound and, for dates, the mask of the date parts given (0x1FFE00 year, 0x1E0
// month, 0x1F day). For 製作年 the bounds are plain years.
struct ValueRange {
    int32_t low;
    int32_t high;
    uint32_t mask;
};

constexpr int kMaxSearchWord = 63;

// The options of the search window (menu ｵﾌﾟｼｮﾝ).
struct SearchOptions {
    bool caseSensitive = false;  // 40076 "大文字・小文字を区別"
    bool readings = false;       // 40077 "フリガナを検索"
    bool currentGenre = false;   // 40078 "現在のジャンルで検索"
};

// What the parser is given.
struct SearchRequest {
    uint16_t targetFlags = 0;    // the target's flags with the sub-item's (TargetFlagsWith)
    const char* word = "";
    SearchOptions options;
    uint8_t subItem = 0;         // the chosen `SubItem` code
    const SearcherList* searchers = nullptr;  // the co-staff target's list
};

// A parsed search: what the engine runs.
struct SearchQuery {
    uint32_t flags = 0;          // `SearchFlags`; add kSearchWithin to search within the results
    ValueRange range = {0, 0, 0};
    uint8_t subItem = 0;
    const SearcherList* searchers = nullptr;
    int wordLength = 0;
    char word[kMaxSearchWord + 1] = {};
};

// Error numbers of the parser (shown with message 30).
enum : int {
    kWordEmpty = 1,         // empty word ("!" or "~" alone too), or no searcher for 共演共作
    kWordBadValue = 2,      // a number or date that does not parse, or 製作年 without a year
    kWordPartsDiffer = 3,   // the bounds of a date range give different date parts
    kWordNoReading = 4,     // the word cannot be turned into a reading
};

// Parses the request into *out: 0, or the error number 1 to 4 (out is then incomplete).
int ParseSearchWord(const SearchRequest& request, SearchQuery* out);

// Whether the word occurs in the text starting at a character boundary. Single-byte characters
// compare with A-Z folded to a-z unless kSearchCaseSensitive is in flags; double-byte characters
// compare as their two bytes; with kSearchPrefix only the start of the text is tried.
bool MatchText(const char* text, size_t length, const char* word, size_t wordLength, uint32_t flags);

}  // namespace kv
