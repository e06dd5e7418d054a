// kvtool sample: writes the sample catalogue through the store's own writers.
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "index/dates.h"
#include "index/reading.h"
#include "charset.h"
#include "kvtool.h"
#include "sample_data.h"
#include "sample_images.h"
#include "store/commands.h"
#include "store/file.h"
#include "store/model.h"
#include "store/status.h"
#include "store/writer.h"
#include "tool.h"

namespace kvtool {

using namespace kv;

namespace {

// Builds a small catalogue from the constant tables of sample_data.h by calling the store's record
// writers. CmdSample reads the arguments, has the pictures drawn first when they are wanted and
// settles the folder text; Build then writes definitions, genres, persons, image folder, movies
// and alias group. That order matters because movies carry genre numbers and person handles, and
// the alias group carries person handles. The work goes through the store's globals (Catalogue,
// Model, CurrentHeader and the record buffers), so only one build can be under way at a time.
struct Item {
    const char* name;
    uint8_t code;
};
// staff types, then the movie and person detail items (attribute and slot in the code)
const Item kStaffTypes[] = {{"監督", 0}, {"脚本", 1}, {"原作", 2}, {"撮影", 3}, {"音楽", 4}, {"出演", 5}};
// The low four bits of a code come back in the byte Build puts before the item's value: 0xC1 goes
// with \x11, 0xE2 with \x12 and 0x83 with \x13. A changed code needs the matching change there.
const Item kMovieItems[] = {{"上映時間", 0xC1}, {"公開日", 0xE2}, {"原題", 0x83}};
const Item kPersonItems[] = {{"生年", 0xC9}, {"出身", 0x8A}};

bool Define(DefinitionTable* table, const Item* items, int count) {
    for (int i = 0; i < count; ++i) {
        int r;
        // The item's position goes into the high byte above its code: the third movie item, 0x83
        // at index 2, is passed as 0x0283.
        Handle d = InsertDefinition(table, items[i].name, static_cast<uint16_t>(items[i].code | (i << 8)), &r);
        if (r != 0) return false;
        // OR leaves the other bits of the usage entry as they were.
        Model.usage[items[i].code & table->codeMask] |= table->definedBit;
        if (WriteDefinition(&Catalogue, d, kBitsStaffOrItem) == kWriteFailed) return false;
    }
    return true;
}

// The genres of one level, numbered in order of first use.
bool DefineGenres(int level, std::map<std::string, int>* numbers) {
    // Films are scanned in table order, so the numbering depends on the order of kSampleFilms. A
    // null name or one already numbered is skipped.
    for (int i = 0; i < kSampleFilmCount; ++i) {
        const char* name = level == 0 ? kSampleFilms[i].genre1 : kSampleFilms[i].genre2;
        if (!name || numbers->count(name)) continue;
        // Numbers start at 1, which keeps 0 free for "no genre" in a movie's genre code.
        int number = static_cast<int>(numbers->size()) + 1;
        if (number > kMaxGenres) return false;
        (*numbers)[name] = number;
        GenreLevel& g = Model.genres[level];
        Handle node = NewDefinitionNode(name);
        if (node == kNull) return false;
        // The level decides the half of the byte: number 3 is stored as 0x30 on level 0 and as
        // 0x03 on level 1, the same halves Build combines in genreCode.
        At<DefinitionNode>(node)->code = static_cast<uint8_t>(level == 0 ? number << 4 : number);
        // Taken before the count goes up, so the node's order equals its index in byOrder.
        At<DefinitionNode>(node)->order = static_cast<uint8_t>(g.count);
        g.byNumber[number] = node;
        g.byOrder[g.count++] = node;
        if (WriteDefinition(&Catalogue, node, kBitsGenre) == kWriteFailed) return false;
    }
    return true;
}

// An empty result means that the reading did not convert; Build stops on it.
std::string Key(const char* reading, unsigned options) {
    char key[256];
    if (NormalizeReading(key, reading, sizeof key, options) <= 0) return std::string();
    return key;
}

uint8_t StaffCode(const char* type) {
    for (const Item& t : kStaffTypes) {
        if (!std::strcmp(t.name, type)) return t.code;
    }
    // No clash with a real type, whose codes run from 0 to 5.
    return 0xFF;
}

// The image name the sample gives the film, or null.
const char* ImageNameOf(const char* title) {
    for (int i = 0; i < kSampleImageNameCount; ++i) {
        if (!std::strcmp(kSampleImageNames[i].title, title)) return kSampleImageNames[i].name;
    }
    return nullptr;
}

// imageFolder: the image folder as the catalogue stores it, or empty for a sample without images.
int Build(const char* out, const std::string& imageFolder) {
    std::string full = AbsolutePath(out);
    if (full.empty() || NewCatalogueAt(full.c_str())) return Fail("cannot create %s", out);
    CurrentHeader.flags = kFlagGenre1Field | kFlagGenre2Field | kFlagSupplementField | kFlagPersonalInfoField |
                          kFlagStaffMemoField;
    if (!Define(&Model.staffTypes, kStaffTypes, 6) || !Define(&Model.movieItems, kMovieItems, 3) ||
        !Define(&Model.personItems, kPersonItems, 2))
        return Fail("cannot write the definitions");
    std::map<std::string, int> genre1, genre2;
    if (!DefineGenres(0, &genre1) || !DefineGenres(1, &genre2)) return Fail("too many genres in the sample");

    std::map<std::string, Handle> persons;
    for (int i = 0; i < kSamplePersonCount; ++i) {
        const SamplePerson& p = kSamplePersons[i];
        std::string key = Key(p.reading, 4);
        if (key.empty()) return Fail("the reading of %s does not convert", p.key);
        std::string info;
        // Each value follows its marker byte. A person with neither value gets an empty info text.
        if (p.born) info += std::string("\x19") + p.born;
        if (p.origin) info += std::string("\x1A") + p.origin;
        uint8_t rec[kMaxSettingRecord + 512];
        uint32_t n = BuildPersonRecord(rec, key.c_str(), p.name, info.data(), static_cast<uint32_t>(info.size()));
        // The record is written before the node is made, because the node takes the record's file
        // offset.
        uint32_t at = WriteRecordAt(rec, n, kPlaceChoose);
        if (at == kWriteFailed) return Fail("cannot write %s", out);
        // The zeros are added as characters; a "\0" literal would append nothing. The block is
        // reading, zero, written name, zero, and the same block later picks the list slot.
        std::string names = key + '\0' + p.name + '\0';
        Handle node = NewNamedNode(names.c_str(), kPersonKind, at, 0);
        if (node == kNull) return Fail("out of memory");
        At<PersonNode>(node)->infoLength = static_cast<uint16_t>(info.size());
        LinkNamed(&Model.personLists[SlotOfNames(names.c_str())], node, kPersonKind);
        // Filed under the key and not the written name, so that homonyms such as a "#2" person
        // stay apart.
        persons[p.key] = node;
    }

    // the image folder goes before the movies, where an optimised file keeps it
    if (!imageFolder.empty()) {
        uint32_t n = BuildSettingRecord(SmallRecordBuffer, kSettingImageFolder, 0, imageFolder.c_str());
        if (n == 0 || WriteRecordAt(SmallRecordBuffer, n, kPlaceChoose) == kWriteFailed) return Fail("cannot write %s", out);
    }

    Handle last = kNull;
    for (int i = 0; i < kSampleFilmCount; ++i) {
        const SampleFilm& f = kSampleFilms[i];
        std::string key = Key(f.reading, 0);
        if (key.empty()) return Fail("the reading of %s does not convert", f.title);
        std::vector<MovieStaffSpec> staff;
        for (const SampleStaff& s : f.staff) {
            // A film that fills all its staff entries has no null type and ends with the array
            // instead.
            if (!s.type) break;
            auto person = persons.find(s.person);
            uint8_t code = StaffCode(s.type);
            // Both halves must resolve: the person among those written above, and the type in
            // kStaffTypes.
            if (person == persons.end() || code == 0xFF) return Fail("a staff entry of %s names nobody", f.title);
            staff.push_back({code, person->second, s.memo});
        }
        std::string supplement;
        if (f.runtime) supplement += std::string("\x11") + f.runtime;
        if (f.released) supplement += std::string("\x12") + f.released;
        if (f.original) supplement += std::string("\x13") + f.original;
        MovieSpec m;
        m.reading = key.c_str();
        m.title = f.title;
        m.yearCountry = f.yearCountry;
        m.supplement = supplement.c_str();
        m.memo = f.memo;
        if (!imageFolder.empty()) m.imageName = ImageNameOf(f.title);
        // Points into the local vector, which must not grow again before the record is built.
        m.staff = staff.data();
        m.staffCount = static_cast<int>(staff.size());
        // A second genre counts only together with a first one. Numbers 3 and 5 give 0x35; a film
        // without genres gives 0.
        int g1 = f.genre1 ? genre1[f.genre1] : 0, g2 = f.genre1 && f.genre2 ? genre2[f.genre2] : 0;
        m.genreCode = static_cast<uint8_t>(g1 << 4 | g2);
        if (f.viewed) {
            // A negative result means the text is no date. Films without a viewing date leave the
            // field of the spec untouched.
            int32_t d = ParseDate(f.viewed);
            if (d < 0) return Fail("the viewing date of %s is not a date", f.title);
            m.date = static_cast<uint32_t>(d);
        }
        if (!BuildMovieRecord(MovieRecordBuffer, sizeof MovieRecordBuffer, m)) return Fail("%s is too long", f.title);
        // CommitMovie is handed no record, so it has to follow directly on the build into the
        // shared MovieRecordBuffer.
        last = CommitMovie(0, 0);
        if (last == kNull) return Fail("cannot write %s", out);
    }
    if (kSampleAliasCount >= 2) {
        std::vector<Handle> members;
        // Every alias must be a key of kSamplePersons, as at() throws for any other. The order is
        // kept, with the representative name first.
        for (int i = 0; i < kSampleAliasCount; ++i) members.push_back(persons.at(kSampleAlias[i]));
        Handle group = ArenaAlloc(AliasGroupSize(static_cast<int>(members.size())));
        if (group == kNull) return Fail("out of memory");
        At<AliasGroup>(group)->memberCount = static_cast<uint16_t>(members.size());
        for (size_t i = 0; i < members.size(); ++i) SetAliasMember(At<AliasGroup>(group), static_cast<int>(i), members[i]);
        // The inner call is finished before WriteRecordAt starts, and its result is the length to
        // write.
        uint32_t at = WriteRecordAt(SmallRecordBuffer, BuildAliasRecord(group, true), kPlaceChoose);
        if (at == kWriteFailed) return Fail("cannot write %s", out);
    }
    if (last != kNull) {
        // The header remembers the film committed last, by list slot and file offset. Both are
        // filled in while the file is still open.
        CurrentHeader.lastMovieSlot = static_cast<uint8_t>(SlotOfNames(At<MovieNode>(last)->names));
        CurrentHeader.lastMovieOffset = At<MovieNode>(last)->fileOffset;
    }
    // Success is reported only after the close, and the status word is tested as well, so a fatal
    // I/O error flagged during the build also counts as failure.
    if (CloseFile(&Catalogue) || (StatusWord & kStatusFatalIo)) return Fail("cannot write %s", out);
    std::printf("wrote %s: %d movies, %d persons\n", out, kSampleFilmCount, kSamplePersonCount);
    return 0;
}

}  // namespace

int CmdSample(int argc, char** argv) {
    const char* out = nullptr;
    const char* images = nullptr;
    const char* folderAs = nullptr;
    for (int i = 1; i < argc; ++i) {
        // An option that takes a value needs a word after it; "--images" at the end of the line
        // falls through to the usage error.
        if (!std::strcmp(argv[i], "--images") && i + 1 < argc) {
            images = argv[++i];
        } else if (!std::strcmp(argv[i], "--folder-as") && i + 1 < argc) {
            folderAs = argv[++i];
        } else if (argv[i][0] != '-' && !out) {
            out = argv[i];
        } else {
            return UsageError(argv[0]);
        }
    }
    // A stored folder name has no use without pictures, so --folder-as alone is refused.
    if (!out || (folderAs && !images)) return UsageError(argv[0]);
    std::string folder;
    if (images) {
        std::string why;
        if (!WriteSampleImages(images, &why)) return Fail("%s", why.c_str());
        // The --folder-as text is not resolved against this machine's folders, as it may name a
        // place only the program sees. In the trimming below, "D:\pics\" becomes "D:\pics", while
        // "C:\" stays whole because a colon stands before its separator.
        folder = folderAs ? ArgumentText(folderAs) : AbsolutePath(images);
        // stored without a final separator, as the options page stores it
        while (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/') && folder[folder.size() - 2] != ':') folder.pop_back();
        if (folder.empty() || folder.size() > static_cast<size_t>(kMaxFolderPath)) return Fail("the image folder's path is empty or longer than %d bytes", kMaxFolderPath);
    }
    int r = Build(out, folder);
    if (r == 0 && images) std::printf("wrote %d images into %s (stored as %s)\n", kSampleImageFileCount, images, ForTerminal(folder).c_str());
    return r;
}

}  // namespace kvtool
