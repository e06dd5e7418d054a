// The search-word parser (every rule, each error number, the escapes) and the text matcher
// (character boundaries in double-byte text, case folding for ASCII letters only, prefixes).
#include <gtest/gtest.h>

#include <string>

#include "browse/search_word.h"
#include "index/dates.h"

namespace kv {
namespace {

// Item ids for the supplement rows. The same word parses differently by item: "90<" is the range
// 90 up to the 32-bit limit under kNumberItem, but stays the literal text "90<" under kTextItem.
enum : uint8_t { kNumberItem = 0xC1, kDateItem = 0xE2, kTextItem = 0x83 };
// Bits of this test only, so that a row can give its options in one column. The loop below spreads
// them over the three option fields of the request.
enum Opt : unsigned { kNone = 0, kCase = 1, kRead = 2, kGenre = 4 };

// One word and what the parser must make of it. A row with a nonzero error is checked for that
// number alone, so its remaining columns are placeholders. In the other rows, final decides which
// half counts: a string means the text columns, nullptr means low, high and mask.
struct ParseCase {
    int target;
    uint8_t subItem;
    // Must not be null, even where the target ignores it, because the failure message is built
    // from it.
    const char* word;
    unsigned options;
    int error;
    uint32_t modifiers;  // the bits above the target's flags
    const char* final;   // the final word (text targets)
    // Both ends are inclusive and in ascending order, whichever way the word gave them:
    // "2000<1990" expects 1990 and 2000. A single value fills both ends, and an open lower end is
    // 0.
    int32_t low, high;
    // The date parts the word gave, so "*.12" expects only M. It is 0 for plain years and numbers,
    // which have no parts to leave out.
    uint32_t mask;
};

// Short names keep the date rows readable. Y also serves as the open upper end of a year-only date
// range: "2003<" runs from the packed 2003 up to Y, the highest value with only year bits set.
constexpr uint32_t Y = kYearMask, M = kMonthMask, D = kDayMask;
// The largest int32_t, used both as the open upper end of a number range and as the last number
// accepted. One more, 2147483648, must give kWordBadValue.
constexpr int32_t kTop = 2147483647;
// Packs a date and casts it to the signed type of the range ends. A part the word left out is
// passed as 0, so "2003>" ends at Date(2003, 0, 0).
constexpr int32_t Date(int y, int m, int d) { return static_cast<int32_t>(PackDate(y, m, d)); }

// The marks are read in a fixed order, first "!" and then "~": "!~abc" sets both modifiers, while
// "~!abc" is a prefix search for "!abc". In text words a doubled mark stands for one literal
// character, and a third one is a mark again: "!!!abc" negates a search for "!abc".
const ParseCase kParseCases[] = {
    // plain words, negation and its escapes
    {kTargetMemo, 0, "abc", kNone, 0, 0, "abc", 0, 0, 0},
    {kTargetMemo, 0, "!abc", kNone, 0, kSearchNegate, "abc", 0, 0, 0},
    {kTargetMemo, 0, "!!abc", kNone, 0, 0, "!abc", 0, 0, 0},
    {kTargetMemo, 0, "!!!abc", kNone, 0, kSearchNegate, "!abc", 0, 0, 0},
    {kTargetMemo, 0, "!!", kNone, 0, 0, "!", 0, 0, 0},
    {kTargetMemo, 0, "!", kNone, kWordEmpty, 0, "", 0, 0, 0},
    {kTargetMemo, 0, "", kNone, kWordEmpty, 0, "", 0, 0, 0},
    // prefix and its escapes
    {kTargetMemo, 0, "~abc", kNone, 0, kSearchPrefix, "abc", 0, 0, 0},
    {kTargetMemo, 0, "~~abc", kNone, 0, 0, "~abc", 0, 0, 0},
    {kTargetMemo, 0, "~~~abc", kNone, 0, kSearchPrefix, "~abc", 0, 0, 0},
    {kTargetMemo, 0, "~~", kNone, 0, 0, "~", 0, 0, 0},
    {kTargetMemo, 0, "~", kNone, kWordEmpty, 0, "", 0, 0, 0},
    {kTargetMemo, 0, "!~", kNone, kWordEmpty, 0, "", 0, 0, 0},
    {kTargetMemo, 0, "!~abc", kNone, 0, kSearchNegate | kSearchPrefix, "abc", 0, 0, 0},
    {kTargetMemo, 0, "~!abc", kNone, 0, kSearchPrefix, "!abc", 0, 0, 0},
    // options
    {kTargetMemo, 0, "abc", kCase, 0, kSearchCaseSensitive, "abc", 0, 0, 0},
    {kTargetMemo, 0, "abc", kGenre, 0, kSearchGenreFilter, "abc", 0, 0, 0},
    {kTargetMemo, 0, "がっこう", kRead, 0, 0, "がっこう", 0, 0, 0},  // 映画メモ has no readings
    // readings: movie titles as plain keys, person names keeping Latin names and blanks
    {kTargetTitle, 0, "がっこう", kRead, 0, kSearchReadings, "ｶﾂｺｳ", 0, 0, 0},
    {kTargetTitle, 0, "がっこう", kNone, 0, 0, "がっこう", 0, 0, 0},
    {kTargetTitle, 0, "~がっ", kRead, 0, kSearchReadings | kSearchPrefix, "ｶﾂ", 0, 0, 0},
    {kTargetTitle, 0, "star wars", kRead, 0, kSearchReadings, "STARWARS", 0, 0, 0},
    {kTargetTitle, 0, "漢字", kRead, kWordNoReading, 0, "", 0, 0, 0},
    {kTargetTitle, 0, "・", kRead, kWordNoReading, 0, "", 0, 0, 0},
    {kTargetTitle, 0, "!がっこう", kRead, 0, kSearchNegate | kSearchReadings, "ｶﾂｺｳ", 0, 0, 0},
    {kTargetPersonName, kSubItemAllTypes, "J.Smith", kRead, 0, kSearchReadings, "J.Smith", 0, 0, 0},
    {kTargetPersonName, kSubItemAllTypes, "smith john", kRead, 0, kSearchReadings, "smith john", 0, 0, 0},
    {kTargetPersonName, kSubItemAllTypes, "すみす じょう", kRead, 0, kSearchReadings, "ｽﾐｽ ｼﾖｳ", 0, 0, 0},
    {kTargetPersonName, kSubItemAllTypes, "", kRead, kWordEmpty, 0, "", 0, 0, 0},
    {kTargetPersonName, 0, "", kNone, kWordEmpty, 0, "", 0, 0, 0},  // a staff type, still a word is needed
    {kTargetPersonInfo, kSubItemWhole, "がっこう", kRead, 0, 0, "がっこう", 0, 0, 0},
    // an empty word where every entry with such text matches
    {kTargetStaffMemo, 0, "", kNone, 0, 0, "", 0, 0, 0},
    {kTargetStaffMemo, 0, "!", kNone, 0, kSearchNegate, "", 0, 0, 0},
    {kTargetStaffMemo, 0, "~", kNone, kWordEmpty, 0, "", 0, 0, 0},
    {kTargetSupplement, kSubItemWhole, "", kNone, kWordEmpty, 0, "", 0, 0, 0},
    {kTargetSupplement, kTextItem, "", kNone, 0, 0, "", 0, 0, 0},
    {kTargetSupplement, kNumberItem, "", kNone, 0, 0, "", 0, 0, 0},
    {kTargetSupplement, kSubItemUnnamed, "", kNone, 0, 0, "", 0, 0, 0},
    {kTargetPersonInfo, kSubItemWhole, "", kNone, kWordEmpty, 0, "", 0, 0, 0},
    {kTargetPersonInfo, 0xC9, "", kNone, 0, 0, "", 0, 0, 0},
    // 製作年: dates reduced to plain years, the year part required
    {kTargetYear, 0, "2003", kNone, 0, 0, nullptr, 2003, 2003, 0},
    {kTargetYear, 0, "1990<", kNone, 0, 0, nullptr, 1990, 4095, 0},
    {kTargetYear, 0, "2003>", kNone, 0, 0, nullptr, 0, 2003, 0},
    {kTargetYear, 0, "2000<1990", kNone, 0, 0, nullptr, 1990, 2000, 0},
    {kTargetYear, 0, "1990>2000", kNone, 0, 0, nullptr, 1990, 2000, 0},
    {kTargetYear, 0, "1990.5", kNone, 0, 0, nullptr, 1990, 1990, 0},
    {kTargetYear, 0, "!2003", kNone, 0, kSearchNegate, nullptr, 2003, 2003, 0},
    {kTargetYear, 0, "*.5", kNone, kWordBadValue, 0, nullptr, 0, 0, 0},
    {kTargetYear, 0, "1990.5<1995", kNone, kWordPartsDiffer, 0, nullptr, 0, 0, 0},
    {kTargetYear, 0, "1799", kNone, kWordBadValue, 0, nullptr, 0, 0, 0},
    {kTargetYear, 0, "abc", kNone, kWordBadValue, 0, nullptr, 0, 0, 0},
    {kTargetYear, 0, "<2003", kNone, kWordBadValue, 0, nullptr, 0, 0, 0},
    {kTargetYear, 0, "!!2003", kNone, kWordBadValue, 0, nullptr, 0, 0, 0},   // "!2003" is no year
    {kTargetYear, 0, "!!!2003", kNone, kWordBadValue, 0, nullptr, 0, 0, 0},  // no "!!!" escape here
    {kTargetYear, 0, "~2003", kNone, kWordBadValue, 0, nullptr, 0, 0, 0},
    // 鑑賞日: the parts given, in the mask
    {kTargetViewingDate, 0, "*.12", kNone, 0, 0, nullptr, 12 << 5, 12 << 5, M},
    {kTargetViewingDate, 0, "2003>", kNone, 0, 0, nullptr, 0, Date(2003, 0, 0), Y},
    {kTargetViewingDate, 0, "2003<", kNone, 0, 0, nullptr, Date(2003, 0, 0), static_cast<int32_t>(Y), Y},
    {kTargetViewingDate, 0, "2004.2.29", kNone, 0, 0, nullptr, Date(2004, 2, 29), Date(2004, 2, 29), Y | M | D},
    {kTargetViewingDate, 0, "2004/12/1<2004-1-31", kNone, 0, 0, nullptr, Date(2004, 1, 31), Date(2004, 12, 1), Y | M | D},
    {kTargetViewingDate, 0, "*.*.31", kNone, 0, 0, nullptr, 31, 31, D},
    {kTargetViewingDate, 0, "2003.5<2004", kNone, kWordPartsDiffer, 0, nullptr, 0, 0, 0},
    {kTargetViewingDate, 0, "2003<*.5", kNone, kWordPartsDiffer, 0, nullptr, 0, 0, 0},
    {kTargetViewingDate, 0, "2003.2.29", kNone, kWordBadValue, 0, nullptr, 0, 0, 0},
    {kTargetViewingDate, 0, "2003<x", kNone, kWordBadValue, 0, nullptr, 0, 0, 0},
    {kTargetViewingDate, 0, "2003.", kNone, kWordBadValue, 0, nullptr, 0, 0, 0},
    {kTargetViewingDate, 0, "2003.5.1.2", kNone, kWordBadValue, 0, nullptr, 0, 0, 0},
    {kTargetViewingDate, 0, "*", kNone, kWordBadValue, 0, nullptr, 0, 0, 0},
    {kTargetViewingDate, 0, "2003x<", kNone, kWordBadValue, 0, nullptr, 0, 0, 0},
    // a number item: digits only, up to the 32-bit limit
    {kTargetSupplement, kNumberItem, "90<120", kNone, 0, 0, nullptr, 90, 120, 0},
    {kTargetSupplement, kNumberItem, "90<", kNone, 0, 0, nullptr, 90, kTop, 0},
    {kTargetSupplement, kNumberItem, "90>", kNone, 0, 0, nullptr, 0, 90, 0},
    {kTargetSupplement, kNumberItem, "2147483647", kNone, 0, 0, nullptr, kTop, kTop, 0},
    {kTargetSupplement, kNumberItem, "!90<", kNone, 0, kSearchNegate, nullptr, 90, kTop, 0},
    {kTargetSupplement, kNumberItem, "90分", kNone, kWordBadValue, 0, nullptr, 0, 0, 0},
    {kTargetSupplement, kNumberItem, "90<1x", kNone, kWordBadValue, 0, nullptr, 0, 0, 0},
    {kTargetSupplement, kNumberItem, "2147483648", kNone, kWordBadValue, 0, nullptr, 0, 0, 0},
    {kTargetSupplement, kNumberItem, "-5", kNone, kWordBadValue, 0, nullptr, 0, 0, 0},
    {kTargetSupplement, kNumberItem, "2004.5", kNone, kWordBadValue, 0, nullptr, 0, 0, 0},
    // a date item
    {kTargetSupplement, kDateItem, "*.5", kNone, 0, 0, nullptr, 5 << 5, 5 << 5, M},
    {kTargetSupplement, kDateItem, "2004<2004.5", kNone, kWordPartsDiffer, 0, nullptr, 0, 0, 0},
    // the text item stays a text search
    {kTargetSupplement, kTextItem, "90<", kNone, 0, 0, "90<", 0, 0, 0},
    // 共演共作: the searchers, no word
    {kTargetCoStaff, kSubItemAllTypes, "anything", kGenre, 0, kSearchGenreFilter, "", 0, 0, 0},
};

TEST(ParseSearchWordTest, EveryRuleAndErrorNumber) {
    // A list with one searcher, handed to every row. Only the co-staff row depends on it, since an
    // empty list would turn its result into kWordEmpty.
    SearcherList one{};
    one.count = 1;
    for (const ParseCase& c : kParseCases) {
        // The request and the query are new for each row, so no option or range from an earlier
        // row can hide a field the parser failed to set.
        SearchRequest r;
        r.targetFlags = TargetFlagsWith(c.target, c.subItem);
        r.word = c.word;
        r.options.caseSensitive = c.options & kCase;
        r.options.readings = c.options & kRead;
        r.options.currentGenre = c.options & kGenre;
        r.subItem = c.subItem;
        r.searchers = &one;
        SearchQuery q;
        std::string what = std::to_string(c.target) + " \"" + c.word + "\"";
        // ASSERT leaves the whole test at the first wrong number, and the rows after it do not
        // run. The checks below would mean little on a query from a parse that ended differently
        // than expected.
        ASSERT_EQ(ParseSearchWord(r, &q), c.error) << what;
        if (c.error) continue;
        // The query's flags hold two things: the target's flags in the low 16 bits and the
        // modifiers above them. Checking the halves apart shows whether the target was altered or
        // a modifier is wrong.
        EXPECT_EQ(q.flags & 0xFFFF, r.targetFlags) << what;
        EXPECT_EQ(q.flags & ~0xFFFFu, c.modifiers) << what;
        EXPECT_EQ(q.subItem, c.subItem);
        // Tests for null, not for an empty string: a row with final "" still takes this branch and
        // expects a word of length 0.
        if (c.final) {
            EXPECT_EQ(std::string(q.word), c.final) << what;
            // The length counts bytes, not characters. A full-width kana takes two and a
            // half-width one takes one, so "がっこう" has 8 while its reading "ｶﾂｺｳ" has 4.
            EXPECT_EQ(q.wordLength, static_cast<int>(std::strlen(c.final))) << what;
        } else {
            // For "1990<" on the year target this expects 1990, 4095 and mask 0.
            EXPECT_EQ(q.range.low, c.low) << what;
            EXPECT_EQ(q.range.high, c.high) << what;
            EXPECT_EQ(q.range.mask, c.mask) << what;
        }
    }
}

// Covers what the table cannot: the searcher list varies here, and the words are longer than the
// query can hold.
TEST(ParseSearchWordTest, CoStaffNeedsASearcherAndTheWordIsCutByWholeCharacters) {
    SearcherList none{};
    SearchRequest r;
    r.targetFlags = TargetFlagsWith(kTargetCoStaff, kSubItemAllTypes);
    r.searchers = &none;
    SearchQuery q;
    // A list that is present but has count 0 must be refused just like the null pointer tried
    // next.
    EXPECT_EQ(ParseSearchWord(r, &q), kWordEmpty);
    r.searchers = nullptr;
    EXPECT_EQ(ParseSearchWord(r, &q), kWordEmpty);

    std::string word = "a";
    for (int i = 0; i < 40; ++i) word += "あ";  // 81 bytes
    // The searchers are still null from the step above, so this also shows that a text target does
    // not need them.
    r.targetFlags = TargetFlagsWith(kTargetMemo, 0);
    r.word = word.c_str();
    ASSERT_EQ(ParseSearchWord(r, &q), 0);
    // The limit is 63 bytes: 1 + 31 * 2 fills it exactly, and the other 9 characters are dropped
    // without an error.
    EXPECT_EQ(q.wordLength, 63);  // "a" and 31 whole characters
    EXPECT_EQ(std::string(q.word), word.substr(0, 63));
    // A second "a" shifts every double-byte character by one byte, so that the limit now falls
    // inside one of them.
    word = "a" + word;
    // The request keeps only a pointer into the string. The assignment above may have moved the
    // buffer, so the pointer has to be taken again.
    r.word = word.c_str();
    ASSERT_EQ(ParseSearchWord(r, &q), 0);
    // 2 + 30 * 2 = 62. The next character would need bytes 63 and 64, so it is left out whole and
    // one byte stays unused.
    EXPECT_EQ(q.wordLength, 62);  // a character never splits
}

// One call of the matcher. The flags are the parser's modifier bits alone, with no target flags
// below them.
struct MatchCase {
    const char* text;
    const char* word;
    uint32_t flags;
    bool match;
};

// Several rows contain the word's bytes but must not match. "アB" is 83 41 42, so "AB" is found at
// offset 1, inside a character. "@" and "`" differ by 0x20, just as upper and lower case letters
// do, which catches folding done on the bit alone. The literal "\x83" "a" is split because the hex
// escape would otherwise take in the "a".
const MatchCase kMatchCases[] = {
    // ASCII letters fold unless case-sensitive
    {"Hello World", "world", 0, true},
    {"Hello World", "WORLD", 0, true},
    {"Hello World", "world", kSearchCaseSensitive, false},
    {"Hello World", "World", kSearchCaseSensitive, true},
    {"a[b", "A[B", 0, true},
    {"x@y", "X`Y", 0, false},  // only letters fold
    // full-width letters are compared exactly
    {"ＡＢＣ", "ａｂｃ", 0, false},
    {"ＡＢＣ", "ＡＢＣ", 0, true},
    {"ＡＢＣ", "abc", 0, false},
    // a match starts at a character boundary: trail bytes that look like ASCII never match
    {"ア", "A", 0, false},              // ア is 83 41
    {"アB", "AB", 0, false},
    {"アB", "AB", kSearchCaseSensitive, false},
    {"ア", "\x83" "a", 0, false},       // the trail byte does not fold
    {"ソ", "\\", 0, false},             // ソ is 83 5C
    {"表示", "\\", kSearchCaseSensitive, false},
    {"xア", "ア", 0, true},
    {"ｱアア", "アア", 0, true},         // after a half-width katakana, one byte
    {"アアB", "B", 0, true},
    {"侍の映画", "映画", 0, true},
    {"侍の映画", "の映", kSearchCaseSensitive, true},
    {"ｱｲｳ", "ｲｳ", 0, true},
    // prefix: only the first position
    {"abc def", "def", kSearchPrefix, false},
    {"abc def", "ABC", kSearchPrefix, true},
    {"abc def", "ABC", kSearchPrefix | kSearchCaseSensitive, false},
    {"アイ", "イ", kSearchPrefix, false},
    {"アイ", "ア", kSearchPrefix, true},
    // lengths
    {"ab", "abc", 0, false},
    {"", "a", 0, false},
    {"abc", "", 0, true},
    {"abc", "c", 0, true},
    {"ab\x83", "\x83", 0, true},  // a lone lead byte at the end is one character
};

TEST(MatchTextTest, BoundariesFoldingAndPrefixes) {
    for (const MatchCase& c : kMatchCases) {
        // Lengths are passed explicitly, and strlen suffices because no string in the table
        // contains a NUL. EXPECT lets the remaining rows run after a mismatch.
        EXPECT_EQ(MatchText(c.text, std::strlen(c.text), c.word, std::strlen(c.word), c.flags), c.match)
            << "\"" << c.text << "\" / \"" << c.word << "\" flags " << std::hex << c.flags;
    }
}

TEST(MatchTextTest, TheLengthBoundsTheTextNotItsNul) {
    // A char array without a terminator, so sizeof is exactly the 5 bytes listed. The NUL in the
    // middle would end the text at "ab" for code that relied on it.
    const char text[] = {'a', 'b', 0, 'c', 'd'};
    // The match starts at offset 3, behind the NUL, so the search has to go on past it.
    EXPECT_TRUE(MatchText(text, sizeof text, "cd", 2, 0));
    // The array does hold "b", NUL, "c" from offset 1, but only 2 bytes are declared as text. A
    // match would mean the matcher read beyond the given length.
    EXPECT_FALSE(MatchText(text, 2, "b\0c", 3, 0));
    // With 4 bytes the text ends after "c". The "d" that would complete the word is next in memory
    // but must not count.
    EXPECT_FALSE(MatchText(text, 4, "cd", 2, 0));
}

}  // namespace
}  // namespace kv
