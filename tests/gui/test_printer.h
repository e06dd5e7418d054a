// A real printer for GUI tests under Wine, which has none of its own: a PostScript printer of
// Wine's PostScript driver with a generic printer description, added to the prefix the tests
// run in without any print server. Its port is a file, so that whatever is printed on it,
// through the print dialog as a user does, ends up as PostScript in that file. (A printer on
// port FILE: would do for a device context made without a port, for which the spooler asks
// the file's name; but the print dialog makes its DC with the port FILE:, and Wine then writes
// the job into a file named "FILE:" in the current folder.)
#pragma once

#include <windows.h>

#include <string>

namespace kvtest {

constexpr const char kTestPrinter[] = "Kinovar Test PostScript";

// The file the test printer prints into: in the temporary folder, the same for every test
// program of the prefix. Delete it before printing: the spooler does not truncate it.
std::string TestPrinterOutput();

// Adds the printer (and its driver) unless the prefix has it already, points its port at
// TestPrinterOutput() and makes it the default printer. True when it is there.
bool InstallTestPrinter(const char* name = kTestPrinter);

// Removes a printer that a test added.
bool RemoveTestPrinter(const char* name);

// The whole file, or empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

}  // namespace kvtest
