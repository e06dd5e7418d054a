// The load pass: the record walk, the record readers, the checks of strings, and the
// resolution of references afterwards.
#include "store/loader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "index/dates.h"
#include "platform/platform.h"
#include "base/messages.h"
#include "base/text.h"
#include "store/file.h"
#include "store/model.h"
#include "store/productions.h"
#include "store/status.h"
#include "store/writer.h"

namespace kv {

int LightErrorCount = 0;
void (*LightErrorObserver)(int code, const char* text) = nullptr;
uint32_t MoviesRead = 0;
int IntentsFinished = 0;

namespace {

// One record at a time, followed by two zero bytes so that texts running to the record's end
// read as NUL-terminated.
uint8_t g_record[kMaxRecordLength + 8];

// The load-time offset table: (person handle, record offset) pairs in blocks of 4096. Records
// are read in file order, so each block is ascending and covers higher offsets than the blocks
// made before it; the newest block comes first.
constexpr int kPairsPerBlock = 4096;
struct OffsetPair {
    Handle person;
    uint32_t offset;
};
struct OffsetBlock {
    OffsetBlock* next;
    uint32_t count;
    OffsetPair pairs[kPairsPerBlock];
};
OffsetBlock* g_offsets = nullptr;
// The blocks again in the order they were made (ascending offsets), to find the one block
// that can hold an offset by a binary search instead of a walk through all of them.
std::vector<OffsetBlock*> g_offsetIndex;

// Nodes read but not yet linked: each slot's nodes in file order. They are put into their
// sorted places in one pass after the walk (see LinkReadNodes).
// A node read and waiting for its slot's sort, with the start of its key taken while the node
// was at hand: the sort then reads the nodes themselves only to break ties.
struct PendingNode {
    uint64_t prefix;
    Handle node;
};
std::vector<PendingNode> g_pendingMovies[kSlotCount];
std::vector<PendingNode> g_pendingPersons[kSlotCount];
// Alias groups waiting for their members, the newest first.
Handle g_pendingAliases = kNull;
// Image folder records met before the last one (a stop between writing a new one and freeing
// the old one leaves two): freed after the walk.
struct StrayRecord {
    uint32_t offset, length;
};
StrayRecord g_strayFolders[8];
int g_strayFolderCount = 0;
// The last node of the free record list: records are read in file order, so a free record
// can only join the one before it, and new ones go at the end.
Handle g_lastFree = kNull;

// Intent records met in the walk: changes a stop left unfinished, finished by this load.
struct FoundIntent {
    Intent intent;
    uint32_t at;
};
constexpr int kMaxIntents = 16;
FoundIntent g_intents[kMaxIntents];
int g_intentCount = 0;

void FreeOffsetTable() {
    while (g_offsets) {
        OffsetBlock* next = g_offsets->next;
        Sys().FreeMemory(g_offsets);
        g_offsets = next;
    }
    g_offsetIndex.clear();
}

bool AddOffset(Handle person, uint32_t offset) {
    if (!g_offsets || g_offsets->count == kPairsPerBlock) {
        auto* b = static_cast<OffsetBlock*>(AllocBlock(sizeof(OffsetBlock)));
        if (!b) return false;
        try {
            g_offsetIndex.push_back(b);
        } catch (const std::bad_alloc&) {
            Sys().FreeMemory(b);
            ReportNoMemory();
            return false;
        }
        b->next = g_offsets;
        b->count = 0;
        g_offsets = b;
    }
    g_offsets->pairs[g_offsets->count++] = {person, offset};
    return true;
}

// The person whose record starts at `offset`: a binary search within the newest block whose
// first offset is not above it.
Handle SearchBlocks(uint32_t offset) {
    size_t lo = 0, hi = g_offsetIndex.size();
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        if (g_offsetIndex[mid]->pairs[0].offset <= offset) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    if (lo == 0) return kNull;
    const OffsetBlock* b = g_offsetIndex[lo - 1];
    uint32_t first = 0, last = b->count;
    while (first < last) {
        uint32_t mid = (first + last) / 2;
        if (b->pairs[mid].offset < offset) {
            first = mid + 1;
        } else {
            last = mid;
        }
    }
    return first < b->count && b->pairs[first].offset == offset ? b->pairs[first].person : kNull;
}

// A hash index over the table, made once the walk is done: a staff reference then costs one
// or two memory accesses instead of a dozen steps of a binary search. Without memory for it
// the blocks are searched.
OffsetPair* g_hash = nullptr;
uint32_t g_hashMask = 0;

uint32_t HashOf(uint32_t offset) { return (offset * 2654435761u) >> 7; }

void BuildOffsetHash() {
    uint32_t persons = 0;
    for (const OffsetBlock* b : g_offsetIndex) persons += b->count;
    uint32_t capacity = 1024;
    while (capacity < 2 * persons) capacity *= 2;
    g_hash = static_cast<OffsetPair*>(Sys().AllocMemory(capacity * sizeof(OffsetPair)));
    if (!g_hash) return;
    g_hashMask = capacity - 1;
    for (const OffsetBlock* b : g_offsetIndex) {
        for (uint32_t i = 0; i < b->count; ++i) {
            uint32_t at = HashOf(b->pairs[i].offset) & g_hashMask;
            while (g_hash[at].offset != 0) at = (at + 1) & g_hashMask;
            g_hash[at] = b->pairs[i];
        }
    }
}

void FreeOffsetHash() {
    if (g_hash) Sys().FreeMemory(g_hash);
    g_hash = nullptr;
}

Handle FindPersonAt(uint32_t offset) {
    if (!g_hash) return SearchBlocks(offset);
    if (offset == 0) return kNull;
    for (uint32_t at = HashOf(offset) & g_hashMask;; at = (at + 1) & g_hashMask) {
        if (g_hash[at].offset == offset) return g_hash[at].person;
        if (g_hash[at].offset == 0) return kNull;
    }
}

// The first eight bytes of a name key as one number, so that most comparisons of the sort need
// not look at the nodes.
uint64_t KeyPrefix(const char* names) {
    uint64_t v = 0;
    int i = 0, nuls = 0;
    for (; i < 8 && nuls < 2; ++i) {
        unsigned char c = static_cast<unsigned char>(names[i]);
        v = (v << 8) | c;
        if (c == 0) ++nuls;
    }
    return v << (8 * (8 - i));
}

// Compares two pending nodes' keys: their prefixes, and the names themselves when those are equal.
template <class Node>
int ComparePending(const PendingNode& a, const PendingNode& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix ? -1 : 1;
    return CompareNames(At<Node>(a.node)->names, At<Node>(b.node)->names);
}

// Sorts a slot's nodes by key, keeping file order among equals. A slot read from an optimised
// file is in descending order already and is only turned round.
template <class Node>
void SortSlot(std::vector<PendingNode>& nodes) {
    size_t n = nodes.size();
    if (n < 2) return;
    bool descending = true;
    for (size_t i = 1; i < n && descending; ++i) descending = ComparePending<Node>(nodes[i - 1], nodes[i]) >= 0;
    if (descending) {
        std::reverse(nodes.begin(), nodes.end());
        // runs of equal keys were turned round too: back to file order
        for (size_t i = 0; i < n;) {
            size_t j = i + 1;
            while (j < n && ComparePending<Node>(nodes[i], nodes[j]) == 0) ++j;
            std::reverse(nodes.begin() + static_cast<long>(i), nodes.begin() + static_cast<long>(j));
            i = j;
        }
        return;
    }
    // stable_sort works in place when it cannot have its buffer: it never throws for memory
    std::stable_sort(nodes.begin(), nodes.end(), [](const PendingNode& a, const PendingNode& b) {
        return ComparePending<Node>(a, b) < 0;
    });
}

// Empties a vector and gives its memory back (swapping never allocates).
void Release(std::vector<PendingNode>& v) { std::vector<PendingNode>().swap(v); }

// Links the nodes read into their slot lists in the order that inserting them one by one in
// file order gives: ascending names; equal movies in file order; of equal persons the first
// read, then the later ones each placed directly after that first one (so newest first).
// Needs no memory of its own.
void LinkReadNodes() {
    for (int s = 0; s < kSlotCount; ++s) {
        std::vector<PendingNode>& movies = g_pendingMovies[s];
        SortSlot<MovieNode>(movies);
        Handle prev = kNull;
        for (const PendingNode& m : movies) {
            LinkAfter(&Model.movieLists[s], prev, m.node);
            prev = m.node;
        }
        Release(movies);

        std::vector<PendingNode>& persons = g_pendingPersons[s];
        SortSlot<PersonNode>(persons);
        for (size_t i = 0; i < persons.size();) {
            size_t j = i + 1;
            while (j < persons.size() && ComparePending<PersonNode>(persons[i], persons[j]) == 0) ++j;
            std::reverse(persons.begin() + static_cast<long>(i) + 1, persons.begin() + static_cast<long>(j));
            i = j;
        }
        prev = kNull;
        for (const PendingNode& p : persons) {
            LinkAfter(&Model.personLists[s], prev, p.node);
            prev = p.node;
        }
        Release(persons);
    }
}

// Appends a node to its pending slot; false when memory ran out.
bool Pend(std::vector<PendingNode>& slot, Handle node, const char* names) {
    try {
        slot.push_back({KeyPrefix(names), node});
        return true;
    } catch (const std::bad_alloc&) {
        ReportNoMemory();
        return false;
    }
}

void DropPendingNodes() {
    for (int s = 0; s < kSlotCount; ++s) {
        Release(g_pendingMovies[s]);
        Release(g_pendingPersons[s]);
    }
    g_pendingAliases = kNull;
    g_lastFree = kNull;
    g_strayFolderCount = 0;
    g_intentCount = 0;
}

int Invalid() { return InRecovery() ? 0 : -1; }

void DefinitionError(const char* label, uint32_t offset, const char* name) {
    char text[128];
    int cut = static_cast<int>(WholeCharPrefix(name, 40));
    std::snprintf(text, sizeof text, "%s定義(0x%X) : %.*s", label, offset, cut, name);
    ReportLightError(42, text);
}

int ReadFree(uint32_t offset, uint32_t length) {
    if (InRecovery()) return 0;  // free space is scanned like damage, never trusted
    if (length == kIntentRecordLength) {
        // an intent stays out of the free list (nothing may be written over it) until the
        // load has finished its change
        uint8_t rec[kIntentRecordLength];
        Intent intent;
        if (ReadAt(rec, kIntentRecordLength, offset)) return -3;
        if (ParseIntentRecord(rec, offset, &intent)) {
            if (g_intentCount < kMaxIntents) g_intents[g_intentCount++] = {intent, offset};
            return static_cast<int>(length);
        }
    }
    // the previous free record, when it ends here, takes this one in
    Handle last = g_lastFree;
    if (last != kNull) {
        FreeNode* f = At<FreeNode>(last);
        if (f->offset + f->length == offset && f->length + length <= kMaxRecordLength) {
            f->length = static_cast<uint16_t>(f->length + length);
            uint8_t w[2];
            WriteU16(w, FreeRecordWord(f->length));
            if (WriteAt(&Catalogue, w, 2, f->offset)) return -3;
            return static_cast<int>(length);
        }
    }
    Handle n = ArenaAlloc(sizeof(FreeNode));
    if (n == kNull) return -2;
    At<FreeNode>(n)->offset = offset;
    At<FreeNode>(n)->length = static_cast<uint16_t>(length);
    if (last == kNull) {
        Model.freeRecords = n;
    } else {
        At<FreeNode>(last)->next = n;
    }
    g_lastFree = n;
    return static_cast<int>(length);
}

int ReadPerson(uint32_t offset, uint32_t length) {
    const char* text = reinterpret_cast<const char*>(g_record + 2);
    uint32_t names = CheckNames(text, length - 2, true);
    if (names == 0) return Invalid();
    uint32_t info = length - 2 - names;
    if (InRecovery() && info && CheckText(text + names, info + 1, 0x10)) return 0;
    Handle node = NewNamedNode(text, kPersonKind, offset, 0);
    if (node == kNull) return -2;
    At<PersonNode>(node)->infoLength = static_cast<uint16_t>(info);
    if (!Pend(g_pendingPersons[SlotOfNames(text)], node, At<PersonNode>(node)->names)) return -2;
    if (info) MarkItemsUsed(g_record + 2 + names, info);
    if (!AddOffset(node, offset)) return -2;
    return static_cast<int>(length);
}

int ReadAlias(uint32_t offset, uint32_t length) {
    if (InRecovery() || (length - 2) % kAliasMemberSize) return Invalid();
    int n = static_cast<int>((length - 2) / kAliasMemberSize);
    if (n > 1) {
        Handle g = ArenaAlloc(AliasGroupSize(n));
        if (g == kNull) return -2;
        AliasGroup* a = At<AliasGroup>(g);
        a->fileOffset = offset;
        a->memberCount = static_cast<uint16_t>(n);
        a->next = g_pendingAliases;
        g_pendingAliases = g;
    }
    return static_cast<int>(length);
}

int ReadDefinition(uint32_t offset, uint32_t length) {
    uint16_t word = ReadU16(g_record);
    if (length - 3 <= 1) return Invalid();
    char name[kMaxDefinitionName + 8];
    uint32_t nameLength = length - 4;
    std::memcpy(name, g_record + 4, nameLength);
    name[nameLength] = 0;
    if (InRecovery() && CheckText(name, nameLength + 1, 0)) return 0;
    uint8_t c = g_record[2];
    uint16_t codeWord = ReadU16(g_record + 2);
    if (word & kDefinitionFamilyBit) {
        bool item = (c & kDetailItemBit) != 0;
        const char* label = item ? "詳細項目名" : "スタッフ種別名";
        if ((!item && c > 0x3F) || (item && (c & 7) == 0)) {
            DefinitionError(label, offset, name);
            return static_cast<int>(length);
        }
        DefinitionTable* t = !item ? &Model.staffTypes : (c & kPersonItemBit) ? &Model.personItems : &Model.movieItems;
        int result;
        Handle node = InsertDefinition(t, name, codeWord, &result);
        if (result == -3) return -2;
        if (result != 0) {
            DefinitionError(label, offset, name);
            return static_cast<int>(length);
        }
        Model.usage[c & t->codeMask] |= t->definedBit;
        DefinitionNode* d = At<DefinitionNode>(node);
        d->fileOffset = offset;
        d->code = c;
        d->order = g_record[3];
        d->recordLength = static_cast<uint8_t>(length);
        return static_cast<int>(length);
    }
    // a genre
    if (c == 0 || ((c & 0xF0) && (c & 0x0F))) {
        DefinitionError("ジャンル名", offset, name);
        return static_cast<int>(length);
    }
    GenreLevel& level = Model.genres[(c & 0x0F) ? 1 : 0];
    int number = (c & 0x0F) ? c : c >> 4;
    if (FindGenreByName(level.byNumber, name) <= kMaxGenres || level.byNumber[number] != kNull) {
        DefinitionError("ジャンル名", offset, name);
        return static_cast<int>(length);
    }
    Handle node = NewDefinitionNode(name);
    if (node == kNull) return -2;
    DefinitionNode* d = At<DefinitionNode>(node);
    d->fileOffset = offset;
    d->code = c;
    d->order = g_record[3];
    d->recordLength = static_cast<uint8_t>(length);
    level.byNumber[number] = node;
    // after every genre of a lower order, before those of an equal or higher one
    int at = 0;
    while (at < level.count && At<DefinitionNode>(level.byOrder[at])->order < d->order) ++at;
    for (int i = level.count; i > at; --i) level.byOrder[i] = level.byOrder[i - 1];
    level.byOrder[at] = node;
    ++level.count;
    return static_cast<int>(length);
}

int ReadSetting(uint32_t offset, uint32_t length) {
    char text[kMaxSettingRecord + 8];
    uint32_t textLength = length - 4;
    if (length >= 4) std::memcpy(text, g_record + 4, textLength);
    text[length >= 4 ? textLength : 0] = 0;
    if (g_record[2] == kSettingImageFolder) {
        if (length - 3 <= 1) {
            DefinitionError("画像フォルダ", offset, text);
            return static_cast<int>(length);
        }
        if (InRecovery() && Sys().FileAttributes(text) == kInvalidAttributes) return 0;
        Handle copy = ArenaAlloc(textLength + 1);
        if (copy == kNull) return -2;
        std::memcpy(ArenaPtr(copy), text, textLength + 1);
        if (Model.imageFolder != kNull) {
            // the record written last stands after the one it replaces
            ArenaFree(Model.imageFolder, Model.imageFolderLength);
            if (Model.imageFolderOffset && g_strayFolderCount < 8)
                g_strayFolders[g_strayFolderCount++] = {Model.imageFolderOffset, Model.imageFolderLength + 3};
        }
        Model.imageFolder = copy;
        Model.imageFolderLength = textLength + 1;
        Model.imageFolderOffset = offset;
        return static_cast<int>(length);
    }
    if (InRecovery()) return 0;
    if (textLength + 1 < 2 || textLength + 1 > 32 || length < 4) {
        DefinitionError("フォント名", offset, text);
        return static_cast<int>(length);
    }
    uint8_t id = g_record[3];
    Handle font = FindFontByFace(text);
    if (font == kNull) font = FindFontById(id);
    if (font == kNull) font = AddFont(text);
    if (font == kNull) return -2;
    FontNode* f = At<FontNode>(font);
    if (f->id != 255) {
        DefinitionError("フォント名", offset, text);
        return static_cast<int>(length);
    }
    f->recordOffset = offset;
    f->recordLength = static_cast<uint8_t>(length);
    f->id = id;
    return static_cast<int>(length);
}

// The strict date check of forced reading: with a day of 0 read as 1 (and then a month of 0
// read as 1) the date must exist and not lie after today.
bool DateAcceptable(uint16_t dateWord, uint16_t movieWord) {
    int day = (movieWord & kMovieDayMask) >> kMovieDayShift;
    if (day == 0 && dateWord == 0) return true;
    int year = dateWord >> 4, month = dateWord & 0xF;
    if (day == 0) {
        day = 1;
        if (month == 0) month = 1;
    }
    if (!IsValidDate(year, month, day)) return false;
    return PackDate(year, month, day) <= TodayDate();
}

int ReadMovie(uint32_t offset, uint32_t length) {
    if (length < kMovieHeadSize) return Invalid();
    uint8_t* r = g_record;
    uint16_t word = ReadU16(r + kMovieWordAt);
    uint32_t n = r[kMovieStaffCountAt];
    uint32_t t = r[kMovieInfoHalfAt];
    uint32_t names = word & kMovieNamesLengthMask;
    int64_t remaining = static_cast<int64_t>(length) - names - kStaffEntrySize * n - kMovieHeadSize;
    if (remaining <= 0 || remaining - (2 * t + 1) < 0) return Invalid();
    remaining -= 2 * t + 1;
    bool block = (word & kMovieHasStaffMemo) != 0;
    if (block && !(remaining >= 6 && n != 0)) {
        if (!InRecovery()) return -1;
        block = false;
    }
    const char* namesAt = reinterpret_cast<const char*>(r + kMovieHeadSize + kStaffEntrySize * n);
    if (CheckNames(namesAt, names, false) == 0) return Invalid();
    const uint8_t* info = reinterpret_cast<const uint8_t*>(namesAt) + names;
    const uint8_t* blockAt = info + 2 * t + 1;
    uint32_t d = 0;
    if (block) {
        d = StaffMemoBlockLength(blockAt);
        if (d < kMinStaffMemoBlock || d > remaining) {
            if (!InRecovery()) return -1;
            block = false;
            d = 0;
        }
    }
    remaining -= d;
    if (!block) word &= static_cast<uint16_t>(~kMovieHasStaffMemo);
    uint32_t infoLength = 2 * t + 1;
    size_t firstLength = strnlen(reinterpret_cast<const char*>(info), infoLength);
    if (InRecovery()) {
        if (!DateAcceptable(ReadU16(r + kMovieDateAt), word)) return 0;
        bool direct = (word & kMovieDirectStaff) != 0;
        for (uint32_t i = 0; i < n; ++i) {
            const uint8_t* e = r + kMovieHeadSize + kStaffEntrySize * i;
            if (!direct && (e[0] & 0x3F) >= kSlotCount) return 0;
            StaffEntry s = DecodeStaffEntry(e, direct);
            if (s.offset < kHeaderSize || s.offset >= CatalogueSize) return 0;
        }
        if (firstLength == infoLength) return 0;  // no NUL in the information part
        const char* first = reinterpret_cast<const char*>(info);
        const char* tab = static_cast<const char*>(std::memchr(first, '\t', firstLength));
        if (tab) {
            // the text before the TAB, NUL-terminated for the check (the part is at most 511 bytes)
            char head[512];
            size_t headLength = static_cast<size_t>(tab - first);
            std::memcpy(head, first, headLength);
            head[headLength] = 0;
            if (CheckText(head, static_cast<uint32_t>(headLength) + 1, 0)) return 0;
            if (CheckText(tab + 1, static_cast<uint32_t>(first + firstLength - tab), 0x20)) return 0;
        } else if (CheckText(first, static_cast<uint32_t>(firstLength) + 1, 0)) {
            return 0;
        }
        if (firstLength + 1 < infoLength) {
            if (info[infoLength - 1] != 0) return 0;
            // the bytes between the first NUL and the last byte, less one padding NUL when the
            // byte before the last is NUL too (that byte lies among them, not at the first NUL)
            uint32_t end = infoLength - 1;
            if (info[end - 1] == 0 && end - 1 > firstLength) --end;
            uint32_t between = end - static_cast<uint32_t>(firstLength) - 1;
            if (between && CheckText(first + firstLength + 1, between + 1, 0)) return 0;
        }
        if (remaining > 0) {
            // the memo runs to the record's end, followed by the buffer's zero bytes
            if (CheckText(reinterpret_cast<const char*>(blockAt + d), static_cast<uint32_t>(remaining) + 1, 0xC0))
                return 0;
        }
    }
    WriteU16(r + kMovieWordAt, word);
    Handle node = MakeMovieNode(r, offset);
    if (node == kNull) return -2;
    const char* key = At<MovieNode>(node)->names;
    if (!Pend(g_pendingMovies[SlotOfNames(key)], node, key)) return -2;
    uint8_t genre = r[kMovieGenreAt];
    ++Model.genreCodeCounts[genre];
    Model.usage[genre >> 4] |= kUsageGenreUsed;
    Model.usage[16 + (genre & 0x0F)] |= kUsageGenreUsed;
    const uint8_t* tab = static_cast<const uint8_t*>(std::memchr(info, '\t', firstLength));
    if (tab) MarkItemsUsed(tab + 1, static_cast<uint32_t>(info + firstLength - tab - 1));
    ++MoviesRead;
    return static_cast<int>(length);
}

}  // namespace

uint32_t CheckNames(const char* text, uint32_t length, bool person) {
    const char* nul = static_cast<const char*>(std::memchr(text, 0, length));
    if (!nul) return 0;
    uint32_t reading = static_cast<uint32_t>(nul - text) + 1;
    if (reading < 2 || reading > 255) return 0;
    const char* name = nul + 1;
    const char* end = static_cast<const char*>(std::memchr(name, 0, length - reading));
    if (!end) return 0;
    uint32_t nameLength = static_cast<uint32_t>(end - name) + 1;
    if (nameLength < 2) return 0;
    if (InRecovery()) {
        if (CheckText(name, nameLength, 0)) return 0;
        for (const char* p = text; p < nul; ++p) {
            unsigned char c = static_cast<unsigned char>(*p);
            bool ok = (c >= 0x20 && c <= 0x7E) || (c >= 0xB1 && c <= 0xDF);
            if (!person && (c == ' ' || (c >= 'a' && c <= 'z'))) ok = false;
            if (!ok) return 0;
        }
    }
    return reading + nameLength;
}

int CheckText(const char* text, uint32_t length, unsigned mode) {
    if (length == 0 || text[length - 1] != 0) return 1;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    uint32_t end = length - 1;
    for (uint32_t i = 0; i < end; ++i) {
        unsigned char c = p[i];
        if (IsLeadByte(c) && i + 1 < end) {
            ++i;  // a double-byte pair is always accepted
            continue;
        }
        if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA1 && c <= 0xDF)) continue;
        if (c >= 0x7F) return 1;
        if (!(mode & 0xF0)) return 1;
        if (c == '\t' && (mode & 0x40)) continue;
        if (mode & 0x80) {
            if (c == '\n') continue;
            if (c == '\r' && i + 1 < end && p[i + 1] == '\n') {
                ++i;
                continue;
            }
        }
        if ((mode & 0x20) && c >= 0x10 && c <= 0x17) continue;
        if ((mode & 0x10) && !(mode & 0x20) && (c == 0x10 || (c >= 0x19 && c <= 0x1F))) continue;
        return 1;
    }
    return 0;
}

void ReportLightError(int code, const char* text) {
    if (InRecovery()) return;
    if (LightErrorObserver) LightErrorObserver(code, text);
    if (++LightErrorCount <= 5) ShowMessage(code, text);
}

int ReadRecord(uint32_t offset) {
    if (offset + 2 > CatalogueSize || offset + 2 < offset) return Invalid();
    if (ReadAt(g_record, 2, offset)) return -3;
    uint16_t word = ReadU16(g_record);
    if (!RecordWordValid(word, offset, CatalogueSize)) return Invalid();
    uint32_t length = RecordLengthOf(word);
    int kind = RecordKindOf(word);
    if (kind == kKindFree) return ReadFree(offset, length);
    if (length == 2 && kind >= kKindPerson && kind <= kKindSetting) return Invalid();
    if (length > 2 && ReadAt(g_record + 2, length - 2, offset + 2)) return -3;
    g_record[length] = g_record[length + 1] = 0;
    switch (kind) {
    case kKindMovie: return ReadMovie(offset, length);
    case kKindPerson: return ReadPerson(offset, length);
    case kKindAlias: return ReadAlias(offset, length);
    case kKindDefinition: return ReadDefinition(offset, length);
    case kKindSetting: return ReadSetting(offset, length);
    default: return Invalid();
    }
}

namespace {

bool InFreshGroup(Handle person, const Handle* members, int count) {
    for (int i = 0; i < count; ++i) {
        if (members[i] == person) return true;
    }
    return false;
}

// Whether an alias record is a leftover copy of a group resolved before it: its first member
// leads that group and its members with appearances are the group's members, in order. A
// stop between writing a shortened record and freeing the old one leaves two such records.
bool IsLeftoverCopy(const uint8_t* rec, int n) {
    Handle first = FindPersonAt(ReadU32(rec + 3));
    if (first == kNull || (At<PersonNode>(first)->aliasFlags & kAliasFirst) == 0) return false;
    Handle g = AliasGroupOf(first);
    if (g == kNull || AliasMember(At<AliasGroup>(g), 0) != first) return false;
    const AliasGroup* group = At<AliasGroup>(g);
    Handle seen[kMaxAliasMembers + 1];
    int matched = 0;
    for (int i = 0; i < n; ++i) {
        Handle p = FindPersonAt(ReadU32(rec + 3 + kAliasMemberSize * i));
        if (p == kNull || InFreshGroup(p, seen, i)) return false;
        seen[i] = p;
        if (At<PersonNode>(p)->appearances == kNull) continue;
        if (matched == group->memberCount || AliasMember(group, matched) != p) return false;
        ++matched;
    }
    return matched == group->memberCount;
}

// Resolves one pending alias group; false when memory or the file failed.
void ResolveAliasGroup(Handle group, bool* readFailed) {
    AliasGroup* a = At<AliasGroup>(group);
    int n = a->memberCount;
    uint32_t length = kAliasMemberSize * static_cast<uint32_t>(n) + 2;
    uint8_t rec[256];
    if (ReadAt(rec, length, a->fileOffset)) {
        *readFailed = true;
        ArenaFree(group, AliasGroupSize(n));
        return;
    }
    if (!InRecovery() && n <= kMaxAliasMembers && IsLeftoverCopy(rec, n)) {
        // the group stands in its other record: this one goes, without a report
        FreeRecordAt(a->fileOffset, length, kBitsAlias);
        ArenaFree(group, AliasGroupSize(n));
        return;
    }
    Handle members[kMaxAliasMembers + 1];
    const char* firstName = "";
    bool ignore = false;
    for (int i = 0; i < n; ++i) {
        Handle p = FindPersonAt(ReadU32(rec + 3 + kAliasMemberSize * i));
        if (p == kNull || (At<PersonNode>(p)->aliasFlags & kAliasMember) || InFreshGroup(p, members, i)) {
            ignore = true;
            if (p != kNull && !*firstName) firstName = PersonName(At<PersonNode>(p));
            break;
        }
        if (i == 0) firstName = PersonName(At<PersonNode>(p));
        members[i] = p;
    }
    if (ignore) {
        char text[160];
        std::snprintf(text, sizeof text, "別名参照(0x%X)\n    %s", a->fileOffset, firstName);
        ReportLightError(43, text);
        ArenaFree(group, AliasGroupSize(n));  // the record stays in the file, ignored
        return;
    }
    int kept = 0;
    bool firstDropped = false;
    for (int i = 0; i < n; ++i) {
        if (At<PersonNode>(members[i])->appearances == kNull) {
            if (i == 0) firstDropped = true;
            continue;
        }
        SetAliasMember(a, kept++, members[i]);
    }
    if (kept < n) {
        if (firstDropped || kept <= 1) {
            a->memberCount = static_cast<uint16_t>(n);
            DeleteAliasGroup(group);
            return;
        }
        // (a catalogue opened for reading keeps the longer record, as one read by force)
        if (!InRecovery() && !CatalogueReadOnly && VerifyRecordWord(a->fileOffset, static_cast<uint16_t>(kBitsAlias + length)) == 0) {
            // The shortened record is written elsewhere, and only then is the old one freed:
            // written over the old record, a write cut off part way would leave neither. A
            // stop in between leaves both, which the next load tells apart (IsLeftoverCopy).
            uint8_t out[256];
            uint32_t offsets[kMaxAliasMembers];
            for (int i = 0; i < kept; ++i) offsets[i] = At<PersonNode>(AliasMember(a, i))->fileOffset;
            uint32_t shorter = BuildAliasRecordBytes(out, offsets, kept);
            uint32_t at = WriteRecordAt(out, shorter, kPlaceChoose);
            if (at != kWriteFailed && FreeRecordAt(a->fileOffset, length, kBitsAlias) == 0) a->fileOffset = at;
        }
        a->memberCount = static_cast<uint16_t>(kept);
    }
    LinkAliasGroup(group);
    for (int i = 0; i < a->memberCount; ++i)
        At<PersonNode>(AliasMember(a, i))->aliasFlags |= i == 0 ? (kAliasMember | kAliasFirst) : kAliasMember;
}

// The movie node read at `offset` with this record word, or kNull; *slot receives its slot.
Handle MovieReadAt(uint32_t offset, uint16_t word, int* slot) {
    for (int s = 0; s < kSlotCount; ++s) {
        for (Handle h = Model.movieLists[s]; h != kNull; h = At<MovieNode>(h)->next) {
            if (At<MovieNode>(h)->fileOffset != offset) continue;
            if (kBitsMovie + At<MovieNode>(h)->recordLength != word) return kNull;
            if (slot) *slot = s;
            return h;
        }
    }
    return kNull;
}

Handle PendingAliasAt(uint32_t offset, uint16_t word, Handle* prevOut) {
    Handle prev = kNull;
    for (Handle g = g_pendingAliases; g != kNull; prev = g, g = At<AliasGroup>(g)->next) {
        const AliasGroup* a = At<AliasGroup>(g);
        if (a->fileOffset != offset) continue;
        if (kBitsAlias + 2 + kAliasMemberSize * a->memberCount != word) return kNull;
        if (prevOut) *prevOut = prev;
        return g;
    }
    return kNull;
}

// A movie record naming the person record at `from`, made to name the one at `to` instead
// (direct form); an entry of `from` under a staff type that `to` has in the movie already
// goes, with its staff memo, as a merge of the two leaves it. Its length.
uint32_t RepointedMovieImage(const uint8_t* rec, uint32_t length, uint32_t from, uint32_t to, uint8_t* out) {
    uint16_t word = ReadU16(rec + kMovieWordAt);
    bool direct = (word & kMovieDirectStaff) != 0;
    int n = rec[kMovieStaffCountAt];
    uint64_t typesOfTo = 0;
    for (int i = 0; i < n; ++i) {
        StaffEntry e = DecodeStaffEntry(rec + kMovieHeadSize + kStaffEntrySize * i, direct);
        if (e.offset == to) typesOfTo |= uint64_t{1} << (e.type & 63);
    }
    uint32_t names = word & kMovieNamesLengthMask;
    uint32_t restAt = kMovieHeadSize + kStaffEntrySize * n;
    uint32_t info = 2u * rec[kMovieInfoHalfAt] + 1;
    uint32_t blockAt = restAt + names + info;
    uint32_t block = 0;
    if ((word & kMovieHasStaffMemo) && blockAt + 2 <= length) {
        block = StaffMemoBlockLength(rec + blockAt);
        if (block > length - blockAt) block = 0;
    }
    std::memcpy(out, rec, kMovieHeadSize);
    uint8_t* staff = out + kMovieHeadSize;
    // the staff memos of the entries kept, renumbered
    uint8_t memos[kMaxStaffMemoBlock];
    uint32_t memoBytes = 2;
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        StaffEntry e = DecodeStaffEntry(rec + kMovieHeadSize + kStaffEntrySize * i, direct);
        if (e.offset == from && (typesOfTo >> (e.type & 63) & 1)) continue;
        EncodeStaffEntry(staff + kStaffEntrySize * kept, e.type, e.offset == from ? to : e.offset);
        ++kept;
        uint32_t k = 0;
        const uint8_t* text = block ? FindStaffMemo(rec + blockAt, block, i + 1, &k) : nullptr;
        if (text && k && memoBytes + 2 + k <= kMaxStaffMemoBlock - 1) {
            memos[memoBytes] = static_cast<uint8_t>(kept);
            memos[memoBytes + 1] = static_cast<uint8_t>(k);
            std::memcpy(memos + memoBytes + 2, text, k);
            memoBytes += 2 + k;
        }
    }
    uint8_t* p = staff + kStaffEntrySize * kept;
    std::memcpy(p, rec + restAt, names + info);
    p += names + info;
    word = static_cast<uint16_t>((word | kMovieDirectStaff) & ~kMovieHasStaffMemo);
    if (memoBytes > 2) {
        if (memoBytes & 1) memos[memoBytes++] = ' ';
        if (memoBytes < kMinStaffMemoBlock) {
            memos[memoBytes++] = ' ';
            memos[memoBytes++] = ' ';
        }
        WriteStaffMemoBlockHead(memos, memoBytes);
        std::memcpy(p, memos, memoBytes);
        p += memoBytes;
        word |= kMovieHasStaffMemo;
    }
    uint32_t memoAt = blockAt + block;
    if (length > memoAt) {
        std::memcpy(p, rec + memoAt, length - memoAt);
        p += length - memoAt;
    }
    uint32_t newLength = static_cast<uint32_t>(p - out);
    WriteU16(out, static_cast<uint16_t>(kBitsMovie + newLength));
    WriteU16(out + kMovieWordAt, word);
    out[kMovieStaffCountAt] = static_cast<uint8_t>(kept);
    return newLength;
}

bool NamesPerson(MovieNode* m, uint32_t offset) {
    bool direct = (m->summary & kSummaryDirectForm) != 0;
    for (int i = 0; i < m->staffCount; ++i)
        if (DecodeStaffEntry(StaffAt(m, i), direct).offset == offset) return true;
    return false;
}

// The members of a pending alias group's record; false on a read failure.
bool ReadAliasMembers(Handle g, uint32_t* offsets, int* count) {
    const AliasGroup* a = At<AliasGroup>(g);
    uint8_t rec[256];
    int n = a->memberCount;
    if (n > kMaxAliasMembers || ReadAt(rec, 2 + kAliasMemberSize * static_cast<uint32_t>(n), a->fileOffset)) return false;
    for (int i = 0; i < n; ++i) offsets[i] = ReadU32(rec + 3 + kAliasMemberSize * i);
    *count = n;
    return true;
}

Handle PendingAliasNaming(uint32_t person, Handle except) {
    uint32_t offsets[kMaxAliasMembers];
    int n = 0;
    for (Handle g = g_pendingAliases; g != kNull; g = At<AliasGroup>(g)->next) {
        if (g == except || !ReadAliasMembers(g, offsets, &n)) continue;
        for (int i = 0; i < n; ++i)
            if (offsets[i] == person) return g;
    }
    return kNull;
}

// Takes a group out of the pending list; `now` (or nothing) takes its place.
void ReplacePending(Handle g, Handle now) {
    Handle next = At<AliasGroup>(g)->next;
    if (now != kNull) At<AliasGroup>(now)->next = next;
    Handle in = now != kNull ? now : next;
    if (g_pendingAliases == g) {
        g_pendingAliases = in;
    } else {
        for (Handle h = g_pendingAliases; h != kNull; h = At<AliasGroup>(h)->next) {
            if (At<AliasGroup>(h)->next == g) {
                At<AliasGroup>(h)->next = in;
                break;
            }
        }
    }
    ArenaFree(g, AliasGroupSize(At<AliasGroup>(g)->memberCount));
}

// The alias records of a re-pointing the load carries on, as the edit leaves them: the old
// person's group names the new person instead; when the new person has a group of its own,
// a group the old person led joins it (the new person's group first), and otherwise the old
// person leaves its group. The new record is written before the old ones go. False on a
// failure.
// The members the old person's group `ga` ends with when the new person's group is `gb`
// (kNull: none); *dissolveB tells whether `gb` goes (joined into the result). Their count.
int RepointedMembers(const uint32_t* a, int na, const uint32_t* b, int nb, bool sameGroup, uint32_t from,
                     uint32_t to, uint32_t* out, bool* dissolveB) {
    bool leads = a[0] == from;
    int n = 0;
    *dissolveB = false;
    if (b == nullptr) {
        for (int i = 0; i < na; ++i) out[n++] = a[i] == from ? to : a[i];
    } else if (sameGroup) {
        if (leads) out[n++] = to;
        for (int i = 0; i < na; ++i)
            if (a[i] != from && !(leads && a[i] == to)) out[n++] = a[i];
    } else if (leads) {
        for (int i = 0; i < nb; ++i) out[n++] = b[i];
        for (int i = 0; i < na; ++i)
            if (a[i] != from) out[n++] = a[i];
        *dissolveB = true;
    } else {
        for (int i = 0; i < na; ++i)
            if (a[i] != from) out[n++] = a[i];
    }
    // a person stands once in a group
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        bool twice = false;
        for (int j = 0; j < kept; ++j) twice |= out[j] == out[i];
        if (!twice) out[kept++] = out[i];
    }
    return kept > kMaxAliasMembers ? kMaxAliasMembers : kept;
}

// A stop inside the edit's regrouping may leave an old group of the new person beside the
// group that took it in: every group naming the person whose members all stand in another
// such group goes. False on a failure.
bool DropSwallowedGroups(uint32_t person) {
    for (Handle g = g_pendingAliases; g != kNull;) {
        Handle next = At<AliasGroup>(g)->next;
        uint32_t m[kMaxAliasMembers], o[kMaxAliasMembers];
        int n = 0, k = 0;
        if (!ReadAliasMembers(g, m, &n) || std::find(m, m + n, person) == m + n) {
            g = next;
            continue;
        }
        bool swallowed = false;
        for (Handle h = g_pendingAliases; h != kNull && !swallowed; h = At<AliasGroup>(h)->next) {
            if (h == g || !ReadAliasMembers(h, o, &k) || k < n) continue;
            bool all = true;
            for (int i = 0; i < n && all; ++i) all = std::find(o, o + k, m[i]) != o + k;
            swallowed = all && (k > n || h > g);  // of two equal ones, one stays
        }
        if (swallowed) {
            if (FreeRecordAt(At<AliasGroup>(g)->fileOffset, 2 + kAliasMemberSize * static_cast<uint32_t>(n), kBitsAlias))
                return false;
            ReplacePending(g, kNull);
        }
        g = next;
    }
    return true;
}

// The pending group whose members are exactly these, other than the two named; kNull if none.
Handle PendingAliasOf(const uint32_t* members, int n, Handle except1, Handle except2) {
    uint32_t m[kMaxAliasMembers];
    int k = 0;
    for (Handle g = g_pendingAliases; g != kNull; g = At<AliasGroup>(g)->next) {
        if (g == except1 || g == except2 || !ReadAliasMembers(g, m, &k) || k != n) continue;
        if (std::equal(m, m + n, members)) return g;
    }
    return kNull;
}

// The alias records of a re-pointing the load carries on, as the edit leaves them: the old
// person's group names the new person instead; when the new person has a group of its own,
// a group the old person led joins it (the new person's group first), and otherwise the old
// person leaves its group. The new record is written before the old ones go; when the edit
// had written it already, the old ones only go. False on a failure.
bool RepointAliasRecords(uint32_t from, uint32_t to) {
    if (!DropSwallowedGroups(to)) return false;
    Handle ga = PendingAliasNaming(from, kNull);
    if (ga == kNull) return true;
    uint32_t a[kMaxAliasMembers], b[kMaxAliasMembers], out[2 * kMaxAliasMembers];
    int na = 0, nb = 0;
    if (!ReadAliasMembers(ga, a, &na)) return false;
    bool sameGroup = false;
    for (int i = 0; i < na; ++i) sameGroup |= a[i] == to;
    // the new person's groups: its own, and the edit's result when a stop left both
    Handle candidates[4];
    int count = 0;
    if (sameGroup) {
        candidates[count++] = ga;
    } else {
        for (Handle g = g_pendingAliases; g != kNull && count < 4; g = At<AliasGroup>(g)->next) {
            if (g == ga || !ReadAliasMembers(g, b, &nb)) continue;
            for (int i = 0; i < nb; ++i) {
                if (b[i] == to) {
                    candidates[count++] = g;
                    break;
                }
            }
        }
        if (count == 0) candidates[count++] = kNull;
    }
    Handle gb = candidates[0], done = kNull;
    bool dissolveB = false;
    int n = 0;
    for (int c = 0; c < count && done == kNull; ++c) {
        gb = candidates[c];
        nb = 0;
        if (gb != kNull && gb != ga && !ReadAliasMembers(gb, b, &nb)) return false;
        n = RepointedMembers(a, na, gb != kNull ? b : nullptr, nb, sameGroup, from, to, out, &dissolveB);
        done = n >= 2 ? PendingAliasOf(out, n, ga, dissolveB ? gb : kNull) : kNull;
    }
    if (done == kNull) {
        gb = candidates[0];
        nb = 0;
        if (gb != kNull && gb != ga && !ReadAliasMembers(gb, b, &nb)) return false;
        n = RepointedMembers(a, na, gb != kNull ? b : nullptr, nb, sameGroup, from, to, out, &dissolveB);
    }
    uint32_t lengthA = 2 + kAliasMemberSize * static_cast<uint32_t>(na);
    Handle now = kNull;
    if (done == kNull && n >= 2) {
        uint8_t rec[256];
        BuildAliasRecordBytes(rec, out, n);
        uint32_t at = RelocateRecord(rec, At<AliasGroup>(ga)->fileOffset, lengthA, kBitsAlias);
        if (at == kWriteFailed) return false;
        now = ArenaAlloc(AliasGroupSize(n));
        if (now == kNull) return false;
        At<AliasGroup>(now)->fileOffset = at;
        At<AliasGroup>(now)->memberCount = static_cast<uint16_t>(n);
    } else if (FreeRecordAt(At<AliasGroup>(ga)->fileOffset, lengthA, kBitsAlias)) {
        return false;
    }
    ReplacePending(ga, now);
    if (dissolveB && gb != kNull && gb != ga) {
        if (FreeRecordAt(At<AliasGroup>(gb)->fileOffset, 2 + kAliasMemberSize * static_cast<uint32_t>(nb), kBitsAlias))
            return false;
        ReplacePending(gb, kNull);
    }
    return true;
}

// A re-pointing a stop left part way, carried on before the references are resolved: every
// movie and alias record that still names the old person record is written anew naming the
// new one (each as a change of its own), and then the old record goes. True when it is done,
// or when there was nothing to do (the change had not begun or had ended); false on a
// failure, which leaves the intent for the next load.
bool FinishRepointing(const Intent& in) {
    Handle from = FindPersonAt(in.oldOffset), to = FindPersonAt(in.newOffset);
    if (from == kNull || to == kNull || from == to) return true;
    const PersonNode* f = At<PersonNode>(from);
    const PersonNode* t = At<PersonNode>(to);
    if (kBitsPerson + 2 + NamesLength(f->names) + f->infoLength != in.oldWord ||
        kBitsPerson + 2 + NamesLength(t->names) + t->infoLength != in.newWord)
        return true;
    std::vector<Handle> movies;
    try {
        for (int s = 0; s < kSlotCount; ++s)
            for (Handle h = Model.movieLists[s]; h != kNull; h = At<MovieNode>(h)->next)
                if (NamesPerson(At<MovieNode>(h), in.oldOffset)) movies.push_back(h);
    } catch (const std::bad_alloc&) {
        return false;
    }
    static uint8_t rec[kMaxRecordLength + 2], image[kMaxRecordLength + 2];
    for (Handle h : movies) {
        MovieNode* m = At<MovieNode>(h);
        uint32_t length = m->recordLength, offset = m->fileOffset;
        if (ReadAt(rec, length, offset) || ReadU16(rec) != kBitsMovie + length) return false;
        RepointedMovieImage(rec, length, in.oldOffset, in.newOffset, image);
        uint32_t at = RelocateRecord(image, offset, length, kBitsMovie);
        if (at == kWriteFailed) return false;
        Handle now = MakeMovieNode(image, at);
        if (now == kNull) return false;
        Handle* list = &Model.movieLists[SlotOfNames(At<MovieNode>(h)->names)];
        UnlinkNode(list, h, MovieNodeSize(At<MovieNode>(h)));
        LinkNamed(list, now, kMovieKind);
        if (CurrentHeader.lastMovieOffset == offset) CurrentHeader.lastMovieOffset = at;
    }
    if (!RepointAliasRecords(in.oldOffset, in.newOffset)) return false;
    // nothing names the old record any more: it goes, and its node with it
    return DeletePerson(from) == 0;
}

// The intents the walk met, before the references are resolved. A replaced movie or alias
// record whose new form stands goes (the change was complete but for that); then a re-pointing
// is carried on (FinishRepointing). An intent whose change had not gone so far, or had gone all
// the way, is only wiped.
void ApplyIntents() {
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < g_intentCount; ++i) {
            const Intent& in = g_intents[i].intent;
            if ((in.kind == kIntentRepoint) != (pass == 1)) continue;
            bool done = true;
            if (in.kind == kIntentReplace && RecordKindOf(in.oldWord) == kKindMovie) {
                int slot = 0;
                Handle old = MovieReadAt(in.oldOffset, in.oldWord, &slot);
                if (old != kNull && MovieReadAt(in.newOffset, in.newWord, nullptr) != kNull &&
                    FreeRecordAt(in.oldOffset, RecordLengthOf(in.oldWord), kBitsMovie) == 0) {
                    MovieNode* m = At<MovieNode>(old);
                    --Model.genreCodeCounts[MovieGenre(m)];
                    --MoviesRead;
                    UnlinkNode(&Model.movieLists[slot], old, MovieNodeSize(m));
                    // the header reached the file before the change: it may name the old copy
                    if (CurrentHeader.lastMovieOffset == in.oldOffset) CurrentHeader.lastMovieOffset = in.newOffset;
                }
            } else if (in.kind == kIntentReplace && RecordKindOf(in.oldWord) == kKindAlias) {
                Handle prev = kNull;
                Handle old = PendingAliasAt(in.oldOffset, in.oldWord, &prev);
                if (old != kNull && PendingAliasAt(in.newOffset, in.newWord, nullptr) != kNull &&
                    FreeRecordAt(in.oldOffset, RecordLengthOf(in.oldWord), kBitsAlias) == 0) {
                    if (prev == kNull) {
                        g_pendingAliases = At<AliasGroup>(old)->next;
                    } else {
                        At<AliasGroup>(prev)->next = At<AliasGroup>(old)->next;
                    }
                    ArenaFree(old, AliasGroupSize(At<AliasGroup>(old)->memberCount));
                }
            } else if (in.kind == kIntentRepoint) {
                done = FinishRepointing(in);
            }
            if (done && ClearIntent(g_intents[i].at) == 0) ++IntentsFinished;
        }
    }
    g_intentCount = 0;
}

// Removes the definitions nothing uses; those after a removed one move up in order. The new
// orders are written first and the unused records freed last, so that a load stopped part
// way leaves the unused definitions in the file for the next load to remove, and that load
// numbers the rest by their places again, whatever orders the stop left.
void DropUnusedDefinitions(DefinitionTable* t) {
    Handle prev = kNull, removed = kNull, lastRemoved = kNull;
    for (Handle h = t->head; h != kNull;) {
        DefinitionNode* d = At<DefinitionNode>(h);
        Handle next = d->next;
        uint8_t& usage = Model.usage[d->code & t->codeMask];
        if (!(usage & t->usedBit)) {
            usage = static_cast<uint8_t>(usage & ~t->definedBit);
            if (prev == kNull) {
                t->head = next;
            } else {
                At<DefinitionNode>(prev)->next = next;
            }
            d->next = kNull;
            if (lastRemoved == kNull) {
                removed = h;
            } else {
                At<DefinitionNode>(lastRemoved)->next = h;
            }
            lastRemoved = h;
        } else {
            prev = h;
        }
        h = next;
    }
    if (removed == kNull) return;
    uint8_t order = 0;
    for (Handle h = t->head; h != kNull; h = At<DefinitionNode>(h)->next, ++order) {
        DefinitionNode* d = At<DefinitionNode>(h);
        if (d->order == order) continue;
        d->order = order;
        RewriteDefinitionCode(h, kBitsStaffOrItem);
    }
    while (removed != kNull) {
        Handle next = At<DefinitionNode>(removed)->next;
        DeleteDefinition(removed, kBitsStaffOrItem);
        removed = next;
    }
}

void DropUnusedGenres() {
    for (int level = 0; level < 2; ++level) {
        GenreLevel& g = Model.genres[level];
        for (int number = 1; number <= kMaxGenres; ++number) {
            Handle node = g.byNumber[number];
            if (node == kNull || (Model.usage[level * 16 + number] & kUsageGenreUsed)) continue;
            g.byNumber[number] = kNull;
            int at = 0;
            while (at < g.count && g.byOrder[at] != node) ++at;
            for (int i = at; i + 1 < g.count; ++i) {
                g.byOrder[i] = g.byOrder[i + 1];
                At<DefinitionNode>(g.byOrder[i])->order = static_cast<uint8_t>(i);
                RewriteDefinitionCode(g.byOrder[i], kBitsGenre);
            }
            if (at < g.count) g.byOrder[--g.count] = kNull;
            DeleteDefinition(node, kBitsGenre);
        }
    }
}

void DropUnusedFonts() {
    Handle prev = kNull;
    for (Handle h = Model.fonts; h != kNull;) {
        FontNode* f = At<FontNode>(h);
        Handle next = f->next;
        bool used = f->id == 0;
        for (int i = 0; i < 5 && !used; ++i) used = (CurrentHeader.fontWords[i] >> 8) == f->id;
        if (!used && f->recordOffset) {
            FreeRecordAt(f->recordOffset, f->recordLength, kBitsSetting);
            if (prev == kNull) {
                Model.fonts = next;
            } else {
                At<FontNode>(prev)->next = next;
            }
            ArenaFree(h, sizeof(FontNode));
        } else {
            prev = h;
        }
        h = next;
    }
}

}  // namespace

int ResolveReferences() {
    bool placeholderNeeded = false;
    uint32_t personsLinked = 0;  // persons given their first appearance
    for (int s = 0; s < kSlotCount; ++s) {
        for (Handle h = Model.movieLists[s]; h != kNull; h = At<MovieNode>(h)->next) {
            MovieNode* m = At<MovieNode>(h);
            if (m->next != kNull) __builtin_prefetch(ArenaPtr(m->next), 1);
            bool direct = (m->summary & kSummaryDirectForm) != 0;
            const char* label = nullptr;
            // the persons first, each fetched into the cache while the next is looked up; the
            // links afterwards
            Handle persons[kMaxStaff];
            for (int i = 0; i < m->staffCount; ++i) {
                StaffEntry e = DecodeStaffEntry(StaffAt(m, i), direct);
                uint8_t type = e.type;
                if (type >= kStaffTypeCodes) {
                    type = 0;
                    label = "スタッフ種別";
                } else if (!(Model.usage[type] & kUsageStaffDefined)) {
                    label = "スタッフ種別";
                }
                Model.usage[type] |= kUsageStaffUsed;
                Handle person = FindPersonAt(e.offset);
                if (person == kNull) {
                    person = PlaceholderPerson();
                    if (person == kNull) return 1;
                    placeholderNeeded = true;
                    label = "スタッフ";
                }
                __builtin_prefetch(ArenaPtr(person), 1);
                SetStaff(m, i, type, person);
                persons[i] = person;
            }
            for (int i = 0; i < m->staffCount; ++i) {
                personsLinked += At<PersonNode>(persons[i])->appearances == kNull;
                if (!AddAppearance(persons[i], StaffType(m, i), h)) return 1;
            }
            uint8_t genre = MovieGenre(m);
            if (!label && genre != 0) {
                if (Model.genres[0].byNumber[genre >> 4] == kNull ||
                    ((genre & 0x0F) && Model.genres[1].byNumber[genre & 0x0F] == kNull))
                    label = "ジャンル";
            }
            if (label) {
                char text[400];
                std::snprintf(text, sizeof text, "%s名参照(0x%X)\n    題名：%s\n", label, m->fileOffset, MovieTitle(m));
                ReportLightError(43, text);
            }
        }
    }
    // the image folder records a stop left behind the one taken, without a report
    if (!InRecovery()) {
        for (int i = 0; i < g_strayFolderCount; ++i) {
            if (FreeRecordAt(g_strayFolders[i].offset, g_strayFolders[i].length, kBitsSetting)) return 1;
        }
    }
    g_strayFolderCount = 0;
    // alias groups, in the order of the pending list
    bool readFailed = false;
    for (Handle g = g_pendingAliases; g != kNull;) {
        Handle next = At<AliasGroup>(g)->next;
        At<AliasGroup>(g)->next = kNull;
        if (!readFailed) {
            ResolveAliasGroup(g, &readFailed);
        } else {
            ArenaFree(g, AliasGroupSize(At<AliasGroup>(g)->memberCount));
        }
        g = next;
    }
    g_pendingAliases = kNull;
    if (!ArrangeKnownCountries()) return 1;
    if (InRecovery()) return 0;

    uint32_t personsRead = 0;
    for (const OffsetBlock* b : g_offsetIndex) personsRead += b->count;
    // when every person got an appearance there is nothing to look for
    if (!placeholderNeeded && personsLinked < personsRead) {
        for (int s = 0; s < kSlotCount; ++s) {
            for (Handle h = Model.personLists[s]; h != kNull;) {
                Handle next = At<PersonNode>(h)->next;
                if (At<PersonNode>(h)->appearances == kNull && DeletePerson(h)) return 0;
                h = next;
            }
        }
    }
    DropUnusedDefinitions(&Model.staffTypes);
    DropUnusedDefinitions(&Model.movieItems);
    DropUnusedDefinitions(&Model.personItems);
    if (Model.genres[0].count == 0 && Model.genres[1].count > 0) {
        char text[64];
        std::snprintf(text, sizeof text, "ジャンル1未定義(0x%X)", At<DefinitionNode>(Model.genres[1].byOrder[0])->fileOffset);
        ReportLightError(43, text);
    }
    DropUnusedGenres();
    DropUnusedFonts();
    return 0;
}

int LoadCatalogue() {
    LightErrorCount = 0;
    IntentsFinished = 0;
    MoviesRead = 0;
    DropPendingNodes();
    User().WaitCursor(true);
    bool progress = false;
    int result = -2;
    const char* severe = nullptr;
    char severeText[64];
    do {
        uint32_t size = Sys().FileSize(Catalogue.handle);
        if (size == 0xFFFFFFFF || size < kHeaderSize || size > kMaxFileSize) {
            // forced reading was chosen on this very verdict: it finds nothing, which its
            // caller reports, instead of asking the same question again
            if (InRecovery()) {
                result = 0;
            } else {
                severe = "040 無効なファイルです";
            }
            break;
        }
        CatalogueSize = size;
        if (ReadAt(&CurrentHeader, kHeaderSize, 0)) break;
        if (std::memcmp(CurrentHeader.magic, kOldCatalogueMagic, 8) == 0) {
            ShowMessage(1);
            break;
        }
        if (std::memcmp(CurrentHeader.magic, kCatalogueMagic, 8) != 0 && !InRecovery()) {
            severe = "040 無効なファイルです";
            break;
        }
        uint32_t unit = 0, steps = 0;
        if (size >= 0x100000 || InRecovery()) {
            char caption[300];
            std::snprintf(caption, sizeof caption, "Kinovar - %s", Catalogue.displayName);
            User().ProgressOpen(caption, InRecovery() ? "有効なレコードを検索しています" : "ファイルを読み込んでいます");
            progress = true;
            unit = size / 100;
        }
        uint32_t offset = kHeaderSize;
        bool failed = false;
        while (offset < CatalogueSize) {
            if (unit && offset / unit > steps) {
                ++steps;
                User().ProgressStep();
            }
            int r = ReadRecord(offset);
            if (r > 0) {
                offset += static_cast<uint32_t>(r);
            } else if (r == 0 && InRecovery()) {
                ++offset;
            } else if (r == -1) {
                std::snprintf(severeText, sizeof severeText, "041 データ・エラー[重傷] (0x%X)", offset);
                severe = severeText;
                failed = true;
                break;
            } else {
                failed = true;
                break;
            }
        }
        if (failed) break;
        LinkReadNodes();
        BuildOffsetHash();
        ApplyIntents();
        if (ResolveReferences()) break;
        Model.movieCount = MoviesRead;
        result = 0;
    } while (false);
    DropPendingNodes();
    FreeOffsetHash();
    FreeOffsetTable();
    if (severe) {
        char caption[300];
        std::snprintf(caption, sizeof caption, "Kinovar - %s", Catalogue.displayName);
        result = User().AskLoadError(severe, caption) == kLoadForce ? -1 : -2;
    }
    User().WaitCursor(false);
    if (progress) User().ProgressClose();
    return result;
}

}  // namespace kv
