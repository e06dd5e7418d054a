// CP932 text as UTF-8, for the terminal and for exports asked for in UTF-8.
#pragma once

#include <string>

namespace kvtool {

// Bytes that do not convert become '?'.
std::string Cp932ToUtf8(const std::string& text);

}  // namespace kvtool

namespace kvtool {

// A message of the program as the terminal shows it: UTF-8 on POSIX systems, the text as it is
// on Windows, whose console speaks the program's code page.
std::string ForTerminal(const std::string& text);

}  // namespace kvtool

namespace kvtool {

// A command-line argument as CP932 text: on POSIX systems an argument in UTF-8 is converted
// (anything else is taken as CP932 bytes); on Windows arguments are in the program's code page.
std::string ArgumentText(const char* argument);

}  // namespace kvtool
