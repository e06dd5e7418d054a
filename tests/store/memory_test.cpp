// The store's own containers (the load's pending lists and sort, the year and country lists)
// when the C++ heap refuses memory: every refusal becomes the out-of-memory result with its
// message, never an exception that leaves the store. This program replaces the global
// operator new so that the Nth allocation can be made to fail.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "index/reading.h"
#include "store/loader.h"
#include "store/model_dump.h"
#include "store/productions.h"
#include "store/store_fixture.h"

namespace {
int g_failAt = 0;   // the allocation to refuse, counted from arming; 0: none
int g_counted = 0;  // allocations since arming
}  // namespace

void* operator new(std::size_t size) {
    if (g_failAt && ++g_counted == g_failAt) throw std::bad_alloc();
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    return p;
}
// the pair of the operator new above (which takes its memory from malloc)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wunknown-warning-option"
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop
// the other forms go through the one above, so that every allocation is counted and every
// block comes from malloc (a sanitizer's own forms would not pair with these deletes)
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return operator new(size, std::nothrow);
}

namespace kv {
namespace {

class MemoryTest : public StoreTest {
public:
    void SetUp() override {
        StoreTest::SetUp();
        // the scripted platform counts its calls in a map: every key is made before arming,
        // so that its own bookkeeping never allocates while the store is watched
        for (FileOp op : {FileOp::Open, FileOp::Read, FileOp::Write, FileOp::Seek, FileOp::Truncate,
                          FileOp::Close, FileOp::Delete, FileOp::Move, FileOp::TempName, FileOp::Alloc})
            sys.calls[op] += 0;
        sys.boxes.reserve(64);
    }
    static void Arm(int nth) {
        g_counted = 0;
        g_failAt = nth;
    }
    static bool Disarm() {
        bool reached = g_failAt && g_counted >= g_failAt;
        g_failAt = 0;
        return reached;
    }
    // A catalogue with movies in several slots, equal keys, persons and many countries, so
    // that the load grows its lists, sorts, and files years and countries.
    void Build() {
        std::vector<Handle> persons;
        for (int i = 0; i < 30; ++i)
            persons.push_back(AddPerson(("P" + std::to_string(i)).c_str(), "人"));
        int r;
        WriteDefinition(&Catalogue, InsertDefinition(&Model.staffTypes, "監督", 0x0000, &r), kBitsStaffOrItem);
        Model.usage[0] |= kUsageStaffDefined;
        for (int i = 0; i < 120; ++i) {
            std::string reading(1, static_cast<char>(0xB1 + i % 7));
            reading += static_cast<char>('A' + (i * 7) % 26);
            MovieStaffSpec staff[] = {{0, persons[static_cast<size_t>(i % 30)], nullptr}};
            std::string country = std::to_string(1950 + i % 60) + "/国名がとても長い国" + std::to_string(i % 40);
            MovieSpec m;
            m.reading = reading.c_str();
            m.title = "題";
            m.staff = staff;
            m.staffCount = 1;
            m.yearCountry = country.c_str();
            ASSERT_GT(BuildMovieRecord(MovieRecordBuffer, sizeof MovieRecordBuffer, m), 0u);
            ASSERT_NE(CommitMovie(0, 0), kNull);
        }
        ASSERT_FALSE(StatusWord & kStatusFatalIo);
    }
    // Loads the catalogue again; with `failAt`, the load's allocation of that number fails
    // (*reached tells whether the load came so far).
    int Reload(int failAt = 0, bool* reached = nullptr) {
        StatusWord = 0;
        CloseFile(&Catalogue);
        ResetModel();
        EXPECT_EQ(OpenFile(&Catalogue, path.c_str(), kOpenExisting, kFlagWriteThrough), 0);
        Arm(failAt);
        int result = LoadCatalogue();
        bool hit = Disarm();
        if (reached) *reached = hit;
        return result;
    }
};

TEST_F(MemoryTest, ALoadThatRunsOutOfMemoryFailsWithTheMessage) {
    Build();
    ASSERT_EQ(Reload(), 0);
    const std::string whole = DumpModel();
    ASSERT_TRUE(sys.boxes.empty());
    int failures = 0;
    for (int n = 1;; ++n) {
        bool reached;
        int result = Reload(n, &reached);
        if (!reached) {
            EXPECT_EQ(result, 0);
            break;
        }
        if (result == 0) {
            // a sort that could not have its buffer sorts in place: the load is whole
            EXPECT_TRUE(sys.boxes.empty()) << "allocation " << n;
            EXPECT_EQ(DumpModel(), whole) << "allocation " << n;
        } else {
            ++failures;
            EXPECT_EQ(result, -2) << "allocation " << n;
            ASSERT_FALSE(sys.boxes.empty()) << "allocation " << n;
            EXPECT_EQ(sys.boxes.back().text, "空きメモリがありません") << "allocation " << n;
        }
        sys.boxes.clear();
        ASSERT_LT(n, 2000);
    }
    EXPECT_GT(failures, 10);
    ASSERT_EQ(Reload(), 0);
    EXPECT_EQ(DumpModel(), whole);
}

TEST_F(MemoryTest, ARegistrationThatCannotFileItsCountryIsNotMade) {
    Build();
    const std::string file = FileBytes();
    const uint32_t movies = Model.movieCount;
    const size_t countries = KnownProductions().countries.size();
    MovieSpec m;
    m.reading = "ﾝ";
    m.title = "新しい国";
    m.yearCountry = "2001/まだどこにもない新しい国の名前";
    ASSERT_GT(BuildMovieRecord(MovieRecordBuffer, sizeof MovieRecordBuffer, m), 0u);
    Arm(1);
    Handle h = CommitMovie(0, 0);
    ASSERT_TRUE(Disarm());
    EXPECT_EQ(h, kNull);
    ASSERT_FALSE(sys.boxes.empty());
    EXPECT_EQ(sys.boxes.back().text, "空きメモリがありません");
    EXPECT_EQ(Model.movieCount, movies);
    EXPECT_EQ(KnownProductions().countries.size(), countries);
    EXPECT_EQ(FileBytes(), file);
    ExpectConsistent();
}

}  // namespace
}  // namespace kv
