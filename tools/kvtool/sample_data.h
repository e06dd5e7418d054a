// The sample catalogue's contents: real films with their readings, years and countries,
// genres, detail items, viewing dates, memos and staff, and the persons they share.
#pragma once

namespace kvtool {

// A person. `key` names the person in staff lists; it is the written name, or the name with
// "#2" and so on for a second person of the same name (homonyms).
struct SamplePerson {
    const char* key;
    const char* reading;  // in kana (full-width hiragana or katakana), or Latin letters
    const char* name;     // as written
    const char* born;     // birth year for the person detail item 生年, or null
    const char* origin;   // for the person detail item 出身, or null
};

struct SampleStaff {
    const char* type;    // a staff type: 監督, 脚本, 撮影, 音楽, 出演, 原作
    const char* person;  // a SamplePerson key
    const char* memo;    // staff memo (a role name, at most 31 bytes in Shift-JIS), or null
};

constexpr int kMaxSampleStaff = 12;

struct SampleFilm {
    const char* reading;      // the title's reading in kana (or Latin letters)
    const char* title;
    const char* yearCountry;  // e.g. "1954/日本", "1977/米"
    const char* genre1;       // a genre name of level 1, or null
    const char* genre2;       // a genre name of level 2 (only with genre1), or null
    const char* runtime;      // detail item 上映時間 (number, minutes), or null
    const char* released;     // detail item 公開日 (date "YYYY.M.D"), or null
    const char* original;     // detail item 原題 (text), or null
    const char* viewed;       // viewing date "YYYY.M.D" (or "YYYY.M" / "YYYY"), or null
    const char* memo;         // the movie memo (lines separated by "\r\n"), or null
    SampleStaff staff[kMaxSampleStaff];  // ends at the first entry with a null type
};

extern const SamplePerson kSamplePersons[];
extern const int kSamplePersonCount;
extern const SampleFilm kSampleFilms[];
extern const int kSampleFilmCount;
// The alias group: keys of the persons who are one person under several names, first the
// representative name.
extern const char* const kSampleAlias[];
extern const int kSampleAliasCount;

}  // namespace kvtool
