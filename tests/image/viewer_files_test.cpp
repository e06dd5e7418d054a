// The files behind an image name: a single file or a sub-folder, the sub-folder's JPEG files in
// menu order with the menu's texts, ids and columns, the caption, and the open and decode with
// every failure shown by its message (70, 71, 73, 85, 60, 61, 72 with the decoder's status).
#include "image/viewer_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "jpeg_samples.h"
#include "viewer_fixture.h"

namespace kv {
namespace {

using kvtest::Bytes;
using kvtest::ReadSample;

class ViewerFilesTest : public ViewerTest {
public:
    void TearDown() override {
        FreeViewerFiles(&files);
        FreeDecodedImage(&image);
        ViewerTest::TearDown();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (uint32_t i = 0; i < files.count; ++i) out.push_back(ViewerFileName(files, i));
        return out;
    }
    std::vector<std::string> MenuTexts(int sizeChoice) const {
        std::vector<std::string> out;
        for (int i = 0; i < ViewerMenuItemCount(files, sizeChoice); ++i) out.push_back(ViewerMenuItemAt(files, sizeChoice, i).text);
        return out;
    }
    std::string Caption(uint32_t n) const {
        char c[260];
        ViewerCaption(files, n, c);
        return c;
    }
    ViewerFiles files;
    DecodedImage image;
};

TEST_F(ViewerFilesTest, SingleFileAndNestedName) {
    MakeFile(InScratch("poster.jpg"), ReadSample("magick-420.jpg"));
    ASSERT_EQ(ListMovieImages(root.c_str(), "poster.jpg", &files), kViewerListed);
    EXPECT_FALSE(files.subFolder);
    EXPECT_EQ(files.count, 1u);
    EXPECT_EQ(std::string(files.path), InScratch("poster.jpg"));
    EXPECT_EQ(ViewerFileName(files, 0), nullptr);
    EXPECT_EQ(Caption(0), "poster");
    // a single file has no file items: only the close item, and only for a thumbnail setting
    EXPECT_EQ(ViewerMenuItemCount(files, 0), 0);
    EXPECT_EQ(MenuTexts(3), std::vector<std::string>{"画像を閉じる"});
    EXPECT_EQ(ViewerMenuItemAt(files, 3, 0).id, 40080);
    ASSERT_EQ(LoadViewerFile(files, 0, &image), kViewerLoaded);
    EXPECT_EQ(DibWidth(image), 50);
    EXPECT_EQ(DibHeight(image), 39);
    EXPECT_TRUE(sys.boxes.empty());
    EXPECT_EQ(LoadViewerFile(files, 1, &image), kViewerNoSuchFile);

    // a name with a folder of its own inside the image folder
    MakeFolder(InScratch("extras"));
    MakeFile(InScratch("extras\\rashomon.JPEG"), ReadSample("grey-37x29.jpg"));
    ASSERT_EQ(ListMovieImages(root.c_str(), "extras\\rashomon.JPEG", &files), kViewerListed);
    EXPECT_FALSE(files.subFolder);
    EXPECT_EQ(Caption(0), "rashomon");
    ASSERT_EQ(LoadViewerFile(files, 0, &image), kViewerLoaded);
    EXPECT_EQ(DibWidth(image), 37);
}

TEST_F(ViewerFilesTest, SubFolderListsItsJpegFilesInNameOrder) {
    MakeFolder(InScratch("stills"));
    for (const char* name : {"b.jpg", "A.JPG", "c.Jpg", "readme.txt", "d.jpeg", "e.jpg.bak", "_.jpg"}) {
        MakeFile(InScratch(std::string("stills\\") + name), ReadSample("444-16x16.jpg"));
    }
    MakeFolder(InScratch("stills\\folder.jpg"));  // a folder is never a picture
    ASSERT_EQ(ListMovieImages(root.c_str(), "stills", &files), kViewerListed);
    EXPECT_TRUE(files.subFolder);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A.JPG", "b.jpg", "c.Jpg", "_.jpg"}));
    EXPECT_EQ(MenuTexts(0), (std::vector<std::string>{"A\t&A", "b\t&B", "c\t&C", "_\t&D"}));
    EXPECT_EQ(MenuTexts(2), (std::vector<std::string>{"A\t&A", "b\t&B", "c\t&C", "_\t&D", "画像を閉じる"}));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ViewerMenuItemAt(files, 2, i).id, 41000 + i);
    EXPECT_EQ(ViewerMenuItemAt(files, 2, 4).id, 40080);
    EXPECT_EQ(ViewerMenuItemAt(files, 2, 5).id, 0);  // past the end
    // the first file is shown first; each file by its own full name
    char path[260];
    ASSERT_TRUE(ViewerFilePath(files, 1, path));
    EXPECT_EQ(std::string(path), InScratch("stills\\b.jpg"));
    EXPECT_EQ(Caption(0), "A");
    ASSERT_EQ(LoadViewerFile(files, 0, &image), kViewerLoaded);
    ASSERT_EQ(LoadViewerFile(files, 3, &image), kViewerLoaded);
    EXPECT_EQ(DibWidth(image), 16);
}

TEST_F(ViewerFilesTest, SubFolderWithOneFileShowsIt) {
    MakeFolder(InScratch("one"));
    MakeFile(InScratch("one\\only.jpg"), ReadSample("422-37x29.jpg"));
    ASSERT_EQ(ListMovieImages(root.c_str(), "one", &files), kViewerListed);
    EXPECT_TRUE(files.subFolder);
    EXPECT_EQ(files.count, 1u);
    EXPECT_EQ(MenuTexts(0), std::vector<std::string>{"only\t&A"});
    EXPECT_EQ(Caption(0), "only");
    EXPECT_EQ(LoadViewerFile(files, 0, &image), kViewerLoaded);
}

TEST_F(ViewerFilesTest, MenuItemsAreNumberedAndSplitIntoColumns) {
    MakeFolder(InScratch("many"));
    for (int i = 0; i < 70; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "f%02d.jpg", i);
        MakeFile(InScratch(std::string("many\\") + name), {});
    }
    ASSERT_EQ(ListMovieImages(root.c_str(), "many", &files), kViewerListed);
    ASSERT_EQ(files.count, 70u);
    const struct {
        int i;
        const char* text;
        bool newColumn;
    } cases[] = {
        {0, "f00\t&A", false}, {25, "f25\t&Z", false}, {26, "f26\t&0", false}, {31, "f31\t&5", false},
        {32, "f32\t&6", true}, {35, "f35\t&9", false}, {36, "f36", false},     {63, "f63", false},
        {64, "f64", true},     {69, "f69", false},
    };
    for (const auto& c : cases) {
        ViewerMenuItem item = ViewerMenuItemAt(files, 0, c.i);
        EXPECT_EQ(std::string(item.text), c.text) << c.i;
        EXPECT_EQ(item.newColumn, c.newColumn) << c.i;
        EXPECT_EQ(item.id, 41000 + c.i);
    }
    // the close item after the files starts no column of its own
    ViewerMenuItem close = ViewerMenuItemAt(files, 4, 70);
    EXPECT_EQ(close.id, 40080);
    EXPECT_FALSE(close.newColumn);
}

TEST_F(ViewerFilesTest, MenuTextsOfLongNamesAmpersandsAndTrailBytes) {
    // 表 (0x95 0x5C) and ソ (0x83 0x5C) end in the byte of "\": the sub-folder and file names
    // with them are reached, listed and shown whole
    const std::string folder = "表ソ";
    MakeFolder(InScratch(folder));
    const std::string longName = "あいうえおかきくけこさしすせそたちつてと";  // 40 bytes
    for (const std::string& name : {longName, std::string("Tom & Jerry"), std::string("ソース"),
                                    std::string("abcdefghijklmnopqrstuvwxyz0123456789")}) {
        MakeFile(InScratch(folder + "\\" + name + ".jpg"), ReadSample("grey-16x16.jpg"));
    }
    ASSERT_EQ(ListMovieImages(root.c_str(), folder.c_str(), &files), kViewerListed);
    ASSERT_EQ(files.count, 4u);
    // letters compared without case; ASCII names before the double-byte ones
    EXPECT_EQ(MenuTexts(0), (std::vector<std::string>{
                                "abcdefghijklmnopqrstuvwxyz0123456\t&A",  // 33 bytes
                                "Tom && Jerry\t&B",
                                "あいうえおかきくけこさしすせそた\t&C",   // 32: a 33rd byte would split ち
                                "ソース\t&D",
                            }));
    EXPECT_EQ(Caption(3), "ソース");
    EXPECT_EQ(Caption(2), longName);
    for (uint32_t i = 0; i < files.count; ++i) EXPECT_EQ(LoadViewerFile(files, i, &image), kViewerLoaded) << i;
    EXPECT_TRUE(sys.boxes.empty());
}

TEST_F(ViewerFilesTest, RefusalsBeforeAnyFileIsOpened) {
    MakeFolder(InScratch("empty"));
    MakeFolder(InScratch("text-only"));
    MakeFile(InScratch("text-only\\notes.txt"), {'x'});
    const struct {
        const char* what;
        bool folderSet;
        std::string name;
        int result;
        std::string message;
    } cases[] = {
        {"no image folder", false, "poster.jpg", 70, "070 フォルダが存在しないか、フォルダではありません"},
        {"a full path from the root", true, "\\other\\poster.jpg", 71, "071 画像フォルダ内からファイルを選択してください"},
        {"a full path with a drive", true, "C:\\other\\poster.jpg", 71, "071 画像フォルダ内からファイルを選択してください"},
        {"an empty sub-folder", true, "empty", 73,
         "073 このフォルダに画像ファイルはありません\n     " + InScratch("empty")},
        {"a sub-folder without JPEG files", true, "text-only", 73,
         "073 このフォルダに画像ファイルはありません\n     " + InScratch("text-only")},
        {"an empty name says nothing", true, "", kViewerNoName, ""},
    };
    for (const auto& c : cases) {
        sys.boxes.clear();
        int r = ListMovieImages(c.folderSet ? root.c_str() : "", c.name.c_str(), &files);
        EXPECT_EQ(r, c.result) << c.what;
        EXPECT_EQ(files.count, 0u) << c.what;
        if (c.message.empty()) {
            EXPECT_TRUE(sys.boxes.empty()) << c.what;
        } else {
            ASSERT_EQ(sys.boxes.size(), 1u) << c.what;
            EXPECT_EQ(sys.boxes[0].text, c.message) << c.what;
        }
    }
    EXPECT_EQ(ListMovieImages(nullptr, "poster.jpg", &files), 70);
}

TEST_F(ViewerFilesTest, NoMemoryForTheListIsMessage85) {
    MakeFolder(InScratch("stills"));
    // names of more than the first 4096 bytes of the gathering block, so that it grows
    for (int i = 0; i < 150; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "stills\\still-number-%03d-of-the-long-series.jpg", i);
        MakeFile(InScratch(name), {});
    }
    for (int nth : {1, 2, 3}) {  // the first block, its growth, the menu's block
        sys.boxes.clear();
        sys.FailNth(FileOp::Alloc, nth);
        EXPECT_EQ(ListMovieImages(root.c_str(), "stills", &files), 85) << nth;
        EXPECT_EQ(files.count, 0u);
        ASSERT_EQ(sys.boxes.size(), 1u) << nth;
        EXPECT_EQ(sys.boxes[0].text, "085 メモリー不足です");
        sys.ClearFaults();
    }
    ASSERT_EQ(ListMovieImages(root.c_str(), "stills", &files), kViewerListed);
    EXPECT_EQ(files.count, 150u);
    EXPECT_EQ(std::string(ViewerFileName(files, 149)), "still-number-149-of-the-long-series.jpg");
}

TEST_F(ViewerFilesTest, ListStopsAtItsLimit) {
    MakeFolder(InScratch("huge"));
    for (uint32_t i = 0; i < kMaxViewerFiles + 5; ++i) MakeFile(InScratch("huge\\" + std::to_string(i) + ".jpg"), {});
    ASSERT_EQ(ListMovieImages(root.c_str(), "huge", &files), kViewerListed);
    EXPECT_EQ(files.count, kMaxViewerFiles);
    EXPECT_EQ(ViewerMenuItemCount(files, 2), static_cast<int>(kMaxViewerFiles) + 1);
}

TEST_F(ViewerFilesTest, DecodeFailuresShowMessage72WithTheStatus) {
    Bytes soiEoi = {0xFF, 0xD8, 0xFF, 0xD9};  // a JPEG without a picture: status 0, no image
    Bytes text = {'n', 'o', 't', ' ', 'a', ' ', 'J', 'P', 'E', 'G'};
    const struct {
        const char* what;
        Bytes bytes;
        std::string message;
    } cases[] = {
        {"progressive", ReadSample("progressive.jpg"), "072 画像ファイルを読み込めません(4)"},
        {"arithmetic coding", ReadSample("arithmetic.jpg"), "072 画像ファイルを読み込めません(4)"},
        {"four components", ReadSample("cmyk.jpg"), "072 画像ファイルを読み込めません(3)"},
        {"not a JPEG file", text, "072 画像ファイルを読み込めません(3)"},
        {"an empty file", {}, "072 画像ファイルを読み込めません(3)"},
        {"no picture in it", soiEoi, "072 画像ファイルを読み込めません(1)"},
    };
    for (const auto& c : cases) {
        sys.boxes.clear();
        MakeFile(InScratch("bad.jpg"), c.bytes);
        ASSERT_EQ(ListMovieImages(root.c_str(), "bad.jpg", &files), kViewerListed);
        EXPECT_EQ(LoadViewerFile(files, 0, &image), 72) << c.what;
        EXPECT_EQ(image.block, nullptr) << c.what;
        ASSERT_EQ(sys.boxes.size(), 1u) << c.what;
        EXPECT_EQ(sys.boxes[0].text, c.message) << c.what;
    }
    // the decoder's own memory refused: status 1
    sys.boxes.clear();
    MakeFile(InScratch("good.jpg"), ReadSample("420-64x48.jpg"));
    ASSERT_EQ(ListMovieImages(root.c_str(), "good.jpg", &files), kViewerListed);
    sys.FailNth(FileOp::Alloc, 1);
    EXPECT_EQ(LoadViewerFile(files, 0, &image), 72);
    ASSERT_EQ(sys.boxes.size(), 1u);
    EXPECT_EQ(sys.boxes[0].text, "072 画像ファイルを読み込めません(1)");
    // a good decode after a failure replaces nothing but the empty slot
    sys.ClearFaults();
    EXPECT_EQ(LoadViewerFile(files, 0, &image), kViewerLoaded);
    EXPECT_EQ(DibWidth(image), 64);
}

TEST_F(ViewerFilesTest, OpenFailuresOfferRetry) {
    MakeFile(InScratch("poster.jpg"), ReadSample("440-37x29.jpg"));
    ASSERT_EQ(ListMovieImages(root.c_str(), "missing.jpg", &files), kViewerListed);
    // a missing file: 61, as often as the user retries
    sys.QueueAnswer(kIdRetry);
    sys.QueueAnswer(kIdCancel);
    EXPECT_EQ(LoadViewerFile(files, 0, &image), 61);
    ASSERT_EQ(sys.boxes.size(), 2u);
    EXPECT_EQ(sys.boxes[0].text, "061 ファイルがオープンできません (" + InScratch("missing.jpg") + ")");
    EXPECT_EQ(sys.boxes[0].style, kMbRetryCancel);

    ASSERT_EQ(ListMovieImages(root.c_str(), "poster.jpg", &files), kViewerListed);
    // access denied: 60; Retry after the cause is gone opens the file
    sys.boxes.clear();
    sys.FailNth(FileOp::Open, 1, kErrAccessDenied);
    sys.QueueAnswer(kIdRetry);
    EXPECT_EQ(LoadViewerFile(files, 0, &image), kViewerLoaded);
    ASSERT_EQ(sys.boxes.size(), 1u);
    EXPECT_EQ(sys.boxes[0].text, "060 読込み専用ファイルです(" + InScratch("poster.jpg") + ")");
    // a sharing violation: 61, Cancel gives up
    sys.boxes.clear();
    sys.FailNth(FileOp::Open, 1, kErrSharingViolation);
    sys.QueueAnswer(kIdCancel);
    EXPECT_EQ(LoadViewerFile(files, 0, &image), 61);
    EXPECT_EQ(sys.boxes.size(), 1u);
    EXPECT_EQ(sys.unexpectedBoxes, 0);
}

TEST_F(ViewerFilesTest, PathsTooLongAreNeverCutIntoAnotherFile) {
    // the folder and the name do not fit into 259 bytes together: nothing is opened
    std::string name(300 - root.size(), 'n');
    sys.QueueAnswer(kIdCancel);
    ASSERT_EQ(ListMovieImages(root.c_str(), name.c_str(), &files), kViewerListed);
    EXPECT_TRUE(files.tooLong);
    EXPECT_EQ(std::strlen(files.path), 259u);
    int opens = sys.calls[FileOp::Open];
    EXPECT_EQ(LoadViewerFile(files, 0, &image), 61);
    EXPECT_EQ(sys.calls[FileOp::Open], opens);
    ASSERT_EQ(sys.boxes.size(), 1u);
    EXPECT_EQ(sys.boxes[0].text.substr(0, 4), "061 ");

#ifndef _WIN32  // Windows keeps no file whose path is that long
    // a sub-folder file whose full path is too long
    std::string sub(240 - root.size(), 's');
    MakeFolder(InScratch(sub));
    MakeFile(InScratch(sub + "\\a-file-name-that-does-not-fit.jpg"), {});
    opens = sys.calls[FileOp::Open];
    ASSERT_EQ(ListMovieImages(root.c_str(), sub.c_str(), &files), kViewerListed);
    char path[260];
    EXPECT_FALSE(ViewerFilePath(files, 0, path));
    EXPECT_LT(std::strlen(path), 260u);
    sys.boxes.clear();
    sys.QueueAnswer(kIdCancel);
    EXPECT_EQ(LoadViewerFile(files, 0, &image), 61);
    EXPECT_EQ(sys.calls[FileOp::Open], opens);
#endif
}

}  // namespace
}  // namespace kv
