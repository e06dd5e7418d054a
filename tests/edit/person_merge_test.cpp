// The person merge: movies that listed both persons under one staff type keep one entry with
// their staff memos renumbered, the others are patched in place, the alias groups are rebuilt
// in every arrangement of the two persons, the merged record is freed, and the file loads back
// into the same model. Also the re-pointing of a person at a new record, and the staff memo
// block builder.
#include "edit/person_merge.h"

#include <gtest/gtest.h>

#include "edit/aliases.h"
#include "edit/person_fixture.h"
#include "store/file.h"

namespace kv {
namespace {

class MergeTest : public PersonTest {
public:
    void SetUp() override {
        PersonTest::SetUp();
        Populate();
    }
    void Populate() {
        AddStaffType("監督", 0);
        AddStaffType("脚本", 1);
        AddStaffType("出演", 2);
        a = AddPerson("ｸﾛｻﾜ", "黒沢明");
        b = AddPerson("ｸﾛｻﾜｱｷﾗ", "黒澤明", "\x19" "1910");
        c = AddPerson("ﾐﾌﾈ", "三船敏郎");
    }
    // The staff memos of a movie by staff position: "1=text 3=text".
    static std::string Memos(Handle movie) {
        CurrentRecord r;
        EXPECT_EQ(ReadMovieInfo(&r, movie, 0), 0);
        std::string s;
        MovieNode* m = At<MovieNode>(movie);
        const uint8_t* block = reinterpret_cast<const uint8_t*>(r.text) + (2u * m->infoHalf + 1);
        for (int i = 1; i <= m->staffCount && r.staffMemoLength; ++i) {
            uint32_t n;
            const uint8_t* t = FindStaffMemo(block, r.staffMemoLength, i, &n);
            if (!t) continue;
            if (!s.empty()) s += ' ';
            s += std::to_string(i) + "=" + std::string(reinterpret_cast<const char*>(t), n);
        }
        EXPECT_EQ((m->summary & kSummaryStaffMemo) != 0, r.staffMemoLength != 0);
        return s;
    }
    // The movie's memo (the record's last part).
    static std::string MovieMemo(Handle movie) {
        CurrentRecord r;
        EXPECT_EQ(ReadMovieInfo(&r, movie, 0), 0);
        return std::string(r.text + r.infoLength);
    }
    Handle a = kNull, b = kNull, c = kNull;
};

TEST_F(MergeTest, AMovieListingBothUnderOneTypeKeepsOneEntryAndItsMemosFollow) {
    AddFilm("ｼﾁﾆﾝﾉｻﾑﾗｲ", "七人の侍", {{0, a, "A監督"}, {0, b, "B監督"}, {1, a, "脚本A"}, {2, c, "菊千代"}}, 1954, 0,
            "名作");
    Handle yojimbo = AddFilm("ﾖｳｼﾞﾝﾎﾞｳ", "用心棒", {{0, a, "用"}, {2, c}}, 1961);
    AddFilm("ｲｷﾙ", "生きる", {{0, b}}, 1952);
    AddFilm("ｶｹﾞﾑｼｬ", "影武者", {{0, a, "消える"}, {0, b}}, 1980, 0, "");
    AddFilm("ﾗﾝ", "乱", {{2, c}, {1, a}, {1, a}}, 1985);
    uint32_t yojimboAt = At<MovieNode>(yojimbo)->fileOffset;
    Handle shichinin = FindMovie("七人の侍");
    std::vector<std::pair<Handle, std::string>> replaced;  // the old node is gone by then
    static std::vector<std::pair<Handle, std::string>>* seen;
    seen = &replaced;
    PersonEditNotify.movieReplaced = [](Handle old, Handle now) { seen->push_back({old, MovieTitle(At<MovieNode>(now))}); };
    static Handle gone, kept;
    gone = kNull;
    PersonEditNotify.personReplaced = [](Handle old, Handle now) {
        gone = old;
        kept = now;
    };

    ASSERT_EQ(MergePersons(a, b), 0);
    EXPECT_EQ(gone, a);
    EXPECT_EQ(kept, b);
    EXPECT_EQ(FindPerson("黒沢明"), kNull);
    struct {
        const char* title;
        const char* staff;
        const char* memos;
        const char* memo;
    } expected[] = {
        {"七人の侍", "0:黒澤明 1:黒澤明 2:三船敏郎", "1=B監督 2=脚本A 3=菊千代", "名作"},
        {"用心棒", "0:黒澤明 2:三船敏郎", "1=用", "memo"},
        {"生きる", "0:黒澤明", "", "memo"},
        {"影武者", "0:黒澤明", "", ""},
        {"乱", "2:三船敏郎 1:黒澤明 1:黒澤明", "", "memo"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.title);
        Handle m = FindMovie(e.title);
        ASSERT_NE(m, kNull);
        EXPECT_EQ(Staff(m), e.staff);
        EXPECT_EQ(Memos(m), e.memos);
        EXPECT_EQ(MovieMemo(m), e.memo);
    }
    // only the movies that lost an entry were rebuilt; the others were patched where they stand
    ASSERT_EQ(replaced.size(), 2u);
    if (replaced[0].first != shichinin) std::swap(replaced[0], replaced[1]);
    EXPECT_EQ(replaced[0], (std::pair<Handle, std::string>{shichinin, "七人の侍"}));
    EXPECT_EQ(replaced[1].second, "影武者");
    EXPECT_EQ(+At<MovieNode>(FindMovie("用心棒"))->fileOffset, yojimboAt);
    int links = 0;
    for (Handle l = At<PersonNode>(b)->appearances; l != kNull; l = At<AppearanceLink>(l)->next) ++links;
    EXPECT_EQ(links, 7);
    ExpectReloadMatches();
    EXPECT_EQ(Staff("七人の侍"), "0:黒澤明 1:黒澤明 2:三船敏郎");
}

TEST_F(MergeTest, AliasGroupsAreRebuiltAroundTheKeptPerson) {
    // A is 黒沢明 (merged), B is 黒澤明 (kept); groups are written by their members' names
    struct Case {
        const char* name;
        std::vector<std::vector<const char*>> groups;
        const char* after;
    } cases[] = {
        {"A leads, B in none", {{"黒沢明", "X"}}, "黒澤明=X"},
        {"A a member, B in none", {{"X", "黒沢明"}}, "X=黒澤明"},
        {"both in one group, A leading", {{"黒沢明", "X", "黒澤明"}}, "黒澤明=X"},
        {"both in one group, A a member", {{"X", "黒沢明", "黒澤明"}}, "X=黒澤明"},
        {"both alone in one group", {{"黒沢明", "黒澤明"}}, ""},
        {"A leads, B in another group", {{"黒沢明", "X", "Y"}, {"Z", "黒澤明"}}, "Z=黒澤明,X,Y"},
        {"A a member, B in another group", {{"X", "黒沢明", "Y"}, {"Z", "黒澤明"}}, "X=Y;Z=黒澤明"},
        {"A a member of two, B in another group", {{"X", "黒沢明"}, {"Z", "黒澤明"}}, "Z=黒澤明"},
        {"B in a group, A in none", {{"Z", "黒澤明"}}, "Z=黒澤明"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CreateCatalogue();
        Populate();
        std::vector<StaffSpec> everyone = {{0, a}, {1, b}, {2, c}};
        for (const char* n : {"X", "Y", "Z"}) everyone.push_back({2, AddPerson(n, n)});
        AddFilm("ｵｵｾﾞｲ", "大勢", everyone);
        for (const auto& g : k.groups) {
            std::vector<Handle> members;
            for (const char* n : g) members.push_back(FindPerson(n));
            AddGroup(members);
        }
        ASSERT_EQ(MergePersons(a, b), 0);
        EXPECT_EQ(Groups(), k.after);
        for (const char* n : {"黒澤明", "三船敏郎", "X", "Y", "Z"}) {
            Handle p = FindPerson(n);
            Handle g = AliasGroupOf(p);
            uint8_t flags = At<PersonNode>(p)->aliasFlags;
            EXPECT_EQ((flags & kAliasMember) != 0, g != kNull) << n;
            EXPECT_EQ((flags & kAliasFirst) != 0, g != kNull && AliasMember(At<AliasGroup>(g), 0) == p) << n;
        }
        ExpectReloadMatches();
        EXPECT_EQ(Groups(), k.after);
    }
}

TEST_F(MergeTest, TheUnionOfTwoGroupsKeepsFiftyNames) {
    std::vector<StaffSpec> everyone = {{0, a}, {1, b}, {2, c}};
    std::vector<Handle> groupA = {a}, groupB = {b};
    for (int i = 0; i < 60; ++i) {
        std::string n = "N" + std::to_string(100 + i);
        Handle p = AddPerson(n.c_str(), n.c_str());
        everyone.push_back({2, p});
        (i < 30 ? groupA : groupB).push_back(p);
    }
    AddFilm("ｵｵｾﾞｲ", "大勢", everyone);
    AddGroup(groupA);  // 31 names led by A
    AddGroup(groupB);  // 31 names led by B
    ASSERT_EQ(MergePersons(a, b), 0);
    ASSERT_EQ(AliasGroupCount(), 1);
    const AliasGroup* g = At<AliasGroup>(Model.aliasGroups);
    ASSERT_EQ(g->memberCount, kMaxAliasMembers);
    // B's group first, then A's other names, cut at fifty
    for (int i = 0; i < 31; ++i) EXPECT_EQ(AliasMember(g, i), groupB[static_cast<size_t>(i)]) << i;
    for (int i = 31; i < 50; ++i) EXPECT_EQ(AliasMember(g, i), groupA[static_cast<size_t>(i - 30)]) << i;
    // the names left out are in no group
    EXPECT_EQ(+At<PersonNode>(groupA[20])->aliasFlags & kAliasMember, 0);
    ExpectReloadMatches();
}

TEST_F(MergeTest, AMovieThatDisagreesWithMemoryStopsTheMerge) {
    AddFilm("ｲｷﾙ", "生きる", {{0, b}});
    Handle m = AddFilm("ﾖｳｼﾞﾝﾎﾞｳ", "用心棒", {{0, a}});
    // the record's genre byte no longer says what memory says
    uint8_t genre = 0x10;
    ASSERT_EQ(WriteAt(&Catalogue, &genre, 1, At<MovieNode>(m)->fileOffset + kMovieGenreAt), 0);
    sys.boxes.clear();
    EXPECT_EQ(MergePersons(a, b), 1);
    ASSERT_EQ(sys.boxes.size(), 1u);
    EXPECT_NE(sys.boxes[0].text.find("046 "), std::string::npos);
    EXPECT_NE(FindPerson("黒沢明"), kNull);
    EXPECT_EQ(Staff("用心棒"), "0:黒沢明");
}

// A deleted movie's record keeps person handles for its undo; a merge frees A's node (and may
// write nothing else that would take the undo away), so the undo must be gone afterwards, or
// it would restore a movie naming a freed person. The same for a person renamed into a new node.
TEST_F(MergeTest, AMergeOrRenameTakesTheUndoOfADeletionAway) {
    struct Case {
        const char* what;
        bool otherMovie;  // A appears in another movie as well
        bool rename;      // A is renamed into a new node instead of merged into B
    } cases[] = {{"merge, A only in M", false, false}, {"merge, A has other movies", true, false},
                 {"rename, A only in M", false, true}, {"rename, A has other movies", true, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CreateCatalogue();
        Populate();
        Handle m = AddFilm("ﾗﾝ", "乱", {{0, a}, {2, c}}, 1985);
        if (k.otherMovie) AddFilm("ﾖｳｼﾞﾝﾎﾞｳ", "用心棒", {{0, a}, {2, c}}, 1961);
        AddFilm("ｲｷﾙ", "生きる", {{0, b}, {1, b}}, 1952);
        sys.QueueAnswer(kIdYes);
        ASSERT_EQ(DeleteMovie(m), 0);
        ASSERT_NE(Model.undoOffset, 0u);
        if (k.rename) {
            static const char kNames[] = "ｸﾛｻﾜｱｷﾗ\0黒沢 明";
            Handle n = InsertNamed(&Model.personLists[SlotOfNames(kNames)], kNames, kPersonKind, 0, 0);
            ASSERT_NE(WritePersonRecord(n, "", 0), kWriteFailed);
            ASSERT_EQ(RepointPerson(a, n), 0);
            ASSERT_EQ(DeletePerson(a), 0);
        } else {
            ASSERT_EQ(MergePersons(a, b), 0);
        }
        EXPECT_EQ(Model.undoOffset, 0u);
        EXPECT_EQ(UndoDelete(), kNull);
        ExpectConsistent();
        // the load finds every staff entry naming a person (no message 43)
        size_t boxes = sys.boxes.size();
        ASSERT_EQ(Reload(), 0);
        EXPECT_EQ(sys.boxes.size(), boxes) << sys.Texts().back();
        EXPECT_EQ(FindMovie("乱"), kNull);
    }
}

// Re-pointing takes one movie's appearance links to stand together; after a merge into a
// person who already appears in the movie under another type they must still.
TEST_F(MergeTest, AMovieOfBothKeepsItsLinksOfTheKeptPersonTogether) {
    AddFilm("ｲｷﾙ", "生きる", {{0, b}}, 1952);
    Handle m = AddFilm("ﾗﾝ", "乱", {{0, b}, {2, c}, {1, a}, {2, b}}, 1985);
    AddFilm("ﾖｳｼﾞﾝﾎﾞｳ", "用心棒", {{1, b}}, 1961);
    ASSERT_EQ(MergePersons(a, b), 0);
    EXPECT_EQ(Staff(m), "0:黒澤明 2:三船敏郎 1:黒澤明 2:黒澤明");
    std::vector<Handle> order;
    for (Handle l = At<PersonNode>(b)->appearances; l != kNull; l = At<AppearanceLink>(l)->next) {
        Handle movie = At<AppearanceLink>(l)->movie;
        if (order.empty() || order.back() != movie) order.push_back(movie);
    }
    std::vector<Handle> distinct = order;
    std::sort(distinct.begin(), distinct.end());
    EXPECT_EQ(std::unique(distinct.begin(), distinct.end()) - distinct.begin(), static_cast<long>(order.size()))
        << "a movie's links stand apart";
    EXPECT_EQ(order.size(), 3u);
    ExpectReloadMatches();
}

// A movie whose record disagrees with memory is skipped by re-pointing and keeps naming the old
// person: its appearance links go back to the old person, the others stay with the new.
TEST_F(MergeTest, AMovieSkippedByRepointingGivesItsLinksBack) {
    Handle kept = AddFilm("ｲｷﾙ", "生きる", {{0, a}, {1, a}});
    Handle skipped = AddFilm("ﾖｳｼﾞﾝﾎﾞｳ", "用心棒", {{0, a}, {2, c}});
    uint8_t genre = 0x10;
    ASSERT_EQ(WriteAt(&Catalogue, &genre, 1, At<MovieNode>(skipped)->fileOffset + kMovieGenreAt), 0);
    static const char kNames[] = "ｸﾛｻﾜ\0黒沢 明";
    Handle n = InsertNamed(&Model.personLists[SlotOfNames(kNames)], kNames, kPersonKind, 0, 0);
    ASSERT_NE(WritePersonRecord(n, "", 0), kWriteFailed);
    sys.boxes.clear();
    EXPECT_EQ(RepointPerson(a, n), 1);
    ASSERT_EQ(sys.boxes.size(), 1u);
    auto moviesOf = [](Handle person) {
        std::vector<Handle> v;
        for (Handle l = At<PersonNode>(person)->appearances; l != kNull; l = At<AppearanceLink>(l)->next) {
            Handle movie = At<AppearanceLink>(l)->movie;  // read by value: the node is packed
            v.push_back(movie);
        }
        return v;
    };
    EXPECT_EQ(moviesOf(a), std::vector<Handle>{skipped});
    EXPECT_EQ(moviesOf(n), (std::vector<Handle>{kept, kept}));
    EXPECT_EQ(Staff(skipped), "0:黒沢明 2:三船敏郎");
    EXPECT_EQ(Staff(kept), "0:黒沢 明 1:黒沢 明");
}

TEST_F(MergeTest, RepointingFollowsANewRecordOrANewNode) {
    Handle z = AddPerson("ｻｻｷ", "佐々木");
    AddGroup({a, c});
    AddGroup({z, b});
    AddFilm("ｼﾁﾆﾝﾉｻﾑﾗｲ", "七人の侍", {{0, a}, {2, c}, {1, a}});
    AddFilm("ﾖｳｼﾞﾝﾎﾞｳ", "用心棒", {{0, a}, {2, z}, {2, b}});
    // the same node with a new record (its personal information changed)
    uint32_t old = At<PersonNode>(a)->fileOffset;
    uint32_t oldLength = PersonRecordLength(At<PersonNode>(a));
    ASSERT_NE(WritePersonRecord(a, "\x19" "1910", 5), kWriteFailed);
    ASSERT_EQ(RepointPerson(a, a), 0);
    ASSERT_EQ(FreeRecordAt(old, oldLength, kBitsPerson), 0);
    EXPECT_EQ(+At<PersonNode>(a)->infoLength, 5);
    ExpectReloadMatches();
    EXPECT_EQ(Groups(), "黒沢明=三船敏郎;佐々木=黒澤明");

    // a new node with a reading after the other group's: the group follows its first member
    a = FindPerson("黒沢明");
    static const char kNames[] = "ﾜｸﾛｻﾜ\0黒沢明";
    Handle n = InsertNamed(&Model.personLists[SlotOfNames(kNames)], kNames, kPersonKind, 0, 0);
    ASSERT_NE(WritePersonRecord(n, "", 0), kWriteFailed);
    ASSERT_EQ(RepointPerson(a, n), 0);
    EXPECT_EQ(+At<PersonNode>(a)->appearances, kNull);
    EXPECT_EQ(+At<PersonNode>(a)->aliasFlags, 0);
    EXPECT_EQ(+At<PersonNode>(n)->aliasFlags, kAliasMember | kAliasFirst);
    ASSERT_EQ(DeletePerson(a), 0);
    EXPECT_EQ(Groups(), "佐々木=黒澤明;黒沢明=三船敏郎");
    EXPECT_EQ(Staff("七人の侍"), "0:黒沢明 2:三船敏郎 1:黒沢明");
    EXPECT_EQ(+At<PersonNode>(StaffPerson(At<MovieNode>(FindMovie("七人の侍")), 0)), At<PersonNode>(n));
    ExpectReloadMatches();
    EXPECT_EQ(Groups(), "佐々木=黒澤明;黒沢明=三船敏郎");
}

TEST_F(MergeTest, RepointingWritesARecordOfTheOlderFormInTheDirectForm) {
    AddStaffType("美術", 33);
    Handle m = AddFilm("ﾖｳｼﾞﾝﾎﾞｳ", "用心棒", {{33, a}, {2, c}});
    // the record as an older version wrote it: types spread over the entry, a slot hint
    uint32_t at = At<MovieNode>(m)->fileOffset;
    uint8_t head[kMovieHeadSize + 10];
    ASSERT_EQ(ReadAt(head, sizeof head, at), 0);
    WriteU16(head + kMovieWordAt, static_cast<uint16_t>(ReadU16(head + kMovieWordAt) & ~kMovieDirectStaff));
    for (int i = 0; i < 2; ++i) {
        uint8_t* e = head + kMovieHeadSize + 5 * i;
        StaffEntry s = DecodeStaffEntry(e, true);
        e[0] = static_cast<uint8_t>((s.type & 3) << 6 | 7);
        WriteU32(e + 1, s.offset | ((s.type >> 5) & 1u) << 28 | ((s.type >> 2) & 7u) << 29);
    }
    ASSERT_EQ(WriteAt(&Catalogue, head, sizeof head, at), 0);
    ASSERT_EQ(Reload(), 0);
    m = FindMovie("用心棒");
    ASSERT_EQ(+At<MovieNode>(m)->summary & kSummaryDirectForm, 0u);
    EXPECT_EQ(Staff(m), "33:黒沢明 2:三船敏郎");
    a = FindPerson("黒沢明");
    static const char kNames[] = "ｸﾛｻﾜｱｷﾗ\0黒沢 明";
    Handle n = InsertNamed(&Model.personLists[SlotOfNames(kNames)], kNames, kPersonKind, 0, 0);
    ASSERT_NE(WritePersonRecord(n, "", 0), kWriteFailed);
    ASSERT_EQ(RepointPerson(a, n), 0);
    ASSERT_EQ(DeletePerson(a), 0);
    // the converted record is written anew (a torn write of its head could leave it neither
    // form) and the old one freed
    EXPECT_NE(+At<MovieNode>(m)->fileOffset, at);
    ASSERT_EQ(ReadAt(head, 2, at), 0);
    EXPECT_EQ(RecordKindOf(ReadU16(head)), kKindFree);
    ASSERT_EQ(ReadAt(head, sizeof head, At<MovieNode>(m)->fileOffset), 0);
    EXPECT_TRUE(ReadU16(head + kMovieWordAt) & kMovieDirectStaff);
    StaffEntry first = DecodeStaffEntry(head + kMovieHeadSize, true);
    StaffEntry second = DecodeStaffEntry(head + kMovieHeadSize + 5, true);
    EXPECT_EQ(first.type, 33);
    EXPECT_EQ(first.offset, +At<PersonNode>(n)->fileOffset);
    EXPECT_EQ(second.type, 2);
    EXPECT_EQ(second.offset, +At<PersonNode>(FindPerson("三船敏郎"))->fileOffset);
    ExpectReloadMatches();
    EXPECT_EQ(Staff("用心棒"), "33:黒沢 明 2:三船敏郎");
}

TEST(StaffMemoBlockTest, EntriesHeadAndPadding) {
    struct Case {
        std::vector<std::string> memos;
        std::string block;  // the expected bytes, or "-" for refused
        uint32_t room;
    } cases[] = {
        {{"", ""}, "", 1022},
        {{"ab"}, std::string("\xFE\x03\x01\x02" "ab", 6), 1022},
        {{"", "abc"}, std::string("\xFE\x04\x02\x03" "abc ", 8), 1022},
        {{"a\tb"}, std::string("\xFE\x04\x01\x03" "a b ", 8), 1022},
        {{std::string(40, 'x')}, std::string("\xFE\x12\x01\x1F", 4) + std::string(31, 'x') + " ", 1022},
        // a double-byte character is not cut in half at 31 bytes
        {{std::string(30, 'x') + "字"}, std::string("\xFE\x11\x01\x1E", 4) + std::string(30, 'x'), 1022},
        {{"abcd", "efgh"}, "-", 10},
    };
    for (const Case& k : cases) {
        std::vector<StaffMemoText> t;
        for (const std::string& m : k.memos) t.push_back({reinterpret_cast<const uint8_t*>(m.data()), static_cast<uint32_t>(m.size())});
        uint8_t out[1100];
        int n = BuildStaffMemoBlock(out, t.data(), static_cast<int>(t.size()), k.room);
        if (k.block == "-") {
            EXPECT_EQ(n, -1);
            continue;
        }
        ASSERT_EQ(n, static_cast<int>(k.block.size())) << k.memos[0];
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), static_cast<size_t>(n)), k.block);
        if (n) {
            EXPECT_EQ(StaffMemoBlockLength(out), static_cast<uint32_t>(n));
        }
    }
}

}  // namespace
}  // namespace kv
