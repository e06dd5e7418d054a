// Data safety of the editing writes: every write of a memo save and of a new detail-item name
// is failed in turn, and the machine is stopped after every change. The file must still load,
// every other record must be untouched, the movie must keep its old memo or have its new one
// (never neither), the user must have been told, and a failure of the first write must leave
// the file exactly as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "edit/detail_items.h"
#include "edit/edit_fixture.h"
#include "edit/memo.h"
#include "store/catalogue_picture.h"
#include "support/reading_key.h"

namespace kv {
namespace {

class EditSafetyTest : public EditTest {
public:
    // Movies with memos, detail items, free space in the middle (a deleted movie, unless told
    // otherwise) and a movie at the end of the file.
    void Populate(bool freeSpace) {
        DefineStaffTypes();
        DefineItem(&Model.movieItems, "上映時間", kDetailItemBit | kAttributeNumber | 1);
        p1 = AddPerson(Key("クロサワ").c_str(), "黒澤", "\x19" "1910");
        p2 = AddPerson(Key("ミフネ").c_str(), "三船");
        first = AddMovie(Key("ヨウジンボウ").c_str(), "用心棒", {{1, p1}, {2, p2}}, std::string(300, 'a'));
        Handle gap = AddMovie(Key("カクシトリデ").c_str(), "隠し砦", {}, std::string(600, 'g'));
        middle = AddMovie(Key("ツバキ").c_str(), "椿", {{1, p1}}, std::string(200, 'm'));
        last = AddMovie(Key("ラン").c_str(), "乱", {{2, p2}}, std::string(100, 'z'));
        if (freeSpace) {
            sys.QueueAnswer(kIdYes);
            DeleteMovie(gap);
            ASSERT_EQ(sys.Texts().size(), 1u);
        }
        sys.boxes.clear();
        ASSERT_FALSE(StatusWord & kStatusFatalIo);
    }

    struct Scenario {
        const char* name;
        const char* title;        // the movie whose memo changes (null: none)
        std::string oldMemo, newMemo;
        std::function<bool(EditSafetyTest*)> op;  // true when it succeeded
        int minWrites = 1;        // the writes the operation makes at least
        bool freeSpace = true;    // the catalogue has free space to reuse
        std::function<void(EditSafetyTest*)> setup = nullptr;  // after Populate
    };
    void Prepare(const Scenario& s) {
        CreateCatalogue();
        Populate(s.freeSpace);
        if (s.setup) s.setup(this);
        sys.boxes.clear();
    }

    static std::map<uint32_t, std::string> Kept(const std::vector<FileRecord>& recs) {
        std::map<uint32_t, std::string> k;
        for (const FileRecord& r : recs) {
            if (RecordKindOf(r.word) != kKindFree) k[r.offset] = r.bytes;
        }
        return k;
    }
    // The memos the file's movies of this title hold.
    std::set<std::string> MemosOf(const char* title) {
        std::set<std::string> memos;
        for (int s = 0; s < kSlotCount; ++s)
            for (Handle h = Model.movieLists[s]; h != kNull; h = At<MovieNode>(h)->next)
                if (!std::strcmp(MovieTitle(At<MovieNode>(h)), title)) memos.insert(StoredMemo(h));
        return memos;
    }

    bool RunOp(const Scenario& s) {
        try {
            return s.op(this);
        } catch (const FatalExitCalled&) {
            return false;
        }
    }

    // The whole catalogue as a load of the file gives it, before the operation and after it.
    CataloguePicture pictureBefore, pictureAfter;

    void Check(const std::string& what, const Scenario& s, const std::string& fileBefore,
               const std::map<uint32_t, std::string>& before, const std::map<uint32_t, std::string>& after,
               bool firstWriteFailed, bool doneDespiteFailure) {
        std::vector<FileRecord> recs;
        std::string why, file = FileBytes();
        ASSERT_TRUE(WalkRecords(file, &recs, &why)) << what << ": " << why;
        if (firstWriteFailed) {
            EXPECT_EQ(file, fileBefore) << what << ": the file changed";
        }
        std::map<uint32_t, std::string> now = Kept(recs);
        // every record either stands as it stood or is one the operation writes
        for (auto& r : now) {
            bool old = before.count(r.first) && before.at(r.first) == r.second;
            bool made = after.count(r.first) && after.at(r.first) == r.second;
            EXPECT_TRUE(old || made) << what << ": a record at " << r.first << " in neither form";
        }
        for (auto& r : before) {
            bool changed = !(after.count(r.first) && after.at(r.first) == r.second);
            if (!changed) {
                EXPECT_TRUE(now.count(r.first) && now.at(r.first) == r.second)
                    << what << ": the record at " << r.first << " was lost";
            }
        }
        ASSERT_EQ(Reload(), 0) << what << ": the file does not load";
        for (auto& t : sys.Texts()) ADD_FAILURE() << what << ": the load reported " << t;
        if (s.title) {
            std::set<std::string> memos = MemosOf(s.title);
            ASSERT_FALSE(memos.empty()) << what << ": the movie is gone";
            for (const std::string& m : memos)
                EXPECT_TRUE(m == s.oldMemo || m == s.newMemo) << what << ": a memo in neither form";
            if (firstWriteFailed) {
                EXPECT_EQ(memos, std::set<std::string>{s.oldMemo}) << what;
            }
            // a save reported as done despite a failed write must have stored the memo
            if (doneDespiteFailure) {
                EXPECT_EQ(memos, std::set<std::string>{s.newMemo}) << what;
            }
        }
        // the other movies are as they were
        const std::pair<const char*, std::string> others[] = {
            {"用心棒", std::string(300, 'a')}, {"椿", std::string(200, 'm')}, {"乱", std::string(100, 'z')}};
        for (auto& o : others) {
            if (s.title && !std::strcmp(s.title, o.first)) continue;
            EXPECT_EQ(MemosOf(o.first), std::set<std::string>{o.second}) << what << ": " << o.first;
        }
        EXPECT_EQ(FindMovie("隠し砦") == kNull, s.freeSpace) << what;
        // and everything else: every text, memo, detail item, group, definition, setting
        ExpectPictureBetween(what, pictureBefore, pictureAfter, PictureCatalogue());
    }

    // A torn write that extended the file left a part of a record at its end, which no order of
    // writes can prevent (forced reading finds every record before it): the file is cut there.
    void CutTornTail() {
        uint32_t sizeAtTear = sys.stoppedWriteFileSize;
        bool torn = sys.tornBytes != 0;
        sys.ClearFaults();
        if (torn && FileBytes().size() > sizeAtTear) {
            CloseFile(&Catalogue);
            std::filesystem::resize_file(path, sizeAtTear);
            ASSERT_EQ(OpenFile(&Catalogue, path.c_str(), kOpenExisting, kFlagWriteThrough), 0);
        }
    }
    int tornWrites = 0;

    void Exercise(const Scenario& s) {
        Prepare(s);
        ASSERT_EQ(Reload(), 0);
        pictureBefore = PictureCatalogue();
        Prepare(s);
        std::string fileBefore = FileBytes();
        std::map<uint32_t, std::string> before = Kept(Records());
        ASSERT_TRUE(RunOp(s)) << s.name << " failed without a fault";
        ExpectConsistent();
        std::map<uint32_t, std::string> after = Kept(Records());
        ASSERT_NE(before, after) << s.name << " changed nothing";
        ASSERT_EQ(Reload(), 0);
        pictureAfter = PictureCatalogue();

        for (int n = 1;; ++n) {
            std::string what = std::string(s.name) + ", write " + std::to_string(n) + " failing";
            Prepare(s);
            int writes = sys.calls[FileOp::Write];
            sys.FailNth(FileOp::Write, n, kErrWriteFault, "cat.dat");
            sys.QueueAnswer(kIdOk);
            bool ok = RunOp(s);
            bool hit = sys.calls[FileOp::Write] - writes >= n;
            if (hit) {
                // a name whose record is not written is not registered
                if (!s.title) {
                    EXPECT_FALSE(ok) << what << ": a failure reported as success";
                }
                ASSERT_FALSE(sys.boxes.empty()) << what << ": nothing was shown";
                EXPECT_EQ(sys.boxes[0].text.substr(0, 4), "062 ") << what;
                EXPECT_TRUE(StatusWord & kStatusFatalIo) << what;
            }
            sys.ClearFaults();
            sys.boxes.clear();
            Check(what, s, fileBefore, before, after, hit && n == 1, hit && ok);
            if (!hit) {
                EXPECT_GE(n, s.minWrites + 1) << s.name << ": fewer writes than expected";
                break;
            }
            ASSERT_LT(n, 20);
        }
        for (int n = 0;; ++n) {
            std::string what = std::string(s.name) + ", stopped after " + std::to_string(n) + " changes";
            Prepare(s);
            int changes = sys.changes;
            sys.CrashAfterChanges(n);
            RunOp(s);
            bool crashed = sys.changes - changes > n;
            uint32_t stopped = sys.stoppedWriteSize;
            sys.ClearFaults();
            sys.boxes.clear();
            HeaderAtOpen = CurrentHeader;  // the machine stopped: not even the header is written
            Check(what, s, fileBefore, before, after, false, false);
            // the write the stop fell on, torn: a part of its bytes landed
            std::set<int> tears;
            for (int64_t keep : {int64_t{1}, int64_t{2}, int64_t{3}, int64_t{stopped / 2}, int64_t{stopped} - 2, int64_t{stopped} - 1})
                if (crashed && stopped > 2 && keep >= 1 && keep < stopped) tears.insert(static_cast<int>(keep));
            for (int keep : tears) {
                std::string torn = what + ", torn after " + std::to_string(keep) + " of " + std::to_string(stopped) + " bytes";
                Prepare(s);
                sys.CrashAfterChanges(n, keep);
                RunOp(s);
                EXPECT_EQ(sys.tornBytes, static_cast<uint32_t>(keep)) << torn;
                CutTornTail();
                sys.boxes.clear();
                HeaderAtOpen = CurrentHeader;
                Check(torn, s, fileBefore, before, after, false, false);
                ++tornWrites;
            }
            if (!crashed) break;
            ASSERT_LT(n, 20);
        }
    }

    static bool SaveMemoOf(EditSafetyTest* t, const char* title, const std::string& memo) {
        Handle m = FindMovie(title);
        t->Display(m);
        return SaveMemo(m, memo.c_str()) == kMemoSaved;
    }
    // The movie dialog's use of a box with a new name: check, encode, and on a failure the
    // names never written are removed when the dialog closes.
    static bool NewItemName(EditSafetyTest* t) {
        t->sys.QueueItemAttribute(kDetailItemBit | kAttributeDate);
        std::string box = "上映時間：９０分\r\n公開日：1961.4.25";
        DetailCheck r = CheckDetailText(&box[0], &Model.movieItems, 1003);
        if (r.status != kDetailAccepted) return false;
        char out[64];
        int failed = EncodeDetailText(box.c_str(), &Model.movieItems, out, r.length);
        if (failed) {
            Handle d = FindName(Model.movieItems, "公開日");
            EXPECT_NE(d, kNull);
            EXPECT_EQ(+At<DefinitionNode>(d)->code, kDetailItemBit | kAttributeDate);  // no slot kept
            EXPECT_EQ(Model.usage[2] & (kUsageItemDefined | kUsageItemUsed), 0);
        }
        RemoveUnwrittenNames();
        EXPECT_EQ(FindName(Model.movieItems, "公開日") == kNull, failed != 0);
        return !failed;
    }

    Handle p1 = kNull, p2 = kNull, first = kNull, middle = kNull, last = kNull;
};

TEST_F(EditSafetyTest, AFailedMemoSaveKeepsTheOldMemoAndEverythingElse) {
    const std::string a(300, 'a'), m(200, 'm'), z(100, 'z');
    const Scenario scenarios[] = {
        {"a longer memo goes to the end", "用心棒", a, std::string(900, 'A'),
         [](EditSafetyTest* t) { return SaveMemoOf(t, "用心棒", std::string(900, 'A')); }, 2},
        {"a shorter memo goes into the free space", "用心棒", a, std::string(280, 'B'),
         [](EditSafetyTest* t) { return SaveMemoOf(t, "用心棒", std::string(280, 'B')); }, 3},
        {"the memo of the movie behind the free space", "椿", m, "short",
         [](EditSafetyTest* t) { return SaveMemoOf(t, "椿", "short"); }, 3},
        {"the memo of the movie at the end", "乱", z, std::string(150, 'Z'),
         [](EditSafetyTest* t) { return SaveMemoOf(t, "乱", std::string(150, 'Z') + "\r\n\r\n"); }, 2},
        {"an emptied memo", "乱", z, "",
         [](EditSafetyTest* t) { return SaveMemoOf(t, "乱", ""); }, 3},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        Exercise(s);
    }
    EXPECT_GT(tornWrites, 20);
}

TEST_F(EditSafetyTest, AFailedWriteOfANewItemNameChangesNothing) {
    Scenario appended = {"a new item name appended", nullptr, "", "", NewItemName, 1};
    appended.freeSpace = false;
    Exercise(appended);
    // into free space, where the free record's rest is written first
    const Scenario intoFreeSpace = {"a new item name in free space", nullptr, "", "", NewItemName, 2};
    Exercise(intoFreeSpace);
}

}  // namespace
}  // namespace kv
