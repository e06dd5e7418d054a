// Data safety of the person, alias and item-name edits: each write of a merge, a re-pointing,
// an alias change and an item-name commit is failed in turn, and the machine is stopped after
// each change; the file must load again with every movie, each with its staff in the old or
// the new form, and agree with the model the load builds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "edit/aliases.h"
#include "edit/item_names.h"
#include "edit/person_fixture.h"
#include "edit/person_merge.h"
#include "edit/staff_info.h"
#include "edit/staff_memo.h"
#include "store/catalogue_picture.h"
#include "edit/export_now.h"
#include "store/loader.h"

namespace kv {
namespace {

class PersonSafetyTest : public PersonTest {
public:
    // Persons A (to be merged into B), B, C, D; alias groups A=C and D=B; movies listing A and B
    // under one type, A alone, both under different types; free space in the middle.
    void Populate() {
        AddStaffType("監督", 0);
        AddStaffType("脚本", 1);
        AddStaffType("出演", 2);
        AddDefinition(&Model.movieItems, "上映時間", 0xC1);
        AddDefinition(&Model.movieItems, "原題", 0x82);
        AddDefinition(&Model.personItems, "生年", 0xC9);
        a = AddPerson("ｸﾛｻﾜ", "黒沢明", "\x19" "1910");
        b = AddPerson("ｸﾛｻﾜｱｷﾗ", "黒澤明");
        c = AddPerson("ﾐﾌﾈ", "三船敏郎");
        d = AddPerson("ｼﾑﾗ", "志村喬", "\x19" "1905");
        AddFilm("ｼﾁﾆﾝ", "七人の侍", {{0, a, "旧"}, {0, b, "新"}, {2, c, "菊千代"}, {2, d}}, 1954);
        Handle gap = AddFilm("ｽｷﾏ", "隙間", {{2, c}}, 1954, 0, std::string(400, 'g'));
        AddFilm("ﾖｳｼﾞﾝﾎﾞｳ", "用心棒", {{0, a, "用"}, {2, c}}, 1961);
        AddFilm("ｲｷﾙ", "生きる", {{0, b}, {1, a}, {2, d}}, 1952, 0, "memo", "\x11" "143\x12" "Ikiru");
        AddFilm("ﾗﾝ", "乱", {{0, a}, {0, b}}, 1985, 0, std::string(300, 'r'));
        AddGroup({a, c});
        AddGroup({d, b});
        sys.QueueAnswer(kIdYes);
        DeleteMovie(gap);
        ASSERT_FALSE(StatusWord & kStatusFatalIo);
    }

    struct Scenario {
        const char* name;
        std::function<void(PersonSafetyTest*)> op;
        // alias groups the file may show besides those before and after (a state in between
        // two steps); empty: the groups are not compared (a merge drops the merged person from
        // groups at the next load as soon as its movies have moved)
        std::vector<std::string> groupsBetween = {};
        bool compareGroups = false;
        // entries of the catalogue's picture that a stop may leave besides those before and
        // after (a definition under a spare name while names are handed round in a ring)
        CataloguePicture between = {};
    };
    struct State {
        std::vector<std::string> movies;
        std::string groups;
        std::map<int, std::string> definitions;  // code (+ 256 for movie items): name
    };
    static State Now() {
        State s{MoviesAndStaff(), Groups(), {}};
        for (Handle h = Model.staffTypes.head; h != kNull; h = At<DefinitionNode>(h)->next)
            s.definitions[At<DefinitionNode>(h)->code] = At<DefinitionNode>(h)->name;
        for (Handle h = Model.movieItems.head; h != kNull; h = At<DefinitionNode>(h)->next)
            s.definitions[256 + (At<DefinitionNode>(h)->code & 0x0F)] = At<DefinitionNode>(h)->name;
        return s;
    }

    void Fresh() {
        CreateCatalogue();
        Populate();
        sys.boxes.clear();
    }
    void RunOp(const Scenario& s) {
        for (int i = 0; i < 4; ++i) sys.QueueAnswer(kIdYes);
        try {
            s.op(this);
        } catch (const FatalExitCalled&) {
        }
    }
    static std::map<std::string, std::string> ByTitle(const std::vector<std::string>& v) {
        std::map<std::string, std::string> m;
        for (const std::string& e : v) {
            size_t bar = e.find('|');
            m[e.substr(0, bar)] = e.substr(bar + 1);
        }
        return m;
    }

    // The file loads; only the duplicate of a record caught between its new and its old copy
    // may be reported; every movie is there with its staff in one of the two forms.
    void Check(const std::string& what, const Scenario& scenario, const State& was, const State& will,
               const CataloguePicture& before, const CataloguePicture& after) {
        size_t boxes = sys.boxes.size();
        ASSERT_EQ(Reload(), 0) << what << ": the file does not load";
        for (size_t i = boxes; i < sys.boxes.size(); ++i) {
            const std::string& t = sys.boxes[i].text;
            bool duplicate = (t.rfind("043 ", 0) == 0 && t.find("別名参照") != std::string::npos) ||
                             (t.rfind("042 ", 0) == 0 && t.find("定義") != std::string::npos);
            EXPECT_TRUE(duplicate) << what << ": the load reported " << t;
        }
        auto b = ByTitle(was.movies), e = ByTitle(will.movies), now = ByTitle(MoviesAndStaff());
        EXPECT_EQ(now.size(), b.size()) << what;
        for (const auto& m : b) {
            auto found = now.find(m.first);
            if (found == now.end()) {
                ADD_FAILURE() << what << ": " << m.first << " is missing";
                continue;
            }
            EXPECT_TRUE(found->second == m.second || found->second == e[m.first])
                << what << ": " << m.first << " has staff " << found->second;
        }
        State is = Now();
        for (const auto& d : was.definitions) {
            auto found = is.definitions.find(d.first);
            auto later = will.definitions.find(d.first);
            EXPECT_TRUE(found != is.definitions.end() &&
                        (found->second == d.second || (later != will.definitions.end() && found->second == later->second) ||
                         found->second.rfind("*", 0) == 0))
                << what << ": definition " << d.first << " lost or changed";
        }
        if (scenario.compareGroups) {
            bool known = is.groups == was.groups || is.groups == will.groups;
            for (const std::string& g : scenario.groupsBetween) known |= is.groups == g;
            EXPECT_TRUE(known) << what << ": alias groups " << is.groups;
        }
        ExpectConsistent();
        // and the whole catalogue: every text, memo, detail item, group, definition, setting
        CataloguePicture between = scenario.between;
        for (const std::string& g : scenario.groupsBetween) {
            // "name=name,name" as Groups() writes it, as the picture names groups
            std::string key = "group ";
            size_t at = 0;
            for (size_t end; at <= g.size(); at = end + 1) {
                end = g.find_first_of("=,", at);
                if (end == std::string::npos) end = g.size();
                Handle p = FindPerson(g.substr(at, end - at).c_str());
                if (p != kNull) key += (at ? "=" : "") + PersonKey(p);
            }
            between[key] = "";
        }
        ExpectPictureBetween(what, before, after, PictureCatalogue(), between);
    }

    // A torn write that extended the file left a part of a record at its end, which no order of
    // writes can prevent (forced reading finds every record before it): the file is cut there.
    void CutTornTail() {
        uint32_t sizeAtTear = sys.stoppedWriteFileSize;
        bool torn = sys.tornBytes != 0;
        sys.ClearFaults();
        // a check after the stop may have found the real disk and ended the program: it is gone
        StatusWord = 0;
        if (torn && FileBytes().size() > sizeAtTear) {
            CloseFile(&Catalogue);
            std::filesystem::resize_file(path, sizeAtTear);
            ASSERT_EQ(OpenFile(&Catalogue, path.c_str(), kOpenExisting, kFlagWriteThrough), 0);
        }
    }
    // Parts of a stopped write of `size` bytes that may land.
    static std::set<int> TearsOf(uint32_t size) {
        std::set<int> t;
        for (int64_t keep : {int64_t{1}, int64_t{2}, int64_t{3}, int64_t{size / 2}, int64_t{size} - 2, int64_t{size} - 1})
            if (keep >= 1 && keep < size) t.insert(static_cast<int>(keep));
        return t;
    }

    void Exercise(const Scenario& s) {
        Fresh();
        State before = Now();
        CataloguePicture pictureBefore = PictureCatalogue();
        RunOp(s);
        ASSERT_FALSE(StatusWord & kStatusFatalIo) << s.name << " failed without a fault";
        State after = Now();
        ExpectReloadMatches();
        if (HasFailure()) return;
        CataloguePicture pictureAfter = PictureCatalogue();
        ASSERT_NE(pictureBefore, pictureAfter) << s.name << " changed nothing";

        for (int n = 1;; ++n) {
            Fresh();
            int writesBefore = sys.calls[FileOp::Write];
            sys.FailNth(FileOp::Write, n, kErrWriteFault, "cat.dat");
            RunOp(s);
            bool hit = sys.calls[FileOp::Write] - writesBefore >= n;
            sys.ClearFaults();
            Check(std::string(s.name) + ", write " + std::to_string(n) + " failing", s, before, after, pictureBefore,
                  pictureAfter);
            if (!hit || HasFatalFailure()) break;
            ASSERT_LT(n, 80);
        }
        for (int n = 0;; ++n) {
            Fresh();
            int changesBefore = sys.changes;
            sys.CrashAfterChanges(n);
            RunOp(s);
            bool crashed = sys.changes - changesBefore > n;
            uint32_t stopped = sys.stoppedWriteSize;
            sys.ClearFaults();
            HeaderAtOpen = CurrentHeader;  // the machine stopped: not even the header is written
            std::string what = std::string(s.name) + ", stopped after " + std::to_string(n) + " changes";
            Check(what, s, before, after, pictureBefore, pictureAfter);
            if (HasFatalFailure()) break;
            // the write the stop fell on, torn
            for (int keep : crashed && stopped > 2 ? TearsOf(stopped) : std::set<int>{}) {
                Fresh();
                sys.CrashAfterChanges(n, keep);
                RunOp(s);
                EXPECT_EQ(sys.tornBytes, static_cast<uint32_t>(keep));
                HeaderAtOpen = CurrentHeader;  // the machine stopped: closing writes no header
                CutTornTail();
                Check(what + ", torn after " + std::to_string(keep) + " of " + std::to_string(stopped) + " bytes", s, before,
                      after, pictureBefore, pictureAfter);
                ++tornWrites;
                if (HasFatalFailure()) return;
            }
            if (!crashed || HasFatalFailure()) break;
            ASSERT_LT(n, 80);
        }
    }

    // The staff information dialog's OK with the texts typed.
    static void EditStaffInfo(Handle person, const char* reading, const char* name, const char* info) {
        StaffInfoForm f;
        if (OpenStaffInfo(&f, person)) return;
        std::snprintf(f.reading, sizeof f.reading, "%s", reading);
        std::snprintf(f.name, sizeof f.name, "%s", name);
        std::snprintf(f.info, sizeof f.info, "%s", info);
        NoteStaffInfoChanged(&f);
        if (CheckStaffInfo(&f).verdict == kStaffInfoAccepted) CommitStaffInfo(&f);
    }

    std::string ExportNow() { return ExportWithoutHeader(path); }

    Handle a = kNull, b = kNull, c = kNull, d = kNull;
    int tornWrites = 0;
};

TEST_F(PersonSafetyTest, MergesRenamesAndAliasChangesKeepEveryMovie) {
    const Scenario scenarios[] = {
        {"merge, the merged person leading its group", [](PersonSafetyTest* t) { MergePersons(t->a, t->b); }, {},
         true},
        {"merge, the merged person a member", [](PersonSafetyTest* t) { MergePersons(t->c, t->d); }, {}, true},
        {"re-point at a new node", [](PersonSafetyTest* t) {
             static const char kNames[] = "ｸﾛｻﾜ\0黒沢 明";
             Handle n = InsertNamed(&Model.personLists[SlotOfNames(kNames)], kNames, kPersonKind, 0, 0);
             if (WritePersonRecord(n, "", 0) == kWriteFailed) return;
             if (RepointPerson(t->a, n) == 0) DeletePerson(t->a);
         }},
        {"re-point at a new record", [](PersonSafetyTest* t) {
             uint32_t old = At<PersonNode>(t->a)->fileOffset, length = PersonRecordLength(At<PersonNode>(t->a));
             if (WritePersonRecord(t->a, "\x19" "1911", 5) == kWriteFailed) return;
             if (RepointPerson(t->a, t->a) == 0) FreeRecordAt(old, length, kBitsPerson);
         }},
        {"make a group", [](PersonSafetyTest* t) {
             RemoveAliasGroup(AliasGroupOf(t->d), false);
             // two commands: the program ends after the first when it failed
             if (!(StatusWord & kStatusFatalIo)) AddAliasName(t->b, t->d);
         },
         {"黒沢明=三船敏郎"}, true},
        {"extend a group", [](PersonSafetyTest* t) {
             RemoveAliasGroup(AliasGroupOf(t->d), false);
             // two commands: the program ends after the first when it failed
             if (!(StatusWord & kStatusFatalIo)) AddAliasName(t->a, t->d);
         },
         {"黒沢明=三船敏郎"}, true},
        {"dissolve a group", [](PersonSafetyTest* t) { RemoveAliasGroup(AliasGroupOf(t->c), false); }, {}, true},
        {"staff information: a new name", [](PersonSafetyTest* t) { EditStaffInfo(t->a, "ｱｷﾗ", "黒沢 明", "生年：1910"); }},
        {"staff information: new information", [](PersonSafetyTest* t) {
             EditStaffInfo(t->a, "ｸﾛｻﾜ", "黒沢明", "生年：1911\r\n：メモ");
         }},
        {"staff information: the name of another person", [](PersonSafetyTest* t) {
             EditStaffInfo(t->a, "ｸﾛｻﾜｱｷﾗ", "黒澤明", "");
         }},
        {"staff memos", [](PersonSafetyTest*) {
             Handle m = FindMovie("七人の侍");
             if (ReadMovieInfo(&CurrentRecordArea, m, 0)) return;
             StaffMemoForm f;
             OpenStaffMemos(&f, m);
             AcceptStaffMemoLabel(&f, 0, "");
             AcceptStaffMemoLabel(&f, 3, "勘兵衛");
             CommitStaffMemos(&f);
         }},
        {"rename a staff type", [](PersonSafetyTest*) {
             ItemNameForm form;
             ChooseItemNameTarget(&form, kTargetStaffTypes);
             SelectItemName(&form, 0);
             RenameItemName(&form, "演出");
             SelectItemName(&form, 2);
             RenameItemName(&form, "出演者");
             CommitItemNames(form);
         }},
        {"a staff type takes over the name of another", [](PersonSafetyTest*) {
             ItemNameForm form;
             ChooseItemNameTarget(&form, kTargetStaffTypes);
             SelectItemName(&form, 0);
             RenameItemName(&form, "演出");
             SelectItemName(&form, 2);
             RenameItemName(&form, "監督");
             CommitItemNames(form);
         }},
        {"two detail items swap their names", [](PersonSafetyTest*) {
             ItemNameForm form;
             ChooseItemNameTarget(&form, kTargetMovieItems);
             SelectItemName(&form, 0);
             RenameItemName(&form, "仮");
             SelectItemName(&form, 1);
             RenameItemName(&form, "上映時間");
             SelectItemName(&form, 0);
             RenameItemName(&form, "原題");
             CommitItemNames(form);
         },
         {}, false, {{"movie item 1", "*1 193"}}},
        {"reorder and retype detail items", [](PersonSafetyTest*) {
             ItemNameForm form;
             ChooseItemNameTarget(&form, kTargetMovieItems);
             MoveItemName(&form, 1, 0);
             SetItemAttribute(&form, 0xE0);
             CommitItemNames(form);
         }},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        Exercise(s);
    }
    EXPECT_GT(tornWrites, 50);
}

// A stop before any write of these commands, or in the middle of one (a torn write), leaves
// after the next load the whole catalogue exactly as before the command or after it: never a
// person split into two records of one name with the movies divided, never a movie twice.
TEST_F(PersonSafetyTest, AStopAnywhereLeavesTheOldStateOrTheNew) {
    const Scenario scenarios[] = {
        {"staff information: new information", [](PersonSafetyTest* t) {
             EditStaffInfo(t->a, "ｸﾛｻﾜ", "黒沢明", "生年：1911");
         }},
        {"staff information: a new name", [](PersonSafetyTest* t) { EditStaffInfo(t->a, "ｱｷﾗ", "黒沢 明", "生年：1910"); }},
        {"staff information: the name of another person", [](PersonSafetyTest* t) {
             EditStaffInfo(t->a, "ｸﾛｻﾜｱｷﾗ", "黒澤明", "");
         }},
        {"merge, the merged person leading its group", [](PersonSafetyTest* t) { MergePersons(t->a, t->b); }},
        {"merge, the merged person a member", [](PersonSafetyTest* t) { MergePersons(t->c, t->d); }},
    };
    int finished = 0;
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        Fresh();
        const std::string before = ExportNow();
        RunOp(s);
        ASSERT_FALSE(StatusWord & kStatusFatalIo);
        ASSERT_EQ(Reload(), 0);
        const std::string after = ExportNow();
        ASSERT_NE(before, after);
        for (int n = 0;; ++n) {
            bool crashed = false;
            for (int tear : {0, 1, -1}) {
                std::string what = std::string(s.name) + ", stopped after " + std::to_string(n) + " changes" +
                                   (tear ? ", the next write torn" : "");
                Fresh();
                int changesBefore = sys.changes;
                sys.CrashAfterChanges(n, tear);
                RunOp(s);
                crashed = sys.changes - changesBefore > n;
                bool torn = sys.tornBytes != 0;
                uint32_t sizeAtTear = sys.stoppedWriteFileSize;
                sys.ClearFaults();
                StatusWord = 0;
                CloseFile(&Catalogue);
                // a torn write that extended the file leaves a part of a record at its end, which
                // only forced reading passes; the file is cut there, as that leaves it
                if (torn && std::filesystem::file_size(path) > sizeAtTear) std::filesystem::resize_file(path, sizeAtTear);
                size_t boxes = sys.boxes.size();
                ASSERT_EQ(Reload(), 0) << what;
                for (size_t i = boxes; i < sys.boxes.size(); ++i) ADD_FAILURE() << what << ": the load reported " << sys.boxes[i].text;
                finished += IntentsFinished;
                std::string now = ExportNow();
                EXPECT_TRUE(now == before || now == after) << what << ": neither the old state nor the new:\n" << now;
                ExpectConsistent();
                // and the load left nothing to finish for the one after it
                ASSERT_EQ(Reload(), 0) << what;
                EXPECT_EQ(IntentsFinished, 0) << what;
                EXPECT_EQ(ExportNow(), now) << what;
            }
            if (!crashed || HasFatalFailure()) break;
            ASSERT_LT(n, 80);
        }
    }
    EXPECT_GT(finished, 5);  // stops that left a change part way, finished by the load
}

}  // namespace
}  // namespace kv
