// The file commands: new, open, optimise.
#include "store/commands.h"

#include "store/backup.h"

#include <cstdio>
#include <cstring>

#include "index/reading.h"
#include "base/messages.h"
#include "base/text.h"
#include "store/append.h"
#include "store/backup.h"
#include "store/loader.h"
#include "store/model.h"
#include "store/status.h"
#include "store/writer.h"

namespace kv {

char CurrentPath[260];
int DisplayDpi = 96;
FileCommandHooks FileHooks;

namespace {

int CloseCurrent(int flags) {
    if (FileHooks.closeCatalogue) return FileHooks.closeCatalogue(flags);
    return (flags & 1) ? CloseFile(&Catalogue) : 0;
}

// Closes a catalogue whose load failed without writing a header back: what memory holds is
// not that file's header.
void CloseUnloaded() {
    HeaderAtOpen = CurrentHeader;
    CloseFile(&Catalogue);
}

void SetCurrentPath(const char* path) { CopyWholeChars(CurrentPath, path, sizeof CurrentPath); }

// After the optimiser has closed the catalogue: its model holds the new file's offsets in
// place of the old one's (persons, staff entries, fonts), so it goes. The status word stays:
// a fatal I/O error must still end the program, and a file read by force is still that.
void WipeClosedCatalogue() {
    ResetModel();
    CatalogueSize = 0;
}

}  // namespace

int MakeOutputName(char* buffer, const char* extension) {
    bool bak = EqualsIgnoringCase(extension, ".bak");
    const char* base = bak ? CurrentPath : DisplayNameOf(CurrentPath);
    const char* display = DisplayNameOf(CurrentPath);
    const char* dot = FindLastChar(display, '.');
    size_t stem;
    if (dot) {
        if (EqualsIgnoringCase(dot, extension)) {
            ShowMessage(51);
            return 1;
        }
        stem = static_cast<size_t>(dot - base);
    } else {
        stem = WholeCharPrefix(base, 255);
    }
    if (stem + 5 > 260) {
        ShowMessage(52);
        return 1;
    }
    std::snprintf(buffer, 260, "%.*s%s", static_cast<int>(stem), base, extension);
    return 0;
}

void ResetStore() {
    StatusWord = 0;
    ResetModel();
    CatalogueSize = 0;
}

void ApplyOpenedFile() {
    HeaderAtOpen = CurrentHeader;
    CurrentHeader.version = kFormatVersion;
    if (!(CurrentHeader.flags & kFlagGenre1Field)) CurrentHeader.flags &= static_cast<uint16_t>(~kFlagGenre2Field);
    RepairHeader(&CurrentHeader);
    if (FileHooks.applyDisplay) FileHooks.applyDisplay();
    if (FileHooks.addRecentFile) FileHooks.addRecentFile(CurrentPath);
    if (FileHooks.refreshWindow) FileHooks.refreshWindow();
}

int NewCatalogueAt(const char* path) {
    if (CloseCurrent(1)) return 1;
    SetCurrentPath(path);
    if (OpenFile(&Catalogue, CurrentPath, kCreateAlways, kFlagWriteThrough)) return 1;
    ResetStore();
    MakeNewHeader(&CurrentHeader, DisplayDpi);
    HeaderAtOpen = CurrentHeader;
    if (WriteAt(&Catalogue, &CurrentHeader, kHeaderSize, kCurrentPosition)) {
        CloseFile(&Catalogue);
        return 1;
    }
    CatalogueSize = kHeaderSize;
    ApplyOpenedFile();
    if (FileHooks.startRegistration) FileHooks.startRegistration();
    return 0;
}

int OpenCatalogueAt(const char* path) {
    if (CloseCurrent(1)) return 1;
    SetCurrentPath(path);
    if (OpenFile(&Catalogue, CurrentPath, kOpenExisting, kFlagWriteThrough)) return 1;
    ResetStore();
    int r = LoadCatalogue();
    if (r == -1) {
        ResetStore();
        StatusWord |= kStatusRecovery;
        r = LoadCatalogue();
        if (r == 0 && Model.movieCount == 0) {
            ShowMessage(44);
            CloseUnloaded();
            return 1;
        }
        if (r == 0) ShowMessage(45);
    }
    if (r != 0) {
        CloseUnloaded();
        return 1;
    }
    ApplyOpenedFile();
    // the day's first opening keeps a copy of the file as it was found
    BackupOpenCatalogue(BackupReason::kBackupOnOpen);
    if (FileHooks.afterOpen) FileHooks.afterOpen();
    if (InRecovery() && FileHooks.greyEditMenu) FileHooks.greyEditMenu();
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The optimiser
// ---------------------------------------------------------------------------------------------

namespace {

uint32_t g_outOffset = 0;  // where the next appended record lands

bool Append(FileObject* out, const void* bytes, uint32_t length) {
    if (AppendBuffered(out, bytes, length)) return false;
    g_outOffset += length;
    return true;
}

// Calls `visit` for a slot's nodes in the order they are written: descending keys (so that
// the next load finds each insertion point at once), each run of equal keys in the order that
// the load turns back into the present list order. The list is walked through its links, so
// nothing is allocated. Stops with false when `visit` does.
template <class Node, class Visit>
bool ForEachInWritingOrder(Handle list, bool persons, Visit visit) {
    Handle last = list;
    while (last != kNull && At<Node>(last)->next != kNull) last = At<Node>(last)->next;
    for (Handle end = last; end != kNull;) {
        // the run of nodes equal to `end`, from `begin`
        Handle begin = end;
        const char* key = At<Node>(end)->names;
        while (At<Node>(begin)->prev != kNull && CompareNames(At<Node>(At<Node>(begin)->prev)->names, key) == 0)
            begin = At<Node>(begin)->prev;
        Handle before = At<Node>(begin)->prev;
        if (persons) {
            // loaded equal persons go first read, then newest first: write the first, then the
            // others from the last
            if (!visit(begin)) return false;
            for (Handle h = end; h != begin; h = At<Node>(h)->prev)
                if (!visit(h)) return false;
        } else {
            // equal movies stay in file order
            for (Handle h = begin;; h = At<Node>(h)->next) {
                if (!visit(h)) return false;
                if (h == end) break;
            }
        }
        end = before;
    }
    return true;
}

bool WritePersons(FileObject* out) {
    uint8_t rec[kMaxRecordLength];
    for (int s = 0; s < kSlotCount; ++s) {
        bool ok = ForEachInWritingOrder<PersonNode>(Model.personLists[s], true, [&](Handle h) {
            PersonNode* p = At<PersonNode>(h);
            if (p->prev != kNull) __builtin_prefetch(ArenaPtr(p->prev));
            if (p->appearances == kNull || p->fileOffset == 0) return true;
            uint32_t names = NamesLength(p->names);
            uint32_t length = 2 + names + p->infoLength;
            // straight from the copy of the file in memory when there is one
            const uint8_t* bytes = HeldCatalogueBytes(p->fileOffset, length);
            if (!bytes) {
                if (ReadAt(rec, length, p->fileOffset)) return false;
                bytes = rec;
            }
            MarkItemsUsed(bytes + 2 + names, p->infoLength);
            p->fileOffset = g_outOffset;
            return Append(out, bytes, length);
        });
        if (!ok) return false;
    }
    return true;
}

bool DefinitionNamed(const DefinitionTable* t, const char* name) {
    for (Handle h = t->head; h != kNull; h = At<DefinitionNode>(h)->next)
        if (!std::strcmp(At<DefinitionNode>(h)->name, name)) return true;
    return false;
}

bool WriteFonts(FileObject* out) {
    for (Handle h = Model.fonts; h != kNull; h = At<FontNode>(h)->next) {
        FontNode* f = At<FontNode>(h);
        if (f->id == 0 || f->id == 255) continue;
        bool used = false;
        for (int i = 0; i < 5; ++i) used |= (CurrentHeader.fontWords[i] >> 8) == f->id;
        if (!used) continue;
        uint32_t n = BuildSettingRecord(SmallRecordBuffer, kSettingFont, f->id, f->face);
        f->recordOffset = g_outOffset;
        f->recordLength = static_cast<uint8_t>(n);
        if (!Append(out, SmallRecordBuffer, n)) return false;
    }
    return true;
}

bool WriteGenres(FileObject* out) {
    for (int level = 0; level < 2; ++level) {
        const GenreLevel& g = Model.genres[level];
        // the order written is the position among the used genres of the level
        uint8_t order[16] = {};
        int position = 0;
        for (int i = 0; i < g.count; ++i) {
            DefinitionNode* d = At<DefinitionNode>(g.byOrder[i]);
            int number = level == 0 ? d->code >> 4 : d->code & 0x0F;
            if (Model.usage[level * 16 + number] & kUsageGenreUsed) order[number] = static_cast<uint8_t>(position++);
        }
        for (int number = 1; number <= kMaxGenres; ++number) {
            Handle node = g.byNumber[number];
            if (node == kNull || !(Model.usage[level * 16 + number] & kUsageGenreUsed)) continue;
            DefinitionNode* d = At<DefinitionNode>(node);
            uint8_t rec[40];
            uint32_t n = BuildDefinitionRecord(rec, kBitsGenre, d->code, order[number], d->name);
            if (!Append(out, rec, n)) return false;
        }
    }
    return true;
}

bool WriteMovies(FileObject* out) {
    uint8_t rec[kMaxRecordLength + 4];
    for (int s = 0; s < kSlotCount; ++s) {
        if (FileHooks.progressText) {
            char text[32];
            std::snprintf(text, sizeof text, "'%c'グループ処理中", static_cast<char>(0xB1 + s));
            FileHooks.progressText(text);
        }
        bool ok = ForEachInWritingOrder<MovieNode>(Model.movieLists[s], false, [&](Handle h) {
            MovieNode* m = At<MovieNode>(h);
            if (ReadAt(rec, m->recordLength, m->fileOffset)) return false;
            // the staff entries hold the persons' new offsets now (first pass)
            std::memcpy(rec + kMovieHeadSize, StaffAt(m, 0), kStaffEntrySize * m->staffCount);
            uint16_t word = static_cast<uint16_t>(ReadU16(rec + kMovieWordAt) | kMovieDirectStaff);
            // a staff memo block that forced reading found damaged is not one any more: its
            // bytes stay, as memo text
            if (!(m->summary & kSummaryStaffMemo)) word &= static_cast<uint16_t>(~kMovieHasStaffMemo);
            WriteU16(rec + kMovieWordAt, word);
            const uint8_t* info = rec + kMovieHeadSize + m->fixedLength;
            uint32_t infoLength = 2u * m->infoHalf + 1;
            const uint8_t* tab = static_cast<const uint8_t*>(std::memchr(info, '\t', strnlen(reinterpret_cast<const char*>(info), infoLength)));
            if (tab) MarkItemsUsed(tab + 1, static_cast<uint32_t>(strnlen(reinterpret_cast<const char*>(tab + 1), infoLength - (tab + 1 - info))));
            return Append(out, rec, m->recordLength);
        });
        if (!ok) return false;
    }
    if (FileHooks.progressText) FileHooks.progressText(nullptr);
    return true;
}

// A staff type that movies name but nothing defines (its record lost in a damaged file read
// by force) gets a definition "種別<code>", so that the new file's movies name defined types
// and its loads report nothing; a name some other type has already gets the code's number
// again until it is free.
bool WriteMissingStaffTypes(FileObject* out, uint8_t order) {
    for (int code = 0; code < kStaffTypeCodes; ++code) {
        if (!(Model.usage[code] & kUsageStaffUsed)) continue;
        bool defined = false;
        for (Handle h = Model.staffTypes.head; h != kNull && !defined; h = At<DefinitionNode>(h)->next)
            defined = At<DefinitionNode>(h)->code == code;
        if (defined) continue;
        char name[kMaxDefinitionName + 1];
        std::snprintf(name, sizeof name, "種別%d", code);
        for (int n = 2; DefinitionNamed(&Model.staffTypes, name); ++n)
            std::snprintf(name, sizeof name, "種別%d-%d", code, n);
        uint8_t rec[40];
        uint32_t length = BuildDefinitionRecord(rec, kBitsStaffOrItem, static_cast<uint8_t>(code), order++, name);
        if (!Append(out, rec, length)) return false;
    }
    return true;
}

bool WriteDefinitionTables(FileObject* out) {
    DefinitionTable* tables[] = {&Model.staffTypes, &Model.movieItems, &Model.personItems};
    for (DefinitionTable* t : tables) {
        uint8_t order = 0;
        for (Handle h = t->head; h != kNull; h = At<DefinitionNode>(h)->next) {
            DefinitionNode* d = At<DefinitionNode>(h);
            if (!(Model.usage[d->code & t->codeMask] & t->usedBit)) continue;
            d->order = order++;
            if (WriteDefinition(out, h, kBitsStaffOrItem)) return false;
            g_outOffset += static_cast<uint32_t>(WholeCharPrefix(d->name, kMaxDefinitionName)) + 4;
        }
        if (t == &Model.staffTypes && !WriteMissingStaffTypes(out, order)) return false;
    }
    return true;
}

// Steps 4 to 13: the records of the new file, in their order.
bool WriteCompactedRecords(FileObject* out) {
    FileHeader h = CurrentHeader;
    std::memcpy(h.magic, kCatalogueMagic, 8);  // a damaged magic is repaired
    g_outOffset = 0;
    if (!Append(out, &h, kHeaderSize)) return false;
    if (!WritePersons(out) || !WriteFonts(out)) return false;
    if (Model.imageFolder != kNull) {
        uint32_t n = BuildSettingRecord(SmallRecordBuffer, kSettingImageFolder, 0,
                                        reinterpret_cast<const char*>(ArenaPtr(Model.imageFolder)));
        if (!Append(out, SmallRecordBuffer, n)) return false;
    }
    for (Handle g = Model.aliasGroups; g != kNull; g = At<AliasGroup>(g)->next) {
        uint32_t n = BuildAliasRecord(g, true);
        if (n >= 2 + 2 * kAliasMemberSize && !Append(out, SmallRecordBuffer, n)) return false;
    }
    // first pass over the movies: what they use, and their persons' new offsets
    for (int s = 0; s < kSlotCount; ++s) {
        for (Handle hm = Model.movieLists[s]; hm != kNull; hm = At<MovieNode>(hm)->next) {
            MovieNode* m = At<MovieNode>(hm);
            if (m->next != kNull) __builtin_prefetch(ArenaPtr(m->next));
            for (int i = 0; i < m->staffCount; ++i) __builtin_prefetch(ArenaPtr(StaffPerson(m, i)));
            uint8_t genre = MovieGenre(m);
            Model.usage[genre >> 4] |= kUsageGenreUsed;
            Model.usage[16 + (genre & 0x0F)] |= kUsageGenreUsed;
            for (int i = 0; i < m->staffCount; ++i) {
                Model.usage[StaffType(m, i) & 0x3F] |= kUsageStaffUsed;
                SetStaff(m, i, StaffType(m, i), At<PersonNode>(StaffPerson(m, i))->fileOffset);
            }
        }
    }
    if (!WriteGenres(out) || !WriteMovies(out) || !WriteDefinitionTables(out)) return false;
    return FlushBuffered(out) == 0;
}

}  // namespace

int WriteCompactedCopy(const char* outPath) {
    FileObject out;
    if (OpenFile(&out, outPath, kCreateAlways, kAttrNormal)) return 1;
    AcquireOutputBuffer();
    Model.undoOffset = Model.undoLength = 0;
    CloseCurrent(0);  // the main window's display goes; the file stays open
    std::memset(Model.usage, 0, sizeof Model.usage);
    User().WaitCursor(true);
    // the records are read in index order, which in a file never optimised is any order
    HoldWholeCatalogue();
    bool ok = WriteCompactedRecords(&out);
    ReleaseWholeCatalogue();
    int result = 0;
    if (ok) {
        bool closed = CloseFile(&Catalogue) == 0;
        closed = CloseFile(&out) == 0 && closed;
        if (!closed) {
            ShowMessage(53);
            result = 1;
        }
    } else {
        CloseFile(&Catalogue);
        ShowMessage(53);
        if (CloseFile(&out) == 0) Sys().RemoveFile(outPath);
        result = 1;
    }
    WipeClosedCatalogue();
    ReleaseOutputBuffer();
    User().WaitCursor(false);
    return result;
}

namespace {

// The folder of the catalogue ("." when its path has none), for the temporary names.
void CatalogueFolder(char folder[260]) {
    const char* name = DisplayNameOf(CurrentPath);
    if (name == CurrentPath) {
        std::snprintf(folder, 260, ".");
    } else {
        size_t n = static_cast<size_t>(name - CurrentPath);
        if (n > 1 && (CurrentPath[n - 1] == '\\' || CurrentPath[n - 1] == '/') && CurrentPath[n - 2] != ':') --n;
        std::snprintf(folder, 260, "%.*s", static_cast<int>(n), CurrentPath);
    }
}

}  // namespace

int OptimiseCatalogue() {
    char bak[260];
    if (MakeOutputName(bak, ".bak")) return 1;
    if (ShowMessage(50) != ReplyAccept) return 1;
    BackupOpenCatalogue(BackupReason::kBackupOptimise);
    bool recovery = InRecovery();
    // on a failure that leaves the old file as the catalogue, it is opened again, so that the
    // catalogue shows as it was (not a file read by force: that would ask its question again)
    auto reopenOld = [&] {
        if (!recovery && FileHooks.reopen && Catalogue.handle == kNoFile) FileHooks.reopen(CurrentPath);
        return 1;
    };
    // The new file is written under a temporary name and closed before it takes any name of
    // the catalogue's, so a stop while it is written never leaves a part of it as the ".bak"
    // file. An older ".bak" goes first: then the names change by renames alone, and the
    // ".bak" name holds a whole file or none.
    char folder[260];
    CatalogueFolder(folder);
    char temp[260];
    if (!Sys().TempFileName(folder, "movie", temp)) {
        ShowMessage(53);
        return reopenOld();
    }
    if (WriteCompactedCopy(temp)) {
        Sys().RemoveFile(temp);
        return reopenOld();
    }
    if (Sys().FileAttributes(bak) != kInvalidAttributes && !Sys().RemoveFile(bak)) {
        Sys().RemoveFile(temp);
        ShowMessage(recovery ? 53 : 54);
        return reopenOld();
    }
    if (recovery) {
        // the damaged file stays as it is; the healthy copy takes the ".bak" name
        if (!Sys().RenameFile(temp, bak)) {
            Sys().RemoveFile(temp);
            ShowMessage(53);
            return 1;
        }
        ShowMessage(56, bak);
        return 0;
    }
    // the swap: the catalogue to ".bak", the new file to the catalogue's name; until the last
    // rename the old file keeps its name or the ".bak" name
    if (!Sys().RenameFile(CurrentPath, bak)) {
        Sys().RemoveFile(temp);
        ShowMessage(54);
        return reopenOld();
    }
    if (!Sys().RenameFile(temp, CurrentPath)) {
        ShowMessage(55, bak);
        return 1;
    }
    if (FileHooks.reopen) FileHooks.reopen(CurrentPath);
    return 0;
}

}  // namespace kv
