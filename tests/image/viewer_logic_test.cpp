// The viewer's rules on a real catalogue: the displayed movie's image name and the catalogue's
// image folder followed to the files; what displaying a movie, the image command, the menu,
// the move of the main window, Esc and hiding do; `AutoShowImage` switched off by every
// failure, so that the next movie no longer opens the viewer; the image button and the
// viewer's status bits.
#include "image/viewer_logic.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/profile.h"
#include "jpeg_samples.h"
#include "store/arena.h"
#include "store/status.h"
#include "store/store_fixture.h"
#include "viewer_fixture.h"

namespace kv {
namespace {

using kvtest::ReadSample;

class ViewerLogicTest : public StoreTest {
public:
    void SetUp() override {
        StoreTest::SetUp();
        paths.Install();
        ProfileEnv = ProfileEnvRecord();
        ProfileEnv.flags = kProfileAutoShowImage;
        folder = dir.string() + "\\images";
        MakeFolder(folder);
        MakeFile(folder + "\\poster.jpg", ReadSample("magick-420.jpg"));  // 50 x 39
        MakeFile(folder + "\\broken.jpg", ReadSample("progressive.jpg"));
        MakeFolder(folder + "\\stills");
        MakeFile(folder + "\\stills\\2.jpg", ReadSample("444-37x29.jpg"));
        MakeFile(folder + "\\stills\\1.jpg", ReadSample("grey-64x48.jpg"));
        MakeFolder(folder + "\\empty");
    }
    void TearDown() override {
        FreeImageViewer(&viewer);
        ProfileEnv = ProfileEnvRecord();
        CurrentRecordArea = CurrentRecord();
        StoreTest::TearDown();
    }
    // Sets the catalogue's image folder as the load does.
    void SetFolder(const std::string& path) {
        Model.imageFolder = ArenaAlloc(static_cast<uint32_t>(path.size() + 1));
        Model.imageFolderLength = static_cast<uint32_t>(path.size() + 1);
        std::memcpy(ArenaPtr(Model.imageFolder), path.c_str(), path.size() + 1);
    }
    // A movie with the image name (none when null), displayed as the display reads it.
    Handle ShowMovie(const char* title, const char* imageName) {
        MovieSpec m;
        m.reading = "A";
        m.title = title;
        m.yearCountry = "1954/日本";
        m.imageName = imageName;
        EXPECT_GT(BuildMovieRecord(MovieRecordBuffer, sizeof MovieRecordBuffer, m), 0u);
        Handle movie = CommitMovie(0, 0);
        EXPECT_NE(movie, kNull);
        EXPECT_EQ(ReadMovieInfo(&CurrentRecordArea, movie, 0), 0);
        return movie;
    }
    bool AutoShow() const { return (ProfileEnv.flags & kProfileAutoShowImage) != 0; }
    // What the window does on "show the movie's images": the list, then file 0.
    int ShowImages() {
        int r = ListDisplayedMovieImages(&viewer);
        return r != 0 ? r : ShowViewerFile(&viewer, 0);
    }
    ViewerMetrics Screen() const {
        ViewerMetrics m;
        m.screenWidth = 1024;
        m.screenHeight = 768;
        m.frameWidth = m.frameHeight = 6;
        m.captionHeight = 19;
        m.scrollBarWidth = 16;
        return m;
    }

    WindowsPathPlatform paths;
    std::string folder;
    ImageViewer viewer;
};

TEST_F(ViewerLogicTest, DisplayingAMovieFollowsItWithTheRequestFlag) {
    SetFolder(folder);
    const struct {
        const char* imageName;
        bool request;
        ViewerStep step;
    } cases[] = {
        {"poster.jpg", true, ViewerStep::ShowImages},
        {"poster.jpg", false, ViewerStep::Hide},  // AutoShowImage off: every movie hides it
        {nullptr, true, ViewerStep::Hide},
        {nullptr, false, ViewerStep::Hide},
    };
    for (const auto& c : cases) {
        ShowMovie("七人の侍", c.imageName);
        StatusWord |= kStatusImageShown;
        EXPECT_EQ(FollowDisplayedMovie(c.request), c.step) << (c.imageName ? c.imageName : "none") << c.request;
        EXPECT_EQ(StatusWord & kStatusImageShown, 0u);
    }
}

TEST_F(ViewerLogicTest, SingleFileShownAndSized) {
    SetFolder(folder);
    ShowMovie("七人の侍", "poster.jpg");
    ASSERT_EQ(FollowDisplayedMovie(true), ViewerStep::ShowImages);
    ASSERT_EQ(ListDisplayedMovieImages(&viewer), 0);
    EXPECT_FALSE(viewer.files.subFolder);
    char caption[260];
    ViewerCaption(viewer.files, 0, caption);
    EXPECT_STREQ(caption, "poster");
    ASSERT_EQ(ShowViewerFile(&viewer, 0), kViewerLoaded);
    EXPECT_EQ(viewer.imageWidth, 50);
    EXPECT_EQ(viewer.imageHeight, 39);
    EXPECT_NE(StatusWord & kStatusImageShown, 0u);
    EXPECT_TRUE(paths.boxes.empty());

    // natural size at the saved place, shown once
    ProfileEnv.imageViewer = SavedRect{120, 80, 0, 0};
    ViewerSizing s = SizeViewer(&viewer, ViewerSizeArgument(), Screen(), 176, 700);
    EXPECT_FALSE(s.formChanged);
    EXPECT_FALSE(viewer.thumbnail);
    EXPECT_EQ(viewer.display.width, 50);
    EXPECT_EQ(s.layout.window.left, 120);
    EXPECT_EQ(s.layout.window.height, 39 + 4 + 19);
    EXPECT_TRUE(ViewerBecomesVisible());
    EXPECT_FALSE(ViewerBecomesVisible());
    EXPECT_FALSE(ViewerFollowsMainWindow(viewer));  // only a thumbnail follows the main window
    ViewerHidden();
    EXPECT_EQ(StatusWord & (kStatusImageShown | kStatusImageShownOnce), 0u);
    EXPECT_TRUE(ViewerBecomesVisible());
}

TEST_F(ViewerLogicTest, SubFolderShowsItsFirstFileAndTheOthersByCommand) {
    SetFolder(folder);
    ShowMovie("東京物語", "stills");
    ASSERT_EQ(ShowImages(), kViewerLoaded);
    EXPECT_TRUE(viewer.files.subFolder);
    EXPECT_EQ(viewer.files.count, 2u);
    EXPECT_EQ(viewer.imageWidth, 64);  // 1.jpg first
    ASSERT_EQ(ShowViewerFile(&viewer, 1), kViewerLoaded);
    EXPECT_EQ(viewer.imageWidth, 37);
    EXPECT_EQ(ShowViewerFile(&viewer, 2), kViewerNoSuchFile);
    EXPECT_EQ(viewer.imageWidth, 37);
    EXPECT_TRUE(AutoShow());
    EXPECT_TRUE(ViewerMenuAllowed(viewer));  // two files
    // a file of the menu that fails: the picture is gone and the viewer no longer follows
    MakeFile(folder + "\\stills\\2.jpg", ReadSample("progressive.jpg"));
    EXPECT_EQ(ShowViewerFile(&viewer, 1), 72);
    EXPECT_EQ(viewer.image.block, nullptr);
    EXPECT_EQ(StatusWord & kStatusImageShown, 0u);
    EXPECT_FALSE(AutoShow());
}

TEST_F(ViewerLogicTest, EveryFailureSwitchesAutoShowOffAndTheNextMovieStaysHidden) {
    const struct {
        const char* what;
        bool folderSet;
        const char* imageName;
        int cancelBoxes;  // Retry/Cancel boxes to answer
        int result;
        std::string message;
    } cases[] = {
        {"no image folder", false, "poster.jpg", 0, 70, "070 フォルダが存在しないか、フォルダではありません"},
        {"a full path", true, "C:\\x.jpg", 0, 71, "071 画像フォルダ内からファイルを選択してください"},
        {"an empty sub-folder", true, "empty", 0, 73, "073 このフォルダに画像ファイルはありません\n     " + folder + "\\empty"},
        {"a missing file", true, "gone.jpg", 1, 61, "061 ファイルがオープンできません (" + folder + "\\gone.jpg)"},
        {"a form the decoder refuses", true, "broken.jpg", 0, 72, "072 画像ファイルを読み込めません(4)"},
    };
    for (const auto& c : cases) {
        CreateCatalogue();
        if (c.folderSet) SetFolder(folder);
        ProfileEnv.flags = kProfileAutoShowImage;
        paths.boxes.clear();
        for (int i = 0; i < c.cancelBoxes; ++i) paths.QueueAnswer(kIdCancel);
        ShowMovie("羅生門", c.imageName);
        ASSERT_EQ(FollowDisplayedMovie(AutoShow()), ViewerStep::ShowImages) << c.what;
        EXPECT_EQ(ShowImages(), c.result) << c.what;
        ASSERT_EQ(paths.boxes.size(), 1u) << c.what;
        EXPECT_EQ(paths.boxes[0].text, c.message) << c.what;
        EXPECT_FALSE(AutoShow()) << c.what;
        EXPECT_EQ(StatusWord & kStatusImageShown, 0u) << c.what;
        // the next movie with a good image no longer opens the viewer; the command still does
        if (!c.folderSet) SetFolder(folder);
        ShowMovie("生きる", "poster.jpg");
        EXPECT_EQ(FollowDisplayedMovie(AutoShow()), ViewerStep::Hide) << c.what;
        EXPECT_EQ(ImageCommand(), ViewerStep::ShowImages) << c.what;
        EXPECT_EQ(ShowImages(), kViewerLoaded) << c.what;
    }
}

TEST_F(ViewerLogicTest, DamagedRecordGivesNoNameBeyondItsInformationPart) {
    SetFolder(folder);
    ShowMovie("七人の侍", "poster.jpg");
    // the name's NUL lost: the name ends where the information part does
    CurrentRecord& r = CurrentRecordArea;
    uint16_t end = static_cast<uint16_t>(r.imageNameAt + 6);  // "poster"
    std::memcpy(r.text + end, "XYZ", 4);
    r.infoLength = end;
    paths.QueueAnswer(kIdCancel);
    EXPECT_EQ(ShowImages(), 61);
    ASSERT_EQ(paths.boxes.size(), 1u);
    EXPECT_EQ(paths.boxes[0].text, "061 ファイルがオープンできません (" + folder + "\\poster)");
}

TEST_F(ViewerLogicTest, ImageCommand) {
    SetFolder(folder);
    ShowMovie("七人の侍", "poster.jpg");
    EXPECT_EQ(ImageCommand(), ViewerStep::ShowImages);
    StatusWord |= kStatusImageShown;
    EXPECT_EQ(ImageCommand(), ViewerStep::SwitchForm);  // as a double-click on the viewer
    StatusWord |= kStatusMemoChanged;
    EXPECT_EQ(ImageCommand(), ViewerStep::Nothing);
    ASSERT_EQ(paths.boxes.size(), 1u);
    EXPECT_EQ(paths.boxes[0].text, "034 メモの編集中です");
    StatusWord &= ~(kStatusMemoChanged | kStatusImageShown);
    ShowMovie("生きる", nullptr);
    EXPECT_EQ(ImageCommand(), ViewerStep::Nothing);
    // no movies at all
    ShowMovie("用心棒", "poster.jpg");
    Model.movieCount = 0;
    EXPECT_EQ(ImageCommand(), ViewerStep::Nothing);
    EXPECT_EQ(paths.boxes.size(), 1u);
}

TEST_F(ViewerLogicTest, FormsSwitchOnlyWithAThumbnailSetting) {
    SetFolder(folder);
    ShowMovie("七人の侍", "poster.jpg");
    ASSERT_EQ(ShowImages(), kViewerLoaded);
    int a = -1;
    ProfileEnv.imageSizeChoice = 0;
    EXPECT_FALSE(ViewerSwitchArgument(viewer, &a));
    ProfileEnv.imageSizeChoice = 1;  // not a setting: natural size
    EXPECT_EQ(ViewerSizeArgument(), 0);
    EXPECT_FALSE(ViewerSwitchArgument(viewer, &a));

    ProfileEnv.imageSizeChoice = 3;
    ViewerSizing s = SizeViewer(&viewer, ViewerSizeArgument(), Screen(), 176, 700);
    EXPECT_TRUE(s.formChanged);  // from the captioned form it was made in
    EXPECT_TRUE(viewer.thumbnail);
    EXPECT_EQ(viewer.display.width, 192);
    EXPECT_EQ(viewer.display.height, 149);  // 192 x 39 / 50
    EXPECT_EQ(s.layout.window.left, 176);
    EXPECT_EQ(s.layout.window.top + s.layout.window.height, 700);
    EXPECT_FALSE(SizeViewer(&viewer, 3, Screen(), 176, 700).formChanged);

    ASSERT_TRUE(ViewerSwitchArgument(viewer, &a));
    EXPECT_EQ(a, 0);
    EXPECT_TRUE(SizeViewer(&viewer, a, Screen(), 176, 700).formChanged);
    ASSERT_TRUE(ViewerSwitchArgument(viewer, &a));
    EXPECT_EQ(a, 3);

    // the main window moved: a thumbnail shown since it was last hidden follows it
    SizeViewer(&viewer, 3, Screen(), 176, 700);
    EXPECT_FALSE(ViewerFollowsMainWindow(viewer));
    ViewerBecomesVisible();
    EXPECT_TRUE(ViewerFollowsMainWindow(viewer));
    ViewerHidden();
    EXPECT_FALSE(ViewerFollowsMainWindow(viewer));
}

TEST_F(ViewerLogicTest, ContextMenuPositionAndClosing) {
    SetFolder(folder);
    ShowMovie("七人の侍", "poster.jpg");
    ASSERT_EQ(ShowImages(), kViewerLoaded);
    ProfileEnv.imageSizeChoice = 0;
    EXPECT_FALSE(ViewerMenuAllowed(viewer));  // one file, natural size: no menu
    ProfileEnv.imageSizeChoice = 2;
    EXPECT_TRUE(ViewerMenuAllowed(viewer));   // the close item
    StatusWord |= kStatusMemoChanged;
    EXPECT_FALSE(ViewerMenuAllowed(viewer));
    ASSERT_EQ(paths.boxes.size(), 1u);
    EXPECT_EQ(paths.boxes[0].text, "034 メモの編集中です");
    StatusWord &= ~kStatusMemoChanged;

    // moves of the captioned window are remembered, those of a thumbnail not
    RememberViewerPosition(viewer, 300, 200);
    EXPECT_EQ(ProfileEnv.imageViewer.x, 300);
    EXPECT_EQ(ProfileEnv.imageViewer.y, 200);
    SizeViewer(&viewer, 2, Screen(), 176, 700);
    RememberViewerPosition(viewer, 10, 10);
    EXPECT_EQ(ProfileEnv.imageViewer.x, 300);

    EXPECT_EQ(ViewerCloseStep(), ViewerStep::Hide);
    Model.movieCount = 0;
    EXPECT_EQ(ViewerCloseStep(), ViewerStep::Destroy);
    FreeImageViewer(&viewer);
    EXPECT_EQ(viewer.image.block, nullptr);
    EXPECT_EQ(viewer.files.count, 0u);
}

TEST_F(ViewerLogicTest, ImageButtonFollowsTheDisplayedMovie) {
    SetFolder(folder);
    const struct {
        const char* imageName;
        bool changed;
        bool shown;
    } cases[] = {
        {"poster.jpg", true, true}, {"stills", false, true}, {nullptr, true, false}, {nullptr, false, false},
        {"poster.jpg", true, true},
    };
    for (const auto& c : cases) {
        ShowMovie("七人の侍", c.imageName);
        EXPECT_EQ(UpdateImageButton(), c.changed);
        EXPECT_EQ((StatusWord & kStatusImageButton) != 0, c.shown);
    }
}

}  // namespace
}  // namespace kv
