// Data safety of the movie dialog's writes. Registering (with new genres, staff types, detail
// items and persons, and a person's new personal information re-pointed in other movies and in
// an alias group), changing (a person registered under a fixed name, a title that moves the
// movie), deleting and undoing are each run with every write failing in turn, with the machine
// stopping after every change, and with the write it stops on torn; then a sequence of 1,000
// registrations with changes, deletions and undos runs with a fault in every fifth operation.
// After each fault the file must load without a complaint, every movie must stand in its old
// or its new form (a movie being changed may stand in both, never in neither), its staff must
// name persons in one of their forms, alias groups must stand, and a failure the dialog reports
// as a success must have stored the movie; OK pressed again after a failed write writes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <filesystem>
#include <fstream>
#include <set>

#include "edit/memo.h"
#include "edit/movie_fixture.h"
#include "edit/export_now.h"
#include "store/loader.h"
#include "store/status.h"

namespace kv {
namespace {

// The catalogue as the file holds it. A movie's own record (names, date, genres, texts, its
// staff's types and memos, its memo) is one text, its staff persons are named by their record
// offsets, and every person by its offset with its reading, name and information. Offsets
// compare across the runs of one operation: they start from the same file and write the same
// records in the same places up to the fault.
struct MovieState {
    std::string record;
    std::vector<uint32_t> persons;
    bool operator<(const MovieState& o) const {
        return record != o.record ? record < o.record : persons < o.persons;
    }
};
struct Snapshot {
    std::map<std::string, std::vector<MovieState>> movies;  // by title
    std::map<uint32_t, std::string> persons;                 // by record offset
    std::set<std::string> groups;                            // alias groups by their names
    bool operator!=(const Snapshot& o) const { return movies.size() != o.movies.size() || Text() != o.Text(); }
    std::string Text() const {
        std::string t;
        for (auto& m : movies)
            for (auto& f : m.second) {
                t += m.first + f.record;
                for (uint32_t p : f.persons) t += "[" + persons.at(p) + "]";
            }
        return t;
    }
};

std::string ItemText(const char* stored, const DefinitionTable* table) {
    char out[kDetailBoxRoom];
    FillDetailBox(DetailFill::kStored, stored, table, out, sizeof out);
    return out;
}

MovieState MovieContent(Handle movie, Snapshot* s) {
    CurrentRecord r;
    EXPECT_EQ(ReadMovieInfo(&r, movie, 0), 0);
    MovieNode* m = At<MovieNode>(movie);
    MovieState state;
    std::string& t = state.record;
    t = std::string(MovieReading(m)) + "|" + MovieTitle(m) + "|" + std::to_string(MovieDate(m)) + "|" +
        GenreName(Model.genres[0].byNumber, MovieGenre(m) >> 4) + "/" +
        GenreName(Model.genres[1].byNumber, MovieGenre(m) & 0x0F) + "|" + r.text + "|";
    if (r.flags & kHasSupplement) t += ItemText(r.text + r.supplementAt, &Model.movieItems);
    t += "|";
    uint32_t info = 2u * m->infoHalf + 1;
    const uint8_t* block = r.staffMemoLength ? reinterpret_cast<const uint8_t*>(r.text) + info : nullptr;
    for (int i = 0; i < m->staffCount; ++i) {
        Handle p = StaffPerson(m, i);
        const PersonNode* person = At<PersonNode>(p);
        char buf[kMaxRecordLength + 1];
        EXPECT_GE(ReadPersonInfo(p, buf), 0);
        uint32_t offset = person->fileOffset;
        s->persons[offset] = std::string(PersonReading(person)) + ":" + PersonName(person) + ":" +
                             ItemText(buf, &Model.personItems);
        state.persons.push_back(offset);
        t += std::string("[") + DefinitionName(&Model.staffTypes, StaffType(m, i));
        uint32_t length = 0;
        const uint8_t* memo = block ? FindStaffMemo(block, r.staffMemoLength, i + 1, &length) : nullptr;
        if (memo) t += ":" + std::string(reinterpret_cast<const char*>(memo), length);
        t += "]";
    }
    t += "|" + std::string(r.text + r.infoLength);
    return state;
}

Snapshot Take() {
    Snapshot s;
    for (int slot = 0; slot < kSlotCount; ++slot)
        for (Handle h = Model.movieLists[slot]; h != kNull; h = At<MovieNode>(h)->next)
            s.movies[MovieTitle(At<MovieNode>(h))].push_back(MovieContent(h, &s));
    for (Handle g = Model.aliasGroups; g != kNull; g = At<AliasGroup>(g)->next) {
        std::string names;
        for (int i = 0; i < At<AliasGroup>(g)->memberCount; ++i)
            names += std::string(i ? "=" : "") + PersonName(At<PersonNode>(AliasMember(At<AliasGroup>(g), i)));
        s.groups.insert(names);
    }
    return s;
}

// What an operation changes: the titles it may remove or add (a registration, a deletion, a
// title change), and the movie that must stand in one form at least (its titles before and
// after; empty when it may be gone).
struct Target {
    std::string before, after;
    bool mustStand;
};

class MovieSafetyTest : public MovieDialogTest {
public:
    // After a fault: every movie's own record stands in its old or its new form, and each of its
    // staff entries names one of the persons it named before or after, in that person's old or
    // new form; a title both states have stands; the target stands in one form at least when it
    // must; a success reported despite the fault stored the new form.
    void Check(const std::string& what, const Snapshot& before, const Snapshot& after, const Target& t,
               bool reportedDone) {
        std::set<std::string> titles;
        for (auto& e : before.movies) titles.insert(e.first);
        for (auto& e : after.movies) titles.insert(e.first);
        Snapshot now = Take();
        for (auto& e : now.movies) titles.insert(e.first);
        auto formsOf = [](const Snapshot& s, const std::string& title) {
            return s.movies.count(title) ? s.movies.at(title) : std::vector<MovieState>{};
        };
        for (const std::string& title : titles) {
            std::vector<MovieState> b = formsOf(before, title), a = formsOf(after, title), n = formsOf(now, title);
            bool changes = title == t.before || title == t.after;
            if (changes) {
                // a changed title: the movie's forms under either title
                b = formsOf(before, t.before);
                a = formsOf(after, t.after);
            }
            std::set<uint32_t> named;
            for (auto* forms : {&b, &a})
                for (const MovieState& f : *forms) named.insert(f.persons.begin(), f.persons.end());
            for (const MovieState& c : n) {
                bool known = false;
                for (auto* forms : {&b, &a})
                    for (const MovieState& f : *forms) known |= f.record == c.record;
                EXPECT_TRUE(known) << what << ": " << title << " in neither form: " << c.record;
                for (uint32_t p : c.persons) {
                    EXPECT_TRUE(named.count(p)) << what << ": " << title << " names a person it never named, at " << p;
                    const std::string& form = now.persons.at(p);
                    bool old = before.persons.count(p) && before.persons.at(p) == form;
                    bool made = after.persons.count(p) && after.persons.at(p) == form;
                    EXPECT_TRUE(old || made) << what << ": " << title << " names a person in neither form: " << form;
                }
            }
            if (!changes && !b.empty() && !a.empty()) {
                EXPECT_FALSE(n.empty()) << what << ": " << title << " was lost";
            }
        }
        if (t.mustStand) {
            EXPECT_TRUE(now.movies.count(t.before) || now.movies.count(t.after)) << what << ": the movie is gone";
        }
        // alias groups stand, each in its old or its new form
        EXPECT_EQ(now.groups.size(), before.groups.size()) << what;
        for (const std::string& g : now.groups) {
            EXPECT_TRUE(before.groups.count(g) || after.groups.count(g)) << what << ": a group in neither form: " << g;
        }
        if (reportedDone && !t.after.empty()) {
            ASSERT_TRUE(now.movies.count(t.after)) << what << ": reported as stored, but not there";
            bool stored = false;
            for (const MovieState& f : now.movies.at(t.after)) stored |= f.record == after.movies.at(t.after)[0].record;
            EXPECT_TRUE(stored) << what << ": reported as stored, but in its old form";
        }
    }

    // Closes and loads the catalogue again, without write-through (the machine's stops are
    // simulated by the platform), and requires a clean load.
    // Loads reports of an alias group's second record pass (the group stands in the other).
    bool groupCopiesReported = false;

    void LoadAgain(const std::string& what) {
        uint16_t flags = CurrentHeader.flags;  // the dialog's switches stay as the test set them
        sys.ClearFaults();
        StatusWord = 0;
        HeaderAtOpen = CurrentHeader;  // after a stop not even the header reaches the file
        CloseFile(&Catalogue);
        ResetModel();
        ClearHistory();
        sys.boxes.clear();
        ASSERT_EQ(OpenFile(&Catalogue, path.c_str(), kOpenExisting, kAttrNormal), 0);
        std::vector<FileRecord> recs;
        std::string why;
        ASSERT_TRUE(WalkRecords(FileBytes(), &recs, &why)) << what << ": " << why;
        ASSERT_EQ(LoadCatalogue(), 0) << what << ": the file does not load";
        for (auto& text : sys.Texts()) {
            if (groupCopiesReported && text.rfind("043 データ関連付けエラー／別名参照", 0) == 0) continue;
            ADD_FAILURE() << what << ": the load reported " << text;
        }
        sys.boxes.clear();
        CurrentHeader.flags = flags;
    }

    // The dialog's OK and the command that stores its record, without expectations: whether the
    // movie was stored. A write that failed inside the dialog leaves every field as typed.
    bool TryOk() {
        Handle old = d->movie;
        std::vector<std::string> rows = Rows();
        std::string title = d->form.title, supplement = d->form.supplement;
        MovieOkResult r = Ok();
        lastOutcome = r.outcome;
        if (r.outcome == kOkFailed) {
            EXPECT_EQ(Rows(), rows);
            EXPECT_EQ(d->form.title, title);
            EXPECT_EQ(d->form.supplement, supplement);
        }
        if (r.outcome != kOkStored) return false;
        uint8_t widths[5] = {140, 65, 55, 70, 60};
        CloseMovieDialog(d.get(), widths);
        StoredMovie s = old == kNull ? StoreRegisteredMovie(r.length) : StoreChangedMovie(old, r.length);
        return s.movie != kNull;
    }
    MovieOkOutcome lastOutcome = kOkClose;

    // A torn write that extended the file left a part of a record at its end, which no order of
    // writes can prevent: forced reading finds every record before it, and optimising keeps
    // those. The file is cut there, as that leaves it.
    void CutTornTail() {
        bool torn = sys.tornBytes != 0;
        uint32_t sizeAtTear = sys.stoppedWriteFileSize;
        sys.ClearFaults();
        StatusWord = 0;  // the machine stopped: nothing more happens, not even the end of the program
        CloseFile(&Catalogue);
        if (torn && FileBytes().size() > sizeAtTear) std::filesystem::resize_file(path, sizeAtTear);
    }

    // How often each movie title and each person (reading and name) with movies stands in the
    // model.
    static std::map<std::string, size_t> Copies() {
        std::map<std::string, size_t> c;
        for (int slot = 0; slot < kSlotCount; ++slot) {
            for (Handle h = Model.movieLists[slot]; h != kNull; h = At<MovieNode>(h)->next) ++c["movie " + std::string(MovieTitle(At<MovieNode>(h)))];
            for (Handle h = Model.personLists[slot]; h != kNull; h = At<PersonNode>(h)->next) {
                const PersonNode* p = At<PersonNode>(h);
                if (p->appearances != kNull) ++c["person " + std::string(PersonReading(p)) + " " + PersonName(p)];
            }
        }
        return c;
    }

    std::string ExportNow() { return ExportWithoutHeader(path); }

    bool Run(const std::function<bool()>& op) {
        try {
            return op();
        } catch (const FatalExitCalled&) {
            return false;
        }
    }
};

// A small deterministic generator, the same on every platform.
struct Lcg {
    uint32_t state;
    uint32_t Next(uint32_t n) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % n;
    }
};

const char* const kKana[] = {"ア", "カ", "サ", "タ", "ナ", "ハ", "マ", "ヤ", "ラ", "ワ", "イ", "キ", "シ", "チ", "ニ"};
const char* const kTypes[] = {"監督", "出演", "脚本", "撮影", "音楽"};

// A reading for a number, in kana.
std::string KanaOf(uint32_t n) {
    std::string s;
    do {
        s += kKana[n % 15];
        n /= 15;
    } while (n);
    return s;
}

// ---------------------------------------------------------------------------------------------
// Each operation, every write failed and the machine stopped after every change
// ---------------------------------------------------------------------------------------------

class MovieWriteFaultsTest : public MovieSafetyTest {
public:
    struct Scenario {
        const char* name;
        Target target;
        std::function<bool(MovieWriteFaultsTest*)> op;
        int minWrites = 1;           // the writes the operation makes at least
        bool reloadAfterSetup = true;
        bool freeSpace = true;       // the deleted movie leaves free space in the middle
        // a fault leaves the whole catalogue exactly as before the operation or after it (the
        // others may leave persons in their new form beside the movie in its old one)
        bool wholeState = false;
        bool groupCopies = false;    // a stop may leave two records of the alias group, which
                                     // the load reports, keeping one
        std::function<void(MovieWriteFaultsTest*)> more = nullptr;  // after the common setup
    };

    // Four movies sharing persons, with free space in the middle (a deleted movie).
    void Setup(const Scenario& s) {
        CreateCatalogue();
        LoadAgain("a new catalogue");
        CurrentHeader.flags = kFlagGenre1Field | kFlagGenre2Field | kFlagSupplementField | kFlagPersonalInfoField |
                              kFlagStaffMemoField;
        // a first movie long enough that the persons' records lie apart by more than a byte of
        // their offsets (a staff entry torn inside its offset then names no record at all)
        ASSERT_NE(Register("序章", "ジョショウ"), kNull);
        Display(FindMovie("序章"));
        ASSERT_EQ(SaveMemo(FindMovie("序章"), std::string(1500, 'p').c_str()), kMemoSaved);
        sys.QueueItemAttribute(kItemAttributeDate);    // 生年, when its staff row is applied
        sys.QueueItemAttribute(kItemAttributeNumber);  // 上映時間, at OK
        Open();
        Type(IDC_ADDITEM_TITLE, "用心棒");
        Type(IDC_ADDITEM_READING, "ヨウジンボウ");
        Type(IDC_ADDITEM_GENRE1, "時代劇");
        Type(IDC_ADDITEM_SUPPLEMENT, "上映時間：110分");
        AddStaff("監督", "クロサワ", "黒澤", "生年：1910");
        AddStaff("出演", "ミフネ", "三船", "生年：1920", "桑畑三十郎");
        ASSERT_TRUE(TryOk());
        ASSERT_NE(Register("隠し砦の三悪人", "カクシトリデノサンアクニン", {{"監督", "クロサワ", "黒澤", "生年：1910"}}), kNull);
        ASSERT_NE(Register("椿三十郎", "ツバキサンジュウロウ",
                           {{"出演", "ミフネ", "三船", "生年：1920"}, {"出演", "ナカダイ", "仲代"}}),
                  kNull);
        ASSERT_NE(Register("乱", "ラン", {{"監督", "クロサワ", "黒澤", "生年：1910"}, {"出演", "ナカダイ", "仲代"}}), kNull);
        Display(FindMovie("乱"));
        ASSERT_EQ(SaveMemo(FindMovie("乱"), std::string(300, 'z').c_str()), kMemoSaved);
        // 仲代 and 三船 as the names of one person, so that renaming 仲代 re-points the group
        Handle nakadai = FindPerson("仲代"), mifune = FindPerson("三船");
        Handle group = ArenaAlloc(AliasGroupSize(2));
        ASSERT_NE(group, kNull);
        At<AliasGroup>(group)->memberCount = 2;
        SetAliasMember(At<AliasGroup>(group), 0, nakadai);
        SetAliasMember(At<AliasGroup>(group), 1, mifune);
        At<PersonNode>(mifune)->aliasFlags |= kAliasMember;
        uint32_t size;
        InsertAliasGroup(nakadai, group, &size);
        At<AliasGroup>(group)->fileOffset = WriteRecordAt(SmallRecordBuffer, BuildAliasRecord(group, false), kPlaceChoose);
        if (s.freeSpace) {
            sys.QueueAnswer(kIdYes);
            ASSERT_TRUE(DeleteMovieCommand(FindMovie("隠し砦の三悪人")));
        }
        if (s.more) s.more(this);
        if (s.reloadAfterSetup) LoadAgain("setup");
        ASSERT_FALSE(StatusWord & kStatusFatalIo);
        sys.boxes.clear();
    }

    void Exercise(const Scenario& s) {
        SCOPED_TRACE(s.name);
        groupCopiesReported = s.groupCopies;
        Setup(s);
        Snapshot before = Take();
        const std::map<std::string, size_t> copiesBefore = Copies();
        const std::string exportBefore = ExportNow();
        ASSERT_TRUE(Run([&] { return s.op(this); })) << "fails without a fault";
        ExpectConsistent();
        LoadAgain("after");
        Snapshot after = Take();
        const std::map<std::string, size_t> copiesAfter = Copies();
        const std::string exportAfter = ExportNow();
        ASSERT_NE(before, after) << "changes nothing";
        // the whole catalogue in the state before the operation or after it: no movie twice, no
        // person split in two
        auto wholeState = [&](const std::string& what) {
            if (s.wholeState) {
                std::string now = ExportNow();
                EXPECT_TRUE(now == exportBefore || now == exportAfter) << what << ": neither the old state nor the new:\n" << now;
            }
            // never a movie twice, nor a person split into two records of one name
            for (const auto& c : Copies()) {
                size_t most = 0;
                for (auto* m : {&copiesBefore, &copiesAfter})
                    if (m->count(c.first)) most = std::max(most, m->at(c.first));
                EXPECT_LE(c.second, most) << what << ": " << c.first << " stands " << c.second << " times";
            }
        };

        for (int n = 1;; ++n) {
            std::string what = std::string(s.name) + ", write " + std::to_string(n) + " failing";
            Setup(s);
            int writes = sys.calls[FileOp::Write];
            sys.FailNth(FileOp::Write, n, kErrWriteFault, "cat.dat");
            lastOutcome = kOkClose;
            bool ok = Run([&] { return s.op(this); });
            bool hit = sys.calls[FileOp::Write] - writes >= n;
            if (hit) {
                bool reported = false;
                for (const std::string& text : sys.Texts()) reported |= text.substr(0, 4) == "062 ";
                EXPECT_TRUE(reported) << what << ": the failure was not shown";
                EXPECT_TRUE(StatusWord & kStatusFatalIo) << what;
            }
            if (hit && lastOutcome == kOkFailed) {
                // The dialog is still open with what the user typed; OK again writes nothing
                // (the store's memory of the file is no longer sure) and says so.
                sys.ClearFaults();
                std::string file = FileBytes();
                int writesBefore = sys.calls[FileOp::Write];
                size_t boxes = sys.boxes.size();
                EXPECT_FALSE(Run([&] { return TryOk(); })) << what;
                EXPECT_EQ(lastOutcome, kOkFailed) << what;
                EXPECT_EQ(sys.calls[FileOp::Write], writesBefore) << what;
                EXPECT_EQ(FileBytes(), file) << what;
                EXPECT_EQ(sys.boxes.size(), boxes) << what;
            }
            LoadAgain(what);
            Check(what, before, after, s.target, hit && ok);
            wholeState(what);
            if (!hit) {
                EXPECT_GE(n - 1, s.minWrites) << "fewer writes than the operation makes";
                break;
            }
            ASSERT_LT(n, 60);
        }
        for (int n = 0;; ++n) {
            std::string what = std::string(s.name) + ", stopped after " + std::to_string(n) + " changes";
            Setup(s);
            int changes = sys.changes;
            sys.CrashAfterChanges(n);
            Run([&] { return s.op(this); });
            bool crashed = sys.changes - changes > n;
            uint32_t stoppedWrite = sys.stoppedWriteSize;
            LoadAgain(what);
            Check(what, before, after, s.target, false);
            wholeState(what);
            // the write the stop fell on, torn: a part of its bytes landed
            for (int keep : TearsOf(stoppedWrite > 2 ? stoppedWrite : 0)) {
                std::string torn = what + ", the next write torn after " + std::to_string(keep) + " of " +
                                   std::to_string(stoppedWrite) + " bytes";
                Setup(s);
                sys.CrashAfterChanges(n, keep);
                Run([&] { return s.op(this); });
                ASSERT_EQ(sys.tornBytes, static_cast<uint32_t>(keep)) << torn;
                CutTornTail();
                LoadAgain(torn);
                Check(torn, before, after, s.target, false);
                wholeState(torn);
                ++tornWrites;
            }
            if (!crashed) break;
            ASSERT_LT(n, 60);
        }
    }

    // Parts of a write of `size` bytes to land when it is torn: every part of a short write
    // (staff entries, definitions, persons), a few of a long one.
    static std::vector<int> TearsOf(uint32_t size) {
        std::set<int> t;
        if (size <= 64) {
            for (uint32_t keep = 1; keep < size; ++keep) t.insert(static_cast<int>(keep));
        }
        for (int64_t keep : {int64_t{1}, int64_t{2}, int64_t{3}, int64_t{size / 2}, int64_t{size} - 2, int64_t{size} - 1}) {
            if (keep >= 1 && keep < size) t.insert(static_cast<int>(keep));
        }
        return std::vector<int>(t.begin(), t.end());
    }

    int tornWrites = 0;
};

TEST_F(MovieWriteFaultsTest, ARegistrationWithNewNamesAndAPersonsNewInformation) {
    Scenario s{"a registration with new names", {"", "天国と地獄", false}, [](MovieWriteFaultsTest* t) {
                   t->sys.QueueItemAttribute(kItemAttributeText);
                   t->sys.QueueItemAttribute(kItemAttributeText);
                   t->Open();
                   t->Type(IDC_ADDITEM_TITLE, "天国と地獄");
                   t->Type(IDC_ADDITEM_READING, "テンゴクトジゴク");
                   t->Type(IDC_ADDITEM_GENRE1, "サスペンス");
                   t->Type(IDC_ADDITEM_GENRE2, "誘拐");
                   t->Type(IDC_ADDITEM_VIEWING_DATE, "2004.5.1");
                   t->Type(IDC_ADDITEM_YEAR, "1963");
                   t->Type(IDC_ADDITEM_SUPPLEMENT, "上映時間：143分\r\n原作：エド・マクベイン");
                   // an existing person chosen, one with new information, a new one
                   CompletionTextChanged(&t->d->completion, "くろさわ");
                   t->Type(IDC_ADDITEM_STAFF_TYPE, "監督");
                   ChooseStaffPerson(t->d.get(), ChooseCompletion(&t->d->completion));
                   if (ApplyStaffFields(t->d.get()).verdict.message) return false;
                   t->AddStaff("出演", "ミフネ", "三船", "生年：1920.4.1", "権藤金吾");
                   t->AddStaff("脚本", "オグニ", "小国", "出身：静岡");
                   return t->TryOk();
               }};
    s.minWrites = 10;  // genres, item names, a staff type, persons, re-pointing, the movie
    Exercise(s);
}

TEST_F(MovieWriteFaultsTest, AChangeThatRenamesAPersonAndMovesTheMovie) {
    Scenario s{"a change with a rename and a new title", {"椿三十郎", "つばき", true}, [](MovieWriteFaultsTest* t) {
                   t->Open(t->FindMovie("椿三十郎"));
                   t->Type(IDC_ADDITEM_TITLE, "つばき");
                   t->Type(IDC_ADDITEM_READING, "");
                   SelectStaffRow(t->d.get(), 1);
                   t->Type(IDC_ADDITEM_STAFF_NAME, "仲代達矢");
                   t->sys.QueueNameChange(kNameChangeFix);
                   if (ApplyStaffFields(t->d.get()).verdict.message) return false;
                   return t->TryOk();
               }};
    s.minWrites = 5;  // the person's new record, its movies re-pointed, the old one freed, the movie
    Exercise(s);
}

TEST_F(MovieWriteFaultsTest, NewInformationOfAPersonFarFromItsOldRecord) {
    // Past 64 KiB the person's new record lies so far from the old one that the upper halves of
    // the offsets differ: its movies' records are written anew, not patched in place.
    Scenario s{"new information beyond 64 KiB", {"用心棒", "用心棒", true}, [](MovieWriteFaultsTest* t) {
                   t->Open(t->FindMovie("用心棒"));
                   SelectStaffRow(t->d.get(), 1);
                   t->Type(IDC_ADDITEM_PERSONAL_INFO, "生年：1920.4.1");
                   if (ApplyStaffFields(t->d.get()).verdict.message) return false;
                   uint32_t old = At<PersonNode>(t->FindPerson("三船"))->fileOffset;
                   if (!t->TryOk()) return false;
                   uint32_t now = At<PersonNode>(t->FindPerson("三船"))->fileOffset;
                   EXPECT_NE(old >> 16, now >> 16);
                   return true;
               }};
    s.freeSpace = false;
    s.groupCopies = true;
    s.more = [](MovieWriteFaultsTest* t) {
        // movies of long memos appended, leaving no free space behind
        std::string memo(6000, 'w');
        for (int i = 0; i < 11; ++i) {
            std::string title = "余白" + std::to_string(i), key = Key(("ヨハク" + KanaOf(static_cast<uint32_t>(i))).c_str());
            MovieSpec m;
            m.reading = key.c_str();
            m.title = title.c_str();
            m.memo = memo.c_str();
            ASSERT_GT(BuildMovieRecord(MovieRecordBuffer, sizeof MovieRecordBuffer, m), 0u);
            ASSERT_NE(CommitMovie(0, 0), kNull);
        }
        ASSERT_GT(CatalogueSize, 0x10000u);
        (void)t;
    };
    s.minWrites = 5;
    Exercise(s);
}

TEST_F(MovieWriteFaultsTest, AMemoSaved) {
    Scenario s{"a memo saved", {"用心棒", "用心棒", true}, [](MovieWriteFaultsTest* t) {
                   Handle m = t->FindMovie("用心棒");
                   t->Display(m);
                   return SaveMemo(m, "二度目に見た。\r\n音楽がよい") == kMemoSaved;
               }};
    s.minWrites = 2;  // the movie's new record, its old one freed
    s.wholeState = true;
    Exercise(s);
}

TEST_F(MovieWriteFaultsTest, TheSupplementaryInformationChanged) {
    Scenario s{"new supplementary information", {"用心棒", "用心棒", true}, [](MovieWriteFaultsTest* t) {
                   t->Open(t->FindMovie("用心棒"));
                   t->Type(IDC_ADDITEM_SUPPLEMENT, "上映時間：111分");
                   return t->TryOk();
               }};
    s.minWrites = 2;
    s.wholeState = true;
    Exercise(s);
}

TEST_F(MovieWriteFaultsTest, NewInformationOfAPersonOfSeveralMovies) {
    // 黒澤 directs three movies: each is re-pointed at the person's new record
    Scenario s{"new information of a person of three movies", {"用心棒", "用心棒", true}, [](MovieWriteFaultsTest* t) {
                   t->Open(t->FindMovie("用心棒"));
                   SelectStaffRow(t->d.get(), 0);
                   t->Type(IDC_ADDITEM_PERSONAL_INFO, "生年：1911");
                   if (ApplyStaffFields(t->d.get()).verdict.message) return false;
                   return t->TryOk();
               }};
    s.freeSpace = false;
    s.minWrites = 5;
    s.wholeState = true;
    Exercise(s);
}

TEST_F(MovieWriteFaultsTest, AChangeOfTheMovieAtTheEndOfTheFile) {
    Scenario s{"a change at the end", {"乱", "乱", true}, [](MovieWriteFaultsTest* t) {
                   t->Open(t->FindMovie("乱"));
                   t->Type(IDC_ADDITEM_YEAR, "1985");
                   t->AddStaff("出演", "テラオ", "寺尾", "", "太郎");
                   return t->TryOk();
               }};
    s.minWrites = 3;
    Exercise(s);
}

TEST_F(MovieWriteFaultsTest, ADeletionAndAnUndo) {
    Scenario del{"a deletion", {"用心棒", "", false}, [](MovieWriteFaultsTest* t) {
                     t->sys.QueueAnswer(kIdYes);
                     return DeleteMovieCommand(t->FindMovie("用心棒"));
                 }};
    del.minWrites = 2;  // the record freed, the staff handles for the undo
    Exercise(del);
    // the undo needs the deletion of this session: no reload after it
    Scenario undo{"an undo", {"", "隠し砦の三悪人", false}, [](MovieWriteFaultsTest* t) {
                      return UndoDeleteCommand().movie != kNull;
                  }};
    undo.reloadAfterSetup = false;
    Exercise(undo);
}

// ---------------------------------------------------------------------------------------------
// A long sequence with faults
// ---------------------------------------------------------------------------------------------

class MovieSequenceTest : public MovieSafetyTest {
public:
    // One operation, decided before it runs so that it can be run again on the same file.
    struct Op {
        int kind;              // 0 register, 1 change, 2 delete, 3 undo
        uint32_t number;       // the new movie's number, or a pick among the titles
        uint32_t staff[4][3];  // person, type, memo or information choice
        int staffCount;
        uint32_t variant;
    };

    std::vector<std::string> Titles() {
        std::vector<std::string> t;
        for (int s = 0; s < kSlotCount; ++s)
            for (Handle h = Model.movieLists[s]; h != kNull; h = At<MovieNode>(h)->next) t.push_back(MovieTitle(At<MovieNode>(h)));
        return t;
    }

    void AddRows(const Op& op) {
        for (int i = 0; i < op.staffCount; ++i) {
            uint32_t person = op.staff[i][0], type = op.staff[i][1], extra = op.staff[i][2];
            std::string info = extra % 3 == 0 ? "生年：" + std::to_string(1900 + extra % 90) : "";
            std::string memo = extra % 4 == 1 ? "役" + std::to_string(extra % 7) : "";
            AddStaff(kTypes[type], "ジンブツ" + KanaOf(person), "人物" + std::to_string(person), info, memo);
        }
    }

    // The operation; false when it stored nothing. `target` says what it changes.
    bool Perform(const Op& op, Target* target) {
        std::vector<std::string> titles = Titles();
        switch (op.kind) {
        case 0: {
            std::string title = "映画" + std::to_string(op.number);
            *target = {"", title, false};
            Open();
            Type(IDC_ADDITEM_TITLE, title);
            Type(IDC_ADDITEM_READING, "エイガ" + KanaOf(op.number));
            Type(IDC_ADDITEM_YEAR, std::to_string(1950 + op.number % 70));
            if (op.variant % 3 == 0) Type(IDC_ADDITEM_GENRE1, op.variant % 2 ? "劇" : "喜劇");
            if (op.variant % 5 == 0) Type(IDC_ADDITEM_SUPPLEMENT, "上映時間：" + std::to_string(80 + op.variant % 90) + "分");
            AddRows(op);
            return TryOk();
        }
        case 1: {
            if (titles.empty()) return false;
            std::string title = titles[op.number % titles.size()];
            Open(FindMovie(title.c_str()));
            std::string now = title;
            if (op.variant % 3 == 0) {
                now = title + "改";
                Type(IDC_ADDITEM_TITLE, now);
            }
            *target = {title, now, true};
            if (op.variant % 3 == 1) Type(IDC_ADDITEM_VIEWING_DATE, "2001.1." + std::to_string(1 + op.variant % 28));
            if (op.variant % 4 == 2 && d->staff.count) {
                d->staff.selected = 0;
                sys.QueueAnswer(kIdYes);
                DeleteStaffRow(d.get());
            }
            if (op.variant % 5 == 3 && d->staff.count) {
                // new personal information for a person of the movie
                SelectStaffRow(d.get(), 0);
                Type(IDC_ADDITEM_PERSONAL_INFO, "生年：" + std::to_string(1900 + op.variant % 99));
                ApplyStaffFields(d.get());
            }
            AddRows(op);
            if (!(d->flags & kMovieChanged)) return false;
            return TryOk();
        }
        case 2: {
            if (titles.empty()) return false;
            std::string title = titles[op.number % titles.size()];
            *target = {title, "", false};
            sys.QueueAnswer(kIdYes);
            return DeleteMovieCommand(FindMovie(title.c_str()));
        }
        default: {
            *target = {"", "", false};
            StoredMovie s = UndoDeleteCommand();
            if (s.movie != kNull) target->after = MovieTitle(At<MovieNode>(s.movie));
            return s.movie != kNull;
        }
        }
    }
};

TEST_F(MovieSequenceTest, AThousandRegistrationsWithChangesAndDeletionsUnderFaults) {
    LoadAgain("the empty catalogue");
    CurrentHeader.flags = kFlagPersonalInfoField | kFlagStaffMemoField;
    // the item names are all known before the sequence begins
    sys.QueueItemAttribute(kItemAttributeDate);
    sys.QueueItemAttribute(kItemAttributeNumber);
    Open();
    Type(IDC_ADDITEM_TITLE, "最初");
    Type(IDC_ADDITEM_READING, "サイショ");
    Type(IDC_ADDITEM_SUPPLEMENT, "上映時間：1分");
    AddStaff("監督", "ジンブツア", "人物0", "生年：1900");
    ASSERT_TRUE(TryOk());

    Lcg random{20260615};
    int registered = 0, faults = 0, operations = 0, torn = 0;
    std::string savedFile;
    while (registered < 1000) {
        Op op{};
        uint32_t roll = random.Next(100);
        op.kind = roll < 65 ? 0 : roll < 85 ? 1 : roll < 95 ? 2 : 3;
        op.number = op.kind == 0 ? static_cast<uint32_t>(registered + 1) : random.Next(100000);
        op.variant = random.Next(1000);
        op.staffCount = static_cast<int>(random.Next(op.kind == 0 ? 5 : 2));
        for (int i = 0; i < op.staffCount; ++i) {
            op.staff[i][0] = random.Next(60);
            op.staff[i][1] = random.Next(5);
            op.staff[i][2] = random.Next(1000);
        }
        uint32_t fault = random.Next(1000);
        if (op.kind == 0) ++registered;
        // an undo needs the deletion of this session, which the loads around a fault forget
        bool faulted = ++operations % 5 == 0 && op.kind != 3;
        Target target;
        if (!faulted) {
            Perform(op, &target);
            ASSERT_FALSE(StatusWord & kStatusFatalIo) << "operation " << operations;
            continue;
        }
        // the operation once without a fault, for its new forms; then again from the same file
        // with a write failing or the machine stopping part way
        std::string what = "operation " + std::to_string(operations);
        CloseFile(&Catalogue);
        savedFile = FileBytes();
        LoadAgain(what + " before");
        Snapshot before = Take();
        bool done = Perform(op, &target);
        LoadAgain(what + " after");
        Snapshot after = Take();
        CloseFile(&Catalogue);  // Windows keeps an open file from being written
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(savedFile.data(), static_cast<std::streamsize>(savedFile.size()));
            ASSERT_TRUE(out.good()) << what << ": the file could not be put back";
        }
        ASSERT_EQ(FileBytes(), savedFile);
        LoadAgain(what + " again");
        int writes = sys.calls[FileOp::Write];
        int changes = sys.changes;
        // a write failing, the machine stopping, or stopping in the middle of a write
        int kind = fault % 4 == 3 ? 2 : static_cast<int>(fault % 4);
        int at = static_cast<int>(fault / 4 % 8);
        int tear = static_cast<int>(fault / 32 % 7) - 3;  // keeps 1 to 3 bytes, or all but 1 to 3
        if (tear >= 0) ++tear;
        bool crash = kind != 0;
        if (kind == 0) {
            sys.FailNth(FileOp::Write, at + 1, kErrWriteFault, "cat.dat");
        } else {
            sys.CrashAfterChanges(at, kind == 2 ? tear : 0);
        }
        Target again;
        bool ok = Run([&] { return Perform(op, &again); });
        bool hit = crash ? sys.changes - changes > at : sys.calls[FileOp::Write] - writes > at;
        faults += hit;
        torn += sys.tornBytes != 0;
        if (kind == 2) CutTornTail();
        LoadAgain(what + (kind == 0 ? " failed" : kind == 1 ? " stopped" : " torn"));
        Check(what, before, after, target, !crash && hit && ok);
        if (HasFailure()) return;
        (void)done;
        // the sequence goes on from what the file holds
    }
    // the end: the file loads with every movie it should hold
    LoadAgain("the end");
    ExpectConsistent();
    EXPECT_GE(Model.movieCount, 500u);
    EXPECT_GT(faults, 100);
    EXPECT_GT(torn, 20);
}

}  // namespace
}  // namespace kv
