// The text export.
#include "output/export.h"

#include <cstdio>
#include <cstring>

#include "index/reading.h"
#include "platform/platform.h"
#include "base/text.h"
#include "store/append.h"
#include "store/commands.h"
#include "store/file.h"
#include "store/writer.h"

namespace kv {

// Returns 0 when all marks are set and 1 when memory runs out; after 1 the marks cover only part
// of the persons and must not be relied on. PersonDisplayName reads them, so ExportText calls this
// first.
int MarkSameNames() {
    // Equal kanji (and other names beginning above 0x83) can have different readings, so they
    // are looked for in every slot; kana and Latin names share their slot with their homonyms.
    // The first person of each name is remembered in a hash table; a second one marks both.
    // Which persons end marked does not depend on the order they come in, so the lists are
    // walked once, the table doubling as it fills.
    struct Entry {
        // Kept beside the handle so that growing needs no name read again and most probes end
        // without a string comparison.
        uint32_t hash;
        Handle node;
    };
    // Must stay a power of two: `& (capacity - 1)` takes the place of a division, and doubling
    // preserves this.
    uint32_t capacity = 1u << 12;
    uint32_t used = 0;
    auto* table = static_cast<Entry*>(Sys().AllocMemory(capacity * sizeof(Entry)));
    if (!table) return 1;  // zero-filled: every entry empty
    for (int s = 0; s < kSlotCount; ++s) {
        for (Handle h = Model.personLists[s]; h != kNull; h = At<PersonNode>(h)->next) {
            PersonNode* p = At<PersonNode>(h);
            if (p->next != kNull) __builtin_prefetch(ArenaPtr(p->next));
            // Cleared before the test below, so that a person who lost all appearances also loses
            // an old mark. Marks are set only on the current person or on one already visited, so
            // clearing never undoes a mark of this run.
            p->aliasFlags &= static_cast<uint8_t>(~kSameName);
            // A person without appearances does not make another one ambiguous and is not entered.
            if (p->appearances == kNull) continue;
            // Keeps the table at most half full: 4096 entries take 2048 names, and the next one
            // doubles it, since 2 * 2049 is 4098. The probing loops rely on this, as they end only
            // at an empty entry or a match.
            if (2 * (used + 1) > capacity) {
                uint32_t grown = capacity * 2;
                auto* bigger = static_cast<Entry*>(Sys().AllocMemory(grown * sizeof(Entry)));
                if (!bigger) {
                    Sys().FreeMemory(table);
                    return 1;
                }
                for (uint32_t i = 0; i < capacity; ++i) {
                    if (table[i].hash == 0) continue;
                    // The position depends on the capacity, so each entry is placed anew. Names
                    // need no comparing here, since the table holds just one entry per name and
                    // scope.
                    uint32_t at = table[i].hash & (grown - 1);
                    while (bigger[at].hash != 0) at = (at + 1) & (grown - 1);
                    bigger[at] = table[i];
                }
                Sys().FreeMemory(table);
                table = bigger;
                capacity = grown;
            }
            const char* name = PersonName(p);
            bool anySlot = static_cast<unsigned char>(name[0]) > 0x83;
            // The slot goes into the start value, so equal kana or Latin names from different
            // slots normally get different hashes; names looked for everywhere share one start
            // value.
            uint32_t hash = 2166136261u ^ (anySlot ? 0xFFu : static_cast<uint32_t>(s));
            for (const char* c = name; *c; ++c) hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
            // Two hashes that differ only in the lowest bit become equal here, which does no harm,
            // since the names are compared before anything is marked.
            hash |= 1;  // 0 marks an empty entry
            for (uint32_t at = hash & (capacity - 1);; at = (at + 1) & (capacity - 1)) {
                Entry& e = table[at];
                if (e.hash == 0) {
                    e = {hash, h};
                    ++used;
                    break;
                }
                if (e.hash != hash) continue;
                PersonNode* q = At<PersonNode>(e.node);
                // Equal hashes do not prove equal slots, so outside the names searched everywhere
                // the slot is checked as well.
                bool sameScope = anySlot || SlotOfNames(q->names) == s;
                if (sameScope && std::strcmp(PersonName(q), name) == 0) {
                    // The current person is not entered. With three equal names the second marks
                    // the first and itself, and the third finds the first again, so all three end
                    // up marked.
                    q->aliasFlags |= kSameName;
                    p->aliasFlags |= kSameName;
                    break;
                }
            }
        }
    }
    Sys().FreeMemory(table);
    return 0;
}

// Returns either the stored name or `out`, which needs 256 bytes, so callers must use the return
// value and not `out`. The reading is added only to names MarkSameNames has marked.
const char* PersonDisplayName(Handle person, char* out) {
    PersonNode* p = At<PersonNode>(person);
    const char* name = PersonName(p);
    if (!(p->aliasFlags & kSameName)) return name;
    int nameLength = static_cast<int>(std::strlen(name));
    if (nameLength >= 124) return name;
    char reading[256];
    DisplayKey(reading, PersonReading(p), sizeof reading);
    // Name and reading share 124 bytes: a name of 10 bytes leaves 114 for the reading, and the
    // brackets bring the whole to at most 126. A name of 124 bytes or more has no room left and
    // was returned alone above.
    std::snprintf(out, 256, "%.128s(%.*s)", name, 124 - nameLength, reading);
    return out;
}

// `items` is a run of fields, each a code byte below 0x20 followed by text of bytes from 0x20 up,
// ended by a zero. Each becomes TAB, name, TAB, text in `out`; the result is the number of bytes
// written without the terminator.
int FormatItemFields(char* out, int room, const char* items, const DefinitionTable* table) {
    int used = 0;
    if (room > 0) out[0] = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(items);
    while (*p) {
        // Text at the very start without a code byte is still written, with an empty name.
        int code = *p < 0x20 ? *p : -1;
        const unsigned char* text = code >= 0 ? p + 1 : p;
        const unsigned char* end = text;
        while (*end >= 0x20) ++end;
        const char* name = "";
        // Codes whose low three bits are zero, such as 8 or 16, are not looked up and also get an
        // empty name.
        if (code >= 0 && (code & 7)) {
            name = DefinitionName(table, code);  // "?" when that item is not defined
        }
        int length = static_cast<int>(end - text);
        int need = 2 + static_cast<int>(std::strlen(name)) + length;
        // A field goes in whole or not at all. With room 20, a name of 2 bytes and a text of 5
        // need 9, which fits while `used` is at most 10, leaving the terminator its byte. A
        // shorter field after a skipped one can still go in.
        if (used + need < room) {
            used += std::snprintf(out + used, static_cast<size_t>(room - used), "\t%s\t%.*s", name, length,
                                  reinterpret_cast<const char*>(text));
        }
        p = end;
    }
    return used;
}

namespace {

constexpr int kLine = 8192;

// A line assembled by appending; longer input than the line holds is cut off.
struct Line {
    char text[kLine];
    int length = 0;
    void Add(const char* s, int n) {
        if (n > kLine - 1 - length) n = kLine - 1 - length;
        if (n <= 0) return;
        std::memcpy(text + length, s, static_cast<size_t>(n));
        length += n;
    }
    void Add(const char* s) { Add(s, static_cast<int>(std::strlen(s))); }
    void Add(char c) {
        if (length < kLine - 1) text[length++] = c;
    }
};

struct Output {
    FileObject file;
    // Stays set once a write fails. Later writes then do nothing, and the loops over the catalogue
    // test it to stop early.
    bool failed = false;
    void Write(const char* bytes, size_t length) {
        if (!failed && AppendBuffered(&file, bytes, static_cast<uint32_t>(length))) failed = true;
    }
    void Write(const char* text) { Write(text, std::strlen(text)); }
    void WriteLine(Line& line) {
        line.text[line.length] = '\r';
        line.text[line.length + 1] = '\n';
        Write(line.text, static_cast<size_t>(line.length) + 2);
    }
};

void WritePersonList(Output& out) {
    Line line;
    char info[kMaxRecordLength + 2];
    char reading[256];
    for (int s = 0; s < kSlotCount && !out.failed; ++s) {
        for (Handle h = Model.personLists[s]; h != kNull && !out.failed; h = At<PersonNode>(h)->next) {
            PersonNode* p = At<PersonNode>(h);
            if (p->next != kNull) __builtin_prefetch(ArenaPtr(p->next));
            if (p->appearances == kNull) continue;
            if (ReadPersonInfo(h, info) < 0) {
                out.failed = true;
                return;
            }
            DisplayKey(reading, PersonReading(p), sizeof reading);
            line.length = 0;
            line.Add(PersonName(p));
            line.Add('\t');
            line.Add(reading);
            // The fields are written straight into the line, so its length is moved on by hand.
            // The room passed in leaves out the two bytes of the line break.
            if (info[0]) line.length += FormatItemFields(line.text + line.length, kLine - 2 - line.length, info, &Model.personItems);
            out.WriteLine(line);
        }
    }
    for (Handle g = Model.aliasGroups; g != kNull && !out.failed; g = At<AliasGroup>(g)->next) {
        AliasGroup* a = At<AliasGroup>(g);
        // A group of fewer than two names links nothing and is left out.
        if (a->memberCount < 2) continue;
        line.length = 0;
        // Two TABs at the start set alias lines apart from person lines, which begin with the
        // name.
        line.Add("\t\t");
        line.Add(PersonName(At<PersonNode>(AliasMember(a, 0))));
        line.Add('\t');
        line.Add(PersonName(At<PersonNode>(AliasMember(a, 1))));
        for (int i = 2; i < a->memberCount && line.length < 6138; ++i) {
            line.Add('\t');
            line.Add(PersonName(At<PersonNode>(AliasMember(a, i))));
        }
        out.WriteLine(line);
    }
    out.Write("\tEnd of names\r\n");
}

// The memo as it is written: a TAB before a line break inside it becomes a blank, a TAB as its
// very last byte gets a line feed, and the end is marked by TAB and a line break.
void WriteMemo(Output& out, char* memo, uint32_t length) {
    // Works in the caller's buffer and may add one byte, so there must be room behind `length`. "a
    // TAB CR LF b" has its TAB turned into a blank, as the memo would seem to end there; "a TAB CR
    // LF" is already marked and stays; "ab" gets the mark written after it, and so does an empty
    // memo.
    for (uint32_t i = 0; i < length; ++i) {
        if (memo[i] != '\t') continue;
        uint32_t br = 0;
        if (i + 1 < length && memo[i + 1] == '\n') br = 1;
        if (i + 2 < length && memo[i + 1] == '\r' && memo[i + 2] == '\n') br = 2;
        if (br) {
            if (i + 1 + br < length) {
                memo[i] = ' ';
                continue;
            }
            break;  // the memo's own end mark
        }
        if (i + 1 == length) {
            memo[length++] = '\n';
            break;
        }
    }
    out.Write(memo, length);
    bool marked = (length >= 2 && memo[length - 2] == '\t' && memo[length - 1] == '\n') ||
                  (length >= 3 && memo[length - 3] == '\t' && memo[length - 2] == '\r' && memo[length - 1] == '\n');
    if (!marked) out.Write("\t\r\n");
}

void AddNumber(Line& line, uint32_t value, int digits) {
    char d[12];
    // Filled from the last digit back, which pads with zeros: 7 with two digits gives "07".
    for (int i = digits - 1; i >= 0; --i, value /= 10) d[i] = static_cast<char>('0' + value % 10);
    line.Add(d, digits);
}

void WriteMovie(Output& out, Handle h, bool memos) {
    MovieNode* m = At<MovieNode>(h);
    // the persons' nodes lie anywhere in memory: fetch them while the record is read
    for (int i = 0; i < m->staffCount; ++i) __builtin_prefetch(ArenaPtr(StaffPerson(m, i)));
    // CurrentRecordArea holds the displayed movie's texts, which the editing dialogs take up
    static CurrentRecord r;
    if (ReadMovieInfo(&r, h, 1)) {
        out.failed = true;
        return;
    }
    Line line;
    char reading[256];
    DisplayKey(reading, MovieReading(m), sizeof reading);
    line.Add(MovieTitle(m));
    line.Add('\t');
    line.Add(reading);
    line.Add('\t');
    line.Add(r.text);
    line.Add('\t');
    uint32_t date = MovieDate(m);
    // The date is packed with the day in the low 5 bits, the month in the next 4 and the year
    // above them. 15 March 2024 is 2024 * 512 + 3 * 32 + 15 = 1036399 and comes out as 20240315.
    AddNumber(line, date >> 9, 4);
    AddNumber(line, (date >> 5) & 0xF, 2);
    AddNumber(line, date & 0x1F, 2);
    uint8_t genre = MovieGenre(m);
    line.Add('\t');
    line.Add(GenreName(Model.genres[0].byNumber, genre >> 4));
    line.Add('\t');
    // The high half of the byte is the first genre, the low half the second: 0x25 gives numbers 2
    // and 5. Without a first genre the second column stays empty, whatever the low half holds.
    line.Add((genre >> 4) ? GenreName(Model.genres[1].byNumber, genre & 0x0F) : "");
    if (r.flags & kHasSupplement)
        line.length += FormatItemFields(line.text + line.length, kLine - 2 - line.length, r.text + r.supplementAt, &Model.movieItems);
    out.WriteLine(line);

    // staff: pieces joined on a line, which is written once it reaches 80 bytes
    const uint8_t* block = reinterpret_cast<const uint8_t*>(r.text) + r.infoLength - r.staffMemoLength;
    char name[256];
    line.length = 0;
    for (int i = 0; i < m->staffCount; ++i) {
        uint8_t type = StaffType(m, i);
        // The type is named only where it changes. Two persons of one type give type, TAB, A, TAB,
        // TAB, B, TAB, so an empty type column means the same type as before.
        if (i == 0 || StaffType(m, i - 1) != type) line.Add(DefinitionName(&Model.staffTypes, type));
        line.Add('\t');
        line.Add(PersonDisplayName(StaffPerson(m, i), name));
        uint32_t k = 0;
        // Staff memos are numbered from 1, hence i + 1; `k` receives the length, as the memo's
        // text is added by length.
        const uint8_t* memo = r.staffMemoLength ? FindStaffMemo(block, r.staffMemoLength, i + 1, &k) : nullptr;
        if (memo) {
            line.Add('[');
            line.Add(reinterpret_cast<const char*>(memo), static_cast<int>(k));
            line.Add(']');
        }
        line.Add('\t');
        // Tested only after a whole person, so nobody is split over two lines and a line can run
        // past 80 bytes.
        if (line.length >= 80) {
            out.WriteLine(line);
            line.length = 0;
        }
    }
    // Closes the staff part even when no piece is pending; a movie without staff gets a line with
    // just a TAB.
    line.Add('\t');
    out.WriteLine(line);

    if (!memos) return;
    // The memo is the rest of the record after the head, the fixed part and the info text, so its
    // place and its length both come from these three sizes.
    uint32_t start = m->fileOffset + kMovieHeadSize + m->fixedLength + r.infoLength;
    uint32_t length = m->recordLength - kMovieHeadSize - m->fixedLength - r.infoLength;
    char memo[kMaxRecordLength + 2];
    if (length && ReadAt(memo, length, start)) {
        out.failed = true;
        return;
    }
    WriteMemo(out, memo, length);
}

}  // namespace

int ExportText(const char* path, bool memos, bool persons) {
    // Done before the file is opened: kCreateAlways empties an existing file, and running out of
    // memory here leaves it untouched.
    if (MarkSameNames()) return 1;
    Output out;
    if (OpenFile(&out.file, path, kCreateAlways, kAttrNormal)) return 1;
    AcquireOutputBuffer();
    // movies and persons are read in index order, not in file order
    HoldWholeCatalogue();
    char header[400];
    std::snprintf(header, sizeof header, "HEADER (Kinovar) : Option=%d%d from \"%s\"\r\n", memos ? 1 : 0,
                  persons ? 1 : 0, CurrentPath);
    out.Write(header);
    if (persons) WritePersonList(out);
    for (int s = 0; s < kSlotCount && !out.failed; ++s) {
        for (Handle h = Model.movieLists[s]; h != kNull && !out.failed; h = At<MovieNode>(h)->next) WriteMovie(out, h, memos);
    }
    // Flushing must come before the buffer is released and the file closed, or the last buffered
    // bytes would be missing.
    if (!out.failed && FlushBuffered(&out.file)) out.failed = true;
    // There is no early return after the buffer and the catalogue were taken, so both are given
    // back after a failure too.
    ReleaseWholeCatalogue();
    ReleaseOutputBuffer();
    // A failed close also makes the export fail, even if all writes before it succeeded.
    bool closeFailed = CloseFile(&out.file) != 0;
    return out.failed || closeFailed ? 1 : 0;
}

}  // namespace kv
