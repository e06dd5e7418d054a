// kvtool's platform and shared helpers.
#include "tool.h"

#include <cstdio>
#include <cstring>

#include "charset.h"
#include "kvtool.h"
#include "store/commands.h"
#include "store/file.h"
#include "store/loader.h"
#include "store/status.h"

namespace kvtool {

using namespace kv;

// Answers the store's questions without a user and gives the commands their path, copy and load
// helpers. Commands set flags on the single ToolPlatform, and ShowBox and AskLoadError read them
// when the store calls back. TemporaryPath, TemporaryCopy and LoadForReading print their own
// failure message, so callers just return a status; AbsolutePath fails silently with "". A
// successful LoadForReading is paired with CloseLoaded, while a failed one leaves nothing to
// close.
ToolPlatform& Tool() {
    static ToolPlatform p;
    return p;
}

int ToolPlatform::ShowBox(const char* text, const char* caption, uint32_t style) {
    bool light = !std::strncmp(text, "042 ", 4) || !std::strncmp(text, "043 ", 4);
    // The low four bits of style select the buttons, as in the Windows MessageBox; the icon bits
    // above them are masked off.
    bool confirmed = acceptConfirmations && (style & 0xF) == kMbOkCancel;  // the command line asked already
    if (!(quietLightErrors && light) && !confirmed) std::fprintf(stderr, "%s\n", ForTerminal(text).c_str());
    switch (style & 0xF) {
    case kMbOkCancel: return acceptConfirmations ? kIdOk : kIdCancel;
    case kMbYesNo: return kIdNo;
    case kMbRetryCancel: return kIdCancel;
    case kMbAbortRetryIgnore: return kIdAbort;
    default: return kIdOk;
    }
}

void ToolPlatform::ProgressStep() {
    ++progressSteps;
    // With 100 steps in all the count is itself the percentage: step 30 prints "30%", steps 31 to
    // 39 nothing.
    if (progressLines && progressSteps % 10 == 0) std::fprintf(stderr, "%d%%\n", progressSteps);
}

int ToolPlatform::AskLoadError(const char* text, const char* caption) {
    std::fprintf(stderr, "%s\n", ForTerminal(text).c_str());
    return forceReading ? kLoadForce : kLoadAbandon;
}

std::string AbsolutePath(const char* path) {
    char full[260];
    if (!Sys().FullPathName(path, full, sizeof full)) return std::string();
    return full;
}

std::string TemporaryPath() {
    char folder[260], temp[260];
    if (!Sys().TempFolder(folder, sizeof folder) || !Sys().TempFileName(folder, "kvt", temp)) {
        Fail("cannot make a temporary file");
        return std::string();
    }
    return temp;
}

std::string TemporaryCopy(const char* path) {
    char folder[260], temp[260];
    if (!Sys().TempFolder(folder, sizeof folder) || !Sys().TempFileName(folder, "kvt", temp)) {
        Fail("cannot make a temporary file");
        return std::string();
    }
    OsFile in, out;
    if (!Sys().OpenFile(path, kAccessRead, kOpenExisting, kAttrNormal, &in)) {
        // TempFileName has already made the file, so it is removed when there is nothing to copy.
        Sys().RemoveFile(temp);
        Fail("cannot open %s", path);
        return std::string();
    }
    if (!Sys().OpenFile(temp, kAccessReadWrite, kCreateAlways, kAttrNormal, &out)) {
        Sys().CloseFile(in);
        Fail("cannot write the temporary file %s", temp);
        return std::string();
    }
    // Static keeps 64 KB off the stack, but two copies must not run at once.
    static char buf[1 << 16];
    bool ok = true;
    for (;;) {
        uint32_t got = 0, put = 0;
        if (!Sys().ReadFile(in, buf, sizeof buf, &got)) {
            ok = false;
            break;
        }
        if (got == 0) break;
        if (!Sys().WriteFile(out, buf, got, &put) || put != got) {
            ok = false;
            break;
        }
    }
    Sys().CloseFile(in);
    // The close comes first so that it happens even after a failed copy; its own failure also
    // makes the copy invalid.
    ok = Sys().CloseFile(out) && ok;
    if (!ok) {
        Sys().RemoveFile(temp);
        Fail("cannot copy %s", path);
        return std::string();
    }
    return temp;
}

void RemoveFile(const std::string& path) {
    // An empty path is ignored, so the result of a failed helper can be passed in.
    if (!path.empty()) Sys().RemoveFile(path.c_str());
}

int LoadForReading(const char* catalogue) {
    std::string full = AbsolutePath(catalogue);
    // 259 characters and the terminating null fill the 260-byte path buffers.
    if (full.empty() || full.size() > 259) {
        Fail("the path %s is too long", catalogue);
        return 1;
    }
    ResetStore();
    if (OpenCatalogueForReading(full.c_str())) {
        Fail("cannot open %s", catalogue);
        return 1;
    }
    int r = LoadCatalogue();
    if (r != 0) {
        HeaderAtOpen = CurrentHeader;
        StatusWord &= ~kStatusFatalIo;
        CloseFile(&Catalogue);
        Fail("%s is not a catalogue that loads (try 'kvtool recover')", catalogue);
        return 1;
    }
    ApplyOpenedFile();
    std::snprintf(CurrentPath, sizeof CurrentPath, "%s", full.c_str());
    return 0;
}

void CloseLoaded() {
    // Recover also ends a failed load with this, although it opens Catalogue without
    // LoadForReading.
    StatusWord &= ~kStatusFatalIo;
    CloseFile(&Catalogue);
}

}  // namespace kvtool
