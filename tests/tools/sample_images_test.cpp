// The sample catalogue's pictures: each encoded file is a baseline JPEG of the layout its table
// names, decoded by the program's decoder to its size and close to the picture drawn; and (with
// kvtool) a sample made with --images holds the image folder and the names that reach those
// files through the viewer's core, while everything else in it stays as in the plain sample.
#include "kvtool/sample_images.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "image/jpeg.h"
#include "image/viewer_files.h"
#include "image/viewer_fixture.h"
#include "store/arena.h"
#include "store/commands.h"
#include "store/file.h"
#include "store/loader.h"
#include "store/model.h"
#include "store/status.h"
#include "store/writer.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace kvtool {
namespace {

using kv::DecodedImage;

// The number of components and the luminance sampling byte of the file's baseline frame.
bool FrameOf(const std::vector<uint8_t>& f, int* components, int* sampling) {
    // The scan starts after the two-byte start marker and takes the first FF C0. Counted from that
    // marker, the component count is at offset 9 and the first component's sampling byte at offset
    // 11, which is why i + 11 must be inside the file.
    for (size_t i = 2; i + 11 < f.size(); ++i) {
        if (f[i] == 0xFF && f[i + 1] == 0xC0) {
            *components = f[i + 9];
            *sampling = f[i + 11];
            return true;
        }
    }
    return false;
}

TEST(SampleImages, EveryFileDecodesToThePictureDrawn) {
    // Each layout maps to its component count and luminance sampling byte. The high half of the
    // byte is the horizontal factor, the low half the vertical one: 0x21 is two across and one
    // down, as 4:2:2 needs.
    const std::map<JpegLayout, std::pair<int, int>> frames = {
        {JpegLayout::Grey, {1, 0x11}},     {JpegLayout::YCbCr444, {3, 0x11}}, {JpegLayout::YCbCr422, {3, 0x21}},
        {JpegLayout::YCbCr440, {3, 0x12}}, {JpegLayout::YCbCr420, {3, 0x22}},
    };
    std::map<JpegLayout, int> layoutsUsed;
    for (int i = 0; i < kSampleImageFileCount; ++i) {
        const SampleImageFile& file = kSampleImageFiles[i];
        Picture picture = PaintSampleImage(file);
        std::vector<uint8_t> bytes = EncodeJpeg(picture, file.layout, 88);
        int components = 0, sampling = 0;
        ASSERT_TRUE(FrameOf(bytes, &components, &sampling)) << file.path;
        // at throws for a layout missing from the table, so a new layout has to be added there
        // first.
        EXPECT_EQ(components, frames.at(file.layout).first) << file.path;
        EXPECT_EQ(sampling, frames.at(file.layout).second) << file.path;
        ++layoutsUsed[file.layout];

        DecodedImage image;
        ASSERT_EQ(kv::DecodeJpeg(bytes.data(), static_cast<uint32_t>(bytes.size()), &image), kv::kJpegOk) << file.path;
        ASSERT_NE(image.block, nullptr) << file.path;
        // The sizes are asserted, not just expected, because the pixel loop below indexes the
        // decoded block by the table's width and height.
        ASSERT_EQ(kv::DibWidth(image), file.width) << file.path;
        ASSERT_EQ(kv::DibHeight(image), file.height) << file.path;
        // the decoded pixels stay close to the drawn ones (grey files against the luminance)
        uint64_t error = 0;
        uint32_t stride = kv::DibStride(static_cast<uint32_t>(file.width));
        for (int y = 0; y < file.height; ++y) {
            // The decoded rows are stored bottom up: in a picture 100 rows high, drawn row 0 is
            // stored row 99.
            const uint8_t* row = kv::DibPixels(image) + static_cast<size_t>(file.height - 1 - y) * stride;
            for (int x = 0; x < file.width; ++x) {
                const uint8_t* p = picture.At(x, y);
                int r = p[0], g = p[1], b = p[2];
                // Integer luminance weights in thousandths, with 500 added to round. Pure red
                // gives (299 * 255 + 500) / 1000 = 76. The right side is worked out before r, g
                // and b are overwritten.
                if (file.layout == JpegLayout::Grey) r = g = b = (299 * r + 587 * g + 114 * b + 500) / 1000;
                // Decoded pixels are in the order blue, green, red, and drawn ones red, green,
                // blue, hence the crossed indexes.
                error += std::abs(row[3 * x + 2] - r) + std::abs(row[3 * x + 1] - g) + std::abs(row[3 * x] - b);
            }
        }
        // The sum covers three channels for each pixel, so the mean is in levels per channel, on
        // the scale of 0 to 255.
        double mean = static_cast<double>(error) / (3.0 * file.width * file.height);
        // (the decoder's coarse transform and replicated chroma cost a few levels at the edges
        // of the drawn shapes; a wrong order or table costs tens)
        EXPECT_LT(mean, 10.0) << file.path;
        kv::FreeDecodedImage(&image);
    }
    EXPECT_EQ(layoutsUsed.size(), frames.size());  // every layout the decoder reads
}

TEST(SampleImages, EveryNameIsAFilmOfTheSampleAndReachesAFile) {
    for (int i = 0; i < kSampleImageNameCount; ++i) {
        const SampleImageName& n = kSampleImageNames[i];
        std::string name = n.name;
        for (char& c : name) {
            // Names may use the Windows separator, while the table's paths use a slash.
            if (c == '\\') c = '/';
        }
        int files = 0;
        for (int f = 0; f < kSampleImageFileCount; ++f) {
            std::string path = kSampleImageFiles[f].path;
            // A name reaches a file directly or as the folder that holds it. With the slash added,
            // "tokyo-story" matches "tokyo-story/still-2.jpg" but not a path that starts with
            // "tokyo-story-2/".
            if (path == name || path.rfind(name + "/", 0) == 0) ++files;
        }
        EXPECT_GE(files, 1) << n.name;
    }
}

#ifdef KV_KVTOOL

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
    // Binary mode keeps CR LF as stored. A file that cannot be opened gives an empty string, not
    // an error.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// These tests make catalogues with the separate kvtool process and then load them here through the
// program's own store code. That code works on globals (Catalogue, Model, StatusWord,
// CurrentRecordArea), so SetUp and TearDown must leave them clear for the next test.
class SampleWithImagesTest : public kv::ViewerTest {
public:
    void SetUp() override {
        kv::ViewerTest::SetUp();
        kv::StatusWord = 0;
    }
    void TearDown() override {
        // The fatal I/O bit is cleared before the file is closed, so that the close and the resets
        // do not run under an error left by the test.
        kv::StatusWord &= ~kv::kStatusFatalIo;
        kv::CloseFile(&kv::Catalogue);
        kv::ResetStore();
        // ReadMovieInfo filled this area during the test; a fresh value keeps one film's record
        // out of the next test.
        kv::CurrentRecordArea = kv::CurrentRecord();
        kv::ViewerTest::TearDown();
    }
    int Run(const std::string& args) {
        // The line goes through the shell, which does the redirection, so arguments with
        // backslashes need quotes of their own.
        std::string command = std::string(KV_KVTOOL) + " " + args + " >" + root + "/out 2>" + root + "/err";
        int status = std::system(command.c_str());
        err = Slurp(root + "/err");
        // -1 stands for a process that did not exit normally, for example one ended by a signal,
        // and so cannot be taken for an exit code.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    int Export(const std::string& catalogue, const std::string& out) {
        return Run("export " + catalogue + " " + out);
    }
    // Opens the catalogue as the program does.
    void Load(const std::string& catalogue) {
        // Clears what an earlier Load left, since a test may load several catalogues in turn.
        kv::ResetStore();
        ASSERT_EQ(kv::OpenFile(&kv::Catalogue, catalogue.c_str(), kv::kOpenExisting, 0), 0);
        ASSERT_EQ(kv::LoadCatalogue(), 0);
        kv::ApplyOpenedFile();
    }
    // Walks the list of every slot and compares titles byte for byte. Returns kNull if no film
    // matches, so callers assert on the result before they use it.
    static kv::Handle FindFilm(const char* title) {
        for (int s = 0; s < kv::kSlotCount; ++s) {
            for (kv::Handle h = kv::Model.movieLists[s]; h != kv::kNull; h = kv::At<kv::MovieNode>(h)->next) {
                if (!std::strcmp(kv::MovieTitle(kv::At<kv::MovieNode>(h)), title)) return h;
            }
        }
        return kv::kNull;
    }
    std::string err;
};

TEST_F(SampleWithImagesTest, FolderAndNamesReachTheFiles) {
    std::string images = root + "/images", catalogue = root + "/sample.dat";
    ASSERT_EQ(Run("sample " + catalogue + " --images " + images), 0) << err;
    Load(catalogue);
    ASSERT_NE(kv::Model.imageFolder, kv::kNull);
    std::string folder = reinterpret_cast<const char*>(kv::ArenaPtr(kv::Model.imageFolder));
    EXPECT_EQ(folder, images);

    int withImages = 0;
    for (int s = 0; s < kv::kSlotCount; ++s) {
        for (kv::Handle h = kv::Model.movieLists[s]; h != kv::kNull; h = kv::At<kv::MovieNode>(h)->next) {
            ASSERT_EQ(kv::ReadMovieInfo(&kv::CurrentRecordArea, h, 0), 0);
            if (kv::CurrentRecordArea.flags & kv::kHasImageName) ++withImages;
        }
    }
    // The count covers all films, so an image name on a film outside the table would show up here,
    // which the loop over the table below could not notice.
    EXPECT_EQ(withImages, kSampleImageNameCount);

    for (int i = 0; i < kSampleImageNameCount; ++i) {
        const SampleImageName& n = kSampleImageNames[i];
        kv::Handle film = FindFilm(n.title);
        ASSERT_NE(film, kv::kNull) << n.title;
        ASSERT_EQ(kv::ReadMovieInfo(&kv::CurrentRecordArea, film, 0), 0);
        // imageNameAt is an offset into the record's text, and 0 means that the film has no image
        // name.
        ASSERT_NE(kv::CurrentRecordArea.imageNameAt, 0) << n.title;
        const char* stored = kv::CurrentRecordArea.text + kv::CurrentRecordArea.imageNameAt;
        EXPECT_STREQ(stored, n.name);
        kv::ViewerFiles files;
        // Listing takes the folder as read from the catalogue, not the local path, so the stored
        // folder and name are tested together.
        ASSERT_EQ(kv::ListMovieImages(folder.c_str(), stored, &files), kv::kViewerListed) << n.title;
        for (uint32_t f = 0; f < files.count; ++f) {
            DecodedImage image;
            EXPECT_EQ(kv::LoadViewerFile(files, f, &image), kv::kViewerLoaded) << n.title << " " << f;
            EXPECT_GT(kv::DibWidth(image), 0);
            kv::FreeDecodedImage(&image);
        }
        if (!std::strcmp(n.name, "tokyo-story")) {
            ASSERT_EQ(files.count, 3u);
            // Index 2 is the third file, as the count starts at 0; its menu text must carry the
            // file's name without the extension, and the letter C as its key.
            EXPECT_STREQ(kv::ViewerMenuItemAt(files, 0, 2).text, "still-3\t&C");
        }
        kv::FreeViewerFiles(&files);
    }
    // No step above may have put up a message box.
    EXPECT_TRUE(sys.boxes.empty());

    // everything else is the plain sample's (the export leaves the image names out)
    std::string plain = root + "/plain.dat";
    ASSERT_EQ(Run("sample " + plain), 0) << err;
    ASSERT_EQ(Export(catalogue, root + "/with.txt"), 0) << err;
    ASSERT_EQ(Export(plain, root + "/plain.txt"), 0) << err;
    // (the header line names the file)
    auto body = [](const std::string& text) { return text.substr(text.find('\n')); };
    // body starts at the first line break, which leaves out the header line with its differing
    // file name.
    EXPECT_TRUE(body(Slurp(root + "/with.txt")) == body(Slurp(root + "/plain.txt")));
    Load(plain);
    EXPECT_EQ(kv::Model.imageFolder, kv::kNull);
    kv::Handle film = FindFilm("七人の侍");
    ASSERT_EQ(kv::ReadMovieInfo(&kv::CurrentRecordArea, film, 0), 0);
    // The same film may carry an image name in the other sample; here the flag must be off.
    EXPECT_EQ(kv::CurrentRecordArea.flags & kv::kHasImageName, 0);
}

TEST_F(SampleWithImagesTest, FolderStoredAsTheProgramWillSeeIt) {
    std::string images = root + "/pictures/", catalogue = root + "/sample.dat";
    ASSERT_EQ(Run("sample " + catalogue + " --images " + images + " --folder-as 'Z:\\work\\pictures\\'"), 0) << err;
    // The files are written to the --images folder; --folder-as changes only the path stored in
    // the catalogue.
    EXPECT_TRUE(fs::exists(root + "/pictures/tokyo-story/still-2.jpg"));
    Load(catalogue);
    ASSERT_NE(kv::Model.imageFolder, kv::kNull);
    EXPECT_STREQ(reinterpret_cast<const char*>(kv::ArenaPtr(kv::Model.imageFolder)), "Z:\\work\\pictures");
    // a drive's root keeps its backslash; the folder alone is refused
    ASSERT_EQ(Run("sample " + catalogue + " --images " + images + " --folder-as 'D:\\'"), 0) << err;
    Load(catalogue);
    EXPECT_STREQ(reinterpret_cast<const char*>(kv::ArenaPtr(kv::Model.imageFolder)), "D:\\");
    // Without --images there is no folder to rename, so this counts as a usage error.
    EXPECT_EQ(Run("sample " + catalogue + " --folder-as 'D:\\x'"), 2);
}

#endif  // KV_KVTOOL

}  // namespace
}  // namespace kvtool
