// kvtool backup and backups: a dated backup of a catalogue now, and the list of its backups.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kvtool.h"
#include "store/backup.h"
#include "tool.h"

// Paths are printed as the file system holds them, so that they can be passed on as they are.
namespace kvtool {

using namespace kv;

namespace {

// CATALOGUE [--folder DIR] into the catalogue's full path and the folder (its default when
// not given); false after a usage error or a message.
bool ParseArguments(int argc, char** argv, std::string* catalogue, std::string* folder, int* status) {
    const char* given = nullptr;
    const char* name = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--folder") && i + 1 < argc) {
            given = argv[++i];
        } else if (argv[i][0] == '-' || name) {
            *status = UsageError(argv[0]);
            return false;
        } else {
            name = argv[i];
        }
    }
    if (!name) {
        *status = UsageError(argv[0]);
        return false;
    }
    *catalogue = AbsolutePath(name);
    if (catalogue->empty() || Sys().FileAttributes(catalogue->c_str()) == kInvalidAttributes) {
        *status = Fail("cannot open %s", name);
        return false;
    }
    char dir[260];
    if (given) {
        *folder = AbsolutePath(given);
    } else if (BackupFolderOf(catalogue->c_str(), Backups, dir)) {
        *folder = dir;
    }
    if (folder->empty()) {
        *status = Fail("the backup folder's path is too long");
        return false;
    }
    return true;
}

}  // namespace

int CmdBackup(int argc, char** argv) {
    std::string catalogue, folder;
    int status = 0;
    if (!ParseArguments(argc, argv, &catalogue, &folder, &status)) return status;
    std::string made;
    switch (BackupCatalogue(catalogue, BackupReason::kBackupManual, &made, folder.c_str())) {
    case kBackupMade:
        std::printf("%s\n", made.c_str());
        return 0;
    case kBackupNotNeeded: {
        std::vector<BackupEntry> list = ListBackups(catalogue.c_str(), folder.c_str(), false);
        if (list.empty()) return Fail("no backup made");
        std::fprintf(stderr, "kvtool: the newest backup is identical; none made\n");
        std::printf("%s\n", list.front().path.c_str());
        return 0;
    }
    default:
        return 1;  // message 93 said why
    }
}

int CmdBackups(int argc, char** argv) {
    std::string catalogue, folder;
    int status = 0;
    if (!ParseArguments(argc, argv, &catalogue, &folder, &status)) return status;
    for (const BackupEntry& b : ListBackups(catalogue.c_str(), folder.c_str(), true)) {
        BackupRowTexts r = FormatBackupRow(b);
        std::printf("%s\t%s\t%s\t%s\t%s\n", r.date, r.time, r.size, r.movies, b.path.c_str());
    }
    return 0;
}

}  // namespace kvtool
