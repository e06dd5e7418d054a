// The catalogue named on the program's command line, and the main window's title.
#pragma once

namespace kv {

// The path of a command line: a line that begins with a double quote is taken up to the next
// double quote, without the quotes; any other line is used whole. Writes at most size − 1
// bytes; an empty result means no catalogue is to be opened.
void CommandLinePath(const char* commandLine, char* out, int size);

// "%s%c: %s": the product name alone for the character 0, else the name, the character, a
// colon, a blank and the path (a blank is passed once a catalogue is loaded).
void WindowTitle(char* out, int size, char mark, const char* path);

}  // namespace kv
