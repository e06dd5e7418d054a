// The file access layer: display names, the open retry loop, header write-back, recovery mode,
// error reports for every failing call, the current position and the read window.
#include "store/file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "store/status.h"
#include "support/platform_fixture.h"

namespace kv {
namespace {

// Every row is checked the same way, with the path printed on failure. A drive colon and a forward
// slash count as separators just as a backslash does. In the row with two double-byte names, the
// real separator stands between two characters that both end in 0x5C, so a plain byte search for
// the last backslash would give an empty name.
TEST(DisplayNameOf, TakesThePartAfterTheLastSeparator) {
    struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"C:\\data\\movies.dat", "movies.dat"},
        {"movies.dat", "movies.dat"},
        {"C:movies.dat", "movies.dat"},
        {"C:\\data\\表.dat", "表.dat"},      // 表 ends in 0x5C: not a separator
        {"C:\\表\\ソ", "ソ"},
        {"\\\\server\\share\\x.dat", "x.dat"},
        {"/home/user/x.dat", "x.dat"},
    };
    for (auto& c : cases) EXPECT_STREQ(DisplayNameOf(c.path), c.name) << c.path;
}

// The catalogue handle, its size, the two header copies and the status word are globals, so they
// outlive a test. This fixture clears the status before and after each test and closes a catalogue
// that a test left open.
class FileLayerTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        StatusWord = 0;
        path = Path("cat.dat");
    }
    void TearDown() override {
        if (Catalogue.handle != kNoFile) {
            // CloseFile ends the program while the fatal flag is set, and a fault still armed
            // could make it fail, so both are cleared before the clean-up close.
            StatusWord = 0;
            sys.ClearFaults();
            CloseFile(&Catalogue);
        }
        StatusWord = 0;
        PlatformTest::TearDown();
    }
    void MakeFile(const std::string& bytes) {
        // The temporary stream replaces any earlier contents and closes at the end of the
        // statement, so the bytes are in the file before anything opens it.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::string FileBytes() const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Neither header copy is set here, so a test that depends on the write-back at close must set
    // CurrentHeader and HeaderAtOpen itself.
    void OpenCatalogue(const std::string& bytes) {
        MakeFile(bytes);
        ASSERT_EQ(OpenFile(&Catalogue, path.c_str(), kOpenExisting, kFlagWriteThrough), 0);
        CatalogueSize = static_cast<uint32_t>(bytes.size());
    }
    // With no box shown this gives an empty string, so the comparison fails cleanly where back()
    // on an empty vector would be undefined.
    std::string LastBox() const { return sys.boxes.empty() ? std::string() : sys.boxes.back().text; }
    std::string path;
};

TEST_F(FileLayerTest, OpenOfAMissingFileAsksRetryOrCancelWithTheFullPath) {
    // Retry leads to a second attempt and a second box, and Cancel then ends the loop with result
    // 1.
    sys.QueueAnswer(kIdRetry);
    sys.QueueAnswer(kIdCancel);
    std::string missing = Path("none.dat");
    EXPECT_EQ(OpenFile(&Catalogue, missing.c_str(), kOpenExisting, 0), 1);
    ASSERT_EQ(sys.boxes.size(), 2u);
    EXPECT_EQ(sys.boxes[0].text, "061 ファイルがオープンできません (" + missing + ")");
    EXPECT_EQ(sys.boxes[0].style, kMbRetryCancel);
    EXPECT_EQ(Catalogue.handle, kNoFile);
}

TEST_F(FileLayerTest, AccessDeniedAsksMessage60AndRetrySucceeds) {
    MakeFile(std::string(64, 'h'));
    // Only the first open fails. The file does exist, so the retry succeeds, and the error code
    // alone selects message 060 instead of 061.
    sys.FailNth(FileOp::Open, 1, kErrAccessDenied);
    sys.QueueAnswer(kIdRetry);
    EXPECT_EQ(OpenFile(&Catalogue, path.c_str(), kOpenExisting, 0), 0);
    ASSERT_EQ(sys.boxes.size(), 1u);
    EXPECT_EQ(sys.boxes[0].text, "060 読込み専用ファイルです(" + path + ")");
    EXPECT_STREQ(Catalogue.displayName, "cat.dat");
}

TEST_F(FileLayerTest, CloseWritesTheHeaderOnlyWhenItChanged) {
    std::string bytes(64, '\0');
    bytes += "rest";
    OpenCatalogue(bytes);
    std::memset(&CurrentHeader, 0, sizeof CurrentHeader);
    // With both header copies equal, the close has nothing to write back.
    HeaderAtOpen = CurrentHeader;
    int writes = sys.calls[FileOp::Write];
    EXPECT_EQ(CloseFile(&Catalogue), 0);
    EXPECT_EQ(sys.calls[FileOp::Write], writes);
    EXPECT_EQ(CloseFile(&Catalogue), 0);  // closing twice does nothing

    OpenCatalogue(bytes);
    HeaderAtOpen = CurrentHeader;
    // Index 9 of this field is byte 63 of the file, the last of the 64 header bytes, so a
    // comparison that stopped short would miss the change.
    CurrentHeader.reserved54[9] = 7;  // one byte of the last word
    EXPECT_EQ(CloseFile(&Catalogue), 0);
    std::string after = FileBytes();
    // 64 header bytes plus the 4 of "rest": the header is rewritten in place and what follows it
    // is untouched.
    EXPECT_EQ(after.size(), 68u);
    EXPECT_EQ(after[63], 7);
    EXPECT_EQ(after.substr(64), "rest");
}

TEST_F(FileLayerTest, RecoveryModeWritesNothingToTheCatalogueButToOtherFiles) {
    std::string bytes(100, 'a');
    OpenCatalogue(bytes);
    StatusWord |= kStatusRecovery;
    // In recovery mode writes and cuts report success although the file stays as it was, so
    // callers carry on normally.
    EXPECT_EQ(WriteAt(&Catalogue, "zz", 2, 70), 0);
    EXPECT_EQ(TruncateAt(80), 0);
    HeaderAtOpen = CurrentHeader;
    // Makes the header differ from its copy, so that the close would have something to write if
    // recovery mode did not hold it back.
    CurrentHeader.flags ^= 1;
    EXPECT_EQ(CloseFile(&Catalogue), 0);
    EXPECT_EQ(FileBytes(), bytes);

    FileObject other;
    std::string otherPath = Path("out.dat");
    ASSERT_EQ(OpenFile(&other, otherPath.c_str(), kCreateAlways, kAttrNormal), 0);
    EXPECT_EQ(WriteAt(&other, "abc", 3, kCurrentPosition), 0);
    EXPECT_EQ(CloseFile(&other), 0);
    std::ifstream in(otherPath, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "abc");
}

TEST_F(FileLayerTest, AReadPastTheEndFailsWithMessage62AndTheFatalFlag) {
    OpenCatalogue(std::string(100, 'x'));
    char buf[10];
    // Only 4 of the 10 bytes exist from offset 96 (0x60). The short read is reported as error 38,
    // the system's end-of-file code.
    EXPECT_EQ(ReadAt(buf, 10, 96), 1);
    EXPECT_EQ(LastBox(), "062 入出力エラーが発生しました\n     READ Seek = 0x60 Err = 38 cat.dat");
    EXPECT_TRUE(StatusWord & kStatusFatalIo);
}

TEST_F(FileLayerTest, EveryFailingCallIsReportedWithItsText) {
    struct {
        FileOp op;
        uint32_t error;
        const char* expected;
    } cases[] = {
        {FileOp::Read, kErrReadFault, "062 入出力エラーが発生しました\n     READ Seek = 0x44 Err = 30 cat.dat"},
        {FileOp::Seek, kErrNegativeSeek, "062 入出力エラーが発生しました\n     SEEK Seek = 0x44 Err = 131 cat.dat"},
    };
    for (auto& c : cases) {
        OpenCatalogue(std::string(200, 'x'));
        StatusWord = 0;
        // Armed after the open, so the first matching call it hits is the one made by ReadAt
        // below.
        sys.FailNth(c.op, 1, c.error);
        char buf[4];
        EXPECT_EQ(ReadAt(buf, 4, 0x44), 1);
        EXPECT_EQ(LastBox(), c.expected);
        EXPECT_TRUE(StatusWord & kStatusFatalIo);
        // The failed read set the fatal flag, and closing with it set would end the program
        // instead of going on to the next case.
        StatusWord = 0;
        CloseFile(&Catalogue);
    }
    OpenCatalogue(std::string(200, 'x'));
    sys.FailNth(FileOp::Write, 1, kErrWriteFault);
    EXPECT_EQ(WriteAt(&Catalogue, "ab", 2, 0x50), 1);
    EXPECT_EQ(LastBox(), "062 入出力エラーが発生しました\n     WRITE Seek = 0x50 Err = 29 cat.dat");
    EXPECT_TRUE(StatusWord & kStatusFatalIo);
}

TEST_F(FileLayerTest, AFailingCloseShowsMessage63AndAFatalFlagEndsTheProgram) {
    OpenCatalogue(std::string(64, 'x'));
    HeaderAtOpen = CurrentHeader;
    sys.FailNth(FileOp::Close, 1, kErrInvalidHandle);
    EXPECT_EQ(CloseFile(&Catalogue), 1);
    EXPECT_EQ(LastBox(), "063 ファイルがクローズできません(cat.dat)");
    // The handle is given up even when the system close fails, so the object can be opened again.
    EXPECT_EQ(Catalogue.handle, kNoFile);

    OpenCatalogue(std::string(64, 'x'));
    StatusWord |= kStatusFatalIo;
    // On the test platform the program's end arrives as an exception. Reaching the line after the
    // close means the fatal flag was ignored.
    try {
        CloseFile(&Catalogue);
        ADD_FAILURE() << "close returned with the fatal flag set";
    } catch (const FatalExitCalled& e) {
        EXPECT_EQ(e.status, 1);
    }
    EXPECT_EQ(Catalogue.handle, kNoFile);
}

TEST_F(FileLayerTest, TruncationCutsTheFileAndAFailureIsProgramError4) {
    OpenCatalogue(std::string(300, 'x'));
    EXPECT_EQ(TruncateAt(100), 0);
    EXPECT_EQ(CatalogueSize, 100u);
    // Answers the program error box that the failed cut brings up before the program ends.
    sys.QueueAnswer(kIdOk);
    sys.FailNth(FileOp::Truncate, 1);
    try {
        TruncateAt(50);
        ADD_FAILURE() << "truncation failure returned";
    } catch (const FatalExitCalled&) {
        EXPECT_EQ(LastBox(), "200 Program error(4)");
    }
    sys.ClearFaults();
    StatusWord = 0;
    CloseFile(&Catalogue);
    // The size is still that of the first cut, so the failed one changed nothing.
    EXPECT_EQ(FileBytes().size(), 100u);
}

TEST_F(FileLayerTest, CurrentPositionContinuesAfterThePreviousReadOrWrite) {
    OpenCatalogue("0123456789abcdefghij");
    char buf[5] = {};
    // Reads offsets 2 to 5, which leaves the position at 6. The next read gives "6789", the write
    // replaces "ab" at 10 and 11, and the last read starts at 12 with "cd".
    ASSERT_EQ(ReadAt(buf, 4, 2), 0);
    ASSERT_EQ(ReadAt(buf, 4, kCurrentPosition), 0);
    EXPECT_EQ(std::string(buf, 4), "6789");
    ASSERT_EQ(WriteAt(&Catalogue, "XY", 2, kCurrentPosition), 0);
    ASSERT_EQ(ReadAt(buf, 2, kCurrentPosition), 0);
    EXPECT_EQ(std::string(buf, 2), "cd");
    CloseFile(&Catalogue);
    EXPECT_EQ(FileBytes(), "0123456789XYcdefghij");
}

TEST_F(FileLayerTest, SmallRisingReadsShareOneSystemReadAndWritesKeepTheWindowTrue) {
    std::string bytes;
    for (int i = 0; i < 3000; ++i) bytes += static_cast<char>('a' + i % 26);
    OpenCatalogue(bytes);
    int before = sys.calls[FileOp::Read];
    char buf[8];
    // 375 reads of 8 bytes cover the whole file, yet the count below allows a single system read.
    for (uint32_t at = 0; at + 8 <= 3000; at += 8) {
        ASSERT_EQ(ReadAt(buf, 8, at), 0);
        ASSERT_EQ(std::string(buf, 8), bytes.substr(at, 8));
    }
    EXPECT_EQ(sys.calls[FileOp::Read] - before, 1);
    ASSERT_EQ(WriteAt(&Catalogue, "QQ", 2, 100), 0);
    ASSERT_EQ(ReadAt(buf, 4, 99), 0);
    // Offsets 99 to 102 held "vwxy", so the read must give "vQQy": the write has to reach the
    // window as well as the file.
    EXPECT_EQ(std::string(buf, 4), bytes.substr(99, 1) + "QQ" + bytes.substr(102, 1));
    ASSERT_EQ(TruncateAt(1000), 0);
    // Only 4 bytes remain from offset 996 after the cut to 1000, so a window still holding the old
    // bytes would wrongly let this read succeed.
    EXPECT_EQ(ReadAt(buf, 8, 996), 1);  // the window does not outlive the cut
}

// The copy read when the catalogue is opened serves the load's reads and then the export's or
// optimiser's without a second read while it spans the file; once the file has grown (or been
// cut) past it, holding reads the file anew.
TEST_F(FileLayerTest, ACopyReadAtOpenServesTheLoadAndIsKeptWhileItSpansTheFile) {
    std::string bytes;
    for (int i = 0; i < 3000; ++i) bytes += static_cast<char>('a' + i % 26);
    // The request must come before the open to take effect, and it is withdrawn straight after so
    // that later opens do not read the file.
    HoldWholeCatalogueOnOpen(true);
    int before = sys.calls[FileOp::Read];
    OpenCatalogue(bytes);
    HoldWholeCatalogueOnOpen(false);
    EXPECT_EQ(sys.calls[FileOp::Read] - before, 1);
    char buf[8];
    // Reading backwards shows that the copy serves any order, not just rising offsets. The
    // unsigned offset falls from 2992 in steps of 8 and stops at 0, before it could wrap.
    for (uint32_t at = 2992; at > 0; at -= 8) {
        ASSERT_EQ(ReadAt(buf, 8, at), 0);
        ASSERT_EQ(std::string(buf, 8), bytes.substr(at, 8));
    }
    ASSERT_EQ(WriteAt(&Catalogue, "QQ", 2, 100), 0);  // a tidying write of the load
    ASSERT_TRUE(HoldWholeCatalogue());
    // Still the one read made at the open: the write of "QQ" was applied to the copy too, so
    // holding again need not fetch the file.
    EXPECT_EQ(sys.calls[FileOp::Read] - before, 1);
    const uint8_t* held = HeldCatalogueBytes(99, 4);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(held), 4), bytes.substr(99, 1) + "QQ" + bytes.substr(102, 1));

    ASSERT_EQ(WriteAt(&Catalogue, "tail", 4, 3000), 0);  // appended: the copy no longer spans it
    EXPECT_EQ(HeldCatalogueBytes(3000, 4), nullptr);
    ASSERT_TRUE(HoldWholeCatalogue());
    EXPECT_EQ(sys.calls[FileOp::Read] - before, 2);
    // The last two old letters and the four appended bytes, "ijtail", which only a copy of all
    // 3004 bytes can supply.
    held = HeldCatalogueBytes(2998, 6);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(held), 6), bytes.substr(2998) + "tail");
    ReleaseWholeCatalogue();

    // without the request, opening reads nothing yet
    CloseFile(&Catalogue);
    before = sys.calls[FileOp::Read];
    OpenCatalogue(bytes);
    EXPECT_EQ(sys.calls[FileOp::Read] - before, 0);
    EXPECT_EQ(HeldCatalogueBytes(0, 4), nullptr);
}

}  // namespace
}  // namespace kv
