// Data safety of every write sequence: each write is failed in turn, and the machine is
// stopped after each change, also in the middle of a write that then lands only a part of its
// bytes (a torn write), and the file must still be a gap-free run of valid records with every
// other record intact and the changed record in its old or its new form. A write that extends
// the file and is torn leaves a part of a record at its end, which no order of writes can
// avoid: there everything before it must be whole, and forced reading must find it all. A
// long random run of registrations, rewrites, deletions and undos, stopped and torn at random
// points and loaded again, keeps file and model in agreement.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <set>

#include "store/loader.h"
#include "store/store_fixture.h"

namespace kv {
namespace {

class SafetyTest : public StoreTest {
public:
    // A catalogue with persons, definitions, free space in the middle and at the end.
    void Populate() {
        p1 = AddPerson("ｱｵｷ", "青木", "\x19" "1950");
        p2 = AddPerson("ｲｼﾀﾞ", "石田");
        p3 = AddPerson("ｳｴﾀﾞ", "上田");
        unused = AddPerson("ｴﾝﾄﾞｳ", "遠藤");  // in no movie
        int r;
        staffType = InsertDefinition(&Model.staffTypes, "監督", 0x0001, &r);
        WriteDefinition(&Catalogue, staffType, kBitsStaffOrItem);
        WriteDefinition(&Catalogue, InsertDefinition(&Model.staffTypes, "出演", 0x0102, &r), kBitsStaffOrItem);
        first = AddMovie("ｱ", "最初", {{1, p1}, {2, p2}}, std::string(300, 'a'));
        gap = AddMovie("ｶ", "隙間", {}, std::string(500, 'g'));
        middle = AddMovie("ｻ", "真中", {{1, p3}}, std::string(200, 'm'));
        gap2 = AddMovie("ｼ", "隙間2", {}, std::string(100, 'h'));
        last = AddMovie("ﾀ", "最後", {{2, p1}}, std::string(400, 'z'));
        sys.QueueAnswer(kIdYes);
        DeleteMovie(gap);   // 500-odd bytes free in the middle
        sys.QueueAnswer(kIdYes);
        DeleteMovie(gap2);  // a free record right behind `middle`
        ASSERT_FALSE(StatusWord & kStatusFatalIo);
    }

    struct Scenario {
        const char* name;
        std::function<void(SafetyTest*)> setup;  // after Populate
        std::function<void(SafetyTest*)> op;
    };

    std::vector<FileRecord> RunScenario(const Scenario& s) {
        CreateCatalogue();
        Populate();
        s.setup(this);
        return Records();
    }

    // Runs the operation, whatever fatal end or refusal it meets.
    void RunOp(const Scenario& s) {
        for (int i = 0; i < 4; ++i) sys.QueueAnswer(kIdYes);
        try {
            s.op(this);
        } catch (const FatalExitCalled&) {
        }
    }

    static std::set<std::pair<uint32_t, std::string>> Kept(const std::vector<FileRecord>& recs) {
        std::set<std::pair<uint32_t, std::string>> k;
        for (const FileRecord& r : recs) {
            if (RecordKindOf(r.word) != kKindFree) k.insert({r.offset, r.bytes});
        }
        return k;
    }

    // The file after a stop. `tornTail`: a torn write extended the file from there, so the
    // bytes before it must be the whole file of the state the stop left.
    void CheckOutcome(const std::string& what, const std::vector<FileRecord>& before,
                      const std::vector<FileRecord>& expected, uint32_t tornTail = 0) {
        std::vector<FileRecord> actual;
        std::string why;
        std::string file = FileBytes();
        if (tornTail) {
            ASSERT_GT(file.size(), tornTail) << what;
            file.resize(tornTail);
        }
        ASSERT_TRUE(WalkRecords(file, &actual, &why)) << what << ": " << why;
        auto b = Kept(before), e = Kept(expected), a = Kept(actual);
        for (auto& r : b) {
            if (e.count(r)) {
                EXPECT_TRUE(a.count(r)) << what << ": the record at " << r.first << " was lost";
            }
        }
        for (auto& r : a) {
            EXPECT_TRUE(b.count(r) || e.count(r)) << what << ": a record at " << r.first << " in neither form";
        }
        bool changed = false, someForm = false;
        for (auto& r : b) {
            if (!e.count(r)) {
                changed = true;
                someForm |= a.count(r) > 0;
            }
        }
        bool added = false;
        for (auto& r : e) {
            if (!b.count(r)) {
                added = true;
                someForm |= a.count(r) > 0;
            }
        }
        if (changed && added) {
            EXPECT_TRUE(someForm) << what << ": the changed record is gone in both forms";
        }
        if (tornTail) {
            CheckForcedReading(what, actual);
        } else {
            CheckReload(what, before, expected);
        }
    }

    // Forced reading of a file with a torn tail finds every movie of the whole part.
    void CheckForcedReading(const std::string& what, const std::vector<FileRecord>& whole) {
        StatusWord = kStatusRecovery;
        CloseFile(&Catalogue);
        ResetModel();
        ASSERT_EQ(OpenFile(&Catalogue, path.c_str(), kOpenExisting, kFlagWriteThrough), 0);
        ASSERT_EQ(LoadCatalogue(), 0) << what;
        std::string file = FileBytes();
        std::set<std::string> loaded;
        for (int s = 0; s < kSlotCount; ++s) {
            for (Handle h = Model.movieLists[s]; h != kNull; h = At<MovieNode>(h)->next)
                loaded.insert(file.substr(At<MovieNode>(h)->fileOffset, At<MovieNode>(h)->recordLength));
        }
        EXPECT_EQ(loaded, MovieRecords(whole)) << what;
        StatusWord = 0;
    }

    // Parts of a write of `size` bytes to land when it is torn.
    static std::vector<int> TearsOf(uint32_t size) {
        std::set<int> t;
        for (int64_t keep : {int64_t{1}, int64_t{2}, int64_t{3}, int64_t{size / 2}, int64_t{size} - 2, int64_t{size} - 1}) {
            if (keep >= 1 && keep < size) t.insert(static_cast<int>(keep));
        }
        return std::vector<int>(t.begin(), t.end());
    }

    static std::set<std::string> MovieRecords(const std::vector<FileRecord>& recs) {
        std::set<std::string> m;
        for (const FileRecord& r : recs) {
            if (RecordKindOf(r.word) == kKindMovie) m.insert(r.bytes);
        }
        return m;
    }

    // The file loads again without complaint, and its movies are those of the two states.
    void CheckReload(const std::string& what, const std::vector<FileRecord>& before,
                     const std::vector<FileRecord>& expected) {
        sys.ClearFaults();
        StatusWord = 0;
        CloseFile(&Catalogue);
        ResetModel();
        ClearHistory();
        size_t boxes = sys.boxes.size();
        ASSERT_EQ(OpenFile(&Catalogue, path.c_str(), kOpenExisting, kFlagWriteThrough), 0);
        ASSERT_EQ(LoadCatalogue(), 0) << what << ": the file does not load";
        EXPECT_EQ(sys.boxes.size(), boxes) << what << ": the load reported " << sys.Texts().back();
        std::string file = FileBytes();
        std::set<std::string> loaded;
        for (int s = 0; s < kSlotCount; ++s) {
            for (Handle h = Model.movieLists[s]; h != kNull; h = At<MovieNode>(h)->next)
                loaded.insert(file.substr(At<MovieNode>(h)->fileOffset, At<MovieNode>(h)->recordLength));
        }
        auto b = MovieRecords(before), e = MovieRecords(expected);
        for (const std::string& m : b) {
            if (e.count(m)) {
                EXPECT_TRUE(loaded.count(m)) << what << ": a movie is missing after the reload";
            }
        }
        for (const std::string& m : loaded) {
            EXPECT_TRUE(b.count(m) || e.count(m)) << what << ": the reload found a movie in neither form";
        }
        ExpectConsistent();
    }

    void Exercise(const Scenario& s) {
        std::vector<FileRecord> before = RunScenario(s);
        RunOp(s);
        ASSERT_FALSE(StatusWord & kStatusFatalIo) << s.name << " failed without a fault";
        std::vector<FileRecord> expected = Records();
        ExpectConsistent();
        ASSERT_NE(Kept(before), Kept(expected)) << s.name << " changed nothing";

        for (int n = 1;; ++n) {
            RunScenario(s);
            int writesBefore = sys.calls[FileOp::Write];
            sys.FailNth(FileOp::Write, n, kErrWriteFault, "cat.dat");
            RunOp(s);
            bool hit = sys.calls[FileOp::Write] - writesBefore >= n;
            sys.ClearFaults();
            CheckOutcome(std::string(s.name) + ", write " + std::to_string(n) + " failing", before, expected);
            if (!hit) break;
            ASSERT_LT(n, 50);
        }
        for (int n = 0;; ++n) {
            RunScenario(s);
            int changesBefore = sys.changes;
            sys.CrashAfterChanges(n);
            RunOp(s);
            bool crashed = sys.changes - changesBefore > n;
            const uint32_t stoppedWrite = sys.stoppedWriteSize;
            sys.ClearFaults();
            const std::string stop = std::string(s.name) + ", stopped after " + std::to_string(n) + " changes";
            CheckOutcome(stop, before, expected);
            for (int keep : TearsOf(stoppedWrite > 2 ? stoppedWrite : 0)) {
                RunScenario(s);
                sys.CrashAfterChanges(n, keep);
                RunOp(s);
                ASSERT_EQ(sys.tornBytes, static_cast<uint32_t>(keep));
                const uint32_t sizeAtTear = sys.stoppedWriteFileSize;
                sys.ClearFaults();
                bool extended = FileBytes().size() > sizeAtTear;
                CheckOutcome(stop + ", the next write torn after " + std::to_string(keep) + " of " +
                                 std::to_string(stoppedWrite) + " bytes",
                             before, expected, extended ? sizeAtTear : 0);
                ++tornWrites;
            }
            if (!crashed) break;
            ASSERT_LT(n, 50);
        }
    }

    int tornWrites = 0;
    Handle p1 = kNull, p2 = kNull, p3 = kNull, unused = kNull, staffType = kNull;
    Handle first = kNull, gap = kNull, middle = kNull, gap2 = kNull, last = kNull, target = kNull;
};

auto none = [](SafetyTest*) {};

TEST_F(SafetyTest, EveryWriteSequenceKeepsTheFileWhole) {
    const Scenario scenarios[] = {
        {"register into free space", none, [](SafetyTest* t) { t->AddMovie("ﾅ", "新", {{1, t->p2}}, std::string(100, 'n')); }},
        {"register at the end", none, [](SafetyTest* t) { t->AddMovie("ﾅ", "長", {}, std::string(3000, 'n')); }},
        {"rewrite elsewhere", none, [](SafetyTest* t) { t->RewriteWithMemo(t->first, 450); }},
        {"rewrite in place, shorter", none, [](SafetyTest* t) { t->RewriteWithMemo(t->first, 250); }},
        {"rewrite in place, longer into the free record behind",
         none, [](SafetyTest* t) { t->RewriteWithMemo(t->middle, 260); }},
        {"rewrite at the end, shorter", none, [](SafetyTest* t) { t->RewriteWithMemo(t->last, 100); }},
        {"rewrite at the end, longer", none, [](SafetyTest* t) { t->RewriteWithMemo(t->last, 900); }},
        {"rewrite at the end, one byte shorter", none, [](SafetyTest* t) { t->RewriteWithMemo(t->last, 399); }},
        {"delete with merging", none, [](SafetyTest* t) { DeleteMovie(t->middle); }},
        {"delete the last", none, [](SafetyTest* t) { DeleteMovie(t->last); }},
        {"undo", [](SafetyTest* t) {
             t->sys.QueueAnswer(kIdYes);
             DeleteMovie(t->first);
         },
         [](SafetyTest*) { UndoDelete(); }},
        {"delete a person", none, [](SafetyTest* t) { DeletePerson(t->unused); }},
        {"write a definition", none, [](SafetyTest*) {
             int r;
             Handle d = InsertDefinition(&Model.movieItems, "上映時間", 0x83, &r);
             WriteDefinition(&Catalogue, d, kBitsStaffOrItem);
         }},
        {"recode a definition", none, [](SafetyTest* t) {
             At<DefinitionNode>(t->staffType)->order = 3;
             RewriteDefinitionCode(t->staffType, kBitsStaffOrItem);
         }},
        {"write an alias record", none, [](SafetyTest* t) {
             uint32_t size;
             Handle g = InsertAliasGroup(t->p1, kNull, &size);
             SetAliasMember(At<AliasGroup>(g), 1, t->p3);
             uint32_t n = BuildAliasRecord(g, true);
             At<AliasGroup>(g)->fileOffset = WriteRecordAt(SmallRecordBuffer, n, kPlaceChoose);
         }},
        {"delete an alias group", [](SafetyTest* t) {
             uint32_t size;
             Handle g = InsertAliasGroup(t->p1, kNull, &size);
             SetAliasMember(At<AliasGroup>(g), 1, t->p3);
             uint32_t n = BuildAliasRecord(g, true);
             At<AliasGroup>(g)->fileOffset = WriteRecordAt(SmallRecordBuffer, n, kPlaceChoose);
             t->target = g;
         },
         [](SafetyTest* t) { DeleteAliasGroup(t->target); }},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        Exercise(s);
    }
    EXPECT_GT(tornWrites, 50);
}

// Registrations, rewrites (longer, shorter, one or two bytes shorter, at the end of the file or
// not), deletions and undos at random; a third of them stopped after a random number of
// changes, half of those in the middle of a write that lands only part of its bytes. After a
// step that was not stopped the file and the model agree; after a stopped one the file loads
// again (once a torn end is cut off: forced reading finds all before it) with every other
// movie as it was and the changed one in its old or its new form, and the run goes on from
// what was loaded.
TEST_F(SafetyTest, RandomEditsKeepFileAndModelInAgreement) {
    std::mt19937 rng(20261218);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    int r;
    for (int type = 0; type < 4; ++type) {
        std::string name = "種別" + std::to_string(type);
        Handle d = InsertDefinition(&Model.staffTypes, name.c_str(), static_cast<uint16_t>(type << 8 | type), &r);
        Model.usage[type] |= kUsageStaffDefined;
        WriteDefinition(&Catalogue, d, kBitsStaffOrItem);
    }
    std::vector<Handle> persons;
    for (int i = 0; i < 12; ++i) persons.push_back(AddPerson(("P" + std::to_string(i)).c_str(), "人"));
    // a movie never edited keeps every person and staff type in use, so that no reload
    // removes them
    std::vector<std::pair<uint8_t, Handle>> everyone;
    for (int i = 0; i < 12; ++i) everyone.push_back({static_cast<uint8_t>(i % 4), persons[static_cast<size_t>(i)]});
    Handle keeper = AddMovie("!", "keep", everyone);
    ASSERT_NE(keeper, kNull);
    auto movies = [&] {
        std::vector<Handle> all;
        for (int s = 0; s < kSlotCount; ++s)
            for (Handle h = Model.movieLists[s]; h != kNull; h = At<MovieNode>(h)->next)
                if (h != keeper) all.push_back(h);
        return all;
    };
    auto endMovie = [&]() -> Handle {
        for (Handle h : movies())
            if (At<MovieNode>(h)->fileOffset + At<MovieNode>(h)->recordLength == CatalogueSize) return h;
        return kNull;
    };
    auto recordOf = [&](const std::string& file, Handle h) {
        return file.substr(At<MovieNode>(h)->fileOffset, At<MovieNode>(h)->recordLength);
    };
    auto fileMovies = [&] {
        std::string file = FileBytes();
        std::multiset<std::string> m;
        for (int s = 0; s < kSlotCount; ++s)
            for (Handle h = Model.movieLists[s]; h != kNull; h = At<MovieNode>(h)->next) m.insert(recordOf(file, h));
        return m;
    };
    // Loads the file again, as after a restart, and finds the run's persons and keeper again.
    auto reload = [&](const std::string& what, bool recovery) {
        StatusWord = recovery ? static_cast<uint32_t>(kStatusRecovery) : 0u;
        CloseFile(&Catalogue);
        ResetModel();
        ASSERT_EQ(OpenFile(&Catalogue, path.c_str(), kOpenExisting, kFlagWriteThrough), 0);
        size_t boxes = sys.boxes.size();
        ASSERT_EQ(LoadCatalogue(), 0) << what;
        EXPECT_EQ(sys.boxes.size(), boxes) << what << ": " << sys.Texts().back();
        StatusWord = 0;
        for (int s = 0; s < kSlotCount; ++s) {
            for (Handle h = Model.personLists[s]; h != kNull; h = At<PersonNode>(h)->next) {
                std::string reading = PersonReading(At<PersonNode>(h));
                if (reading[0] == 'P') persons[static_cast<size_t>(std::stoi(reading.substr(1)))] = h;
            }
            for (Handle h = Model.movieLists[s]; h != kNull; h = At<MovieNode>(h)->next)
                if (!std::strcmp(MovieTitle(At<MovieNode>(h)), "keep")) keeper = h;
        }
    };
    int counts[4] = {}, stops = 0, tears = 0, tornEnds = 0;
    for (int step = 0; step < 600; ++step) {
        const std::string what = "step " + std::to_string(step);
        std::vector<Handle> all = movies();
        const std::multiset<std::string> before = fileMovies();
        std::string removed, added;  // the record the step takes out of the file and puts in
        bool stopped = pick(3) == 0;
        int changesBefore = sys.changes, stopAfter = pick(6);
        if (stopped) {
            bool torn = pick(2) == 0;
            sys.CrashAfterChanges(stopAfter, torn ? (pick(2) ? 1 + pick(400) : -1 - pick(400)) : 0);
        }
        int what_ = all.empty() ? 0 : pick(10);
        bool ended = false;  // after the stop, the run met a disagreement and ended the program
        try {
        if (what_ < 4) {  // register
            std::vector<std::pair<uint8_t, Handle>> staff;
            for (int k = pick(6); k > 0; --k) staff.push_back({static_cast<uint8_t>(pick(4)), persons[static_cast<size_t>(pick(12))]});
            std::string reading = std::string(1, static_cast<char>(0xB1 + pick(44)));
            Handle m = AddMovie(reading.c_str(), ("M" + std::to_string(step)).c_str(), staff,
                                std::string(static_cast<size_t>(pick(4) == 0 ? pick(6000) : pick(300)), 'x'));
            ASSERT_NE(m, kNull) << what;
            added.assign(reinterpret_cast<const char*>(MovieRecordBuffer), At<MovieNode>(m)->recordLength);
            ++counts[0];
        } else if (what_ < 7) {  // rewrite: longer, shorter, 1 or 2 bytes shorter, at the end or not
            Handle m = pick(3) == 0 && endMovie() != kNull ? endMovie() : all[static_cast<size_t>(pick(static_cast<int>(all.size())))];
            MovieNode* n = At<MovieNode>(m);
            removed = recordOf(FileBytes(), m);
            uint32_t base = n->recordLength;
            std::vector<std::pair<uint8_t, Handle>> staff;
            for (int i = 0; i < n->staffCount; ++i) staff.push_back({StaffType(n, i), StaffPerson(n, i)});
            std::string reading = MovieReading(n), title = MovieTitle(n);
            uint32_t empty = BuildMovie(reading.c_str(), title.c_str(), staff);
            int64_t memo = static_cast<int64_t>(base) - empty;
            switch (pick(4)) {
            case 0: memo += 1 + pick(800); break;
            case 1: memo -= pick(static_cast<int>(memo) + 1); break;
            case 2: memo -= 1; break;
            default: memo -= 2; break;
            }
            if (memo < 0) memo = 0;
            if (empty + memo > kMaxRecordLength) memo = kMaxRecordLength - empty;
            ASSERT_GT(BuildMovie(reading.c_str(), title.c_str(), staff, std::string(static_cast<size_t>(memo), 'r')), 0u);
            ++counts[1];
            uint32_t length = RecordLengthOf(ReadU16(MovieRecordBuffer));
            Handle n2 = RewriteMovie(m);
            ASSERT_NE(n2, kNull) << what;
            added.assign(reinterpret_cast<const char*>(MovieRecordBuffer), length);
        } else if (what_ < 9) {
            Handle m = all[static_cast<size_t>(pick(static_cast<int>(all.size())))];
            removed = recordOf(FileBytes(), m);
            sys.QueueAnswer(kIdYes);
            ASSERT_EQ(DeleteMovie(m), 0) << what;
            ++counts[2];
        } else {
            uint32_t count = Model.movieCount;
            UndoDelete();
            if (Model.movieCount > count)
                added.assign(reinterpret_cast<const char*>(MovieRecordBuffer), ReadU16(MovieRecordBuffer) & kLengthMask);
            ++counts[3];
        }
        } catch (const FatalExitCalled&) {
            // a stopped machine runs no further: whatever the run did after the stop is not
            // in the file, and a check that finds so may end the program
            ASSERT_TRUE(sys.Crashed()) << what << ": " << sys.Texts().back();
            ended = true;
            StatusWord = 0;
            if (what_ >= 4 && what_ < 7) {
                uint32_t length = RecordLengthOf(ReadU16(MovieRecordBuffer));
                added.assign(reinterpret_cast<const char*>(MovieRecordBuffer), length);
            }
        }
        ASSERT_FALSE(StatusWord & kStatusFatalIo) << what;
        bool crashed = ended || (stopped && sys.changes - changesBefore > stopAfter);
        const uint32_t tornBytes = sys.tornBytes, sizeAtTear = sys.stoppedWriteFileSize;
        sys.ClearFaults();
        if (!crashed) {
            ExpectConsistent();
        } else {
            ++stops;
            tears += tornBytes != 0;
            if (tornBytes && FileBytes().size() > sizeAtTear) {
                // the torn write extended the file: forced reading finds all before it, and the
                // run goes on from the file without its torn end
                ++tornEnds;
                std::vector<FileRecord> recs;
                std::string why;
                ASSERT_TRUE(WalkRecords(FileBytes().substr(0, sizeAtTear), &recs, &why)) << what << ": " << why;
                reload(what + " (forced)", true);
                std::multiset<std::string> found = fileMovies(), whole;
                for (const FileRecord& rec : recs)
                    if (RecordKindOf(rec.word) == kKindMovie) whole.insert(rec.bytes);
                EXPECT_EQ(found, whole) << what;
                CloseFile(&Catalogue);
                std::filesystem::resize_file(path, sizeAtTear);
            }
            reload(what, false);
            if (HasFatalFailure()) FAIL() << what;
            // every other movie as it was, the changed one in its old or its new form
            std::multiset<std::string> loaded = fileMovies(), expected = before;
            if (!removed.empty()) expected.erase(expected.find(removed));
            if (!added.empty()) expected.insert(added);
            for (const std::string& m : before) {
                if (m == removed) continue;
                EXPECT_EQ(loaded.count(m), before.count(m)) << what << ": a movie is lost";
            }
            for (const std::string& m : loaded) {
                EXPECT_TRUE(m == added || m == removed || before.count(m)) << what << ": a movie in neither form";
            }
            if (!removed.empty() && !added.empty()) {
                EXPECT_TRUE(loaded.count(removed) || loaded.count(added)) << what << ": the movie is gone";
            }
            // and never both forms of a rewritten movie: the file is in the state before the
            // step or in the state after it
            EXPECT_TRUE(loaded == before || loaded == expected) << what << ": neither the old state nor the new";
            ExpectConsistent();
        }
        if (HasFatalFailure() || HasNonfatalFailure()) FAIL() << "after step " << step;
    }
    EXPECT_GT(counts[1], 50);
    EXPECT_GT(counts[2], 50);
    EXPECT_GT(stops, 50);
    EXPECT_GT(tears, 10);
    EXPECT_GT(tornEnds, 0);
}

}  // namespace
}  // namespace kv
