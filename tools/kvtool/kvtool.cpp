// kvtool's entry point and command table.
#include "kvtool.h"

#include "platform/platform.h"
#include "tool.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace kvtool {

namespace {

// main installs the tool's platform, finds the command by exact name in this table and returns its
// result as the exit status. PrintUsage and UsageError read the same table, so one new entry is
// both dispatched and documented. Commands end with Fail (1) or UsageError (2) and pass that value
// straight back through main.
const Command kCommands[] = {
    {"export", "CATALOGUE OUT [--no-memo] [--no-persons] [--utf8]   the catalogue as tab-separated text", CmdExport},
    {"import", "CATALOGUE FILE [--format kinovar|csv|letterboxd] [--skip-bad] [--dry-run] [--utf8]   the program's own export, a CSV file or a Letterboxd diary into the catalogue (made when it does not exist); exit 1 when rows were refused, 2 for a usage error or an unreadable file", CmdImport},
    {"check", "CATALOGUE          what a normal load reports, without changing the file", CmdCheck},
    {"recover", "DAMAGED OUT      reads a damaged catalogue by force into a healthy new file", CmdRecover},
    {"optimise", "CATALOGUE       compacts the catalogue; the old file becomes the .bak file", CmdOptimise},
    {"info", "CATALOGUE           the file information of the statistics window", CmdInfo},
    {"sample", "OUT [--images DIR [--folder-as PATH]]   writes the sample catalogue; with --images also its pictures into DIR, which becomes the image folder (stored as PATH when given: the folder as the program will see it)", CmdSample},
    {"decode", "IMAGE OUT.bmp       decodes a JPEG file into a BMP file; the exit status is the decoder's", RunDecode},
    {"stats", "CATALOGUE [--type STAFFTYPE] [--by viewing|production] [--utf8]   the statistics window's file information, ranking and movies per year", CmdStats},
    {"calendar", "CATALOGUE YEAR MONTH [--utf8]   each day of the month with movies and the titles the calendar lists for it (year 0: no viewing date)", CmdCalendar},
    {"html", "CATALOGUE OUTDIR [--no-memos] [--no-images]   the catalogue as web pages (index, slot pages, person pages, statistics with charts) in OUTDIR", CmdHtml},
    {"backup", "CATALOGUE [--folder DIR]   a dated backup of the catalogue now, in DIR or the catalogue's backup folder; prints its path", CmdBackup},
    {"backups", "CATALOGUE [--folder DIR]   the catalogue's backups, newest first: date, time, size, movies, path", CmdBackups},
    {"search", "CATALOGUE TARGET [WORD] [--sub NAME] [--with PERSON]... [--reading] [--case] [--utf8]   every hit of the search window, in its first order; TARGET is the menu's name or memo, title, supplement, country, year, viewed, staffmemo, image, costaff, person, personinfo; a bad word exits with status 2", CmdSearch},
    {"reading", "TEXT... [--name] [--utf8] [--table FILE]   the reading derived for each title (or with --name each person's name): one line TEXT<tab>READING in full-width katakana; exit status 1 when a text has nothing to read", CmdReading},
};

void PrintUsage(FILE* to) {
    std::fprintf(to, "usage: kvtool COMMAND [ARGUMENTS]\ncommands:\n");
    for (const Command& c : kCommands) {
        // An entry with a null name is skipped here and in the other two loops, where strcmp on
        // null would be undefined.
        if (c.name) std::fprintf(to, "  %s %s\n", c.name, c.usage);
    }
}

}  // namespace

// Returns 1 so that a command can write "return Fail(...)". The arguments must match the format as
// for printf; the prefix and the newline are added here, so messages carry neither.
int Fail(const char* format, ...) {
    std::va_list ap;
    va_start(ap, format);
    std::fputs("kvtool: ", stderr);
    std::vfprintf(stderr, format, ap);
    std::fputc('\n', stderr);
    va_end(ap);
    return 1;
}

// Commands pass their argv[0], which main has set to the command's name. A name not in the table
// gets the whole list; the status is 2 either way.
int UsageError(const char* command) {
    for (const Command& c : kCommands) {
        if (c.name && !std::strcmp(c.name, command)) {
            std::fprintf(stderr, "usage: kvtool %s %s\n", c.name, c.usage);
            return 2;
        }
    }
    PrintUsage(stderr);
    return 2;
}

}  // namespace kvtool

int main(int argc, char** argv) {
    using namespace kvtool;
    kv::SetUser(&Tool());
    // argc is tested first, because argv[1] is null when no command was given.
    if (argc < 2 || !std::strcmp(argv[1], "help") || !std::strcmp(argv[1], "--help")) {
        // Help that was asked for goes to stdout with status 0; a missing command is a usage
        // error, on stderr with 2.
        PrintUsage(argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    for (const Command& c : kCommands) {
        // The program name is dropped: "kvtool export A B" has argc 4, and the command gets argc 3
        // with argv[0] "export" and argv[1] "A".
        if (c.name && !std::strcmp(c.name, argv[1])) return c.run(argc - 1, argv + 1);
    }
    // Fail's 1 is ignored here, since an unknown command counts as a usage error.
    Fail("unknown command '%s'", argv[1]);
    PrintUsage(stderr);
    return 2;
}
