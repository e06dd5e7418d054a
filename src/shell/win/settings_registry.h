// The settings in the current user's registry: `ProfileEnv` as the binary value "Env" of
// "SOFTWARE\Qorvat\Kinovar\Profile", read at start-up and written at a normal exit.
#pragma once

namespace kv {

extern const char kProfileKey[];      // "SOFTWARE\Qorvat\Kinovar\Profile"
extern const char kProfileValue[];    // "Env"
extern const char kRecentFilesKey[];  // "SOFTWARE\Qorvat\Kinovar\RecentFiles"

// Reads "Env" into ProfileEnv, checked and migrated against the screen in Layout; a missing,
// mistyped, too new or wrongly sized value leaves every default.
void ReadProfile();
// Writes the whole record as "Env"; a failure is ignored.
void WriteProfile();

// The backup settings, as values beside "Env" (the folder's path does not fit the record's
// reserved bytes): "BackupFolder" (REG_SZ, empty for the default), "BackupKeep" and
// "BackupMonths" (REG_DWORD). Missing or wrong values keep the defaults.
extern const char kBackupFolderValue[];  // "BackupFolder"
extern const char kBackupKeepValue[];    // "BackupKeep"
extern const char kBackupMonthsValue[];  // "BackupMonths"
void ReadBackupSettings();
void WriteBackupSettings();

}  // namespace kv
