// Writes small valid catalogues, made by the store's own writer, as seeds for the load targets.
//   seed_load FOLDER
#include <cstdio>
#include <cstring>
#include <string>

#include "store/file.h"
#include "store/format.h"
#include "store/model.h"
#include "store/status.h"
#include "store/writer.h"

using namespace kv;

namespace {

// Writes three catalogues, one with no records, one small and one richer, through the store's
// global model and its Catalogue file. Begin clears the model and starts a file, Definitions,
// Person and Movie write records and enter nodes in the model, and End closes the file before the
// next Begin. People come before the movies, since a movie's staff rows hold their handles. A file
// that cannot be begun is skipped.
std::string g_folder;

bool Begin(const char* name) {
    std::string path = g_folder + "/" + name;
    StatusWord = 0;
    ResetModel();
    FileHeader h;
    MakeNewHeader(&h, 96);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fwrite(&h, 1, sizeof h, f);
    std::fclose(f);
    // The bare header is already on disk and closed, so the store opens an existing file. OpenFile
    // answers non-zero on failure, hence the test without a negation.
    if (OpenFile(&Catalogue, path.c_str(), kOpenExisting, 0)) return false;
    // No load runs here, so the state it would leave is set by hand: a file that ends right after
    // its header, and both header copies equal to what was written.
    CatalogueSize = kHeaderSize;
    CurrentHeader = HeaderAtOpen = h;
    return true;
}

Handle Person(const char* reading, const char* name, const char* info) {
    uint8_t rec[600];
    uint32_t n = BuildPersonRecord(rec, reading, name, info, static_cast<uint32_t>(std::strlen(info)));
    uint32_t at = WriteRecordAt(rec, n, kPlaceChoose);
    // Two NUL-terminated strings back to back, as the node and slot functions take them: "A" and
    // "Alpha" give A, NUL, Alpha, NUL.
    std::string names = std::string(reading) + '\0' + name + '\0';
    Handle p = NewNamedNode(names.c_str(), kPersonKind, at, 0);
    At<PersonNode>(p)->infoLength = static_cast<uint16_t>(std::strlen(info));
    LinkNamed(&Model.personLists[SlotOfNames(names.c_str())], p, kPersonKind);
    return p;
}

Handle Movie(const char* reading, const char* title, Handle p1, Handle p2, const char* memo, uint8_t genre) {
    MovieStaffSpec staff[] = {{0, p1, "memo"}, {1, p2, nullptr}};
    MovieSpec m;
    m.reading = reading;
    m.title = title;
    m.staff = staff;
    // A null second person leaves the second staff row uncounted, so it is not used.
    m.staffCount = p2 ? 2 : 1;
    m.yearCountry = "1999/JP";
    // The literal is in two parts because a hex escape takes every hex digit that follows; joined,
    // the digits of 120 would become part of it.
    m.supplement = "\x11" "120";
    m.imageName = "a.jpg";
    m.memo = memo;
    // The low five bits hold 5, the next four hold 3, and 2001 starts at bit 9: 1024613 in all.
    m.date = 5 + 3 * 32 + 2001 * 512;
    m.genreCode = genre;
    BuildMovieRecord(MovieRecordBuffer, sizeof MovieRecordBuffer, m);
    return CommitMovie(0, 0);
}

void Definitions() {
    int r;
    Handle d = InsertDefinition(&Model.staffTypes, "Director", 0x0000, &r);
    WriteDefinition(&Catalogue, d, kBitsStaffOrItem);
    d = InsertDefinition(&Model.staffTypes, "Cast", 0x0101, &r);
    WriteDefinition(&Catalogue, d, kBitsStaffOrItem);
    d = InsertDefinition(&Model.movieItems, "Time", 0x0081, &r);
    WriteDefinition(&Catalogue, d, kBitsStaffOrItem);
    d = InsertDefinition(&Model.personItems, "Born", 0x00C9, &r);
    WriteDefinition(&Catalogue, d, kBitsStaffOrItem);
    Handle g = NewDefinitionNode("SF");
    At<DefinitionNode>(g)->code = 0x10;
    WriteDefinition(&Catalogue, g, kBitsGenre);
    g = NewDefinitionNode("Space");
    At<DefinitionNode>(g)->code = 0x01;
    WriteDefinition(&Catalogue, g, kBitsGenre);
}

void End() { CloseFile(&Catalogue); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    g_folder = argv[1];
    if (Begin("empty.dat")) End();
    if (Begin("small.dat")) {
        Definitions();
        Handle a = Person("A", "Alpha", "\x19" "1950");
        Handle b = Person("B", "Beta", "");
        Movie("M", "Movie", a, b, "a memo\r\nline two", 0x11);
        End();
    }
    if (Begin("rich.dat")) {
        Definitions();
        Handle a = Person("\xB1", "a", "\x19" "1960");
        Handle b = Person("\xB2", "b", "");
        Handle c = Person("\xB2", "b", "x");
        Movie("\xB6", "one", a, b, "", 0x10);
        Handle two = Movie("\xB7", "two", b, c, "memo", 0x11);
        Movie("\xB8", "three", c, 0, "third", 0);
        uint32_t size;
        Handle g = InsertAliasGroup(a, kNull, &size);
        SetAliasMember(At<AliasGroup>(g), 1, b);
        WriteRecordAt(SmallRecordBuffer, BuildAliasRecord(g, true), kPlaceChoose);
        // The builder runs as an argument, so the buffer is filled and its length known before
        // WriteRecordAt begins. The next record can then reuse the buffer.
        WriteRecordAt(SmallRecordBuffer, BuildSettingRecord(SmallRecordBuffer, kSettingFont, 1, "Gothic"), kPlaceChoose);
        WriteRecordAt(SmallRecordBuffer, BuildSettingRecord(SmallRecordBuffer, kSettingImageFolder, 0, "C:\\img"), kPlaceChoose);
        StatusWord &= ~kStatusMemoEditing;
        DeleteMovie(two);  // answered No by the platform: nothing happens
        // The node is still there after the declined deletion and supplies the offset and length
        // of the record to free.
        FreeRecordAt(At<MovieNode>(two)->fileOffset, At<MovieNode>(two)->recordLength, kBitsMovie);
        End();
    }
    return 0;
}
