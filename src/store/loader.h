// Loading a catalogue: the whole file is read once, record by record, into the model, and the
// records are checked against each other. Three grades of damage:
//  - severe: a record that cannot be parsed stops a normal load, which offers forced reading;
//  - light: a record that parses but conflicts with others is ignored or repaired and reported;
//  - recovery (forced reading): every record is checked strictly, anything doubtful is skipped a
//    byte at a time, and nothing is written, so the user can save what survived by optimising.
// A normal load also tidies the file: neighbouring free records are merged, and definitions,
// fonts and persons that nothing uses are removed.
#pragma once

#include <cstdint>

namespace kv {

// 0 loaded; -1 the user asked for forced reading; -2 failed or abandoned.
int LoadCatalogue();
// The record at `offset`: its length when taken in; 0 invalid in recovery mode (step one byte);
// -1 invalid in normal mode; -2 out of memory; -3 read error.
int ReadRecord(uint32_t offset);
// The length of reading NUL name NUL at the start of `text` (0 when invalid).
uint32_t CheckNames(const char* text, uint32_t length, bool person);
// 0 when the `length` bytes (the last one a NUL) are text of the mode's kind: 0 plain,
// 0x10 personal information, 0x20 supplementary information, 0xC0 memo.
int CheckText(const char* text, uint32_t length, unsigned mode);
// Links staff to persons and checks every reference; 0, or 1 when memory ran out.
int ResolveReferences();
// Counts a light error and shows the first five (message 42 or 43); none in recovery mode.
void ReportLightError(int code, const char* text);

// Called with every light error of a normal load, the ones beyond the first five too (kvtool
// lists them all). Null by default.
extern void (*LightErrorObserver)(int code, const char* text);

// The light errors reported by the last load.
extern int LightErrorCount;
// The movie records the last load took in.
extern uint32_t MoviesRead;
// The intent records (changes a stop left part way) the last load finished, or found complete
// or not begun, and wiped.
extern int IntentsFinished;

}  // namespace kv
