// Applying the options sheet: header, font name records, the image folder record, settings.
#include "options/apply_options.h"

#include <cstring>

#include "base/text.h"
#include "store/backup.h"
#include "store/file.h"
#include "store/model.h"
#include "store/status.h"
#include "store/writer.h"

namespace kv {

namespace {

constexpr uint8_t kUnstoredFont = 255;

// The font id of a face: its entry in the catalogue's font names, or a new entry with the
// smallest id no other entry has, whose name record is written now (before any header word
// names it). -1 when memory or the ids ran out or the record could not be written.
int FontIdFor(const char* face) {
    Handle font = FindFontByFace(face);
    if (font == kNull) font = AddFont(face);
    if (font == kNull) return -1;
    if (At<FontNode>(font)->id != kUnstoredFont) return At<FontNode>(font)->id;
    bool used[256] = {};
    for (Handle h = Model.fonts; h != kNull; h = At<FontNode>(h)->next) {
        if (h != font) used[At<FontNode>(h)->id] = true;
    }
    int id = 1;
    while (id < kUnstoredFont && used[id]) ++id;
    if (id == kUnstoredFont) return -1;
    uint8_t record[4 + kMaxFontFace];
    uint32_t length = BuildSettingRecord(record, kSettingFont, static_cast<uint8_t>(id), face);
    uint32_t at = WriteRecordAt(record, length, kPlaceChoose);
    if (at == kWriteFailed) return -1;
    FontNode* f = At<FontNode>(font);
    f->id = static_cast<uint8_t>(id);
    f->recordOffset = at;
    f->recordLength = static_cast<uint8_t>(length);
    return id;
}

// Replaces the image folder record: the new record first, after the old one in the file, then
// the old one freed, so that a stop in between leaves both (the load takes the last one it
// meets and frees the other), never neither. An empty
// folder only frees the old record. False when the new folder could not be stored (the old
// one stays).
bool StoreImageFolder(const char* folder) {
    Handle oldCopy = Model.imageFolder;
    uint32_t oldLength = Model.imageFolderLength, oldOffset = Model.imageFolderOffset;
    Handle copy = kNull;
    uint32_t copyLength = 0, at = 0;
    if (folder[0]) {
        copyLength = static_cast<uint32_t>(std::strlen(folder)) + 1;
        copy = ArenaAlloc(copyLength);
        if (copy == kNull) return false;
        std::memcpy(ArenaPtr(copy), folder, copyLength);
        uint8_t record[kMaxSettingRecord];
        uint32_t length = BuildSettingRecord(record, kSettingImageFolder, 0, folder);
        at = WriteRecordAt(record, length, oldOffset ? kPlaceEnd : kPlaceChoose);
        if (at == kWriteFailed) {
            ArenaFree(copy, copyLength);
            return false;
        }
    }
    Model.imageFolder = copy;
    Model.imageFolderLength = copyLength;
    Model.imageFolderOffset = at;
    if (oldCopy != kNull) {
        // the record is 4 bytes of head and the folder text without its NUL
        if (oldOffset) FreeRecordAt(oldOffset, oldLength + 3, kBitsSetting);
        ArenaFree(oldCopy, oldLength);
    }
    return true;
}

bool SameTargetFont(const DisplayTarget& a, const DisplayTarget& b) {
    return a.fontHeight == b.fontHeight && !std::strcmp(a.face, b.face);
}

// Settings whose change lays the movie out again.
constexpr uint16_t kLayoutSettings = kProfileHideGenres | kProfileHideSupplement | kProfileYearCountryInTitle | kProfileOneItemPerLine;

}  // namespace

OptionsEffects ApplyOptions(const OptionsSheet& sheet, OptionSettings* settings) {
    OptionsEffects e;
    if (InRecovery()) return e;
    if (sheet.pageOpened[kBackupPage]) Backups = sheet.work.backups;
    e.applied = true;
    const OptionCopies& w = sheet.work;
    const OptionCopies& o = sheet.opened;
    bool catalogue = Catalogue.handle != kNoFile;
    // the file as it was before the sheet's records and header reach it
    if (catalogue) BackupOpenCatalogue(BackupReason::kBackupOptions);

    if (catalogue) {
        for (int t = 0; t < kDisplayTargets; ++t) {
            const DisplayTarget& now = w.targets[t];
            const DisplayTarget& was = o.targets[t];
            uint16_t fontWord = 0;
            if (t < kFontTargets) {
                // a target without a face keeps the font id it has
                int id = now.face[0] ? FontIdFor(now.face) : CurrentHeader.fontWords[t] >> 8;
                if (id < 0) return e;  // the remaining steps are skipped
                fontWord = static_cast<uint16_t>(id << 8 | (now.fontHeight & 0xFF));
            }
            e.backgroundChanged[t] = now.background != was.background;
            if (e.backgroundChanged[t] || now.text != was.text) e.colourChanged = true;
            CurrentHeader.colourPairs[t] = static_cast<uint16_t>((now.background & 0xFF) << 8 | (now.text & 0xFF));
            if (t < kFontTargets) {
                e.fontChanged[t] = !SameTargetFont(now, was);
                CurrentHeader.fontWords[t] = fontWord;
                e.layout = true;
            }
            e.targetsApplied = t + 1;
        }
        if ((e.backgroundChanged[1] || e.backgroundChanged[2]) && w.targets[1].background == w.targets[2].background)
            e.layout = true;
        if ((w.headerFlags ^ o.headerFlags) & kFlagMemoTabWidth4) {
            e.tabStops = true;
            e.layout = true;
        }
        if (sheet.pageOpened[kDisplayPage]) {
            if (std::memcmp(w.delimiter, o.delimiter, sizeof w.delimiter)) e.layout = true;
            std::memcpy(CurrentHeader.staffNameDelimiter, w.delimiter, sizeof CurrentHeader.staffNameDelimiter);
        }
    }

    uint16_t changedSettings = static_cast<uint16_t>(w.settingsFlags ^ o.settingsFlags);
    if (changedSettings & kLayoutSettings) e.layout = true;
    if (changedSettings & kProfileGenre2FollowsGenre1) e.titleIndexAgain = true;

    if (sheet.pageOpened[kImagePage]) {
        bool folderChanged = false;
        if (catalogue) {
            const char* current = Model.imageFolder != kNull ? reinterpret_cast<const char*>(ArenaPtr(Model.imageFolder)) : nullptr;
            bool differs = current == nullptr || !EqualsIgnoringCase(current, w.imageFolder);  // as the file system compares folders
            if (differs && (current != nullptr || w.imageFolder[0])) {
                folderChanged = StoreImageFolder(w.imageFolder);
                e.folderFailed = !folderChanged;
            }
        }
        if (folderChanged || (changedSettings & kProfileAutoShowImage) || w.imageSizeChoice != o.imageSizeChoice)
            e.imageAgain = true;
        settings->imageSizeChoice = w.imageSizeChoice;
    }

    settings->flags = w.settingsFlags;
    if (catalogue) CurrentHeader.flags = w.headerFlags;
    return e;
}

}  // namespace kv
