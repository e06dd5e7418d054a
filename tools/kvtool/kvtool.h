// kvtool: the command-line companion of Kinovar. Each command is one routine in its own file,
// listed in the table of kvtool.cpp.
#pragma once

namespace kvtool {

struct Command {
    const char* name;
    const char* usage;  // the arguments, for the help text
    int (*run)(int argc, char** argv);  // argv[0] is the command's name
};

int CmdExport(int argc, char** argv);
int CmdCheck(int argc, char** argv);
int CmdInfo(int argc, char** argv);
int CmdRecover(int argc, char** argv);
int CmdOptimise(int argc, char** argv);
int CmdSample(int argc, char** argv);
int CmdSearch(int argc, char** argv);  // cmd_search.cpp
int CmdReading(int argc, char** argv);  // cmd_reading.cpp
int CmdImport(int argc, char** argv);  // cmd_import.cpp

// Prints "kvtool: <message>" on stderr and returns the exit status 1 (2 for usage errors).
int Fail(const char* format, ...);
int UsageError(const char* command);

// The commands, each in its own file.
int RunDecode(int argc, char** argv);  // cmd_decode.cpp
int CmdStats(int argc, char** argv);     // cmd_stats.cpp
int CmdCalendar(int argc, char** argv);  // cmd_stats.cpp
int CmdHtml(int argc, char** argv);      // cmd_html.cpp
int CmdBackup(int argc, char** argv);    // cmd_backup.cpp
int CmdBackups(int argc, char** argv);   // cmd_backup.cpp

}  // namespace kvtool
