// The display history walked at its ends and across deleted movies, and where each step
// shows its movie: in the first list window that lists it, else in the title index.
#include "browse/history.h"

#include <gtest/gtest.h>

#include <vector>

#include "browse/browse_fixture.h"
#include "browse/title_index.h"

namespace kv {
namespace {

class HistoryTest : public BrowseTest {
public:
    std::vector<Handle> Movies(int n) {
        std::vector<Handle> m;
        for (int i = 0; i < n; ++i) m.push_back(AddMovieOn(NumberedReading(i), "m", 0));
        return m;
    }
    // The movies reached by walking one way until the walk stops.
    static std::vector<Handle> Walk(int direction) {
        std::vector<Handle> seen;
        for (HistoryStep s; (s = WalkHistory(direction, nullptr, 0)).movie != kNull;) seen.push_back(s.movie);
        return seen;
    }
    static Handle Current() { return DisplayHistory.entries[DisplayHistory.current]; }
};

TEST_F(HistoryTest, AnEmptyHistoryGoesNowhere) {
    EXPECT_FALSE(CanStepHistory(-1));
    EXPECT_FALSE(CanStepHistory(+1));
    HistoryStep s = WalkHistory(-1, nullptr, 0);
    EXPECT_EQ(s.movie, kNull);
    EXPECT_EQ(WalkHistory(+1, nullptr, 0).movie, kNull);
    EXPECT_EQ(DisplayHistory.current, 0);
}

TEST_F(HistoryTest, TheWalkStopsAtBothEnds) {
    std::vector<Handle> m = Movies(20);
    for (int i = 0; i < 17; ++i) RecordInHistory(m[static_cast<size_t>(i)]);
    EXPECT_FALSE(CanStepHistory(+1));
    EXPECT_TRUE(CanStepHistory(-1));
    // the ring keeps one entry empty to end the walk: the last 15 of 17
    std::vector<Handle> back = Walk(-1);
    ASSERT_EQ(back.size(), 14u);
    for (size_t i = 0; i < back.size(); ++i) EXPECT_EQ(back[i], m[15 - i]);
    EXPECT_EQ(Current(), m[2]);
    EXPECT_FALSE(CanStepHistory(-1));
    std::vector<Handle> forward = Walk(+1);
    ASSERT_EQ(forward.size(), 14u);
    EXPECT_EQ(forward.back(), m[16]);
    EXPECT_FALSE(CanStepHistory(+1));

    // back twice, then a new movie: it follows the newest, and forward is disabled
    Walk(-1);
    WalkHistory(+1, nullptr, 0);
    WalkHistory(+1, nullptr, 0);
    EXPECT_EQ(Current(), m[4]);
    RecordInHistory(m[19]);
    EXPECT_EQ(Current(), m[19]);
    EXPECT_FALSE(CanStepHistory(+1));
    EXPECT_EQ(HistoryNeighbour(-1), m[16]);
    // showing the current movie again records nothing
    RecordInHistory(m[19]);
    EXPECT_EQ(HistoryNeighbour(-1), m[16]);
}

TEST_F(HistoryTest, DeletedMoviesLeaveTheWalk) {
    std::vector<Handle> m = Movies(4);
    for (Handle h : {m[0], m[1], m[2], m[1], m[3], m[2]}) RecordInHistory(h);
    WalkHistory(-1, nullptr, 0);
    WalkHistory(-1, nullptr, 0);
    ASSERT_EQ(Current(), m[1]);
    Delete(m[2]);  // in the history twice, once as the newest
    // the rest packed in order; newest and current the last one kept
    EXPECT_EQ(Current(), m[3]);
    EXPECT_FALSE(CanStepHistory(+1));
    EXPECT_EQ(Walk(-1), (std::vector<Handle>{m[1], m[1], m[0]}));
    EXPECT_EQ(Walk(+1), (std::vector<Handle>{m[1], m[1], m[3]}));
    Delete(m[3]);  // the current movie
    EXPECT_EQ(Current(), m[1]);
    EXPECT_EQ(Walk(-1), (std::vector<Handle>{m[1], m[0]}));
    Delete(m[0]);
    Delete(m[1]);
    EXPECT_EQ(Current(), kNull);
    EXPECT_FALSE(CanStepHistory(-1));
    EXPECT_FALSE(CanStepHistory(+1));
    // recording starts again after the empty ring
    Handle fresh = AddMovieOn("ﾜ", "w", 0);
    RecordInHistory(fresh);
    EXPECT_EQ(Current(), fresh);
    EXPECT_FALSE(CanStepHistory(-1));
}

TEST_F(HistoryTest, AStepIsShownByTheFirstListThatListsIt) {
    std::vector<Handle> m = Movies(3);
    Handle other = AddMovieOn("ﾀ", "t", 0);  // slot タ
    for (Handle h : {m[0], m[1], m[2], other}) RecordInHistory(h);
    Handle staffList[] = {m[2], m[1]};
    ResultItem search[] = {{m[0], 7}, {m[1], 3}};
    Handle calendar[] = {m[1]};
    ListedMovies lists[] = {{staffList, 2, 4}, {search, 2, 8}, {calendar, 1, 4}};

    HistoryStep s = WalkHistory(-1, lists, 3);
    EXPECT_EQ(s.movie, m[2]);
    EXPECT_EQ(s.list, 0);
    EXPECT_EQ(s.entry, 0u);
    s = WalkHistory(-1, lists, 3);
    EXPECT_EQ(s.movie, m[1]);
    EXPECT_EQ(s.list, 0);  // the staff movie list comes first
    EXPECT_EQ(s.entry, 1u);
    lists[0] = {nullptr, 0, 4};  // the staff movie list closed
    s = WalkHistory(-1, lists, 3);
    EXPECT_EQ(s.movie, m[0]);
    EXPECT_EQ(s.list, 1);
    EXPECT_EQ(s.entry, 0u);

    // listed nowhere: the title index shows its slot; the genre filter is looked at
    for (int i = 0; i < 3; ++i) WalkHistory(+1, lists, 3);
    ASSERT_EQ(Current(), other);
    WalkHistory(-1, lists, 3);
    GenreFilter = 0x20;  // genre 2 of level 1; the movie has none
    s = WalkHistory(+1, lists, 3);
    GenreFilter = 0;
    EXPECT_EQ(s.movie, other);
    EXPECT_EQ(s.list, -1);
    EXPECT_EQ(s.slot, 15);
    EXPECT_FALSE(s.passesGenreFilter);
    WalkHistory(-1, lists, 3);
    s = WalkHistory(+1, lists, 3);
    EXPECT_TRUE(s.passesGenreFilter);
}

}  // namespace
}  // namespace kv
