// Loading: the record walk and its severe errors, light errors with their texts, the tidying of
// a normal load, forced reading of damaged files, and the round trip of a catalogue written by
// the writers.
#include "store/loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "index/dates.h"
#include "store/model_dump.h"
#include "store/store_fixture.h"

namespace kv {
namespace {

// A catalogue image built record by record.
struct FileBuilder {
    // Holds the whole file from its first byte. The constructor puts the 64-byte header in, so the
    // first record added lies at offset 64 (0x40).
    std::string bytes;
    FileBuilder() {
        FileHeader h;
        MakeNewHeader(&h, 96);
        bytes.assign(reinterpret_cast<const char*>(&h), sizeof h);
    }
    // Returns the offset at which the record starts. Movies and alias records refer to persons by
    // that offset, so persons have to be added before the records that name them.
    uint32_t Add(const uint8_t* r, uint32_t n) {
        uint32_t at = static_cast<uint32_t>(bytes.size());
        bytes.append(reinterpret_cast<const char*>(r), n);
        return at;
    }
    uint32_t Add(const std::string& r) { return Add(reinterpret_cast<const uint8_t*>(r.data()), static_cast<uint32_t>(r.size())); }
    uint32_t Person(const char* reading, const char* name, const char* info = "") {
        uint8_t b[600];
        return Add(b, BuildPersonRecord(b, reading, name, info, static_cast<uint32_t>(std::strlen(info))));
    }
    uint32_t Definition(uint16_t kind, uint8_t code, uint8_t order, const char* name) {
        uint8_t b[40];
        return Add(b, BuildDefinitionRecord(b, kind, code, order, name));
    }
    // The staff list is taken by value and need only live until the record is built, since the
    // builder copies it into b. A movie the format cannot hold has length 0, so nothing is
    // appended and the returned offset is merely the end of the image.
    uint32_t Movie(const char* reading, const char* title, std::vector<MovieStaffSpec> staff = {}, uint8_t genre = 0,
                   uint32_t date = 0, const char* memo = "") {
        MovieSpec m;
        m.reading = reading;
        m.title = title;
        m.staff = staff.data();
        m.staffCount = static_cast<int>(staff.size());
        m.genreCode = genre;
        m.date = date;
        m.memo = memo;
        m.yearCountry = "2001/日本";
        uint8_t b[kMaxRecordLength];
        return Add(b, BuildMovieRecord(b, sizeof b, m));
    }
    // Filled with 0x55 so that stale contents are visibly not zero. The record word overwrites the
    // first two bytes, so n must be at least 2.
    uint32_t Free(uint32_t n) {
        std::string r(n, '\x55');
        WriteU16(&r[0], FreeRecordWord(n));
        return Add(r);
    }
    uint32_t Alias(std::vector<uint32_t> members) {
        uint8_t b[300];
        return Add(b, BuildAliasRecordBytes(b, members.data(), static_cast<int>(members.size())));
    }
};

class LoaderTest : public StoreTest {
public:
    // Writes the image as the catalogue file and loads it.
    int Load(const std::string& image, bool recovery = false) {
        // The old catalogue is closed before its file is replaced; a close that writes back a
        // changed header would otherwise put it into the new image.
        CloseFile(&Catalogue);
        {
            // The inner block ends the life of the stream, so the image is flushed and closed
            // before the loader opens it.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << image;
        }
        return Reload(recovery);
    }
    // Loads the file as it stands on disk, as a new start of the program would. The fatal bit goes
    // first because the close would end the program with it set, while a recovery bit of the
    // previous load stays until the close is done and keeps the header from being written. After
    // that the status is set for the new load and the old model is dropped, so nothing of it can
    // leak into the result.
    int Reload(bool recovery = false) {
        StatusWord &= ~kStatusFatalIo;
        CloseFile(&Catalogue);
        StatusWord = recovery ? static_cast<uint32_t>(kStatusRecovery) : 0u;
        ResetModel();
        ClearHistory();
        EXPECT_EQ(OpenFile(&Catalogue, path.c_str(), kOpenExisting, kFlagWriteThrough), 0);
        return LoadCatalogue();
    }
    // Walks the slot lists in order and returns the first movie with this title, or kNull. The
    // list to search need not be worked out from the reading.
    Handle FindMovie(const char* title) {
        for (int s = 0; s < kSlotCount; ++s)
            for (Handle h = Model.movieLists[s]; h != kNull; h = At<MovieNode>(h)->next)
                if (!std::strcmp(MovieTitle(At<MovieNode>(h)), title)) return h;
        return kNull;
    }
    std::vector<std::string> Boxes() const { return sys.Texts(); }
};

TEST_F(LoaderTest, AHeaderAloneIsAnEmptyCatalogue) {
    FileBuilder f;
    // 64 bytes are the smallest valid file; the first case of the next test has 63 and is refused.
    EXPECT_EQ(Load(f.bytes), 0);
    EXPECT_EQ(Model.movieCount, 0u);
    EXPECT_TRUE(sys.boxes.empty());
    EXPECT_TRUE(sys.loadErrors.empty());
}

TEST_F(LoaderTest, InvalidFilesOfferForcedReading) {
    struct {
        // The four images fail in different ways: one byte short of a header, a wrong magic, a
        // record of 14 bytes with 4 bytes left, and a record of the unknown kind 6. The last two
        // name 0x40, the offset of the record. An answer of 1 comes back from the load as -1 and
        // an answer of 2 as -2.
        std::string image;
        int answer;
        int result;
        const char* text;
    } cases[] = {
        {std::string(63, 'x'), 2, -2, "040 無効なファイルです"},
        {"Kinovax" + std::string(57, '\0'), 1, -1, "040 無効なファイルです"},
        {FileBuilder().bytes + std::string("\x0E\x00\x04\x80", 4), 2, -2, "041 データ・エラー[重傷] (0x40)"},
        {FileBuilder().bytes + std::string("\x06\xC0....", 6), 1, -1, "041 データ・エラー[重傷] (0x40)"},
    };
    for (auto& c : cases) {
        sys.loadErrors.clear();
        sys.QueueLoadErrorAnswer(c.answer);
        EXPECT_EQ(Load(c.image), c.result) << c.text;
        ASSERT_EQ(sys.loadErrors.size(), 1u) << c.text;
        EXPECT_EQ(sys.loadErrors[0], c.text);
    }
}

TEST_F(LoaderTest, ALastRecordOverrunningTheEndIsSevereWithItsOffset) {
    FileBuilder f;
    f.Person("A", "a");
    uint32_t at = f.Movie("B", "b");
    // The record word still claims the full length. The message must give the start of this
    // record, not the end of the file and not the valid person before it.
    f.bytes.pop_back();  // the movie now overruns the end by one byte
    sys.QueueLoadErrorAnswer(2);
    EXPECT_EQ(Load(f.bytes), -2);
    char expected[64];
    std::snprintf(expected, sizeof expected, "041 データ・エラー[重傷] (0x%X)", at);
    ASSERT_EQ(sys.loadErrors.size(), 1u);
    EXPECT_EQ(sys.loadErrors[0], expected);
}

TEST_F(LoaderTest, TheOldFormatIsRefusedWithMessage1) {
    // This magic is recognised before the general check for a valid file, so a plain message
    // appears and the question about forced reading is not asked.
    std::string image = "Kinojrnl" + std::string(56, '\0');
    EXPECT_EQ(Load(image), -2);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"001 旧形式のファイルです。'Kvconvrt.exe'で新形式に変換してください"}));
    EXPECT_TRUE(sys.loadErrors.empty());
}

TEST_F(LoaderTest, NeighbouringFreeRecordsMergeWhenTheSumFits) {
    FileBuilder f;
    uint32_t p = f.Person("A", "a");
    // The first pair adds up to 6000 and becomes one record. The second pair would make 7000,
    // above the limit of 6652, and stays as it is. The movie between the pairs keeps them from
    // being treated as one run.
    uint32_t free1 = f.Free(3000);
    f.Free(3000);
    f.Movie("M", "m", {{0, p, nullptr}});
    uint32_t free3 = f.Free(3000);
    f.Free(4000);
    f.Definition(kBitsStaffOrItem, 0, 0, "監督");
    ASSERT_EQ(Load(f.bytes), 0);
    std::vector<FileRecord> recs = Records();
    std::map<uint32_t, uint16_t> words;
    for (const FileRecord& r : recs) words[r.offset] = r.word;
    EXPECT_EQ(words[free1], FreeRecordWord(6000));
    // Uses count because operator[] would insert a zero word for an offset that is not there.
    EXPECT_EQ(words.count(free1 + 3000), 0u);  // inside the merged record now
    EXPECT_EQ(words[free3], FreeRecordWord(3000));
    EXPECT_EQ(words[free3 + 3000], FreeRecordWord(4000));
    ExpectConsistent();
}

TEST_F(LoaderTest, AFreeRecordMergeReachingTheLimitExactlyIsMade) {
    // 3000 + 3652 is exactly the limit of 6652 and merges; one byte more and both records keep
    // their words. Movies on both sides keep the run down to these two records.
    for (uint32_t second : {3652u, 3653u}) {
        SCOPED_TRACE(second);
        FileBuilder f;
        f.Movie("M", "m");
        uint32_t first = f.Free(3000);
        f.Free(second);
        f.Movie("N", "n");
        ASSERT_EQ(Load(f.bytes), 0);
        std::map<uint32_t, uint16_t> words;
        for (const FileRecord& r : Records()) words[r.offset] = r.word;
        if (3000 + second <= kMaxRecordLength) {
            EXPECT_EQ(words[first], FreeRecordWord(6652));
            EXPECT_EQ(words.count(first + 3000), 0u);
        } else {
            EXPECT_EQ(words[first], FreeRecordWord(3000));
            EXPECT_EQ(words[first + 3000], FreeRecordWord(second));
        }
        ExpectConsistent();
    }
}

TEST_F(LoaderTest, AMissingPersonBecomesThePlaceholderAndUnusedPersonsStay) {
    FileBuilder f;
    uint32_t unused = f.Person("U", "unused");
    uint32_t p = f.Person("A", "a");
    f.Definition(kBitsStaffOrItem, 0, 0, "監督");
    uint32_t m = f.Movie("M", "題名", {{0, p, nullptr}, {0, 0x7777, nullptr}});
    sys.QueueAnswer(kIdOk);
    ASSERT_EQ(Load(f.bytes), 0);
    char expected[128];
    // The message carries the offset of the movie that holds the reference, not the offset 0x7777
    // that could not be found.
    std::snprintf(expected, sizeof expected, "043 データ関連付けエラー／スタッフ名参照(0x%X)\n    題名：題名\n", m);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{expected}));
    MovieNode* movie = At<MovieNode>(FindMovie("題名"));
    PersonNode* ph = At<PersonNode>(StaffPerson(movie, 1));
    EXPECT_STREQ(PersonName(ph), "?");
    EXPECT_STREQ(PersonReading(ph), "?");
    // The placeholder has no record in the file, so its offset is 0. The unary plus hands the
    // macro a plain value and not a reference to the field.
    EXPECT_EQ(+ph->fileOffset, 0u);
    // with a reference unresolved, no person is deleted
    bool stillThere = false;
    for (const FileRecord& r : Records()) stillThere |= r.offset == unused && RecordKindOf(r.word) == kKindPerson;
    EXPECT_TRUE(stillThere);
}

TEST_F(LoaderTest, ASecondGenreOfTheSameNameIsALightError) {
    FileBuilder f;
    f.Definition(kBitsGenre, 0x10, 0, "SF");
    // Number and order differ from those of the first genre, so the equal name alone makes this an
    // error. The earlier record wins, and the message gives the offset of the later one.
    uint32_t second = f.Definition(kBitsGenre, 0x20, 1, "SF");
    f.Movie("M", "m", {}, 0x10);
    sys.QueueAnswer(kIdOk);
    ASSERT_EQ(Load(f.bytes), 0);
    char expected[160];
    std::snprintf(expected, sizeof expected,
                  "042 データ・エラー[軽傷]、このデータを無視します\n     ジャンル名定義(0x%X) : SF", second);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{expected}));
    EXPECT_EQ(Model.genres[0].count, 1);
    EXPECT_STREQ(GenreName(Model.genres[0].byNumber, 1), "SF");
    EXPECT_EQ(LightErrorCount, 1);
}

TEST_F(LoaderTest, OnlyTheFirstFiveLightErrorsAreShown) {
    FileBuilder f;
    f.Definition(kBitsGenre, 0x10, 0, "SF");
    // Seven errors but five queued answers: the counter goes on to 7 after the boxes have stopped
    // at 5.
    for (int i = 0; i < 7; ++i) f.Definition(kBitsGenre, 0x20, 1, "SF");
    f.Movie("M", "m", {}, 0x10);
    for (int i = 0; i < 5; ++i) sys.QueueAnswer(kIdOk);
    ASSERT_EQ(Load(f.bytes), 0);
    EXPECT_EQ(sys.boxes.size(), 5u);
    EXPECT_EQ(LightErrorCount, 7);
}

TEST_F(LoaderTest, AliasRecordsAreResolvedShortenedOrDeleted) {
    FileBuilder f;
    uint32_t a = f.Person("A", "a"), b = f.Person("B", "b"), c = f.Person("C", "c"), d = f.Person("D", "d");
    uint32_t e = f.Person("E", "e");
    f.Definition(kBitsStaffOrItem, 0, 0, "監督");
    // Gives appearances to a, c and e; b and d stay without, and that decides the fate of the two
    // alias records below.
    f.Movie("M", "m", {{0, a, nullptr}, {0, c, nullptr}, {0, e, nullptr}});
    uint32_t shortened = f.Alias({a, b, c});  // b has no appearances: the record is cut to a, c
    uint32_t deleted = f.Alias({d, e});       // its first member d has none: deleted
    f.Movie("N", "n");
    ASSERT_EQ(Load(f.bytes), 0);
    EXPECT_TRUE(sys.boxes.empty());
    std::map<uint32_t, FileRecord> at;
    std::vector<FileRecord> aliases;
    for (const FileRecord& r : Records()) {
        at[r.offset] = r;
        if (RecordKindOf(r.word) == kKindAlias) aliases.push_back(r);
    }
    // the shortened record is written elsewhere (here into the space of the deleted one) before
    // its old place is freed
    ASSERT_EQ(aliases.size(), 1u);
    // Two members take 2 + 2 * 5 = 12 bytes, the very size of the deleted record, so the shortened
    // one fits exactly into its place.
    EXPECT_EQ(aliases[0].word, kBitsAlias + 12);
    EXPECT_EQ(aliases[0].offset, deleted);
    // Member i starts at 2 + 5 * i with one leading byte, so the offsets of the two members are
    // read at 3 and 8.
    EXPECT_EQ(ReadU32(aliases[0].bytes.data() + 3), a);
    EXPECT_EQ(ReadU32(aliases[0].bytes.data() + 8), c);
    // The old record had three members, 2 + 3 * 5 = 17 bytes, and that whole space is free now.
    EXPECT_EQ(at[shortened].word, FreeRecordWord(17));
    ASSERT_NE(Model.aliasGroups, kNull);
    AliasGroup* g = At<AliasGroup>(Model.aliasGroups);
    EXPECT_EQ(+g->memberCount, 2);
    EXPECT_EQ(+g->next, kNull);
    // The first member of a group carries an extra flag; the others have just the member flag.
    EXPECT_EQ(+At<PersonNode>(AliasMember(g, 0))->aliasFlags, kAliasMember | kAliasFirst);
    EXPECT_EQ(+At<PersonNode>(AliasMember(g, 1))->aliasFlags, +kAliasMember);
    EXPECT_EQ(+g->fileOffset, deleted);
    ExpectConsistent();
}

TEST_F(LoaderTest, ABrokenAliasRecordIsReportedAndLeftAlone) {
    FileBuilder f;
    uint32_t a = f.Person("A", "甲"), b = f.Person("B", "b");
    f.Definition(kBitsStaffOrItem, 0, 0, "監督");
    f.Movie("M", "m", {{0, a, nullptr}, {0, b, nullptr}});
    // Naming a person twice makes the whole record invalid. The load forms no group from the two
    // good members and keeps the record in the file with its full length of 17.
    uint32_t twice = f.Alias({a, b, a});
    sys.QueueAnswer(kIdOk);
    ASSERT_EQ(Load(f.bytes), 0);
    char expected[128];
    std::snprintf(expected, sizeof expected, "043 データ関連付けエラー／別名参照(0x%X)\n    甲", twice);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{expected}));
    EXPECT_EQ(Model.aliasGroups, kNull);
    bool kept = false;
    for (const FileRecord& r : Records()) kept |= r.offset == twice && r.word == kBitsAlias + 17;
    EXPECT_TRUE(kept);
}

// A stop between writing a shortened alias record and freeing the old one leaves both. The
// next load keeps the group and frees the copy it no longer needs, without a report; a record
// that shares a member with a group in any other way is still reported and left alone.
TEST_F(LoaderTest, ALeftoverCopyOfAnAliasRecordIsFreedQuietly) {
    // Both orders in the file are tried, because the load meets either the short copy or the long
    // record first and must arrive at the same group.
    for (bool shortFirst : {false, true}) {
        SCOPED_TRACE(shortFirst);
        FileBuilder f;
        uint32_t a = f.Person("A", "a"), b = f.Person("B", "b"), c = f.Person("C", "c");
        uint32_t d = f.Person("D", "d");
        f.Definition(kBitsStaffOrItem, 0, 0, "監督");
        f.Movie("M", "m", {{0, a, nullptr}, {0, c, nullptr}, {0, d, nullptr}});
        if (shortFirst) f.Alias({a, c});
        f.Alias({a, b, c});  // b has no appearances
        if (!shortFirst) f.Alias({a, c});
        ASSERT_EQ(Load(f.bytes), 0);
        // The streamed text is evaluated only when the check fails, which means that a box exists;
        // front() on an empty list would be undefined.
        EXPECT_TRUE(sys.boxes.empty()) << sys.Texts().front();
        int records = 0;
        for (const FileRecord& r : Records()) records += RecordKindOf(r.word) == kKindAlias;
        EXPECT_EQ(records, 1);
        ASSERT_NE(Model.aliasGroups, kNull);
        AliasGroup* g = At<AliasGroup>(Model.aliasGroups);
        EXPECT_EQ(+g->memberCount, 2);
        EXPECT_EQ(+g->next, kNull);
        EXPECT_EQ(+At<PersonNode>(AliasMember(g, 1))->fileOffset, c);
        ExpectConsistent();
        // A second load must find nothing left to complain about, which shows that the first one
        // really freed the spare copy in the file.
        ASSERT_EQ(Reload(), 0);
        EXPECT_TRUE(sys.boxes.empty());
    }
    FileBuilder f;
    uint32_t a = f.Person("A", "a"), c = f.Person("C", "c"), d = f.Person("D", "d");
    f.Definition(kBitsStaffOrItem, 0, 0, "監督");
    f.Movie("M", "m", {{0, a, nullptr}, {0, c, nullptr}, {0, d, nullptr}});
    f.Alias({a, c});
    // Shares the first member with the group {a, c}, but d is not in that group. Freeing it
    // quietly would lose information, so it has to be reported and kept.
    uint32_t other = f.Alias({a, d});  // another group for a: not a copy
    sys.QueueAnswer(kIdOk);
    ASSERT_EQ(Load(f.bytes), 0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].substr(0, 4), "043 ");
    bool kept = false;
    for (const FileRecord& r : Records()) kept |= r.offset == other && RecordKindOf(r.word) == kKindAlias;
    EXPECT_TRUE(kept);
}

TEST_F(LoaderTest, UnusedDefinitionsGenresFontsAndPersonsLeaveTheFile) {
    FileBuilder f;
    // The literal is split after \x19 because a hex escape takes in all the hex digits that follow
    // and would swallow 1950. This byte is what keeps the item with code 0x89 in use; the two
    // share the low digit 9.
    uint32_t p = f.Person("A", "a", "\x19" "1950");
    uint32_t unusedPerson = f.Person("U", "u");
    uint32_t unusedType = f.Definition(kBitsStaffOrItem, 1, 0, "脚本");
    uint32_t director = f.Definition(kBitsStaffOrItem, 2, 1, "監督");
    uint32_t unusedItem = f.Definition(kBitsStaffOrItem, 0x81, 0, "原題");
    uint32_t birth = f.Definition(kBitsStaffOrItem, 0x89, 0, "生年");
    uint32_t g1 = f.Definition(kBitsGenre, 0x10, 0, "SF");
    uint32_t g2 = f.Definition(kBitsGenre, 0x20, 1, "ドラマ");
    uint32_t g3 = f.Definition(kBitsGenre, 0x30, 2, "喜劇");
    uint8_t rec[64];
    uint32_t usedFont = f.Add(rec, BuildSettingRecord(rec, kSettingFont, 3, "ＭＳ ゴシック"));
    uint32_t unusedFont = f.Add(rec, BuildSettingRecord(rec, kSettingFont, 4, "Courier"));
    f.Movie("M", "m", {{2, p, nullptr}}, 0x30);
    // Points into the string's own storage, so it is taken after the last Add; a later append
    // could move the storage and leave the pointer dangling.
    FileHeader* h = reinterpret_cast<FileHeader*>(&f.bytes[0]);
    // The font id is in the high byte and the height in the low one. This single reference to id 3
    // keeps that font; nothing refers to id 4.
    h->fontWords[2] = static_cast<uint16_t>(3 << 8 | 14);
    ASSERT_EQ(Load(f.bytes), 0);
    EXPECT_TRUE(sys.boxes.empty());
    std::map<uint32_t, FileRecord> at;
    for (const FileRecord& r : Records()) at[r.offset] = r;
    // freed, and perhaps merged with a freed neighbour
    auto freeAt = [&](uint32_t offset) {
        // Looks for the record that covers the offset, not one that starts there, since a freed
        // record may have become the middle of a larger free one.
        for (auto& [start, r] : at)
            if (start <= offset && offset < start + r.bytes.size()) return RecordKindOf(r.word) == kKindFree;
        return false;
    };
    for (uint32_t gone : {unusedPerson, unusedType, unusedItem, g1, g2, unusedFont}) EXPECT_TRUE(freeAt(gone)) << gone;
    // The code stays 2, because movies refer to the type by code; the order alone drops from 1 to
    // 0 once the unused type before it has gone.
    EXPECT_EQ(at[director].bytes.substr(2, 2), std::string("\x02\x00", 2));  // moved up to order 0
    EXPECT_EQ(at[g3].bytes.substr(2, 2), std::string("\x30\x00", 2));        // the only genre left: order 0
    EXPECT_EQ(RecordKindOf(at[birth].word), kKindDefinition);
    EXPECT_EQ(RecordKindOf(at[usedFont].word), kKindSetting);
    EXPECT_EQ(Model.genres[0].count, 1);
    // The number index and the order index must lead to the same node: number 3 comes from the
    // code 0x30, and order 0 from being the only genre left.
    EXPECT_EQ(Model.genres[0].byNumber[3], Model.genres[0].byOrder[0]);
    EXPECT_EQ(FindFontById(4), kNull);
    EXPECT_NE(FindFontById(3), kNull);
    ExpectConsistent();
}

TEST_F(LoaderTest, UnusedRecordsWhoseNamesHoldANulAreFreedWhole) {
    FileBuilder f;
    // The word 0x602A has bit 5 as a flag and length 10: a four-byte head, the five name bytes and
    // the NUL that ends the literal.
    std::string type("\x2A\x60\x05\x00" "ab\0cd", 10);  // a staff type record, its name cut by a NUL
    uint32_t typeAt = f.Add(type);
    std::string font("\x09\x80\x01\x07" "x\0yz", 9);   // a font record likewise
    uint32_t fontAt = f.Add(font);
    f.Movie("M", "m");
    ASSERT_EQ(Load(f.bytes), 0);
    EXPECT_TRUE(sys.boxes.empty());
    std::map<uint32_t, uint16_t> words;
    for (const FileRecord& r : Records()) words[r.offset] = r.word;
    // 10 + 9 = 19. The freed length must come from the record words; measured up to the first NUL
    // the type would seem to have 6 bytes, and the next walk would land inside its remains.
    EXPECT_EQ(words[typeAt], FreeRecordWord(19));  // both freed and merged
    EXPECT_EQ(words.count(fontAt), 0u);
    ExpectConsistent();
}

TEST_F(LoaderTest, OlderStaffEntriesAreConverted) {
    FileBuilder f;
    uint32_t p = f.Person("A", "a");
    f.Definition(kBitsStaffOrItem, 37, 0, "type37");
    uint8_t rec[64];
    // An empty entry that merely reserves the five bytes; it is overwritten below with an entry in
    // the older form.
    MovieStaffSpec s[] = {{0, 0, nullptr}};
    MovieSpec m;
    m.reading = "M";
    m.title = "old";
    m.staff = s;
    m.staffCount = 1;
    uint32_t n = BuildMovieRecord(rec, sizeof rec, m);
    WriteU16(rec + 2, static_cast<uint16_t>(ReadU16(rec + 2) & ~kMovieDirectStaff));
    // Entry 0 starts right after the 9-byte head. Type 37 puts its low bits 01 at the top of this
    // byte, above a slot hint of 5, and its other bits into 28 and 29 of the offset word that
    // follows.
    rec[9] = static_cast<uint8_t>((37 & 3) << 6 | 5);
    WriteU32(rec + 10, p | (static_cast<uint32_t>((37 >> 5) & 1) << 28) | (static_cast<uint32_t>((37 >> 2) & 7) << 29));
    f.Add(rec, n);
    ASSERT_EQ(Load(f.bytes), 0);
    EXPECT_TRUE(sys.boxes.empty());
    MovieNode* movie = At<MovieNode>(FindMovie("old"));
    EXPECT_EQ(StaffType(movie, 0), 37);
    EXPECT_EQ(+At<PersonNode>(StaffPerson(movie, 0))->fileOffset, p);
    // Without the direct flag in the record word the loader must choose the older decoding; the
    // summary keeps that fact while type and person are already converted.
    EXPECT_FALSE(movie->summary & kSummaryDirectForm);
}

// The slot lists of a load equal those of inserting every record one by one in file order:
// movies after their equals, and each later equal person directly after the first.
TEST_F(LoaderTest, ListOrderIsThatOfInsertingInFileOrder) {
    // The fixed seed gives the same catalogue on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    FileBuilder f;
    std::vector<std::string> personKeys, movieKeys;
    std::vector<uint32_t> personOffsets, movieOffsets;
    f.Definition(kBitsStaffOrItem, 0, 0, "監督");
    for (int i = 0; i < 400; ++i) {
        // Nine readings and three names make 27 keys for 400 persons, so long runs of equal keys
        // are certain, and their order is what this test is about.
        std::string reading(1, static_cast<char>(0xB1 + rng() % 3));
        reading += static_cast<char>(0xB1 + rng() % 3);
        std::string name = std::string(1, static_cast<char>('a' + rng() % 3));
        std::string info = std::to_string(i);  // equal names, different records
        personOffsets.push_back(f.Person(reading.c_str(), name.c_str(), info.c_str()));
        // The NUL between the parts makes one string comparison rank by reading first and by name
        // second, with a shorter reading before a longer one that begins with it.
        personKeys.push_back(reading + '\0' + name);
    }
    for (int i = 0; i < 300; ++i) {
        std::string reading(1, static_cast<char>(0xB1 + rng() % 3));
        std::string title(1, static_cast<char>('a' + rng() % 4));
        std::vector<MovieStaffSpec> staff;
        for (int k = 0; k < 3; ++k) staff.push_back({0, personOffsets[rng() % personOffsets.size()], nullptr});
        movieOffsets.push_back(f.Movie(reading.c_str(), title.c_str(), staff, 0, 0, std::to_string(i).c_str()));
        movieKeys.push_back(reading + '\0' + title);
    }
    // every person must appear, or the load deletes it
    std::vector<MovieStaffSpec> all;
    // Collects the persons in groups of 200, so two more movies cover all 400 of them; the second
    // condition writes out the last group.
    for (size_t i = 0; i < personOffsets.size(); ++i) {
        all.push_back({0, personOffsets[i], nullptr});
        if (all.size() == 200 || i + 1 == personOffsets.size()) {
            f.Movie("\xDC", "all", all);
            // The keys of these extra movies are stored but their offsets are not, so the movie
            // comparison below, which counts by offsets, leaves them out.
            movieKeys.push_back(std::string("\xDC") + '\0' + "all");
            all.clear();
        }
    }
    ASSERT_EQ(Load(f.bytes), 0);
    // the order by one-by-one insertion
    std::map<int, std::vector<uint32_t>> persons;
    for (size_t i = 0; i < personKeys.size(); ++i) {
        // Replays a plain insertion with the rule for persons: stop at the first equal key and go
        // directly behind it, or else before the first greater key. Three equal persons 1, 2 and 3
        // therefore end up in the order 1, 3, 2.
        std::vector<uint32_t>& list = persons[SlotOfKey(static_cast<unsigned char>(personKeys[i][0]))];
        size_t at = 0;
        bool equal = false;
        for (; at < list.size(); ++at) {
            // The list holds file offsets, so the key of an entry is found through the position of
            // its offset in personOffsets.
            size_t j = std::find(personOffsets.begin(), personOffsets.end(), list[at]) - personOffsets.begin();
            int c = personKeys[i].compare(personKeys[j]);
            if (c == 0) {
                equal = true;
                break;
            }
            if (c < 0) break;
        }
        list.insert(list.begin() + static_cast<long>(at + (equal ? 1 : 0)), personOffsets[i]);
    }
    for (auto& [slot, expected] : persons) {
        std::vector<uint32_t> got;
        for (Handle h = Model.personLists[slot]; h != kNull; h = At<PersonNode>(h)->next) got.push_back(+At<PersonNode>(h)->fileOffset);
        EXPECT_EQ(got, expected) << "person slot " << slot;
    }
    for (int s = 0; s < 3; ++s) {
        std::vector<std::pair<std::string, uint32_t>> expected;
        for (size_t i = 0; i < movieOffsets.size(); ++i)
            if (SlotOfKey(static_cast<unsigned char>(movieKeys[i][0])) == s) expected.push_back({movieKeys[i], movieOffsets[i]});
        // Movies go behind their equals, which is what a stable sort by key gives when its input
        // is in file order.
        std::stable_sort(expected.begin(), expected.end(), [](auto& x, auto& y) { return x.first < y.first; });
        std::vector<uint32_t> want, got;
        for (auto& e : expected) want.push_back(e.second);
        for (Handle h = Model.movieLists[s]; h != kNull; h = At<MovieNode>(h)->next) got.push_back(+At<MovieNode>(h)->fileOffset);
        EXPECT_EQ(got, want) << "movie slot " << s;
    }
}

TEST_F(LoaderTest, LargeFilesAndForcedReadingShowProgress) {
    FileBuilder f;
    // The loop below adds movies with memos of 6000 bytes until the image reaches 0x100000 bytes,
    // so that a normal load also opens the progress window.
    uint32_t p = f.Person("A", "a");
    f.Definition(kBitsStaffOrItem, 0, 0, "監督");
    while (f.bytes.size() < 0x100000) f.Movie("M", "m", {{0, p, nullptr}}, 0, 0, std::string(6000, 'x').c_str());
    ASSERT_EQ(Load(f.bytes), 0);
    ASSERT_GE(sys.progress.size(), 3u);
    EXPECT_EQ(sys.progress.front(), "open:Kinovar - cat.dat|ファイルを読み込んでいます");
    EXPECT_EQ(sys.progress.back(), "close");
    size_t steps = static_cast<size_t>(std::count(sys.progress.begin(), sys.progress.end(), "step"));
    // The steps are counted within a range, since they come at record boundaries or the like and
    // need not hit the full hundred exactly.
    EXPECT_GE(steps, 90u);
    EXPECT_LE(steps, 100u);

    sys.progress.clear();
    FileBuilder small;
    // A file of 64 bytes is enough to show the window when the reading is forced, and the text
    // differs from that of a normal load.
    ASSERT_EQ(Load(small.bytes, true), 0);
    EXPECT_EQ(sys.progress.front(), "open:Kinovar - cat.dat|有効なレコードを検索しています");
}

TEST_F(LoaderTest, ForcedReadingKeepsWhatIsUndamagedAndWritesNothing) {
    // Fixes the date against which movies are checked: the one dated this very day is kept below,
    // and the one dated a day later is dropped as damaged.
    sys.SetToday({2026, 12, 18});
    FileBuilder f;
    f.bytes.replace(0, 8, "Damaged!");  // another magic is accepted when forced
    uint32_t a = f.Person("ｱ", "甲");
    uint32_t b = f.Person("ｲ", "乙");
    f.Definition(kBitsStaffOrItem, 0, 0, "監督");
    f.Movie("ｶ", "good", {{0, a, nullptr}}, 0, PackDate(2026, 12, 18));
    f.Movie("ｷ", "tomorrow", {{0, a, nullptr}}, 0, PackDate(2026, 12, 19));
    // This is the one movie in which person b appears. The movie is lost below, yet b must still
    // be found among the persons.
    uint32_t memoBad = f.Movie("ｸ", "bad memo", {{0, b, nullptr}}, 0, 0, "text");
    f.bytes[f.bytes.size() - 2] = '\x01';  // a control byte in the memo
    f.Free(100);                              // free space is scanned like damage
    f.bytes += std::string("\xFF\xFF garbage \x01\x02", 14);
    uint32_t c = f.Person("ｳ", "丙");          // between two damaged areas, at an odd offset
    f.bytes += std::string("\x00\x00\x13\x37 junk", 9);
    // A date with a year but no month or day is valid, and the movie also shows that the search
    // takes up again behind the junk.
    f.Movie("ｹ", "after", {{0, c, nullptr}}, 0, PackDate(2000, 0, 0));
    uint32_t cut = f.Movie("ｺ", "cut", {{0, c, nullptr}});
    // Leaves 12 bytes of the last movie, so its word claims more than the file has. A normal load
    // would call this severe; the forced one just drops the movie.
    f.bytes.resize(cut + 12);  // the tail is cut off inside the last movie
    std::string image = f.bytes;
    ASSERT_EQ(Load(image, true), 0);
    // The loss of two damaged movies and a cut one must not lead to any tidying: the file stays
    // the same to the byte.
    EXPECT_EQ(FileBytes(), image);
    std::set<std::string> titles;
    for (int s = 0; s < kSlotCount; ++s)
        for (Handle h = Model.movieLists[s]; h != kNull; h = At<MovieNode>(h)->next) titles.insert(MovieTitle(At<MovieNode>(h)));
    EXPECT_EQ(titles, (std::set<std::string>{"good", "after"}));
    std::set<uint32_t> persons;
    for (int s = 0; s < kSlotCount; ++s)
        for (Handle h = Model.personLists[s]; h != kNull; h = At<PersonNode>(h)->next) persons.insert(+At<PersonNode>(h)->fileOffset);
    EXPECT_EQ(persons, (std::set<uint32_t>{a, b, c}));
    // Free space met during the search is not remembered, so the model offers no place into which
    // a record could be written.
    EXPECT_EQ(Model.freeRecords, kNull);
    EXPECT_TRUE(sys.boxes.empty());  // no light errors are shown when forced
    EXPECT_EQ(FindMovie("bad memo"), kNull);
    EXPECT_GT(memoBad, 0u);
}

// The model in words, without file offsets: what a reload must give back whatever offsets
// the load's own writes (a moved alias record, merged free space) have changed.
std::string LogicalModel() {
    std::string d = "movies " + std::to_string(Model.movieCount) + "\n";
    // Writes both names in hex, with the NUL between them, so that neither control bytes nor
    // double-byte characters can disturb the text or hide a difference.
    auto names = [](const char* n) { return Hex(n, NamesLength(n)); };
    for (int s = 0; s < kSlotCount; ++s) {
        for (Handle h = Model.movieLists[s]; h != kNull; h = At<MovieNode>(h)->next) {
            MovieNode* m = At<MovieNode>(h);
            // Movie lines begin with a capital M at the start of a line; the test below picks them
            // out by that, while the count line above begins with a small letter.
            d += "M" + std::to_string(s) + " " + names(m->names) + " " + std::to_string(m->summary) + ":";
            for (int i = 0; i < m->staffCount; ++i)
                d += " " + std::to_string(StaffType(m, i)) + "/" + names(At<PersonNode>(StaffPerson(m, i))->names);
            d += "\n";
        }
    }
    for (int s = 0; s < kSlotCount; ++s) {
        for (Handle h = Model.personLists[s]; h != kNull; h = At<PersonNode>(h)->next) {
            PersonNode* p = At<PersonNode>(h);
            // The appearances are only counted. The staff of each movie is already spelled out
            // above, so a lost or doubled link shows as a wrong number.
            int links = 0;
            for (Handle l = p->appearances; l != kNull; l = At<AppearanceLink>(l)->next) ++links;
            d += "P" + std::to_string(s) + " " + names(p->names) + " " + std::to_string(p->aliasFlags) + " " +
                 std::to_string(links) + "\n";
        }
    }
    for (Handle g = Model.aliasGroups; g != kNull; g = At<AliasGroup>(g)->next) {
        d += "A:";
        for (int i = 0; i < At<AliasGroup>(g)->memberCount; ++i)
            d += " " + names(At<PersonNode>(AliasMember(At<AliasGroup>(g), i))->names);
        d += "\n";
    }
    const DefinitionTable* tables[] = {&Model.staffTypes, &Model.movieItems, &Model.personItems};
    for (const DefinitionTable* t : tables) {
        d += "T";
        for (Handle h = t->head; h != kNull; h = At<DefinitionNode>(h)->next) {
            DefinitionNode* n = At<DefinitionNode>(h);
            d += " " + std::to_string(n->code) + "/" + std::to_string(n->order) + ":" + n->name;
        }
        d += "\n";
    }
    for (int level = 0; level < 2; ++level) {
        const GenreLevel& g = Model.genres[level];
        d += "G" + std::to_string(level + 1) + ":";
        for (int i = 0; i < g.count; ++i) {
            DefinitionNode* n = At<DefinitionNode>(g.byOrder[i]);
            d += " " + std::to_string(n->code) + "/" + std::to_string(n->order) + ":" + n->name;
        }
        d += "\n";
    }
    d += "fonts:";
    for (Handle h = Model.fonts; h != kNull; h = At<FontNode>(h)->next)
        d += " " + std::to_string(At<FontNode>(h)->id) + ":" + At<FontNode>(h)->face;
    return d + "\n";
}

// A normal load tidies the file: it merges free records, shortens or deletes alias records,
// and removes unused persons, definitions (renumbering those after them), genres and fonts.
// Stopped after any of those changes, or in the middle of a write that then lands only a part
// of its bytes, the file loads again without a complaint into the model an uninterrupted load
// gives, and after that load it is tidy: loading it once more changes nothing.
TEST_F(LoaderTest, TheLoadsOwnWritesSurviveAStopAtAnyPoint) {
    FileBuilder f;
    uint32_t p1 = f.Person("ｱ", "甲", "\x19" "1950");
    uint32_t p2 = f.Person("ｲ", "乙");  // in no movie
    uint32_t p3 = f.Person("ｳ", "丙");
    uint32_t p4 = f.Person("ｴ", "丁");  // in no movie
    uint32_t p5 = f.Person("ｵ", "戊");
    // Three free neighbours of 30, 40 and 50 bytes, which merge into one of 120 and give the load
    // its merging writes.
    f.Free(30);
    f.Free(40);
    f.Free(50);
    // With types 1 and 3 unused, types 0, 2 and 4 stay and take the orders 0, 1 and 2, so one
    // removal changes several other records.
    f.Definition(kBitsStaffOrItem, 0, 0, "監督");
    f.Definition(kBitsStaffOrItem, 1, 1, "脚本");  // unused
    f.Definition(kBitsStaffOrItem, 2, 2, "出演");
    f.Definition(kBitsStaffOrItem, 3, 3, "撮影");  // unused
    f.Definition(kBitsStaffOrItem, 4, 4, "音楽");
    f.Definition(kBitsStaffOrItem, 0x81, 0, "原題");  // unused
    f.Definition(kBitsStaffOrItem, 0x82, 1, "上映時間");
    f.Definition(kBitsStaffOrItem, 0x8A, 0, "出身");  // unused
    f.Definition(kBitsStaffOrItem, 0x89, 1, "生年");
    f.Definition(kBitsGenre, 0x10, 1, "SF");  // unused
    f.Definition(kBitsGenre, 0x20, 0, "ドラマ");
    f.Definition(kBitsGenre, 0x30, 2, "喜劇");
    f.Definition(kBitsGenre, 0x40, 3, "戦争");  // unused
    f.Definition(kBitsGenre, 0x50, 4, "西部");
    f.Definition(kBitsGenre, 0x01, 1, "宇宙");  // unused
    f.Definition(kBitsGenre, 0x02, 0, "家族");
    uint8_t rec[64];
    f.Add(rec, BuildSettingRecord(rec, kSettingFont, 3, "ＭＳ ゴシック"));
    f.Add(rec, BuildSettingRecord(rec, kSettingFont, 4, "Courier"));  // unused
    // The genre byte 0x22 uses number 2 of both levels, 0x20 and 0x02; the level-two genre 0x01 is
    // left without a movie.
    f.Movie("ｶ", "一", {{0, p1, nullptr}, {2, p3, nullptr}}, 0x22);
    f.Movie("ｷ", "二", {{4, p5, nullptr}, {2, p1, nullptr}}, 0x30);
    MovieSpec m;
    m.reading = "ｸ";
    m.title = "三";
    m.genreCode = 0x50;
    m.supplement = "\x12" "120";
    m.yearCountry = "2001/日本";
    uint8_t movie[200];
    f.Add(movie, BuildMovieRecord(movie, sizeof movie, m));
    f.Alias({p1, p2, p3});  // p2 has no appearances: shortened to p1, p3
    f.Alias({p4, p5});      // its first member has none: deleted
    f.Free(60);
    FileHeader* h = reinterpret_cast<FileHeader*>(&f.bytes[0]);
    h->fontWords[1] = static_cast<uint16_t>(3 << 8 | 14);
    const std::string image = f.bytes;

    ASSERT_EQ(Load(image), 0);
    ASSERT_TRUE(sys.boxes.empty()) << sys.Texts().front();
    const std::string tidy = LogicalModel();
    const std::string tidied = FileBytes();
    // Proves that the load did write; with nothing to tidy, the stops below would test nothing.
    ASSERT_NE(tidied, image);
    ASSERT_EQ(Reload(), 0);
    ASSERT_EQ(FileBytes(), tidied);  // a tidy file is left as it is
    // Makes sure that the shortened alias group is part of the expected model, so that losing it
    // after a stop would be noticed.
    EXPECT_NE(tidy.find("A: "), std::string::npos);

    // Collects the lines that start with M, each with the newline before it. Moving on by one
    // after a match lets the next search find the newline that ends the current line.
    auto movies = [](const std::string& model) {
        std::string m;
        for (size_t at = 0; (at = model.find("\nM", at)) != std::string::npos; ++at)
            m += model.substr(at, model.find('\n', at + 1) - at);
        return m;
    };
    // `tornTail`: a torn write extended the file from there (a record placed at the end), so
    // the file before it must be whole, and forced reading must find every movie
    auto check = [&](const std::string& what, uint32_t tornTail = 0) {
        sys.ClearFaults();
        if (tornTail) {
            std::vector<FileRecord> recs;
            std::string why;
            std::string file = FileBytes();
            ASSERT_GT(file.size(), tornTail) << what;
            // The part before the torn record has to be a complete chain of records; the damage
            // may lie in the new tail and nowhere else.
            EXPECT_TRUE(WalkRecords(file.substr(0, tornTail), &recs, &why)) << what << ": " << why;
            ASSERT_EQ(Reload(true), 0) << what;
            EXPECT_EQ(movies(LogicalModel()), movies(tidy)) << what;
            return;
        }
        // Boxes pile up over the whole test, so the count before the load is compared with the
        // count after it.
        size_t boxes = sys.boxes.size();
        ASSERT_EQ(Reload(), 0) << what;
        EXPECT_EQ(sys.boxes.size(), boxes) << what << ": " << sys.Texts().back();
        EXPECT_EQ(LogicalModel(), tidy) << what;
        ExpectConsistent();
        const std::string after = FileBytes();
        // The first load may finish the interrupted tidying; the second must leave the bytes
        // alone, which shows that the work has come to an end.
        ASSERT_EQ(Reload(), 0) << what;
        EXPECT_EQ(FileBytes(), after) << what << ": the load after it still changed the file";
        EXPECT_EQ(LogicalModel(), tidy) << what;
    };
    int stops = 0, tears = 0;
    for (int n = 0;; ++n) {
        // Closed before the image is restored, so the close inside Reload finds nothing open and
        // cannot write an old header over the new image.
        CloseFile(&Catalogue);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << image;
        int before = sys.changes;
        sys.CrashAfterChanges(n);
        Reload();
        // Attempts beyond the allowed number are still counted. If the load tried no more than n
        // changes it ran through, and this is the last round.
        bool crashed = sys.changes - before > n;
        // Saved now, because check clears the simulated stop and loads again.
        const uint32_t stopped = sys.stoppedWriteSize;
        check("stopped after " + std::to_string(n) + " changes");
        ++stops;
        // Tries the first bytes one at a time, where the record word lies, and then goes on by
        // thirds: a write of 12 bytes is torn after 1, 2, 3, 4 and 8. Writes of two bytes or fewer
        // are not torn, and the size test also keeps the step from being 0.
        for (uint32_t keep = 1; stopped > 2 && keep < stopped; keep += keep < 4 ? 1 : stopped / 3) {
            CloseFile(&Catalogue);
            std::ofstream(path, std::ios::binary | std::ios::trunc) << image;
            sys.CrashAfterChanges(n, static_cast<int>(keep));
            Reload();
            const uint32_t sizeAtTear = sys.stoppedWriteFileSize;
            // A file longer than before the write means that the torn record was being put at the
            // end. A tear inside the old length has to pass the stricter check with a normal load.
            bool extended = FileBytes().size() > sizeAtTear;
            check("stopped after " + std::to_string(n) + " changes, the next write torn after " +
                      std::to_string(keep) + " bytes",
                  extended ? sizeAtTear : 0);
            ++tears;
        }
        if (!crashed) break;
        // Stops the loop with a failure if the load should go on making changes without end.
        ASSERT_LT(n, 60);
    }
    EXPECT_GT(stops, 15);
    EXPECT_GT(tears, 0);
}

// A movie "M"/"m" whose information part is exactly the given bytes (of odd length).
std::string MovieWithInfo(const std::string& info) {
    const std::string names("M\0m\0", 4);
    // Without staff the names follow the head directly, so the other head fields can stay 0.
    std::string r(kMovieHeadSize, '\0');
    r += names + info;
    WriteU16(&r[0], static_cast<uint16_t>(r.size()));
    WriteU16(&r[kMovieWordAt], static_cast<uint16_t>(kMovieDirectStaff | names.size()));
    // Half of an odd size, rounded down: 5 bytes store 2, and the loader gets 2 * 2 + 1 = 5 back.
    // An even size would come back one too large.
    r[kMovieInfoHalfAt] = static_cast<char>(info.size() / 2);
    return r;
}

// The information part: the first string, an optional second one, and one padding NUL that
// makes its length odd; forced reading checks what lies between the first NUL and the last
// byte, less that padding NUL.
TEST_F(LoaderTest, ForcedReadingTakesTheInformationPartWithItsPadding) {
    // In the first case "ab" and its NUL, an empty second string and one padding NUL make 5 bytes.
    // In the fourth, "ab" and "im" with their NULs make 6, and the padding brings them to 7.
    const struct {
        std::string info;
        bool kept;
    } cases[] = {
        {std::string("ab\0\0\0", 5), true},
        {std::string("abc\0\0", 5), true},
        {std::string("ab\0img\0", 7), true},
        {std::string("ab\0im\0\0", 7), true},
        {std::string("ab\0", 3), true},
        {std::string("ab\0\0\0\0\0", 7), false},  // more than one padding NUL
        {std::string("ab\0i\x01g\0", 7), false},    // a control byte in the image name
        {std::string("ab\0img", 6) + "x", false},     // the part does not end with NUL
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Hex(c.info.data(), c.info.size()));
        FileBuilder f;
        f.Add(MovieWithInfo(c.info));
        ASSERT_EQ(Load(f.bytes), 0);  // a normal load does not look inside
        EXPECT_EQ(Model.movieCount, 1u);
        // The same image is loaded again by force, now with the contents of the part checked; a
        // part that fails costs the whole movie.
        ASSERT_EQ(Load(f.bytes, true), 0);
        EXPECT_EQ(Model.movieCount, c.kept ? 1u : 0u);
    }
}

// A catalogue made by the writers with every kind of record and part, loaded back, gives the
// model it came from.
TEST_F(LoaderTest, RoundTripOfACatalogueWrittenByTheWriters) {
    int r;
    // definitions as the dialogs make them
    Handle director = InsertDefinition(&Model.staffTypes, "監督", 0x0000, &r);
    // The usage table is indexed by the low digit of the code, with separate bits for staff types
    // and items: 0x81 goes to entry 1, 0xE2 to entry 2 and 0xC9 to entry 9.
    Model.usage[0] |= kUsageStaffDefined;
    Handle cast = InsertDefinition(&Model.staffTypes, "出演", 0x0101, &r);
    Model.usage[1] |= kUsageStaffDefined;
    Handle runtime = InsertDefinition(&Model.movieItems, "上映時間", 0x0081, &r);
    Model.usage[1] |= kUsageItemDefined;
    Handle released = InsertDefinition(&Model.movieItems, "公開日", 0x01E2, &r);
    Model.usage[2] |= kUsageItemDefined;
    Handle born = InsertDefinition(&Model.personItems, "生年", 0x00C9, &r);
    Model.usage[9] |= kUsageItemDefined;
    for (Handle d : {director, cast, runtime, released, born}) ASSERT_NE(WriteDefinition(&Catalogue, d, kBitsStaffOrItem), kWriteFailed);
    const char* genreNames[2][3] = {{"SF", "ドラマ", "喜劇"}, {"宇宙", "家族", ""}};
    for (int level = 0; level < 2; ++level) {
        // The empty string ends the shorter second level after two genres.
        for (int i = 0; i < 3 && *genreNames[level][i]; ++i) {
            Handle g = NewDefinitionNode(genreNames[level][i]);
            int number = i + 1;
            // A level-one number goes into the high digit and a level-two number into the low one,
            // so a single byte can name a genre of both: 0x21 in a movie below means ドラマ and 宇宙.
            At<DefinitionNode>(g)->code = static_cast<uint8_t>(level == 0 ? number << 4 : number);
            // The order is the count before this genre is added; the increment two lines below has
            // to come after it.
            At<DefinitionNode>(g)->order = static_cast<uint8_t>(Model.genres[level].count);
            Model.genres[level].byNumber[number] = g;
            Model.genres[level].byOrder[Model.genres[level].count++] = g;
            ASSERT_NE(WriteDefinition(&Catalogue, g, kBitsGenre), kWriteFailed);
        }
    }
    Handle font = AddFont("ＭＳ ゴシック");
    At<FontNode>(font)->id = 1;
    At<FontNode>(font)->recordOffset = WriteRecordAt(SmallRecordBuffer, BuildSettingRecord(SmallRecordBuffer, kSettingFont, 1, "ＭＳ ゴシック"), kPlaceChoose);
    // Refers to font id 1 at height 16. Without this the font would be unused, and the load would
    // remove it from the file.
    CurrentHeader.fontWords[3] = static_cast<uint16_t>(1 << 8 | 16);
    // The header is written by hand on the next line, and making the copy equal means the later
    // close has nothing left to write.
    HeaderAtOpen = CurrentHeader;
    WriteAt(&Catalogue, &CurrentHeader, kHeaderSize, 0);
    const char folder[] = "C:\\映画\\画像";
    Model.imageFolderOffset = WriteRecordAt(SmallRecordBuffer, BuildSettingRecord(SmallRecordBuffer, kSettingImageFolder, 0, folder), kPlaceChoose);
    Model.imageFolder = ArenaAlloc(sizeof folder);
    // The length includes the final NUL, as sizeof does for the array, and the copy takes it
    // along.
    Model.imageFolderLength = sizeof folder;
    std::memcpy(ArenaPtr(Model.imageFolder), folder, sizeof folder);

    Handle kurosawa = AddPerson("ｸﾛｻﾜｱｷﾗ", "黒澤明", "\x19" "1910");
    Handle mifune = AddPerson("ﾐﾌﾈﾄｼﾛｳ", "三船敏郎");
    Handle twin1 = AddPerson("ﾀﾅｶ", "田中", "\x19" "1950");  // homonyms: equal names, different records
    Handle twin2 = AddPerson("ﾀﾅｶ", "田中", "\x19" "1960");
    Handle alias = AddPerson("ﾀﾅｶﾉﾎﾞﾙ", "田中登");
    Handle gone = AddPerson("ZZZ", "消える人");  // appears in a movie that is deleted below
    // movies in key order, so that appearances link in the order the load links them
    struct M {
        const char* reading;
        const char* title;
        uint8_t genre;
        std::vector<MovieStaffSpec> staff;
        const char* supplement;
        const char* image;
        const char* memo;
        uint32_t date;
        const char* yc;
    } movies[] = {
        {"ｶｸｼﾄﾘﾃﾞ", "隠し砦の三悪人", 0x21, {{0, kurosawa, "監督"}, {1, mifune, nullptr}}, "\x11" "139分",
         "kakushi.jpg", "痛快な\r\n冒険活劇\t", PackDate(2001, 3, 4), "1958/日本"},
        {"ｼﾁﾆﾝﾉｻﾑﾗｲ", "七人の侍", 0x20, {{0, kurosawa, nullptr}, {1, mifune, "菊千代"}, {1, twin1, nullptr}},
         "\x11" "207分\x12" "1954.4.26", nullptr, "", PackDate(1999, 12, 0), "1954/日本"},
        {"ﾀﾅｶｹﾉﾋﾄﾋﾞﾄ", "田中家の人々", 0x30, {{1, twin1, nullptr}, {1, twin2, nullptr}, {1, alias, nullptr}},
         nullptr, nullptr, "", PackDate(2020, 0, 0), "S40/日本"},
        {"ﾖｳｼﾞﾝﾎﾞｳ", "用心棒", 0x12, {{0, kurosawa, nullptr}, {1, mifune, nullptr}}, nullptr, nullptr, "x", 0,
         "1961/日本"},
        {"ZZ", "消える映画", 0, {{1, gone, nullptr}}, nullptr, nullptr, "", 0, "1961/日本"},
    };
    Handle toDelete = kNull;
    for (auto& m : movies) {
        MovieSpec s;
        s.reading = m.reading;
        s.title = m.title;
        s.genreCode = m.genre;
        s.staff = m.staff.data();
        s.staffCount = static_cast<int>(m.staff.size());
        s.supplement = m.supplement;
        s.imageName = m.image;
        s.memo = m.memo;
        s.date = m.date;
        s.yearCountry = m.yc;
        // The record goes into the shared MovieRecordBuffer, from which CommitMovie takes it, so
        // the two calls must stay together for each movie.
        ASSERT_GT(BuildMovieRecord(MovieRecordBuffer, sizeof MovieRecordBuffer, s), 0u);
        Handle h = CommitMovie(0, 0);
        ASSERT_NE(h, kNull);
        // Overwritten in each round, so after the loop it holds the last movie, the one that is
        // meant to go.
        toDelete = h;
    }
    // an alias group of the two names of one person
    uint32_t size;
    // Both persons appear in the third movie, so the load has no reason to shorten the group. The
    // second member and its flag are set by hand before the record is built, since the record is
    // made from the group as it stands.
    Handle group = InsertAliasGroup(twin1, kNull, &size);
    SetAliasMember(At<AliasGroup>(group), 1, alias);
    At<PersonNode>(alias)->aliasFlags |= kAliasMember;
    At<AliasGroup>(group)->fileOffset = WriteRecordAt(SmallRecordBuffer, BuildAliasRecord(group, true), kPlaceChoose);
    // a deleted movie leaves free space; its only person is then unused and goes at the load
    sys.QueueAnswer(kIdYes);
    DeleteMovie(toDelete);
    // Comes after the movie is deleted, when the person has no appearance left. A load would not
    // keep an unused person, so the model compared below must not hold one either.
    DeletePerson(gone);
    Model.undoOffset = 0;
    ArrangeKnownCountries();
    ASSERT_FALSE(StatusWord & kStatusFatalIo);
    std::string written = DumpModel();
    // Drops the question about the deletion, so that the empty list expected below speaks for the
    // load alone.
    sys.boxes.clear();
    ASSERT_EQ(Reload(), 0);
    EXPECT_EQ(sys.Texts(), std::vector<std::string>());
    EXPECT_EQ(DumpModel(), written);
    // what only the load computes
    EXPECT_TRUE(Model.usage[0] & kUsageStaffUsed);
    EXPECT_TRUE(Model.usage[1] & kUsageItemUsed);
    EXPECT_TRUE(Model.usage[2] & kUsageItemUsed);
    EXPECT_TRUE(Model.usage[9] & kUsageItemUsed);
    EXPECT_TRUE(Model.usage[2] & kUsageGenreUsed);
    // Level-two genres are counted 16 entries further on: 宇宙 has number 1 and is used by the genre
    // byte 0x21.
    EXPECT_TRUE(Model.usage[16 + 1] & kUsageGenreUsed);
    ExpectConsistent();
}

}  // namespace
}  // namespace kv
