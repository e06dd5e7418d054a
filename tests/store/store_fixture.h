// A fixture with an open catalogue file and an empty model, and the checks that the file and
// the model agree: the file is a gap-free run of valid records, the free record list is the
// file's free records, and every movie node points at a record with its names and staff.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "browse/history.h"
#include "store/file.h"
#include "store/model.h"
#include "store/status.h"
#include "store/writer.h"
#include "support/platform_fixture.h"

namespace kv {

// Lets a test change a catalogue through the writer and then compare the file on disk with the
// model. CreateCatalogue writes a bare header, opens the file and resets the globals; the Add and
// Rewrite helpers build record images and commit them; Records and ExpectConsistent read the file
// afresh and split it with WalkRecords. The open file, its size, the headers, the model and the
// movie buffer are all global, so one catalogue exists at a time. Persons must be added before the
// movies that name them, since staff are passed as person handles.
struct FileRecord {
    uint32_t offset;
    uint16_t word;
    std::string bytes;
};

// The records of a catalogue image, or false when it is not a gap-free run of valid records.
inline bool WalkRecords(const std::string& file, std::vector<FileRecord>* out, std::string* why) {
    out->clear();
    if (file.size() < kHeaderSize) {
        *why = "shorter than the header";
        return false;
    }
    uint32_t size = static_cast<uint32_t>(file.size());
    // The loop has no step of its own: the length in each record's word leads to the next one. The
    // word is therefore checked before its length is used.
    for (uint32_t at = kHeaderSize; at < size;) {
        if (at + 2 > size) {
            *why = "a record word cut off at " + std::to_string(at);
            return false;
        }
        uint16_t word = ReadU16(file.data() + at);
        if (!RecordWordValid(word, at, size)) {
            *why = "an invalid record word at " + std::to_string(at);
            return false;
        }
        uint32_t length = RecordLengthOf(word);
        out->push_back({at, word, file.substr(at, length)});
        at += length;
    }
    return true;
}

class StoreTest : public PlatformTest {
public:
    void SetUp() override {
        PlatformTest::SetUp();
        path = Path("cat.dat");
        // StoreNotify is global, so its default value is put back to keep an earlier test's
        // settings out of this one.
        StoreNotify = StoreNotifications();
        CreateCatalogue();
    }
    void TearDown() override {
        // Faults and the fatal I/O bit are cleared before the close, so a test that provoked them
        // does not carry them into it. The model is reset while the platform is still installed.
        sys.ClearFaults();
        StatusWord &= ~kStatusFatalIo;
        CloseFile(&Catalogue);
        StatusWord = 0;
        ResetModel();
        PlatformTest::TearDown();
    }
    // A new empty catalogue, open, with a fresh model.
    void CreateCatalogue() {
        StatusWord = 0;
        CloseFile(&Catalogue);  // the file is shared for reading only while open
        ResetModel();
        ClearHistory();
        FileHeader h;
        MakeNewHeader(&h, 96);
        {
            // The inner block ends the stream's life, so the header is written out and the file
            // released before OpenFile takes it.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(&h), sizeof h);
        }
        ASSERT_EQ(OpenFile(&Catalogue, path.c_str(), kOpenExisting, kFlagWriteThrough), 0);
        // The file holds nothing but the header at this point. This size must follow the file,
        // because ExpectConsistent compares the two.
        CatalogueSize = kHeaderSize;
        CurrentHeader = HeaderAtOpen = h;
    }
    std::string FileBytes() const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // A person record written through the writer and its node.
    Handle AddPerson(const char* reading, const char* name, const char* info = "") {
        uint8_t rec[600];
        uint32_t n = BuildPersonRecord(rec, reading, name, info, static_cast<uint32_t>(std::strlen(info)));
        // The record is written before the node is made, because the node stores the offset the
        // writer chose.
        uint32_t offset = WriteRecordAt(rec, n, kPlaceChoose);
        EXPECT_NE(offset, kWriteFailed);
        std::string names = std::string(reading) + '\0' + name + '\0';
        Handle p = NewNamedNode(names.c_str(), kPersonKind, offset, 0);
        At<PersonNode>(p)->infoLength = static_cast<uint16_t>(std::strlen(info));
        LinkNamed(&Model.personLists[SlotOfNames(names.c_str())], p, kPersonKind);
        return p;
    }
    // Builds a movie image in MovieRecordBuffer (staff as person handles).
    uint32_t BuildMovie(const char* reading, const char* title, const std::vector<std::pair<uint8_t, Handle>>& staff,
                        const std::string& memo = std::string(), uint32_t date = 0) {
        // The spec holds bare pointers into this vector and into the memo, so both must live until
        // BuildMovieRecord has returned.
        std::vector<MovieStaffSpec> s;
        for (auto& e : staff) s.push_back({e.first, e.second, nullptr});
        MovieSpec m;
        m.reading = reading;
        m.title = title;
        m.staff = s.data();
        m.staffCount = static_cast<int>(s.size());
        m.memo = memo.c_str();
        m.date = date;
        m.yearCountry = "1999/日本";
        return BuildMovieRecord(MovieRecordBuffer, sizeof MovieRecordBuffer, m);
    }
    Handle AddMovie(const char* reading, const char* title, const std::vector<std::pair<uint8_t, Handle>>& staff,
                    const std::string& memo = std::string()) {
        EXPECT_GT(BuildMovie(reading, title, staff, memo), 0u);
        // CommitMovie is given no image: BuildMovie left it in MovieRecordBuffer, so no other
        // movie may be built between the two calls.
        return CommitMovie(0, 0);
    }
    // Replaces a movie with a new memo of the given length.
    Handle RewriteWithMemo(Handle movie, size_t memoLength) {
        MovieNode* m = At<MovieNode>(movie);
        // Staff, reading and title are copied out of the node and carried over. The date is not:
        // it goes back to 0. Callers should go on with the handle that RewriteMovie returns.
        std::vector<std::pair<uint8_t, Handle>> staff;
        for (int i = 0; i < m->staffCount; ++i) staff.push_back({StaffType(m, i), StaffPerson(m, i)});
        std::string reading = MovieReading(m), title = MovieTitle(m);
        EXPECT_GT(BuildMovie(reading.c_str(), title.c_str(), staff, std::string(memoLength, 'm')), 0u);
        return RewriteMovie(movie);
    }
    std::vector<FileRecord> Records() {
        std::vector<FileRecord> r;
        std::string why;
        EXPECT_TRUE(WalkRecords(FileBytes(), &r, &why)) << why;
        return r;
    }
    // The file and the model agree.
    void ExpectConsistent() {
        std::string file = FileBytes();
        ASSERT_EQ(file.size(), CatalogueSize);
        std::vector<FileRecord> recs;
        std::string why;
        ASSERT_TRUE(WalkRecords(file, &recs, &why)) << why;
        // Both lists are compared in order. Records come off the disk by rising offset, so the
        // model's free list has to be sorted by offset as well.
        std::vector<std::pair<uint32_t, uint32_t>> onDisk, inMemory;
        for (const FileRecord& r : recs) {
            if (RecordKindOf(r.word) == kKindFree) {
                onDisk.push_back({r.offset, RecordLengthOf(r.word)});
                EXPECT_LE(RecordLengthOf(r.word), kMaxRecordLength);
            }
        }
        for (Handle f = Model.freeRecords; f != kNull; f = At<FreeNode>(f)->next)
            inMemory.push_back({+At<FreeNode>(f)->offset, +At<FreeNode>(f)->length});
        EXPECT_EQ(onDisk, inMemory);
        uint32_t movies = 0;
        for (int s = 0; s < kSlotCount; ++s) {
            for (Handle h = Model.movieLists[s]; h != kNull; h = At<MovieNode>(h)->next, ++movies) {
                MovieNode* m = At<MovieNode>(h);
                // Checked first, since the pointer below reads straight from the file image and
                // must stay within it.
                ASSERT_LE(m->fileOffset + m->recordLength, file.size());
                const uint8_t* r = reinterpret_cast<const uint8_t*>(file.data()) + m->fileOffset;
                // The record word is the sum of the kind bits and the length, so this one
                // comparison checks both.
                ASSERT_EQ(ReadU16(r), kBitsMovie + m->recordLength) << "movie at " << m->fileOffset;
                ASSERT_EQ(r[kMovieStaffCountAt], +m->staffCount);
                // The names start behind the head and the staff entries, so their place depends on
                // the staff count confirmed just above.
                const char* names = reinterpret_cast<const char*>(r + kMovieHeadSize + kStaffEntrySize * m->staffCount);
                EXPECT_EQ(std::string(names, NamesLength(names)), std::string(m->names, NamesLength(m->names)));
                for (int i = 0; i < m->staffCount; ++i) {
                    StaffEntry e = DecodeStaffEntry(r + kMovieHeadSize + kStaffEntrySize * i, true);
                    EXPECT_EQ(e.type, StaffType(m, i));
                    // The file names a person by record offset and the node by handle, so the
                    // handle is turned back into an offset to compare them.
                    EXPECT_EQ(e.offset, +At<PersonNode>(StaffPerson(m, i))->fileOffset);
                }
            }
        }
        // A movie missing from its slot list, or linked in without being counted, shows up here.
        EXPECT_EQ(movies, Model.movieCount);
    }
    std::string path;
};

}  // namespace kv
