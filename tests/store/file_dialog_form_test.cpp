// The file dialog's form: the flag sets, the default extension and the starting folder.
#include "store/file_dialog_form.h"

#include <gtest/gtest.h>

#include <cstring>

#include "store/arena.h"
#include "store/model.h"
#include "support/platform_fixture.h"

namespace kv {
namespace {

// Pairs of description and pattern, each ended by a zero byte. The written final \0 and the
// literal's own one close the list.
const char kCatalogueFilter[] = "標準(*.dat)\0*.dat\0すべて(*.*)\0*.*\0";

TEST(FileDialogForm, EachSetHasItsFlags) {
    EXPECT_EQ(FileDialogSetFlags(kFileDialogOpen), 0x1000u | 0x4u);
    // The image folder bit affects the starting folder only and must not change the flags.
    EXPECT_EQ(FileDialogSetFlags(kFileDialogOpen | kFileDialogImageFolder), 0x1000u | 0x4u);
    EXPECT_EQ(FileDialogSetFlags(kFileDialogNew | kFileDialogSave), 0x2u | 0x4u);
    // Like the set for a new file, this one has 0x2 and lacks the 0x1000 of the opening sets.
    EXPECT_EQ(FileDialogSetFlags(kFileDialogExport | kFileDialogSave), 0x80000u | 0x40u | 0x20u | 0x4u | 0x2u);
}

TEST(FileDialogForm, TheDefaultExtensionIsTheFirstPatternsOwn) {
    struct {
        const char* filter;
        const char* ext;
    } cases[] = {
        {kCatalogueFilter, "dat"},
        {"*.txt\0*.txt\0", "txt"},
        {"画像\0*.jpeg;*.jpg\0", "jpeg"},
        {"すべて\0*.*\0", ""},
        {"x\0abc\0", ""},
    };
    // The extension comes from the second string, the first pattern, and ends at a semicolon:
    // *.jpeg;*.jpg gives jpeg. A wildcard extension or a pattern without a dot gives an empty
    // string.
    for (auto& c : cases) {
        char out[8];
        FilterDefaultExtension(c.filter, out);
        EXPECT_STREQ(out, c.ext) << c.filter;
    }
}

class FileDialogFolderTest : public PlatformTest {};

TEST_F(FileDialogFolderTest, ImagesStartInTheImageFolderWhenOneIsSet) {
    // The model is global, so a folder left by another test would spoil the first expectation; the
    // reset at the end protects later tests in turn.
    ResetModel();
    FileDialogForm form;
    FillFileDialogForm(&form, "", kFileDialogOpen | kFileDialogImageFolder, "画像", kCatalogueFilter);
    EXPECT_STREQ(form.folder, ".");
    EXPECT_FALSE(form.save);
    const char folder[] = "D:\\映画\\画像";
    // sizeof counts the terminating zero, so the copy in the arena is a complete string.
    Model.imageFolder = ArenaAlloc(sizeof folder);
    std::memcpy(ArenaPtr(Model.imageFolder), folder, sizeof folder);
    FillFileDialogForm(&form, "a.jpg", kFileDialogOpen | kFileDialogImageFolder, "画像", kCatalogueFilter);
    EXPECT_STREQ(form.folder, folder);
    EXPECT_STREQ(form.path, "a.jpg");
    // The image folder is still set, but without its bit the form goes back to the current folder.
    // Reusing one form also shows that filling overwrites the earlier folder.
    FillFileDialogForm(&form, "", kFileDialogOpen, "ファイルを開く", kCatalogueFilter);
    EXPECT_STREQ(form.folder, ".");
    FillFileDialogForm(&form, "x.txt", kFileDialogExport | kFileDialogSave, "テキストファイルとして保存", "*.txt\0*.txt\0");
    EXPECT_TRUE(form.save);
    EXPECT_TRUE(form.custom);
    EXPECT_STREQ(form.defaultExtension, "txt");
    ResetModel();
}

}  // namespace
}  // namespace kv
