// The text export.
#include "output/export.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>

#include "index/reading.h"
#include "shell/text.h"
#include "store/append.h"
#include "store/commands.h"
#include "store/file.h"
#include "store/writer.h"

namespace kv {

int MarkSameNames() {
    // Equal kanji (and other names beginning above 0x83) can have different readings, so they
    // are looked for in every slot; kana and Latin names share their slot with their homonyms.
    // The first person of each name is remembered; a second one marks both.
    try {
        std::unordered_map<std::string, Handle> first;
        for (int s = 0; s < kSlotCount; ++s) {
            for (Handle h = Model.personLists[s]; h != kNull; h = At<PersonNode>(h)->next) {
                PersonNode* p = At<PersonNode>(h);
                p->aliasFlags &= static_cast<uint8_t>(~kSameName);
                if (p->appearances == kNull) continue;
                const char* name = PersonName(p);
                std::string key;
                if (static_cast<unsigned char>(name[0]) > 0x83) {
                    key = std::string(1, '\xFF') + name;
                } else {
                    key = std::string(1, static_cast<char>(s)) + name;
                }
                auto found = first.emplace(key, h);
                if (!found.second) {
                    At<PersonNode>(found.first->second)->aliasFlags |= kSameName;
                    p->aliasFlags |= kSameName;
                }
            }
        }
    } catch (const std::bad_alloc&) {
        return 1;
    }
    return 0;
}

const char* PersonDisplayName(Handle person, char* out) {
    PersonNode* p = At<PersonNode>(person);
    const char* name = PersonName(p);
    if (!(p->aliasFlags & kSameName)) return name;
    int nameLength = static_cast<int>(std::strlen(name));
    if (nameLength >= 124) return name;
    char reading[256];
    DisplayKey(reading, PersonReading(p), sizeof reading);
    std::snprintf(out, 256, "%.128s(%.*s)", name, 124 - nameLength, reading);
    return out;
}

int FormatItemFields(char* out, int room, const char* items, const DefinitionTable* table) {
    int used = 0;
    if (room > 0) out[0] = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(items);
    while (*p) {
        int code = *p < 0x20 ? *p : -1;
        const unsigned char* text = code >= 0 ? p + 1 : p;
        const unsigned char* end = text;
        while (*end >= 0x20) ++end;
        const char* name = "";
        if (code >= 0 && (code & 7)) {
            name = DefinitionName(table, code);  // "?" when that item is not defined
        }
        int length = static_cast<int>(end - text);
        int need = 2 + static_cast<int>(std::strlen(name)) + length;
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

struct Output {
    FileObject file;
    bool failed = false;
    void Write(const char* bytes, size_t length) {
        if (!failed && AppendBuffered(&file, bytes, static_cast<uint32_t>(length))) failed = true;
    }
    void Write(const char* text) { Write(text, std::strlen(text)); }
};

void WritePersonList(Output& out) {
    char line[kLine];
    char info[kMaxRecordLength + 2];
    char reading[256];
    for (int s = 0; s < kSlotCount && !out.failed; ++s) {
        for (Handle h = Model.personLists[s]; h != kNull && !out.failed; h = At<PersonNode>(h)->next) {
            PersonNode* p = At<PersonNode>(h);
            if (p->appearances == kNull) continue;
            if (ReadPersonInfo(h, info) < 0) {
                out.failed = true;
                return;
            }
            DisplayKey(reading, PersonReading(p), sizeof reading);
            int n = std::snprintf(line, sizeof line, "%s\t%s", PersonName(p), reading);
            n += FormatItemFields(line + n, kLine - 2 - n, info, &Model.personItems);
            out.Write(line, static_cast<size_t>(n));
            out.Write("\r\n");
        }
    }
    for (Handle g = Model.aliasGroups; g != kNull && !out.failed; g = At<AliasGroup>(g)->next) {
        AliasGroup* a = At<AliasGroup>(g);
        if (a->memberCount < 2) continue;
        int n = std::snprintf(line, sizeof line, "\t\t%s\t%s", PersonName(At<PersonNode>(AliasMember(a, 0))),
                              PersonName(At<PersonNode>(AliasMember(a, 1))));
        for (int i = 2; i < a->memberCount && n < 6138; ++i)
            n += std::snprintf(line + n, static_cast<size_t>(kLine - n), "\t%s", PersonName(At<PersonNode>(AliasMember(a, i))));
        out.Write(line, static_cast<size_t>(n));
        out.Write("\r\n");
    }
    out.Write("\tEnd of names\r\n");
}

// The memo as it is written: a TAB before a line break inside it becomes a blank, a TAB as its
// very last byte gets a line feed, and the end is marked by TAB and a line break.
void WriteMemo(Output& out, char* memo, uint32_t length) {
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

void WriteMovie(Output& out, Handle h, bool memos) {
    MovieNode* m = At<MovieNode>(h);
    CurrentRecord& r = CurrentRecordArea;
    if (ReadMovieInfo(&r, h, 1)) {
        out.failed = true;
        return;
    }
    char line[kLine];
    char reading[256];
    DisplayKey(reading, MovieReading(m), sizeof reading);
    uint32_t date = MovieDate(m);
    char dateText[16];
    if (date == 0) {
        std::snprintf(dateText, sizeof dateText, "00000000");
    } else {
        std::snprintf(dateText, sizeof dateText, "%04u%02u%02u", date >> 9, (date >> 5) & 0xF, date & 0x1F);
    }
    uint8_t genre = MovieGenre(m);
    const char* g1 = GenreName(Model.genres[0].byNumber, genre >> 4);
    const char* g2 = (genre >> 4) ? GenreName(Model.genres[1].byNumber, genre & 0x0F) : "";
    int n = std::snprintf(line, sizeof line, "%s\t%s\t%s\t%s\t%s\t%s", MovieTitle(m), reading, r.text, dateText, g1, g2);
    if (n > kLine - 3) n = kLine - 3;
    if (r.flags & kHasSupplement) n += FormatItemFields(line + n, kLine - 2 - n, r.text + r.supplementAt, &Model.movieItems);
    out.Write(line, static_cast<size_t>(n));
    out.Write("\r\n");

    // staff: pieces joined on a line, which is written once it reaches 80 bytes
    const uint8_t* block = reinterpret_cast<const uint8_t*>(r.text) + r.infoLength - r.staffMemoLength;
    char name[256];
    int used = 0;
    for (int i = 0; i < m->staffCount; ++i) {
        uint8_t type = StaffType(m, i);
        const char* typeName = i > 0 && StaffType(m, i - 1) == type ? "" : DefinitionName(&Model.staffTypes, type);
        uint32_t k = 0;
        const uint8_t* memo = r.staffMemoLength ? FindStaffMemo(block, r.staffMemoLength, i + 1, &k) : nullptr;
        char memoText[48] = "";
        if (memo) std::snprintf(memoText, sizeof memoText, "[%.*s]", static_cast<int>(k), reinterpret_cast<const char*>(memo));
        used += std::snprintf(line + used, static_cast<size_t>(kLine - used), "%s\t%s%s\t", typeName,
                              PersonDisplayName(StaffPerson(m, i), name), memoText);
        if (used >= 80) {
            out.Write(line, static_cast<size_t>(used));
            out.Write("\r\n");
            used = 0;
        }
    }
    line[used++] = '\t';
    out.Write(line, static_cast<size_t>(used));
    out.Write("\r\n");

    if (!memos) return;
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
    if (!out.failed && FlushBuffered(&out.file)) out.failed = true;
    ReleaseWholeCatalogue();
    ReleaseOutputBuffer();
    bool closeFailed = CloseFile(&out.file) != 0;
    return out.failed || closeFailed ? 1 : 0;
}

}  // namespace kv
