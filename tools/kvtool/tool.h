// What kvtool's commands share: the user side that answers the program's questions on the
// command line, temporary copies (commands other than optimise never write to their input),
// and loading a catalogue.
#pragma once

#include <string>

#include "platform/platform.h"

namespace kvtool {

class ToolPlatform : public kv::UserPlatform {
public:
    // Message boxes are printed on stderr and answered: OK for a plain box, OK for an
    // OK/Cancel question when confirmations are accepted, else the declining button.
    int ShowBox(const char* text, const char* caption, uint32_t style) override;
    // The load error dialog: printed; forced reading when asked for, else abandon.
    int AskLoadError(const char* text, const char* caption) override;

    bool acceptConfirmations = false;
    bool forceReading = false;
    bool quietLightErrors = false;  // messages 42 and 43 are listed by the command itself
    // Progress (100 steps) as a line per tenth on stderr, while a command asks for it.
    void ProgressOpen(const char* caption, const char* text) override { progressSteps = 0; }
    void ProgressStep() override;
    bool progressLines = false;
    int progressSteps = 0;
};

ToolPlatform& Tool();

// A copy of the file in the temporary folder; "" after a message when that failed.
std::string TemporaryCopy(const char* path);
// A new empty file in the temporary folder; "" after a message when that failed.
std::string TemporaryPath();
void RemoveFile(const std::string& path);
// The absolute form of a path ("" when it cannot be had).
std::string AbsolutePath(const char* path);
// Opens the catalogue for reading only and loads it normally, with its path as the current
// path: the load's own repairs and the header are never written to it. 0, or 1 after a message.
int LoadForReading(const char* catalogue);
// Closes what LoadForReading opened; a read error only ends the command, not the tool.
void CloseLoaded();

}  // namespace kvtool
