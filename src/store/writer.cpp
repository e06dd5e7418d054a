// Free space, raw record writes and the movie writers.
#include "store/writer.h"

#include <cstdio>

#include "base/messages.h"
#include "store/changes.h"
#include "store/productions.h"
#include "store/status.h"

namespace kv {

uint8_t MovieRecordBuffer[kMaxRecordLength + 4];
uint8_t SmallRecordBuffer[kMaxSettingRecord + 1];
CurrentRecord CurrentRecordArea;
StoreNotifications StoreNotify;

void LinkFreeNode(Handle node);

namespace {

constexpr uint32_t kMaxWrite = 6656;

FreeNode* Free(Handle h) { return At<FreeNode>(h); }

void DropFreeNode(Handle prev, Handle node) {
    if (prev == kNull) {
        Model.freeRecords = Free(node)->next;
    } else {
        Free(prev)->next = Free(node)->next;
    }
    ArenaFree(node, sizeof(FreeNode));
}

uint32_t Fail() {
    StatusWord |= kStatusFatalIo;
    return kWriteFailed;
}

// The search of AllocateFileSpace: an exact fit, else the smallest leftover of 2 or more. The
// space of a record being rewritten (`oldOffset`, already in the list) is never chosen: the
// old record must stand until its new form does.
Handle ChooseFree(uint32_t length, uint32_t oldOffset, Handle* prevOut) {
    Handle best = kNull, bestPrev = kNull, prev = kNull;
    uint32_t bestLeft = 0xFFFFFFFF;
    for (Handle h = Model.freeRecords; h != kNull; prev = h, h = Free(h)->next) {
        uint32_t l = Free(h)->length;
        if (oldOffset != 0 && Free(h)->offset == oldOffset) continue;
        if (l == length) {
            *prevOut = prev;
            return h;
        }
        if (l >= length + 2 && l - length < bestLeft) {
            best = h;
            bestPrev = prev;
            bestLeft = l - length;
        }
    }
    *prevOut = bestPrev;
    return best;
}

// The offset for a new record of `length` bytes: reused free space, or 0 for the end of the
// file; kPlaceFail when the free space could not be checked or prepared. When the space chosen
// is longer than the record, the free record of the bytes left behind it gets its word: at
// once, or, with `leftoverWord`, by the caller in the same write as the record's body.
uint32_t PlaceRecord(uint32_t length, uint32_t oldOffset, uint16_t* leftoverWord = nullptr) {
    if (leftoverWord) *leftoverWord = 0;
    Model.undoOffset = 0;  // no undo survives a placement
    Model.undoLength = 0;
    Handle prev;
    Handle chosen = ChooseFree(length, oldOffset, &prev);
    if (chosen == kNull) {
        // the last free record may end the file; it is cut off so the record lands there,
        // unless it is the old record itself, which stays until the new one stands after it
        Handle last = kNull, lastPrev = kNull;
        for (Handle h = Model.freeRecords; h != kNull; lastPrev = last, last = h, h = Free(h)->next) {}
        if (last != kNull && Free(last)->offset + Free(last)->length == CatalogueSize &&
            !(oldOffset != 0 && Free(last)->offset == oldOffset)) {
            if (TruncateAt(Free(last)->offset) == 0) DropFreeNode(lastPrev, last);
        }
        return 0;
    }
    FreeNode* f = Free(chosen);
    if (VerifyRecordWord(f->offset, FreeRecordWord(f->length))) return kPlaceFail;
    uint32_t at = f->offset;
    uint32_t left = f->length - length;
    if (at + f->length == CatalogueSize) {
        if (TruncateAt(at) == 0) DropFreeNode(prev, chosen);
        return 0;
    }
    if (left == 0) {
        DropFreeNode(prev, chosen);
        return at;
    }
    f->offset = at + length;
    f->length = static_cast<uint16_t>(left);
    // without this word the record written in front would be followed by stale bytes
    if (leftoverWord) {
        *leftoverWord = FreeRecordWord(left);
        return at;
    }
    uint8_t w[2];
    WriteU16(w, FreeRecordWord(left));
    if (WriteAt(&Catalogue, w, 2, f->offset)) return kPlaceFail;
    return at;
}

// Writes a record at its place. Inside the file the place is free space, whose record word
// stays until the rest of the new record (and the word of the free bytes behind it, when
// given) has landed; only then is the record's word written, alone, so that a write cut off
// part way leaves the free record as it was. At the end of the file the record goes out in
// one write.
uint8_t g_body[kMaxRecordLength + 4];

uint32_t WritePlaced(const uint8_t* buf, uint32_t length, uint32_t offset, uint16_t leftoverWord = 0) {
    if (offset < kHeaderSize) {
        ShowMessage(200, 3);
        return Fail();
    }
    if (offset > kMaxFileSize || length > kMaxFileSize - offset) {
        ShowMessage(69);
        return Fail();
    }
    if (length > 2 && offset + length <= CatalogueSize) {
        uint32_t body = length - 2;
        std::memcpy(g_body, buf + 2, body);
        if (leftoverWord) {
            WriteU16(g_body + body, leftoverWord);
            body += 2;
        }
        if (WriteAt(&Catalogue, g_body, body, offset + 2)) return Fail();
        if (WriteAt(&Catalogue, buf, 2, offset)) return Fail();
    } else if (WriteAt(&Catalogue, buf, length, offset)) {
        return Fail();
    }
    if (offset + length > CatalogueSize) CatalogueSize = offset + length;
    return offset;
}

// After a rewrite: the old record, whose space is already in the free list, becomes free space
// on disk, together with the free records beside it when they fit in one: its own word, and,
// when a free record before it takes it in, the merged word there. 0, or 1 on a failure
// (reported).
int FreeOldPlace(uint32_t oldOffset) {
    Handle prev = kNull, node = Model.freeRecords;
    while (node != kNull && Free(node)->offset != oldOffset) {
        prev = node;
        node = Free(node)->next;
    }
    if (node == kNull) return 0;  // not in the list: nothing to mark
    Handle target = node;
    uint32_t total = Free(node)->length;
    if (prev != kNull && Free(prev)->offset + Free(prev)->length == oldOffset &&
        Free(prev)->length + total <= kMaxRecordLength) {
        if (VerifyRecordWord(Free(prev)->offset, FreeRecordWord(Free(prev)->length))) return 1;
        target = prev;
        total += Free(prev)->length;
    }
    Handle next = Free(node)->next;
    bool absorbNext = next != kNull && oldOffset + Free(node)->length == Free(next)->offset &&
                      total + Free(next)->length <= kMaxRecordLength;
    if (absorbNext) {
        if (VerifyRecordWord(Free(next)->offset, FreeRecordWord(Free(next)->length))) return 1;
        total += Free(next)->length;
    }
    uint8_t w[2];
    if (target != node) {
        // its old word would show the old form to forced reading inside the merged record
        WriteU16(w, FreeRecordWord(Free(node)->length));
        if (WriteAt(&Catalogue, w, 2, oldOffset)) return 1;
    }
    WriteU16(w, FreeRecordWord(total));
    if (WriteAt(&Catalogue, w, 2, Free(target)->offset)) return 1;
    if (absorbNext) DropFreeNode(node, next);
    if (target == prev) {
        DropFreeNode(prev, node);
    }
    Free(target)->length = static_cast<uint16_t>(total);
    return 0;
}

}  // namespace

// Puts a free record node into the list in offset order.
void LinkFreeNode(Handle node) {
    Handle prev = kNull;
    for (Handle h = Model.freeRecords; h != kNull && Free(h)->offset < Free(node)->offset; h = Free(h)->next) prev = h;
    if (prev == kNull) {
        Free(node)->next = Model.freeRecords;
        Model.freeRecords = node;
    } else {
        Free(node)->next = Free(prev)->next;
        Free(prev)->next = node;
    }
}

int VerifyRecordWord(uint32_t offset, uint16_t expected) {
    if (InRecovery()) return 0;
    uint8_t w[2];
    if (ReadAt(w, 2, offset)) return 1;
    if (ReadU16(w) != expected) {
        ShowMessage(254, static_cast<int>(offset));
        return 1;
    }
    return 0;
}

uint32_t AllocateFileSpace(uint32_t length, uint32_t oldOffset) { return PlaceRecord(length, oldOffset); }

// ---------------------------------------------------------------------------------------------
// Changes of several writes
// ---------------------------------------------------------------------------------------------

// An intent goes at the end of the file, where it is cut off again once its change is complete
// (when nothing came after it), so that the free space and the places of records are what
// they would be without it.
uint32_t WriteIntent(const Intent& intent) {
    uint32_t at = CatalogueSize;
    uint8_t rec[kIntentRecordLength];
    BuildIntentRecord(rec, intent, at);
    return WritePlaced(rec, kIntentRecordLength, at);
}

int ClearIntent(uint32_t intentAt) {
    if (intentAt == 0) return 0;
    if (intentAt + kIntentRecordLength == CatalogueSize) return TruncateAt(intentAt);
    // without its name the bytes are free space like any other, wherever a later merge or
    // split of free records leaves them
    const uint8_t none[2] = {0, 0};
    if (WriteAt(&Catalogue, none, 2, intentAt + 2)) return 1;
    return FreeRecordAt(intentAt, kIntentRecordLength, kBitsFree);
}

uint32_t WriteWithReplaceIntent(const uint8_t* buf, uint32_t length, uint32_t oldOffset, uint16_t oldWord,
                                uint32_t* intentAt) {
    *intentAt = 0;
    if (length < 2 || length > kMaxRecordLength) {
        ShowMessage(200, 9);
        return Fail();
    }
    uint16_t leftover = 0;
    uint32_t at = PlaceRecord(length, oldOffset, &leftover);
    if (at == kPlaceFail) return Fail();
    if (at == 0) at = CatalogueSize;
    if (at < kHeaderSize) {
        ShowMessage(200, 3);
        return Fail();
    }
    if (at > kMaxFileSize || length > kMaxFileSize - at) {
        ShowMessage(69);
        return Fail();
    }
    // the record's bytes behind a free record word: inside the file the word of the free
    // space it takes stays, at the end the record goes out as a free record of its length
    std::memcpy(g_body + 2, buf + 2, length - 2);
    if (at + length <= CatalogueSize) {
        uint32_t body = length - 2;
        if (leftover) {
            WriteU16(g_body + 2 + body, leftover);
            body += 2;
        }
        if (body && WriteAt(&Catalogue, g_body + 2, body, at + 2)) return Fail();
    } else {
        WriteU16(g_body, FreeRecordWord(length));
        if (WriteAt(&Catalogue, g_body, length, at)) return Fail();
        CatalogueSize = at + length;
    }
    uint32_t intent = WriteIntent({kIntentReplace, oldOffset, oldWord, at, ReadU16(buf)});
    if (intent == kWriteFailed) return kWriteFailed;
    if (WriteAt(&Catalogue, buf, 2, at)) return Fail();
    *intentAt = intent;
    return at;
}

uint32_t RelocateRecord(const uint8_t* buf, uint32_t oldOffset, uint32_t oldLength, uint16_t kindBits) {
    uint32_t intent;
    uint32_t at = WriteWithReplaceIntent(buf, RecordLengthOf(ReadU16(buf)), oldOffset,
                                         static_cast<uint16_t>(kindBits + oldLength), &intent);
    if (at == kWriteFailed) return kWriteFailed;
    // without memory for its free node the old copy is still marked free on disk
    if (FreeReplacedRecord(oldOffset, oldLength, kindBits)) return kWriteFailed;
    MergeFreeRecords();  // a failed merge only leaves neighbouring free records apart
    if (ClearIntent(intent)) return kWriteFailed;
    return at;
}

uint32_t BeginRepointing(uint32_t oldOffset, uint32_t oldLength, uint32_t newOffset, uint32_t newLength) {
    if (oldOffset == 0 || oldOffset == newOffset) return 0;
    return WriteIntent({kIntentRepoint, oldOffset, static_cast<uint16_t>(kBitsPerson + oldLength), newOffset,
                        static_cast<uint16_t>(kBitsPerson + newLength)});
}

uint32_t WriteRecordAt(const void* buf, uint32_t length, uint32_t where) {
    if (where == kPlaceFail) return Fail();
    if (length == 0 || length > kMaxWrite) {
        ShowMessage(200, 9);
        return Fail();
    }
    uint32_t offset;
    uint16_t leftover = 0;
    if (where == kPlaceEnd) {
        offset = CatalogueSize;
    } else if (where == kPlaceChoose) {
        offset = PlaceRecord(length, 0, &leftover);
        if (offset == kPlaceFail) return Fail();
        if (offset == 0) offset = CatalogueSize;
    } else {
        offset = where;
        if (offset > CatalogueSize || length > CatalogueSize - offset) {
            ShowMessage(200, 3);
            return Fail();
        }
    }
    return WritePlaced(static_cast<const uint8_t*>(buf), length, offset, leftover);
}

int FreeRecordAt(uint32_t offset, uint32_t length, uint32_t mode) {
    uint16_t kindBits = static_cast<uint16_t>(mode & 0xFFFF);
    bool memoryOnly = (mode & kFreeMemoryOnly) != 0;
    bool noMerge = (mode & kFreeNoMerge) != 0;
    if (!memoryOnly && VerifyRecordWord(offset, static_cast<uint16_t>(length + kindBits))) return 1;
    Handle partner = kNull;
    bool before = false;  // this record precedes the partner
    for (Handle h = Model.freeRecords; h != kNull; h = Free(h)->next) {
        FreeNode* f = Free(h);
        if (f->offset < offset + length && offset < f->offset + f->length) {
            ShowMessage(200, 2);
            return 1;
        }
        if (!noMerge && f->length + length <= kMaxRecordLength) {
            if (f->offset + f->length == offset) {
                partner = h;
                break;
            }
            if (offset + length == f->offset) {
                partner = h;
                before = true;
                break;
            }
        }
        if (f->offset > offset) break;
    }
    uint8_t w[2];
    if (partner == kNull) {
        Handle n = ArenaAlloc(sizeof(FreeNode));
        if (n == kNull) return 1;
        Free(n)->offset = offset;
        Free(n)->length = static_cast<uint16_t>(length);
        LinkFreeNode(n);
        if (!memoryOnly) {
            WriteU16(w, FreeRecordWord(length));
            if (WriteAt(&Catalogue, w, 2, offset)) return 1;
        }
        return 0;
    }
    // The merged word alone would make the two one free record. Behind its neighbour the
    // record is marked free first all the same: inside the merged record its old word means
    // nothing to a load, but forced reading, which steps through free space, would take it
    // for the record again. In front of its neighbour the merged word replaces it anyway.
    FreeNode* f = Free(partner);
    if (!before && !memoryOnly) {
        WriteU16(w, FreeRecordWord(length));
        if (WriteAt(&Catalogue, w, 2, offset)) return 1;
    }
    if (VerifyRecordWord(f->offset, FreeRecordWord(f->length))) return 1;
    if (before) f->offset = offset;
    f->length = static_cast<uint16_t>(f->length + length);
    WriteU16(w, FreeRecordWord(f->length));
    return WriteAt(&Catalogue, w, 2, f->offset);
}

void MergeFreeRecords() {
    Handle h = Model.freeRecords;
    while (h != kNull) {
        FreeNode* f = Free(h);
        Handle next = f->next;
        if (next != kNull && f->offset + f->length == Free(next)->offset &&
            f->length + Free(next)->length <= kMaxRecordLength) {
            if (VerifyRecordWord(f->offset, FreeRecordWord(f->length))) return;
            uint32_t sum = f->length + Free(next)->length;
            f->next = Free(next)->next;
            ArenaFree(next, sizeof(FreeNode));
            f->length = static_cast<uint16_t>(sum);
            uint8_t w[2];
            WriteU16(w, FreeRecordWord(sum));
            if (WriteAt(&Catalogue, w, 2, f->offset)) return;
            continue;  // runs of three or more merge step by step
        }
        h = next;
    }
}

// ---------------------------------------------------------------------------------------------
// Movies
// ---------------------------------------------------------------------------------------------

Handle MakeMovieNode(const uint8_t* image, uint32_t fileOffset) {
    uint32_t length = RecordLengthOf(ReadU16(image));
    uint16_t word = ReadU16(image + kMovieWordAt);
    int n = image[kMovieStaffCountAt];
    uint32_t names = word & kMovieNamesLengthMask;
    const char* namesAt = reinterpret_cast<const char*>(image + kMovieHeadSize + kStaffEntrySize * n);
    Handle h = NewNamedNode(namesAt, kMovieKind, fileOffset, n);
    if (h == kNull) return kNull;
    MovieNode* m = At<MovieNode>(h);
    m->recordLength = static_cast<uint16_t>(length);
    m->fixedLength = static_cast<uint16_t>(kStaffEntrySize * n + names);
    m->infoHalf = image[kMovieInfoHalfAt];
    uint32_t summary = MovieRecordDate(ReadU16(image + kMovieDateAt), word);
    if (word & kMovieHasStaffMemo) summary |= kSummaryStaffMemo;
    if (word & kMovieDirectStaff) summary |= kSummaryDirectForm;
    summary |= static_cast<uint32_t>(image[kMovieGenreAt]) << kSummaryGenreShift;
    m->summary = summary;
    int year = FileProductionYear(namesAt + names);
    if (year < 0) {
        ArenaFree(h, MovieNodeSize(m));
        return kNull;
    }
    m->productionYear = static_cast<uint16_t>(year);
    std::memcpy(StaffAt(m, 0), image + kMovieHeadSize, kStaffEntrySize * n);
    return h;
}

Handle CommitMovie(uint32_t oldOffset, uint32_t oldLengthAndFlag) {
    bool rewrite = (oldLengthAndFlag >> 16) == 1;
    uint32_t oldLength = oldLengthAndFlag & 0xFFFF;
    uint8_t* image = MovieRecordBuffer;
    uint32_t length = RecordLengthOf(ReadU16(image));
    Handle node = MakeMovieNode(image, 0);
    if (node == kNull) return kNull;
    MovieNode* m = At<MovieNode>(node);
    LinkNamed(&Model.movieLists[SlotOfNames(m->names)], node, kMovieKind);
    for (int i = 0; i < m->staffCount; ++i) {
        Handle person = StaffPerson(m, i);
        EncodeStaffEntry(image + kMovieHeadSize + kStaffEntrySize * i, StaffType(m, i),
                         At<PersonNode>(person)->fileOffset);
        if (!AddAppearance(person, StaffType(m, i), node)) return kNull;
    }
    WriteU16(image + kMovieWordAt, static_cast<uint16_t>(ReadU16(image + kMovieWordAt) | kMovieDirectStaff));
    m->summary |= kSummaryDirectForm;

    uint32_t offset;
    if (rewrite) {
        // The new form goes elsewhere (never over the old record, which a write cut off part
        // way would leave in neither form); only once it stands does the old record become
        // free space.
        // A stop between the two would leave the movie twice; the intent written in between
        // has the next load free the old one.
        if (VerifyRecordWord(oldOffset, static_cast<uint16_t>(kBitsMovie + oldLength))) return kNull;
        uint32_t intent;
        offset = WriteWithReplaceIntent(image, length, oldOffset, static_cast<uint16_t>(kBitsMovie + oldLength), &intent);
        m->fileOffset = offset;
        if (offset == kWriteFailed) return kNull;
        if (FreeOldPlace(oldOffset)) return kNull;
        if (ClearIntent(intent)) return kNull;
    } else {
        offset = WriteRecordAt(image, length, kPlaceChoose);
        m->fileOffset = offset;
        if (offset == kWriteFailed) return kNull;
    }
    MergeFreeRecords();
    ++Model.genreCodeCounts[MovieGenre(m)];
    if (!rewrite && ++Model.movieCount == 1 && StoreNotify.firstMovie) StoreNotify.firstMovie();
    if (Model.viewingDatesBuilt) ViewingDateIndexAdd(node);
    if (!rewrite) AnnounceStoreChange(kMovieAdded, node);
    return node;
}

Handle RewriteMovie(Handle movie) {
    MovieNode* m = At<MovieNode>(movie);
    uint32_t offset = m->fileOffset, length = m->recordLength;
    if (FreeRecordAt(offset, length, kFreeMemoryOnly | kFreeNoMerge)) return kNull;
    RemoveMovieNode(movie);
    Handle node = CommitMovie(offset, length | 0x10000);
    if (node != kNull) AnnounceStoreChange(kMovieChanged, node, movie);
    return node;
}

void RemoveMovieNode(Handle movie) {
    MovieNode* m = At<MovieNode>(movie);
    if (Model.viewingDatesBuilt && !ViewingDateIndexRemove(movie)) {
        ShowMessage(200, 26);
        return;
    }
    --Model.genreCodeCounts[MovieGenre(m)];
    for (int i = 0; i < m->staffCount; ++i) RemoveAppearances(StaffPerson(m, i), movie);
    // the display history and the windows that hold the movie let it go
    AnnounceStoreChange(kMovieRemoved, movie);
    UnlinkNode(&Model.movieLists[SlotOfNames(m->names)], movie, MovieNodeSize(m));
}

int DeleteMovie(Handle movie) {
    if (InRecovery() || (StatusWord & kStatusMemoEditing) || movie == kNull) return 1;
    MovieNode* m = At<MovieNode>(movie);
    if (ShowMessage(33, MovieTitle(m)) != ReplyAccept) return 1;
    uint32_t offset = m->fileOffset, length = m->recordLength;
    bool shown = false;
    Handle select = StoreNotify.selectionAfterDelete ? StoreNotify.selectionAfterDelete(movie, &shown) : kNull;
    // The record becomes free space first; only then are the person handles (which undo needs)
    // written over its staff area, so a stop in between never leaves a movie with broken staff.
    // A record that could not be freed (no memory for its node, or a check or write that
    // failed, each reported where it was found) is still the movie: it stays in the model,
    // and the undo slot keeps what it held.
    if (FreeRecordAt(offset, length, kBitsMovie)) {
        if (StatusWord & kStatusFatalIo) Sys().FatalExit(1);
        return 1;
    }
    Model.undoOffset = offset;
    Model.undoLength = length;
    if (m->staffCount &&
        WriteAt(&Catalogue, StaffAt(m, 0), kStaffEntrySize * m->staffCount, offset + kMovieHeadSize)) {
        Model.undoOffset = 0;
        Model.undoLength = 0;
    }
    RemoveMovieNode(movie);
    --Model.movieCount;
    if (StoreNotify.afterDelete) StoreNotify.afterDelete(Model.movieCount == 0, shown, select);
    if (StatusWord & kStatusFatalIo) Sys().FatalExit(1);
    return 0;
}

Handle UndoDelete() {
    if (Model.undoOffset == 0) return kNull;
    uint32_t length = Model.undoLength;
    if (ReadAt(MovieRecordBuffer, length, Model.undoOffset)) return kNull;
    WriteU16(MovieRecordBuffer, static_cast<uint16_t>(kBitsMovie + length));
    Handle node = CommitMovie(0, 0);
    if (node != kNull && StoreNotify.showMovie) StoreNotify.showMovie(node);
    return node;
}

int ReadMovieFixedPart(uint8_t* buf, Handle movie, Handle person) {
    MovieNode* m = At<MovieNode>(movie);
    uint32_t n5 = kStaffEntrySize * m->staffCount;
    if (ReadAt(buf, kMovieHeadSize + n5, m->fileOffset)) return -1;
    uint16_t word = ReadU16(buf + kMovieWordAt);
    bool agree = ReadU16(buf) == m->recordLength && buf[kMovieStaffCountAt] == m->staffCount &&
                 buf[kMovieInfoHalfAt] == m->infoHalf && buf[kMovieGenreAt] == MovieGenre(m) &&
                 n5 + (word & kMovieNamesLengthMask) == m->fixedLength &&
                 MovieRecordDate(ReadU16(buf + kMovieDateAt), word) == MovieDate(m);
    if (agree) return static_cast<int>(n5);
    char text[400];
    if (person != kNull) {
        std::snprintf(text, sizeof text, "名前情報\n    名前:%s\n    題名:%s", PersonName(At<PersonNode>(person)),
                      MovieTitle(m));
    } else {
        std::snprintf(text, sizeof text, "ジャンル変更%s\n    題名:%s", "", MovieTitle(m));
    }
    ShowMessage(46, text);
    return -2;
}

int ReadMovieInfo(CurrentRecord* out, Handle movie, int mode) {
    MovieNode* m = At<MovieNode>(movie);
    out->infoLength = out->supplementAt = out->imageNameAt = out->staffMemoLength = 0;
    out->flags = 0;
    out->text[0] = 0;
    uint32_t start = m->fileOffset + kMovieHeadSize + m->fixedLength;
    uint32_t rest = m->recordLength - kMovieHeadSize - m->fixedLength;
    uint32_t info = 2u * m->infoHalf + 1;
    if (info > rest) info = rest;
    bool block = (m->summary & kSummaryStaffMemo) != 0;
    uint32_t count = mode == 0 ? rest : info + (block && rest >= info + 2 ? 2 : 0);
    if (ReadAt(out->text, count, start)) return 1;
    uint32_t d = 0;
    if (block && count >= info + 2) {
        d = StaffMemoBlockLength(reinterpret_cast<uint8_t*>(out->text + info));
        if (d > rest - info) d = rest - info;
        if (mode == 1 && d > 2) {
            if (ReadAt(out->text + info + 2, d - 2, kCurrentPosition)) return 1;
            count = info + d;
        }
    }
    out->text[count] = 0;
    out->infoLength = static_cast<uint16_t>(info + d);
    out->staffMemoLength = static_cast<uint16_t>(d);
    // the first string: year and country, and after a TAB the supplementary information
    char* first = out->text;
    size_t firstLength = strnlen(first, info);
    if (firstLength + 1 < info && first[firstLength + 1] != 0) {
        out->flags |= kHasImageName;
        if (Model.imageFolder != kNull) out->imageNameAt = static_cast<uint16_t>(firstLength + 1);
    }
    for (size_t i = 0; i < firstLength; ++i) {
        if (first[i] == '\t') {
            if (i + 1 < firstLength) {
                first[i] = 0;
                out->flags |= kHasSupplement;
                out->supplementAt = static_cast<uint16_t>(i + 1);
            }
            break;
        }
    }
    return 0;
}

int ReadPersonInfo(Handle person, char* buf) {
    PersonNode* p = At<PersonNode>(person);
    buf[0] = 0;
    if (p->infoLength == 0 || p->fileOffset == 0) return 0;
    uint32_t at = p->fileOffset + 2 + p->readingLength + static_cast<uint32_t>(std::strlen(PersonName(p))) + 1;
    if (ReadAt(buf, p->infoLength, at)) return -1;
    buf[p->infoLength] = 0;
    return p->infoLength;
}

}  // namespace kv
