// Readings from written text: a title or a person's name in kanji (mixed with kana, Latin
// letters, digits and symbols) is read as full-width katakana, from a reading table made at
// build time from a Japanese dictionary and shipped beside the programs. The text is cut into
// dictionary words by the cheapest path through the lattice of every word that matches it (word
// costs and the costs of one word following another); kana and Latin letters pass through.
// The table is loaded on first use, once for the process.
#pragma once

#include <string>

namespace kv {

enum class ReadingKind { Title, Name };
enum ReadingResult { kReadingOk = 0, kReadingNothing = 1, kReadingNoDictionary = 2 };

// The reading of text (CP932) as full-width katakana (CP932) in `reading`.
// kReadingNothing: the text holds nothing to read, or a kanji the table cannot read (reading
// empty). kReadingNoDictionary: the table is missing or damaged (reading empty); the reason is
// in ReadingTableError().
int ReadingOf(const std::string& text, ReadingKind kind, std::string& reading);

// Whether the text (CP932) holds a kanji (or a kanji-like mark such as 々), which only the
// table can read.
bool TextHoldsKanji(const std::string& text);

// The file name of the table, looked for in the running program's folder.
extern const char kReadingTableName[];

// Uses the table at path instead of the one beside the program (tests, tools); an empty path
// goes back to the default. Forgets a table already loaded.
void SetReadingTablePath(const std::string& path);

// Loads the table now if it is not loaded yet (ReadingOf does so itself). Returns whether a
// table is available.
bool LoadReadingTable();

// Why the table could not be loaded, as a short English text naming the file; empty when it
// loaded (or was not tried yet).
const std::string& ReadingTableError();

}  // namespace kv
